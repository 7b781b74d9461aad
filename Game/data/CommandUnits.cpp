// Unit commands: the statistics of division and brigade types, their models, and the unit
// types a country may build.
#include "core/FloatConversion.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/DivisionTypes.h"

namespace {

// Types 98 to 130 in order; kind 6 belongs to no command.
constexpr uint32_t kValueKinds[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 14, 12, 13, 16, 15, 17,
                                    18, 19, 20, 21, 22, 23, 24, 26, 27, 25, 28, 29, 30, 31, 33, 32};
// The table must hold 33 entries, one for each type from 98 to 130, or UnitValueKindOf would read
// past its end.
static_assert(sizeof(kValueKinds) / sizeof(kValueKinds[0]) == 130 - 98 + 1);

// A class other than 0, 1 or 2 matches no type, so a category command with such a number sends
// nothing.
bool InClass(int32_t which, int32_t type) {
  switch (which) {
    case 0: return IsLandDivisionType(type);
    case 1: return IsNavalDivisionType(type);
    case 2: return IsAirDivisionType(type);
    default: return false;
  }
}

// The value comes apart from the command so that the negated variant can flip it without touching
// the command, and post decides how each event is delivered.
void PostDivisionValues(Country* country, const EventCommand* c, uint32_t valueKind, float value,
                        int (*post)(CKQEvent*)) {
  if (!country || !c) return;
  const auto send = [&](uint16_t type, int32_t unitType) {
    auto* event = new UpdateDivisionValueEvent(type, *country->GetTypedId());
    UpdateDivisionValuePayload& r = event->Record();
    r.value = PayloadBits(value);
    r.when = static_cast<uint32_t>(c->when);
    r.unitType = static_cast<uint32_t>(unitType);
    r.valueKind = valueKind;
    // Any non-zero where is stored as 1.
    r.relative = c->where != 0 ? 1 : 0;
    post(event);
  };
  // The brigade flag wins when both flags are set. A category command sends one event per division
  // type of the class; otherwise which is the single type.
  if (c->brigadeFlag) {
    send(CKQEVT_UPDATE_EXTRA_VALUE, c->which);
  } else if (c->categoryFlag) {
    for (int32_t t = 0; t < kDivisionTypes; ++t)
      if (InClass(c->which, t)) send(CKQEVT_UPDATE_DIVISION_VALUE, t);
  } else {
    send(CKQEVT_UPDATE_DIVISION_VALUE, c->which);
  }
}

}  // namespace

// The kinds are not a plain offset: type 109 is entry 11 and gives 14, while 110 is entry 12 and
// gives 12.
uint32_t UnitValueKindOf(int32_t type) {
  if (type < 98 || type > 130) return kNoValueKind;
  return kValueKinds[type - 98];
}

// The null test is needed here, since command->value is read before PostDivisionValues makes its
// own test.
void PostUpdateDivisionValue(Country* country, const EventCommand* command, uint32_t valueKind) {
  if (command) PostDivisionValues(country, command, valueKind, command->value, &ExecEventNetLocal);
}

// Flips the sign of the value and nothing else: 0.1 goes out as -0.1, with the same unit types and
// relative flag.
void PostUpdateDivisionValueNegated(Country* country, const EventCommand* command, uint32_t valueKind) {
  if (command) PostDivisionValues(country, command, valueKind, -command->value, &ExecEventNetLocal);
}

// Differs from PostUpdateDivisionValue in delivering through ExecEvent in place of
// ExecEventNetLocal.
void PostUpdateDivisionValueLocal(Country* country, const EventCommand* command, uint32_t valueKind) {
  if (command) PostDivisionValues(country, command, valueKind, command->value, &ExecEvent);
}

// Returns an empty CommandEvent for other numbers. 132 and 133 share one event, whose 1 or 0
// switches the unit type on or off.
CommandEvent BuildUnitModelEvent(const EventCommand& c, Country& country) {
  const TypedId& self = *country.GetTypedId();
  switch (c.type) {
    case 131:
      return {new NewUnitModelEvent(CKQEVT_NEW_UNIT_MODEL, self, TruncateToInt32(c.value), c.which, c.brigadeFlag),
              CommandPosting::Now};
    case 132:
      return {new ActivateUnitTypeEvent(CKQEVT_ACTIVATE_UNIT_TYPE, self, c.which, 1, c.brigadeFlag),
              CommandPosting::Now};
    case 133:
      return {new ActivateUnitTypeEvent(CKQEVT_ACTIVATE_UNIT_TYPE, self, c.which, 0, c.brigadeFlag),
              CommandPosting::Now};
    case 139: return {new NuclearCarrierEvent(CKQEVT_NUCLEAR_CARRIER, self, c.which), CommandPosting::Queued};
    case 140: return {new NuclearCarrierEvent(CKQEVT_MISSILE_CARRIER, self, c.which), CommandPosting::Queued};
    default: return {};
  }
}
