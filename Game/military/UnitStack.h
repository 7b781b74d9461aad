#pragma once
// The units standing in one place (a province, a port, a transport): a list that does not
// own them. Units at the head are drawn on top. On the map it draws itself as one stack per
// placement group (0 standing, 1 attacking, 2 defending, 4 bombarding; 3 is never drawn).
#include <cstdint>
#include <functional>
#include <string>

#include "core/List.h"

class CKQEvent;
class Country;
class Sprite;
class Unit;

class UnitStack : public List<Unit*> {
 public:
  UnitStack() = default;
  // The hold of a fleet or air unit: its units are carried by it.
  explicit UnitStack(Unit* carrierUnit) : carrier(carrierUnit) {}
  UnitStack(const UnitStack&) = delete;
  UnitStack& operator=(const UnitStack&) = delete;

  // Adds at the head when the unit's owner is the local player or the local player may
  // command it, else at the tail (also when there is no local player country).
  void AddInCommandOrder(Unit* unit);

  // The map object: groups drawn as counters (counters option) or figures with flags.
  void DrawAll(bool flag);
  // The flags of the group's last nine units (of the retreating ones only the first).
  void DrawFlags(uint32_t group, bool small, bool compact);
  // Flags, the top unit's figure with the strength label, and the marker bars while the
  // group holds a selected unit.
  void DrawSprites(uint32_t group, bool small, bool compact);
  // Each unit's counter, 4 pixels up and left of the one before.
  void DrawCounters(uint32_t group, uint32_t ignored, bool selectedOnly);
  // One animation tick for every flag and figure, also of the armies aboard a fleet.
  void TickAll(CKQEvent* event);
  // The marker at each accepted unit's bar whose province is shown on screen.
  void DrawMarkersAt(uint32_t ignored, const std::function<bool(const Unit&)>& filter, Sprite& marker);
  // The first unit whose bar is hit; none.
  Unit* HitTestUnit(int32_t x, int32_t y) const;
  // The first army aboard the first fleet whose leader picture is hit; none.
  Unit* HitTestCarriedTroops(int32_t x, int32_t y) const;
  // The group's last selected drawn unit, else its last drawn unit; none.
  Unit* GetTopUnit(uint32_t group) const;
  // Ground and air divisions of the group; a unit at sea counts only when the local player
  // sees it.
  void CountDivisionsAt(uint32_t group, int32_t& ground, int32_t& air) const;
  // The counts as the local player may know them: exact, rounded down to 3s or 5s with "?",
  // or "?".
  std::string GetStrengthLabel(uint32_t group) const;
  // The label in a framed box at the map point's screen point plus (24, 6).
  void DrawStrengthLabel(uint32_t group, int32_t x, int32_t y);
  // What the viewer knows of the units (military/UnitDescription.h); one buffer.
  const char* GetDescription(const Country* viewer) const;
  // The fleets here can take every army of the list aboard at once (UnitOrderQueries.cpp).
  bool HasRoomForAll(const List<Unit*>& units) const;

  // Whether the unit is drawn in the group: in it, seen by the local player, and not an air
  // unit quietly at its base unless selected.
  static bool IsDrawnIn(const Unit& unit, uint32_t group);

  Unit* const carrier = nullptr;  // the unit whose hold this is; none for a province's or port's
  uint8_t selectedInGroup = 0;    // set by DrawFlags when a drawn unit of the group is selected
};
