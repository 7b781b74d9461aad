#pragma once
// The unit server (2,3): the authority's side of unit movement. It finds a unit's path,
// drives it province by province with its own dated step events and answers the unit
// requests (patrol, loan, boarding).
#include <cstdint>

#include "core/GameDate.h"
#include "core/Identity.h"

class Country;
class Province;
class Unit;
class UnitStack;

class UnitServer : public FixedIdObject {
 public:
  static constexpr int32_t kGarrisonMoveTime = 10000000;

  UnitServer() { SetId(TypedId(2, 3)); }
  int HandleEvent(CKQEvent* event) override;

  // 0, or -1 when a retreating unit refuses the order.
  static int32_t SetDestination(Unit* unit, uint32_t target, uint8_t replace, const GameDate& start, uint8_t force);
  // One step: the dates stored and sent to the other machines, the step event queued here.
  static void ScheduleMove(Unit* unit, uint32_t from, uint32_t to, const GameDate& start);
  static int MoveStep(CKQEvent* event);
  static void CancelMove(Unit* unit);
  // Hours for the unit from one province to another, at least 1; a garrison never moves.
  static int32_t GetMoveTime(Unit* unit, uint32_t from, uint32_t to);
  // Plans again the step the unit is in the middle of (its step province and the hours
  // already walked); false when no path leads there.
  static bool ResumeMoveStep(Unit* unit);
  static void DisarmPendingStep(Unit* unit);
  static int CheckUnitMayStay(CKQEvent* event);
  static void BoardFleet(UnitStack& units, Unit* unit);
  // The country's war state changed: on the authority, the routes its walking units follow
  // are planned again under the new one.
  static void OnWarStateChanged(Country& country);
};

// Created with the game; none before.
extern UnitServer* TheUnitServer;
