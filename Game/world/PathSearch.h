#pragma once
// Routes over the province graph: one best-first search whose rules come from a strategy
// object, the travel times of units between provinces and the distance between two
// provinces. The search keeps its state in one program-wide array by province id and one
// open set, so it runs on the main thread only and is not re-entrant. Only the parent and
// the amphibious mark, which strategies read, are also kept on the records, and only while
// a strategy other than the plain land, naval, air and convoy ones searches.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/List.h"
#include "world/Province.h"

class Unit;

// Map distance between two provinces' army points, the x axis wrapping round; 0 for the
// same id or an id without a record.
float GetProvinceDistance(uint32_t id1, uint32_t id2);

// The record of a province id; null outside the province array.
Province* GetProvinceRecord(uint32_t id);

// The search's open set: a binary min-heap of province ids by search total, in a fixed
// array (slot 0 unused), each entry holding its province's total. A province is in it at
// most once at a time, so the provinces always fit.
class PathOpenSet {
 public:
  static constexpr uint32_t kCapacity = kProvinceCount;
  static constexpr uint32_t kNone = UINT32_MAX;

  // False when the set is full (never for distinct provinces).
  bool Insert(uint32_t id, float total);
  // The id with the smallest total (on equal totals the left child comes up); kNone when
  // empty.
  uint32_t RemoveTop();
  // The total of an open province changed: it keeps its place, and is compared with its
  // new total from now on.
  void SetTotal(uint32_t id, float total) { heap[slots[id]].total = total; }
  bool Contains(uint32_t id) const { return id < slots.size() && slots[id] != 0; }
  bool IsEmpty() const { return count == 0; }
  uint32_t GetCount() const { return count; }
  void Reset();

 private:
  struct Entry {
    float total;
    uint32_t id;
  };
  Entry heap[kCapacity + 1] = {};
  std::vector<uint32_t> slots;  // by id: the heap slot, 0 when not in the set
  uint32_t count = 0;
};

// The one open set of the program; empty between searches.
extern PathOpenSet ThePathOpenSet;

class PathStrategy;

class PathFinder {
 public:
  // Searches from start to goal under the strategy's rules. On true the strategy holds
  // the path (first step first, the goal last, never the start); on false it is empty.
  // Either way every search field and the open set are empty again on return.
  static bool FindPath(PathStrategy& strategy, Unit* unit, Province* start, Province* goal);
  // Resets the search fields of the province and of every province the search touched
  // that is reached from it.
  static void ClearSearchMarks(Province* province);
  // No province holds search state (between searches, always).
  static bool HasNoSearchState();
};

// Base of the search rules; the list receives the found path. Called with a null unit, a
// strategy skips every unit rule.
class PathStrategy : public List<Province*> {
 public:
  ~PathStrategy() override = default;

  virtual bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry);
  virtual bool CanStart(Unit* unit, Province* start, Province* goal);
  virtual bool IsGoal(Unit* unit, Province* goal, Province* province);
  virtual float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry);
  virtual float GetEstimate(Unit* unit, Province* province, Province* goal);
  virtual void OnReached(Province* province);
  // No step of these rules costs less than nothing; the search then skips, unasked, the
  // neighbours it has already reached more cheaply.
  virtual bool HasNoNegativeSteps() const { return true; }

  // The rules every strategy shares.
  bool CanEnterCommon(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry);
  static bool CanStartCommon(Province* start, Province* goal);
  float GetDefaultStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry);
  float GetDefaultEstimate(Unit* unit, Province* province, Province* goal);

  // Game hours for the unit from one province to another: one step between neighbours,
  // else the sum along a path found with this strategy; 1 when there is none.
  int32_t GetTravelTime(Unit* unit, Province* from, Province* to);
  // Game hours for one step between neighbours over the entry.
  int32_t GetStepTime(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry);
};

// A moving unit's check of its next step.
class UnitPathStrategy : public PathStrategy {};

class LandPathStrategy : public PathStrategy {
 public:
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) override;
  // Some province of the path has no infrastructure at all.
  virtual bool ContainsProvinceWithoutInfrastructure() const;
};

class NavalPathStrategy : public PathStrategy {
 public:
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) override;
};

class AirPathStrategy : public PathStrategy {
 public:
  // An anti-aircraft level is not bounded below here.
  bool HasNoNegativeSteps() const override { return false; }
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetEstimate(Unit* unit, Province* province, Province* goal) override;

  // Keeps the route within a map distance of one province (an air unit's reach of its base):
  // no province beyond it is entered. `known` keeps, by province, 0 not yet measured, 1 within
  // the reach, 2 beyond it, so that searches from one base measure each province once.
  void KeepWithin(uint32_t province, float distance, std::vector<uint8_t>& known) {
    reachFrom = province;
    reachLimit = distance;
    reachKnown = &known;
  }
  bool HasReach() const { return reachKnown != nullptr; }
  bool IsInReach(uint32_t id);

 private:
  uint32_t reachFrom = 0;
  float reachLimit = 0.0f;
  std::vector<uint8_t>* reachKnown = nullptr;
};

// Land movement through the owner's and its friends' territory only.
class AccessPathStrategy : public LandPathStrategy {
 public:
  // Infrastructure above 1.4 turns its step factor negative.
  bool HasNoNegativeSteps() const override { return false; }
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) override;
};

// A fleet's reach: it may also end in an enemy port.
class FleetReachStrategy : public NavalPathStrategy {
 public:
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
};

// Convoy routes of one country.
class ConvoyPathStrategy : public PathStrategy {
 public:
  explicit ConvoyPathStrategy(uint32_t countryId) : country(countryId) {}
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) override;

  uint32_t country;
};

// Sea routes between countries.
class SeaRouteStrategy : public PathStrategy {
 public:
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
};

// The naval distance table's paths.
class NavalDistanceStrategy : public NavalPathStrategy {
 public:
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
};

// The computer opponent's land paths, around hostile units.
class CautiousLandPathStrategy : public LandPathStrategy {
 public:
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
};

// The computer opponent's naval paths, around hostile units.
class CautiousNavalPathStrategy : public NavalPathStrategy {
 public:
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
};

// Land, then sea, then land for a transport: a path that has gone ashore does not put to
// sea again.
class AmphibiousPathStrategy : public PathStrategy {
 public:
  bool CanStart(Unit* unit, Province* start, Province* goal) override;
  bool CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) override;
  float GetEstimate(Unit* unit, Province* province, Province* goal) override;
  void OnReached(Province* province) override;
};

// The path of an army carried across the sea: its land march, the sea leg and the landing.
class TransportPath : public AmphibiousPathStrategy {};

// The search rules of the unit's kind: land, air or naval.
std::unique_ptr<PathStrategy> MakeUnitPathStrategy(const Unit* unit);
// Game hours of one step of the unit as the unit server schedules it: its kind's travel
// time between the provinces, at least 1 (1 for an unknown id).
int32_t GetUnitStepHours(Unit* unit, uint32_t from, uint32_t to);
