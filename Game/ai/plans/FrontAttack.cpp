// The front's attack phase: the enemy provinces ranked, attacks assembled from the provinces
// beside them with enough left behind, leaders fit for the force, and attackers sent to
// arrive together.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/FrontUnits.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/FrontPrefs.h"
#include "country/WarRecord.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/RequestHelpers.h"
#include "rules/UnitServer.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

using namespace frontunits;

namespace {

// A complete sketch settles the question either way: a miss in it returns false without the record
// being read. With an incomplete one the code falls through to the full walk over the passable
// neighbours.
bool IsPassableNeighbour(const Province* a, uint32_t b) {
  // A complete sketch holds the same ids as the record's passable links, in a line of its own.
  if (a)
    if (const garrison::ProvinceSketch& s = garrison::SketchOf(a); s.complete) {
      for (int i = 0; i < s.count; ++i)
        if (s.neighbours[i] == b) return true;
      return false;
    }
  return AnyPassableNeighbourId(a, [b](uint32_t id) { return id == b; });
}

bool PathCrosses(const Unit& unit, uint32_t provinceId) {
  for (const ListNode<uint16_t>* n = unit.movePath.GetHead(); n; n = n->next)
    if (!n->deleted && n->value == provinceId) return true;
  return false;
}

template <class T>
bool Has(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

int32_t AreaSize(const Province* p) {
  return p && p->area_object ? static_cast<int32_t>(p->area_object->provinces.GetCount()) : 0;
}

}  // namespace

// Adds to battleProvinces without duplicates. With ids it takes just those; with none it adds the
// places where the enemy side's units stand in the armies' battles. PlanAttacks uses both forms in
// turn and clears only in the first, so the list ends up holding the fights under way together
// with the targets chosen.
void Front::SetTargets(const std::vector<uint32_t>& ids, bool clear) {
  if (clear) battleProvinces.RemoveAll();
  const auto add = [&](uint32_t id) {
    if (!battleProvinces.Contains(id)) battleProvinces.AddTail(id);
  };
  // Read only: the armies' list stays as it is.
  if (ids.empty())
    garrison::ForEachLive(armies, [&](LandUnit* army) {
      if (!Alive(army) || !army->IsInCombat()) return;
      for (const ListNode<TypedId>* b = army->battles.GetHead(); b; b = b->next) {
        const auto* battle = b->deleted ? nullptr : dynamic_cast<Combat*>(FindObject(b->value));
        if (!battle || !battle->attacker || !battle->defender) continue;
        const CombatSide* other = battle->defender->Contains(army) ? battle->attacker : battle->defender;
        garrison::ForEachLive(other->GetUnits(), [&](Unit* u) {
          if (u->location > 0) add(u->location);
        });
      }
    });
  for (uint32_t id : ids) add(id);
}

int32_t Front::TargetValue(const Province& p, const Country& attacker, bool shared, bool flank) {
  int32_t v = 0;
  garrison::ForEachPassableNeighbour(&p, [&](Province& n) { v += n.controller == &attacker ? 100 : 0; });
  v += 15 * p.points;
  if (p.controller && p.controller->capital == p.GetId()) v += 100100;
  if (shared) v += 200000;
  if (flank) v += 1000;
  v = static_cast<int32_t>(static_cast<float>(v) + 5.0f * p.GetIndustry());
  v += 10 * p.base_oil + 10 * p.base_rare_materials + 2 * p.base_metal + p.base_energy;
  return v;
}

// Lack of supply is tested first, so it decides even for a shared target. Otherwise each idle pass
// lowers the demand by 0.15 down to the minimum: with a base of 2.0 and a minimum of 1.2, four
// idle passes ask for 1.4 and six for 1.2. Without supply that minimum gives 0.6, for a shared
// target 0.84.
float Front::RequiredOdds(const FrontPrefs& prefs, int32_t idle, bool shared, bool noSupply) {
  if (noSupply) return 0.5f * prefs.min_attack_odds;
  if (shared) return 0.7f * prefs.min_attack_odds;
  return std::max(prefs.base_attack_odds - 0.15f * static_cast<float>(idle), prefs.min_attack_odds);
}

int Front::PlanAttacks(int) {
  if (!country) return 0;
  const FrontPrefs& prefs = Prefs();
  const uint32_t self = country->GetIndex();
  const GameDate today = GetGameDate();
  AttackRoom& room = attackRoom;

  // Preparation.
  const Area* area = GetArea();
  const CountryArea* countryArea = area ? const_cast<Area*>(area)->AsCountryArea() : nullptr;
  const List<CountryArea*>* connected =
      countryArea && countryArea->group ? &countryArea->group->areas : nullptr;
  const Province* capital = GetProvince(country->capital);
  bool capitalConnected = false;
  if (connected && capital && capital->area_object)
    garrison::ForEachLive(*connected, [&](CountryArea* a) {
      capitalConnected = capitalConnected || static_cast<Area*>(a) == capital->area_object;
    });
  const int32_t frontDivisions = GetDivisionCount();
  const int32_t provinceCount = GetProvinceCount();
  bool noSupply = false;
  for (const ListNode<FrontProvince*>* n = provinces.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) {
      noSupply = !country->IsProvinceSupplied(n->value->GetProvinceId());
      break;
    }

  // Enemy records: exposed, shared with another front. The walks below leave the list as it is.
  garrison::ForEachLive(enemyProvinces, [&](FrontProvince* r) {
    const Province* p = GetProvince(r->GetProvinceId());
    const Country* c = p ? p->controller : nullptr;
    if (!c) return;
    int32_t held = 0;
    garrison::ForEachPassableNeighbour(p, [&](Province& n) {
      const Country* by = n.controller;
      if (n.IsSea() || !by) return;
      if (by == c || c->relations.IsAllied(by->GetIndex())) ++held;
      // Most friendly neighbours lie in no front or in this one; once shared, the target stays so.
      const AIObject* held = AIMapMemory::Of(n).front;
      if (r->sharedTarget || !held || held == static_cast<const AIObject*>(this)) return;
      if (by == country || by->GetRelationFlag37(self))
        if (auto* other = dynamic_cast<Front*>(AIMapMemory::Of(n).front);
            other && other != this && other->country == country && other->GetProvinceCount() > 0)
          r->sharedTarget = 1;
    });
    if (held < 2) r->exposed = 1;
  });

  // The exposed enemy provinces in areas of more than three: a target beside one is flanked.
  // Nothing below changes which they are.
  std::vector<uint32_t>& flanking = room.flanking;
  flanking.clear();
  garrison::ForEachLive(enemyProvinces, [&](FrontProvince* e) {
    if (e->exposed && AreaSize(GetProvince(e->GetProvinceId())) > 3) flanking.push_back(e->GetProvinceId());
  });

  // Candidates, best first.
  std::vector<FrontProvince*>& candidates = room.candidates;
  candidates.clear();
  // The records weighed as targets and their controllers: each gets the enemy's armies on
  // their way to it counted among its defenders.
  std::vector<std::pair<FrontProvince*, Country*>>& weighed = room.weighed;
  weighed.clear();
  garrison::ForEachLive(enemyProvinces, [&](FrontProvince* r) {
    const uint32_t pid = r->GetProvinceId();
    const Province* p = GetProvince(pid);
    Country* c = p ? p->controller : nullptr;
    if (!c) return;
    if (IsPassiveAgainst(c->GetIndex()) && !r->sharedTarget &&
        (!p->area_object || AreaSize(p) > 1 || !r->defenders.IsEmpty()))
      return;
    weighed.emplace_back(r, c);
    if (!flanking.empty() && AnyPassableNeighbourId(p, [&](uint32_t id) { return Has(flanking, id); }))
      r->flankThreat = 1;
    const int32_t v = TargetValue(*p, *country, r->sharedTarget != 0, r->flankThreat != 0);
    if (p->HasNoInfrastructure()) return;
    r->sortKey = v;
    auto at =
        std::find_if(candidates.begin(), candidates.end(), [&](FrontProvince* o) { return o->sortKey < v; });
    candidates.insert(at, r);
  });
  // Each enemy's unit list is walked once for all its records, read only; a record gets its
  // reinforcements in the list's order, as a walk of its own would give them.
  for (size_t i = 0; i < weighed.size(); ++i) {
    Country* c = weighed[i].second;
    bool walked = false;
    for (size_t j = 0; j < i && !walked; ++j) walked = weighed[j].second == c;
    if (walked) continue;
    garrison::ForEachLive(c->units, [&](Unit* u) {
      // Most stand still: the path, on its own line of the record, is asked first.
      if (!u->IsMoving() || u->owner != c || !Alive(u) || !u->IsLand()) return;
      for (size_t j = i; j < weighed.size(); ++j) {
        FrontProvince* r = weighed[j].first;
        const uint32_t pid = r->GetProvinceId();
        if (weighed[j].second != c || !PathCrosses(*u, pid)) continue;
        if (UnitServer::GetMoveTime(u, u->location, pid) >= prefs.enemy_reinf_days * 24) continue;
        if (!r->defenders.Contains(u)) r->defenders.AddTail(u);
        r->defenceStrength += GetUnitCombatValue(u, false, false, pid, false);
      }
    });
  }

  std::vector<Unit*> used;
  std::vector<const Leader*> passNotes;
  std::vector<FrontProvince*> committed;
  bool attacked = false;
  const float misc38 = std::trunc(GetMiscCombat(38));
  const float misc26 = GetMiscCombat(26);
  const auto leaderLimit = [](const Unit* u) { return u->GetLeader()->GetMaxDivisions(); };

  // The country's units on a mission against a candidate, by id in the list's order. The orders
  // below aim only at the target being weighed and a new army has no mission, so no unit outside
  // these comes to be under way to a later target; each is tested in full when its turn comes.
  std::vector<std::pair<uint32_t, TypedId>>& onMission = room.onMission;
  onMission.clear();
  garrison::ForEachLive(country->units, [&](Unit* u) {
    if (u->mission.type == MISSION_NONE) return;
    const uint32_t target = u->mission.target;
    if (std::any_of(candidates.begin(), candidates.end(),
                    [target](const FrontProvince* r) { return r->GetProvinceId() == target; }))
      onMission.emplace_back(target, *u->GetTypedId());
  });

  // Each target's launch provinces and the origins of its attackers; the room is kept
  // from one target to the next.
  std::vector<FrontProvince*>& launch = room.launch;
  std::vector<uint32_t>& locations = room.locations;
  std::vector<Unit*>& underWay = room.underWay;
  // The other candidates beside a launch province, asked anew for each army weighed.
  std::vector<FrontProvince*> beside;
  // A launch province's enemy neighbours are counted once for every target beside it: no order
  // below hands a province over or changes a war.
  garrison::ForEachLive(provinces, [](FrontProvince* f) { f->enemyNeighbours = -1; });
  for (FrontProvince* r : candidates) {
    const uint32_t pid = r->GetProvinceId();
    const Province* p = GetProvince(pid);
    const Country* c = p ? p->controller : nullptr;
    if (!c) continue;
    const float required = RequiredOdds(prefs, idleTicks, r->sharedTarget != 0, noSupply);

    launch.clear();
    garrison::ForEachLive(provinces, [&](FrontProvince* f) {
      const Province* q = GetProvince(f->GetProvinceId());
      if (!IsPassableNeighbour(q, pid)) return;
      if (f->enemyNeighbours < 0) {
        f->enemyNeighbours = 0;
        garrison::ForEachPassableNeighbour(q, [&](Province& n) {
          const Country* by = n.controller;
          if (by && by != country && IsAtWarRecord(*country, by->GetIndex())) ++f->enemyNeighbours;
        });
      }
      f->sortKey = f->enemyNeighbours;
      launch.push_back(f);
    });
    // Fewest enemy neighbours first, ties in the front's order: a stable insertion, as the
    // few launch provinces need no sort's buffer.
    for (size_t i = 1; i < launch.size(); ++i)
      for (size_t j = i; j > 0 && launch[j]->sortKey < launch[j - 1]->sortKey; --j)
        std::swap(launch[j], launch[j - 1]);

    r->attackers.RemoveAll();
    locations.clear();
    for (const auto& [target, id] : onMission) {
      if (target != pid) continue;
      Unit* u = UnitById(id);
      if (!u || u->owner != country || !Alive(u) || !u->IsLand() || !u->IsMoving() ||
          u->mission.type == MISSION_NONE || u->mission.target != pid)
        continue;
      r->attackers.AddTail(u);
      if (!Has(locations, u->location)) locations.push_back(u->location);
    }
    SnapshotInto(r->attackers, underWay);
    int32_t newOrigins = 0;
    const auto odds = [&] {
      const int32_t spread = static_cast<int32_t>(locations.size()) - 1 + newOrigins;
      // Whole numbers: from ten origins on the factor would wipe out the defence or turn it
      // negative, so it never falls below one.
      const int32_t factor = std::max<int32_t>(1 - spread / 10, 1);
      return GetAttackRatio(r->GetAttackStrength(1), r->GetDefenceStrength(0) * static_cast<float>(factor),
                            *p) +
             r->oddsBonus;
    };
    if (!r->attackers.IsEmpty() && odds() >= prefs.max_attack_odds) {
      committed.push_back(r);
      continue;
    }
    std::vector<Unit*> stayHome, splitOff;
    std::vector<const Leader*> targetNotes;

    // The other candidates next to a launch province and what they hold.
    const auto othersBeside = [&](const FrontProvince& f) -> const std::vector<FrontProvince*>& {
      beside.clear();
      for (FrontProvince* o : candidates)
        if (o != r && IsPassableNeighbour(GetProvince(f.GetProvinceId()), o->GetProvinceId()))
          beside.push_back(o);
      return beside;
    };
    // How much of the army stays to hold its province: 0 all goes, 1 it stays whole.
    const auto holdBack = [&] [[gnu::noinline, gnu::cold]] (FrontProvince & f, LandUnit * army,
                                                            const std::vector<Unit*>& takenHere) {
      const int32_t reckless = prefs.recklessness;
      if (reckless == 3) return 0;
      const uint32_t fid = f.GetProvinceId();
      const Province* q = GetProvince(fid);
      const std::vector<FrontProvince*>& others = othersBeside(f);
      int32_t threat = 0;
      for (FrontProvince* o : others)
        if (!Has(committed, o) || reckless <= 1)
          garrison::ForEachLive(o->defenders, [&](Unit* u) { threat += Divisions(u); });
      if (q && !q->HasCombat()) {
        if (others.empty()) return 0;
        std::vector<const Area*> areas;
        for (FrontProvince* o : others)
          if (const Province* op = GetProvince(o->GetProvinceId());
              op && !Has(areas, static_cast<const Area*>(op->area_object)))
            areas.push_back(op->area_object);
        if (AreaSize(p) <= 3 && areas.size() < 2) return 0;
        if (r->sharedTarget && reckless > 0 && (noSupply || r->GetDefenceStrength(1) == 0.0f)) return 0;
        if (frontDivisions <= provinceCount + 1 && fid != country->capital) return 0;
        if (threat == 0) return 0;
        if (reckless > 0 && (pid == country->capital || pid == c->capital)) return 0;
      }
      int32_t keep =
          std::min<int32_t>(static_cast<int32_t>(std::lrint(0.5f * static_cast<float>(threat))), 5);
      if (f.flankThreat && (!q || !q->coastal || capitalConnected))
        keep = static_cast<int32_t>(std::lrint(0.75f * static_cast<float>(threat)));
      if (threat > 0) keep = std::max(keep, 1);
      int32_t available = 0, count = 0;
      garrison::ForEachLive(f.defenders, [&](Unit* u) {
        if (!Alive(u) || u->location != fid || u->IsMoving() || u->retreat || Has(takenHere, u) ||
            Has(used, u))
          return;
        if (u->mission.type != MISSION_NONE && u->mission.type != MISSION_SUPPORT_ATTACK) return;
        available += Divisions(u);
        ++count;
      });
      const int32_t size = Divisions(army);
      if (available - size >= keep && count >= 2) return 0;
      if (size <= 1 || available - 1 < keep) return 1;
      if (!army->GetDivisionToRemove()) return 0;
      const TypedId fresh = CreateArmy(fid, army->GetController());
      Unit* split = UnitById(fresh);
      if (!split) return 0;
      splitOff.push_back(split);
      while (Divisions(army) > 1 && Divisions(split) + (available - size) < keep) {
        Division* d = army->GetDivisionToRemove();
        if (!d || PostAddDivision(*country->GetTypedId(), fresh, d) == 0) break;
      }
      return 0;
    };

    for (FrontProvince* f : launch) {
      if (r->strongEnough) break;
      const uint32_t fid = f->GetProvinceId();
      const Province* q = GetProvince(fid);
      int32_t divisions = 0, limit = 0;
      garrison::ForEachLive(r->attackers, [&](Unit* u) {
        if (u->location != fid || u->IsMoving()) return;
        divisions += Divisions(u);
        limit = std::max(limit, leaderLimit(u));
      });
      if (f->exposed && connected && !(q && q->coastal && !capitalConnected) && connected->GetCount() > 2) {
        int32_t friendly = 0;
        garrison::ForEachPassableNeighbour(p, [&](Province& n) {
          const Country* by = n.controller;
          if (by && (by == country || country->relations.IsAllied(by->GetIndex()) ||
                     country->relations.HasAccess(by->GetIndex())))
            ++friendly;
        });
        if (friendly <= 1 && prefs.recklessness < 2) continue;
      }
      std::vector<Unit*> taken;
      bool inRange = false;
      // An army found joins the attack; false when the assembly here stops.
      const auto take = [&] [[gnu::noinline, gnu::cold]] (LandUnit * army) {
        if (!Has(locations, fid)) ++newOrigins;
        if (taken.empty()) inRange = army->IsInHQRange();
        limit = std::max(limit, leaderLimit(army));
        const TypedId id = *army->GetTypedId();
        const int stays = holdBack(*f, army, taken);
        if (UnitById(id) != army) return false;
        r->attackers.AddTail(army);
        taken.push_back(army);
        if (stays) stayHome.push_back(army);
        divisions += Divisions(army);
        if (odds() >= prefs.max_attack_odds) {
          r->strongEnough = 1;
          return false;
        }
        return true;
      };
      for (;;) {
        List<Unit*> passOver;
        for (Unit* u : used) passOver.AddTail(u);
        for (Unit* u : splitOff) passOver.AddTail(u);
        LandUnit* army = ChooseAttacker(*f, *r, passOver);
        if (!army || !take(army)) break;
      }
      const float factor = inRange ? misc38 : 1.0f;
      // A force larger than its leader can command: a better leader, else fewer armies.
      const auto lead = [&] [[gnu::noinline, gnu::cold]] () {
        // The first army the country commands leads, unless a later one of them has an HQ.
        Unit* led = nullptr;
        Unit* hq = nullptr;
        garrison::ForEachLive(r->attackers, [&](Unit* u) {
          if (u->GetController() != country) return;
          if (!led)
            led = u;
          else if (!hq && u->HasHQ())
            hq = u;
        });
        if (hq) led = hq;
        if (!led) return;
        const auto noted = [&](const Leader* l) { return Has(passNotes, l) || Has(targetNotes, l); };
        const Leader* best = nullptr;
        for (Leader* l : Snapshot(country->leaders)) {
          if (l->unit || !l->IsActive() || !l->CanCommand(led) || noted(l)) continue;
          if (!best || l->GetMaxDivisions() > best->GetMaxDivisions()) {
            best = l;
            if (led->HasHQ() && l->rank < 2) break;
          }
        }
        const Leader* current = led->GetLeader();
        if (best &&
            (best->rank < current->rank || (best->rank == current->rank && best->skill > current->skill))) {
          PostReplaceLeader(*country->GetTypedId(), *led->GetTypedId(), *best->GetTypedId());
        }
        limit = led->GetLeader()->GetMaxDivisions();
        const Leader* limiting = led->GetLeader();
        if (static_cast<float>(divisions) > factor * static_cast<float>(limit) &&
            static_cast<float>(limit) < misc26) {
          const Leader* other = nullptr;
          for (Unit* u : Snapshot(country->units)) {
            if (!Alive(u) || u->GetController() != country || u->IsInCombat() || u->IsCommandHQ() ||
                !u->leader)
              continue;
            const Leader* l = u->leader;
            if (!l->CanCommand(led) || noted(l)) continue;
            if (!other || l->GetMaxDivisions() > other->GetMaxDivisions()) {
              other = l;
              if (led->HasHQ() && l->rank < 2) break;
            }
          }
          if (other && other != led->GetLeader() && other->GetMaxDivisions() > limit) {
            PostReplaceLeader(*country->GetTypedId(), *led->GetTypedId(), *other->GetTypedId());
            limit = other->GetMaxDivisions();
            limiting = other;
          }
        }
        targetNotes.push_back(limiting);
      };
      if (static_cast<float>(divisions) > factor * static_cast<float>(limit) &&
          static_cast<float>(limit) < misc26)
        lead();
      // Still too large: the armies taken last stay behind.
      const auto shed = [&] [[gnu::noinline, gnu::cold]] () {
        int32_t excess =
            static_cast<int32_t>(static_cast<float>(divisions) - factor * static_cast<float>(limit));
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
          const int32_t size = Divisions(*it);
          if (size > excess) continue;
          r->attackers.Remove(*it);
          excess -= size;
        }
        r->strongEnough = odds() >= 3.0f ? 1 : 0;
      };
      if (static_cast<float>(divisions) > factor * static_cast<float>(limit)) shed();
    }

    // Launch.
    if (r->attackers.IsEmpty() || (!r->strongEnough && odds() < required)) {
      r->attackers.RemoveAll();
      continue;
    }
    const auto launchAttack = [&] [[gnu::noinline, gnu::cold]] () {
      committed.push_back(r);
      attacked = true;
      passNotes.insert(passNotes.end(), targetNotes.begin(), targetNotes.end());
      GameDate latest = today, supportDate;
      bool haveSupport = false;
      Unit* supportArmy = nullptr;
      std::vector<TypedId> counted;
      for (Unit* u : Snapshot(r->attackers)) {
        const TypedId id = *u->GetTypedId();
        if (UnitById(id) != u || !Alive(u)) continue;
        used.push_back(u);
        reservedArmyIds.Remove(id);
        const bool support = Has(stayHome, u);
        uint32_t mission = support ? MISSION_SUPPORT_ATTACK : MISSION_ATTACK;
        // An army already on its way keeps the order it has.
        if (Has(underWay, u)) mission = u->mission.type;
        if (u->mission.type == mission && u->mission.target == pid) {
          if (mission == MISSION_SUPPORT_ATTACK) {
            GameDate arrival;
            u->GetArrivalDate(arrival);
            if (!haveSupport || supportDate.IsAfter(arrival)) {
              supportDate = arrival;
              supportArmy = u;
              haveSupport = true;
            }
          }
          continue;
        }
        u->mission.IssueOrder(u, mission, pid, 1.0f, 1, 1, today, GameDate(), 1);
        if (UnitById(id) != u || mission != MISSION_ATTACK) continue;
        counted.push_back(id);
        GameDate arrival;
        u->GetArrivalDate(arrival);
        if (arrival.IsAfter(latest)) latest = arrival;
      }
      if (haveSupport && supportDate.IsAfter(latest) && !counted.empty()) {
        latest = supportDate;
        counted.push_back(*supportArmy->GetTypedId());
      }
      if (counted.size() > 1)
        for (const TypedId& id : counted) {
          if (!UnitById(id)) continue;
          auto* dates = new UnitmovedateEvent(CKQEVT_UNITMOVEDATE, id);
          dates->Record().departure = today;
          dates->Record().arrival = latest;
          PostEventNetLocal(dates);
        }
    };
    launchAttack();
  }

  // Support for the attacks under way.
  const auto support = [&] [[gnu::noinline, gnu::cold]] (FrontProvince * r) {
    const uint32_t pid = r->GetProvinceId();
    for (FrontProvince* f : Snapshot(provinces)) {
      const uint32_t fid = f->GetProvinceId();
      if (!IsPassableNeighbour(GetProvince(fid), pid)) continue;
      int32_t divisions = 0, limit = 0;
      bool inRange = false;
      garrison::ForEachLive(r->attackers, [&](Unit* u) {
        if (u->location != fid || u->IsMoving()) return;
        divisions += Divisions(u);
        limit = std::max(limit, leaderLimit(u));
        inRange = u->IsInHQRange();
      });
      const float factor = inRange ? misc38 : 1.0f;
      for (;;) {
        List<Unit*> passOver;
        for (Unit* u : used) passOver.AddTail(u);
        LandUnit* army = ChooseAttacker(*f, *r, passOver);
        if (!army) break;
        limit = std::max(limit, leaderLimit(army));
        divisions += Divisions(army);
        if (static_cast<float>(divisions) > factor * static_cast<float>(limit) + 1.0f) break;
        army->mission.IssueOrder(army, MISSION_SUPPORT_ATTACK, pid, 1.0f, 1, 1, GetGameDate(), GameDate(), 1);
        used.push_back(army);
      }
    }
  };
  for (FrontProvince* r : candidates)
    if (!(r->attackers.IsEmpty() || r->GetDefenceStrength(0) <= 0.0f)) support(r);

  idleTicks = attacked ? 0 : idleTicks + 1;
  SetTargets({}, true);
  std::vector<uint32_t> targets;
  int32_t counted = 0;
  for (FrontProvince* r : candidates) {
    if (counted >= 2) break;
    const Province* p = GetProvince(r->GetProvinceId());
    if (r->divisions <= 0 || !p || p->GetLandFortLevel() >= 5.0f) continue;
    ++counted;
    if (!r->attackers.IsEmpty()) targets.push_back(r->GetProvinceId());
  }
  if (!targets.empty()) SetTargets(targets, false);
  return attacked ? 1 : 0;
}
