#pragma once
// A plan of a given type and rank that takes every army offered and lets it go when asked.
#include "ai/agents/CAIPlan.h"
#include "core/List.h"
#include "military/Unit.h"

class ArmyHoldingPlan : public CAIPlan {
 public:
  ArmyHoldingPlan(CAIAgent* owner, float rank, int planType = 16) : CAIPlan(owner), type(planType) {
    priority = rank;
  }
  int GetPlanType() const override { return type; }
  bool HasArmyWork() const override { return true; }
  List<LandUnit*>* GetArmies() override { return &armies; }
  bool ReceiveArmy(LandUnit* army) override {
    AddUnit(army);
    return true;
  }
  void ReleaseArmy(LandUnit* army) override { armies.Remove(army); }
  int type;
  List<LandUnit*> armies;
};
