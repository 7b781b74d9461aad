// The King's invasion planning: in a planning tick at most one landing is chosen (an enemy
// coast in reach of the home port, rated by the country's invasion preferences), a staging
// port is picked, and the armies that go are handed to the transport minister.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/AITransportMinister.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "rules/ProvinceImprovement.h"
#include "world/Area.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

constexpr int32_t kCavalry = 1;
constexpr int32_t kParatrooper = 6;
constexpr int32_t kMarine = 7;
constexpr int32_t kMountain = 8;
constexpr int32_t kMilitia = 11;
constexpr uint32_t kRebels = 283;
// Starting value for the searches for a highest score; a candidate must beat it to be taken at
// all.
constexpr float kNoScore = -100000.0f;
// Farther than any staging port can be.
constexpr float kNoStagingDistance = 10000.0f;

template <class T, class F>
void ForEachLive(const List<T>& list, F f) {
  // The next node is read after f has run, so f must not free the node it is called for. Inside f,
  // a return ends the work on one element and the walk goes on, which the nested searches below
  // use as a "continue".
  for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(n->value);
}

int Divisions(const Unit* unit) { return unit ? static_cast<int>(unit->divisions.GetCount()) : 0; }

// Counts land divisions of whatever owner, so the caller must know whose province it asks about. A
// null province gives 0.
int LandDivisionsIn(const Province* p) {
  int sum = 0;
  if (UnitStack* units = p ? const_cast<Province*>(p)->GetUnits() : nullptr)
    ForEachLive(*units, [&](Unit* u) {
      if (u->IsLand()) sum += Divisions(u);
    });
  return sum;
}

float Level(const ProvinceImprovement* improvement) { return improvement ? improvement->currentLevel : 0.0f; }

int SeaZone(const Province* p) { return p ? AITransportMinister::GetSeaZone(static_cast<int>(p->GetId())) : 0; }

// Sea zones are province ids, and 0 or less stands for no zone. Within one zone no route is asked
// for.
bool CanSail(const Country* country, int fromZone, int toZone) {
  const Province* from = fromZone > 0 ? GetProvince(static_cast<uint32_t>(fromZone)) : nullptr;
  return from && toZone > 0 && (fromZone == toZone || from->CanSailBetween(country, static_cast<uint32_t>(toZone)));
}

// The sea zones off the area's coast, each once, in province order.
std::vector<int> SeaZonesOf(const Area* area) {
  std::vector<int> zones;
  if (area)
    ForEachLive(area->provinces, [&](Province* p) {
      if (const int zone = SeaZone(p); zone > 0 && std::find(zones.begin(), zones.end(), zone) == zones.end())
        zones.push_back(zone);
    });
  return zones;
}

// One passable pair of zones is enough. An empty home list, or an area without a sea zone, gives
// false.
bool Reachable(const Country* country, const std::vector<int>& home, const Area* area) {
  for (int to : SeaZonesOf(area))
    for (int from : home)
      if (CanSail(country, from, to)) return true;
  return false;
}

// The random part of a target's score: r mod (10 x the preference to the nearest, at least
// 1). A huge or broken value from the file changes nothing beyond the generator's range.
int RandomBonus(float random) {
  const int factor = std::isfinite(random) ? static_cast<int>(std::clamp(std::lround(random), 1L, 3277L)) : 1;
  return static_cast<int>(platform::AuthorityRand() % (10 * factor));
}

// The country itself, then its allies by index.
std::vector<const Country*> SidesOf(const Country* country) {
  std::vector<const Country*> sides{country};
  // The bound leaves out the rebels' index, while the list of enemies in PlanInvasion runs up to
  // and including it.
  for (uint32_t i = 1; i < kRebels && i < static_cast<uint32_t>(kCountryCount); ++i)
    if (CountryTable[i] && CountryTable[i] != country && country->GetRelationFlag37(i)) sides.push_back(CountryTable[i]);
  return sides;
}

bool HasDivisionOfType(const Unit& unit, int32_t type) {
  bool found = false;
  ForEachLive(unit.divisions, [&](Division* d) { found = found || d->type == type; });
  return found;
}

// The division count is taken once, when the candidates are ranked, and is the figure used for
// staging scores and for filling the need.
struct InvasionArmy {
  LandUnit* army = nullptr;
  int divisions = 0;
};

}  // namespace

// Looks over the ports of the country and its allies that can be reached from the capital's coast
// and are not in use for staging. With none it returns kNoStagingDistance, which fails a normal
// distance limit. The sea route from port to target is not looked at here; PlanInvasion checks it
// when it picks the port.
float King::NearestStagingDistance(const Province* target) {
  float best = kNoStagingDistance;
  AITransportMinister* minister = GetTransportMinister();
  const CountryArea* capitalArea = country ? country->GetCapitalArea() : nullptr;
  if (!target || !capitalArea) return best;
  const std::vector<int> home = SeaZonesOf(capitalArea);
  for (const Country* side : SidesOf(country)) {
    ForEachLive(side->tracked_objects, [&](const void* o) {
      const CountryArea* area = TrackedArea(o);
      if (!Reachable(country, home, area)) return;
      ForEachLive(area->provinces, [&](Province* s) {
        if (!s->coastal || !s->GetNavalBase()) return;
        if (minister && minister->IsStagingProvince(static_cast<int>(s->GetId()))) return;
        best = std::min(best, GetProvinceDistance(target->GetId(), s->GetId()));
      });
    });
  }
  return best;
}

void King::PlanInvasion() {
  if (!country || IsMilitaryControlled() || !country->ai_preferences) return;
  const InvasionPrefs& prefs = country->ai_preferences->invasion;
  if (!prefs.invasion) return;
  CountryArea* capitalArea = country->GetCapitalArea();
  if (!prefs.ignore)
    for (ListNode<Front*>* n = fronts.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && capitalArea && n->value->GetArea() == capitalArea) return;

  AITransportMinister* minister = GetTransportMinister();
  if (!minister) return;
  int transports = 0;
  ForEachLive(*minister->GetFleets(), [&](NavalUnit* fleet) { transports += fleet->CountTransports(); });
  const int allowed = transports == 0 ? 0 : transports <= 10 ? 1 : transports <= 20 ? 2 : transports <= 40 ? 3 : 4;
  const int running = minister->GetStagingGroupCount();
  if (running >= allowed) return;

  std::vector<Country*> enemies;
  for (uint32_t i = 1; i <= kRebels && i < static_cast<uint32_t>(kCountryCount); ++i)
    if (CountryTable[i] && country->IsAtWarWith(i)) enemies.push_back(CountryTable[i]);
  const CountryArea* allyInNeed = prefs.help_allies ? FindExpeditionaryTarget() : nullptr;

  // The armies that may go, best first.
  bool capitalFront = false;
  for (ListNode<Front*>* n = fronts.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && capitalArea && n->value->GetArea() == capitalArea) capitalFront = true;
  std::vector<std::pair<float, LandUnit*>> pool;
  ForEachLive(country->units, [&](Unit* u) {
    if (!u->IsLand() || u->GetCarrier() || u->IsInCombat() || u->retreat || u->location == 0) return;
    if (HasDivisionOfType(*u, kGarrison) || HasDivisionOfType(*u, kParatrooper)) return;
    bool locked = false;
    ForEachLive(u->divisions, [&](Division* d) { locked = locked || d->locked; });
    if (locked) return;
    if (const auto* agent = dynamic_cast<const CAIAgent*>(u->GetAIAgent());
        agent && (agent->IsFront() || agent->IsTransportMinister()))
      return;
    const Province* at = u->GetProvince();
    if (!at || at->BordersEnemy(false)) return;
    const Area* area = at->area_object;
    float score = 10.0f * static_cast<float>(area ? AIMapMemory::Of(area).garrisonLack : 0);
    score -= GetProvinceDistance(at->GetId(), 0);
    score -= u->GetAverageStrengthDeficit();
    ForEachLive(u->divisions, [&](Division* d) {
      if (d->type == kMarine) score += 100.0f;
      if (d->type == kMountain) score += 50.0f;
      if (d->type == kMilitia) score -= 50.0f;
      if (d->type == kCavalry) score -= 10.0f;
    });
    if (u->GetController() != country) score -= 100.0f;
    if (area && area == capitalArea) score += capitalFront ? -100.0f : 150.0f;
    pool.emplace_back(score, static_cast<LandUnit*>(u));
  });
  // Repeatedly the best of the rest; the first of equals.
  std::vector<InvasionArmy> candidates;
  while (!pool.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < pool.size(); ++i)
      if (pool[i].first > pool[best].first) best = i;
    candidates.push_back({pool[best].second, Divisions(pool[best].second)});
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best));
  }
  int available = 0;
  for (const InvasionArmy& c : candidates) available += c.divisions;

  const Province* hub = capitalArea ? GetProvince(static_cast<uint32_t>(capitalArea->hub)) : nullptr;
  if (!hub || !hub->GetPort()) return;
  const std::vector<int> home = SeaZonesOf(capitalArea);
  const bool production = GameRules.production != 0;

  Province* target = nullptr;
  float bestScore = kNoScore;
  for (Country* enemy : enemies) {
    ForEachLive(enemy->tracked_objects, [&](const void* o) {
      const CountryArea* area = TrackedArea(o);
      if (area->provinces.IsEmpty() || minister->HasArmyTargetingArea(area) || !Reachable(country, home, area)) return;
      const bool pocket = area->provinces.GetCount() == 1;
      ForEachLive(area->provinces, [&](Province* t) {
        if (!t->coastal || t->beaches <= 0) return;
        const bool island = t->IsIsland();
        if (island && GetProvinceValue(t) < 50.0f) return;
        if (minister->HasArmyTargeting(static_cast<int>(t->GetId()))) return;
        if (enemy->GetIndex() == kRebels && t->owner != country) return;
        int n = EstimateEnemyStrength(t);
        if (!production && n > 6 && available < n) n = n / 2 < 2 ? 1 : n / 2;
        if ((allyInNeed && n >= 4) || n > available || n / 2 > transports / (running + 1)) return;
        const int listed = prefs.GetTargetValue(static_cast<int32_t>(t->GetId()));
        if (listed < 0) return;
        float score = static_cast<float>(listed) / (prefs.base + 0.01f) + static_cast<float>(RandomBonus(prefs.random));
        const float d = hub->GetNavalDistance(t->GetId());
        if (d > prefs.max_distance) return;
        const int here = LandDivisionsIn(t);
        score -= d * prefs.distance * 10.0f;
        if (here > 0) score -= t->GetCoastalFortLevel() * prefs.coastal * 100.0f;
        if (island) score += (prefs.island - 1.0f) * 1000.0f;
        if (pocket) score += (prefs.pocket - 1.0f) * 1000.0f;
        score -= static_cast<float>(here) * prefs.enemy * 200.0f;
        score += Level(t->GetAirBase()) * prefs.air_base * 100.0f + Level(t->GetNavalBase()) * prefs.naval_base * 100.0f;
        for (int32_t i = 0; i < t->neighbour_count; ++i) {
          if (t->neighbours[i].kind == 4) continue;
          const Province* nb = GetProvince(static_cast<uint32_t>(t->neighbours[i].id));
          if (!nb || !nb->IsLand() || !nb->controller) continue;
          const Country* holder = nb->controller;
          if (!country->IsAtWarWith(holder->GetIndex())) {
            if (holder == country || holder->GetRelationFlag37(country->GetIndex())) return;
            continue;
          }
          score -= static_cast<float>(LandDivisionsIn(nb)) * prefs.adjacentenemy * 20.0f;
          score += Level(nb->GetAirBase()) * prefs.air_base * 20.0f + Level(nb->GetNavalBase()) * prefs.naval_base * 20.0f;
        }
        if (score > bestScore && NearestStagingDistance(t) <= prefs.max_staging_distance) {
          bestScore = score;
          target = t;
        }
      });
    });
  }
  if (!target) return;

  int need = EstimateEnemyStrength(target);
  if (!production && need > 3 && available < need) need = need / 2 > 1 ? need / 2 : 1;
  const Area* targetArea = target->area_object;
  if (need < 3 && targetArea && targetArea->provinces.GetCount() > 3 && available > 2 && transports > 2) need = 3;

  // The staging port.
  Province* staging = nullptr;
  float bestStaging = kNoScore;
  const int targetZone = SeaZone(target);
  for (const Country* side : SidesOf(country)) {
    ForEachLive(side->tracked_objects, [&](const void* o) {
      const CountryArea* area = TrackedArea(o);
      if (!Reachable(country, home, area)) return;
      ForEachLive(area->provinces, [&](Province* s) {
        if (!s->coastal || !s->GetNavalBase() || minister->IsStagingProvince(static_cast<int>(s->GetId()))) return;
        if (GetProvinceDistance(s->GetId(), target->GetId()) > prefs.max_staging_distance) return;
        if (!CanSail(country, SeaZone(s), targetZone)) return;
        float score = -s->GetNavalDistance(target->GetId());
        for (const InvasionArmy& c : candidates) {
          const Province* at = c.army->GetProvince();
          if (at == s)
            score += 2.0f * static_cast<float>(c.divisions);
          else if (at && at->area_object == area)
            score += static_cast<float>(c.divisions);
        }
        if (area == capitalArea) score += 3.0f;
        if (std::find(prefs.staging_provinces.begin(), prefs.staging_provinces.end(),
                      static_cast<int32_t>(s->GetId())) != prefs.staging_provinces.end())
          score += 7.0f;
        if (area->provinces.GetCount() == 1) score -= 4.0f;
        if (score > bestStaging) {
          bestStaging = score;
          staging = s;
        }
      });
    });
  }
  if (!staging) return;

  int assigned = 0;
  for (const InvasionArmy& c : candidates) {
    if (assigned >= need) break;
    LandUnit* army = c.army;
    assigned += c.divisions;
    army->invasionTarget = static_cast<int32_t>(target->GetId());
    army->stagingProvince = static_cast<int32_t>(staging->GetId());
    const Province* at = army->GetProvince();
    if (at != staging && at && at->area_object == staging->area_object) OrderUnitMove(army, staging, 0);
    minister->ReceiveArmy(army);
  }
  char line[512];
  std::snprintf(line, sizeof line, "%s initializing invasion of %s with %i (%i) divisions from %s", country->GetName(),
                target->GetName(), assigned, need, staging->GetName());
  LogInvasion(line);
}
