#pragma once
// One division inside a unit: an army division, an air wing or a ship. Its statistics are
// the sum of its model and its owner's upgrade template, each clamped at 0, set when a model
// or brigade is applied.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "military/DivisionTypes.h"

class CKQEvent;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;
class Country;
class DivisionModel;
class Unit;
class Combat;
class PlannedTaskForce;

// What the computer opponent reads of a division: one record, overwritten by the next call.
struct DivisionEvaluation {
  uint32_t header1 = 0;
  uint32_t header2 = 164;
  float airAttack = 0.0f;
  float softAttack = 0.0f;
  float hardAttack = 0.0f;
  float strategicAttack = 0.0f;
  float navalAttack = 0.0f;
  float antiAir = 0.0f;
  float airTarget = 0.0f;
  float surfaceTarget = 0.0f;
  float hardGroundTarget = 0.0f;
  float softGroundTarget = 0.0f;
  float navalTarget = 0.0f;
  float transport = 0.0f;
  uint32_t isAirWing = 0;
  uint32_t isArmy = 0;
  uint32_t isShip = 0;
  GameDate date;
  // Every value from the air attack through the ship flag to 0; the header and date stay.
  void Clear();
};

// One cause that scaled the division's attack or defence in the current battle phase.
struct BattleModifierEntry {
  uint32_t id = 0;
  float value = 0.0f;
  bool operator==(const BattleModifierEntry&) const = default;
};

inline constexpr int32_t kMaxShipBrigades = 5;

// A division's type, read as the number it holds. It counts the headquarters among the types
// alive as they are set and as divisions go, whoever writes them: while there is none, no unit
// is or stands near a command headquarters, and that walk over the map is left out.
class DivisionTypeField {
 public:
  explicit DivisionTypeField(int32_t v = kNoDivisionType) : value(v) { Count(v, 1); }
  DivisionTypeField(const DivisionTypeField& other) : DivisionTypeField(other.value) {}
  ~DivisionTypeField() { Count(value, -1); }
  DivisionTypeField& operator=(const DivisionTypeField& other) { return *this = other.value; }
  DivisionTypeField& operator=(int32_t v) {
    Count(v, 1);
    Count(value, -1);
    value = v;
    return *this;
  }
  operator int32_t() const { return value; }

  static int32_t LiveHeadquarters() { return live.load(std::memory_order_relaxed); }

 private:
  static void Count(int32_t v, int32_t change) {
    if (v == kHeadquarters) live.fetch_add(change, std::memory_order_relaxed);
  }
  int32_t value;
  static inline std::atomic<int32_t> live{0};
};

class Division : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id takes a new one.
  explicit Division(const TypedId& id, Country* divisionOwner = nullptr);
  ~Division() override;

  // Returns 3 for the losses event, 0 for every other.
  int HandleEvent(CKQEvent* event) override;
  // The division block of a scenario or saved game, read after its opening brace through
  // its closing one (or the end of input). A key the class does not take ends the program.
  int Load(ScriptReader& reader) override;
  // The block Load reads back: the common keys, then the class's statistics.
  ScriptBlockNode* Save() const;
  // The children of Save's block.
  void WriteRecord(ScriptChildSink& block) const;

  // Takes the model's number and, with the owner's upgrade template of the model's type,
  // its organisation, morale, statistics, supply, fuel and speed; last the model's type.
  virtual void ApplyModel(const DivisionModel& model);
  // Without brigadeOnly: ApplyModel and the brigade. With it the division stands for a lone
  // brigade (type 31) and takes the model with the brigade's upgrade template.
  virtual void SetModel(const DivisionModel& model, int32_t brigade, int32_t brigadeModelNumber, bool brigadeOnly);
  virtual void AddBrigade(int32_t brigade, int32_t brigadeModelNumber);
  virtual void RemoveBrigade() {}
  virtual bool StoreBrigade(int32_t brigade, int32_t brigadeModelNumber);
  virtual bool CanTakeBrigade() const { return brigadeType == 0; }
  virtual bool IsRocket() const { return false; }
  virtual bool IsArmy() const { return false; }
  virtual bool IsShip() const { return false; }
  virtual bool IsAirWing() const { return false; }
  virtual bool IsCarrier() const { return false; }
  virtual bool IsSubmarine() const { return false; }
  // The whole tens of strength, as a share: 55 gives 0.5; at least 0.1.
  virtual float GetStrengthFactor() const;
  virtual int32_t GetMaxBrigades() const { return 1; }
  virtual int32_t GetBrigadeTypeAt(int32_t) const { return brigadeType; }
  virtual int32_t GetBrigadeType() const { return brigadeType; }
  bool HasBrigade() const { return GetBrigadeType() != 0; }
  virtual float GetMaxSpeed() const { return maxspeed; }
  // The division's strength estimate for a battle in the province; 0 in the base class.
  virtual float GetCombatValue(bool /*attacking*/, bool /*organisationSteps*/, uint32_t /*province*/,
                               bool /*river*/) const {
    return 0.0f;
  }
  virtual int32_t GetBrigadeModelAt(int32_t) const { return brigadeModel; }
  virtual int32_t GetBrigadeModel() const { return brigadeModel; }
  virtual const char* GetBrigadeShortDesc(int32_t) const { return GetBrigadeTypeShortDesc(GetBrigadeType()); }
  virtual const char* GetBrigadeLongDesc(int32_t) const { return GetBrigadeTypeLongDesc(GetBrigadeType()); }
  virtual bool CarriesNuke() const { return false; }
  virtual int32_t GetBrigadeCount() const { return brigadeType != 0 ? 1 : 0; }
  virtual bool HasBrigadeType(int32_t brigade) const { return brigadeType == brigade; }
  virtual void RemoveBrigadeStats(int32_t, int32_t) {}
  // The class's statistics in the division block, in written order, and the field each
  // keyword names (null for a keyword that is none of them).
  virtual const uint32_t* GetStatKeywords(size_t& count) const = 0;
  virtual float* StatField(uint32_t keyword);
  // The class's record keys besides the common ones and its statistics.
  virtual bool TakesRecordKey(uint32_t keyword) const = 0;
  // The class's own statistics: max(0, template + model), the template of the model's type,
  // or of the brigade type while the division has no type yet (31).
  virtual void ApplyModelStats(const DivisionModel& model) = 0;

  // The type's queries.
  int32_t GetMobilityClass() const { return GetMobilityClassOfType(type); }
  int32_t GetShipClassIndex() const { return GetShipClassIndexOfType(type); }
  int32_t GetNavalRole() const { return GetNavalRoleOfType(type); }

  // Negative values become 0.
  void SetOrganisation(float value) { organisation = value < 0.0f ? 0.0f : value; }
  float GetOrganisation() const { return organisation; }
  // Never above max_strength.
  void SetStrength(float value) { strength = value > max_strength ? max_strength : value; }
  // Kept within 0..100.
  void AddExperience(float value);
  // Organisation 0.5 or more and no transport.
  bool CanFight() const { return organisation >= 0.5f && type != kTransport; }
  // ---- The unit that holds the division; none while it is in a force pool
  Unit* GetUnit() const { return unit; }
  // defaultorganisation times the owner's policy and cabinet factors.
  float GetMaxOrganisation() const;
  // On the authority: the pending losses go out as one losses event, run here and sent to
  // the other players, and are cleared. With the cap a flush never takes the organisation
  // below 10 (or below what is left when that is less).
  void FlushLosses(bool capOrganisationLoss);
  // The losses event's work on every machine: both values taken, the army's lost men
  // partly returned to its home country while in supply, both kept within their range.
  void ApplyLosses(float strengthLoss, float organisationLoss);
  bool IsOnOffensive() const;
  virtual bool IsSoftTarget() const { return false; }
  float GetAirAttack() const { return airattack; }
  float GetAirDefence() const { return airdefence; }
  // Fuel consumption at full strength, per hundred strength points.
  float GetFuelUse() const { return fuelconsumption * max_strength * 0.01f; }
  float GetSupplyUse() const { return supplyconsumption * max_strength * 0.01f; }
  // What the division uses in one day where it stands (DivisionSupply.cpp).
  float GetDailySupplyConsumption() const;
  float GetDailyFuelConsumption() const;
  // The owner's transport ratio, + 0.5 on an offensive; with the location, averaged with the
  // infrastructure of the unit's land province, and an army's HQ bonus in HQ range.
  float GetSupplyEfficiency(bool withLocation) const;
  // The hour's organisation change; with apply the hour's share of the day's supplies and
  // fuel is drawn from the owner, else only tested. The two shortage flags are set either way.
  float GetHourlyOrganisationChange(bool apply);
  // The same with the unit's supply level already known: the hour's walk over a unit's
  // divisions asks it once, as the draws of the walk do not change it.
  float GetHourlyOrganisationChange(bool apply, float unitSupplyLevel);
  // What the hour's walk over one unit's divisions asks of each alike: the unit's leader
  // factor, its owner's organisation, cabinet and difficulty figures and its commander's
  // regain factor. The walk's draws change none of them: each is found for the first division
  // that asks and kept for the others of the same countries.
  struct HourFigures {
    float supplyLevel = 0.0f;
    float leaderFactor = 0.0f;  // 0 while not yet found
    const Country* owner = nullptr;
    bool ownerKnown = false;
    bool frugalChief = false;
    float policyOrganisation = 1.0f;
    float cabinetOrganisation = 1.0f;
    float difficulty = 0.0f;
    const Country* commander = nullptr;
    bool commanderKnown = false;
    float regain = 1.0f;
  };
  // The same for a division of the unit the figures are kept for (this division's unit).
  float GetHourlyOrganisationChange(bool apply, HourFigures& figures);
  float GetMaxOrganisation(HourFigures& figures) const;
  // The objects the references name; none once they are gone.
  RegisteredObject* GetTarget() const;
  RegisteredObject* GetSunkBy() const;
  // The country a sunk-by reference of type 3 names.
  Country* GetSunkByCountry() const;
  // The number of ships in the list of sunk ships that this division sank.
  int32_t GetSunkCount() const;
  List<TypedId>& GetAttackers() { return attackers; }
  void AddBattleModifier(uint32_t id, float value) { battleModifiers.AddTail({id, value}); }
  void SetRedeployUnitName(const char* text) { redeployUnitName = text ? text : ""; }
  float GetProvinceValue(uint32_t) const { return 0.0f; }
  // The manpower of the division's model record.
  float GetModelManpower() const;
  float GetReinforceManpower() const { return GetModelManpower() * (max_strength - strength) * 0.01f; }

  // "ATTACHTOTHIS" and a line per brigade type the division type may carry, or
  // "NOPOSSBRIGADE". One buffer, overwritten by the next call.
  static const char* GetAttachableBrigadesText(int32_t divisionType);
  // The sprite type of the unit counters.
  static int32_t GetCounterSpriteType(int32_t divisionType);

  // Battle fire (DivisionFire.cpp): the firer's shots of a phase at one target, each hit
  // adding to the target's pending losses; the drawing comes from the authority's generator.
  virtual void Fire(float attackMultiplier, float defenceMultiplier, Division& targetDivision, bool firerIsAttacker,
                    Combat& battle);
  // On the target: whether a shot of the defence value hits it.
  bool RollHit(float defenceValue);
  // The shots of a fire value: its whole part, one more at the chance of its fraction.
  static int32_t RollShots(float fireValue);
  virtual const DivisionEvaluation* GetEvaluation() const;

  List<TypedId> attackers;                      // one entry per hit in battle
  List<BattleModifierEntry> battleModifiers;   // for display, refilled each phase
  TypedId target;                               // last target
  TypedId sunkBy;                               // a country (type 3) or another object
  uint32_t country = 0;
  uint8_t dormant = 0;
  uint8_t locked = 0;
  Country* owner;
  int32_t location = 0;
  int32_t redeployTarget = 0;
  GameDate date;
  GameDate offensiveDate;
  int32_t reinforcing = 0;
  int32_t model = 0;
  int32_t brigadeModel = 0;
  DivisionTypeField type;
  int32_t brigadeType = 0;
  Unit* unit = nullptr;
  float strength = 100.0f;
  float max_strength = 100.0f;
  float organisation = 0.0f;
  float morale = 30.0f;
  float supplyconsumption = 0.0f;
  float fuelconsumption = 0.0f;
  float maxspeed = 0.0f;
  float defaultorganisation = 0.0f;
  float airdefence = 0.0f;
  float airattack = 0.0f;
  float experience = 0.0f;
  float attackMultiplier = 0.0f;
  float defenceMultiplier = 0.0f;
  float pendingStrengthLoss = 0.0f;
  float pendingOrganisationLoss = 0.0f;
  int32_t antiAirShotsTaken = 0;  // anti-aircraft shots it tried to evade
  int32_t parriesUsed = 0;
  uint8_t outOfSupply = 0;
  uint8_t outOfFuel = 0;
  float divisionUpgradeProgress = 0.0f;
  float brigadeUpgradeProgress[kMaxShipBrigades] = {};
  int32_t extraBrigadeTypes[kMaxShipBrigades] = {};
  int32_t extraBrigadeModels[kMaxShipBrigades] = {};
  std::string redeployUnitName;
  TypedId redeployUnitLeader;
  // ---- Traded away: when it may serve its new owner, and its transfer state.
  GameDate transferDate;
  int32_t transferState = 0;
  // What building and repairing the division costs its owner, worked out once on first use
  // (RefreshCosts): the price of losing it.
  mutable float cachedBuildCost = 0.0f;
  mutable float cachedBuildDays = 0.0f;
  mutable float cachedManpower = 0.0f;
  mutable float cachedRepairCost = 0.0f;
  mutable float cachedRepairDays = 0.0f;
  mutable float cachedRepairManpower = 0.0f;
  mutable uint8_t costsDirty = 1;
  // Fills the cached costs from the owner's prices while they are dirty; without an owner they
  // stay as they are.
  void RefreshCosts() const;

 protected:
  // The owner's upgrade template the class statistics add: the model's type's, or the
  // brigade type's while the division has no type. Null without an owner.
  const DivisionModel* StatsTemplate(const DivisionModel& model) const;
  // Adds a record's values (a brigade model or template) to the class statistics, or
  // subtracts them with sign -1; each result clamped at 0.
  virtual void AddRecord(const DivisionModel& record, float sign);
  // Adds the brigade model's and its upgrade template's statistics and stores the brigade;
  // true when it was stored.
  bool AddBrigadeRecords(int32_t brigade, int32_t brigadeModelNumber);
  // The brigade model and its upgrade template; either may be null.
  void BrigadeRecords(int32_t brigade, int32_t brigadeModelNumber, const DivisionModel*& modelRecord,
                      const DivisionModel*& upgrade) const;
  // Organisation, supply, fuel and speed of a model with a template (which may be null).
  void ApplyCommon(const DivisionModel& model, const DivisionModel* upgrade);
};

class ArmyDivision : public Division {
 public:
  using Division::Division;

  void RemoveBrigade() override;
  bool IsArmy() const override { return true; }
  // The speed caps of the attached brigade apply; at least 1.
  float GetMaxSpeed() const override;
  bool IsSoftTarget() const override { return softness >= 50.0f; }
  void Fire(float attackMultiplier, float defenceMultiplier, Division& targetDivision, bool firerIsAttacker,
            Combat& battle) override;
  float GetCombatValue(bool attacking, bool organisationSteps, uint32_t province, bool river) const override;
  const DivisionEvaluation* GetEvaluation() const override;
  void ApplyModelStats(const DivisionModel& model) override;
  const uint32_t* GetStatKeywords(size_t& count) const override;
  float* StatField(uint32_t keyword) override;
  bool TakesRecordKey(uint32_t keyword) const override;

  float GetDefensiveness() const { return defensiveness; }
  float GetToughness() const { return toughness; }
  float GetSoftness() const { return softness; }
  float GetSuppression() const { return suppression; }
  float GetSoftAttack() const { return softattack; }
  float GetHardAttack() const { return hardattack; }
  float GetTransportWeight() const { return transportweight; }

  float defensiveness = 0.0f;
  float toughness = 0.0f;
  float softness = 0.0f;
  float suppression = 0.0f;
  float softattack = 0.0f;
  float hardattack = 0.0f;
  float transportweight = 0.0f;
  float speed_cap_art = 0.0f;
  float speed_cap_eng = 0.0f;
  float speed_cap_aa = 0.0f;
  float speed_cap_at = 0.0f;

 protected:
  void AddRecord(const DivisionModel& record, float sign) override;
};

class AirWing : public Division {
 public:
  using Division::Division;

  // The escort range is the brigade model's range plus its upgrade template's.
  void AddBrigade(int32_t brigade, int32_t brigadeModelNumber) override;
  void RemoveBrigade() override;
  bool IsRocket() const override { return type == kFlyingBomb || type == kFlyingRocket; }
  bool IsAirWing() const override { return true; }
  bool CarriesNuke() const override { return nuke != 0; }
  bool IsSoftTarget() const override { return true; }
  void Fire(float attackMultiplier, float defenceMultiplier, Division& targetDivision, bool firerIsAttacker,
            Combat& battle) override;
  float GetCombatValue(bool attacking, bool organisationSteps, uint32_t province, bool river) const override;
  const DivisionEvaluation* GetEvaluation() const override;
  void ApplyModelStats(const DivisionModel& model) override;
  const uint32_t* GetStatKeywords(size_t& count) const override;
  float* StatField(uint32_t keyword) override;
  bool TakesRecordKey(uint32_t keyword) const override;
  // The escort range when it is at least 1 and below the range, else the range.
  float GetEffectiveRange() const;

  float GetSurfaceDetection() const { return surfacedetectioncapability; }
  float GetAirDetection() const { return airdetectioncapability; }
  float GetSurfaceDefence() const { return surfacedefence; }
  float GetStrategicAttack() const { return strategicattack; }
  float GetSoftAttack() const { return softattack; }
  float GetHardAttack() const { return hardattack; }
  float GetNavalAttack() const { return navalattack; }
  float GetTransportCapability() const { return transportcapability; }
  // The computer opponent's planned task force that claimed the wing; not owned.
  PlannedTaskForce* GetPlannedTaskForce() const { return plannedTaskForce; }
  void SetPlannedTaskForce(PlannedTaskForce* taskForce) { plannedTaskForce = taskForce; }
  int32_t GetPlannerTag() const { return plannerTag; }
  void SetPlannerTag(int32_t tag) { plannerTag = tag; }

  float escortRange = 0.0f;  // the attached brigade's range; 0 without one
  float surfacedetectioncapability = 0.0f;
  float airdetectioncapability = 0.0f;
  float surfacedefence = 0.0f;
  float strategicattack = 0.0f;
  float softattack = 0.0f;
  float hardattack = 0.0f;
  float navalattack = 0.0f;
  float transportcapability = 0.0f;
  float range = 0.0f;
  float modelRange = 0.0f;  // model plus template, unclamped
  uint8_t nuke = 0;
  int32_t plannerTag = 0;
  PlannedTaskForce* plannedTaskForce = nullptr;

 protected:
  void AddRecord(const DivisionModel& record, float sign) override;
};

class Ship : public Division {
 public:
  using Division::Division;

  void SetModel(const DivisionModel& model, int32_t brigade, int32_t brigadeModelNumber, bool brigadeOnly) override;
  void AddBrigade(int32_t brigade, int32_t brigadeModelNumber) override;
  void RemoveBrigade() override;
  bool StoreBrigade(int32_t brigade, int32_t brigadeModelNumber) override;
  // A saved ship's slot as written: the brigade goes into that slot, gaps before it stay,
  // and the count reaches past it.
  void PutBrigadeInSlot(int32_t slot, int32_t brigade);
  bool CanTakeBrigade() const override { return brigadeCount < GetMaxBrigades(); }
  bool IsShip() const override { return true; }
  bool IsCarrier() const override { return type == kCarrier || type == kEscortCarrier; }
  bool IsSubmarine() const override { return type == kSubmarine || type == kNuclearSubmarine; }
  float GetStrengthFactor() const override { return 1.0f; }
  void Fire(float attackMultiplier, float defenceMultiplier, Division& targetDivision, bool firerIsAttacker,
            Combat& battle) override;
  float GetCombatValue(bool attacking, bool organisationSteps, uint32_t province, bool river) const override;
  const DivisionEvaluation* GetEvaluation() const override;
  int32_t GetMaxBrigades() const override { return GetMaxBrigadesOfType(type); }
  int32_t GetBrigadeTypeAt(int32_t index) const override;
  int32_t GetBrigadeType() const override { return brigadeTypes[0]; }
  int32_t GetBrigadeModelAt(int32_t index) const override;
  int32_t GetBrigadeModel() const override { return brigadeModels[0]; }
  const char* GetBrigadeShortDesc(int32_t index) const override;
  const char* GetBrigadeLongDesc(int32_t index) const override;
  int32_t GetBrigadeCount() const override { return brigadeCount; }
  bool HasBrigadeType(int32_t brigade) const override;
  void RemoveBrigadeStats(int32_t brigade, int32_t brigadeModelNumber) override;
  void ApplyModelStats(const DivisionModel& model) override;
  const uint32_t* GetStatKeywords(size_t& count) const override;
  float* StatField(uint32_t keyword) override;
  bool TakesRecordKey(uint32_t keyword) const override;
  // distance - d > -0.0001.
  bool IsWithinDistance(float d) const { return distance - d > -0.0001f; }

  float GetSurfaceDetection() const { return surfacedetectioncapability; }
  float GetAirDetection() const { return airdetectioncapability; }
  float GetSubDetection() const { return subdetectioncapability; }
  float GetVisibility() const { return visibility; }
  float GetSeaDefence() const { return seadefence; }
  float GetSeaAttack() const { return seaattack; }
  float GetSubAttack() const { return subattack; }
  float GetConvoyAttack() const { return convoyattack; }
  float GetShoreBombardment() const { return shorebombardment; }
  float GetTransportCapability() const { return transportcapability; }
  float GetRange() const { return range; }
  float GetDistance() const { return distance; }

  float surfacedetectioncapability = 0.0f;
  float airdetectioncapability = 0.0f;
  float subdetectioncapability = 0.0f;
  float distance = 0.0f;
  float visibility = 0.0f;
  float seadefence = 0.0f;
  float seaattack = 0.0f;
  float subattack = 0.0f;
  float convoyattack = 0.0f;
  float shorebombardment = 0.0f;
  float transportcapability = 0.0f;
  float range = 0.0f;
  float travelled = 0.0f;
  int32_t brigadeTypes[kMaxShipBrigades] = {};
  int32_t brigadeModels[kMaxShipBrigades] = {};
  int32_t brigadeCount = 0;

 protected:
  void AddRecord(const DivisionModel& record, float sign) override;
};

// A new division of the class the model record's kind names: army, air wing or ship.
Division* NewDivisionForModel(const DivisionModel& model, const TypedId& id, Country* owner);

// The division registered under the id; null when the id names no object or another kind.
Division* FindDivision(const TypedId& id);
