#pragma once
// The plan that guards one sea area against submarines and convoy raiders: its fleets hold
// anti-submarine missions around the target sea province, idle ones sail to where the
// country's convoys are attacked in the area or next to it, a fleet that meets a battle calls
// the Admiral for help, and the Admiral may re-aim the plan at a more threatened area. It
// ends when its fleets are spent, out of range or the country is at peace.
#include "ai/plans/MilitaryPlan.h"
#include "core/List.h"

class Admiral;

class NavalAswPlan : public MilitaryPlan {
 public:
  static constexpr int kPlanType = 15;

  explicit NavalAswPlan(CAIAgent* owner) : MilitaryPlan(owner) {}

  int GetPlanType() const override { return kPlanType; }
  void Activate() override;
  // The fleets go back to the Admiral that started the plan.
  void Deactivate() override;
  void NotifyTick(int param) override;
  void NotifyFleetCombatStarted(NavalUnit* fleet) override;
  void NotifyConvoyAttacked(Country* convoyOwner, Province* province) override;
  bool HasFleetWork() const override { return true; }
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  // Adopts the fleet and orders its anti-submarine mission at the target. True.
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override { fleets.Remove(fleet); }

 private:
  Admiral* GetAdmiral() const;

  List<NavalUnit*> fleets;  // not owned
};
