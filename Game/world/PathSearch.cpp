// The province graph's best-first search, its twelve rule sets and the travel times.
#include "world/PathSearch.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "country/Country.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/MapFiles.h"
#include "country/AIPreferences.h"

PathOpenSet ThePathOpenSet;

namespace {

constexpr int32_t kCrossingRiver = 1;
constexpr int32_t kCrossingSea = 2;
constexpr int32_t kCrossingCanal = 3;
constexpr uint32_t kMissionSupportDefense = 5;
constexpr uint32_t kMissionSupportAttack = 4;
constexpr uint32_t kMissionConvoyRaiding = 21;

Country* OwnerOf(const Unit* unit) { return unit ? unit->owner : nullptr; }

bool AtWar(const Country* a, const Country* b) { return a && b && a->IsAtWarWith(b->GetIndex()); }

// The controller of the province grants the country military access.
bool GrantsAccess(const Province* p, const Country* country) {
  return p->controller && country && p->controller->HasMilitaryAccessTo(country->GetIndex());
}

bool IsThroughProvince(int32_t id) { return id >= 1 && id < static_cast<int32_t>(kProvinceCount); }

// The units standing in the province and those in its port.
template <class Test>
bool AnyUnitIn(Province* p, Test test) {
  for (UnitStack* stack : {p->GetUnits(), p->GetPort() ? &p->GetPort()->units : nullptr}) {
    if (!stack) continue;
    for (auto* n = stack->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && test(*n->value)) return true;
  }
  return false;
}

int32_t CountTransports(const Unit& u) {
  int32_t n = 0;
  for (auto* d = u.divisions.GetHead(); d; d = d->next)
    if (!d->deleted && d->value && d->value->type == kTransport) ++n;
  return n;
}

// The owner's efficiency for a mission type, within its bounds so it never divides by 0.
float Efficiency(const Country* owner, uint32_t type) {
  const float e = owner ? owner->GetMissionEfficiency(type) : 1.0f;
  return e < 0.05f ? 0.05f : (e > 10.0f ? 10.0f : e);
}

// GetProvince inline, for the search's inner loop.
inline Province* Record(uint32_t id) { return ProvinceArray && id < ProvinceArraySize ? &ProvinceArray[id] : nullptr; }

float Speed(Unit* unit, Province* to) {
  const float s = unit->GetSpeed(to);
  return s < 1.0f ? 1.0f : s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Distances and records

namespace {

// The sum of the squared spans between two army points, the x axis wrapping round. Taken
// in doubles: points far outside the map overflow any integer square.
inline double SquaredSpan(const Province* a, const Province* b) {
  double dx = std::abs(static_cast<double>(a->army_point.x) - static_cast<double>(b->army_point.x));
  const double dy = static_cast<double>(a->army_point.y) - static_cast<double>(b->army_point.y);
  if (dx > kHalfMapWidth) dx = kMapWidth - dx;
  return dx * dx + dy * dy;
}

inline float DistanceOfSpan(double squares) { return static_cast<float>(std::sqrt(squares) * 0.01 * 0.66); }

// GetProvinceDistance, inline for the search's step costs and estimates.
inline float Distance(uint32_t id1, uint32_t id2) {
  if (id1 == id2) return 0.0f;
  const Province* a = Record(id1);
  const Province* b = Record(id2);
  if (!a || !b) return 0.0f;
  return DistanceOfSpan(SquaredSpan(a, b));
}

// The same distance between the ends of a neighbour entry, its root kept in the entry: it
// is the root of the span it was taken for, so it stays right whatever moves.
inline float StepDistance(const Province* from, const Province* to, const NeighbourEntry& entry) {
  if (from->GetId() == to->GetId()) return 0.0f;
  const Province* a = Record(from->GetId());
  const Province* b = Record(to->GetId());
  if (!a || !b) return 0.0f;
  const double squares = SquaredSpan(a, b);
  // Spans of the map's size are exact whole numbers in the memo; larger ones are not kept.
  if (squares > static_cast<double>(INT32_MAX)) return DistanceOfSpan(squares);
  const auto whole = static_cast<int32_t>(squares);
  if (whole != entry.span_squares) {
    entry.span_squares = whole;
    entry.span_distance = DistanceOfSpan(squares);
  }
  return entry.span_distance;
}

}  // namespace

float GetProvinceDistance(uint32_t id1, uint32_t id2) { return Distance(id1, id2); }

Province* GetProvinceRecord(uint32_t id) { return Record(id); }

// ---------------------------------------------------------------------------------------
// Open set

bool PathOpenSet::Insert(uint32_t id, float total) {
  if (count >= kCapacity) return false;
  if (slots.size() <= id) slots.resize(id + 1, 0);
  // In locals: the stores into the heap cannot then make the compiler read the slot table's
  // address again.
  Entry* const h = heap;
  uint32_t* const slot = slots.data();
  uint32_t i = ++count;
  while (i > 1 && total < h[i / 2].total) {
    const Entry parent = h[i / 2];
    h[i] = parent;
    slot[parent.id] = i;
    i /= 2;
  }
  h[i] = {total, id};
  slot[id] = i;
  return true;
}

uint32_t PathOpenSet::RemoveTop() {
  if (count == 0) return kNone;
  Entry* const h = heap;
  uint32_t* const slot = slots.data();
  const uint32_t top = h[1].id;
  slot[top] = 0;
  const Entry last = h[count];
  const uint32_t n = --count;
  // The freed slot past the end holds a total no entry is below, so the right child can be
  // compared without asking whether it exists: past the end the left one is taken, as it is
  // on equal totals.
  h[n + 1].total = std::numeric_limits<float>::infinity();
  uint32_t i = 1;
  while (i <= n / 2) {
    uint32_t child = 2 * i;
    if (h[child + 1].total < h[child].total) {
      // Kept a branch: a conditional move would make every level wait for both children's
      // loads, where a predicted branch lets the next level's loads start at once.
      asm volatile("");
      ++child;
    }
    const Entry c = h[child];
    if (last.total < c.total) break;
    h[i] = c;
    slot[c.id] = i;
    i = child;
  }
  if (n > 0) {
    h[i] = last;
    slot[last.id] = i;
  }
  return top;
}

void PathOpenSet::Reset() {
  for (uint32_t i = 1; i <= count; ++i) slots[heap[i].id] = 0;
  count = 0;
}

// ---------------------------------------------------------------------------------------
// Rule bodies, shared by the strategies' functions and the search's inlined land and naval
// rules

namespace {

// What the rules ask of the moving unit, taken once per search (or per call).
struct Mover {
  explicit Mover(Unit* u) : unit(u), owner(OwnerOf(u)), land(u && u->IsLand()) {}
  Unit* unit;
  Country* owner;
  bool land;
};

// The terrain factor as the map files give it.
struct CalledFactors {
  double operator()(int32_t terrain) const { return GetTerrainFactor(terrain); }
};

// The same factors read once for a search (they do not change during one).
struct TableFactors {
  TableFactors() {
    for (int32_t t = 0; t < kTerrainTypeCount; ++t) factor[t] = GetTerrainFactor(t);
  }
  double operator()(int32_t terrain) const {
    return terrain >= 0 && terrain < kTerrainTypeCount ? factor[terrain] : GetTerrainFactor(terrain);
  }
  double factor[kTerrainTypeCount];
};

// `fromParent` is the province the search reached `from` by: no step goes straight back.
inline bool EnterCommon(const Mover& w, const Province* fromParent, Province* from, Province* to,
                        const NeighbourEntry& entry) {
  if (to == fromParent || to->GetId() == 0 || to->hidden) return false;
  if (w.land && entry.kind == kNeighbourImpassable) return false;
  Country* owner = w.owner;
  if (IsThroughProvince(entry.through) && w.unit) {
    Province* through = Record(static_cast<uint32_t>(entry.through));
    if (through && (entry.kind == kCrossingRiver || entry.kind == kCrossingSea)) {
      // An enemy fleet that is more than its transports blocks the crossing.
      if (AnyUnitIn(through, [owner](const Unit& u) {
            return u.IsNaval() && AtWar(u.owner, owner) && !u.retreat &&
                   static_cast<int32_t>(u.divisions.GetCount()) > CountTransports(u);
          }))
        return false;
    }
    if (through && entry.kind == kCrossingCanal) {
      if (AtWar(through->controller, owner)) return false;
      if (AnyUnitIn(through, [owner](const Unit& u) {
            return u.IsLand() && AtWar(u.owner, owner) && !u.retreat && u.divisions.GetCount() > 0;
          }))
        return false;
    }
  }
  if (from->controller && to->controller && w.unit && AtWar(owner, to->controller)) {
    // No attack out of the territory of a country that is not itself at war with the target.
    return AtWar(owner, from->controller) || from->controller == to->controller ||
           AtWar(from->controller, to->controller);
  }
  return true;
}

// The war additions of K0 and K-land; the step cost's last word.
inline float AddWarCost(const Mover& w, Province* to, float c) {
  if (to->controller && w.land && AtWar(to->controller, w.owner)) {
    c += 0.1f;
    if (to->visible && w.unit->HasHostileArmyIn(to)) return c + 10.0f;
  }
  return c;
}

template <class Factors>
inline float DefaultStep(const Mover& w, Province* to, const NeighbourEntry& entry, const Factors& factors) {
  float c = static_cast<float>(factors(to->terrain));
  if (c <= 0.00001f) c = 1.0f;
  if (entry.kind == kCrossingRiver) c += 0.5f;
  else if (entry.kind == kCrossingSea || entry.kind == kCrossingCanal) c += 0.75f;
  return AddWarCost(w, to, c);
}

inline float DefaultEstimate(Province* province, Province* goal) {
  const float d = Distance(province->GetId(), goal->GetId());
  return province->IsSea() ? d * 0.002f : d * 0.012f;
}

inline bool LandEnter(const Mover& w, Province* goal, const Province* fromParent, Province* from, Province* to,
                      const NeighbourEntry& entry) {
  // The cheap terrain test first: every test here is a plain condition of the answer.
  if (to != goal && to->IsSea()) return false;
  if (!EnterCommon(w, fromParent, from, to, entry)) return false;
  return to == goal || !w.unit || w.unit->CanEnterProvince(to);
}

// The part of a land step that depends on the province entered alone.
template <class Factors>
inline float LandStepBase(Province* to, const Factors& factors) {
  const float c = static_cast<float>(factors(to->terrain)) * ((1.0f - to->GetInfrastructure()) * 2.5f + 1.0f);
  return c <= 0.00001f ? 1.0f : c;
}

// K-land from its base part.
inline float LandStepFrom(const Mover& w, Province* to, const NeighbourEntry& entry, float c) {
  if (entry.kind == kCrossingRiver) c += 0.1f;
  else if (entry.kind == kCrossingSea || entry.kind == kCrossingCanal) c += 0.75f;
  return AddWarCost(w, to, c);
}

template <class Factors>
inline float LandStep(const Mover& w, Province* to, const NeighbourEntry& entry, const Factors& factors) {
  return LandStepFrom(w, to, entry, LandStepBase(to, factors));
}

// Fleets keep to open sea and to a port's own sea zone: never port to port, never rivers.
// It reads only terrain codes, ports and port sea zones.
inline bool SeaPassage(const Province* from, const Province* to) {
  if (from->GetPort() && to->GetPort()) return false;
  return (from->terrain == kTerrainOcean && to->terrain == kTerrainOcean) ||
         (from->GetPort() && from->port_sea_zone == static_cast<int32_t>(to->GetId())) ||
         (to->GetPort() && to->port_sea_zone == static_cast<int32_t>(from->GetId()));
}

// The sea facts of a neighbour entry, kept in the entry so that a search passes over the
// neighbours its rules refuse by them without reading their records: whether a fleet may
// pass along it (the sea and port test) and whether it leads into sea. They are taken again
// after any change of a terrain code, a port or a port's sea zone (the epoch).
constexpr uint32_t kFleetPasses = 1;
constexpr uint32_t kLeadsToSea = 2;

inline uint32_t SeaFacts(const Province* f, const NeighbourEntry& e, uint32_t epoch) {
  if ((e.sea_passage >> 2) != epoch) {
    const Province* t = Record(static_cast<uint32_t>(e.id));
    uint32_t facts = 0;
    if (t && SeaPassage(f, t)) facts |= kFleetPasses;
    if (t && t->IsSea()) facts |= kLeadsToSea;
    e.sea_passage = epoch << 2 | facts;
  }
  return e.sea_passage;
}

// For searches that enter no land but the goal: whether the entry leads into sea or to the goal.
inline bool AtSeaOrGoal(const Province* f, const NeighbourEntry& e, uint32_t epoch, uint32_t goalIndex) {
  return (SeaFacts(f, e, epoch) & kLeadsToSea) != 0 || static_cast<uint32_t>(e.id) == goalIndex;
}

// The index of a province of the array; none for one outside it.
inline uint32_t IndexOf(const Province* p) {
  return ProvinceArray && p >= ProvinceArray && p < ProvinceArray + ProvinceArraySize
             ? static_cast<uint32_t>(p - ProvinceArray)
             : PathOpenSet::kNone;
}

// The naval entering rule after the sea passage test.
inline bool NavalEnterPassage(const Mover& w, const Province* fromParent, Province* from, Province* to,
                              const NeighbourEntry& entry) {
  if (!EnterCommon(w, fromParent, from, to, entry)) return false;
  return !w.unit || w.unit->CanEnterProvince(to);
}

inline bool NavalEnter(const Mover& w, Province* from, Province* to, const NeighbourEntry& entry) {
  // The cheap passage test first (most neighbours of a sea are land): a plain condition of
  // the answer.
  return SeaPassage(from, to) && NavalEnterPassage(w, from->search_parent, from, to, entry);
}

// The sea areas a computer-run owner avoids; none for another owner.
inline const AIPreferences* AvoidedSeas(const Country* owner) {
  return owner && owner->IsComputerControlled() && owner->ai_preferences ? owner->ai_preferences : nullptr;
}

template <class Factors>
inline float NavalStep(const Mover& w, const AIPreferences* avoided, Province* from, Province* to,
                       const NeighbourEntry& entry, const Factors& factors) {
  float c = DefaultStep(w, to, entry, factors) * StepDistance(from, to, entry);
  if (avoided && avoided->ContainsSeaArea(to->area)) c *= 3.0f;
  return c;
}

// A convoy keeps to the sea but for its goal, and to the seas the goal's holder may enter.
inline bool ConvoyEnter(const Mover& w, Province* goal, const Province* fromParent, Province* from,
                        Province* to, const NeighbourEntry& entry) {
  if (to != goal && to->IsLand()) return false;
  if (!EnterCommon(w, fromParent, from, to, entry)) return false;
  return !goal->controller || goal->controller->CanEnterProvince(to, 0);
}

// A convoy's step: dearer for the raiders at war with its country in the province and for a
// convoy attacked there lately.
inline float ConvoyStep(uint32_t country, const Country* routed, const GameDate& today, Province* to) {
  float c = 1.0f;
  AnyUnitIn(to, [&c, routed, country](const Unit& u) {
    const bool atWar =
        u.owner && (routed ? routed->IsAtWarWith(u.owner->GetIndex()) : u.owner->IsAtWarWith(country));
    if (u.IsNaval() && atWar && u.mission.GetKind() == kMissionConvoyRaiding)
      c += static_cast<float>(u.divisions.GetCount());
    return false;
  });
  const int32_t r = ((to->convoy.year - today.year) * 12 + (to->convoy.month - today.month)) * 30 +
                    (to->convoy.day - today.day) + 14;
  if (r > 0) c += 5.0f * static_cast<float>(r);
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Search

namespace {

// What a search knows of one province, by id: a few bytes instead of a walk over the
// province's record.
struct SearchNode {
  float cost;      // of the cheapest path found to it
  float estimate;  // the rules' estimate to the goal, taken when first reached (plain rules only)
  float step;      // the land step's terrain and infrastructure part, once taken; never 0 then
                   // (for the air rules: whether the province itself is open, 1 or -1)
  uint32_t parent; // id + 1 of the province it was reached from; 0 while unreached
};
// Four to a cache line: the search reads one for every neighbour it looks at.
static_assert(sizeof(SearchNode) == 16);

// The search state of every province (grown to the province array) and the provinces a
// search has reached, each once (the start first), so that only they are cleared.
std::vector<SearchNode> searchNodes;
std::vector<uint32_t> reachedIds;
// The provinces whose air entry test a search kept, each once: cleared with the reached ones.
std::vector<uint32_t> askedIds;

bool IsTouched(const Province& p) { return p.search_parent || p.sea_mark; }

void ClearFields(Province& p) {
  p.search_parent = nullptr;
  p.sea_mark = 0;
}

}  // namespace

void PathFinder::ClearSearchMarks(Province* province) {
  if (!province) return;
  // Iterative: the touched provinces can chain thousands deep. Each is cleared when pushed,
  // so none is pushed twice and the stack never holds more than the provinces.
  static Province* stack[kProvinceRecordCount];
  uint32_t depth = 0;
  ClearFields(*province);
  stack[depth++] = province;
  while (depth > 0) {
    Province* p = stack[--depth];
    for (int32_t i = 0; p->neighbours && i < p->neighbour_count; ++i) {
      Province* n = GetProvinceRecord(static_cast<uint32_t>(p->neighbours[i].id));
      if (!n || !IsTouched(*n)) continue;
      ClearFields(*n);
      if (depth < kProvinceRecordCount) stack[depth++] = n;
    }
  }
}

bool PathFinder::HasNoSearchState() {
  if (!ThePathOpenSet.IsEmpty() || !reachedIds.empty() || !askedIds.empty()) return false;
  for (const SearchNode& n : searchNodes)
    if (n.parent || n.cost != 0.0f || n.estimate != 0.0f || n.step != 0.0f) return false;
  return true;
}

namespace {

// The rules of a strategy through its virtual calls.
// The air entry's own test of the province, whatever way the unit comes in.
inline bool AirOpen(const Mover& w, Province* to) {
  if (to->terrain == kTerrainRiver) return false;
  if (!w.unit || w.unit->CanEnterProvince(to)) return true;
  return AtWar(to->controller, w.owner);
}

inline bool AirEnter(const Mover& w, Province* goal, const Province* fromParent, Province* from, Province* to,
                     const NeighbourEntry& entry) {
  if (!EnterCommon(w, fromParent, from, to, entry)) return false;
  if (to == goal) return true;
  return AirOpen(w, to);
}

inline float AirStep(const Mover& w, Province* from, Province* to, const NeighbourEntry& entry) {
  const float d = StepDistance(from, to, entry);
  if (!w.unit || !to->controller) return d;
  if (GrantsAccess(to, w.owner)) return d * 0.9f;
  if (AtWar(to->controller, w.owner)) return d + 1.5f * to->GetAntiAirLevel();
  return d;
}

inline float AirEstimate(Province* province, Province* goal) {
  return Distance(province->GetId(), goal->GetId()) * 0.9f;
}

struct AnyRules {
  // A strategy's rules may look at what the search has done so far: asked in the order
  // the search defines, with the parents (and its own marks) kept on the records.
  static constexpr bool kPlainRules = false;
  static constexpr bool kPassageMemo = false;
  bool MayPass(const Province*, const NeighbourEntry&) { return true; }
  PathStrategy& s;
  bool CanEnter(Unit* u, Province* g, const Province*, Province* f, Province* t, const NeighbourEntry& e) {
    return s.CanEnter(u, g, f, t, e);
  }
  float GetStepCost(Unit* u, Province* f, Province* t, SearchNode&, const NeighbourEntry& e) {
    return s.GetStepCost(u, f, t, e);
  }
  float GetEstimate(Unit* u, Province* p, Province* g) { return s.GetEstimate(u, p, g); }
  bool IsGoal(Unit* u, Province* g, Province* p) { return s.IsGoal(u, g, p); }
  void OnReached(Province* p) { s.OnReached(p); }
};

// The rules of a strategy whose type is exactly LandPathStrategy, inlined in the search's
// inner loop with what does not change during a search taken once: the same bodies the
// strategy's functions run.
struct LandRules {
  // Entering and step costs read the game, never the search's own state beyond the
  // entering province's parent, and change nothing: they may be asked in any order.
  static constexpr bool kPlainRules = true;
  // No sea but the goal is entered.
  static constexpr bool kPassageMemo = true;
  bool MayPass(const Province* f, const NeighbourEntry& e) {
    return (SeaFacts(f, e, epoch) & kLeadsToSea) == 0 || static_cast<uint32_t>(e.id) == goalIndex;
  }
  Mover w;
  TableFactors factors;
  uint32_t goalIndex;
  uint32_t epoch = Province::GetSeaLayoutEpoch();
  bool CanEnter(Unit*, Province* g, const Province* fp, Province* f, Province* t, const NeighbourEntry& e) {
    return LandEnter(w, g, fp, f, t, e);
  }
  // The base part is asked of a province from each of its reached neighbours: taken once a
  // search (a province whose step is taken is reached, so the search clears it). It is never
  // 0 once taken.
  float GetStepCost(Unit*, Province*, Province* t, SearchNode& tn, const NeighbourEntry& e) {
    if (tn.step == 0.0f) tn.step = LandStepBase(t, factors);
    return LandStepFrom(w, t, e, tn.step);
  }
  float GetEstimate(Unit*, Province* p, Province* g) { return DefaultEstimate(p, g); }
  bool IsGoal(Unit*, Province* g, Province* p) { return p->GetId() == g->GetId(); }
  void OnReached(Province*) {}
};

// The same for a strategy whose type is exactly NavalPathStrategy.
struct NavalRules {
  static constexpr bool kPlainRules = true;
  static constexpr bool kPassageMemo = true;
  bool MayPass(const Province* f, const NeighbourEntry& e) {
    return (SeaFacts(f, e, epoch) & kFleetPasses) != 0;
  }
  Mover w;
  const AIPreferences* avoided;
  TableFactors factors;
  uint32_t epoch = Province::GetSeaLayoutEpoch();
  // Asked only where MayPass said yes.
  bool CanEnter(Unit*, Province*, const Province* fp, Province* f, Province* t, const NeighbourEntry& e) {
    return NavalEnterPassage(w, fp, f, t, e);
  }
  float GetStepCost(Unit*, Province* f, Province* t, SearchNode&, const NeighbourEntry& e) {
    return NavalStep(w, avoided, f, t, e, factors);
  }
  float GetEstimate(Unit*, Province* p, Province* g) { return DefaultEstimate(p, g); }
  bool IsGoal(Unit*, Province* g, Province* p) { return p->GetId() == g->GetId(); }
  void OnReached(Province*) {}
};

// The same for a strategy whose type is exactly AirPathStrategy: the air units' travel times
// ask it every hour, often for targets they cannot reach.
struct AirRules {
  static constexpr bool kPlainRules = true;
  static constexpr bool kPassageMemo = false;
  bool MayPass(const Province*, const NeighbourEntry&) { return true; }
  Mover w;
  Province* records;
  SearchNode* nodes;
  // The strategy when it keeps the route within a reach, else none.
  AirPathStrategy* reach;
  // A province the unit may not fly into is asked again from each neighbour the search reaches:
  // its own test is taken once a search, kept in the unused step field (1 open, -1 closed).
  bool CanEnter(Unit*, Province* g, const Province* fp, Province* f, Province* t, const NeighbourEntry& e) {
    if (reach && !reach->IsInReach(t->GetId())) return false;
    if (!EnterCommon(w, fp, f, t, e)) return false;
    if (t == g) return true;
    const auto id = static_cast<uint32_t>(t - records);
    SearchNode& tn = nodes[id];
    if (tn.step == 0.0f) {
      tn.step = AirOpen(w, t) ? 1.0f : -1.0f;
      askedIds.push_back(id);
    }
    return tn.step > 0.0f;
  }
  float GetStepCost(Unit*, Province* f, Province* t, SearchNode&, const NeighbourEntry& e) { return AirStep(w, f, t, e); }
  // Only an enemy's anti-aircraft level below 0 makes a step cost less than nothing: asked
  // before the step of a province reached already, it spares the distance and access.
  bool StepNotBelowZero(const Province* t) const {
    return !w.unit || !t->controller || !AtWar(t->controller, w.owner) || !(t->GetAntiAirLevel() < 0.0f);
  }
  float GetEstimate(Unit*, Province* p, Province* g) { return AirEstimate(p, g); }
  bool IsGoal(Unit*, Province* g, Province* p) { return p->GetId() == g->GetId(); }
  void OnReached(Province*) {}
};

// The same for a strategy whose type is exactly ConvoyPathStrategy: the routed country and the
// day are taken once a search. The step depends on the province entered alone; it is asked from
// each of its reached neighbours, so it is taken once a search, in the unused step field (it is at
// least 1; a province whose step is taken is reached, so the search clears it).
struct ConvoyRules {
  static constexpr bool kPlainRules = true;
  // No land but the goal is entered.
  static constexpr bool kPassageMemo = true;
  bool MayPass(const Province* f, const NeighbourEntry& e) { return AtSeaOrGoal(f, e, epoch, goalIndex); }
  Mover w;
  uint32_t country;
  const Country* routed;
  GameDate today;
  uint32_t goalIndex;
  uint32_t epoch = Province::GetSeaLayoutEpoch();
  bool CanEnter(Unit*, Province* g, const Province* fp, Province* f, Province* t, const NeighbourEntry& e) {
    return ConvoyEnter(w, g, fp, f, t, e);
  }
  float GetStepCost(Unit*, Province*, Province* t, SearchNode& tn, const NeighbourEntry&) {
    if (tn.step == 0.0f) tn.step = ConvoyStep(country, routed, today, t);
    return tn.step;
  }
  float GetEstimate(Unit*, Province* p, Province* g) { return DefaultEstimate(p, g); }
  bool IsGoal(Unit*, Province* g, Province* p) { return p->GetId() == g->GetId(); }
  void OnReached(Province*) {}
};

// The same for a strategy whose type is exactly SeaRouteStrategy: the common rules at sea.
struct SeaRouteRules {
  static constexpr bool kPlainRules = true;
  // No land but the goal is entered.
  static constexpr bool kPassageMemo = true;
  bool MayPass(const Province* f, const NeighbourEntry& e) { return AtSeaOrGoal(f, e, epoch, goalIndex); }
  Mover w;
  TableFactors factors;
  uint32_t goalIndex;
  uint32_t epoch = Province::GetSeaLayoutEpoch();
  bool CanEnter(Unit*, Province* g, const Province* fp, Province* f, Province* t, const NeighbourEntry& e) {
    return (t == g || !t->IsLand()) && EnterCommon(w, fp, f, t, e);
  }
  float GetStepCost(Unit*, Province*, Province* t, SearchNode&, const NeighbourEntry& e) {
    return DefaultStep(w, t, e, factors);
  }
  float GetEstimate(Unit*, Province* p, Province* g) { return DefaultEstimate(p, g); }
  bool IsGoal(Unit*, Province* g, Province* p) { return p->GetId() == g->GetId(); }
  void OnReached(Province*) {}
};

template <class Rules>
Province* Search(Rules rules, bool settledSkip, Unit* unit, Province* start, Province* goal) {
  PathOpenSet& open = ThePathOpenSet;
  // Nothing in a search changes the province array or a province's list; kept in locals,
  // the compiler need not read them again after every store of a search field.
  Province* const records = ProvinceArray;
  const uint32_t recordCount = records ? ProvinceArraySize : 0;
  SearchNode* const nodes = searchNodes.data();
  const uint32_t startId = static_cast<uint32_t>(start - records);
  while (!open.IsEmpty()) {
    const uint32_t nid = open.RemoveTop();
    Province* n = &records[nid];
    if (rules.IsGoal(unit, goal, n)) return n;
    const float nCost = nodes[nid].cost;
    const Province* const nParent = nodes[nid].parent ? &records[nodes[nid].parent - 1] : nullptr;
    const NeighbourEntry* const entries = n->neighbours;
    const int32_t entryCount = entries ? n->neighbour_count : 0;
    for (int32_t i = 0; i < entryCount; ++i) {
      const NeighbourEntry& e = entries[i];
      // The rules would refuse the step whatever the search has done.
      if constexpr (Rules::kPassageMemo) {
        if (!rules.MayPass(n, e)) continue;
      }
      const uint32_t id = static_cast<uint32_t>(e.id);
      // The start never takes a parent: its total may be 0 and the walk back would not end.
      if (id >= recordCount || id == startId) continue;
      SearchNode& mn = nodes[id];
      // Reached already at no more than n's cost: a step that costs nothing or more cannot
      // improve it, whatever the rules say, so they are not asked.
      if (settledSkip && mn.parent && mn.cost <= nCost) continue;
      Province* m = &records[id];
      if constexpr (requires { rules.StepNotBelowZero(m); }) {
        // The same where the rules tell that this step costs no less than nothing.
        if (mn.parent && mn.cost <= nCost && rules.StepNotBelowZero(m)) continue;
      }
      float c = 0.0f;
      const bool unreached = !mn.parent;
      if constexpr (Rules::kPlainRules) {
        if (unreached) {
          if (!rules.CanEnter(unit, goal, nParent, n, m, e)) continue;
          c = nCost + rules.GetStepCost(unit, n, m, mn, e);
        } else {
          // Reached already: most such steps do not make it cheaper, and the cost is the
          // cheaper question of the two.
          c = nCost + rules.GetStepCost(unit, n, m, mn, e);
          if (!(c < mn.cost)) continue;
          if (!rules.CanEnter(unit, goal, nParent, n, m, e)) continue;
        }
      } else {
        if (!rules.CanEnter(unit, goal, nParent, n, m, e)) continue;
        c = nCost + rules.GetStepCost(unit, n, m, mn, e);
        if (!unreached && !(c < mn.cost)) continue;
      }
      // Reached for the first time: a parent is set from now on.
      if (unreached) reachedIds.push_back(id);
      mn.parent = nid + 1;
      mn.cost = c;
      float total = 0.0f;
      if constexpr (Rules::kPlainRules) {
        // The estimate is taken once a search, when first reached; the cost may drop again
        // later.
        if (unreached) mn.estimate = rules.GetEstimate(unit, m, goal);
        total = c + mn.estimate;
      } else {
        m->search_parent = n;
        rules.OnReached(m);
        total = c + rules.GetEstimate(unit, m, goal);
      }
      if (open.Contains(id))
        open.SetTotal(id, total);
      else
        open.Insert(id, total);
    }
  }
  return nullptr;
}

}  // namespace

bool PathFinder::FindPath(PathStrategy& strategy, Unit* unit, Province* start, Province* goal) {
  strategy.RemoveAll();
  if (!start || !goal || !strategy.CanStart(unit, start, goal)) return false;
  // The search walks the province array by id: a start outside it has no neighbours there.
  if (!ProvinceArray || start < ProvinceArray || start >= ProvinceArray + ProvinceArraySize) return false;
  if (searchNodes.size() < ProvinceArraySize) searchNodes.resize(ProvinceArraySize, SearchNode{});
  PathOpenSet& open = ThePathOpenSet;
  open.Reset();
  const uint32_t startId = static_cast<uint32_t>(start - ProvinceArray);
  reachedIds.clear();
  reachedIds.push_back(startId);
  start->search_parent = nullptr;
  strategy.OnReached(start);
  SearchNode& sn = searchNodes[startId];
  sn.cost = 0.0f;
  open.Insert(startId, strategy.GetEstimate(unit, start, goal));
  const bool settledSkip = strategy.HasNoNegativeSteps();
  Province* found = nullptr;
  const std::type_info& type = typeid(strategy);
  const bool plain = type == typeid(LandPathStrategy) || type == typeid(NavalPathStrategy) ||
                     type == typeid(AirPathStrategy) || type == typeid(ConvoyPathStrategy) ||
                     type == typeid(SeaRouteStrategy);
  const uint32_t goalIndex = IndexOf(goal);
  if (type == typeid(LandPathStrategy)) {
    found = Search(LandRules{Mover(unit), TableFactors(), goalIndex}, settledSkip, unit, start, goal);
  } else if (type == typeid(AirPathStrategy)) {
    auto& air = static_cast<AirPathStrategy&>(strategy);
    found = Search(AirRules{Mover(unit), ProvinceArray, searchNodes.data(), air.HasReach() ? &air : nullptr},
                   settledSkip, unit, start, goal);
  } else if (type == typeid(NavalPathStrategy)) {
    const Mover w(unit);
    found = Search(NavalRules{w, AvoidedSeas(w.owner), TableFactors()}, settledSkip, unit, start, goal);
  } else if (type == typeid(ConvoyPathStrategy)) {
    const uint32_t country = static_cast<const ConvoyPathStrategy&>(strategy).country;
    found = Search(ConvoyRules{Mover(unit), country, GetCountryByIndex(static_cast<int32_t>(country)),
                               GetGameDate(), goalIndex},
                   settledSkip, unit, start, goal);
  } else if (type == typeid(SeaRouteStrategy)) {
    found = Search(SeaRouteRules{Mover(unit), TableFactors(), goalIndex}, settledSkip, unit, start, goal);
  } else {
    found = Search(AnyRules{strategy}, settledSkip, unit, start, goal);
  }
  if (found) {
    // Bounded by the record count, so a broken parent chain cannot walk for ever.
    uint32_t steps = 0;
    for (uint32_t id = static_cast<uint32_t>(found - ProvinceArray);
         searchNodes[id].parent && steps < kProvinceRecordCount; id = searchNodes[id].parent - 1, ++steps)
      strategy.AddHead(&ProvinceArray[id]);
  }
  for (uint32_t id : reachedIds) {
    searchNodes[id] = SearchNode{};
    if (!plain) ClearFields(ProvinceArray[id]);
  }
  for (uint32_t id : askedIds) searchNodes[id] = SearchNode{};
  // The plain rules leave no marks on the records but the start's reset above.
  if (plain) ClearFields(*start);
  reachedIds.clear();
  askedIds.clear();
  open.Reset();
  return found != nullptr;
}

// ---------------------------------------------------------------------------------------
// Shared rules

bool PathStrategy::CanEnterCommon(Unit* unit, Province*, Province* from, Province* to, const NeighbourEntry& entry) {
  return EnterCommon(Mover(unit), from->search_parent, from, to, entry);
}

bool PathStrategy::CanStartCommon(Province* start, Province* goal) {
  return !goal->hidden && start->GetId() != goal->GetId() && start->GetId() != 0 && goal->GetId() != 0;
}

float PathStrategy::GetDefaultStepCost(Unit* unit, Province*, Province* to, const NeighbourEntry& entry) {
  return DefaultStep(Mover(unit), to, entry, CalledFactors{});
}

float PathStrategy::GetDefaultEstimate(Unit*, Province* province, Province* goal) { return DefaultEstimate(province, goal); }

bool PathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  return CanEnterCommon(unit, goal, from, to, entry);
}

bool PathStrategy::CanStart(Unit*, Province* start, Province* goal) { return CanStartCommon(start, goal); }

bool PathStrategy::IsGoal(Unit*, Province* goal, Province* province) { return province->GetId() == goal->GetId(); }

float PathStrategy::GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) {
  return GetDefaultStepCost(unit, from, to, entry);
}

float PathStrategy::GetEstimate(Unit* unit, Province* province, Province* goal) {
  return GetDefaultEstimate(unit, province, goal);
}

void PathStrategy::OnReached(Province*) {}

// ---------------------------------------------------------------------------------------
// Travel times

int32_t PathStrategy::GetTravelTime(Unit* unit, Province* from, Province* to) {
  if (!from || !to) return 1;
  for (int32_t i = 0; from->neighbours && i < from->neighbour_count; ++i)
    if (from->neighbours[i].id == static_cast<int32_t>(to->GetId())) return GetStepTime(unit, from, to, from->neighbours[i]);
  if (!PathFinder::FindPath(*this, unit, from, to)) return 1;
  int32_t hours = 0;
  Province* previous = from;
  for (auto* n = GetHead(); n; n = n->next) {
    const int32_t t = GetTravelTime(unit, previous, n->value);
    hours += t < 1 ? 1 : t;
    previous = n->value;
  }
  return hours;
}

std::unique_ptr<PathStrategy> MakeUnitPathStrategy(const Unit* unit) {
  if (unit && unit->IsLand()) return std::make_unique<LandPathStrategy>();
  if (unit && unit->IsAir()) return std::make_unique<AirPathStrategy>();
  return std::make_unique<NavalPathStrategy>();
}

int32_t GetUnitStepHours(Unit* unit, uint32_t from, uint32_t to) {
  Province* a = Record(from);
  Province* b = Record(to);
  const int32_t t = a && b ? MakeUnitPathStrategy(unit)->GetTravelTime(unit, a, b) : 1;
  return t < 1 ? 1 : t;
}

int32_t PathStrategy::GetStepTime(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) {
  const bool land = unit && unit->IsLand();
  const bool naval = unit && unit->IsNaval();
  Country* owner = OwnerOf(unit);
  if (naval && ((from->terrain == kTerrainOcean) != (to->terrain == kTerrainOcean)))
    return static_cast<int32_t>(100.0f / Speed(unit, to));
  float d = GetProvinceDistance(from->GetId(), to->GetId()) * 100.0f;
  if (to->IsLand() && land) {
    d = (2.4f - to->GetInfrastructure()) * d;
    if (entry.kind == kCrossingRiver) d *= 1.25f;
    else if (entry.kind == kCrossingSea || entry.kind == kCrossingCanal) d *= 1.33f;
  }
  if (d < 1.0f) d = 1.0f;
  float speed = 4.0f;
  if (land && from->IsLand() != to->IsLand()) {
    // Embarking or landing: a port of a country that lets the unit in halves the time.
    d = 100.0f;
    if (from->GetPort()) {
      if (GrantsAccess(from, owner)) d = 50.0f;
    } else if (to->GetPort()) {
      if (GrantsAccess(to, owner)) d = 50.0f;
    }
    if (AtWar(to->controller, owner)) d = (1.0f + 0.1f * static_cast<float>(unit->divisions.GetCount())) * 2.0f * d;
  } else if (unit) {
    speed = Speed(unit, to);
  }
  if (land && from->IsLand() && to->IsLand() && AtWar(to->controller, owner)) d *= 1.25f;
  if (unit) {
    const uint32_t mission = unit->mission.GetKind();
    if (!unit->retreat && to->controller && !AtWar(to->controller, owner)) {
      if (mission == MISSION_RESERVES) d = d * 0.5f / Efficiency(owner, MISSION_RESERVES);
      else if (mission == kMissionSupportDefense) d = d * 0.5f / Efficiency(owner, kMissionSupportDefense);
    }
    if (mission == MISSION_ATTACK) d /= Efficiency(owner, MISSION_ATTACK);
    else if (mission == kMissionSupportAttack) d /= Efficiency(owner, kMissionSupportAttack);
    if (unit->HasUnsuppliedDivision() && !unit->retreat) {
      if (!naval) d *= 3.0f;
      else if (owner && owner->GetIndex() < static_cast<uint32_t>(kCountryCount) &&
               CountryControllerTable[owner->GetIndex()] != 0)
        d *= 3.0f;
    }
  }
  const int32_t hours = static_cast<int32_t>(d / speed);
  return hours < 1 ? 1 : hours;
}

// ---------------------------------------------------------------------------------------
// The strategies

bool LandPathStrategy::CanStart(Unit* unit, Province* start, Province* goal) {
  if (!CanStartCommon(start, goal)) return false;
  if (goal->shore) return true;
  if (goal->IsSea()) return false;
  return !unit || unit->CanEnterProvince(goal);
}

bool LandPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  return LandEnter(Mover(unit), goal, from->search_parent, from, to, entry);
}

float LandPathStrategy::GetStepCost(Unit* unit, Province*, Province* to, const NeighbourEntry& entry) {
  return LandStep(Mover(unit), to, entry, CalledFactors{});
}

bool LandPathStrategy::ContainsProvinceWithoutInfrastructure() const {
  for (auto* n = GetHead(); n; n = n->next)
    if (n->value && n->value->HasNoInfrastructure()) return true;
  return false;
}

bool NavalPathStrategy::CanStart(Unit* unit, Province* start, Province* goal) {
  return CanStartCommon(start, goal) && (!unit || unit->CanEnterProvince(goal));
}

bool NavalPathStrategy::CanEnter(Unit* unit, Province*, Province* from, Province* to, const NeighbourEntry& entry) {
  return NavalEnter(Mover(unit), from, to, entry);
}

float NavalPathStrategy::GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) {
  const Mover w(unit);
  return NavalStep(w, AvoidedSeas(w.owner), from, to, entry, CalledFactors{});
}

bool AirPathStrategy::CanStart(Unit*, Province* start, Province* goal) {
  return CanStartCommon(start, goal) && goal->terrain != kTerrainRiver;
}

bool AirPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  return (!HasReach() || IsInReach(to->GetId())) &&
         AirEnter(Mover(unit), goal, from->search_parent, from, to, entry);
}

bool AirPathStrategy::IsInReach(uint32_t id) {
  std::vector<uint8_t>& known = *reachKnown;
  if (id >= known.size()) return GetProvinceDistance(reachFrom, id) <= reachLimit;
  if (known[id] == 0) known[id] = GetProvinceDistance(reachFrom, id) <= reachLimit ? 1 : 2;
  return known[id] == 1;
}

float AirPathStrategy::GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) {
  return AirStep(Mover(unit), from, to, entry);
}

float AirPathStrategy::GetEstimate(Unit*, Province* province, Province* goal) { return AirEstimate(province, goal); }

bool AccessPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  if (!CanEnterCommon(unit, goal, from, to, entry)) return false;
  if (to == goal) return true;
  if (to->IsSea()) return false;
  Country* owner = OwnerOf(unit);
  if (!owner) return to->controller != nullptr;
  return GrantsAccess(to, owner);
}

float AccessPathStrategy::GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) {
  float c = GetDefaultStepCost(unit, from, to, entry);
  if (to->HasHostileUnit(OwnerOf(unit))) c += 3.0f;
  const float infra = to->GetInfrastructure();
  c *= (1.0f - infra) * 2.5f + 1.0f;
  if (infra < 0.34f) c *= 3.0f;
  return c;
}

bool FleetReachStrategy::CanStart(Unit* unit, Province* start, Province* goal) {
  if (!CanStartCommon(start, goal)) return false;
  if (!unit || unit->CanEnterProvince(goal)) return true;
  return goal->GetPort() && AtWar(goal->controller, OwnerOf(unit));
}

bool ConvoyPathStrategy::CanStart(Unit*, Province* start, Province* goal) { return CanStartCommon(start, goal); }

bool ConvoyPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  return ConvoyEnter(Mover(unit), goal, from->search_parent, from, to, entry);
}

float ConvoyPathStrategy::GetStepCost(Unit*, Province*, Province* to, const NeighbourEntry&) {
  return ConvoyStep(country, GetCountryByIndex(static_cast<int32_t>(country)), GetGameDate(), to);
}

bool SeaRouteStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  if (to != goal && to->IsLand()) return false;
  return CanEnterCommon(unit, goal, from, to, entry);
}

bool NavalDistanceStrategy::CanStart(Unit*, Province* start, Province* goal) {
  return CanStartCommon(start, goal) && (goal->IsSea() || goal->port_sea_zone != 0);
}

bool NavalDistanceStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  if (!CanEnterCommon(unit, goal, from, to, entry)) return false;
  if (from->IsLand() && to->IsLand()) return false;
  if (to->IsLand() && to->port_sea_zone == 0) return false;
  return to->area != kLakeArea;
}

bool CautiousLandPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  if (!CanEnterCommon(unit, goal, from, to, entry)) return false;
  if (to != goal && (to->IsSea() || (unit && !unit->CanEnterProvince(to)))) return false;
  if (to == goal || (unit && unit->isExiled)) return true;
  return !to->HasHostileUnit(OwnerOf(unit));
}

bool CautiousNavalPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  if (!NavalPathStrategy::CanEnter(unit, goal, from, to, entry)) return false;
  if (to == goal) return true;
  return !to->HasHostileUnit(OwnerOf(unit));
}

bool AmphibiousPathStrategy::CanStart(Unit* unit, Province* start, Province* goal) {
  if (!CanStartCommon(start, goal) || goal->IsSea()) return false;
  Country* owner = OwnerOf(unit);
  if (!owner || owner->CanEnterProvince(goal, 0)) return true;
  return !goal->controller || AtWar(goal->controller, owner);
}

bool AmphibiousPathStrategy::CanEnter(Unit* unit, Province* goal, Province* from, Province* to, const NeighbourEntry& entry) {
  if (!CanEnterCommon(unit, goal, from, to, entry)) return false;
  if (to->area == kLakeArea) return false;
  if (to == goal) return true;
  if (from->terrain == kTerrainOcean && to->IsLand() && to->beaches == 0 && AtWar(to->controller, OwnerOf(unit)))
    return false;
  // A path that has gone ashore does not put to sea again.
  if (from->sea_mark && from->IsLand() && to->terrain == kTerrainOcean) return false;
  return !unit || unit->CanEnterProvince(to);
}

float AmphibiousPathStrategy::GetStepCost(Unit* unit, Province* from, Province* to, const NeighbourEntry& entry) {
  const float c = GetDefaultStepCost(unit, from, to, entry);
  if (to->terrain == kTerrainOcean) return c * 0.05f;
  if (AtWar(to->controller, OwnerOf(unit))) return c * 3.0f;
  return c;
}

float AmphibiousPathStrategy::GetEstimate(Unit* unit, Province* province, Province* goal) {
  const float h = GetDefaultEstimate(unit, province, goal);
  if (province->sea_mark || province->terrain == kTerrainRiver)
    return province->terrain == kTerrainOcean ? h * 0.6666667f : h;
  if (province->terrain == kTerrainOcean) return h * 0.6666667f;
  if (AtWar(province->controller, OwnerOf(unit))) return h * 5.0f;
  return h * 0.1f;
}

void AmphibiousPathStrategy::OnReached(Province* province) {
  if (province->terrain == kTerrainOcean || (province->search_parent && province->search_parent->sea_mark))
    province->sea_mark = 1;
}

bool Province::HasHostileUnit(const Country* country) {
  if (!country) return false;
  return AnyUnitIn(this, [country](const Unit& u) { return !u.retreat && AtWar(u.owner, country); });
}
