#pragma once
// The minister who commands a computer-run country's air force. Every game hour it takes
// over the air units the King still holds, marks the threatened air bases, gives each unit
// it holds itself the best air plan and re-plans the units that serve one, staggered per
// unit and at once when their base is threatened. It keeps the country's air
// order-of-battle optimiser and per-province tables the other planners fill and read.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/agents/AirOobOptimiser.h"
#include "ai/agents/CAIMinister.h"
#include "core/GameDate.h"
#include "core/List.h"

class AirBase;
class AirMissionPlan;
class AirPlan;
class Province;
class AirUnit;
class Unit;

// A drop of paratroopers the transport minister or an airborne plan asked for.
struct AirborneRequest {
  AirborneRequest(uint32_t provinceId, const GameDate& wished) : province(provinceId), wishedDate(wished) {}
  uint32_t province = 0;
  GameDate wishedDate;     // no drop before it
  GameDate scheduledDate;  // set by the serving plan
  AirPlan* plan = nullptr; // the serving plan; null while unserved
};

// A factor and an addend for one province's target value, active from one day to another.
struct ProvinceBonus {
  uint32_t province = 0;
  GameDate from;
  GameDate until;
  float factor = 1.0f;
  float addend = 0.0f;
};

class AirMarshal : public CAIMinister {
 public:
  static constexpr int32_t kProvinces = 2608;
  // A bonus list keeps the newest this many.
  static constexpr int32_t kMaxBonuses = 20;
  // Re-planning intervals in hours: an idle plan worth 10 or more, any plan worth less than
  // 10, everything else.
  static constexpr int32_t kIdleInterval = 8;
  static constexpr int32_t kWeakInterval = 24;
  static constexpr int32_t kDefaultInterval = 168;
  static constexpr int kIdlePlanType = 68;

  struct Bonus {
    float factor = 1.0f;
    float addend = 0.0f;
  };

  explicit AirMarshal(CAIAgent* king);
  ~AirMarshal() override;

  const char* GetName() const override { return "AirMarshal"; }
  // Computes the optimiser, then the first tick one game hour on: it only refreshes the
  // optimiser, so deployment starts two hours after activation.
  void Activate() override;
  // Sends the units of served airborne requests home, drops requests, bonuses and the
  // optimiser; the child plans end with it and are deleted here, so none is left behind.
  void Deactivate() override;
  // The hourly work. Under a player's military control it ends at once and the chain stops
  // until the marshal is activated again.
  void NotifyTick(int param) override;
  // A plan of its own that ended is let go (and ends with its kill); its unit came back
  // before.
  void OnChildFinished(CAIAgent* child) override { ReleaseChild(child); }
  void OnChildCanceled(CAIAgent* child) override { ReleaseChild(child); }
  bool HasAirWork() const override { return true; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  // The marshal adopts the unit from its previous agent; true.
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }

  // The optimiser, made for the country when there is none, brought up to date.
  void UpdateAirOob();
  AirOobOptimiser* GetOptimiser() const { return optimiser.get(); }
  const AirTaskForceType* FindTypeForUnit(const Unit* unit) const;

  // The province is a front's target or a contested landing province of the transport
  // minister: 1, else 0 (and 0 outside the map).
  uint32_t IsPriorityProvince(uint32_t provinceId) const;
  // A new record at the tail; the oldest goes beyond kMaxBonuses.
  void AddAirSupremacyBonus(uint32_t provinceId, const GameDate& from, const GameDate& until, float factor,
                            float addend);
  void AddNavalStrikeBonus(uint32_t provinceId, const GameDate& from, const GameDate& until, float factor,
                           float addend);
  // The province's entry; (1, 0) outside the map.
  Bonus GetAirSupremacyBonus(uint32_t provinceId) const;
  Bonus GetNavalStrikeBonus(uint32_t provinceId) const;
  const List<ProvinceBonus*>& GetAirSupremacyBonuses() const { return airSupremacyBonuses; }
  const List<ProvinceBonus*>& GetNavalStrikeBonuses() const { return navalStrikeBonuses; }

  // Replaces any request for the province with a new unserved one at the tail.
  void AddAirborneRequest(uint32_t provinceId, const GameDate& wished);
  // The last request for the province goes; its serving plan's unit is sent home first.
  void CancelAirborneRequest(uint32_t provinceId);
  AirborneRequest* FindUnservedRequest() const;
  AirborneRequest* FindRequest(uint32_t provinceId) const;
  const List<AirborneRequest*>& GetAirborneRequests() const { return airborneRequests; }
  // The plan's first unit rebases to the plan's base; the plan gives up its request.
  static void SendRequestPlanHome(AirPlan* plan);

  // The priority flags from the fronts and the transport minister, and both bonus tables
  // from their active records; expired records go.
  void UpdateProvinceTables();

  // The air bases of the country: threatened by a land battle the attacker dominates, by an
  // enemy about to enter by land or from the sea, or by a failing supply source.
  void AssessAirBases();
  // The best plan for the task force, not started and owned by the caller; null when no
  // plan is worth more than 0. A mission wins only when strictly better than the base plan.
  AirPlan* FindBestPlan(AirTaskForce& taskForce);
  // The best mission plan with its base and target set and its target reserved, or null.
  AirPlan* CreateMissionPlan(AirTaskForce& taskForce) { return CreateMissionPlan(taskForce, FindUsableBases()); }
  // The best idle, reorganising or airborne assault plan with its base set, or null.
  AirPlan* CreateBasePlan(AirTaskForce& taskForce) { return CreateBasePlan(taskForce, FindUsableBases()); }

  // The re-planning interval of a unit in hours, from its current plan.
  static int32_t GetReplanInterval(const AirUnit& unit);
  // The plan's interval unless it is worth less than 10.
  static int32_t GetUsualInterval(const AirPlan& plan);
  // The unit's turn to be re-planned at the date: hours since year 0 plus its id, modulo
  // the interval.
  static bool IsReplanDue(const GameDate& date, uint32_t unitId, int32_t interval);
  // The same by the unit's plan, as IsReplanDue(date, id, GetReplanInterval(unit)); the plan
  // is valued only on the hours its worth decides, else passed over (SkipEvaluate).
  static bool IsReplanDue(const GameDate& date, AirUnit& unit);
  bool IsFirstTick() const { return firstTick != 0; }

 private:
  // One unstarted plan of each kind (nuclear strike last), made when first needed and valued
  // again for every unit: making and destroying agents is dear. The plan chosen leaves the
  // set and is owned by the caller.
  AirPlan* GetCandidate(size_t kind);
  AirPlan* TakeCandidate(AirPlan* chosen);
  // A plan found and not wanted goes back into the set; a nuclear strike, whose target is
  // reserved, and one whose place is taken are deleted.
  void DiscardPlan(AirPlan* plan);

  // The bonus entries set since the last update go back to their rest values, and the
  // priority flags to none: the tables are rebuilt every hour and few entries are ever set.
  void ClearSetEntries();
  // Whether, with no air unit of the country and none held, a mission may still be valued
  // and the tables read before the next hour: the marshal keeps bonus records, or a mission
  // plan made for the country lives outside the unstarted candidates (running, waiting on a
  // unit, whoever holds it). Without, the tables are left as they are and built anew from
  // nothing the next hour they may be read.
  bool MayValueMissions() const;
  // Counts the mission plans held in candidates again, after the set changed.
  void CountMissionCandidates();
  void AddBonus(List<ProvinceBonus*>& list, uint32_t provinceId, const GameDate& from, const GameDate& until,
                float factor, float addend);
  void ApplyBonuses(List<ProvinceBonus*>& list, Bonus* table);
  // Whether the country has an air unit, as the roster tells, read only when the country's
  // unit list changed since it was last found without one.
  bool HasAirUnits();
  void TakeOverKingsAirUnits();
  void Deploy();
  void Replan();
  // The bases a task force may use: those of the alliance's members (or the country alone),
  // less those the country keeps its forces out of, that are not threatened, in member and
  // base-list order. Valuing plans changes none of them: a choice finds them once for both
  // kinds of plan.
  const std::vector<AirBase*>& FindUsableBases();
  AirPlan* CreateMissionPlan(AirTaskForce& taskForce, const std::vector<AirBase*>& bases);
  AirPlan* CreateBasePlan(AirTaskForce& taskForce, const std::vector<AirBase*>& bases);
  // Starts the plan as the marshal's child with the unit handed to it.
  void StartPlan(AirPlan* plan, AirUnit* unit);
  // The plans chosen for the country's air units and not yet started go with the marshal.
  void DropWaitingPlans();

  // What every hour reads first, in one cache line of its own: most marshals have no air
  // unit, no bonus and no priority province, and of themselves their hour reads little more.
  // The types-date changes under which the optimiser last refreshed without a wing (0: not
  // so): while no change follows and the country has no air unit, a refresh does nothing.
  // Not 0 only while there is an optimiser.
  alignas(64) uint64_t quietOptimiserChanges = 0;
  // The version of the country's unit list under which the roster was last found empty (0:
  // not so). A version names one state of that very list: while it holds, the roster is not
  // read.
  uint64_t emptyUnitsVersion = 0;
  // The border epoch and the version of the country's controlled provinces under which its
  // list of air bases was last found empty and current (epoch 0: not so). Bases are built,
  // lost and change hands only with a new epoch or version: while both hold, the list is not
  // asked for.
  uint64_t noBasesProvinces = 0;
  uint32_t noBasesEpoch = 0;
  uint8_t firstTick = 1;
  bool anyPriority = false;       // a priority bit is set
  bool anyBonusEntry = false;     // setEntries holds an id
  uint8_t ownerKind = 0;          // 0 not yet asked, 1 the King, 2 another agent
  uint16_t bonusRecords = 0;      // records in both bonus lists
  uint8_t missionCandidates = 0;  // mission plans in candidates, for the hourly check
  List<AirUnit*> airUnits;        // not owned
  // Read by the marshals of countries with air units.
  std::unique_ptr<AirOobOptimiser> optimiser;
  AirUnitRoster roster;                      // the country's air units
  std::vector<uint32_t> setEntries;          // province ids of the bonus entries set
  List<ProvinceBonus*> navalStrikeBonuses;   // owned
  List<ProvinceBonus*> airSupremacyBonuses;  // owned
  List<AirborneRequest*> airborneRequests;   // owned
  std::vector<std::unique_ptr<AirPlan>> candidates;  // by kind; null once taken
  std::vector<AirBase*> usableBases;                 // FindUsableBases' answer, kept for its room
  // A mission valued above 0 while a plan is chosen, kept for its room.
  struct ValuedMission {
    float value;
    AirMissionPlan* plan;
    AirBase* base;
    Province* target;
    size_t reach;  // the base's entry in the choice's reaches
  };
  std::vector<ValuedMission> valuedMissions;
  // One bit a province: a front's enemy provinces cost a few bits, not a cache line each.
  std::array<uint64_t, (kProvinces + 63) / 64> priorityBits = {};
  // Both bonus tables, made with the first bonus applied: most marshals never get one, and
  // without them a marshal is a few cache lines rather than 40 KB.
  struct BonusTables {
    Bonus naval[kProvinces];
    Bonus air[kProvinces];
  };
  std::unique_ptr<BonusTables> bonusTables;
};
