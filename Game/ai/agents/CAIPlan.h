#pragma once
// The base of every plan: one goal pursued for the owner (the King). Plans form trees; the
// root of a tree holds the watched units and the priority every comparison reads, and a
// canceled sub-plan makes its parent give up too.
#include <array>

#include "ai/agents/CAIAgent.h"
#include "core/GameDate.h"

class Province;
class ResourceRequest;
class MilitaryPlan;

class CAIPlan : public CAIAgent {
 public:
  static constexpr int kPlanTypeCount = 84;
  static constexpr int kRequestKinds = 10;

  explicit CAIPlan(CAIAgent* creator);

  void SetParent(CAIAgent* newParent) override;
  void Dismiss() override;
  void Activate() override;
  Unit* FilterUnit(Unit* unit) override;
  CAIAgent* GetOwner() override { return owner; }
  bool IsPlan() const override { return true; }
  CAIPlan* AsPlan() override { return this; }
  const char* GetName() const override;
  void OnChildCanceled(CAIAgent* child) override;
  void WatchUnit(Unit* unit) override;
  void UnwatchAllUnits() override;
  bool IsWatchingUnit(Unit* unit) const override;
  void UnwatchUnit(Unit* unit) override;
  void AddWatchedUnit(Unit* unit) override;

  virtual int GetPlanType() const = 0;
  virtual bool IsMilitaryPlan() const { return false; }
  virtual MilitaryPlan* AsMilitaryPlan() { return nullptr; }
  virtual bool IsReservedPlan() const { return false; }
  virtual void* AsReservedPlan() { return nullptr; }
  virtual void ResetPriority() { priority = 1.0f; }
  virtual float ComparePriority(CAIPlan* other) const;
  virtual AirUnit* FilterAirUnit(AirUnit* air) { return air; }
  // Whether the King may pull the plan's units away for a plan ranked 1.0 higher.
  virtual bool AllowsRelease() const { return false; }
  // Where the plan works; a province it gives up is asked back near it.
  virtual Province* GetTargetProvince() const { return nullptr; }
  // What the plan reports for an object the King watches for it.
  virtual float GetWatchedValue(const void* object) const {
    (void)object;
    return 0.0f;
  }

  CAIPlan* GetRoot() const { return root; }
  float GetPriority() const { return priority; }
  void SetPriority(float value) { priority = value; }
  const GameDate& GetStartDate() const { return startDate; }
  // The King's open request of each kind for this plan; the King keeps and clears them.
  std::array<ResourceRequest*, kRequestKinds> requests{};

  // The type's name, or null outside 0..83.
  static const char* GetPlanTypeName(int type);

 protected:
  float priority = 0.0f;

 private:
  bool IsOwnRoot() const { return root == this; }

  CAIAgent* const owner;
  CAIPlan* root;
  GameDate startDate;
  char name[21] = "_CAI_PLAN_UNDEFINED_";
};
