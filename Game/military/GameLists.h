#pragma once
// The military's per-game lists: the ships sunk in battle, and the history records of
// leaders and units. Both live from a game's start to its end.
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/List.h"
#include "core/TypedId.h"

class Division;

// A ship lost in battle. The ship itself is kept (its owner cleared, its sinker recorded) so
// that the panels, the battle history and the saved game still find it by its id; the record
// deletes it.
struct SunkShip {
  explicit SunkShip(Division* sunkShip) : ship(sunkShip) {}
  ~SunkShip();
  SunkShip(const SunkShip&) = delete;
  SunkShip& operator=(const SunkShip&) = delete;

  Division* ship = nullptr;  // owned
};

// One line of a leader's or unit's history.
struct UnitHistoryRecord {
  TypedId subject;
  GameDate date;
  std::string text;
};

// The list of sunk ships, in the order they went down; its objects are deleted by
// ClearSunkShips.
List<SunkShip*>& SunkShipList();
void ClearSunkShips();
// The ship joins the list once; the list owns it from then on. False when it was there.
bool AddSunkShip(Division* ship);
// The number of listed ships whose sinker is the object.
int32_t CountShipsSunkBy(const TypedId& sinker);

// Deletes every country's units with their divisions (the game ends); each unit leaves its
// owner's list as it goes. Units whose kill event is still queued go too.
void DeleteAllUnits();

// The history records of the running game; null outside a game.
List<UnitHistoryRecord*>* UnitHistoryList();
// Replaces the list by a new, empty one (a new game).
void NewUnitHistoryList();
// Deletes the list and its records (the game ends).
void DeleteUnitHistoryList();
