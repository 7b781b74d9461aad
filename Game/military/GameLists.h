#pragma once
// The military's per-game lists: the ships sunk in battle, and the history records of
// leaders and units. Both live from a game's start to its end.
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/List.h"
#include "core/TypedId.h"

// A ship lost in battle, kept for the end-of-game summary.
struct SunkShip {
  TypedId unit;
  uint32_t country = 0;
  GameDate date;
  std::string name;
};

// One line of a leader's or unit's history.
struct UnitHistoryRecord {
  TypedId subject;
  GameDate date;
  std::string text;
};

// The list of sunk ships; its objects are deleted by ClearSunkShips.
List<SunkShip*>& SunkShipList();
void ClearSunkShips();

// Deletes every country's units with their divisions (the game ends); each unit leaves its
// owner's list as it goes.
void DeleteAllUnits();

// The history records of the running game; null outside a game.
List<UnitHistoryRecord*>* UnitHistoryList();
// Replaces the list by a new, empty one (a new game).
void NewUnitHistoryList();
// Deletes the list and its records (the game ends).
void DeleteUnitHistoryList();
