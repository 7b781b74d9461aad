// The front's reserve behind the line and the reshaping of the armies in each province.
#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ai/plans/Front.h"
#include "ai/plans/FrontProvince.h"
#include "ai/plans/FrontUnits.h"
#include "core/Log.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/FrontPrefs.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"
#include "world/PathSearch.h"
#include "world/Province.h"

using namespace frontunits;

namespace {

constexpr int32_t kMechanized = 3, kLightArmor = 4, kMilitia = 11;

bool Contains(const std::vector<uint32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool HasGarrisonDivision(const Unit& unit) { return unit.GetMobilityClass() == 2; }

// The rear's marks, a bit per province: a few lines that stay in the cache.
std::bitset<kProvinceCount> rearBits;

}  // namespace

// Finds the province's counter or appends one at zero, so merely asking can lengthen the list.
// GetRearHQCount gives the same zero without adding anything.
int32_t& Front::RearHQCount(uint32_t provinceId) {
  for (auto& [id, count] : rearHQCounts)
    if (id == provinceId) return count;
  rearHQCounts.emplace_back(provinceId, 0);
  return rearHQCounts.back().second;
}

int32_t Front::GetRearHQCount(uint32_t provinceId) const {
  for (const auto& [id, count] : rearHQCounts)
    if (id == provinceId) return count;
  return 0;
}

void Front::ManageReserves() {
  if (!country) return;
  const uint32_t self = country->GetIndex();
  // The choice of the rear asks the same provinces again and again whether they face the enemy;
  // nothing it does changes the answer, so each is asked once.
  const TickAnswers answers(*this);
  const auto isFrontline = [&](uint32_t id) { return IsFrontlineProvince(id); };
  // The rear as a list in order of discovery and as marks by province id; the marks are shared
  // by every front, and nothing calls out of this one while they are in use.
  std::bitset<kProvinceCount>& rearMarks = rearBits;
  rearMarks.reset();
  const auto inRear = [&](uint32_t id) { return id < kProvinceCount && rearMarks[id]; };
  const auto leaveRear = [&](uint32_t id) { rearMarks.reset(id); };
  std::vector<uint32_t>& rear = rearScratch;
  rear.clear();
  // A neighbour already taken is passed over by its id alone, and a stranger's before its
  // buildings are read.
  garrison::ForEachLive(provinces, [&](FrontProvince* record) {
    ForEachPassableNeighbourId(GetProvince(record->GetProvinceId()), [&](uint32_t id) {
      if (id >= kProvinceCount || inRear(id)) return;
      const Province* n = GetProvince(id);
      const Country* c = n ? n->controller : nullptr;
      if (!c || n->IsSea() || (c != country && !c->GetRelationFlag37(self)) || n->HasNoInfrastructure())
        return;
      if (isFrontline(id)) return;
      rear.push_back(id);
      rearMarks.set(id);
    });
  });
  rearProvinces.RemoveAll();
  rearHQCounts.clear();
  if (rear.empty()) {
    reservedArmyIds.RemoveAll();
    return;
  }
  const size_t maxRear = static_cast<size_t>(std::max(1, GetProvinceCount() / 2));
  const uint32_t capital = country->capital;
  const auto rearNeighbours = [&](uint32_t id) { return CountPassableNeighbourIds(GetProvince(id), inRear); };
  // Thinning: dead ends first (their one rear neighbour stays), then hard ground, then the
  // provinces least between the line and the rear.
  std::vector<uint32_t>& marked = rearMarked;
  marked.clear();
  rearCopy.assign(rear.begin(), rear.end());
  for (uint32_t x : rearCopy) {
    if (Contains(marked, x) || !inRear(x)) continue;
    if (rearNeighbours(x) != 1 || rear.size() <= maxRear || x == capital) continue;
    uint32_t kept = 0;
    ForEachPassableNeighbourId(GetProvince(x), [&](uint32_t id) {
      if (inRear(id)) kept = id;
    });
    rear.erase(std::find(rear.begin(), rear.end(), x));
    leaveRear(x);
    marked.push_back(kept);
  }
  rearCopy.assign(rear.begin(), rear.end());
  for (uint32_t x : rearCopy) {
    if (rear.size() <= maxRear) break;
    const Province* p = GetProvince(x);
    if (x != capital && p && (p->IsMountain() || p->IsJungle() || p->IsMarsh())) {
      rear.erase(std::find(rear.begin(), rear.end(), x));
      leaveRear(x);
    }
  }
  if (rear.size() > maxRear) {
    // A province's frontline neighbours stay what they are while the rear thins; only its rear
    // neighbours change. That part of the score, beside the rear, is counted once.
    std::vector<int32_t>& lineScores = rearLineScores;
    lineScores.clear();
    for (uint32_t x : rear)
      lineScores.push_back(CountPassableNeighbourIds(GetProvince(x), isFrontline) + (x == capital ? 5 : 0));
    while (rear.size() > maxRear) {
      size_t worst = 0;
      int32_t lowest = 100000;
      for (size_t i = 0; i < rear.size(); ++i) {
        const int32_t score = lineScores[i] - rearNeighbours(rear[i]);
        if (score < lowest) {
          lowest = score;
          worst = i;
        }
      }
      leaveRear(rear[worst]);
      rear.erase(rear.begin() + static_cast<std::ptrdiff_t>(worst));
      lineScores.erase(lineScores.begin() + static_cast<std::ptrdiff_t>(worst));
    }
  }
  for (uint32_t id : rear) rearProvinces.AddTail(id);

  int32_t frontDivisions = 0;
  garrison::ForEachLive(armies, [&](LandUnit* army) { frontDivisions += Divisions(army); });
  const int32_t target =
      static_cast<int32_t>(std::lrint(static_cast<float>(frontDivisions) * Prefs().reserve_prop));
  std::vector<TypedId>& reserve = reserveScratch;
  reserve.clear();
  for (const ListNode<TypedId>* n = reservedArmyIds.GetHead(); n; n = n->next)
    if (!n->deleted) reserve.push_back(n->value);
  reservedArmyIds.RemoveAll();
  std::vector<LandUnit*>& held = heldScratch;
  held.clear();
  for (const TypedId& id : reserve)
    if (auto* army = ArmyById(id); army && armies.Contains(army)) {
      held.push_back(army);
      reservedArmyIds.AddTail(id);
    }
  const auto reserveDivisions = [&] {
    int32_t sum = 0;
    for (LandUnit* army : held) sum += Divisions(army);
    return sum;
  };
  while (frontDivisions > 5 && reserveDivisions() < target - 1) {
    LandUnit* source = nullptr;
    float best = 20.0f;
    garrison::ForEachLive(armies, [&](LandUnit* army) {
      const Province* at = GetProvince(army->location);
      if (!Alive(army) || !at || at->HasCombat() || army->IsInCombat() || army->retreat || army->IsMoving())
        return;
      if (std::find(held.begin(), held.end(), army) != held.end()) return;
      if (IsFrontlineProvince(army->location) && CountStandingArmies(army->location) < 2) return;
      const float score = AverageOrganisationDeficit(*army) + 1.0f;
      if (score > best) {
        best = score;
        source = army;
      }
    });
    if (!source) break;
    const int32_t have = reserveDivisions();
    if (Divisions(source) > target - have && Divisions(source) > 1 && source->GetController() == country &&
        MostDisorganisedDivision(*source))
      source = SplitForReserve(source, target - have);
    if (source->mission.type != MISSION_NONE) source->mission.IssueNoMission(source);
    if (UnitById(*source->GetTypedId()) != source) break;
    reservedArmyIds.AddTail(*source->GetTypedId());
    held.push_back(source);
  }
  // Recovered armies rejoin the line; an HQ stays back.
  for (auto it = held.begin(); it != held.end();) {
    LandUnit* army = *it;
    const Division* weakest = MostDisorganisedDivision(*army);
    if (!army->HasHQ() && weakest && weakest->GetOrganisation() >= 0.95f * weakest->GetMaxOrganisation()) {
      const TypedId id = *army->GetTypedId();
      if (army->mission.type != MISSION_NONE) army->mission.IssueNoMission(army);
      reservedArmyIds.Remove(id);
      it = held.erase(it);
      continue;
    }
    ++it;
  }
  const auto where = [](const LandUnit& army) {
    return army.IsMoving() ? army.GetDestination() : army.location;
  };
  for (uint32_t x : rear) RearHQCount(x) = 0;
  for (LandUnit* army : held)
    if (army->HasHQ() && !army->retreat && Contains(rear, where(*army))) ++RearHQCount(where(*army));
  for (LandUnit* army : held) {
    const TypedId id = *army->GetTypedId();
    if (UnitById(id) != army || army->IsInCombat() || army->retreat) continue;
    const uint32_t dest = where(*army);
    bool move;
    if (army->HasHQ()) {
      move = !Contains(rear, dest) || GetRearHQCount(dest) > 1;
    } else {
      move = IsFrontlineProvince(dest) &&
             (!IsFrontlineProvince(army->location) || CountStandingArmies(army->location) >= 2);
    }
    if (!move) continue;
    uint32_t to = 0;
    float nearest = 1000000.0f;
    for (uint32_t x : rear) {
      if (x == dest || (army->HasHQ() && GetRearHQCount(x) >= 1)) continue;
      const float distance = GetProvinceDistance(army->location, x);
      if (distance < nearest) {
        nearest = distance;
        to = x;
      }
    }
    if (to == 0) continue;
    if (army->HasHQ()) {
      const int32_t before = GetRearHQCount(to);
      ++RearHQCount(to);
      if (Contains(rear, dest)) RearHQCount(dest) = before;
    }
    HaltUnit(army);
    if (UnitById(id) == army) OrderUnitMove(army, GetProvince(to), 0);
  }
}

LandUnit* Front::SplitForReserve(LandUnit* source, int32_t wanted) {
  const TypedId fresh = CreateArmy(source->location, source->GetController());
  auto* split = ArmyById(fresh);
  if (!split) return source;
  while (Divisions(source) > 1 && Divisions(split) + 1 <= wanted) {
    Division* d = MostDisorganisedDivision(*source);
    if (!d || PostAddDivision(*country->GetTypedId(), fresh, d) == 0 || Divisions(split) == 0) break;
  }
  AILog("Split off unit: %s (id %d) (%d divs)", split->GetName() ? split->GetName() : "",
        static_cast<int>(fresh.id), Divisions(split));
  return split;
}

// Judges the mix the two armies would have together, not each alone. The bounds lie just outside
// one third and two thirds, so 1 armoured division in 3 and 2 in 3 both pass, while 1 in 4 does
// not. A single garrison or militia division on either side bars the merge.
bool Front::CanMerge(const Unit& a, const Unit& b) {
  int32_t all = 0, armour = 0;
  bool barred = false;
  for (const Unit* u : {&a, &b})
    garrison::ForEachLive(u->divisions, [&](Division* d) {
      ++all;
      if (d->type == kMechanized || d->type == kLightArmor || d->type == kArmor) ++armour;
      if (d->type == kGarrison || d->type == kMilitia) barred = true;
    });
  if (all == 0 || barred) return false;
  const float share = static_cast<float>(armour) / static_cast<float>(all);
  return share > 0.332f && share < 0.667f;
}

// Returns false only when an enemy land unit stands in the province, and then changes nothing.
// Otherwise each settled army first sheds its worst divisions, then either absorbs smaller armies
// or hands on its surplus.
bool Front::MergeArmies(FrontProvince& record) {
  if (!country) return true;
  const uint32_t id = record.GetProvinceId();
  Province* p = GetProvince(id);
  if (!p) return true;
  if (UnitStack* units = p->GetUnits()) {
    bool enemy = false;
    garrison::ForEachLive(*units, [&](Unit* u) {
      enemy = enemy || (u->IsLand() && u->owner && u->owner->relations.Get(country->GetIndex()).war != 0);
    });
    if (enemy) return false;
  }
  // This tally is kept by hand through the splits and merges below, as it decides whether the
  // front has armies to spare or too few for its provinces.
  int32_t armyCount = 0;
  garrison::ForEachLive(armies, [&](LandUnit*) { ++armyCount; });
  const int32_t provinceCount = GetProvinceCount();
  const auto settled = [](const Unit& u) {
    return Alive(&u) && u.IsLand() && !u.IsInCombat() && !u.IsMoving() && !UnderBombardment(u);
  };
  const auto limitOf = [](Unit& u) { return u.GetLeader()->GetMaxDivisions(); };
  const auto splitOff = [&](Unit& from, Division* d) {
    const TypedId fresh = CreateArmy(id, from.GetController());
    if (fresh == kNullId) return false;
    PostAddDivision(*country->GetTypedId(), fresh, d);
    // An army split from a reserved one is reserved too, so the division sent to recover is not
    // taken for a line army.
    if (reservedArmyIds.Contains(*from.GetTypedId())) reservedArmyIds.AddTail(fresh);
    ++armyCount;
    return true;
  };
  std::vector<TypedId>& ids = mergeIdsScratch;
  ids.clear();
  // Ids are gathered first because merging can remove armies whose turn is still to come. Each is
  // looked up again and must still be among the defenders.
  garrison::ForEachLive(record.defenders, [&](Unit* u) { ids.push_back(*u->GetTypedId()); });
  for (const TypedId& unitId : ids) {
    Unit* u = UnitById(unitId);
    if (!u || !settled(*u) || u->retreat || !record.defenders.Contains(u)) continue;
    // Badly disorganised divisions go to recover on their own.
    for (bool moved = true; moved && Divisions(u) > 1;) {
      // Another round follows each departure, since losing a poor division lowers the average and
      // may make the next one stand out.
      moved = false;
      for (Division* d : SnapshotInto(u->divisions, divisionScratch)) {
        if (Divisions(u) <= 1) break;
        // The gap must exceed 30: at an average deficit of 30, a division at 70 leaves and one at
        // 60 stays.
        if (OrganisationDeficit(*d) - AverageOrganisationDeficit(*u) <= 30.0f) continue;
        if (!splitOff(*u, d)) break;
        moved = true;
      }
      if (UnitById(unitId) != u) break;
    }
    if (UnitById(unitId) != u) continue;
    int32_t room = limitOf(*u) - Divisions(u);
    if (room > 0 && armyCount > provinceCount) {
      List<Unit*> merging;
      const bool balancedU = u->CanAcceptDivision(kNoDivisionType, nullptr);
      garrison::ForEachLive(record.defenders, [&](Unit* w) {
        // Both limits are tested again for each candidate because those already chosen use them
        // up. With room for 5, an army of 3 leaves 2, so another of 3 is refused but one of 2
        // still fits.
        if (room <= 0 || armyCount <= provinceCount || w == u || !settled(*w) || w->retreat) return;
        if (Divisions(w) > room || w->GetController() != u->GetController() || u->HasHQ() || w->HasHQ())
          return;
        if (HasGarrisonDivision(*u) != HasGarrisonDivision(*w)) return;
        // The difference is cut to a whole number before the test, so a gap of 2.9 still passes.
        if (std::abs(static_cast<int32_t>(u->GetAverageMaxSpeed() - w->GetAverageMaxSpeed())) > 2) return;
        if ((balancedU || w->CanAcceptDivision(kNoDivisionType, nullptr)) && !CanMerge(*u, *w)) return;
        if (std::abs(static_cast<int32_t>(AverageOrganisationDeficit(*u) - AverageOrganisationDeficit(*w))) >=
            25)
          return;
        if (std::abs(static_cast<int32_t>(u->GetAverageStrengthDeficit() - w->GetAverageStrengthDeficit())) >=
            60)
          return;
        AILog("%s merges a size %d army (#%d) into a size %d army (#%d) in %s.", country->GetName(),
              Divisions(w), static_cast<int>(w->GetTypedId()->id), Divisions(u), static_cast<int>(unitId.id),
              p->GetName() ? p->GetName() : "");
        // Only noted here and merged after the walk, so that the list of defenders does not change
        // under it.
        merging.AddTail(w);
        room -= Divisions(w);
        --armyCount;
      });
      if (!merging.IsEmpty()) {
        AILog("\tMerge list contains %d units.", static_cast<int>(merging.GetCount()));
        MergeUnitsInto(u, &merging);
      }
      continue;
    }
    // Too many divisions for the leader: the surplus goes to the armies beside it.
    const auto overLimit = [&] { return Divisions(u) > 3 && Divisions(u) > limitOf(*u); };
    bool given = true;
    // Rounds go on until the army is within its limit or a whole round has moved nothing.
    while (overLimit() && given) {
      given = false;
      for (Unit* w : Snapshot(record.defenders)) {
        if (!overLimit()) break;
        if (w == u || !settled(*w) || w->GetController() != u->GetController() || w->HasHQ() ||
            HasGarrisonDivision(*u) != HasGarrisonDivision(*w))
          continue;
        // A receiver with 3 divisions or fewer may take one whatever its leader's limit. Beyond
        // that it stops one short: with a limit of 9 it takes while below 8 and ends at 8.
        while (overLimit() && (Divisions(w) <= 3 || Divisions(w) < limitOf(*w) - 1)) {
          Division* d = u->GetDivisionToRemove();
          if (!d || (w->CanAcceptDivision(kNoDivisionType, nullptr) && w->GetDivisionTypeToAdd() != d->type))
            break;
          const int32_t before = Divisions(w);
          PostAddDivision(*country->GetTypedId(), *w->GetTypedId(), d);
          // An unchanged count means the division was not taken; without this check the loop would
          // offer it forever.
          if (Divisions(w) == before) break;
          given = true;
        }
      }
    }
    // At most one division leaves each army here in a call. That eases a surplus no neighbour
    // would take, or gives a front with fewer armies than provinces one more.
    if (overLimit() || (armyCount < provinceCount && Divisions(u) > 1))
      if (Division* d = u->GetDivisionToRemove()) splitOff(*u, d);
  }
  return true;
}
