// The garrison's distribution: the need of every area, the share of each province inside
// it, the release of surplus armies, the march, redeployment or shipment of pooled armies to
// the areas short of divisions, and the loan of spare armies to an ally that asks for help.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/AITransportMinister.h"
#include "ai/agents/King.h"
#include "ai/plans/Garrison.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryEvaluationHelpers.h"
#include "country/GarrisonPrefs.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "rules/Combat.h"
#include "rules/RequestHelpers.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/PathSearch.h"
#include "world/Province.h"

using country_eval::RoundHalfToEven;
using garrison::CountDivisions;

using garrison::ForEachLive;

namespace {

// Compared with a combat's kind when a province is weighed, so that other kinds of combat there
// add nothing to the need.
constexpr uint32_t kLandBattleKind = 1;
constexpr int32_t kMixedType = kNoDivisionType;  // the composition of a mixed army
constexpr int32_t kInfantryType = 0;
constexpr int32_t kMotorizedType = 2;
constexpr int32_t kMobileType = 3;
constexpr int32_t kMountainType = 8;
constexpr int32_t kMilitiaType = 11;
// The flags that make a province worth a mobile army in Adjustment. The listed border needs no bit
// here, since a neighbour that is listed sets kForeignBorder as well.
constexpr uint32_t kFightingFlags = Garrison::kForeignBorder | Garrison::kCapital | Garrison::kBattle |
                                    Garrison::kNearFront;

// Null counts as not alive, so callers can test a list entry and its state in one call.
bool Alive(const Unit* unit) { return unit && !unit->ignoreEvents && !unit->deleteRequested; }

bool Idle(const Unit* unit) { return !unit->IsMoving(); }

template <class T>
bool Has(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes each occurrence and leaves the list as it is when the item is absent, so callers may
// drop an army from lists it was not put in.
template <class T>
void Drop(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Null for a unit that stands in no province, which then matches no real area in the callers'
// comparisons.
const Area* AreaOf(const Unit* unit) {
  const Province* p = unit ? unit->GetProvince() : nullptr;
  return p ? p->area_object : nullptr;
}

// Cuts toward zero: a need of 0.9 becomes 0 and counts as none, while 1.0 is the smallest that
// counts.
int Truncated(float need) { return static_cast<int>(need); }

// Whether the army can march there without crossing a province that lacks infrastructure. Either
// end being null gives false before the search is started.
bool LandPathClear(Unit* unit, Province* from, Province* to) {
  LandPathStrategy path;
  return from && to && PathFinder::FindPath(path, unit, from, to) && !path.ContainsProvinceWithoutInfrastructure();
}

// The looser test used between areas: a land route is enough, whatever the infrastructure along
// it.
bool HasLandPath(Unit* unit, Province* from, Province* to) {
  LandPathStrategy path;
  return from && to && PathFinder::FindPath(path, unit, from, to);
}

// How terrain and flags weigh a move for an army of the composition.
float Adjustment(const LandUnit& army, const Province& to, const Province& from, KingMapMemory& memory) {
  float adj = memory.Of(from).garrisonNeed;
  const int32_t kind = army.GetCompositionType();
  const auto rough = [](const Province& p) { return p.IsMountain() || p.IsMarsh() || p.IsJungle(); };
  if (kind == kMobileType) {
    if (rough(to))
      adj += 100.0f;
    else if (to.terrain == 0)
      adj -= 25.0f;
    else if (to.IsForest() || to.IsHills())
      adj += 25.0f;
    if (rough(from))
      adj -= 100.0f;
    else if (from.terrain == 0)
      adj += 25.0f;
    else if (from.IsForest() || from.IsHills())
      adj -= 25.0f;
  } else if (kind == kMountainType) {
    if (to.IsMountain()) adj -= 50.0f;
    if (from.IsMountain()) adj += 50.0f;
  }
  if (memory.Of(from).garrisonNeed == 0.0f) adj -= 20.0f;
  if (!from.HasNoInfrastructure()) adj -= 100.0f;
  if (kind == kMobileType) {
    if ((memory.Of(to).garrisonFlags & kFightingFlags) == 0) adj += 100.0f;
    if (memory.Of(to).garrisonFlags & (Garrison::kListedBorder | Garrison::kBattle)) adj -= 15.0f;
    if ((memory.Of(from).garrisonFlags & kFightingFlags) == 0) adj -= 100.0f;
    if (memory.Of(from).garrisonFlags & (Garrison::kListedBorder | Garrison::kBattle)) adj += 15.0f;
  }
  if (army.HasGarrison()) {
    if (memory.Of(to).garrisonFlags & Garrison::kRevoltRisk) adj -= 20.0f;
    if (memory.Of(to).garrisonFlags & ~Garrison::kRevoltRisk) adj += 20.0f;
    if (memory.Of(from).garrisonFlags & Garrison::kRevoltRisk) adj += 20.0f;
    if (memory.Of(from).garrisonFlags & ~Garrison::kRevoltRisk) adj -= 20.0f;
  }
  return adj;
}

}  // namespace

// One distribution: the working lists live as long as the pass.
class GarrisonPass {
 public:
  explicit GarrisonPass(Garrison& plan)
      : g(plan),
        country(plan.GetCountry()),
        king(plan.GetKing()),
        memory(Garrison::MapMemory(king)),
        prefs(plan.Prefs()) {}

  void Run();

 private:
  // The provinces of an area asked for before its survey, and those whose leads are.
  static constexpr size_t kAskedAhead = 4;
  static constexpr size_t kLeadsAhead = 2;

  // What one area's steps hand on to each other. The lists borrow their room from the garrison's
  // PassLists for the length of SurveyArea.
  struct Survey {
    CountryArea* area = nullptr;
    std::vector<LandUnit*> units;
    std::vector<Division*> placed;
    std::vector<Province*> needList;
    std::vector<LandUnit*> moved;
    // Starts a little above zero so that a share, need divided by this total, has a divisor. The
    // need list adds to it and takes off what it drops.
    float totalNeed = 0.001f;
    int raw = 0;  // the area's provinces as ComputeNeed counts them, taken while they are weighed
    // Divisions standing in the area, on their way to it or being shipped there. ComputeNeed adds
    // those of the fronts in a front area.
    int divisions = 0;
    int need = 0;
    // Need minus divisions, after the threat corrections: above zero the area wants armies, below
    // zero it has a surplus to release.
    int lack = 0;
  };

  bool InWarAreas(const Area* area) const {
    return std::find(warAreas.begin(), warAreas.end(), area) != warAreas.end();
  }
  // Whether a war area is landlocked, asked of it once a pass: the answer walks its coasts.
  bool WarAreaLandlocked(const CountryArea* area) {
    // Sized at the first question, so the war areas must all be listed by then; Run lists them
    // before it surveys any area.
    if (warLandlocked.size() != warAreas.size()) warLandlocked.assign(warAreas.size(), -1);
    const size_t index =
        static_cast<size_t>(std::find(warAreas.begin(), warAreas.end(), area) - warAreas.begin());
    // An area outside the war areas has no slot to remember the answer in and is asked directly.
    if (index == warAreas.size()) return area->IsLandlocked();
    if (warLandlocked[index] < 0) warLandlocked[index] = area->IsLandlocked() ? 1 : 0;
    return warLandlocked[index] != 0;
  }
  // The country's occupation, asked once a pass: at war it walks the national provinces, and
  // nothing a pass does moves a province's owner, controller, area or industry, the areas'
  // links, the capital or the wars (armies are raised where they stand, moves and transfers are
  // orders or posted events).
  float OccupationRatio() {
    if (!occupationTaken) {
      occupation = country->GetOccupationRatio();
      occupationTaken = true;
    }
    return occupation;
  }
  // Land units run by another plan, such as a front, do not count, even when they stand in the
  // same province.
  bool IsOwnArmy(const Unit* unit) const { return unit && unit->IsLand() && unit->GetAIAgent() == &g; }
  int OwnIdleDivisionsIn(const Province* p) const;
  int PlacedIn(const Survey& s, const Province* p) const;
  bool AreasConnected(const CountryArea* a, const CountryArea* b) const;

  void SurveyArea(CountryArea* area);
  void SortMixedArmies(Survey& s);
  void FillNeedList(Survey& s);
  void ComputeNeed(Survey& s);
  void Allocate(Survey& s);
  void ReleaseSurplus(Survey& s);
  void Redistribute();
  void SendExpeditionaryForces();

  Garrison& g;
  Country* const country;
  King* const king;
  KingMapMemory& memory;
  const GarrisonPrefs& prefs;
  CountryArea* capitalArea = nullptr;
  CountryArea* expTarget = nullptr;
  bool bordersListed = false;
  bool homeOnly = true;
  std::vector<const CountryArea*> warAreas;
  std::vector<int8_t> warLandlocked;  // by war area: -1 not asked yet
  float occupation = 0.0f;
  bool occupationTaken = false;
  std::vector<LandUnit*> pool;
  std::vector<CountryArea*> areaOrder;
  // The provinces of the area being weighed.
  struct Weighed {
    Province* province;
    const garrison::ProvinceSketch* slot;
  };
  std::vector<Weighed> weighed;
  // The weighing of the pass's areas, taken at the first.
  std::optional<Garrison::Weighing> weighing;
};

// The divisions that hold the province now: armies marching off or retreating through it are left
// out, as are units of other plans.
int GarrisonPass::OwnIdleDivisionsIn(const Province* p) const {
  int sum = 0;
  if (UnitStack* units = const_cast<Province*>(p)->GetUnits())
    ForEachLive(*units, [&](Unit* u) {
      if (IsOwnArmy(u) && Idle(u) && !u->retreat) sum += CountDivisions(u);
    });
  return sum;
}

// Divisions under strategic redeployment belong to no army standing here, so they are found by
// their target. Each match adds one.
int GarrisonPass::PlacedIn(const Survey& s, const Province* p) const {
  int sum = 0;
  for (const Division* d : s.placed) sum += d->redeployTarget == static_cast<int32_t>(p->GetId());
  return sum;
}

// Whether the country can get from one area to the other over areas it has access to. A null area
// is connected to nothing.
bool GarrisonPass::AreasConnected(const CountryArea* a, const CountryArea* b) const {
  if (!a || !b) return false;
  List<Area*> path;
  AccessibleAreaCost rule(country);
  return FindAreaPath(const_cast<CountryArea*>(a), const_cast<CountryArea*>(b), rule, path);
}

void GarrisonPass::Run() {
  // The order of the steps matters. Threat records come first because weighing reads them, then
  // the capital area and the war areas because each area's need reads them, then the surveys.
  // Redistribution comes after all surveys, since it compares the lack of every area, and the
  // expedition takes from what is left in the pool.
  if (!country) return;
  g.RebuildNeighbourThreats();
  capitalArea = country->GetCapitalArea();
  expTarget = king ? king->FindExpeditionaryTarget() : nullptr;
  std::vector<CountryArea*> areas;
  ForEachLive(country->tracked_objects, [&](const void* o) { areas.push_back(TrackedArea(o)); });
  // Only a country the King lists makes a listed border, and one is enough.
  const bool listing = king && !king->GetCountryValues().empty();
  // One walk finds both the listed borders, until the first is met, and the areas next to a war
  // enemy. It is apart from the surveys because an area's need depends on whether other areas are
  // at war.
  for (const CountryArea* area : areas) {
    if (listing && !bordersListed)
      ForEachLive(area->links, [&](AreaLink* l) {
        const Country* c = l->area->kind == Area::kCountryKind ? l->area->GetController() : nullptr;
        if (c && king->IsHostileListed(c->GetIndex())) bordersListed = true;
      });
    if (area->BordersWarEnemy()) warAreas.push_back(area);
  }
  // A single war area away from the capital's is enough to keep the surplus from being gathered at
  // home.
  for (const CountryArea* w : warAreas)
    if (w != capitalArea) homeOnly = false;
  // An area has few provinces, so weighing one would wait on the first ones' lines: those of the
  // next area are asked for while this one is surveyed, and what they lead to just before its
  // turn. Prefetch hints only: each survey takes its area's provinces as they then stand.
  std::vector<Province*> firsts(areas.size() * kAskedAhead, nullptr);
  // The table is flat, four places to an area: those of area 2 are 8 to 11. Places an area does
  // not fill stay null and are passed over by the hints.
  for (size_t k = 0; k < areas.size(); ++k) {
    size_t taken = 0;
    for (const ListNode<Province*>* n = areas[k]->provinces.GetHead(); n && taken < kAskedAhead; n = n->next)
      if (!n->deleted && n->value) firsts[k * kAskedAhead + taken++] = n->value;
  }
  const auto ask = [&](size_t k, size_t count, auto&& step) {
    for (size_t i = 0; i < count; ++i)
      if (Province* p = firsts[k * kAskedAhead + i]) step(p);
  };
  const auto forWeighing = [](const Province* p) { garrison::PrefetchForWeighing(p); };
  const auto leads = [](const Province* p) { garrison::PrefetchLeads(p); };
  // The first area has no survey before it during which its provinces could be asked for, so they
  // are asked for here.
  if (!areas.empty()) ask(0, kAskedAhead, forWeighing);
  for (size_t k = 0; k < areas.size(); ++k) {
    if (k + 1 < areas.size()) ask(k + 1, kAskedAhead, forWeighing);
    ask(k, kLeadsAhead, leads);
    // An area without provinces is not surveyed and so never enters areaOrder.
    if (!areas[k]->provinces.IsEmpty()) SurveyArea(areas[k]);
  }
  Redistribute();
  SendExpeditionaryForces();
}

// ---- Steps 2 to 4: one area

void GarrisonPass::SurveyArea(CountryArea* area) {
  Garrison::PassLists& lists = g.passLists;
  Survey s;
  s.area = area;
  // Swapping takes over the kept room without copying. The lists come back with the last area's
  // entries still in them, which is why they are cleared next.
  s.units.swap(lists.units);
  s.placed.swap(lists.placed);
  s.needList.swap(lists.needList);
  s.moved.swap(lists.moved);
  s.units.clear();
  s.placed.clear();
  s.needList.clear();
  s.moved.clear();
  // Taking them changes nothing the list holds: it is walked as it stands.
  ForEachLive(*g.GetArmies(), [&](LandUnit* army) {
    // Armies the garrison holds for another owner are left out of the area's count and are not
    // moved about by it.
    if (Alive(army) && army->owner == country && AreaOf(army) == area) {
      s.units.push_back(army);
      s.divisions += CountDivisions(army);
    }
  });
  // Divisions on their way by strategic redeployment.
  ForEachLive(country->division_pool, [&](Division* d) {
    // A target of zero or less means the division is not bound for a province.
    const Province* to = d->redeployTarget > 0 ? GetProvince(static_cast<uint32_t>(d->redeployTarget)) : nullptr;
    if (to && to->area_object == area) s.placed.push_back(d);
  });
  // Divisions under way count as if they had arrived; otherwise the area would ask for the same
  // reinforcement again in each pass until they do.
  s.divisions += static_cast<int>(s.placed.size());
  // Armies handed to the transport minister are no longer among the garrison's own, but those due
  // to land in this area are counted for the same reason.
  if (king)
    if (AITransportMinister* minister = king->GetTransportMinister())
      ForEachLive(*minister->GetArmies(), [&](LandUnit* u) {
        const Province* to = u->invasionTarget > 0 ? GetProvince(static_cast<uint32_t>(u->invasionTarget)) : nullptr;
        if (to && to->area_object == area) s.divisions += CountDivisions(u);
      });
  // Sorting comes first because it can add armies to the units. The need list is cut to the number
  // of divisions and leaves behind the raw count that ComputeNeed reads. Allocate needs the list
  // with its total, and ReleaseSurplus the lack.
  SortMixedArmies(s);
  FillNeedList(s);
  ComputeNeed(s);
  Allocate(s);
  ReleaseSurplus(s);
  // Their room serves the next area.
  lists.units.swap(s.units);
  // Handed back with their contents; the next area clears them when it takes them.
  lists.placed.swap(s.placed);
  lists.needList.swap(s.needList);
  lists.moved.swap(s.moved);
}

// Makes mixed armies uniform. The first division sets the type that stays, and each division of
// another type goes to a fitting army in the same province or to a new one.
void GarrisonPass::SortMixedArmies(Survey& s) {
  // A copy, because new armies are appended to s.units inside the loop, which could move the
  // storage being walked. The armies added are not sorted themselves.
  const std::vector<LandUnit*> listed = s.units;
  for (LandUnit* u : listed) {
    // An army that is moving, retreating, fighting, at no province or under another country's
    // control is left as it is.
    if (!Alive(u) || u->location == 0 || u->currentCombat != kNullId || u->IsInCombat() || !Idle(u) || u->retreat ||
        u->GetController() != country || u->GetCompositionType() != kMixedType)
      continue;
    Province* where = u->GetProvince();
    std::vector<Division*> divisions;
    ForEachLive(u->divisions, [&](Division* d) { divisions.push_back(d); });
    // Counted here because the transfers are posted as events, so the army's own list need not
    // show yet what has been sent away.
    int left = static_cast<int>(divisions.size());
    // With types 0, 2, 0 and 11 the reference is 0: the second and fourth divisions leave and two
    // stay.
    const int32_t reference = divisions.empty() ? kMixedType : divisions.front()->type;
    for (Division* d : divisions) {
      if (left < 2 || u->GetCompositionType() != kMixedType) break;
      if (d->type == reference) continue;
      LandUnit* into = nullptr;
      if (UnitStack* units = where ? where->GetUnits() : nullptr)
        ForEachLive(*units, [&](Unit* v) {
          // The walk cannot be broken off, so once an army is found the remaining ones fall
          // through this test. The first that fits is taken.
          if (into || v == u || !v->IsLand() || !Alive(v) || v->location != u->location) return;
          if (v->GetController() != country || v->currentCombat != kNullId || v->IsInCombat() || !Idle(v) ||
              v->retreat)
            return;
          const int32_t kind = v->GetCompositionType();
          // An infantry army also takes types 2 and 11; the other types need an army of exactly
          // their own.
          if (kind == d->type || (kind == kInfantryType && (d->type == kMotorizedType || d->type == kMilitiaType)))
            into = static_cast<LandUnit*>(v);
        });
      if (!into) {
        into = g.CreateArmy(static_cast<int>(u->location), country);
        if (!into) continue;
        // Entered among the area's units so that Allocate can count and send the new army too.
        s.units.push_back(into);
      }
      PostAddDivision(*country->GetTypedId(), *into->GetTypedId(), d);
      --left;
    }
  }
}

// ---- The weighing of a province
// Kept beside the need list, which weighs every province of the country every day or two and
// takes the weighing in (flatten): the call's saving and restoring of registers is not paid
// province by province.

float Garrison::EvaluateProvince(Province* p, Weighing& with, const garrison::ProvinceSketch* slot) {
  if (!p || !country) return 0.0f;
  // The id and the neighbours from the sketch: the record's first line is not needed.
  const garrison::ProvinceSketch& sketch = garrison::SketchAt(slot, p);
  if (sketch.complete ? sketch.count == 0 : !garrison::HasPassableNeighbour(p)) return 0.0f;
  const GarrisonPrefs& prefs = with.prefs;
  King* const king = with.king;
  const uint32_t id = sketch.complete ? sketch.id : p->GetId();
  const bool onFront = with.atWar && king->IsOnFront(p);
  float value = 0.0f;
  uint32_t flags = 0;
  if (id == with.supplyCapital) {
    value = static_cast<float>(prefs.capital);
    flags = kCapital;
  }
  bool excluded = false;
  for (const ProvinceTarget& entry : prefs.province_priorities)
    if (entry.province == static_cast<int32_t>(id)) {
      if (entry.value >= 0) {
        value += static_cast<float>(entry.value);
        flags |= kPriority;
      } else {
        excluded = true;
      }
      break;
    }
  const float revolt =
      static_cast<float>(garrison::RevoltRiskOf(sketch, p, with.revoltEpoch)) * prefs.revolt_risk_mult;
  value += revolt + static_cast<float>(p->points) * prefs.key_point_prio_mult;
  if (revolt > 0.0f) flags |= kRevoltRisk;
  // Beaches and the absence of battles from the sketch's facts: the line of the record that holds
  // them is read only for a province with beaches or one not known to be quiet.
  const bool beaches = garrison::HasBeaches(sketch, p);
  const bool quiet = garrison::WithoutBattles(sketch, p, with.battleEpoch);
  if (beaches && (p->area_object == with.capitalArea || prefs.defend_overseas_beaches)) {
    flags |= kBeach;
    value += static_cast<float>(prefs.beach);
  }
  if (!quiet && p->combats)
    for (ListNode<Combat*>* n = p->combats->GetHead(); n; n = n->next)
      if (const Combat* battle = n->deleted ? nullptr : n->value; battle && battle->kind == kLandBattleKind) {
        value += 200.0f;
        flags |= kBattle;
      }
  bool nearFront = false;
  bool listed = false;
  int maxThreat = 0;
  // Taken once: the walk judges countries, which the compiler cannot tell leaves these be.
  const bool fronts = with.fronts;
  const Country* const own = country;
  // A country met as a neighbour's controller.
  const auto meet = [&](const Country* c) {
    if (!c || c == own) return;
    uint16_t side = with.SideOf(c);
    if (!side) side = JudgeNeighbour(*c, with);
    if (side == Weighing::kOwnSide) return;
    flags |= kForeignBorder;
    if (side & Weighing::kListed) {
      flags |= kListedBorder;
      listed = true;
    }
    if (const int record = side >> Weighing::kRecordShift) {
      // The threat's third meeting in a pass counts twice for a small one.
      NeighbourThreat& threat = neighbourThreats[static_cast<size_t>(record - 1)];
      ++threat.hitCount;
      const float contribution = threat.hitCount % 3 == 0 && threat.threat < 50.0f
                                     ? threat.threat * 2.0f
                                     : threat.threat + 2.0f * static_cast<float>(threat.borderCount);
      maxThreat = std::max(maxThreat, static_cast<int>(contribution));
    }
  };
  if (sketch.complete) {
    // The first walk in a border epoch notes which neighbours are held as the province is; those
    // are ours when it is, and only the fronts are asked of them.
    if (!garrison::SameHoldersNoted(sketch)) garrison::NoteSameHolders(sketch, p);
    const uint32_t same = p->controller == own ? garrison::SameHolders(sketch) : 0u;
    if (fronts) {
      for (int i = 0; i < sketch.count; ++i) {
        const Province& q = ProvinceArray[sketch.neighbours[i]];
        nearFront = nearFront || king->IsOnFront(&q);
        if (!(same >> i & 1u)) meet(q.controller);
      }
    } else {
      // The others in their order.
      for (uint32_t others = ((1u << sketch.count) - 1u) & ~same; others; others &= others - 1u)
        meet(ProvinceArray[sketch.neighbours[__builtin_ctz(others)]].controller);
    }
  } else {
    garrison::ForEachPassableNeighbour(sketch, p, [&](Province& q) {
      nearFront = nearFront || (fronts && king->IsOnFront(&q));
      meet(q.controller);
    });
  }
  if (onFront && p->area_object == with.capitalArea) {
    value = 0.0f;
  } else {
    if (static_cast<float>(maxThreat) > value) value += static_cast<float>(maxThreat);
    if (listed) {
      flags |= kListedBorder;
      value += static_cast<float>(prefs.war_target);
    }
  }
  if (nearFront) {
    flags |= kNearFront;
    value += static_cast<float>(prefs.reserves);
  }
  if (excluded && !listed) value = 0.0f;
  // Most provinces weighed need nothing: their buildings, apart from the record, are read only
  // for a need (or a negative zero, which they would make a plain one).
  if ((value != 0.0f || std::signbit(value)) && p->HasNoInfrastructure()) value = 0.0f;
  if (!prefs.ignore.empty() &&
      std::find(prefs.ignore.begin(), prefs.ignore.end(), static_cast<int32_t>(id)) != prefs.ignore.end())
    value = 0.0f;
  AIGarrisonMemory& word = Garrison::MapMemory(king).Of(p);
  word.garrisonNeed = value;
  word.garrisonFlags = flags;
  return value;
}

[[gnu::flatten]] void GarrisonPass::FillNeedList(Survey& s) {
  std::vector<int>& present = g.passLists.present;  // own idle divisions of each entry
  present.clear();
  present.reserve(s.area->provinces.GetCount());
  s.needList.reserve(s.area->provinces.GetCount());
  // Weighing changes nothing the list holds: the provinces are taken first, so that those a few
  // places ahead are asked for while one is weighed.
  // Their places among the sketches are found once, for the hints and the weighing.
  weighed.clear();
  ForEachLive(s.area->provinces, [&](Province* p) { weighed.push_back({p, garrison::detail::SlotOf(p)}); });
  if (weighing)
    weighing->Renew();
  else
    weighing.emplace(g, king);
  Garrison::Weighing& with = *weighing;
  for (size_t i = 0; i < weighed.size(); ++i) {
    garrison::PrefetchAhead(
        weighed, i, [](const Weighed& w) { garrison::PrefetchForWeighing(w.province, w.slot); },
        [](const Weighed& w) { garrison::PrefetchLeads(w.province, w.slot); });
    Province* const p = weighed[i].province;
    if (p->controller != country) {
      s.raw += 2;
      continue;
    }
    const float need = g.EvaluateProvince(p, with, weighed[i].slot);
    s.raw += p->HasNoInfrastructure() ? 0 : 1;
    memory.Of(p).garrisonDivisions = 0;
    if (Truncated(need) < 1) continue;
    const int mine = OwnIdleDivisionsIn(p);
    memory.Of(p).garrisonDivisions = mine;
    size_t at = 0;
    while (at < s.needList.size() && !(memory.Of(s.needList[at]).garrisonNeed < need) &&
           !(memory.Of(s.needList[at]).garrisonNeed == need && present[at] >= mine))
      ++at;
    s.needList.insert(s.needList.begin() + static_cast<std::ptrdiff_t>(at), p);
    present.insert(present.begin() + static_cast<std::ptrdiff_t>(at), mine);
    s.totalNeed += need;
  }
  while (static_cast<int>(s.needList.size()) > s.divisions) {
    s.totalNeed -= memory.Of(s.needList.back()).garrisonNeed;
    s.needList.pop_back();
  }
  if (!s.needList.empty()) return;
  ForEachLive(s.area->provinces, [&](Province* p) {
    if (!s.needList.empty() || p->HasNoInfrastructure()) return;
    memory.Of(p).garrisonNeed = 10.0f;
    s.totalNeed += 10.0f;
    s.needList.push_back(p);
  });
}

void GarrisonPass::ComputeNeed(Survey& s) {
  CountryArea* area = s.area;
  const AIPreferences* ai = country->ai_preferences;
  const int raw = s.raw;
  const bool inWar = InWarAreas(area);
  bool skip;
  const Province* capitalProvince = GetProvince(country->GetCapital());
  if (OccupationRatio() <= 0.1f && capitalProvince && capitalProvince->controller == country && capitalArea &&
      AIMapMemory::Of(capitalArea).garrisonDivisions >= 1) {
    skip = false;
  } else if (area != capitalArea && !inWar) {
    skip = true;
  } else {
    // Whether the area holds a national province is asked only where it decides: the answer
    // reads the country's index line of every province until one is found. The provinces are
    // those just weighed.
    skip = std::none_of(weighed.begin(), weighed.end(),
                        [&](const Weighed& w) { return w.province->IsNationalOf(country); });
  }

  int need;
  if (area == capitalArea) {
    need = std::max(1, RoundHalfToEven(static_cast<float>(raw) * prefs.home_multiplier));
    if (need > prefs.home_peace_cap && !country->IsAtWar()) need = prefs.home_peace_cap;
  } else {
    float factor = prefs.overseas_multiplier;
    bool weighted = false;
    for (const ProvinceRatio& entry : prefs.area_multiplier) {
      const Province* p = GetProvince(static_cast<uint32_t>(entry.province));
      if (p && p->area_object == area) {
        factor = entry.value;
        weighted = true;
        break;
      }
    }
    if (inWar) factor = 1.0f;
    const Province* only = area->provinces.GetCount() == 1 ? area->GetFirstProvince() : nullptr;
    if (!weighted && only && garrison::IsIsland(garrison::SketchOf(only), only) &&
        (!ai || ai->evac_islands) && king && king->GetProvinceValue(only) < 40.0f)
      factor = 0.0f;
    need = RoundHalfToEven(static_cast<float>(raw) * factor);
    if (need < 1 && factor > 0.01f) need = 1;
    if (skip) need = 0;
    // inWar is the area's BordersWarEnemy, taken as the pass began: the walk of its coasts is
    // needed only then.
    if (inWar && WarAreaLandlocked(area)) need = 0;
  }
  if (!warAreas.empty() && need > 0 && !inWar) {
    for (const CountryArea* w : warAreas) {
      if (w->provinces.IsEmpty() || (w != capitalArea && WarAreaLandlocked(w))) continue;
      if (AreasConnected(w, area)) need = std::max(1, need / 3);
    }
  }
  if (need > 1 && !country->IsAtWar() && !warAreas.empty() && !inWar) need = 1;
  int lack = need - s.divisions;

  // Threat corrections.
  bool frontArea = false;
  if (!warAreas.empty() && (!skip || area == capitalArea) && inWar &&
      !(area != capitalArea && WarAreaLandlocked(area))) {
    frontArea = true;
    if (king) s.divisions += king->CountFrontDivisions(area);
    int enemy = 0;
    ForEachLive(area->links, [&](AreaLink* l) {
      const Area* next = l->area;
      const Country* holder = next->kind == Area::kCountryKind ? next->GetController() : nullptr;
      if (!holder || !country->IsAtWarWith(holder->GetIndex())) return;
      ForEachLive(next->provinces, [&](Province* p) {
        if (!garrison::AnyPassableNeighbour(
                p, [&](const Province& q) { return q.owner && q.controller == country; }))
          return;
        if (UnitStack* units = p->GetUnits())
          ForEachLive(*units, [&](Unit* u) {
            if (u->IsLand() && u->owner && country->IsAtWarWith(u->owner->GetIndex())) enemy += CountDivisions(u);
          });
      });
    });
    lack = std::max(lack, 2 * enemy - s.divisions);
    if (!InWarAreas(capitalArea)) lack = RoundHalfToEven(static_cast<float>(lack) * prefs.war_zone_odds);
  }
  bool threatened = false;
  if (bordersListed && king) {
    for (const ListNode<AreaLink*>* l = area->links.GetHead(); l; l = l->next) {
      const Area* next = !l->deleted && l->value ? l->value->area : nullptr;
      const Country* holder = next && next->kind == Area::kCountryKind ? next->GetController() : nullptr;
      if (!holder || !king->IsHostileListed(holder->GetIndex())) continue;
      lack = std::max(lack, king->CountHostileDivisions(next));
      threatened = true;
      break;
    }
  }
  if (!frontArea && !threatened && (expTarget || bordersListed)) {
    need /= 2;
    lack = need - s.divisions;
  }
  s.need = need;
  s.lack = lack;
  AIMapMemory::Of(area).garrisonLack = lack;
  AIMapMemory::Of(area).garrisonNeed = need;
  AIMapMemory::Of(area).garrisonDivisions = s.divisions;
  size_t at = 0;
  while (at < areaOrder.size() && !(AIMapMemory::Of(areaOrder[at]).garrisonLack < lack)) ++at;
  areaOrder.insert(areaOrder.begin() + static_cast<std::ptrdiff_t>(at), area);
}

// ---- Step 3: shares inside the area

void GarrisonPass::Allocate(Survey& s) {
  int total = static_cast<int>(s.placed.size());
  for (const LandUnit* u : s.units) total += CountDivisions(u);
  const float base = static_cast<float>(total + static_cast<int>(s.placed.size()));
  for (Province* p : s.needList) {
    if (p->HasNoInfrastructure()) continue;
    const float share = memory.Of(p).garrisonNeed / s.totalNeed;
    // The divisions of the area's armies that CollectArmiesIn gathers here, counted without the
    // lists: those idle here, then those marching here, each army once.
    const uint32_t id = p->GetId();
    int presentDivisions = 0;
    for (const LandUnit* u : s.units)
      if (u->location == id && !u->retreat && Idle(u)) presentDivisions += CountDivisions(u);
    for (size_t i = 0; i < s.units.size(); ++i) {
      const LandUnit* u = s.units[i];
      if (u->IsMoving() && u->GetDestination() == id &&
          std::find(s.units.begin(), s.units.begin() + static_cast<std::ptrdiff_t>(i), u) ==
              s.units.begin() + static_cast<std::ptrdiff_t>(i))
        presentDivisions += CountDivisions(u);
    }
    const int have = presentDivisions + PlacedIn(s, p);
    const int want = RoundHalfToEven(base * share);
    int deficit = want - have;
    if (deficit <= 0) continue;
    const float ratio = have < 1 ? 4.0f : static_cast<float>(deficit) / static_cast<float>(have);
    while (deficit > 0) {
      LandUnit* winner = nullptr;
      float bestScore = 100000.0f;
      int winnerTake = 0;
      for (LandUnit* u : s.units) {
        if (!Alive(u) || !Idle(u) || u->location == 0 || u->location == p->GetId() || u->IsInCombat() || u->retreat ||
            Has(s.moved, u) || CountDivisions(u) < 1)
          continue;
        if (u->HasGarrison() && (!country->CanStationUnitIn(u, p->GetId()) || (king && king->IsOnFront(u->GetProvince()))))
          continue;
        Province* src = u->GetProvince();
        int take = std::min(CountDivisions(u), deficit);
        float srcRatio = 4.0f;
        if (Truncated(memory.Of(src).garrisonNeed) <= 0) {
          srcRatio = 0.0f;
        } else {
          const int srcWant = RoundHalfToEven(base * memory.Of(src).garrisonNeed / s.totalNeed);
          const int srcHave = memory.Of(src).garrisonDivisions;
          if (srcHave <= 0) continue;
          if (srcHave - 1 > 0)
            srcRatio = static_cast<float>(srcWant - (srcHave - 1)) / static_cast<float>(srcHave - 1);
          if (!(srcRatio < ratio)) continue;
          if (srcHave - CountDivisions(u) < srcWant) take = 1;
          if (CountDivisions(u) == 1 && share == memory.Of(src).garrisonNeed / s.totalNeed &&
              srcHave == presentDivisions + 1)
            continue;
        }
        if (!src->HasNoInfrastructure() && !country->CanStationUnitIn(u, p->GetId()) && !LandPathClear(u, src, p))
          continue;
        const float score =
            10.0f * GetProvinceDistance(src->GetId(), p->GetId()) + 10000.0f * srcRatio + Adjustment(*u, *p, *src, memory);
        if (!winner || score < bestScore) {
          winner = u;
          bestScore = score;
          winnerTake = take;
        }
      }
      if (!winner) break;
      Province* src = winner->GetProvince();
      LandUnit* mover = winner;
      if (winnerTake < CountDivisions(winner)) {
        mover = g.CreateArmy(static_cast<int>(winner->location), winner->GetController());
        if (!mover) break;
        s.units.push_back(mover);
        g.FillTo(winner, mover, winnerTake);
      }
      const int moving = CountDivisions(mover);
      deficit -= std::max(moving, 1);
      memory.Of(src).garrisonDivisions -= moving;
      if (!g.ShouldRedeploy(mover, static_cast<int>(p->GetId()))) {
        if (mover->HasGarrison()) break;
        mover->mission.IssueNoMission(mover);
        g.OrderUnitMove(mover, p, 0);
        s.moved.push_back(mover);
      } else {
        Drop(s.units, mover);
        Drop(s.moved, mover);
        Drop(pool, mover);
        country->PostRedeployUnit(mover, static_cast<uint16_t>(p->GetId()));
      }
    }
  }
}

// ---- Step 4: surplus into the pool

void GarrisonPass::ReleaseSurplus(Survey& s) {
  int lack = s.lack;
  while (lack < 0) {
    LandUnit* u = g.ChooseArmyToRelease(s.area, &pool);
    if (!u) return;
    if (-lack < CountDivisions(u) && CountDivisions(u) > 1)
      if (LandUnit* stays = g.CreateArmy(static_cast<int>(u->location), u->GetController()))
        g.MoveDivisions(u, stays, -lack);
    pool.push_back(u);
    lack += std::max(CountDivisions(u), 1);
  }
}

// ---- Step 6: between areas

void GarrisonPass::Redistribute() {
  if (homeOnly)
    for (const CountryArea* a : areaOrder)
      if (AIMapMemory::Of(a).garrisonLack >= 1 && a != capitalArea) homeOnly = false;
  int freeFighters = 0;
  for (const LandUnit* u : pool) freeFighters += !u->HasGarrison();
  for (CountryArea* a : areaOrder) {
    if (pool.empty()) break;
    const bool frontier = a != capitalArea && a->BordersWarEnemy();
    if (frontier && freeFighters < 1) continue;
    int lack = AIMapMemory::Of(a).garrisonLack;
    if (homeOnly && lack < 10 && a == capitalArea)
      lack = 10;
    else if (lack <= 0)
      continue;
    Province* best = nullptr;
    Province* port = nullptr;
    ForEachLive(a->provinces, [&](Province* p) {
      if (p->controller != country || !(memory.Of(p).garrisonNeed > -10.0f)) return;
      if (!best || memory.Of(p).garrisonNeed > memory.Of(best).garrisonNeed) best = p;
      if (p->GetPort() && (!port || memory.Of(p).garrisonNeed > memory.Of(port).garrisonNeed)) port = p;
    });
    const std::vector<LandUnit*> listed = pool;
    for (LandUnit* u : listed) {
      if (lack <= 0) break;
      if (!Has(pool, u)) continue;
      if (frontier) {
        if (freeFighters < 1) break;
        if (u->HasGarrison()) continue;
      }
      if (!Alive(u) || u->GetAIAgent() != &g) {
        Drop(pool, u);
        continue;
      }
      if (AreaOf(u) == a) continue;
      CountryArea* src = nullptr;
      for (auto it = areaOrder.rbegin(); it != areaOrder.rend() && !src; ++it)
        if (*it == AreaOf(u)) src = *it;
      if (!src || AIMapMemory::Of(src).garrisonLack >= 0) {
        Drop(pool, u);
        continue;
      }
      if (CountDivisions(u) > lack && CountDivisions(u) > 1)
        if (LandUnit* part = g.CreateArmy(static_cast<int>(u->location), u->GetController())) {
          pool.push_back(part);
          g.MoveDivisions(u, part, lack);
        }
      const int size = CountDivisions(u);
      if (best && HasLandPath(u, u->GetProvince(), best)) {
        if (g.ShouldRedeploy(u, static_cast<int>(best->GetId()))) {
          if (!u->HasGarrison()) --freeFighters;
          Drop(pool, u);
          g.ReleaseArmy(u);
          lack -= size;
          AIMapMemory::Of(src).garrisonLack += size;
          country->PostRedeployUnit(u, static_cast<uint16_t>(best->GetId()));
        } else if (!u->HasGarrison()) {
          --freeFighters;
          Drop(pool, u);
          lack -= size;
          AIMapMemory::Of(src).garrisonLack += size;
          u->mission.IssueNoMission(u);
          g.OrderUnitMove(u, best, 0);
          if (CAIAgent* owner = g.GetOwner()) owner->ReceiveArmy(u);
        }
        continue;
      }
      if (port && king && king->ShipUnitTo(u, static_cast<int>(port->GetId()), false) == 0) {
        if (!u->HasGarrison()) --freeFighters;
        Drop(pool, u);
        lack -= size;
        AIMapMemory::Of(src).garrisonLack += size;
        continue;
      }
      break;
    }
  }
}

// ---- Step 7: help for an ally

void GarrisonPass::SendExpeditionaryForces() {
  if (pool.empty() || !expTarget || !king) return;
  const AIPreferences* ai = country->ai_preferences;
  List<Unit*> lent;
  country->GatherExpeditionaryUnits(lent);
  int sent = 0;
  ForEachLive(lent, [&](Unit* u) { sent += CountDivisions(u); });
  UnitList own;
  ForEachLive(country->units, [&](Unit* u) { own.AddTail(u); });
  const int maxExp = RoundHalfToEven((ai ? ai->exp_force_ratio : 0.66f) *
                                     static_cast<float>(sent + own.CountLandDivisions(true)));
  Province* target = nullptr;
  ForEachLive(expTarget->provinces, [&](Province* p) {
    if (!target && p->GetPort()) target = p;
  });
  if (!target) return;
  int remaining = king->GetAreaLandBalance(expTarget);
  const std::vector<LandUnit*> listed = pool;
  for (LandUnit* u : listed) {
    if (sent >= maxExp || remaining <= 0) break;
    if (!Alive(u) || u->GetAIAgent() != &g) {
      Drop(pool, u);
      continue;
    }
    if (u->HasGarrison()) continue;
    Area* from = const_cast<Area*>(AreaOf(u));
    if (u->location != 0 && (from == expTarget || (from && from->FindLink(expTarget)))) continue;
    const int size = CountDivisions(u);
    if (king->ShipUnitTo(u, static_cast<int>(target->GetId()), false) != 0) continue;
    if (from) AIMapMemory::Of(from).garrisonLack += size;
    AIMapMemory::Of(expTarget).garrisonLack -= size;
    sent += size;
    remaining -= size;
  }
}

// ---- The helpers the pass shares with others

void Garrison::Distribute() { GarrisonPass(*this).Run(); }

LandUnit* Garrison::ChooseArmyToRelease(const Area* area, const std::vector<LandUnit*>* exclude) {
  LandUnit* chosen = nullptr;
  float bestScore = 0.0f;
  const bool atWar = area && area->BordersWarEnemy();
  Weighing with(*this, GetKing());
  // Weighing changes nothing the list holds: it is walked as it stands.
  for (const ListNode<LandUnit*>* n = armies.GetHead(); n; n = n->next) {
    LandUnit* const u = n->deleted ? nullptr : n->value;
    if (!u) continue;
    if (!Alive(u) || u->GetAIAgent() != this || AreaOf(u) != area || (exclude && Has(*exclude, u))) continue;
    if (CountDivisions(u) < 1 || !Idle(u) || u->IsInCombat() || u->retreat) continue;
    float base = EvaluateProvince(u->GetProvince(), with);
    float wear = 0.0f;
    int count = 0;
    ForEachLive(u->divisions, [&](Division* d) {
      const float maxOrg = d->GetMaxOrganisation();
      const float orgPart = maxOrg > 0.0f ? (maxOrg - d->organisation) * 100.0f / maxOrg : 0.0f;
      const float strPart = d->max_strength > 0.0f ? (d->max_strength - d->strength) * 200.0f / d->max_strength : 0.0f;
      wear += orgPart + strPart;
      ++count;
    });
    if (count > 0) base += wear / static_cast<float>(count);
    const float score = (atWar && u->HasGarrison()) || (!atWar && !u->HasGarrison()) ? base - 100.0f : base;
    if (!chosen || score < bestScore) {
      chosen = u;
      bestScore = score;
    }
  }
  return chosen;
}

void Garrison::CollectArmiesIn(List<LandUnit*>& out, const List<LandUnit*>& from, int provinceId, bool includeMoving,
                               bool fromProvince) {
  // The output is emptied first, so it must not be the same list as the source.
  out.RemoveAll();
  const uint32_t id = static_cast<uint32_t>(provinceId);
  // Read from the province, the armies are those of this garrison that stand there, whatever the
  // source list holds. Otherwise the source list alone is searched.
  if (fromProvince) {
    Province* p = GetProvince(id);
    if (UnitStack* units = p ? p->GetUnits() : nullptr)
      ForEachLive(*units, [&](Unit* u) {
        if (u->IsLand() && !u->retreat && Idle(u) && u->GetAIAgent() == this) out.AddTail(static_cast<LandUnit*>(u));
      });
  } else {
    ForEachLive(from, [&](LandUnit* u) {
      if (u->location == id && !u->retreat && Idle(u)) out.AddTail(u);
    });
  }
  // Armies on the march here come from the source list in both cases, after the idle ones, and one
  // already collected is not added twice.
  if (includeMoving)
    ForEachLive(from, [&](LandUnit* u) {
      if (u->IsMoving() && u->GetDestination() == id && !out.Contains(u)) out.AddTail(u);
    });
}
