#pragma once
// A list of units that does not own them: the selection, the command menu's units, the
// sides of a battle and the short lists handed to the merge request. Every query is one
// pass from head to tail without allocating.
#include <cstdint>

#include "core/GameDate.h"
#include "core/List.h"

class Country;
class Province;
class Leader;
class Unit;

class UnitList : public List<Unit*> {
 public:
  // The local player's selection: whether the unit may join it (full control; a unit the
  // player may command; with Shift or a box only one of the first selected unit's kind).
  bool CanAddToSelection(const Unit* unit) const;
  void AddToSelection(Unit* unit);
  void RemoveFromSelection(Unit* unit);
  // Deselects every unit, then empties the list.
  void DeselectAll();

  bool HasLandUnit() const;
  bool HasAirUnit() const;
  bool HasNavalUnit() const;
  bool HasRetreatingUnit() const;
  bool HasSelectedUnit() const;
  bool HasMovingUnit() const;
  bool HasUnitInBattle() const;
  bool ContainsOwner(const Country* country) const;
  bool HasCommandHQ(const Country* country) const;
  // False for a null country and for an empty list.
  bool AreAllAtWarWith(const Country* country) const;
  // Not empty, and every unit stands in the first unit's province.
  bool AllAtSameLocation() const;
  bool AreAllIdleTogether() const;

  uint32_t GetTotalTransportWeight() const;
  uint32_t GetTotalDivisionCount() const;
  uint32_t GetDivisionCountOf(const Country* country) const;
  // Sizes of the units of a kind; ownOnly leaves out units lent by another country.
  int32_t CountLandDivisions(bool ownOnly) const;
  int32_t CountAirDivisions(bool ownOnly) const;
  int32_t CountNavalDivisions(bool ownOnly) const;
  float GetTotalStrength() const;
  float GetAverageMaxSpeed() const;
  // ---- A naval battle's queries, over the ships but transports.
  // Screens per capital ship: 1.0 with at least as many screens, 0.0 with none.
  float GetScreenRatio() const;
  // The same ratio as the fleet's composition shows it: escorts against the other ships.
  float GetEscortRatio() const { return GetScreenRatio(); }
  // Some fleet has a carrier or escort carrier.
  bool HasCarrierFleet() const;
  // Not empty, and every unit is a fleet of submarines only.
  bool AreAllSubmarineFleets() const;
  float GetAverageOrganisation() const;
  // Division-weighted; 0 without divisions.
  float GetAverageMorale() const;
  float GetLandWeight() const;
  uint32_t GetFreeTransportRoom(const Country* country) const;
  // 100000000 without air units.
  float GetMinAirRange() const;
  // The owner with most divisions; on a tie the one that reached the total first.
  Country* GetDominantOwner() const;

  // The leader of the best rank (smallest number), skipping except; null when empty.
  Leader* GetTopLeader(const Leader* except) const;
  // Of the leaders whose country the given one is at war with, the lowest ranked.
  Leader* GetEnemyLeader(const Country* country) const;
  Unit* FindUnitOfLeader(uint32_t leaderIdNumber) const;

  // A fleet that may carry the unit and has room for all of it.
  bool FindFleetWithRoomFor(const Unit* unit) const;
  // The qualifying fleets together have at least one free transport.
  bool HaveFleetsRoomFor(const Unit* unit) const;

  // Removes the unit and deletes it.
  void RemoveAndDelete(Unit* unit);
  void SetMorale(float value);
  // The order for every unit that is not retreating.
  void IssueOrder(uint32_t kind, uint32_t target, float percentage, uint8_t day, uint8_t night,
                  const GameDate& start, const GameDate& end, uint8_t replace);
  // Lifts the exile mark of every unit on the map; those not retreating show their flag.
  void ClearExileMarks();
  // Appends every unit to the other list, then empties this one.
  void MoveAllTo(List<Unit*>& other);

  // What the viewer knows of the units (military/UnitDescription.h); one buffer.
  const char* GetDescription(const Country* viewer) const;
  // The move queue: one move order to the unit server per unit that is not retreating, in
  // list order, executed by authority; flag 1 lets the path replace the old one.
  void PostMoveAddDest(uint32_t target, const GameDate& date, bool flag);
  void AddMoveDestination(uint32_t target, const GameDate& date) { PostMoveAddDest(target, date, true); }

  // ---- The map order's questions (UnitOrderQueries.cpp)
  bool HasGarrisonUnit() const;
  bool HasLockedUnit() const;
  // The province all units stand in, units without a location before the first located one
  // skipped; null for another province or no location later, and for no located unit.
  Province* GetCommonProvince() const;
  // An air group of the list at its base and idle with room for every division of the unit.
  bool HasTransportPlanesFor(const Unit* unit) const;
  // A fleet of the list may take the unit on board (NavalUnit::CanEmbark).
  bool HasFleetThatCanEmbark(const Unit* unit) const;
};

// The list forms of the members of the same names, for any list of units (a province's).
bool FindFleetWithRoomFor(const List<Unit*>& units, const Unit* unit);
uint32_t GetFreeTransportRoom(const List<Unit*>& units, const Country* country);
bool HasTransportPlanesFor(const List<Unit*>& units, const Unit* unit);
bool HasFleetThatCanEmbark(const List<Unit*>& units, const Unit* unit);
// The sizes of the country's armies standing next to the sea province whose next step is
// into it.
uint32_t GetWeightHeadingInto(const Country* country, const Province& sea);
