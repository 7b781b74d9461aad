#pragma once
// The request helpers that are not methods of a country: each builds one event (or a fixed
// few), addresses it and posts it the way the request needs. The country's own helpers are
// members of Country.
#include <cstdint>

#include "core/TypedId.h"
#include "events/EventTypes.h"

class AirUnit;
class CKQEvent;
class Division;
class Leader;
class Unit;

// Diplomatic action codes: the same number indexes the action buttons, panels and costs.
enum DiplomaticAction : uint32_t {
  DIP_DECLARE_WAR = 0,
  DIP_OFFER_ALLIANCE = 1,
  DIP_BRING_TO_ALLIANCE = 2,
  DIP_JOIN_ALLIANCE = 3,
  DIP_LEAVE_ALLIANCE = 4,
  DIP_BAN_FROM_ALLIANCE = 5,
  DIP_INFLUENCE_NATION = 6,
  DIP_COUP_NATION = 7,
  DIP_ASK_FOR_MILITARY_ACCESS = 8,
  DIP_CANCEL_MILITARY_ACCESS = 9,
  DIP_REVOKE_MILITARY_ACCESS = 10,
  DIP_ASSUME_MILITARY_CONTROL = 11,
  DIP_CANCEL_MILITARY_CONTROL = 12,
  DIP_SEND_EXPEDITIONARY_FORCE = 13,
  DIP_GUARANTEE_INDEPENDENCE = 14,
  DIP_ANNEX_NATION = 15,
  DIP_PUPPET_REGIME = 16,
  DIP_DEMAND_TERRITORY = 17,
  DIP_TRADE = 18,
  DIP_OFFER_NON_AGGRESSION = 19,
  DIP_CANCEL_NA = 20,
  DIP_OFFER_TA = 21,
  DIP_CANCEL_TA = 22,
  DIP_CANCEL_PT = 23,
  DIP_SUE_FOR_PEACE = 24,
  DIP_RELEASE_PUPPET = 25,
  LIBERATE_NATION = 26,
  DONTSENDFORCES = 27,
};

// Reply codes of a diplomatic event.
inline constexpr uint32_t kDiplomaticProposal = 0;
inline constexpr uint32_t kDiplomaticRefused = 1;
inline constexpr uint32_t kDiplomaticAccepted = 2;

// Order kinds of a development.
inline constexpr uint32_t kOrderUnit = 0;
inline constexpr uint32_t kOrderBrigade = 1;
inline constexpr uint32_t kOrderBuilding = 2;
inline constexpr uint32_t kOrderConvoy = 3;

// Shows the local player a request refused before posting: a message window with the
// language text of the key, on the game screen (the local player's side shows it; without
// it, nothing is shown).
void ShowRequestMessage(const char* textKey);

void PostLoadOnShipInto(Unit* fleet, Unit* army);
void PostLoadParatroopersInto(Unit* airUnit, Unit* landUnit);
void PostUnloadParatroopers(AirUnit* airUnit);
void PostDisbandUnitRequest(Unit* unit);
// The machine with authority removes a unit from the game on every machine: its owner's unit
// deletion (or its disbanding), queued for every machine, which deletes it there
// (Country::DeleteUnit and the kill that follows). A unit deleted on the authority alone would
// stay on the others.
void PostUnitDeleteEverywhere(const Unit& unit, uint16_t type = CKQEVT_UNITDELETE);

// The helpers below address the object on whose behalf they are called (its own id).
int PostCreateDivision(const TypedId& self, const TypedId& division, uint8_t byte20, uint8_t byte21,
                       uint8_t byte22, const char* name);
int PostAddDivision(const TypedId& self, const TypedId& unit, Division* division);
int PostAddDivisionToUnit(const TypedId& self, Unit* unit, Division* division);
// By the division's id: one created by an event just before.
int PostAddDivisionById(const TypedId& self, const TypedId& unit, const TypedId& division);
int PostRemoveDivision(const TypedId& self, Division* division, uint16_t value);
int PostAddBrigade(const TypedId& self, const TypedId& division, Division* brigade);
int PostRemoveBrigade(const TypedId& self, Division* division);
int PostKillDivision(const TypedId& self, Division* division, Division* killer, uint8_t flag);
int PostSendToConvoys(const TypedId& self, Division* division);
int PostPromoteLeader(const TypedId& self, Leader* leader, uint8_t value);
void PostReplaceLeader(const TypedId& self, const TypedId& unit, const TypedId& leader);
int PostGodMode(const TypedId& self, uint8_t on);
// Sends the set-send-date event (the value and the date a week ahead), then the event.
int PostWithSendDate(const TypedId& self, CKQEvent* event, uint32_t value);

// Addressed to the division itself.
int PostLoadNuke(Division* division);
int PostUnloadNuke(Division* division);

int PostPrioDevelopment(const TypedId& order, uint32_t value);
int PostCancelDevelopment(const TypedId& order);
// A building order of the country under the new id: kind 1..10, in the province (0 for none),
// at the level (raised to at least 1), taking the days; cost and manpower as f32 values.
int PostStartDevelopmentRequest(const TypedId& country, const TypedId& order, uint32_t kind, uint16_t province,
                                int32_t level, uint32_t days, float cost, float manpower);
int PostCancelProject(const TypedId& project);
int PostPrioConvoy(const TypedId& object);
int PostCancelConstructionRequest(const TypedId& construction);

// Runs a header-only event of the type for the receiver count times; the count is clamped
// to 0..10. Returns how many were run.
int PostRepeatedEvent(int32_t count, const TypedId& receiver, uint16_t type);
