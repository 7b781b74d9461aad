#pragma once
// The base of every air plan: one air unit, its task force, employed from one air base. The
// air marshal values candidates at its bases, starts the best as its child and hands it the
// unit; the kinds say what the unit does there and what that is worth. Here also the two
// simplest kinds: idling at a base and splitting a unit by planned task force.
#include <cstdint>
#include <optional>

#include "ai/agents/AIWorkStatistics.h"
#include "ai/agents/AirOobOptimiser.h"
#include "ai/agents/CAIPlan.h"
#include "core/List.h"

class AirBase;
class AirUnit;
class Province;

class AirPlan : public CAIPlan {
 public:
  explicit AirPlan(CAIAgent* owner) : CAIPlan(owner) {}

  // What the plan is worth for its task force at its base (and target); called only while
  // the task force's unit exists.
  virtual float Evaluate() = 0;
  // Leaves the game as Evaluate does without working out the value: the same numbers taken
  // from the authority's generator, the same hourly values made. For a caller whose choice the
  // value cannot change this hour. `holder` is the live unit whose plan this is.
  virtual void SkipEvaluate(AirUnit& holder) {
    (void)holder;
    Evaluate();
  }
  // The plan's value in the AI log, which writes nothing.
  virtual void LogValue() {}
  virtual void SetTaskForce(const AirTaskForce& taskForce, AirBase* base);
  // The unit's task force is valued anew after the types of task force changed.
  virtual void RefreshTaskForce();
  // The first unit rebases to the plan's base (an airborne plan also gives up its request).
  virtual void ReturnToBase();
  // The chosen plan's target province; only the nuclear strike acts on it.
  virtual void ReserveTarget(uint32_t provinceId) { (void)provinceId; }

  // Off the base, the units back to the marshal, then the agent's own deactivation.
  void Deactivate() override;
  // On the base, the first tick an hour ahead, then the plan's start.
  void Activate() override;
  bool HasAirWork() const override { return true; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  // The plan adopts the unit from its previous agent.
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }
  // The unit finished its order: adopted again, which changes nothing while it is held.
  void NotifyAirFinished(AirUnit* air) override { ReceiveAir(air); }
  // Dropped; the next tick ends the plan when no unit is left.
  void NotifyAirDeleted(AirUnit* air) override { airUnits.Remove(air); }
  int32_t GetAirWingCount() const override { return GetWingCount(); }

  // 0 without a unit, else the first unit's divisions.
  int32_t GetWingCount() const;
  AirBase* GetAirBase() const { return airBase; }
  AirTaskForce& GetTaskForce() { return taskForce; }
  // The first unit; null without one.
  AirUnit* GetFirstUnit() const;
  Province* GetBaseProvince() const;

 protected:
  // 1.0 with the unit at the base, falling with the flight to it.
  float GetProximity() const;
  // The wings planned at the base per level of it.
  float GetPlanLoad() const;
  // The unit's base is this plan's (and, when asked, the unit stands in it).
  bool IsUnitAtBase(const AirUnit* unit, bool inProvince) const;
  // States 0 and 1 of every air plan: a unit away from the base is ordered there (state 1)
  // until it arrives. True once it is at the base; the caller moves the state on.
  bool ReachBase(uint32_t& state, bool inProvince);
  // The checks that open every tick: the unit, a battle, a pending plan, the base's
  // controller. Null when the tick is over (the plan canceled or waiting out a battle).
  AirUnit* BeginTick();
  void LogBaseValue(float value) const;
  // The tick's work sample for the first unit and its owner; none while the first entry is
  // empty.
  std::optional<ProfileSample> OpenTickSample(int32_t tag) const;

  AirBase* airBase = nullptr;  // not owned
  AirTaskForce taskForce;
  List<AirUnit*> airUnits;  // not owned
};

// Parks the unit at a base.
class AirIdlePlan : public AirPlan {
 public:
  using AirPlan::AirPlan;
  int GetPlanType() const override { return 68; }
  void NotifyTick(int param) override;
  void Activate() override;
  float Evaluate() override;
  void LogValue() override { LogBaseValue(Evaluate()); }

  uint32_t state = 0;
};

// Splits a unit whose wings belong to different planned task forces into one unit each.
class AirReorganizePlan : public AirPlan {
 public:
  using AirPlan::AirPlan;
  int GetPlanType() const override { return 70; }
  void NotifyTick(int param) override;
  void Activate() override;
  float Evaluate() override;
  void LogValue() override { LogBaseValue(Evaluate()); }
  // Each wing to its planned task force's home unit where that stands with this unit, else
  // to a new air unit here with its own pending reorganising plan.
  void Reorganize();

  uint32_t state = 0;
};
