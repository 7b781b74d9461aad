#pragma once
// The base of every air plan: one air unit, its task force, employed from one air base. The
// air marshal values candidates at its bases, starts the best as its child and hands it the
// unit; the kinds say what the unit does there and what that is worth.
#include <cstdint>

#include "ai/agents/AirOobOptimiser.h"
#include "ai/agents/CAIPlan.h"
#include "core/List.h"

class AirBase;
class AirUnit;

class AirPlan : public CAIPlan {
 public:
  explicit AirPlan(CAIAgent* owner) : CAIPlan(owner) {}

  // What the plan is worth for its task force at its base (and target); called only while
  // the task force's unit exists.
  virtual float Evaluate() = 0;
  // The plan's value in the AI log, which writes nothing.
  virtual void LogValue() {}
  virtual void SetTaskForce(const AirTaskForce& taskForce, AirBase* base);
  // The unit's task force is valued anew after the types of task force changed.
  virtual void RefreshTaskForce();
  // The first unit rebases to the plan's base (an airborne plan also gives up its request).
  virtual void ReturnToBase();
  // The chosen plan's target province; only the nuclear strike acts on it.
  virtual void ReserveTarget(uint32_t provinceId) { (void)provinceId; }

  bool HasAirWork() const override { return true; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  // The plan adopts the unit from its previous agent.
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }
  int32_t GetAirWingCount() const override { return GetWingCount(); }

  // 0 without a unit, else the first unit's divisions.
  int32_t GetWingCount() const;
  AirBase* GetAirBase() const { return airBase; }
  AirTaskForce& GetTaskForce() { return taskForce; }
  // The first unit; null without one.
  AirUnit* GetFirstUnit() const;

 protected:
  AirBase* airBase = nullptr;  // not owned
  AirTaskForce taskForce;
  List<AirUnit*> airUnits;  // not owned
};
