// Attrition: what land divisions lose standing in provinces that are hard to supply, and the
// unit panel's explanation of it.
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace {

constexpr int32_t kTerrainDesert = 3;
constexpr int32_t kTerrainJungle = 6;
constexpr int32_t kClimateMediterranean = 5;
constexpr int32_t kClimateSubtropical = 6;
constexpr int32_t kClimateTropical = 7;
constexpr int32_t kTraitLogisticsWizard = 0;
constexpr int32_t kTraitWinterSpecialist = 3;
constexpr int32_t kMiscCombatAttrition = 5;

// Without globals the value is 0, which makes the factor 0 and drops the ATTR_MOD piece from the
// panel text.
float CombatAttritionValue() { return TheGlobals ? TheGlobals->GetMiscCombat(kMiscCombatAttrition) : 0.0f; }

// Every term of one division's attrition, shared by the factor and its explanation.
struct Terms {
  bool none = true;          // no attrition at all, and no text
  bool desertClimate = false;
  float desert = 0.0f;
  bool jungle = false;
  float jungleTerm = 0.0f;
  float winter = 0.0f;       // as the factor counts it
  float winterShown = 0.0f;  // as the panel shows it
  bool winterLeader = false;
  bool logistics = false;
  bool nearFront = false;
  bool noFuel = false;
  float modifier = 1.0f;
  float combatValue = 0.0f;
  float factor = 0.0f;
};

// A trait helps only while the leader may command the whole unit: with a limit of 3, a fourth
// division ends the effect for all of them. A unit without a leader gets false.
bool CommandsAll(const Unit& unit, int32_t trait) {
  const Leader* leader = unit.leader;
  return leader && leader->HasTrait(trait) &&
         static_cast<int32_t>(unit.divisions.GetCount()) <= leader->GetMaxDivisions();
}

bool IsFriendly(const Country& c, const Country& owner) {
  const uint32_t o = owner.GetIndex();
  // Access is the owner's grant, kept in its relation to the unit's country.
  return &owner == &c || c.GetRelationFlag37(o) || owner.relations.HasAccess(c.GetIndex());
}

// A usable land neighbour held by an enemy the unit may march into.
bool IsNextToFront(const Province& p, const Unit& unit, const Country& c) {
  for (int32_t i = 0; i < p.neighbour_count; ++i) {
    const NeighbourEntry& e = p.neighbours[i];
    if (e.kind == kNeighbourImpassable) continue;
    const Province* n = GetProvince(static_cast<uint32_t>(e.id));
    if (n && e.id > 0 && n->IsLand() && n->controller && c.IsAtWarWith(n->controller->GetIndex()) &&
        unit.CanEnterProvince(n))
      return true;
  }
  return false;
}

// The early returns leave none set and the factor at 0, so callers need not check for a missing
// division, unit or owner.
Terms ComputeTerms(const Province& p, const Division* d) {
  Terms t;
  const Unit* u = d ? d->unit : nullptr;
  const Country* c = u ? u->owner : nullptr;
  if (!u || !c || !u->IsLand() || !p.owner || u->aboard || p.IsSea() || c->GetIndex() == kRebelCountry) return t;

  const bool friendly = IsFriendly(*c, *p.owner);
  if (friendly) {
    // The front is looked for only on friendly ground and in wartime, so the cut to a tenth
    // further down never applies in provinces that are not friendly.
    t.nearFront = c->IsAtWar() && IsNextToFront(p, *u, *c);
    // At home away from the front nothing is lost.
    if (!t.nearFront) return t;
  }
  t.none = false;

  // Infrastructure 0.5 at a transport ratio of 1 leaves 0.5 open. A product above 1 makes this
  // negative; only the finished factor is clamped.
  const float open = 1.0f - p.GetInfrastructure() * static_cast<float>(c->GetTransportRatio(0));
  if (p.terrain == kTerrainDesert) {
    // The -1 marks a climate without a desert term, so desert terrain alone adds nothing. With
    // open at 0.4, a subtropical desert gives 0.4 + 0.25 = 0.65.
    const float extra = p.climate == kClimateMediterranean ? 0.12f
                        : p.climate == kClimateSubtropical ? 0.25f
                        : p.climate == kClimateTropical    ? 0.5f
                                                           : -1.0f;
    if (extra >= 0.0f) {
      t.desertClimate = true;
      t.desert = open + extra;
    }
  } else if (p.terrain == kTerrainJungle) {
    t.jungle = true;
    t.jungleTerm = open * 0.2f;
    // Weather is added after the scaling, so infrastructure does not reduce it: with open at 0.5
    // the jungle gives 0.1, rain makes it 0.12 and a storm 0.2.
    if (p.weather == kWeatherRaining) t.jungleTerm += 0.02f;
    if (p.weather == kWeatherStorm) t.jungleTerm += 0.1f;
  }
  switch (p.weather) {
    case kWeatherFrozen:
      t.winter = open * 0.1f;
      t.winterShown = open * 0.2f;
      break;
    case kWeatherSnowing:
      t.winter = open * 0.2f;
      t.winterShown = open * 0.5f;
      break;
    case kWeatherBlizzard:
      t.winter = t.winterShown = open;
      break;
    default:
      break;
  }
  t.winterLeader = CommandsAll(*u, kTraitWinterSpecialist);
  // The terms add up and the reliefs multiply: a jungle storm at 0.2 becomes 0.1 with the
  // logistics trait, 0.01 near the front and 0.005 for a division with no fuel use.
  float a = t.desert + t.jungleTerm + (t.winterLeader ? t.winter * 0.25f : t.winter);
  t.logistics = CommandsAll(*u, kTraitLogisticsWizard);
  if (t.logistics) a *= 0.5f;
  if (t.nearFront) a *= 0.1f;
  t.noFuel = d->GetFuelUse() == 0.0f;
  if (t.noFuel) a *= 0.5f;
  t.modifier = c->GetAttritionModifier();
  t.combatValue = CombatAttritionValue();
  t.factor = t.combatValue * a / t.modifier;
  // Written as a negated comparison so that a NaN, as from 0 / 0, becomes 0 along with negative
  // results.
  if (!(t.factor > 0.0f)) t.factor = 0.0f;
  return t;
}

// One buffer serves both text functions, so a returned pointer shows its text only until the next
// call of either.
std::string AttritionText;

void AppendPiece(const char* key, FormatArg value) { AttritionText += FormatCheckedArgs(GetText(key), {value}); }

}  // namespace

float Province::GetDivisionAttrition(const Division* division) const { return ComputeTerms(*this, division).factor; }

float Province::GetAverageDivisionModifier(const Unit* unit) const {
  if (!unit || !unit->IsLand()) return 0.0f;
  float total = 0.0f;
  int32_t count = 0;
  for (const auto* n = unit->divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) {
      // A division that loses nothing still counts in the divisor: 0.2 and 0 average 0.1. Deleted
      // nodes and null entries do not count.
      total += GetDivisionAttrition(n->value);
      ++count;
    }
  return count ? total / static_cast<float>(count) : 0.0f;
}

const char* Province::GetAttritionText(const Division* division) const {
  AttritionText.clear();
  const Terms t = ComputeTerms(*this, division);
  if (t.none) return AttritionText.c_str();
  if (t.desertClimate && t.desert != 0.0f) AppendPiece("ATTR_CLIMATE", static_cast<double>(t.desert));
  if (t.jungle) AppendPiece("ATTR_JUNGLE", static_cast<double>(t.jungleTerm));
  if (!t.winterLeader && t.winterShown != 0.0f) AppendPiece("ATTR_WINTER", static_cast<double>(t.winterShown));
  // The leader's quarter is applied to the shown value here: a blizzard with open at 0.8 shows
  // 0.2.
  if (t.winterLeader && t.winterShown * 0.25f != 0.0f)
    AppendPiece("ATTR_WINTER_L", static_cast<double>(t.winterShown * 0.25f));
  // The 2 here and the 10 and 2 below are the divisors for the 0.5, 0.1 and 0.5 in ComputeTerms;
  // change them together.
  if (t.logistics) AppendPiece("ATTR_LOGIST", 2);
  if (t.nearFront) AppendPiece("ATTR_FRIEND", 10);
  if (t.noFuel) AppendPiece("ATTR_FUEL", 2);
  if (t.modifier != 1.0f) AppendPiece("ATTR_TECH", static_cast<double>(t.modifier));
  if (t.combatValue != 0.0f) AppendPiece("ATTR_MOD", static_cast<double>(t.combatValue));
  return AttritionText.c_str();
}

const char* Province::GetNoAttritionText() {
  AttritionText.clear();
  return AttritionText.c_str();
}
