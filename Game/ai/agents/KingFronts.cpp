// The King's land fronts: which of its provinces face an enemy and which front holds each,
// how the land forces are shared between the fronts and the garrison, a front's urgent call
// for divisions, and the air base nearest a province. Every order is an event.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "core/Log.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "platform/GameRandom.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/PathSearch.h"
#include "world/Province.h"

using garrison::ForEachLive;

namespace {

constexpr int32_t kMaxFrontAge = 8640;      // a year of hourly ticks
constexpr int32_t kSettledFrontAge = 120;  // ticks before a front lends units to another
constexpr int32_t kParatrooperDivision = 6;
constexpr int32_t kGarrisonDivision = 9;
constexpr float kNoBestScore = 100000.0f;
constexpr int kTransportPlanType = 6;

int Divisions(const Unit* unit) { return unit ? static_cast<int>(unit->divisions.GetCount()) : 0; }

bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

template <class T>
std::vector<T*> Snapshot(const List<T*>& list) {
  std::vector<T*> out;
  ForEachLive(list, [&](T* value) { out.push_back(value); });
  return out;
}

const char* NameOf(const Country* country) { return country ? country->GetName() : ""; }

Area* AreaOf(const Province* province) { return province ? const_cast<Area*>(province->area_object) : nullptr; }

bool Contains(const AreaGroup* theatre, const Area* area) {
  if (!theatre || !area) return false;
  const CountryArea* own = const_cast<Area*>(area)->AsCountryArea();
  return own && theatre->areas.Contains(const_cast<CountryArea*>(own));
}

int ArmyDivisions(List<LandUnit*>* armies) {
  UnitList all;
  if (armies) ForEachLive(*armies, [&](LandUnit* u) { all.AddTail(u); });
  return static_cast<int>(all.GetTotalTransportWeight());
}

int ProvinceCount(const Front& front) { return front.GetProvinceCount(); }

bool IsEmpty(const Front& front) { return front.GetProvinceCount() == 0; }

// The province of a record drawn from the authority's generator; the front has provinces.
uint32_t DrawProvince(const Front& front) {
  const int pick = platform::AuthorityRand() % front.GetProvinceCount();
  int i = 0;
  uint32_t id = 0;
  ForEachLive(front.GetProvinces(), [&](FrontProvince* record) {
    if (i++ == pick) id = record->GetProvinceId();
  });
  return id;
}

int ArmyCount(Front& front) {
  int count = 0;
  if (List<LandUnit*>* armies = front.GetArmies()) ForEachLive(*armies, [&](LandUnit*) { ++count; });
  return count;
}

bool HasParatrooper(const Unit& unit) {
  bool found = false;
  ForEachLive(unit.divisions, [&](Division* d) { found = found || d->type == kParatrooperDivision; });
  return found;
}

bool IsTransportPlan(AIObject* agent) {
  auto* plan = dynamic_cast<CAIAgent*>(agent);
  return plan && plan->IsPlan() && plan->AsPlan()->GetPlanType() == kTransportPlanType;
}

bool LandPathAvoidsBareProvinces(Unit* unit, Province* from, Province* to) {
  LandPathStrategy path;
  return from && to && PathFinder::FindPath(path, unit, from, to) && !path.ContainsProvinceWithoutInfrastructure();
}

bool CanReachOverland(Unit* unit, Province* to) {
  LandPathStrategy path;
  Province* from = unit ? unit->GetProvince() : nullptr;
  return from && to && (from == to || PathFinder::FindPath(path, unit, from, to));
}

// The theatres each country's King last found wholly quiet (every province on no front and
// with no enemy beside it), by country index. Such a theatre is passed over while the stamp and
// the forgotten count stand and its lists of areas and provinces are as they were: list
// versions only grow, so their sum over the same areas tells of any change.
struct QuietTheatre {
  const AreaGroup* theatre = nullptr;
  uint64_t areas = 0;
  uint64_t provinces = 0;
  uint32_t stamp = 0;
  uint32_t forgotten = 0;
};

std::vector<std::vector<QuietTheatre>>& QuietTheatres() {
  static std::vector<std::vector<QuietTheatre>> byCountry(kCountryCount);
  return byCountry;
}

uint64_t ProvinceListVersions(const AreaGroup& theatre) {
  uint64_t sum = 0;
  ForEachLive(theatre.areas, [&](CountryArea* a) { sum += a->provinces.GetVersion(); });
  return sum;
}

}  // namespace

// ---- Fronts of the King

Front* King::FindOwnFront(const AIObject* object) const {
  if (!object) return nullptr;
  for (ListNode<Front*>* n = fronts.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && static_cast<const AIObject*>(n->value) == object) return n->value;
  return nullptr;
}

bool King::IsHeldByOwnFront(const Province& province) const {
  // A province names the one front holding it.
  const Front* f = FindOwnFront(AIMapMemory::Of(province).front);
  return f && f->GetArea() == province.area_object && f->FindProvince(province.GetId());
}

int King::CountFrontDivisions(const Area* area) const {
  int sum = 0;
  ForEachLive(fronts, [&](Front* f) {
    if (area && f->GetArea() == area) sum += ArmyDivisions(f->GetArmies());
  });
  return sum;
}

Front* King::CreateFront(Province* first) { return first ? Front::Open(this, {first->GetId()}) : nullptr; }

void King::DissolveFront(Front* front) {
  if (!front) return;
  fronts.Remove(front);
  if (List<LandUnit*>* armies = front->GetArmies())
    for (LandUnit* army : Snapshot(*armies)) ReceiveArmy(army);
  if (front->IsActive()) front->Cancel();
}

// ---- Rebuilding the fronts

void King::RebuildFronts() {
  if (!country) return;
  // The theatres are the country's area groups, rebuilt with every change of control areas.
  RepairArmyOwnership();
  if (IsMilitaryControlled()) return;
  if (!CheckFronts()) return;
  for (AreaGroup* theatre : Snapshot(country->area_groups))
    if (theatre->ChooseLeadCountry(country) == country->GetIndex()) BuildFrontsIn(*theatre);
}

void King::RepairArmyOwnership() {
  for (Unit* unit : Snapshot(country->units)) {
    if (!unit->IsLand() || !Alive(unit)) continue;
    auto* agent = dynamic_cast<CAIAgent*>(unit->GetAIAgent());
    if (!agent) continue;
    auto* army = static_cast<LandUnit*>(unit);
    if (agent->IsFinished() || !agent->IsActive()) {
      ReceiveArmy(army);
    } else if (List<LandUnit*>* armies = agent->GetArmies(); armies && !armies->Contains(army)) {
      armies->AddTail(army);
    }
  }
}

bool King::CheckFronts() {
  std::vector<Front*> splinters;
  for (Front* front : Snapshot(fronts)) {
    if (!fronts.Contains(front)) continue;
    if (front->IsBusy()) return false;
    if (IsEmpty(*front) || front->GetTickCount() > kMaxFrontAge) {
      DissolveFront(front);
      continue;
    }
    for (FrontProvince* record : Snapshot(front->GetProvinces())) {
      const uint32_t id = record->GetProvinceId();
      Province* p = GetProvince(id);
      const Area* area = AreaOf(p);
      AreaGroup* theatre = nullptr;
      ForEachLive(country->area_groups, [&](AreaGroup* g) {
        if (Contains(g, area)) theatre = g;
      });
      if (!theatre) {
        front->RemoveProvince(id);
        if (IsEmpty(*front)) {
          DissolveFront(front);
          break;
        }
        continue;
      }
      if (theatre->ChooseLeadCountry(country) != country->GetIndex() && !front->IsBusy()) {
        DissolveFront(front);
        break;
      }
      if (Contains(theatre, front->GetArea())) continue;
      // The front has splintered: the province goes to a front of its own area.
      Front* piece = nullptr;
      for (Front* s : splinters)
        if (s->GetArea() == area) piece = s;
      front->RemoveProvince(id);
      if (!piece) {
        AILog("%s creates a new front from splintered front.", NameOf(country));
        piece = CreateFront(p);
        if (!piece) continue;
        splinters.push_back(piece);
      } else {
        piece->AddProvince(id);
      }
      if (List<LandUnit*>* armies = front->GetArmies())
        for (LandUnit* army : Snapshot(*armies))
          if (p && army->location == p->GetId()) HandOverUnit(piece, army);
    }
  }
  return true;
}

void King::BuildFrontsIn(AreaGroup& theatre) {
  const uint32_t self = country->GetIndex();
  std::vector<QuietTheatre>* quietTheatres =
      self < static_cast<uint32_t>(kCountryCount) ? &QuietTheatres()[self] : nullptr;
  const auto findKnown = [&]() -> QuietTheatre* {
    if (quietTheatres)
      for (QuietTheatre& q : *quietTheatres)
        if (q.theatre == &theatre) return &q;
    return nullptr;
  };
  const QuietTheatre* known = findKnown();
  const uint32_t startStamp = QuietProvinces::Stamp();
  const uint32_t startForgotten = QuietProvinces::Forgotten();
  const uint64_t areasVersion = theatre.areas.GetVersion();
  const uint64_t provincesVersion = ProvinceListVersions(theatre);
  if (known && known->stamp == startStamp && known->forgotten == startForgotten &&
      known->areas == areasVersion && known->provinces == provincesVersion)
    return;
  // The theatre's provinces area by area, as AreaGroup::CollectProvinces lists them, taken
  // before the loop changes the fronts; the room is kept from one theatre to the next.
  std::vector<Province*>& theatreProvinces = theatreScratch;
  theatreProvinces.clear();
  ForEachLive(theatre.areas, [&](CountryArea* a) {
    ForEachLive(a->provinces, [&](Province* p) { theatreProvinces.push_back(p); });
  });
  // A province's id from its place in the array, so that a quiet one's record is not read.
  const auto idOf = [](const Province* p) -> uint32_t {
    const auto offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(ProvinceArray);
    const size_t index = offset / sizeof(Province);
    return index < ProvinceArraySize && offset % sizeof(Province) == 0 ? static_cast<uint32_t>(index)
                                                                       : kProvinceCount;
  };
  const auto quiet = [&](const Province* p) { return QuietProvinces::IsQuiet(idOf(p), self); };
  // Whether every province was quiet or found so in this pass.
  bool allQuiet = true;
  // Nothing below changes the list: the provinces a few places ahead are asked for while one
  // is handled, and their neighbours two places ahead.
  const auto first = [&](const Province* p) {
    if (!quiet(p)) FrontProvince::PrefetchForFrontLine(p);
  };
  const auto second = [&](const Province* p) {
    if (!quiet(p)) FrontProvince::PrefetchNeighbours(p);
  };
  for (size_t i = 0; i < theatreProvinces.size(); ++i) {
    garrison::PrefetchAhead(theatreProvinces, i, first, second);
    Province* const p = theatreProvinces[i];
    // On no front, no enemy beside it, and nothing it depends on changed: as before, the steps
    // below would do nothing.
    if (quiet(p)) continue;
    const uint32_t stamp = QuietProvinces::Stamp();
    // 1. The province's own front.
    if (AIMapMemory::Of(p).front) {
      Front* own = FindOwnFront(AIMapMemory::Of(p).front);
      if (!own) {
        auto* other = dynamic_cast<Front*>(AIMapMemory::Of(p).front);
        if (other && !other->IsActive()) {
          AIMapMemory::Of(p).front = nullptr;
        } else if (other && !other->IsBusy()) {
          other->RemoveProvince(p->GetId());
          AIMapMemory::Of(p).front = nullptr;
        }
      }
    }
    // 2. Whether the province faces an enemy, and the neighbouring fronts. Most provinces
    // face none: their neighbours' fronts, which only the faces ones use, are not looked at.
    bool enemyFree = false;
    if (!FrontProvince::IsFrontLine(*p, *country, enemyFree)) {
      DropFrontProvince(p);
      // No front of ours holds it now; none other may name it either.
      if (enemyFree && !AIMapMemory::Of(p).front && QuietProvinces::Stamp() == stamp)
        QuietProvinces::NoteQuiet(idOf(p), self, stamp);
      else
        allQuiet = false;
      continue;
    }
    allQuiet = false;
    std::vector<Front*> noted;
    garrison::ForEachPassableNeighbour(p, [&](Province& n) {
      if (n.IsSea() || noted.size() >= 3) return;
      Front* f = FindOwnFront(AIMapMemory::Of(n).front);
      if (f && f->IsActive() && std::find(noted.begin(), noted.end(), f) == noted.end()) noted.push_back(f);
    });
    // 3. A province without a front takes a neighbour's or a new one.
    Front* used = FindOwnFront(AIMapMemory::Of(p).front);
    if (!used && !AIMapMemory::Of(p).front) {
      used = noted.empty() ? nullptr : noted.front();
      if (used) {
        used->AddProvince(p->GetId());
      } else {
        AILog("%s creates a new front.", NameOf(country));
        used = CreateFront(p);
        if (!used) continue;
      }
      AILog("%s adds province %s to a front.", NameOf(country), p->GetName());
      AssignUnitsNear(used, p);
    }
    // 4. Fronts meeting here become one.
    Front* survivor = used ? used : (noted.empty() ? nullptr : noted.front());
    for (Front* other : noted) {
      if (!survivor || other == survivor || !fronts.Contains(other) || !fronts.Contains(survivor)) continue;
      survivor = JoinFronts(survivor, other);
    }
  }
  if (!quietTheatres) return;
  QuietTheatre* entry = findKnown();
  if (!allQuiet || QuietProvinces::Stamp() != startStamp || QuietProvinces::Forgotten() != startForgotten ||
      theatre.areas.GetVersion() != areasVersion || ProvinceListVersions(theatre) != provincesVersion) {
    if (entry) entry->stamp = 0;
    return;
  }
  if (!entry) {
    // Theatres gone leave entries that never match again: a country has few at a time.
    if (quietTheatres->size() >= 32) quietTheatres->clear();
    entry = &quietTheatres->emplace_back();
  }
  *entry = QuietTheatre{&theatre, areasVersion, provincesVersion, startStamp, startForgotten};
}

void King::AssignUnitsNear(Front* front, Province* p) {
  const auto offer = [&](Province& where) {
    if (UnitStack* units = where.GetUnits())
      for (Unit* unit : Snapshot(*units)) {
        if (!unit->IsLand() || !Alive(unit) || unit->owner != country || unit->HasGarrison() ||
            unit->HasLockedDivision() || HasParatrooper(*unit))
          continue;
        auto* agent = dynamic_cast<CAIAgent*>(unit->GetAIAgent());
        if (agent && agent->IsFront()) continue;
        AILog("%s assigns unit %s to a front.", NameOf(country), unit->GetName());
        if (agent)
          agent->HandOverUnit(front, unit);
        else
          front->ReceiveUnit(unit);
      }
  };
  offer(*p);
  garrison::ForEachPassableNeighbour(p, offer);
}

Front* King::JoinFronts(Front* first, Front* second) {
  // The front with fewer divisions goes into the other; on a tie the first does.
  Front* keep = second;
  Front* gone = first;
  if (ArmyDivisions(second->GetArmies()) < ArmyDivisions(first->GetArmies())) std::swap(keep, gone);
  fronts.Remove(gone);
  keep->JoinFront(gone);
  return keep;
}

void King::DropFrontProvince(Province* p) {
  // Most provinces asked about are on no front: those need no copy of the list.
  bool held = false;
  ForEachLive(fronts, [&](Front* front) { held = held || front->FindProvince(p->GetId()); });
  if (!held) return;
  for (Front* front : Snapshot(fronts)) {
    if (!front->FindProvince(p->GetId())) continue;
    front->RemoveProvince(p->GetId());
    if (AIMapMemory::Of(p).front == front) AIMapMemory::Of(p).front = nullptr;
    AILog("%s: Province %s is no longer in the front.", country->tag, p->GetName());
    if (!IsEmpty(*front)) continue;
    AILog("\t\tFront is now of 0 size and is deleted.");
    AILog("\t\t%d armies are returned to the King.", ArmyCount(*front));
    DissolveFront(front);
  }
}

// ---- Sharing the land forces

void King::DeployToFronts() {
  lentUnits.clear();
  if (!country || !garrison || !garrison->IsActive()) return;
  for (AreaGroup* theatre : Snapshot(country->area_groups)) {
    // The groups are rebuilt when control changes: a unit placed below may change them.
    if (!country->area_groups.Contains(theatre)) continue;
    DeployInTheatre(*theatre);
  }
}

void King::DeployInTheatre(AreaGroup& theatre) {
  const uint32_t defender = theatre.ChooseLeadCountry(country);
  const bool ownDefence = defender == country->GetIndex();
  const bool atRisk = theatre.BordersWarEnemy();
  TheatreShares shares;
  for (CountryArea* area : Snapshot(theatre.areas)) DeployInArea(theatre, *area, ownDefence, shares);
  const float total = shares.garrison + shares.fronts;
  if (!atRisk) return;
  if (!ownDefence) {
    Country* d = defender < static_cast<uint32_t>(kCountryCount) ? CountryTable[defender] : nullptr;
    if (d && d != country) LendTo(theatre, *d);
    return;
  }
  BalanceFronts(shares, total);
}

void King::DeployInArea(AreaGroup& theatre, CountryArea& area, bool ownDefence, TheatreShares& shares) {
  const GameDate today = GetGameDate();
  const CountryArea* capitalArea = country->GetCapitalArea();
  // 1. Airlift needs a base here and room in some air unit.
  bool baseHere = false;
  ForEachLive(area.provinces, [&](Province* p) { baseHere = baseHere || p->GetAirBase(); });
  // Without a base the room is not asked: the walk reads every unit of the country.
  bool room = false;
  if (baseHere)
    ForEachLive(country->units, [&](Unit* u) {
      if (room) return;
      if (const AirUnit* air = u->AsAirUnit()) room = air->GetTransportRoom() > 0;
    });
  const bool airlift = baseHere && room;
  // 3. The pool's land divisions for this area.
  std::vector<Division*> deployable;
  ForEachLive(country->division_pool, [&](Division* d) {
    if (d->type == kNoDivisionType || d->locked || !d->IsArmy()) return;
    const Province* to = d->redeployTarget > 0 ? GetProvince(static_cast<uint32_t>(d->redeployTarget)) : nullptr;
    if (d->date.IsAfter(today)) {
      if (to && to->area_object == &area && !to->IsCanalClosedTo(country)) ++shares.incoming;
    } else if (!to) {
      if (&area == capitalArea) deployable.push_back(d);
    } else if (to->area_object == &area || (to->area_object && area.FindLink(to->area_object))) {
      deployable.push_back(d);
    }
  });
  // 4. The King's own armies here.
  for (LandUnit* army : Snapshot(armies)) {
    Province* at = army->GetProvince();
    if (!Alive(army) || !at || at->area_object != &area) continue;
    const bool idle = !army->IsMoving() && !army->GetCarrier() && !army->IsInCombat() && !army->retreat;
    if (airlift && idle && Divisions(army) > 1) SplitOffParatroopers(army);
    if (!Alive(army) || army->GetAIAgent() != this) continue;
    if (army->IsAllParatroopers() && !army->retreat && at->BordersEnemy(false)) {
      // Kept by the King for the air: a hand-over below would halt the march.
      if (Province* base = FindNearestAirBase(static_cast<int>(army->location)))
        if (OrderUnitMove(army, base, 0) == 0) continue;
    }
    Front* front = FindOwnFront(AIMapMemory::Of(at).front);
    if (ownDefence && !army->HasGarrison() && !army->HasLockedDivision() && front && front->IsActive() &&
        !IsEmpty(*front)) {
      HandOverUnit(front, army);
    } else if (!army->HasLockedDivision()) {
      HandOverUnit(garrison, army);
    }
  }
  // 5. The fronts of the theatre, each once. Measuring a front leaves the list as it is.
  ForEachLive(fronts, [&](Front* front) {
    if (IsEmpty(*front) || !Contains(&theatre, front->GetArea())) return;
    if (std::find(shares.collected.begin(), shares.collected.end(), front) != shares.collected.end()) return;
    shares.collected.push_back(front);
    shares.offensive = shares.offensive || front->IsOffensive();
    shares.fronts += static_cast<float>(ArmyDivisions(front->GetArmies()));
    front->Refresh();
  });
  // 6. The garrison's share of the area, and the pool's divisions put on the map.
  if (area.GetController() != country) return;
  LandUnit* chosen = nullptr;
  float nearest = 1000.0f;
  const uint32_t supplyCapital = country->GetSupplyCapital();
  // Read only: the garrison's list stays as it is.
  ForEachLive(*garrison->GetArmies(), [&](LandUnit* army) {
    const Province* at = army->GetProvince();
    if (!Alive(army) || !at || at->area_object != &area || !at->CanBeSupplied(country)) return;
    shares.garrison += static_cast<float>(Divisions(army));
    if (deployable.empty() || army->HasGarrison() || army->GetController() != country) return;
    const uint32_t from = army->IsMoving() ? army->GetDestination() : army->location;
    const float d = GetProvinceDistance(from, supplyCapital);
    if (d < nearest) {
      nearest = d;
      chosen = army;
    }
  });
  for (Division* division : deployable) {
    LandUnit* into = chosen;
    if (division->type == kGarrisonDivision || !into) {
      into = nullptr;
      const Province* capital = country->GetCapitalProvince();
      const Province* place = &area == capitalArea && capital && capital->controller == country
                                  ? capital
                                  : area.GetFirstProvince();
      if (place && place->GetId() > 0 && country->controlled_provinces.Contains(place->GetId()) &&
          place->CanBeSupplied(country))
        into = garrison->CreateArmy(static_cast<int>(place->GetId()), country);
      if (into) chosen = into;
    }
    if (!into) continue;
    AILog("%s deploys %s in province %d.", NameOf(country), division->GetName(), static_cast<int>(into->location));
    PostAddDivision(*country->GetTypedId(), *into->GetTypedId(), division);
    shares.garrison += 1.0f;
  }
}

void King::SplitOffParatroopers(LandUnit* army) {
  std::vector<Division*> paratroopers;
  ForEachLive(army->divisions, [&](Division* d) {
    if (d->type == kParatrooperDivision) paratroopers.push_back(d);
  });
  for (Division* d : paratroopers) {
    if (Divisions(army) < 2) break;
    const TypedId id = NewTypedId();
    country->PostCreateArmy(id, army->location, kNullId, "");
    auto* part = dynamic_cast<LandUnit*>(dynamic_cast<Unit*>(FindObject(id)));
    if (!part) continue;
    PostAddDivision(*country->GetTypedId(), id, d);
    ReceiveArmy(part);
    if (Province* base = FindNearestAirBase(static_cast<int>(part->location))) OrderUnitMove(part, base, 0);
  }
}

void King::LendTo(AreaGroup& theatre, Country& d) {
  const AIPreferences* prefs = country->ai_preferences;
  const uint32_t own = country->GetIndex();
  if ((prefs && std::find(prefs->no_exp_forces_to.begin(), prefs->no_exp_forces_to.end(), d.GetIndex()) !=
                    prefs->no_exp_forces_to.end()) ||
      d.dont_want_exp_forces[own] != 0)
    return;
  const int limit = GetExpeditionaryLimit();
  CountryArea* capitalArea = country->GetCapitalArea();
  bool anyWarArea = false;
  ForEachLive(country->tracked_objects, [&](const void* o) { anyWarArea = anyWarArea || TrackedArea(o)->BordersWarEnemy(); });
  for (Unit* unit : Snapshot(country->units)) {
    if (expeditionaryWeight >= limit) return;
    Province* at = unit->GetProvince();
    // As when units are turned over: none that would carry the lent divisions past the limit.
    if (!unit->IsLand() || !Alive(unit) || !at || unit->location == 0 || unit->HasGarrison() ||
        expeditionaryWeight + Divisions(unit) > limit)
      continue;
    auto* agent = dynamic_cast<CAIAgent*>(unit->GetAIAgent());
    if (agent && agent != this && !agent->IsGarrison()) continue;
    if (!Contains(&theatre, at->area_object)) continue;
    if (capitalArea && at->area_object == capitalArea && !capitalArea->BordersWarEnemy()) {
      if (anyWarArea && AIMapMemory::Of(capitalArea).garrisonLack >= 0) continue;
      AIMapMemory::Of(capitalArea).garrisonLack += Divisions(unit);
    }
    expeditionaryWeight += Divisions(unit);
    AILog("%s turns '%s' over to %s", NameOf(country), unit->GetName(), d.GetName());
    country->PostSetUnitControl(unit, &d);
    lentUnits.push_back(*unit->GetTypedId());
  }
}

void King::BalanceFronts(TheatreShares& shares, float total) {
  const AIPreferences* prefs = country->ai_preferences;
  const float maxGarrison = prefs ? prefs->max_garrison_prop : 0.2f;
  const float minGarrison = prefs ? prefs->min_garrison_prop : 0.1f;
  const auto ratioFor = [&](Front& f) {
    const int32_t enemy = f.GetEnemyCountry();
    const bool exists = enemy >= 0 && enemy < kCountryCount && CountryTable[enemy];
    const uint32_t asked = exists && !f.IsOffensive() ? static_cast<uint32_t>(enemy) : country->GetIndex();
    float m = prefs ? prefs->GetMaxFrontRatio(asked) : 4.0f;
    if (shares.offensive) m *= f.IsOffensive() ? 1.25f : 0.5f;
    return m;
  };
  const auto baseOf = [](Front& f, int extra) {
    return std::max({1.0f, static_cast<float>(f.GetEnemyDivisions()), static_cast<float>(ProvinceCount(f) + extra)});
  };
  // Where to start: the emptiest front, halfway to full; a front already full is not taken.
  float lowest = 1.0f;
  float reference = 0.0f;
  for (Front* f : shares.collected) {
    if (IsEmpty(*f)) continue;
    const float fill = static_cast<float>(f->GetDivisionCount()) / baseOf(*f, 2) / ratioFor(*f);
    if (fill < lowest) {
      lowest = fill;
      reference = static_cast<float>(f->GetDivisionCount());
    }
  }
  float t = 1.0f - (1.0f - lowest) * 0.5f;
  float s = std::max(reference, 1.0f);
  // 1. Over-supplied fronts give units to the garrison.
  for (Front* f : shares.collected) {
    if (!fronts.Contains(f) || f->GetDivisionCount() <= ProvinceCount(*f)) continue;
    const float b = baseOf(*f, 2);
    const float m = ratioFor(*f);
    while (f->GetCommittedStrength() / b >= m * t * 1.2f + 1.0f && ArmyCount(*f) > ProvinceCount(*f)) {
      Unit* unit = f->SelectArmyToRelease();
      if (!unit || !unit->IsLand() || !HandOverUnit(garrison, unit) || unit->GetAIAgent() == f) break;
      const float divisions = static_cast<float>(Divisions(unit));
      t += std::min(divisions / s, 1.0f);
      s += divisions;
      shares.garrison += divisions;
    }
  }
  // 2. Under-supplied fronts take divisions from the garrison.
  for (Front* f : shares.collected) {
    if (!fronts.Contains(f) || IsEmpty(*f)) continue;
    const float b = baseOf(*f, 2);
    const float m = ratioFor(*f);
    const float strength = static_cast<float>(f->GetDivisionCount());
    if (!(strength / b < m * t * 0.95f)) continue;
    const int missing = static_cast<int>(m * b - strength);
    const int provinces = ProvinceCount(*f);
    // No forces in the theatre at all: nothing to spare, rather than a share of nothing.
    const float share = total > 0.0f ? shares.garrison / total : 0.0f;
    const int cap = strength >= static_cast<float>(provinces)
                        ? static_cast<int>((share - maxGarrison) * shares.garrison)
                        : std::min(provinces - static_cast<int>(strength), static_cast<int>(shares.garrison));
    const int n = std::min(missing, cap);
    if (n < 1) break;
    List<LandUnit*> released;
    garrison->PickArmies(n, static_cast<int>(f->GetProvinces().GetHead()->value->GetProvinceId()), &released);
    for (LandUnit* army : Snapshot(released)) {
      if (!Alive(army)) continue;
      shares.garrison -= static_cast<float>(Divisions(army));
      SendToFront(f, army);
    }
  }
  // 3. Too little at home: the fullest fronts give units back.
  if (!(total > 0.0f) || !((static_cast<float>(shares.incoming) + shares.garrison) / total < minGarrison)) return;
  for (size_t guard = 0; guard < armies.GetCount() + country->units.GetCount(); ++guard) {
    Front* fullest = nullptr;
    float best = 0.0f;
    for (Front* f : shares.collected) {
      if (!fronts.Contains(f)) continue;
      const float fill = static_cast<float>(f->GetDivisionCount()) / baseOf(*f, 0);
      if (!fullest || fill > best) {
        fullest = f;
        best = fill;
      }
    }
    if (!fullest || best < 0.75f) return;
    Unit* unit = fullest->SelectArmyToRelease();
    if (!unit || !unit->IsLand() || !HandOverUnit(garrison, unit) || unit->GetAIAgent() == fullest) return;
    shares.garrison += static_cast<float>(Divisions(unit));
    if (shares.garrison / total >= minGarrison) return;
  }
}

void King::SendToFront(Front* front, LandUnit* army) {
  if (!front || !army || IsEmpty(*front)) return;
  Province* target = GetProvince(DrawProvince(*front));
  if (!HandOverUnit(front, army) || !target) return;
  if (!CanReachOverland(army, target) ||
      !country->PostRedeployUnit(army, static_cast<uint16_t>(target->GetId())))
    front->OrderUnitMove(army, target, 0);
}

// ---- A front's urgent call

int King::ServeFrontRequest(int divisions, Front* front, int provinceId) {
  if (!country || !front) return 0;
  if (IsAILogHeard())
    AILog("%s: Front %s urgently requests %d more divisions.", NameOf(country),
          front->GetProvinceNames().c_str(), divisions);
  Province* target = GetProvince(static_cast<uint32_t>(provinceId));
  const Area* area = AreaOf(target);
  if (!area) return 0;
  int all = 0, held = 0;
  ForEachLive(country->units, [&](Unit* u) {
    if (!u->IsLand() || u->location == 0 || AreaOf(u->GetProvince()) != area) return;
    all += Divisions(u);
    if (garrison && u->GetAIAgent() == garrison) held += Divisions(u);
  });
  if (all == 0) return 0;
  const float minGarrison = country->ai_preferences ? country->ai_preferences->min_garrison_prop : 0.1f;
  int given = 0;
  std::vector<Unit*> taken;
  while (given < divisions) {
    // A front without provinces has none to draw: the target stands in for them.
    const uint32_t reference = IsEmpty(*front) ? target->GetId() : DrawProvince(*front);
    Unit* best = nullptr;
    float bestScore = kNoBestScore;
    std::string holder;
    for (Unit* u : Snapshot(country->units)) {
      Province* at = u->GetProvince();
      const int size = Divisions(u);
      if (!u->IsLand() || !Alive(u) || u->GetCarrier() || u->retreat || !at || AreaOf(at) != area || size < 1 ||
          u->GetAIAgent() == front || size + given > divisions || u->HasGarrison() || u->HasLockedDivision() ||
          std::find(taken.begin(), taken.end(), u) != taken.end())
        continue;
      float score = GetProvinceDistance(reference, u->location);
      if (IsTransportPlan(u->GetAIAgent())) score += 20.0f;
      if (u->IsAllParatroopers() && FindNearestAirBase(static_cast<int>(u->location))) score += 40.0f;
      std::string from = "an other agent";
      if (garrison && u->GetAIAgent() == garrison) {
        // Whole divisions: only an area the garrison holds alone offers its units this way.
        const bool spare = static_cast<float>(held / all) > minGarrison;
        if (!spare && !(front->GetDivisionCount() < 2 * ProvinceCount(*front))) continue;
        from = "Garrison";
      } else if (Front* other = FindOwnFront(u->GetAIAgent())) {
        score += 100.0f;
        const int left = other->GetDivisionCount() - size;
        if (other->GetTickCount() < kSettledFrontAge || other->GetEnemyRatio() * 1.25f > front->GetEnemyRatio() ||
            left < ProvinceCount(*other) || (at->BordersEnemy(false) && other->CountIdleUnitsIn(u->location) < 2))
          continue;
        if (ProvinceCount(*front) <= front->GetDivisionCount()) {
          const float ours = static_cast<float>(front->GetEnemyDivisions()) /
                             std::max(static_cast<float>(front->GetDivisionCount()), 0.00001f);
          const float theirs =
              static_cast<float>(other->GetEnemyDivisions()) / std::max(static_cast<float>(left), 0.00001f);
          if (ours < theirs) continue;
        }
        // The names only for the trace.
        from = IsAILogHeard() ? std::string("Front ") + other->GetProvinceNames() : "Front";
      }
      if (!(score < bestScore)) continue;
      if (!at->HasNoInfrastructure() && at != target && !LandPathAvoidsBareProvinces(u, at, target)) continue;
      best = u;
      bestScore = score;
      holder = from;
    }
    if (!best) break;
    AILog("%s: Unit %s (%d divs) in %s belonging to %s given to requesting agent.", NameOf(country), best->GetName(),
          Divisions(best), best->GetProvince()->GetName(), holder.c_str());
    given += Divisions(best);
    taken.push_back(best);
    if (IsTransportPlan(best->GetAIAgent())) dynamic_cast<CAIAgent*>(best->GetAIAgent())->Cancel();
    const bool redeployed = CanReachOverland(best, target) &&
                            country->PostRedeployUnit(best, static_cast<uint16_t>(target->GetId()));
    if (!redeployed && HandOverUnit(front, best)) front->OrderUnitMove(best, target, 0);
  }
  return given;
}

// ---- Air bases

Province* King::FindNearestAirBase(int provinceId) const {
  const Province* from = GetProvince(static_cast<uint32_t>(provinceId));
  const Area* area = AreaOf(from);
  if (!area) return nullptr;
  Province* best = nullptr;
  float bestScore = 1000000.0f;
  ForEachLive(area->provinces, [&](Province* p) {
    if (!p->GetAirBase()) return;
    float score = p == from ? -1.0f : GetProvinceDistance(p->GetId(), from->GetId());
    if (p->BordersEnemy(false)) score += 15.0f;
    if (score < bestScore) {
      bestScore = score;
      best = p;
    }
  });
  return best;
}
