#include "scripting/ConditionSupport.h"

#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "world/Province.h"

namespace conditions {

namespace {

// The events' category of the base victory points.
constexpr uint32_t kEventPoints = 5;

}  // namespace

Country* InPlay(int32_t index) { return GetCountryByIndex(index); }

// Zero or a negative operand means the country being evaluated. A positive one is looked up, and a
// null from that lookup is returned as it is, without falling back to `evaluated`.
Country* Tested(Country* evaluated, int32_t operand) { return operand > 0 ? InPlay(operand) : evaluated; }

// Id 0 is refused as well as negative ids, and the test comes before the cast, which would turn a
// negative id into a large one.
Province* ProvinceOf(int32_t id) {
  if (id < 1 || id >= static_cast<int32_t>(kProvinceCount)) return nullptr;
  return GetProvince(static_cast<uint32_t>(id));
}

GameDate CurrentDate() { return TheGameTimer ? TheGameTimer->date : GameDate(); }

const char* TagOf(int32_t index) { return GetCountryTagRecord(static_cast<uint32_t>(index)).tag; }

const char* DisplayName(int32_t index) { return GetCountryName(static_cast<uint32_t>(index)); }

const char* NameOf(const Country* country) {
  const char* name = country ? country->GetName() : nullptr;
  return name ? name : "";
}

const char* NameOf(const Province* province) {
  const char* name = province ? province->GetName() : nullptr;
  return name ? name : "";
}

// Counts provinces the country controls, then adds its base points from the event category:
// provinces worth 10 and 5 with 3 event points give 18.
int32_t VictoryPoints(const Country& country) {
  int32_t sum = 0;
  for (auto* n = country.controlled_provinces.GetHead(); n; n = n->next)
    if (const Province* p = GetProvince(n->value)) sum += p->points;
  return sum + static_cast<int32_t>(country.base_vp.points[kEventPoints]);
}

int32_t AllianceVictoryPoints(const CountryGroup* group) {
  // Needed before the loop: a null group would otherwise match every country whose alliance is
  // null and add them all up.
  if (!group) return 0;
  int32_t sum = 0;
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (const Country* c = InPlay(i); c && c->alliance == group) sum += VictoryPoints(*c);
  return sum;
}

// Adds divisions in units to those waiting in the pool. A unit's divisions are counted by the kind
// of the unit, pooled ones by their own type: a land unit of 3 and 2 land divisions in the pool
// give 5.
int32_t CountDivisions(const Country& country, ForceKind kind) {
  int32_t count = 0;
  for (auto* n = country.units.GetHead(); n; n = n->next) {
    const Unit* u = n->value;
    if (!u) continue;
    const bool counts = kind == ForceKind::Land    ? u->IsLand()
                        : kind == ForceKind::Naval ? u->IsNaval()
                                                   : u->IsAir();
    if (counts) count += static_cast<int32_t>(u->divisions.GetCount());
  }
  for (auto* n = country.division_pool.GetHead(); n; n = n->next) {
    const Division* d = n->value;
    if (!d) continue;
    const bool counts = kind == ForceKind::Land    ? IsLandDivisionType(d->type)
                        : kind == ForceKind::Naval ? IsNavalDivisionType(d->type)
                                                   : IsAirDivisionType(d->type);
    if (counts) ++count;
  }
  return count;
}

namespace {

int g_describing = 0;

bool IsSet(NamedCounterDictionary* flags, const char* name) {
  if (!flags) return false;
  // A line drawn for one player's view must not add to the model: that machine alone would
  // hold the flag.
  if (g_describing > 0) {
    const NamedCounter* flag = flags->Find(name);
    return flag && flag->value > 0;
  }
  return flags->IsSet(name);
}

}  // namespace

DescribingScope::DescribingScope() { ++g_describing; }
DescribingScope::~DescribingScope() { --g_describing; }

bool IsGlobalFlagSet(const char* name) { return TheGlobals && IsSet(TheGlobals->GetFlags(), name); }

bool IsLocalFlagSet(Country* country, const char* name) {
  return country && country->ai_preferences && IsSet(country->ai_preferences->GetFlags(), name);
}

// Membership is fixed by country index, so it does not follow the course of the game, and the list
// must change if the country indices do.
bool IsMajorPower(uint32_t index) {
  for (uint32_t major : {1u, 2u, 3u, 6u, 7u, 11u, 49u})
    if (index == major) return true;
  return false;
}

}  // namespace conditions
