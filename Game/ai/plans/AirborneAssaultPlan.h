#pragma once
// Drops paratroopers: takes an unserved airborne request of the air marshal, loads the
// country's paratrooper armies waiting at the base, waits for the wished date, orders the
// assault and, once the troops have jumped, closes the request and ends.
#include <cstdint>

#include "ai/plans/AirPlan.h"

class AirMarshal;
struct AirborneRequest;

class AirborneAssaultPlan : public AirPlan {
 public:
  static constexpr int kPlanType = 82;
  static constexpr float kLoadedValue = 110000.0f;
  static constexpr float kReadyValue = 100000.0f;

  using AirPlan::AirPlan;
  int GetPlanType() const override { return kPlanType; }
  void NotifyTick(int param) override;
  // Takes the first unserved request, or files one for the unit's mission target and takes
  // the unit to be on its way to drop (step 4); then as every air plan.
  void Activate() override;
  // The request stays with the marshal, unserved, for another plan.
  void Deactivate() override;
  float Evaluate() override;
  void LogValue() override;
  // Sent home by the marshal: the request is given up and the plan waits for the unit to
  // be empty.
  void ReturnToBase() override;

  AirborneRequest* GetRequest() const { return request; }
  uint32_t GetStep() const { return step; }

 private:
  AirMarshal* FindMarshal();
  // Gives the request back unserved and forgets it: another plan may take it, or the
  // marshal free it.
  void ReleaseRequest();
  // Every army of the unit's own country at the base made of paratroopers only that fits.
  void LoadParatroopers(AirUnit& unit);

  AirborneRequest* request = nullptr;  // the marshal's; null when none
  uint32_t step = 0;
};
