#pragma once
// The military minister of one control area: every change of control and every rising of
// rebels in its area is rated as a landing by its invasion prototype, and the best ratings
// become invasion plans. Armies the King hands it go to its nearest running plan.
#include "ai/agents/CAIMilitaryMinister.h"

class General : public CAIMilitaryMinister {
 public:
  // The prototype slot the invasion prototype fills; the other stays empty.
  static constexpr int kInvasionKind = 1;

  explicit General(CAIAgent* owner) : CAIMilitaryMinister(owner) {}
  ~General() override = default;

  const char* GetName() const override { return "General"; }
  General* AsGeneral() override { return this; }
  bool IsGeneral() const override { return true; }

  void NotifyProvinceControlChanged(Country* country, Province* province) override;
  void NotifyRevolt(Province* province) override;
  // Deaf to the router before its prototypes go; waiting candidates stay until it is deleted.
  void Deactivate() override;

  bool HasArmyWork() const override { return IsActive(); }
  List<LandUnit*>* GetArmies() override { return &armies; }
  // Taken only by a running plan; otherwise watched until the next periodic tick, and false.
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override { armies.Remove(army); }

  // Its invasion prototype, the start sequence for the area, and the router's notices.
  void StartForArea(Area* forArea);

 private:
  List<LandUnit*> armies;  // not owned
};
