#pragma once
// The air plans that send a unit on one air mission from one base against one province: the
// shared base with its value and tick, and one kind per mission.
#include <cstdint>

#include "ai/plans/AirPlan.h"
#include "country/Country.h"
#include "military/Mission.h"
#include "world/Province.h"

struct CombatValue;

class AirMissionPlan : public AirPlan {
 public:
  explicit AirMissionPlan(CAIAgent* owner);
  ~AirMissionPlan() override;

  // The mission plans alive that were made for the country: only they read its air
  // marshal's province tables.
  static int32_t GetLiveCount(const Country* country);

  void NotifyTick(int param) override;
  void Activate() override;
  // What a valuation takes from the base and the unit rather than the target: the same for
  // every target valued from one base while nothing is started or moved.
  struct BaseTerms {
    AirUnit* unit = nullptr;
    float planLoad = 0.0f;
    float proximity = 1.0f;
  };
  BaseTerms GetBaseTerms() const;
  // The mean of the sampled target values (ten samples for air supremacy, one otherwise),
  // shared by the base's load and scaled by the flight to it.
  float Evaluate() override;
  // The same with the base's terms taken once for many targets; the target must be set.
  float EvaluateWith(const BaseTerms& terms);
  // The draws of the samples are skipped in one step; a kind whose draws are not known is
  // valued.
  void SkipEvaluate(AirUnit& holder) override;
  void LogValue() override;
  void SetTarget(const AirTaskForce& record, AirBase* base, Province* province);
  // The country's worth of the mission against the province; higher is better.
  virtual float ValueTarget(CombatValue& own, CombatValue& enemy, Province* province) = 0;
  // Adds to the sum, one after another, that many values of the target for the same forces,
  // each valued from a copy of them: the sum and the draws of as many ValueTarget calls.
  virtual float AddTargetValues(float sum, const CombatValue& own, const CombatValue& enemy, int32_t count);
  // The numbers ValueTarget takes from the authority's generator when it changes nothing else
  // that lasts; -1 when it may (another unit's hourly values made, a claim read).
  virtual int32_t GetValueTargetDraws() const { return -1; }
  // The samples a valuation takes: ten for air supremacy, one otherwise.
  int32_t SampleCount() const;
  virtual void IssueMission(AirUnit* unit, uint32_t provinceId) = 0;

  Province* GetTarget() const { return target; }
  uint32_t state = 0;  // 0 to the base, 1 on the way, 2 at the base, 3 mission given

 protected:
  // The kind's mission order for ten years, at the country's least mission strength.
  void IssueMissionOrder(AirUnit* unit, uint32_t mission, uint32_t provinceId) const;
  virtual bool IsNuclear() const { return false; }

  Province* target = nullptr;

 private:
  int32_t countedIndex = -1;  // the country index counted live
};

// One kind per mission: its plan type, the country's target valuation and the mission given.
template <int PlanType, uint32_t MissionKind,
          float (Country::*Value)(CombatValue&, CombatValue&, uint32_t)>
class AirMissionKind : public AirMissionPlan {
 public:
  using AirMissionPlan::AirMissionPlan;
  int GetPlanType() const override { return PlanType; }
  float ValueTarget(CombatValue& own, CombatValue& enemy, Province* province) override {
    return country && province ? (country->*Value)(own, enemy, province->GetId()) : 0.0f;
  }
  // The sky's balance is sampled many times over the same forces: the country takes what
  // every value shares once.
  float AddTargetValues(float sum, const CombatValue& own, const CombatValue& enemy, int32_t count) override {
    if constexpr (PlanType == 71)
      if (country && target) return country->AddAirSuperiorityValues(sum, own, enemy, target->GetId(), count);
    return AirMissionPlan::AddTargetValues(sum, own, enemy, count);
  }
  void IssueMission(AirUnit* unit, uint32_t provinceId) override { IssueMissionOrder(unit, MissionKind, provinceId); }
  // Air supremacy draws one number for its spread. The kinds of 0 weigh the province's
  // buildings and counts only; the naval, port and supply values look at more and are valued.
  int32_t GetValueTargetDraws() const override {
    switch (PlanType) {
      case 71:
        return 1;
      case 72:
      case 73:
      case 74:
      case 75:
      case 76:
      case 78:
      case 81:
        return 0;
      default:
        return -1;
    }
  }
};

using AirSupremacyPlan = AirMissionKind<71, MISSION_AIR_SUPERIORITY, &Country::GetAirSuperiorityValue>;
using AirInterdictionPlan = AirMissionKind<72, MISSION_INTERDICTION, &Country::GetInterdictionValue>;
using AirGroundAttackPlan = AirMissionKind<73, MISSION_GROUND_ATTACK, &Country::GetGroundAttackValue>;
using AirLogisticalStrikePlan = AirMissionKind<74, 12, &Country::GetLogisticalStrikeValue>;
using AirRunwayCrateringPlan = AirMissionKind<75, 13, &Country::GetRunwayCrateringValue>;
using AirStrategicStrikePlan =
    AirMissionKind<76, MISSION_STRATEGIC_BOMBARDMENT, &Country::GetStrategicStrikeValue>;
using AirInstallationStrikePlan =
    AirMissionKind<78, MISSION_INSTALLATION_STRIKE, &Country::GetInstallationStrikeValue>;
using AirNavalStrikePlan = AirMissionKind<79, MISSION_NAVAL_STRIKE, &Country::GetNavalStrikeValue>;
using AirPortStrikePlan = AirMissionKind<80, MISSION_PORT_STRIKE, &Country::GetPortStrikeValue>;
using AirBombConvoysPlan = AirMissionKind<81, MISSION_CONVOY_AIR_RAIDING, &Country::GetConvoyRaidValue>;
using AirSupplyPlan = AirMissionKind<83, MISSION_AIR_SUPPLY, &Country::GetAirSupplyValue>;

// A nuclear strike: at most one plan claims a province, and the plans chosen but not yet
// loaded are counted, so a country never plans more strikes than it has bombs.
class AirNukeStrikePlan : public AirMissionPlan {
 public:
  using AirMissionPlan::AirMissionPlan;
  // Frees the province's claim and the count this plan still holds.
  ~AirNukeStrikePlan() override;
  int GetPlanType() const override { return 77; }
  // Counted even when another plan holds the province; the claim only when it is free.
  void ReserveTarget(uint32_t provinceId) override;
  // Nothing for a province another plan has claimed.
  float ValueTarget(CombatValue& own, CombatValue& enemy, Province* province) override;
  // Only with the claim held: the bomb onto the first wing that may carry one, then NUKE.
  void IssueMission(AirUnit* unit, uint32_t provinceId) override;

  // Chosen strikes that have neither loaded their bomb nor gone, over every country.
  static int32_t GetReservedNukeCount() { return reservedNukeCount; }
  // A game that ends starts the next at 0; plans of the old game still alive no longer count.
  static void ResetReservedNukeCount() {
    reservedNukeCount = 0;
    ++countGeneration;
  }

  uint32_t reservedProvince = 0;
  uint8_t reservationCounted = 0;

 protected:
  bool IsNuclear() const override { return true; }

 private:
  // Gives back the count this plan holds, unless the count was reset since it was taken.
  void ReleaseCount();

  static int32_t reservedNukeCount;
  static uint32_t countGeneration;
  uint32_t countedIn = 0;  // the generation of the count this plan added to
};
