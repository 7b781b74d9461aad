/*
 * Gives existing event classes the names used by the country code and pins the layout of their
 * payload records at compile time. The aliases create no new types, so two names for one class are
 * interchangeable. Below them, each macro line becomes a static_assert on a record's size or on
 * the offset of one field. Moving, resizing or padding a checked field therefore stops the build
 * of every source that includes this header. The macros are undefined at the end and do not reach
 * the including files.
 */
#pragma once
// The event classes the country code builds, by the names it uses. Each is the Game/events
// class of the same payload record, so an event has one layout whether it is built here,
// elsewhere or decoded from the network. The layouts travel between the players unchanged.
#include <cstddef>

#include "events/EventClasses.h"

using LeaderIdEvent = KillLeaderEvent;          // 145
using DivisionEvent = AddDivisionEvent;         // 107, 109, 112, 113
using ChangeTagEvent = BreakGuaranteeEvent;     // 264 (and 225)
using WarSplitRequestEvent = RequestSplitWarEvent;  // 186; SplitWarEvent is 187's own class
using TechIdEvent = DeactivateTechEvent;        // 377
using CountryFlagEvent = PeaceEvent;            // 353; 354 is AccessEvent on the same record
using PersonnelEvent = KillMinisterEvent;       // 355, 439, 440
// ConvoyEvent, OrderIdEvent, AllianceMemberEvent, ProvinceEvent, PortTakeoverEvent,
// TransferDivisionEvent, CivilWarSplitEvent and CreateCountryEvent keep their names.

#define QOR_COUNTRY_EVENT_LAYOUT(Record, size) static_assert(sizeof(Record) == (size), #Record " size")
// The record and field names are turned into the assertion's message, so a failed build names the
// exact member that moved.
#define QOR_COUNTRY_EVENT_FIELD(Record, field, offset) \
  static_assert(offsetof(Record, field) == (offset), #Record "." #field " offset")

// The first field checked in each record starts at offset 14, so a change in the size of what
// precedes it shows up in all of these checks at once.
QOR_COUNTRY_EVENT_LAYOUT(KillLeaderPayload, 20);
QOR_COUNTRY_EVENT_FIELD(KillLeaderPayload, leader, 14);
QOR_COUNTRY_EVENT_LAYOUT(ConvoyPayload, 24);
QOR_COUNTRY_EVENT_FIELD(ConvoyPayload, convoy, 14);
QOR_COUNTRY_EVENT_FIELD(ConvoyPayload, value, 20);
QOR_COUNTRY_EVENT_LAYOUT(OrderIdPayload, 24);
QOR_COUNTRY_EVENT_FIELD(OrderIdPayload, object, 14);
QOR_COUNTRY_EVENT_FIELD(OrderIdPayload, value, 20);
// The offsets leave no gaps to spare: 6 bytes for the holder (14 to 20), 6 for the division (to
// 26), 2 for the province (to 28) and 4 for the days (to 32).
QOR_COUNTRY_EVENT_LAYOUT(AddDivisionPayload, 32);
QOR_COUNTRY_EVENT_FIELD(AddDivisionPayload, holder, 14);
QOR_COUNTRY_EVENT_FIELD(AddDivisionPayload, division, 20);
QOR_COUNTRY_EVENT_FIELD(AddDivisionPayload, province, 26);
QOR_COUNTRY_EVENT_FIELD(AddDivisionPayload, days, 28);
QOR_COUNTRY_EVENT_LAYOUT(BreakGuaranteePayload, 20);
QOR_COUNTRY_EVENT_FIELD(BreakGuaranteePayload, country, 14);
QOR_COUNTRY_EVENT_FIELD(BreakGuaranteePayload, nationalProvinces, 18);
// Size and last offset together also fix the width of the last field: the flag at 28 in a record
// of 30 bytes has two.
QOR_COUNTRY_EVENT_LAYOUT(AllianceMemberPayload, 30);
QOR_COUNTRY_EVENT_FIELD(AllianceMemberPayload, country, 14);
QOR_COUNTRY_EVENT_FIELD(AllianceMemberPayload, alliance, 18);
QOR_COUNTRY_EVENT_FIELD(AllianceMemberPayload, requester, 24);
QOR_COUNTRY_EVENT_FIELD(AllianceMemberPayload, flag, 28);
QOR_COUNTRY_EVENT_LAYOUT(RequestSplitWarPayload, 28);
QOR_COUNTRY_EVENT_FIELD(RequestSplitWarPayload, war, 14);
QOR_COUNTRY_EVENT_FIELD(RequestSplitWarPayload, attacker, 20);
QOR_COUNTRY_EVENT_FIELD(RequestSplitWarPayload, defender, 24);
QOR_COUNTRY_EVENT_LAYOUT(ProvincePayload, 20);
QOR_COUNTRY_EVENT_FIELD(ProvincePayload, provinceId, 14);
QOR_COUNTRY_EVENT_FIELD(ProvincePayload, peaceful, 18);
QOR_COUNTRY_EVENT_LAYOUT(DeactivateTechPayload, 18);
QOR_COUNTRY_EVENT_FIELD(DeactivateTechPayload, technology, 14);
QOR_COUNTRY_EVENT_LAYOUT(PeacePayload, 20);
QOR_COUNTRY_EVENT_FIELD(PeacePayload, country, 14);
QOR_COUNTRY_EVENT_FIELD(PeacePayload, thisCountryOnly, 18);
QOR_COUNTRY_EVENT_LAYOUT(PortTakeoverPayload, 24);
QOR_COUNTRY_EVENT_FIELD(PortTakeoverPayload, province, 14);
QOR_COUNTRY_EVENT_FIELD(PortTakeoverPayload, country, 18);
QOR_COUNTRY_EVENT_FIELD(PortTakeoverPayload, byte22, 22);
QOR_COUNTRY_EVENT_LAYOUT(TransferDivisionPayload, 24);
QOR_COUNTRY_EVENT_FIELD(TransferDivisionPayload, division, 14);
QOR_COUNTRY_EVENT_FIELD(TransferDivisionPayload, country, 20);
QOR_COUNTRY_EVENT_LAYOUT(CivilWarSplitPayload, 18);
QOR_COUNTRY_EVENT_FIELD(CivilWarSplitPayload, breakaway, 14);
// Only offsets are checked for this record, not its size. The provinces start at 28, directly
// after the two bytes of their count at 26.
QOR_COUNTRY_EVENT_FIELD(CreateCountryPayload, newCountry, 14);
QOR_COUNTRY_EVENT_FIELD(CreateCountryPayload, parent, 18);
QOR_COUNTRY_EVENT_FIELD(CreateCountryPayload, byte22, 22);
QOR_COUNTRY_EVENT_FIELD(CreateCountryPayload, noDissent, 25);
QOR_COUNTRY_EVENT_FIELD(CreateCountryPayload, provinceCount, 26);
QOR_COUNTRY_EVENT_FIELD(CreateCountryPayload, provinces, 28);
QOR_COUNTRY_EVENT_LAYOUT(KillMinisterPayload, 20);
QOR_COUNTRY_EVENT_FIELD(KillMinisterPayload, person, 14);

#undef QOR_COUNTRY_EVENT_FIELD
#undef QOR_COUNTRY_EVENT_LAYOUT
