// The front's management pass: what each province holds and faces, the call for help, the
// free armies' orders and the spreading of divisions over the line.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ai/agents/King.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/FrontUnits.h"
#include "core/Log.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/FrontPrefs.h"
#include "country/WarRecord.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/Province.h"

using namespace frontunits;

namespace {

constexpr int32_t kTerrainPlains = 0;
constexpr int32_t kMechanized = 3, kLightArmor = 4, kBergsjaeger = 8;

// Most provinces and units asked about are the country's own: never at war with itself.
bool AtWarWith(const Country& country, const Country* other) {
  return other && other != &country && IsAtWarRecord(country, other->GetIndex());
}

// The war flag of the country's relation entry for the unit's owner.
bool OwnerAtWar(const Country& country, const Unit& unit) {
  return unit.owner && country.relations.Get(unit.owner->GetIndex()).war != 0;
}

bool SameAlliance(const Country& country, const Country* other) {
  return other && country.GetRelationFlag37(other->GetIndex());
}

// The value depends on the province it is asked for, so an army that changes province is valued
// twice: Distribute takes off its value in the old province and adds its value in the new one.
float DefenceValue(const Unit* unit, uint32_t province) {
  return Front::GetUnitCombatValue(unit, false, true, province, false);
}

bool IsArmour(int32_t type) { return type == kMechanized || type == kLightArmor || type == kArmor; }

// How well the division suits the province it goes to; the donor's side counts the other way.
float TerrainFit(const Division& d, const Province& p) {
  // The points are on the scale of the organisation percentage they are added to. Armour going
  // from plains to mountains gets -60 - 50 = -110, so even at full organisation it totals -10,
  // below the starting score of -1, and isn't picked. The other way round it gains 110.
  if (d.type == kBergsjaeger) return p.IsHills() ? 30.0f : p.IsMountain() ? 50.0f : 0.0f;
  if (!IsArmour(d.type)) return 0.0f;
  if (p.IsMountain() || p.IsJungle() || p.IsMarsh()) return -60.0f;
  return p.terrain == kTerrainPlains ? 50.0f : 0.0f;
}

bool FacesOnlyRoadlessEnemies(const Province& p, const Country& country) {
  bool any = false, roaded = false;
  garrison::ForEachPassableNeighbour(&p, [&](Province& n) {
    if (n.IsSea() || !AtWarWith(country, n.controller)) return;
    any = true;
    roaded = roaded || !n.HasNoInfrastructure();
  });
  return any && !roaded;
}

}  // namespace

int32_t Front::GetProvinceCap() { return static_cast<int32_t>(GetMiscCombat(26) * GetMiscCombat(38)); }

// Asks for a quarter of the present divisions, at least two, and for more if the provinces would
// still outnumber them. 20 divisions on 12 provinces ask for 5; 4 divisions on 10 provinces would
// reach just 6 with the minimum, so they ask for 6.
int32_t Front::PanicRequest(int32_t ownDivisions, int32_t provinceCount) {
  int32_t n =
      std::max<int32_t>(2, static_cast<int32_t>(std::lrint(static_cast<float>(ownDivisions) * 0.25f)));
  if (ownDivisions + n < provinceCount) n = provinceCount - ownDivisions;
  return n;
}

void Front::Manage() {
  if (!country) return;
  const TickAnswers answers(*this);
  busy = 1;
  friendlyNeighbourCount = 0;
  defenceStrength = threatStrength = 0.0f;
  enemyDivisions = 0;
  holdLine = 0;
  facesHuman = 0;
  if (!enemyProvinces.IsEmpty() || !managed) {
    ManageReserves();
  } else {
    reservedArmyIds.RemoveAll();
    rearHQCounts.clear();
  }
  // Ids, not pointers: the merges below may end an army.
  std::vector<TypedId>& free = freeScratch;
  free.clear();
  garrison::ForEachLive(armies, [&](LandUnit* army) {
    if (Alive(army) && army->owner == country && !reservedArmyIds.Contains(*army->GetTypedId()))
      free.push_back(*army->GetTypedId());
  });
  while (ListNode<FrontProvince*>* n = enemyProvinces.GetHead()) {
    FrontProvince* record = n->value;
    enemyProvinces.RemoveNode(n);
    if (record) spareEnemyRecords.push_back(record);
  }
  // The enemy provinces recorded so far, by province id.
  enemyIds.clear();
  float sumThreat = 0.0f, sumEffectiveThreat = 0.0f, sumValue = 0.0f;
  // Measuring leaves the list alone: the provinces a few places ahead are asked for while one is
  // measured, and what they lead to two places ahead.
  const std::vector<FrontProvince*>& measured = SnapshotInto(provinces, measuredScratch);
  const auto first = [](const FrontProvince* r) {
    if (const Province* p = GetProvince(r->GetProvinceId())) FrontProvince::PrefetchForMeasure(p);
  };
  const auto second = [](const FrontProvince* r) {
    if (const Province* p = GetProvince(r->GetProvinceId())) FrontProvince::PrefetchMeasureLeads(p);
  };
  for (size_t i = 0; i < measured.size(); ++i) {
    garrison::PrefetchAhead(measured, i, first, second);
    FrontProvince* const record = measured[i];
    if (!FindProvince(record->GetProvinceId())) continue;
    MeasureProvince(*record, sumThreat, sumEffectiveThreat, sumValue);
    MergeArmies(*record);
  }
  // Flank threats: an exposed neighbour doubles the threat once for each such neighbour. Only
  // whether the linked areas hold more than three provinces matters, so the sum stops there
  // rather than read every linked area's record.
  int32_t aroundArea = 0;
  if (const Area* a = GetArea())
    for (const ListNode<AreaLink*>* n = a->links.GetHead(); n && aroundArea <= 3; n = n->next)
      if (!n->deleted && n->value && n->value->area)
        aroundArea += static_cast<int32_t>(n->value->area->provinces.GetCount());
  if (aroundArea > 3)
    garrison::ForEachLive(provinces, [&](FrontProvince* record) {
      garrison::ForEachLive(record->neighbours, [&](FrontSector* s) {
        if (auto* n = static_cast<FrontProvince*>(s); n->exposed) {
          record->effectiveThreat *= 2.0f;
          record->flankThreat = 1;
        }
      });
    });

  int32_t poolDivisions = 0;
  garrison::ForEachLive(country->division_pool, [&](Division* d) {
    if (d->redeployTarget > 0 && HasProvince(static_cast<uint32_t>(d->redeployTarget))) ++poolDivisions;
  });
  int32_t ownDivisions = poolDivisions;
  garrison::ForEachLive(armies, [&](LandUnit* army) { ownDivisions += Divisions(army); });
  Panic(ownDivisions);

  std::vector<LandUnit*>& live = liveScratch;
  const auto refresh = [&] [[gnu::noinline]] () {
    live.clear();
    for (const TypedId& id : free)
      if (auto* army = ArmyById(id); army && Alive(army) && armies.Contains(army))
        live.push_back(army);
  };
  for (const TypedId& id : free)
    if (auto* army = ArmyById(id); army && Alive(army) && armies.Contains(army))
      OrderFreeArmy(army);
  refresh();
  // Only an order can end an army or take it from the front: without one the list stands.
  if (GuardCapital(live, poolDivisions)) refresh();
  if (!managed || idleTicks > 0) {
    // The armies split off for the spreading are free as well.
    Distribute(live, free, poolDivisions, sumThreat, sumEffectiveThreat, sumValue);
    refresh();
  }
  DecideHoldLine(live);
  managed = 1;
  busy = 0;
}

// Fills the record and creates the enemy records beside it. What is stored on the record holds for
// this province, while the sums passed in and the front's enemyDivisions, defenceStrength and
// threatStrength run on over the whole line, so Manage has to zero them before the first call.
// Without a province the record is left reset and nothing is added.
void Front::MeasureProvince(FrontProvince& record, float& sumThreat, float& sumEffectiveThreat, float& sumValue) {
  record.Reset();
  const uint32_t id = record.GetProvinceId();
  Province* p = GetProvince(id);
  if (!p) return;
  // The bonus is in percent and lowers the effective threat at the end: a level 2 fort in a forest
  // gives 10 + 25 = 35, and a threat of 135 then counts as 100.
  float bonus = 5.0f * p->GetLandFortLevel();
  if (p->IsForest()) bonus += 25.0f;
  if (p->IsHills()) bonus += 20.0f;
  if (p->IsMarsh()) bonus += 40.0f;
  if (p->IsMountain()) bonus += 45.0f;
  if (p->IsJungle()) bonus += 50.0f;
  float poolValue = 0.0f;
  garrison::ForEachLive(country->division_pool, [&](Division* d) {
    if (d->redeployTarget != static_cast<int32_t>(id)) return;
    ++record.divisions;
    poolValue += d->GetCombatValue(false, true, id, false);
  });
  float own = 0.0f;
  int32_t support = 0;
  const uint32_t self = country->GetIndex();
  // Taken apart before the walk, as the loop only reads; the scratch keeps its room between passes.
  unitScratch.clear();
  if (UnitStack* units = p->GetUnits()) garrison::ForEachLive(*units, [&](Unit* u) { unitScratch.push_back(u); });
  for (Unit* u : unitScratch) {
    if (!Alive(u)) continue;
    // Asked once per unit: the answer serves both tests below.
    const bool allied = u->owner != country && SameAlliance(*country, u->owner);
    const bool friendly = u->owner == country || allied;
    if (u->GetAIAgent() == this && u->owner == country && u->IsLand()) {
      // This skips the rest of the loop body too, so a reserved army adds nothing to the
      // province's defence, divisions or support count.
      if (reservedArmyIds.Contains(*u->GetTypedId())) continue;
      own += DefenceValue(u, id);
      const uint32_t mission = u->mission.type;
      // An army on a plain move or a defensive support counts where it is going, and nowhere if
      // that lies outside the front; one moving on another mission counts where it still is. In
      // both cases its strength has already gone into this province's defence.
      if (u->IsMoving() && (mission == MISSION_NONE || mission == MISSION_SUPPORT_DEFENSE)) {
        if (FrontProvince* to = FindProvince(u->GetDestination())) {
          to->divisions += Divisions(u);
          to->defenders.AddTail(u);
        }
      } else {
        record.defenders.AddTail(u);
        record.divisions += Divisions(u);
      }
    } else if (u->IsLand() && OwnerAtWar(*country, *u)) {
      enemyDivisions += Divisions(u);
    } else if (allied && !u->IsMoving() && !u->retreat) {
      own += DefenceValue(u, id);
    }
    if (friendly && u->IsLand() && !u->retreat &&
        (!u->IsMoving() || u->mission.type == MISSION_SUPPORT_ATTACK))
      support += Divisions(u);
  }
  record.supportDivisions = support;
  record.defenceStrength = own + poolValue;
  defenceStrength += record.defenceStrength;

  int32_t friendlyCount = 0, adjacent = 0;
  // Only the last friendly neighbour's own enemy borders count: it is asked once, after the walk.
  const Province* lastFriendly = nullptr;
  record.noEnemyInfrastructure = 1;
  // The enemy neighbours met from this province, by province id.
  metIds.clear();
  for (int32_t i = 0; p->neighbours && i < p->neighbour_count; ++i) {
    const NeighbourEntry& link = p->neighbours[i];
    if (link.kind == kNeighbourImpassable) continue;
    // A record's id is its index: the link's id stands for it, without a read of its line.
    const uint32_t nid = static_cast<uint32_t>(link.id);
    Province* n = GetProvince(nid);
    Country* c = n ? n->controller : nullptr;
    if (!c) continue;
    if (AtWarWith(*country, c)) {
      // Two lists guard against double counting. metIds stops a second link from this province to
      // the same neighbour; enemyIds lets just the first province that meets an enemy create its
      // record. An enemy with 6 divisions beside two of our provinces adds 6 to
      // adjacentEnemyDivisions in both, but 6 once to enemyDivisions.
      if (std::find(metIds.begin(), metIds.end(), nid) != metIds.end()) continue;
      metIds.push_back(nid);
      FrontProvince* enemy = nullptr;
      if (std::find(enemyIds.begin(), enemyIds.end(), nid) == enemyIds.end()) {
        enemyIds.push_back(nid);
        enemy = NewEnemyRecord(nid);
      }
      const bool river = link.kind == 1 || link.kind == 2;
      float strength = 0.0f;
      int32_t divisions = 0;
      if (UnitStack* units = n->GetUnits())
        garrison::ForEachLive(*units, [&](Unit* v) {
          if (!Alive(v) || !v->IsLand() || !AtWarWith(*country, v->GetController())) return;
          const float value = GetUnitCombatValue(v, true, false, id, true);
          strength += value;
          record.threat += river ? value * Prefs().river : value;
          if (enemy) enemy->defenders.AddTail(v);
          divisions += Divisions(v);
        });
      threatStrength += strength;
      adjacent += divisions;
      // The flag starts at 1 and falls with the first enemy neighbour that has infrastructure. A
      // province with no enemy neighbour keeps it, and Distribute then sends it nothing.
      if (!n->HasNoInfrastructure()) record.noEnemyInfrastructure = 0;
      if (enemy) {
        enemy->defenceStrength = strength;
        enemy->divisions = divisions;
        enemyProvinces.AddTail(enemy);
        enemyDivisions += divisions;
        if (!c->IsComputerControlled()) facesHuman = 1;
      }
    } else if (c == country || c->GetRelationFlag37(self)) {
      ++friendlyCount;
      if (FrontProvince* held = FindProvince(nid); held && held != &record) record.AddNeighbour(held);
      lastFriendly = n;
    }
  }
  const bool lastBordersEnemy =
      !lastFriendly || garrison::AnyPassableNeighbour(lastFriendly, [&](const Province& m) {
        return AtWarWith(*country, m.controller);
      });
  friendlyNeighbourCount += friendlyCount;
  record.friendlyNeighbours = friendlyCount;
  // With two or more friendly neighbours the province isn't exposed. With one, it is exposed if
  // that neighbour itself borders an enemy. With none, it is exposed in any case, as
  // lastBordersEnemy is then true.
  record.exposed = friendlyCount < 2 && lastBordersEnemy ? 1 : 0;
  record.defenceBonus = bonus;
  record.adjacentEnemyDivisions = adjacent;

  float value = 100.0f + 10.0f * static_cast<float>(p->points);
  if (p->IsNationalOf(p->controller)) value += 20.0f;
  value += p->GetBaseIndustry();
  value += 0.5f * static_cast<float>(p->base_oil) + 0.5f * static_cast<float>(p->base_rare_materials) +
           0.2f * static_cast<float>(p->base_metal) + 0.1f * static_cast<float>(p->base_energy);
  if (p->IsCapital()) value += 50.0f;
  record.worth = value;
  sumValue += value;
  // The doubling for a capital goes into both sums and the effective threat, but record.threat
  // keeps the plain value, which OrderFreeArmy weighs against the defence.
  const float threat = p->IsCapital() ? 2.0f * record.threat : record.threat;
  sumThreat += threat;
  record.effectiveThreat = threat / (1.0f + record.defenceBonus * 0.01f);
  sumEffectiveThreat += record.effectiveThreat;
}

// Stays silent for the first ten ticks, and until the front has been managed once unless it faces
// a human. Having no divisions counts as panic without a ratio, which avoids dividing by zero.
// With a threshold of 2.5, 30 enemy divisions against 10 make 3.0 and lead to the call.
void Front::Panic(int32_t ownDivisions) {
  if (tickCount <= 10 || !(managed || facesHuman)) return;
  const FrontPrefs& prefs = Prefs();
  const float threshold = facesHuman ? prefs.panic_ratio_vs_human : prefs.panic_ratio_vs_ai;
  if (ownDivisions != 0 &&
      static_cast<float>(enemyDivisions) / static_cast<float>(ownDivisions) < threshold) {
    panicDelay = 0;
    return;
  }
  CallForHelp(ownDivisions);
}

void Front::CallForHelp(int32_t ownDivisions) {
  const int32_t n = PanicRequest(ownDivisions, GetProvinceCount());
  // Against computer opponents the first call just starts the delay and the request goes out on
  // the next one, unless Panic has reset the delay because the ratio recovered. Facing a human
  // there is no wait.
  if (panicDelay < 1 && !facesHuman) {
    ++panicDelay;
    return;
  }
  const FrontProvince* target = nullptr;
  float best = 0.0f;
  garrison::ForEachLive(provinces, [&](FrontProvince* record) {
    const Province* p = GetProvince(record->GetProvinceId());
    if (!p || p->HasNoInfrastructure()) return;
    // The province with the highest base infrastructure receives the help, the earlier one on a
    // tie. If none has infrastructure, no request is made.
    if (!target || p->GetBaseInfrastructure() > best) {
      target = record;
      best = p->GetBaseInfrastructure();
    }
  });
  if (!target) return;
  if (IsAILogHeard())
    AILog("%s: Front %s, with %d divisions, panics and requests more divisions!",
          country->GetName() ? country->GetName() : "", GetProvinceNames().c_str(), ownDivisions);
  lastRequest = n;
  lastRequestProvince = target->GetProvinceId();
  if (King* king = GetKing()) king->ServeFrontRequest(n, this, static_cast<int>(lastRequestProvince));
  panicDelay = 0;
}

// Deals with two kinds of army: one standing idle off the front line, and one marching to a place
// outside the front. Other standing armies and those bound for a province of the front are left as
// they are, and so are armies retreating, fighting or under bombardment.
void Front::OrderFreeArmy(LandUnit* army) {
  const Province* at = GetProvince(army->location);
  if (!at || army->retreat || at->HasCombat() || army->IsInCombat() || UnderBombardment(*army)) return;
  const bool rearIdle = !IsFrontlineProvince(army->location) && !army->IsMoving();
  if (army->IsMoving()) {
    const uint32_t dest = army->GetDestination();
    if (HasProvince(dest)) return;
    const Province* to = GetProvince(dest);
    if (to && AtWarWith(*country, to->controller)) {
      // The army is headed for enemy ground: an attack or its support is left to run, another
      // march becomes an attack if recklessness is above 0, and otherwise the army is called back
      // into the line below.
      const uint32_t mission = army->mission.type;
      if (mission == MISSION_ATTACK || mission == MISSION_SUPPORT_ATTACK) return;
      if (Prefs().recklessness > 0) {
        army->mission.IssueOrder(army, MISSION_ATTACK, dest, 1.0f, 1, 1, GetGameDate(), GameDate(), 1);
        return;
      }
    }
  } else if (!rearIdle) {
    return;
  }
  const int32_t size = Divisions(army);
  const int32_t leaderLimit = army->GetLeader()->GetMaxDivisions();
  // One division above the larger of the two limits is allowed: with limits of 9 and 6, an army of
  // 3 fits a province holding up to 7.
  const auto fits = [&](const FrontProvince& r) {
    const Province* q = GetProvince(r.GetProvinceId());
    return q && !q->HasNoInfrastructure() &&
           size + r.divisions <= std::max(leaderLimit, r.GetCommandLimit()) + 1;
  };
  std::vector<FrontProvince*> candidates;
  garrison::ForEachPassableNeighbour(at, [&](Province& n) {
    if (FrontProvince* r = FindProvince(n.GetId()); r && fits(*r)) candidates.push_back(r);
  });
  if (FrontProvince* r = FindProvince(army->location)) candidates.push_back(r);
  FrontProvince* target = nullptr;
  float best = -FLT_MAX;
  for (FrontProvince* r : candidates)
    if (fits(*r) && (!target || r->threat - r->defenceStrength > best)) {
      target = r;
      best = r->threat - r->defenceStrength;
    }
  if (!target) {
    // Nothing nearby fits, so the first live province of the front is taken. Size isn't tested
    // here, only infrastructure.
    ListNode<FrontProvince*>* first = provinces.GetHead();
    while (first && (first->deleted || !first->value)) first = first->next;
    const Province* q = first ? GetProvince(first->value->GetProvinceId()) : nullptr;
    if (!q || q->HasNoInfrastructure()) return;
    target = first->value;
  }
  const TypedId id = *army->GetTypedId();
  if (target->GetProvinceId() == army->location)
    HaltUnit(army);
  else
    OrderUnitMove(army, GetProvince(target->GetProvinceId()), 0);
  // The order may have ended the army. If it still exists, it is booked on the target at once, so
  // that the next free army sees the province fuller.
  if (UnitById(id) != army) return;
  target->divisions += size;
  if (!target->defenders.Contains(army)) target->defenders.AddTail(army);
}

bool Front::GuardCapital(const std::vector<LandUnit*>& free, int32_t poolDivisions) {
  const uint32_t capital = country->capital;
  const FrontProvince* record = FindProvince(capital);
  if (!record || !record->defenders.IsEmpty()) return false;
  int32_t divisions = poolDivisions;
  for (LandUnit* army : free) divisions += Divisions(army);
  if (divisions >= GetProvinceCount()) return false;
  for (LandUnit* army : free) {
    Province* at = GetProvince(army->location);
    if (!at || army->retreat || army->IsMoving() || army->IsInCombat()) continue;
    bool enemy = false;
    if (UnitStack* units = at->GetUnits())
      garrison::ForEachLive(
          *units, [&](Unit* u) { enemy = enemy || (u->IsLand() && AtWarWith(*country, u->owner)); });
    if (enemy) continue;
    OrderUnitMove(army, GetProvince(capital), 0);
    return true;
  }
  return false;
}

namespace {

// Counts armies that stand in the province, reserved ones included, whereas a record's divisions
// also hold those on their way to it and the pool's.
int32_t StandingDivisions(const List<LandUnit*>& armies, uint32_t provinceId) {
  int32_t sum = 0;
  garrison::ForEachLive(armies, [&](LandUnit* army) {
    if (Alive(army) && army->location == provinceId && !army->IsMoving() && !army->retreat)
      sum += Divisions(army);
  });
  return sum;
}

}  // namespace

void Front::Distribute(const std::vector<LandUnit*>& free, std::vector<TypedId>& freeIds,
                       int32_t poolDivisions, float sumThreat, float sumEffectiveThreat, float sumValue) {
  const FrontPrefs& prefs = Prefs();
  int32_t mode = facesHuman ? prefs.distrib_vs_human : prefs.distrib_vs_ai;
  if (mode < FrontPrefs::kEven || mode > FrontPrefs::kOpDefensive) mode = FrontPrefs::kOffensive;
  int32_t freeDivisions = poolDivisions;
  for (LandUnit* army : free) freeDivisions += Divisions(army);
  if (freeDivisions <= 0) return;
  const int32_t count = GetProvinceCount();
  if (count == 0) return;
  float norm = sumValue;
  if (mode == FrontPrefs::kReactive) norm = sumEffectiveThreat;
  if (mode == FrontPrefs::kOffensive) norm = sumThreat;
  if (mode == FrontPrefs::kOpDefensive) norm = static_cast<float>(std::max(friendlyNeighbourCount, 1));
  // Without any threat on the line no province's share can be told: none needs anything.
  if (norm == 0.0f) return;
  const float even = 1.0f / static_cast<float>(count);
  const float all = static_cast<float>(freeDivisions);
  const auto shareOf = [&](const FrontProvince& r, bool donor) {
    float share = even;
    switch (mode) {
      case FrontPrefs::kReactive:
        share = r.effectiveThreat / norm;
        break;
      case FrontPrefs::kOffensive:
        share = 1.0f - (donor ? r.effectiveThreat : r.threat) / norm;
        break;
      case FrontPrefs::kDefensive:
        share = r.worth / norm;
        break;
      case FrontPrefs::kOpDefensive:
        share = static_cast<float>(r.friendlyNeighbours) / norm;
        break;
      default:
        break;
    }
    for (const ProvinceRatio& entry : prefs.province_priorities)
      if (entry.province == static_cast<int32_t>(r.GetProvinceId())) share *= entry.value;
    return share;
  };
  const int32_t cap = GetProvinceCap();
  const auto surplusOf = [&](const FrontProvince& d) {
    const float share = shareOf(d, true);
    const float avail =
        static_cast<float>(std::min(d.supportDivisions, StandingDivisions(armies, d.GetProvinceId())));
    int32_t surplus = 0;
    if (avail / all - share > 0.0f && d.divisions > 0)
      surplus = static_cast<int32_t>((avail / all - share) * all);
    return surplus;
  };
  const auto capped = [&](const FrontProvince& d, int32_t surplus) {
    return d.divisions > cap && d.divisions - cap > surplus ? d.divisions - cap : surplus;
  };
  DistributeRoom& room = distributeRoom;
  for (FrontProvince* r : SnapshotInto(provinces, room.records)) {
    if (!FindProvince(r->GetProvinceId())) continue;
    const Province* p = GetProvince(r->GetProvinceId());
    if (!p || p->HasNoInfrastructure() || r->noEnemyInfrastructure || FacesOnlyRoadlessEnemies(*p, *country))
      continue;
    const float share = shareOf(*r, false);
    const float current = static_cast<float>(r->divisions) / all;
    if (share <= current) continue;
    int32_t need = static_cast<int32_t>((share - current) * all);
    if (need == 0) {
      if (r->divisions != 0 || mode != FrontPrefs::kEven) continue;
      need = 1;
    }
    if (r->divisions + need > cap) need = cap - r->divisions;
    if (need <= 0) continue;

    // Donors by increasing distance in neighbour steps; a donor met again nearer moves up.
    // The walk keeps its own stack: a long line must not run the call stack dry.
    std::vector<FrontProvince*>& donors = room.donors;
    donors.clear();
    // mark: visited; markA: a donor.
    garrison::ForEachLive(provinces, [](FrontProvince* o) { o->mark = o->markA = 0; });
    r->mark = 1;
    using Visit = DistributeRoom::Visit;
    std::vector<Visit>& stack = room.stack;
    stack.clear();
    const auto pushNeighbours = [&](FrontProvince& from, int32_t depth) {
      const std::vector<FrontSector*>& next = SnapshotInto(from.neighbours, room.next);
      for (auto it = next.rbegin(); it != next.rend(); ++it)
        stack.push_back({static_cast<FrontProvince*>(*it), depth});
    };
    pushNeighbours(*r, 1);
    while (!stack.empty()) {
      const Visit v = stack.back();
      stack.pop_back();
      FrontProvince* d = v.record;
      if (d->markA) {
        if (v.depth >= d->donorDepth) continue;
        donors.erase(std::find(donors.begin(), donors.end(), d));
        d->markA = 0;
      } else if (d->mark) {
        continue;
      }
      if (capped(*d, surplusOf(*d)) > 0) {
        d->donorDepth = v.depth;
        d->markA = 1;
        auto at = std::find_if(donors.begin(), donors.end(),
                               [&](FrontProvince* o) { return o->donorDepth > v.depth; });
        donors.insert(at, d);
      }
      d->mark = 1;
      pushNeighbours(*d, v.depth + 1);
    }

    const Province* receiver = p;
    for (FrontProvince* d : donors) {
      if (need <= 0) break;
      const uint32_t from = d->GetProvinceId();
      const Province* q = GetProvince(from);
      if (!q || q->HasCombat()) continue;
      int32_t surplus = surplusOf(*d);
      if (1.4f * static_cast<float>(count) + 5.0f < all)
        surplus = static_cast<int32_t>(static_cast<float>(surplus) * 0.8f);
      surplus = capped(*d, surplus);
      // Picks: the divisions that suit the receiver best and the donor least.
      std::vector<Unit*>& givers = room.givers;
      givers.clear();
      garrison::ForEachLive(d->defenders, [&](Unit* u) {
        if (Alive(u) && u->location == from && !u->IsMoving() && !u->IsInCombat() && !u->retreat &&
            !UnderBombardment(*u))
          givers.push_back(u);
      });
      std::vector<std::pair<Unit*, Division*>>& picks = room.picks;
      picks.clear();
      while (surplus > 0 && static_cast<int32_t>(picks.size()) < need) {
        Unit* bestUnit = nullptr;
        Division* best = nullptr;
        float bestScore = -1.0f;
        for (Unit* u : givers)
          garrison::ForEachLive(u->divisions, [&](Division* div) {
            for (const auto& pick : picks)
              if (pick.second == div) return;
            const float max = div->GetMaxOrganisation();
            const float score = (max > 0.0f ? 100.0f * div->GetOrganisation() / max : 0.0f) +
                                TerrainFit(*div, *receiver) - TerrainFit(*div, *q);
            if (score > bestScore) {
              bestScore = score;
              best = div;
              bestUnit = u;
            }
          });
        if (!best) break;
        picks.emplace_back(bestUnit, best);
        --surplus;
      }
      if (!picks.empty() && static_cast<int32_t>(picks.size()) >= StandingDivisions(armies, from))
        picks.pop_back();
      if (picks.empty()) continue;
      std::vector<TypedId>& movers = room.movers;
      movers.clear();
      for (Unit* u : givers) {
        int32_t taken = 0;
        for (const auto& pick : picks) taken += pick.first == u ? 1 : 0;
        if (taken == 0) continue;
        if (taken == Divisions(u)) {
          movers.push_back(*u->GetTypedId());
          continue;
        }
        const TypedId fresh = CreateArmy(from, u->GetController());
        if (fresh == kNullId) continue;
        for (const auto& pick : picks)
          if (pick.first == u) PostAddDivision(*country->GetTypedId(), fresh, pick.second);
        movers.push_back(fresh);
        freeIds.push_back(fresh);
      }
      for (const TypedId& id : movers) {
        auto* w = ArmyById(id);
        if (!w || !Alive(w)) continue;
        const int32_t size = Divisions(w);
        d->divisions -= size;
        d->defenceStrength -= DefenceValue(w, from);
        d->defenders.Remove(w);
        d->supportDivisions -= size;
        need -= size;
        r->divisions += size;
        r->defenceStrength += DefenceValue(w, r->GetProvinceId());
        if (ShouldRedeploy(w, static_cast<int>(r->GetProvinceId()))) {
          reservedArmyIds.Remove(id);
          country->PostRedeployUnit(w, static_cast<uint16_t>(r->GetProvinceId()));
        } else {
          OrderUnitMove(w, GetProvince(r->GetProvinceId()), 0);
          if (UnitById(id) == w && !r->defenders.Contains(w)) r->defenders.AddTail(w);
        }
      }
    }
  }
}

// Sets holdLine, which Manage has cleared, when divisions are plentiful and at least two free
// armies are moving, yet too many provinces stand empty. At recklessness 2 the bound is 0.3 of the
// provinces, so 4 empty out of 10 exceed it; at 0 a single empty one is enough. From seven idle
// passes on it stays cleared.
void Front::DecideHoldLine(const std::vector<LandUnit*>& free) {
  if (free.empty()) return;
  int32_t moving = 0, divisions = 0;
  for (LandUnit* army : free) {
    divisions += Divisions(army);
    if (army->IsMoving() && !reservedArmyIds.Contains(*army->GetTypedId())) ++moving;
  }
  const int32_t count = GetProvinceCount();
  if (enemyProvinces.GetCount() <= 3 || divisions <= count + 5 || moving <= 1 || count == 0 || idleTicks >= 7)
    return;
  int32_t empty = 0;
  garrison::ForEachLive(provinces,
                        [&](FrontProvince* r) { empty += CountStandingArmies(r->GetProvinceId()) == 0; });
  if (static_cast<float>(empty) / static_cast<float>(count) >
      static_cast<float>(Prefs().recklessness) * 0.15f)
    holdLine = 1;
}
