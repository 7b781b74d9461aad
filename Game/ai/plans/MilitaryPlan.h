#pragma once
// The base of the plans that move armed forces towards one province: the attack, invasion,
// sea-transport and anti-submarine plans. It holds the target and the life cycle they share.
#include "ai/agents/CAIPlan.h"

class Area;
class Province;

class MilitaryPlan : public CAIPlan {
 public:
  explicit MilitaryPlan(CAIAgent* owner) : CAIPlan(owner) {}

  bool IsMilitaryPlan() const override { return true; }
  MilitaryPlan* AsMilitaryPlan() override { return this; }
  Province* GetTargetProvince() const override { return target; }

  // The candidate mechanism's virtual constructor: null for a class that does not take part.
  virtual MilitaryPlan* Clone(CAIAgent* owner) {
    (void)owner;
    return nullptr;
  }
  // An evaluation starts afresh: priority 1.0, then the target.
  virtual void SetTarget(Province* province, Area* area);

  // 0 while no target is set.
  int GetTargetId() const;

 protected:
  Province* target = nullptr;  // not owned
};
