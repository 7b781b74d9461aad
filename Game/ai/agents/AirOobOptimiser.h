#pragma once
// How a computer-run country groups its air wings: planned task forces, each a set of wings
// under one task-force type, built greedily until every wing belongs to one; and the record
// of an existing air unit as a task force, worth most when it forms one planned task force
// exactly. Wings point at their planned task force, which stays valid until the next
// computation.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/agents/UnitRoster.h"
#include "core/GameDate.h"
#include "core/List.h"
#include "core/TypedId.h"
#include "country/AirTaskForceType.h"

class AirPlan;
class AirTaskForce;
class AirUnit;
class AirWing;
class Country;
class Unit;

class TaskForceBase {
 public:
  virtual ~TaskForceBase() = default;
  virtual const AirTaskForceType* GetType() = 0;
  virtual float GetAverageValue() = 0;
  virtual float GetValue() = 0;
  // The task force in the AI log, which writes nothing.
  virtual void Dump() = 0;
};

class PlannedTaskForce : public TaskForceBase {
 public:
  static constexpr float kNoLimit = 9999999.0f;
  static constexpr float kEmptyValue = -999999.0f;
  static constexpr float kFullValue = -9999999.0f;

  explicit PlannedTaskForce(const AirTaskForceType* taskForceType = nullptr) : type(taskForceType) {}
  PlannedTaskForce(const PlannedTaskForce& other);
  PlannedTaskForce& operator=(const PlannedTaskForce& other);

  const AirTaskForceType* GetType() override { return type; }
  // kEmptyValue without wings; else the wings' values at the task force's range and speed.
  float GetValue() override;
  // 0 without wings.
  float GetAverageValue() override;
  void Dump() override;

  // The value were the wing added; kFullValue once the task force holds misc combat value 41
  // wings.
  float GetValueWith(const AirWing& wing);
  // The wing's worth here: the smaller of the two ranges and of the two speeds.
  float GetWingValue(const AirWing& wing) const;
  void AddWing(const AirWing& wing);
  bool HasWing(const TypedId& wing) const;
  // As many wings as the unit and every one of them here.
  bool MatchesUnit(AirTaskForce& unit);
  // A copy of this one that takes its wings out of the free wings and points them at
  // itself. Owned by the caller.
  PlannedTaskForce* Claim(List<TypedId>& freeWings) const;
  int32_t GetWingCount() const { return static_cast<int32_t>(wings.GetCount()); }
  const List<TypedId>& GetWings() const { return wings; }
  float GetRange() const { return range; }
  float GetSpeed() const { return speed; }
  // The first unit holding one of its wings whose wings all share one planned task force;
  // wings that no longer exist are dropped on the way. Null when none.
  Unit* FindHomeUnit();
  // Back to empty, for the type.
  void Reset(const AirTaskForceType* taskForceType);

 private:
  const AirTaskForceType* type = nullptr;  // not owned
  List<TypedId> wings;
  float speed = kNoLimit;
  float range = kNoLimit;
};

// An existing air unit as a task force. Its type is found on first use and kept; range and
// speed are cached per game hour.
class AirTaskForce : public TaskForceBase {
 public:
  static constexpr float kNoLimit = 999999.9f;

  explicit AirTaskForce(Unit* unit = nullptr);

  // Null when the unit no longer exists.
  AirUnit* GetUnit() const;
  // The same for a caller holding a live air unit: when the id finds that very unit, it is the
  // answer without asking the object's type.
  AirUnit* GetUnit(AirUnit& held) const;
  const TypedId& GetUnitId() const { return unitId; }
  // The planned task force of its first wing when that matches the unit, else the type the
  // air marshal of the unit's commanding agent finds; null when neither gives one.
  const AirTaskForceType* GetType() override;
  float GetRange();
  float GetSpeed();
  // The wings' values under this type, each wing of a planned task force larger than the
  // unit counting only the unit's share of it.
  float GetValue() override;
  float GetAverageValue() override;
  // What the wings are worth in their planned task forces.
  float GetPotentialValue();
  // Every wing has the first wing's planned task force (none counts); false without wings.
  bool IsHomogeneous();
  // The first wing's planned task force holds exactly the unit's wings.
  bool IsWholePlannedTaskForce();
  void Dump() override;
  void RefreshRangeSpeed();

 private:
  TypedId unitId;
  const AirTaskForceType* type = nullptr;  // not owned
  bool typeFound = false;
  GameDate cacheDate;
  float range = kNoLimit;
  float speed = kNoLimit;
};

class AirOobOptimiser {
 public:
  // A copy of one of the country's task-force types with the optimiser's working values.
  struct WorkingType {
    AirTaskForceType type;
    float share = 0.0f;
    float deficit = 0.0f;
    PlannedTaskForce candidate;
  };

  // Copies the country's task-force types.
  explicit AirOobOptimiser(Country* country);
  ~AirOobOptimiser();
  AirOobOptimiser(const AirOobOptimiser&) = delete;
  AirOobOptimiser& operator=(const AirOobOptimiser&) = delete;

  // The planned task forces anew from every wing of the country's air units.
  void Compute(Country* country);
  // Recomputes when the preferences' types or the number of wings changed; new types clear
  // every wing's reference and are copied again, and the plans of the units learn of it.
  void Refresh(Country* country);
  // The type whose value of the unit's wings is highest above -999999, the first of equals.
  const AirTaskForceType* FindTypeForUnit(const Unit* unit) const;
  void ClearTaskForces();
  // Planned task forces of the type per planned task force; 0 when there are none.
  float GetShareOf(const AirTaskForceType* taskForceType) const;
  // Until every free wing is claimed, the type whose candidate has the best average value
  // takes its candidate's wings; ends, leaving the rest unclaimed, when no type can take one.
  void BuildTaskForces();

  const List<TypedId>& GetAllWings() const { return allWings; }
  const List<TypedId>& GetFreeWings() const { return freeWings; }
  int32_t GetAllWingCount() const { return wingCount; }
  // The count of types-date changes under which the types were last compared (0: never).
  uint64_t GetTypesDateChangesSeen() const { return typesDateChanges; }
  int32_t GetFreeWingCount() const { return static_cast<int32_t>(freeWings.GetCount()); }
  const List<PlannedTaskForce*>& GetTaskForces() const { return taskForces; }
  int32_t GetTypeCount() const { return static_cast<int32_t>(types.size()); }
  const AirTaskForceType* GetType(int32_t index) const;
  // The average value of the type's last candidate; 0 for a type it does not hold.
  float GetCandidateAverageValue(const AirTaskForceType* taskForceType);

 private:
  // Appends a copy of each of the country's types and makes their ratios sum to 1.
  void CopyTypes(const Country* country);
  // The refresh past its hourly check: the wings counted, and the types copied anew when
  // they changed.
  [[gnu::noinline]] void Recount(Country* country, bool typesChanged);
  // The wings were counted in this state of the country's unit list and of the air units'
  // division lists, and the count was the one kept.
  bool IsCountKept(const Country& country, const std::vector<AirUnit*>& units) const;
  void KeepCount(const Country& country, const std::vector<AirUnit*>& units);
  void UpdateShare(WorkingType& working);
  void BuildCandidate(WorkingType& working);

  // What the hourly refresh compares, in one cache line: the types' date, the wings' count
  // (that of allWings) and the roster.
  GameDate typesDate;
  // The preferences' count of date changes when the date was last compared (0: never).
  uint64_t typesDateChanges = 0;
  int32_t wingCount = 0;
  AirUnitRoster roster;
  // The state of the last count (list versions name one state of one list): while it holds,
  // the count does, and the hour does not walk every wing.
  uint64_t countedUnits = 0;
  int32_t countedWings = -1;
  std::vector<uint64_t> countedWingLists;  // by roster unit
  std::vector<std::unique_ptr<WorkingType>> types;
  List<TypedId> allWings;
  List<TypedId> freeWings;
  List<PlannedTaskForce*> taskForces;  // owned
};

// Removes from the list, and deletes, every plan whose type the task-force type does not
// allow.
void AllowPlans(const AirTaskForceType& type, List<AirPlan*>& plans);
