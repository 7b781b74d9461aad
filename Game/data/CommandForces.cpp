// Unit and division commands: units changing sides or deleted, divisions damaged, removed,
// locked, ordered, and new units and divisions raised within one run.
#include <algorithm>

#include "core/FloatConversion.h"
#include "core/Identity.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "data/CommandEvents.h"
#include "data/EventAction.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitNames.h"
#include "world/Province.h"

namespace {

// Type half of a leader's identity; AddCorps pairs it with the number in `when`.
constexpr uint16_t kLeaderType = 6;
constexpr int32_t kDivisionNameSize = 64;

// Payload fields are unsigned: a negative operand keeps its bit pattern, so range checks have to
// come before the conversion.
uint32_t U32(int32_t v) { return static_cast<uint32_t>(v); }

// (which, trunc(value)): `which` carries the identity's type.
TypedId OperandId(const EventCommand& c) {
  // The identity's type is 16 bits wide. Without this check 65542 would be cut to 6 and name an
  // object of another type; the null id instead makes UnitOf and DivisionOf return null.
  if (c.which < 0 || c.which > 0xFFFF) return kNullId;
  return TypedId(static_cast<uint16_t>(c.which), U32(TruncateToInt32(c.value)));
}

// The checked lookups: an id naming an object of another kind counts as missing.
Unit* UnitOf(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<Unit*>(FindObject(id)); }
Division* DivisionOf(const TypedId& id) { return id.IsNull() ? nullptr : FindDivision(id); }

// Checked before a type is narrowed to a payload byte or used to pick models, costs and unit
// kinds.
bool IsDivisionType(int32_t type) { return type >= 0 && type < kDivisionTypes; }

// A land division needs a land unit, a naval one a naval unit, an air one an air unit.
bool KindsMatch(const Unit& unit, const Division& division) {
  if (!IsDivisionType(division.type)) return false;
  if (unit.IsLand()) return IsLandDivisionType(division.type);
  if (unit.IsNaval()) return IsNavalDivisionType(division.type);
  if (unit.IsAir()) return IsAirDivisionType(division.type);
  return false;
}

// Serves both the deletion of a unit and its change of sides. The caller chooses the receiver: the
// new country for a change of sides, the owner for a deletion.
CKQEvent* UnitEvent(uint16_t type, const TypedId& to, const Unit& unit) {
  auto* event = new EventSize22(type, to);
  event->Record().unit = *unit.GetTypedId();
  event->Record().leaderGoes = 1;
  event->Record().convert = 0;
  return event;
}

// A new unit of the kind a division type needs (land, naval, air), processed now.
void CreateUnitFor(Country& country, int32_t divisionType, const TypedId& id, uint32_t province,
                   const TypedId& leader, const char* name) {
  // Army is the fallback for a type that is neither naval nor air.
  if (IsNavalDivisionType(divisionType))
    country.PostCreateFleet(id, province, leader, name);
  else if (IsAirDivisionType(divisionType))
    country.PostCreateAir(id, province, leader, name);
  else
    country.PostCreateArmy(id, province, leader, name);
}

// Queues a division for production at the country's capital: `which` is the division type, `value`
// the brigade type, and both take the best model the country has.
void BuildDivision(const EventCommand& c, Country& self) {
  const int32_t t = c.which;
  if (!IsDivisionType(t)) return;
  const int32_t m = self.GetBestDivisionModel(t);
  int32_t b = 0, bm = 0;
  // A negative value leaves brigade 0 with model 0; a value of 3 asks for brigade 3 with its best
  // model.
  if (c.value >= 0) {
    b = NearestToInt32(c.value);
    bm = self.GetBestBrigadeModel(b);
  }
  const int32_t days = self.GetUnitBuildDays(t, b, m, bm, 1);
  const float cost = self.GetUnitBuildCost(t, b, m, bm);
  const float men = self.GetUnitManpower(t, b, m, bm);
  // Too little manpower drops the command without a request; exactly enough passes.
  if (self.manpower < men) return;
  // Build time is at least one day. The cost travels as the bits of a rounded float, so 7.6 is
  // sent as 8.0, while manpower is sent unrounded.
  ExecEventByAuthority(new StartDevelopmentEvent(
      CKQEVT_START_DEVELOPMENT, kEconomyReceiverId, *self.GetTypedId(), NewTypedId(), static_cast<uint8_t>(t),
      static_cast<uint8_t>(b), static_cast<uint16_t>(self.GetSupplyCapital()), MakeDivisionName(&self, t),
      static_cast<uint8_t>(m), static_cast<uint8_t>(bm), 1, U32(std::max(days, 1)),
      PayloadBits(static_cast<float>(NearestToInt32(cost))), PayloadBits(men), kOrderUnit));
}

// Raises an empty unit and remembers its identity in the run, so that later commands of the same
// list can put divisions into it. The next corps command replaces it.
void AddCorps(const EventCommand& c, CommandContext& run) {
  run.currentUnit = NewTypedId();
  const TypedId leader = c.when > 0 ? TypedId(kLeaderType, U32(c.when)) : kNullId;
  const uint32_t province = U32(c.where);
  // The value picks the kind: 0 an army, 1 a fleet, anything else an air unit.
  if (c.value == 0.0f)
    run.country.PostCreateArmy(run.currentUnit, province, leader, c.GetName());
  else if (c.value == 1.0f)
    run.country.PostCreateFleet(run.currentUnit, province, leader, c.GetName());
  else
    run.country.PostCreateAir(run.currentUnit, province, leader, c.GetName());
}

// Depends on an earlier command of the same run having set currentUnit. Without a unit, or with
// one of the wrong kind, the division is still created but joins nothing.
void AddDivision(const EventCommand& c, CommandContext& run) {
  Country& self = run.country;
  Unit* unit = UnitOf(run.currentUnit);
  const int32_t t = TruncateToInt32(c.value);
  // A type outside the table would alias another one in the payload's byte.
  if (!IsDivisionType(t)) return;
  // The identity is made here rather than by the receiver, so the new division can be looked up
  // below.
  const TypedId id = NewTypedId();
  const int32_t x = c.where > 0 ? c.where : 0;
  // Model 0 is a real choice; only a negative `when` falls back to the best model.
  const int32_t m = c.when >= 0 ? c.when : self.GetBestDivisionModel(t);
  char name[kDivisionNameSize];
  CopyString(c.GetName(), name);
  PostCreateDivision(*self.GetTypedId(), id, static_cast<uint8_t>(t), static_cast<uint8_t>(x),
                     static_cast<uint8_t>(m), name);
  // Found only once the creation event has been processed, hence the null check before joining.
  Division* division = DivisionOf(id);
  if (!division || !unit || !KindsMatch(*unit, *division)) return;
  PostAddDivision(*self.GetTypedId(), run.currentUnit, division);
}

// Works for the division's owner, which need not be the country running the list. The division is
// put into a unit first and activated last.
void ActivateDivision(EventCommand& c, CommandContext& run) {
  Division* division = DivisionOf(OperandId(c));
  Country* country = division ? division->owner : nullptr;
  if (!country) return;
  const Province* target = c.where > 0 ? GetProvince(U32(c.where)) : nullptr;
  // A province held by an enemy of the owner is dropped unless `when` is at least 1. The zero is
  // written into the list's own command, so the steps below and later runs read it too.
  if (target && target->controller && country->IsAtWarWith(target->controller->GetIndex()) && c.when < 1)
    c.SetWhere(0);
  Unit* unit = UnitOf(run.currentUnit);
  // With neither a province nor a current unit, the division is only activated.
  if (c.where > 0 || unit) {
    // The current unit is reused only if it stands in the requested province, or none was
    // requested, and its kind fits. Otherwise a new unit becomes the current one for the commands
    // that follow.
    const bool fresh = !unit || (c.where > 0 && unit->location != U32(c.where)) || !KindsMatch(*unit, *division);
    if (fresh) {
      run.currentUnit = NewTypedId();
      CreateUnitFor(*country, division->type, run.currentUnit, U32(c.where), kNullId, "");
    }
    // Looked up again by identity, because currentUnit may just have changed.
    if (Unit* holder = UnitOf(run.currentUnit)) {
      if (!KindsMatch(*holder, *division)) return;
      PostAddDivision(*country->GetTypedId(), run.currentUnit, division);
    }
  }
  ExecEventNetLocal(new IntValueEvent(CKQEVT_ACTIVATE_DIVISION, *division->GetTypedId(), U32(c.where)));
}

void RemoveDivision(Division& division) {
  Country* country = division.owner;
  if (!country) return;
  // The identity is copied before the kill event is processed. Afterwards the division is not
  // touched again and its unit is found anew by this id.
  const TypedId holder = division.unit ? *division.unit->GetTypedId() : kNullId;
  ExecEventNetLocal(
      new KillDivisionEvent(CKQEVT_KILL_DIVISION, *country->GetTypedId(), *division.GetTypedId(), kNullId, 0));
  // The unit goes with its last division.
  Unit* unit = UnitOf(holder);
  if (unit && unit->owner && unit->divisions.GetCount() == 0)
    PostEventNetLocal(UnitEvent(CKQEVT_UNITDELETE, *unit->owner->GetTypedId(), *unit));
}

// Takes absolute losses, not percentages; the caller has already scaled them.
void Losses(Division& division, float strength, float organisation) {
  auto* event = new DivisionLossesEvent(CKQEVT_DIVISION_LOSSES, *division.GetTypedId());
  event->Record().strengthLoss = PayloadBits(strength);
  event->Record().organisationLoss = PayloadBits(organisation);
  ExecEventNetLocal(event);
}

}  // namespace

// Tried after the politics and territory commands. True means the type belongs here, even when an
// operand named nothing and no event was sent.
bool RunForcesCommand(EventCommand& c, CommandContext& run) {
  switch (c.type) {
    case 96:
    case 97: {
      Unit* unit = UnitOf(OperandId(c));
      // 96 hands the unit to the country in `where`; 97 deletes it, addressed to its present
      // owner.
      Country* to = c.type == 96 ? CommandCountry(c.where) : (unit ? unit->owner : nullptr);
      if (unit && to)
        ExecEventNetLocal(UnitEvent(c.type == 96 ? CKQEVT_SWITCH_ALLEGIANCE : CKQEVT_UNITDELETE, *to->GetTypedId(), *unit));
      return true;
    }
    case 211:
    case 214:
    case 212:
    case 267:
    case 268: {
      Division* division = DivisionOf(OperandId(c));
      if (!division) return true;
      const auto share = static_cast<float>(c.where);
      // The share is a percentage of the maximum, not of what is left: 25 with a maximum strength
      // of 80 costs 20.
      if (c.type == 211) Losses(*division, share * division->max_strength * 0.01f, 0.0f);
      if (c.type == 214) Losses(*division, 0.0f, share * division->GetMaxOrganisation() * 0.01f);
      if (c.type == 212) RemoveDivision(*division);
      // Unlocking posts the same toggle as locking.
      if (c.type == 267 || c.type == 268)
        PostEventNetLocal(new SimpleEvent(CKQEVT_LOCK_DIVISION, *division->GetTypedId()));
      return true;
    }
    case 207: BuildDivision(c, run.country); return true;
    case 210: AddCorps(c, run); return true;
    case 209: AddDivision(c, run); return true;
    case 213: ActivateDivision(c, run); return true;
    default: return false;
  }
}
