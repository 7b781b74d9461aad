#pragma once
// The minister that runs the military plans of one control area: a subclass proposes
// provinces, an unattached prototype rates each one, the two best ratings wait as candidates,
// and a day later the best start or push out the weakest running plan. Armies it is given go
// to the running plan nearest to them.
#include <cstdint>

#include "ai/agents/CAIMinister.h"

class Area;
class LandUnit;
class MilitaryPlan;
class Province;

class CAIMilitaryMinister : public CAIMinister {
 public:
  static constexpr int kPrototypeKinds = 2;
  static constexpr int kCandidateSlots = 2;
  // Most sibling plans compared when an army is handed out.
  static constexpr int kMaxArmyOffers = 100;

  explicit CAIMilitaryMinister(CAIAgent* owner) : CAIMinister(owner) {}
  // The prototypes and the waiting candidates are its own; running plans go with the children.
  ~CAIMilitaryMinister() override;

  // A periodic tick (non-zero) lets watched armies go; the candidate tick (0) starts plans.
  void NotifyTick(int param) override;

  // True when the province became a candidate of the prototype of that kind.
  bool ProposeTarget(int kind, Province* province);
  // A running (not defending) or waiting plan already aimed at the province, or null.
  MilitaryPlan* FindPlanForProvince(const Province* province);
  // Kept in falling priority, equal ones in order of arrival; a third pushed out is deleted.
  bool InsertCandidate(MilitaryPlan* plan);
  void StartCandidates();
  // The army goes to the first running plan by distance to its target that takes it.
  bool AssignArmyToNearestPlan(LandUnit* army);

  Area* GetArea() const { return area; }
  int32_t GetPlanLimit() const { return planLimit; }
  int32_t GetCandidateCount() const { return candidateCount; }
  MilitaryPlan* GetCandidate(int slot) const { return slot >= 0 && slot < candidateCount ? candidates[slot] : nullptr; }
  MilitaryPlan* GetPrototype(int kind) const {
    return kind >= 0 && kind < kPrototypeKinds ? prototypes[kind] : nullptr;
  }
  bool IsCandidateTickPending() const { return tickPending != 0; }

 protected:
  // The area, two plans at most, activation and the first periodic tick 10 to 39 days on.
  void StartSequence(Area* forArea);
  // Takes the plan as the prototype of that kind; it stays unattached and inactive.
  void SetPrototype(int kind, MilitaryPlan* plan);
  void DeletePrototypes();

 private:
  static float PriorityOf(const MilitaryPlan* plan);
  void DeleteCandidates();

  int32_t planLimit = 0;
  Area* area = nullptr;  // not owned; the King cancels the minister before its area goes
  MilitaryPlan* prototypes[kPrototypeKinds] = {};      // owned
  MilitaryPlan* candidates[kCandidateSlots + 1] = {};  // owned; the last only while inserting
  int32_t candidateCount = 0;
  uint8_t tickPending = 0;
};
