/*
 * Compares a country's divisions, a province's garrison or a single division with the numbers of a
 * scripted condition, and supplies the figures and names for its display text. Evaluate gives the
 * answer, GetLine gathers the values to show, and GetKey picks the text that takes them. The
 * percentage conditions share one comparison and differ in the kind of force they pass to it. The
 * garrison condition builds on a count per province, summed when a whole area is asked for.
 */
#include "scripting/ForceConditions.h"

#include "core/Identity.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "scripting/ConditionSupport.h"
#include "world/Area.h"
#include "world/Province.h"

using namespace conditions;

bool ArmyTrigger::Evaluate(Country* c) { return c && CountDivisions(*c, ForceKind::Land) >= value; }

namespace {

// The evaluated country has at least the ratio of the named one's divisions; a country
// not in play has none.
bool HasShare(const Country* evaluated, int32_t other, float ratio, ForceKind kind) {
  if (!evaluated) return false;
  // A named country out of play leaves the threshold at 0, so the test holds even for a country
  // without divisions. Nothing is rounded: a ratio of 0.5 against 7 divisions gives 3.5, so 3
  // divisions fail and 4 pass.
  const Country* named = InPlay(other);
  const float theirs = named ? static_cast<float>(CountDivisions(*named, kind)) : 0.0f;
  return static_cast<float>(CountDivisions(*evaluated, kind)) >= theirs * ratio;
}

TriggerLine ShareLine(int32_t country, float ratio) {
  return Line(static_cast<double>(ratio) * 100.0, DisplayName(country));
}

}  // namespace

bool LandPercentageTrigger::Evaluate(Country* c) { return HasShare(c, country, ratio, ForceKind::Land); }
TriggerLine LandPercentageTrigger::GetLine(Country*) const { return ShareLine(country, ratio); }
bool NavalPercentageTrigger::Evaluate(Country* c) { return HasShare(c, country, ratio, ForceKind::Naval); }
TriggerLine NavalPercentageTrigger::GetLine(Country*) const { return ShareLine(country, ratio); }
bool AirPercentageTrigger::Evaluate(Country* c) { return HasShare(c, country, ratio, ForceKind::Air); }
TriggerLine AirPercentageTrigger::GetLine(Country*) const { return ShareLine(country, ratio); }

namespace {

// 164 is the tag MIN: units of any owner count, as for none.
constexpr int32_t kAnyOwner = 164;

// Adds up divisions, not units: one land unit of three divisions counts 3. Kind 0 takes land
// units, 1 air, 2 naval, and any other value takes units of all kinds.
int32_t CountGarrison(Province& p, int32_t country, int32_t kind) {
  UnitStack* stack = p.GetUnits();
  if (!stack) return 0;
  int32_t total = 0;
  for (auto* n = stack->GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!u) continue;
    if (country != 0 && country != kAnyOwner &&
        (!u->owner || static_cast<int32_t>(u->owner->GetIndex()) != country))
      continue;
    const bool counts = kind == 0 ? u->IsLand() : kind == 1 ? u->IsAir() : kind == 2 ? u->IsNaval() : true;
    if (counts) total += static_cast<int32_t>(u->divisions.GetCount());
  }
  return total;
}

}  // namespace

bool GarrisonTrigger::Evaluate(Country*) {
  Province* p = ProvinceOf(province);
  if (!p) return false;
  int32_t total = 0;
  // The area is reached through the given province, so that province must exist even when the
  // whole area is counted. A size of 0 is met by an empty province but not by an unknown one.
  if (wholeArea) {
    if (!p->area_object) return false;
    for (auto* n = p->area_object->provinces.GetHead(); n; n = n->next)
      if (n->value) total += CountGarrison(*n->value, country, kind);
  } else {
    total = CountGarrison(*p, country, kind);
  }
  return total >= size;
}

TriggerLine GarrisonTrigger::GetLine(Country*) const {
  const Province* p = ProvinceOf(province);
  if (!p) return NoLine();
  // GetKey makes the same test of the country, so the number of values and the text change
  // together. Alter both or neither.
  if (country == 0 || country == kAnyOwner) return Line(static_cast<int>(size), NameOf(p));
  return Line(DisplayName(country), static_cast<int>(size), NameOf(p));
}

std::string GarrisonTrigger::GetKey(bool negated) const {
  if (country == 0 || country == kAnyOwner) return negated ? "TCNOT_GARRISON" : "TC_GARRISON";
  return negated ? "TCNOT_GARRISON_BY" : "TC_GARRISON_BY";
}

// Destroyed divisions stay registered: only an id never given out is missing.
bool DivisionExistsTrigger::Evaluate(Country*) { return FindObject(division) == nullptr; }

TriggerLine DivisionExistsTrigger::GetLine(Country*) const {
  return Line(static_cast<int>(division.type), static_cast<long>(division.id));
}

bool DivisionInProvinceTrigger::Evaluate(Country*) {
  const auto* d = dynamic_cast<const Division*>(FindObject(division));
  // A division without a unit is in no province. The sign is tested before the cast, since -1
  // would turn into 4294967295.
  return d && d->unit && province > 0 && d->unit->location == static_cast<uint32_t>(province);
}

TriggerLine DivisionInProvinceTrigger::GetLine(Country*) const {
  const Province* p = ProvinceOf(province);
  if (!p) return NoLine();
  return Line(static_cast<int>(division.type), static_cast<long>(division.id), NameOf(p));
}

bool DivisionTrigger::Evaluate(Country* c) {
  const Country* tested = Tested(c, country);
  // The type indexes division_count directly, so it is held to 0 up to kDivisionTypes - 1 first.
  if (!tested || divisionType < 0 || divisionType >= kDivisionTypes) return false;
  return static_cast<int64_t>(tested->division_count[divisionType]) >= count;
}

TriggerLine DivisionTrigger::GetLine(Country*) const {
  const char* type = GetDivisionTypeShortName(divisionType);
  if (country == 0) return Line(static_cast<int>(count), type);
  const Country* named = InPlay(country);
  if (!named) return NoLine();
  return Line(NameOf(named), static_cast<int>(count), type);
}

std::string DivisionTrigger::GetKey(bool negated) const {
  if (country == 0) return negated ? "TCNOT_DIVISION" : "TC_DIVISION";
  return negated ? "TCNOT_OTHER_DIVISION" : "TC_OTHER_DIVISION";
}
