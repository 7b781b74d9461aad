// The military balance a country measures and its wish to go to war.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/UserSettings.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/WarDesire.h"
#include "country/WarRecord.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/GuaranteeWindow.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

using namespace country_eval;

namespace {

constexpr float kTypeWeight[kDivisionTypes] = {
    1.0f, 0.8f, 1.3f, 1.7f, 1.5f, 3.0f, 1.5f, 1.5f, 1.5f, 0.5f,    // infantry .. garrison
    1.0f, 0.2f, 1.0f, 1.0f, 2.0f, 2.0f, 1.5f, 1.5f, 0.01f, 0.5f,   // hq .. flying_bomb
    0.5f, 5.0f, 2.0f, 3.0f, 4.0f, 1.0f, 4.0f, 3.0f, 1.0f, 1.0f,    // flying_rocket .. nuclear_submarine
    0.01f};                                                         // transport
constexpr float kBrigadeWeight[16] = {0.0f, 0.5f, 1.0f, 0.75f, 1.2f, 0.5f, 0.5f, 0.5f,
                                      0.75f, 1.0f, 0.5f, 0.3f, 0.3f, 0.3f, 2.0f, 2.0f};

bool IsLandType(int32_t type) { return type >= 0 && type <= 11; }
bool IsNavalType(int32_t type) { return type >= 21 && type <= 30; }

float DivisionWeight(const Division& d) {
  float w = d.type >= 0 && d.type < kDivisionTypes ? kTypeWeight[d.type] : 0.0f;
  if (d.brigadeType > 0 && d.brigadeType < 16) w += kBrigadeWeight[d.brigadeType];
  w += static_cast<float>(d.model) / 3.0f;
  if (d.brigadeType != 0) w += static_cast<float>(d.brigadeModel) / 6.0f;
  return w;
}

float AllianceStrength(const Country& c) {
  float s = c.GetStrength();
  if (c.alliance)
    ForEachLive(c.alliance->GetMembers(), [&](uint32_t m) {
      if (m == c.GetIndex()) return;
      if (const Country* k = GetCountryByIndex(static_cast<int32_t>(m))) s += k->GetStrength();
    });
  return s;
}

// The war's side holding the country, and the other one; none when it takes no part.
bool SidesOf(const War& war, uint32_t country, const CountryGroup*& own, const CountryGroup*& other) {
  const CountryGroup* a = war.GetAttackers();
  const CountryGroup* d = war.GetDefenders();
  if (a && a->GetMembers().Contains(country)) {
    own = a;
    other = d;
    return true;
  }
  if (d && d->GetMembers().Contains(country)) {
    own = d;
    other = a;
    return true;
  }
  return false;
}

// Calls f(k, country) for each country of index first to last that exists, in ascending
// order: from the caller's list of existing countries when it has one, else from the table.
template <class F>
void ForEachExisting(const std::vector<uint32_t>* existing, uint32_t first, uint32_t last, F&& f) {
  if (existing) {
    for (uint32_t k : *existing)
      if (const Country* other = k >= first && k <= last ? CountryTable[k] : nullptr) f(k, *other);
  } else {
    for (uint32_t k = first; k <= last; ++k)
      if (const Country* other = CountryTable[k]) f(k, *other);
  }
}

// Whether the country is at war with the target, IsAtWarRecord's answer: a record not at war
// leaves a country out at once; the rebels are at war with all.
bool AtWarWithTarget(const Country& other, uint32_t target) {
  const Relation& r = other.relations.records[target % RelationTable::kCount];
  if ((!r.war || r.warOverride) && target != kRebelCountry && other.GetIndex() != kRebelCountry) return false;
  return IsAtWarRecord(other, target);
}

// What the walk over the records of the target of the countries of index 1 to 282 finds: those
// at war with it, ascending, as the table holds them; as bits, the countries it met and those
// whose record dates a guarantee of the target within five years. Each country's record of the
// target sits at the same place in its table, and a record not at war settles all but the rebels
// at once: the loop reads that record alone for most countries.
struct TargetRecords {
  static constexpr size_t kWords = (OwnWarSide::kCountries + 63) / 64;
  uint32_t enemies[282];
  size_t enemyCount = 0;
  uint64_t met[kWords] = {};
  uint64_t guarantors[kWords] = {};
};

void CollectEnemies(uint32_t target, const std::vector<uint32_t>* existing, TargetRecords& out) {
  const uint32_t slot = target % RelationTable::kCount;
  const bool rebelTarget = target == kRebelCountry;
  const int64_t now = GetGameDate().ToHours();
  const auto visit = [&out, slot, rebelTarget, target, now](uint32_t k, const Country& other) {
    const Relation& r = other.relations.records[slot];
    const uint64_t bit = uint64_t{1} << k % 64;
    out.met[k / 64] |= bit;
    if (WithinFiveYearsOf(r.date, now)) out.guarantors[k / 64] |= bit;
    if ((r.war && !r.warOverride) || rebelTarget || other.GetIndex() == kRebelCountry) {
      if (IsAtWarRecord(other, target)) out.enemies[out.enemyCount++] = k;
    }
  };
  if (existing) {
    for (uint32_t k : *existing)
      if (k >= 1 && k <= 282)
        if (const Country* other = CountryTable[k]) visit(k, *other);
  } else {
    for (uint32_t k = 1; k <= 282; ++k)
      if (const Country* other = CountryTable[k]) visit(k, *other);
  }
}

// The first or the last country of the table, when it exists.
const Country* EndCountry(const std::vector<uint32_t>* existing, uint32_t k) {
  if (existing && (existing->empty() || (k == 0 ? existing->front() : existing->back()) != k)) return nullptr;
  return CountryTable[k];
}

void FillOwnSide(const Country& c, OwnWarSide& side, const std::vector<uint32_t>* existing) {
  static_assert(OwnWarSide::kCountries == static_cast<uint32_t>(kCountryCount));
  side.country = c.GetIndex();
  side.allianceStrength = AllianceStrength(c);
  std::fill(std::begin(side.atWarWithOwn), std::end(side.atWarWithOwn), 0);
  ForEachExisting(existing, 0, static_cast<uint32_t>(kCountryCount) - 1,
                  [&](uint32_t k, const Country& other) {
                    if (IsAtWarRecord(other, side.country))
                      side.atWarWithOwn[k / 64] |= uint64_t{1} << k % 64;
                  });
  side.known = true;
}

// Whether a peace treaty binds the country and the target, as FindTreatyBetween finds it: with
// a kept side, from the bits of the country's treaties gathered on its first question.
bool InPeaceTreaty(const Country& c, uint32_t target, OwnWarSide* side) {
  if (!side) return FindTreatyBetween(c.GetIndex(), target, Treaty::kPeace) != nullptr;
  const uint32_t own = c.GetIndex();
  if (!side->peacesKnown || side->peacesCountry != own) {
    std::fill(std::begin(side->inPeaceWithOwn), std::end(side->inPeaceWithOwn), 0);
    const auto mark = [side](uint32_t k) {
      if (k < OwnWarSide::kCountries) side->inPeaceWithOwn[k / 64] |= uint64_t{1} << k % 64;
    };
    if (const List<Treaty*>* list = GetTreatyList())
      for (const ListNode<Treaty*>* n = list->GetHead(); n; n = n->next) {
        const Treaty* t = n->deleted ? nullptr : n->value;
        if (!t || t->type != Treaty::kPeace) continue;
        if (t->first == own) mark(t->second);
        if (t->second == own) mark(t->first);
      }
    side->peacesCountry = own;
    side->peacesKnown = true;
  }
  return target < OwnWarSide::kCountries && ((side->inPeaceWithOwn[target / 64] >> target % 64) & 1);
}

// SideStrengthOf(c, true, &t) and SideStrengthOf(t, false, &c), adding the same strengths in
// the same order. The own side adds only the target's enemies, already gathered; the target's
// side adds, by ascending index, the guarantors the enemies' walk marked and the countries it met
// that fight the country (the two ends of the table, which the walk leaves out, are asked here),
// and asks the target's alliance of those that count.
WarSides WeighSides(const Country& c, const Country& t, OwnWarSide& side,
                    const std::vector<uint32_t>* existing, const TargetRecords& records) {
  if (!side.known || side.country != c.GetIndex()) FillOwnSide(c, side, existing);
  WarSides out;
  out.own = side.allianceStrength;
  const uint32_t target = t.GetIndex();
  const auto addFoe = [&](uint32_t k, const Country& other) {
    if (&other == &c || c.IsAlliedWith(k)) return;
    out.own += other.GetStrength();
  };
  const uint32_t last = static_cast<uint32_t>(kCountryCount) - 1;
  const Country* first = EndCountry(existing, 0);
  const Country* rebels = EndCountry(existing, last);
  if (first && IsAtWarRecord(*first, target)) addFoe(0, *first);
  for (size_t e = 0; e < records.enemyCount; ++e)
    addFoe(records.enemies[e], *CountryTable[records.enemies[e]]);
  if (rebels && IsAtWarRecord(*rebels, target)) addFoe(last, *rebels);

  out.target = AllianceStrength(t);
  const int64_t now = GetGameDate().ToHours();
  const uint32_t slot = target % RelationTable::kCount;
  const auto addSide = [&](uint32_t k, const Country& other, bool guarantor) {
    if (&other == &t) return;
    if (!guarantor && !((side.atWarWithOwn[k / 64] >> k % 64) & 1)) return;
    if (t.IsAlliedWith(k)) return;
    out.target += guarantor ? AllianceStrength(other) : other.GetStrength();
  };
  const auto endGuarantor = [&](const Country& other) {
    return WithinFiveYearsOf(other.relations.records[slot].date, now);
  };
  if (first) addSide(0, *first, endGuarantor(*first));
  for (size_t w = 0; w < TargetRecords::kWords; ++w)
    for (uint64_t bits = records.guarantors[w] | (side.atWarWithOwn[w] & records.met[w]); bits;
         bits &= bits - 1) {
      const uint32_t k = static_cast<uint32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
      addSide(k, *CountryTable[k], (records.guarantors[w] >> k % 64) & 1);
    }
  if (rebels) addSide(last, *rebels, endGuarantor(*rebels));
  return out;
}

}  // namespace

WarSides WarSidesOf(const Country& c, const Country& target, OwnWarSide& side,
                    const std::vector<uint32_t>* existing) {
  TargetRecords records;
  CollectEnemies(target.GetIndex(), existing, records);
  return WeighSides(c, target, side, existing, records);
}

void Country::UpdateMilitaryStrength() {
  land_strength = naval_strength = air_strength = 0.1f;
  ForEachLive(units, [&](Unit* u) {
    if (!u) return;
    ForEachLive(u->divisions, [&](Division* d) {
      if (!d) return;
      const float w = DivisionWeight(*d);
      if (IsLandType(d->type))
        land_strength += w;
      else if (IsNavalType(d->type))
        naval_strength += w;
      else
        air_strength += w;
    });
  });
}

float Country::GetSideStrength(bool withoutGuarantors, const Country* enemy) const {
  return SideStrengthOf(*this, withoutGuarantors, enemy);
}

float SideStrengthOf(const Country& c, bool withoutGuarantors, const Country* enemy,
                     const std::vector<uint32_t>* existing) {
  float s = AllianceStrength(c);
  // Neither guarantors nor an enemy's foes to add: the walk would add nothing.
  if (withoutGuarantors && !enemy) return s;
  const int64_t now = GetGameDate().ToHours();
  const uint32_t own = c.GetIndex();
  const uint32_t last = static_cast<uint32_t>(kCountryCount) - 1;
  ForEachExisting(existing, 0, last, [&](uint32_t k, const Country& other) {
    if (&other == &c || c.IsAlliedWith(k)) return;
    if (!withoutGuarantors && WithinFiveYearsOf(other.relations.Get(own).date, now))
      s += AllianceStrength(other);
    else if (enemy && IsAtWarRecord(other, enemy->GetIndex()))
      s += other.GetStrength();
  });
  return s;
}

float Country::GetOccupationRatio() const {
  if (!IsAtWar()) return 0.0f;
  const Province* capitalProvince = GetProvince(capital);
  const Area* homeArea = GetCapitalArea();
  int32_t total = 0, held = 0;
  ForEachLive(national_provinces, [&](uint32_t id) {
    const Province* p = GetProvince(id);
    if (!p || p->owner != this || !p->area_object) return;
    if (homeArea && p->area_object != homeArea && !p->area_object->FindLink(homeArea)) return;
    const Country* holder = p->controller;
    const int32_t industry = static_cast<int32_t>(p->GetBaseIndustry());
    if (holder == this || (holder && IsAtWarWith(holder->GetIndex()))) total += industry;
    if (holder == this) held += industry;
  });
  total = std::max(total, 1);
  float ratio = 1.0f - static_cast<float>(held) / static_cast<float>(total);
  if (!capitalProvince || capitalProvince->controller != this) ratio += 0.1f;
  return ratio;
}

int32_t Country::GetWarStanding() const {
  const Province* capitalProvince = GetProvince(capital);
  const float base = capitalProvince && capitalProvince->controller == this ? 100.0f : 50.0f;
  float own = 0.0f, enemy = 0.0f;
  if (TheGlobals)
    ForEachLive(TheGlobals->wars, [&](War* war) {
      const CountryGroup *mine = nullptr, *theirs = nullptr;
      if (!war || !SidesOf(*war, GetIndex(), mine, theirs)) return;
      ForEachLive(mine->GetMembers(), [&](uint32_t m) {
        if (const Country* k = GetCountryByIndex(static_cast<int32_t>(m)))
          own += k == this ? k->land_strength : 0.2f * k->land_strength;
      });
      if (theirs)
        ForEachLive(theirs->GetMembers(), [&](uint32_t m) {
          if (const Country* k = GetCountryByIndex(static_cast<int32_t>(m)))
            enemy += k->neighbours[GetIndex()] ? k->land_strength : 0.2f * k->land_strength;
        });
    });
  const float ratio = std::clamp((own + 10.0f) / (enemy + 10.0f), 0.34f, 3.0f);
  int32_t rebels = 0;
  ForEachLive(owned_provinces, [&](uint32_t id) {
    const Province* p = GetProvince(id);
    if (p && p->controller && p->controller->GetIndex() == kRebelCountry) ++rebels;
  });
  const int32_t controlled = static_cast<int32_t>(controlled_provinces.GetCount());
  if (controlled == 0) return 0;
  const float pct = rebels >= 1 ? static_cast<float>(rebels) * 100.0f / static_cast<float>(controlled) : 0.0f;
  return std::clamp(RoundToInt(base * ratio) - RoundToInt(pct), 0, 100);
}

void Country::GatherExpeditionaryUnits(List<Unit*>& out) const {
  out.Clear();
  // Another country's unit answers to this one only while this one lent it (a country's list holds
  // only units it owns): with no unit naming this index, there is none to find.
  if (UnitLender::CountNaming(GetIndex()) == 0) return;
  for (uint32_t k = 0; k < kCountryCount; ++k) {
    const Country* other = CountryTable[k];
    if (!other || other == this || IsAtWarRecord(*this, k)) continue;
    ForEachLive(other->units, [&](Unit* u) {
      if (u && u->GetController() == this) out.AddTail(u);
    });
  }
}

float Country::GetWarDesire(uint32_t target) const {
  if (!CanDeclareWarOn(target, false)) return -1.0f;
  return WarDesireWhenDeclarable(*this, target);
}

std::vector<uint32_t> ExistingCountryIndices() {
  std::vector<uint32_t> out;
  for (uint32_t k = 0; k < kCountryCount; ++k)
    if (CountryTable[k]) out.push_back(k);
  return out;
}

bool HasLandDivisions(const Country& c) {
  for (const ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsLand() && n->value->divisions.GetCount() > 0) return true;
  return false;
}

std::vector<uint32_t> GuaranteedCountryIndices(const Country& c, const std::vector<uint32_t>& existing) {
  std::vector<uint32_t> out;
  for (uint32_t k : existing)
    if (c.relations.IsGuaranteeing(k)) out.push_back(k);
  return out;
}

namespace {

// The bound of a wish that defends no guaranteed country, from all it reads but the sides' strengths
// and the wars on the target: every term that depends on them is replaced by its highest value,
// added in its turn, so the bound is never below the wish (float sums and products grow with each
// term). A sum under 0 stays under 0 once divided by the strength quotient; above it, the quotient
// divides by at least one half. `s` is the wish as it stands after the draws.
struct WishCeiling {
  float value = std::numeric_limits<float>::infinity();
  bool negative = false;
};

// A longer protection list is left to the whole wish.
constexpr size_t kCeilingProtects = 32;

WishCeiling CeilingOfWish(const Country& c, const Country& t, float s, int32_t combatDraw, int32_t warPref) {
  const AIPreferences* prefs = c.ai_preferences;
  const uint32_t target = t.GetIndex();
  if (c.IsDemocratic()) {
    if (t.IsDemocratic()) s -= 150.0f;
    // The factor is min(1/q, slider - 4) with 1/q above 0, and at most 1 for a minor power.
    const float cap = static_cast<float>(c.GetDomesticSlider(5) - 4);
    const float high = c.IsMajorPower() ? cap : std::min(cap, 1.0f);
    const float low = std::min(cap, 0.0f);
    s += t.belligerence * (t.belligerence >= 0.0f ? high : low);
  } else {
    // Given to a target under 0.2 land strength that is the weaker: its line is not read for a
    // bound.
    s += 50.0f;
  }
  if (c.alliance && c.alliance->GetLeader() != c.GetIndex()) s -= c.IsDemocratic() ? 300.0f : 75.0f;
  if (!c.neighbours[target]) s -= c.IsMajorPower() && t.IsMajorPower() ? 50.0f : 200.0f;
  s += 10.0f * static_cast<float>(std::abs(c.GetIdeologyCategory() - t.GetIdeologyCategory()));
  if (c.GetIdeologyCategory() == 0)
    s += 20.0f;
  else if (c.GetIdeologyCategory() == 1)
    s += 10.0f;
  if (combatDraw >= 0) s += static_cast<float>(combatDraw);
  if (prefs) {
    s -= static_cast<float>(prefs->GetProtectValue(target) + prefs->GetBefriendValue(target));
    // Each enemy of the target it attacked adds the protection of that enemy, by ascending
    // index: every country's positive protection in that order bounds them.
    // The first entry of each country counts, as GetProtectValue reads it; they are sorted by
    // country in place (the lists are short).
    CountryValue firsts[kCeilingProtects];
    size_t count = 0;
    for (const CountryValue& e : prefs->protect) {
      if (std::any_of(firsts, firsts + count, [&](const CountryValue& f) { return f.country == e.country; }))
        continue;
      if (count == kCeilingProtects) return WishCeiling{};
      size_t at = count++;
      for (; at > 0 && firsts[at - 1].country > e.country; --at) firsts[at] = firsts[at - 1];
      firsts[at] = e;
    }
    for (size_t k = 0; k < count; ++k)
      if (firsts[k].value > 0) s += static_cast<float>(firsts[k].value);
  }
  s += static_cast<float>(warPref - 50);
  s = s + static_cast<float>(c.GetDomesticSlider(5) - 5) * 5.0f;
  WishCeiling out;
  if (s < 0.0f) {
    out.negative = true;
    return out;
  }
  out.value = s / 0.5f;
  if (c.IsAtWar()) out.value *= 0.5f;
  return out;
}

float WarWish(const Country& c, uint32_t target, const std::vector<uint32_t>* existing,
              const std::vector<uint32_t>* guaranteed, OwnWarSide* side, const WarWishQuestion* question) {
  const Country* t = GetCountryByIndex(static_cast<int32_t>(target));
  if (!t || t->GetMasterIndex() != 0 || !HasLandDivisions(c) || InPeaceTreaty(c, target, side)) return -1.0f;
  const AIPreferences* prefs = c.ai_preferences;
  float s = -static_cast<float>(platform::AuthorityRand() % 60 + 50) - 0.5f * c.relations.Get(target).GetValue();
  if (s > 0.0f && t->IsAtWar()) s += 10.0f;
  const int32_t combat = prefs ? prefs->GetCombatValue(target) : 0;
  int32_t combatDraw = -1;
  if (combat >= 1) {
    const int32_t span = RoundToInt(2.0 * combat);
    if (span > 0) combatDraw = static_cast<int32_t>(platform::AuthorityRand() % span);
  }
  // The wars on the target are walked before the two sides' strengths are weighed: most wishes
  // end at a war already joined or at the season, and never need them. What each war adds is
  // kept and added in its turn (at most two for each country at war with the target).
  bool aggressive = combat >= 30, defending = false, joined = false;
  float warAddends[2 * 282];
  size_t addendCount = 0;
  const int32_t aiAggressiveness = TheUserSettings ? TheUserSettings->aiAggressiveness : 0;
  const GameDate today = GetGameDate();
  // Out of season, or without any wish for war, only the defence of a guaranteed country the
  // target attacked can make a wish: with none of them at war with the target, the wish ends
  // here as it would after the walk below, every draw already taken.
  const int32_t warPref = prefs ? prefs->war : 50;
  const Province* capitalProvince = GetProvince(c.capital);
  const bool outOfSeason =
      capitalProvince && capitalProvince->city_point.y < 3300 && (today.month < 3 || today.month > 5);
  const auto mayDefend = [&] {
    for (uint32_t k : *guaranteed)
      if (const Country* other = k >= 1 && k <= 282 ? CountryTable[k] : nullptr;
          other && AtWarWithTarget(*other, target))
        return true;
    return false;
  };
  if (guaranteed && (outOfSeason || warPref < 1) && !mayDefend()) return -1.0f;
  // A question the bound settles needs neither the wars on the target nor the sides.
  if (question && guaranteed && !mayDefend()) {
    const uint32_t master = c.GetMasterIndex();
    // Under an overlord other than the target, every way out of the wish gives -1.
    if (master && master != target && !t->IsAtWarWith(master)) return -1.0f;
    if (!master || master == target) {
      const WishCeiling ceiling = CeilingOfWish(c, *t, s, combatDraw, warPref);
      // The wish also ends at -1 on the way: a mark under 0 is left to the whole wish.
      if (ceiling.negative && question->above >= 0.0f) return -1.0f;
      if (!ceiling.negative && !question->sign && question->above >= 0.0f && ceiling.value <= question->above)
        return ceiling.value;
    }
  }
  TargetRecords records;
  CollectEnemies(target, existing, records);
  for (size_t e = 0; e < records.enemyCount; ++e) {
    const uint32_t k = records.enemies[e];
    const Country* other = CountryTable[k];
    if (c.IsAtWarWith(k)) joined = true;
    const War* war = other->relations.FindWarWith(target);
    if (!war) continue;
    const bool targetFirst = war->GetAttackers() && war->GetAttackers()->GetMembers().Contains(target);
    if (targetFirst) {
      if (prefs) warAddends[addendCount++] = static_cast<float>(prefs->GetProtectValue(k));
      const int32_t monthsSincePeace =
          (today.month - other->lastpeace.month) + 12 * (today.year - other->lastpeace.year);
      if (c.relations.IsGuaranteeing(k) && monthsSincePeace < 3 && !other->alliance) {
        aggressive = defending = true;
        const Province* a = GetProvince(t->GetSupplyCapital());
        const Province* b = GetProvince(c.GetSupplyCapital());
        const float distance =
            a && b ? GetProvinceDistance(t->GetSupplyCapital(), c.GetSupplyCapital()) : 0.0f;
        warAddends[addendCount++] =
            2.0f * t->belligerence - distance + 20.0f * static_cast<float>(aiAggressiveness) + 25.0f;
      }
    } else if (combat >= 30) {
      aggressive = true;
    }
  }
  if (!defending) {
    if (outOfSeason) return -1.0f;
    if (warPref < 1 || joined) return -1.0f;
  }
  OwnWarSide ownSide;
  const WarSides sides = WeighSides(c, *t, side ? *side : ownSide, existing, records);
  const float mine = sides.own;
  const float q = sides.target / (mine > 0.0f ? mine : 0.1f);
  if (c.IsDemocratic()) {
    if (t->IsDemocratic()) s -= 150.0f;
    float k = std::min(1.0f / q, static_cast<float>(c.GetDomesticSlider(5) - 4));
    if (!c.IsMajorPower() && k >= 1.0f) k = 1.0f;
    s += t->belligerence * k;
  } else if (t->land_strength < 0.2f && q < 1.0f) {
    s += 50.0f;
  }
  if (c.alliance && c.alliance->GetLeader() != c.GetIndex()) s -= c.IsDemocratic() ? 300.0f : 75.0f;
  if (!c.neighbours[target]) s -= c.IsMajorPower() && t->IsMajorPower() ? 50.0f : 200.0f;
  s += 10.0f * static_cast<float>(std::abs(c.GetIdeologyCategory() - t->GetIdeologyCategory()));
  if (c.GetIdeologyCategory() == 0)
    s += 20.0f;
  else if (c.GetIdeologyCategory() == 1)
    s += 10.0f;
  if (combatDraw >= 0) s += static_cast<float>(combatDraw);
  if (prefs) s -= static_cast<float>(prefs->GetProtectValue(target) + prefs->GetBefriendValue(target));
  for (size_t a = 0; a < addendCount; ++a) s += warAddends[a];
  if (!defending) s += static_cast<float>(warPref - 50);
  const float d = q < 0.5f ? 0.5f : q <= 1.0f ? q : (q - 1.0f) * 10.0f + q;
  s = (s + static_cast<float>(c.GetDomesticSlider(5) - 5) * 5.0f) / d;
  if (defending) s += 100.0f * static_cast<float>(aiAggressiveness);
  if (!aggressive) s *= 0.25f;
  if (c.IsAtWar()) s *= 0.5f;
  if (const uint32_t master = c.GetMasterIndex()) {
    const Country* l = GetCountryByIndex(static_cast<int32_t>(master));
    if (l && t->IsAtWarWith(master)) return 100.0f;
    if (master != target) return -1.0f;
  }
  return s;
}

}  // namespace

float WarDesireWhenDeclarable(const Country& c, uint32_t target, const std::vector<uint32_t>* existing,
                              const std::vector<uint32_t>* guaranteed, OwnWarSide* side) {
  return WarWish(c, target, existing, guaranteed, side, nullptr);
}

float WarDesireAnswer(const Country& c, uint32_t target, const WarWishQuestion& question,
                      const std::vector<uint32_t>& existing, const std::vector<uint32_t>& guaranteed,
                      OwnWarSide* side) {
  return WarWish(c, target, &existing, &guaranteed, side, &question);
}
