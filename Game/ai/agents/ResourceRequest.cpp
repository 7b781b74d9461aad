#include "ai/agents/ResourceRequest.h"

#include <utility>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/AITransportMinister.h"
#include "ai/agents/CAIPlan.h"
#include "ai/agents/King.h"
#include "ai/plans/Garrison.h"
#include "country/Country.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

namespace {

constexpr int kTransportPlanType = 6;
// Bounds the candidate array; the walk over the country's units stops once it is full, so later
// units aren't considered that time.
constexpr size_t kMaxCandidates = 100;

// The default branch stands for kPool4. Create builds a PoolRequest for kinds 0 to 4 only, so no
// other kind arrives here.
float PoolOf(const CAIAgent& agent, int kind) {
  switch (kind) {
    case ResourceRequest::kMoney: return agent.GetMoney();
    case ResourceRequest::kManpower: return agent.GetManpower();
    case ResourceRequest::kPool2: return agent.GetPool2();
    case ResourceRequest::kPool3: return agent.GetPool3();
    default: return agent.GetPool4();
  }
}

void Transfer(CAIAgent& source, CAIAgent* receiver, int kind, float amount) {
  switch (kind) {
    case ResourceRequest::kMoney: return source.TransferMoney(receiver, amount);
    case ResourceRequest::kManpower: return source.TransferManpower(receiver, amount);
    case ResourceRequest::kPool2: return source.TransferPool2(receiver, amount);
    case ResourceRequest::kPool3: return source.TransferPool3(receiver, amount);
    default: return source.TransferPool4(receiver, amount);
  }
}

// Squares are taken in 64 bits and never rooted, so penalties added to them are on the squared
// scale: offsets of 300 and 400 give 250000, the same as a penalty of 250000.
int64_t SquaredDistance(const Province& a, const Province& b) {
  const int64_t dx = a.army_point.x - b.army_point.x;
  const int64_t dy = a.army_point.y - b.army_point.y;
  return dx * dx + dy * dy;
}

bool AreNeighbours(const Area* a, const Area* b) { return a && b && a->FindLink(b); }

// Two groups of areas touch when an area of one links to an area of the other.
bool GroupsTouch(const AreaGroup* a, const AreaGroup* b) {
  if (!a || !b) return false;
  // Compares every pair of areas and stops at the first link, so the cost grows with the product
  // of both group sizes.
  for (const ListNode<CountryArea*>* n = a->areas.GetHead(); n; n = n->next)
    for (const ListNode<CountryArea*>* m = b->areas.GetHead(); m; m = m->next)
      if (!n->deleted && !m->deleted && AreNeighbours(n->value, m->value)) return true;
  return false;
}

// Null for a missing area and for one that isn't a country area. The cast is needed because the
// parameter is const.
const AreaGroup* GroupOf(const Area* area) {
  const CountryArea* land = area ? const_cast<Area*>(area)->AsCountryArea() : nullptr;
  return land ? land->group : nullptr;
}

// A province holds a unit, not retreating, of a country at war with the given one.
bool HoldsEnemyUnit(Province& p, const Country* country) {
  const UnitStack* units = p.GetUnits();
  if (!country || !units) return false;
  for (const ListNode<Unit*>* n = units->GetHead(); n; n = n->next)
    if (const Unit* u = n->deleted ? nullptr : n->value; u && !u->retreat && u->owner &&
                                                          country->IsAtWarWith(u->owner->GetIndex()))
      return true;
  return false;
}

bool MarkedForRemoval(const Unit& unit) { return unit.ignoreEvents || unit.deleteRequested; }

class PoolRequest : public ResourceRequest {
 public:
  using ResourceRequest::ResourceRequest;
  // Gives the smaller of what is wanted and what the source has. Wanting 50 from a source with 30
  // moves 30, leaves 20 open, and makes an active source plan request 30 for itself. An empty or
  // negative pool gives nothing.
  void TakeFrom(King& king, CAIAgent& source) override {
    const float available = PoolOf(source, kind);
    const float x = amount < available ? amount : available;
    if (x <= 0.0f) return;
    SetAmount(amount - x);
    Transfer(source, requester, kind, x);
    if (source.IsActive() && source.IsPlan()) king.RequestPool(kind, source.AsPlan(), x);
  }
};

class ProvinceRequest : public ResourceRequest {
 public:
  // The amount is 1 because one province satisfies the request; Clear then brings it to 0.
  ProvinceRequest(CAIPlan* plan, int requestKind) : ResourceRequest(plan, requestKind) { amount = 1.0f; }
  void TakeFrom(King& king, CAIAgent& source) override {
    if (!target) return;
    List<Province*>* candidates = kind == kProvince ? source.GetLandProvinces() : source.GetPortProvinces();
    if (!candidates) return;
    const Area* targetArea = target->area_object;
    const Country* sourceCountry = source.GetCountry();
    Province* best = nullptr;
    int64_t bestScore = 0;
    for (ListNode<Province*>* n = candidates->GetHead(); n; n = n->next) {
      Province* p = n->deleted ? nullptr : n->value;
      if (!p) continue;
      const bool enemy = HoldsEnemyUnit(*p, sourceCountry);
      int64_t score = SquaredDistance(*target, *p);
      // A province in the target's area is preferred, but distance can outweigh that: one 600 away
      // there scores 360000, while one 500 away in a linked area scores 250000 + 40000 = 290000
      // and wins.
      if (kind == kProvince) {
        if (enemy) score += 250000;
        if (p->area_object != targetArea)
          score += targetArea && !AreNeighbours(p->area_object, targetArea) ? 4000000 : 40000;
      } else {
        // For ports an enemy unit rules the province out, while for land provinces it only adds a
        // penalty.
        if (enemy) continue;
        if (targetArea && p->area_object != targetArea) score += 1000000;
      }
      if (!best || score < bestScore) {
        best = p;
        bestScore = score;
      }
    }
    if (!best) return;
    Clear();
    if (kind == kProvince)
      source.HandOverLandProvince(requester, best);
    else
      source.HandOverPortProvince(requester, best);
    // The plan that gave up its province asks for another one near its own target.
    if (source.IsActive() && source.IsPlan()) {
      CAIPlan* plan = source.AsPlan();
      if (kind == kProvince)
        king.RequestProvince(plan, plan->GetTargetProvince());
      else
        king.RequestPortProvince(plan, plan->GetTargetProvince());
    }
  }
};

struct Candidate {
  int64_t score = 0;
  Unit* unit = nullptr;
};

// Ascending scores, equal scores in list order.
void SortCandidates(Candidate* list, size_t count) {
  // Insertion sort; the strict comparison keeps equal scores in order, and the cap on candidates
  // bounds the quadratic cost.
  for (size_t i = 1; i < count; ++i)
    for (size_t j = i; j > 0 && list[j].score < list[j - 1].score; --j) std::swap(list[j], list[j - 1]);
}

// A unit's present agent lets it go to the requester: another plan only when it allows
// release and ranks at least 1.0 below. Armies and air units never leave a transport plan.
// Every fleet with transports sits with the transport minister, so a request for transports
// takes the fleets the minister can spare; it ranks above every plan and would give none.
bool AgentReleases(const Unit& unit, const CAIPlan& requester, int kind, int32_t transports) {
  AIObject* holder = unit.GetAIAgent();
  CAIAgent* agent = holder ? dynamic_cast<CAIAgent*>(holder) : nullptr;
  CAIPlan* plan = agent ? agent->AsPlan() : nullptr;
  // A unit whose holder is no plan is free to go, whatever the priorities.
  if (!plan) return true;
  if (kind == ResourceRequest::kFleets) {
    if (auto* minister = dynamic_cast<AITransportMinister*>(plan))
      return transports > 0 && minister->CanSpareFleet(const_cast<Unit&>(unit).AsNavalUnit());
  } else if (plan->GetPlanType() == kTransportPlanType) {
    return false;
  }
  // Priorities are those of the root plans: a requester at 5.0 can draw from a holder at 4.0 but
  // not from one at 4.5.
  return plan->AllowsRelease() && plan->GetRoot()->GetPriority() <= requester.GetRoot()->GetPriority() - 1.0f;
}

CAIAgent* AgentOf(const Unit& unit) {
  AIObject* holder = unit.GetAIAgent();
  return holder ? dynamic_cast<CAIAgent*>(holder) : nullptr;
}

// Counts 1 per live entry. Take compares the totals before and after a transfer to see how much
// the requester's list really grew.
float TotalWeight(CAIAgent& agent, bool fleets) {
  float total = 0.0f;
  if (fleets) {
    if (List<NavalUnit*>* list = agent.GetFleets())
      for (ListNode<NavalUnit*>* n = list->GetHead(); n; n = n->next)
        if (!n->deleted && n->value) total += 1.0f;
  } else if (List<AirUnit*>* list = agent.GetAirUnits()) {
    for (ListNode<AirUnit*>* n = list->GetHead(); n; n = n->next)
      if (!n->deleted && n->value) total += 1.0f;
  }
  return total;
}

class UnitRequest : public ResourceRequest {
 public:
  using ResourceRequest::ResourceRequest;

  bool IsSatisfied() const override {
    // A fleet request stays open while transports are wanted, even with its amount at 0. Clear
    // must therefore reset both.
    return ResourceRequest::IsSatisfied() && (kind != kFleets || transports == 0);
  }
  void Clear() override {
    amount = 0.0f;
    if (kind == kFleets) transports = 0;
  }

  void FulfilFromCountry(King& king) override {
    if (requester && !requester->IsActive()) {
      DropRequester();
      return;
    }
    // Score dereferences the target and IsCandidate the requester, so both must be set from here
    // on.
    if (!target || !requester) return;
    Country* country = king.GetCountry();
    if (!country) return;
    // One array shared by all unit requests; only the first count entries belong to the current
    // walk.
    static Candidate candidates[kMaxCandidates];
    size_t count = 0;
    for (ListNode<Unit*>* n = country->units.GetHead(); n && count < kMaxCandidates; n = n->next) {
      Unit* unit = n->deleted ? nullptr : n->value;
      if (!unit) continue;
      // A unit nobody commands goes to the King; it is no candidate this time.
      if (!unit->GetAIAgent()) {
        unit->SetAIAgent(&king);
        if (kind == kFleets)
          if (NavalUnit* fleet = unit->AsNavalUnit(); fleet && !king.GetFleets()->Contains(fleet))
            king.GetFleets()->AddTail(fleet);
        continue;
      }
      // IsCandidate comes first because it confirms the unit is land before GarrisonSpares handles
      // it as an army. Nothing is split at this point.
      if (!IsCandidate(*unit, country) || (kind == kArmies && !GarrisonSpares(*unit))) continue;
      candidates[count++] = {Score(*unit), unit};
    }
    SortCandidates(candidates, count);
    // Conditions are tested again for each unit, since taking one can satisfy the request or
    // change the state the candidates were gathered under.
    for (size_t i = 0; i < count && requester && !IsSatisfied(); ++i) {
      Unit* unit = candidates[i].unit;
      if (MarkedForRemoval(*unit)) continue;
      if (!requester->IsActive()) {
        DropRequester();
        break;
      }
      // Asked again because each army taken raises its area's lack; an army that was spare during
      // the walk may be needed by now.
      if (kind == kArmies && !GarrisonSpares(*unit, true)) continue;
      Take(*unit);
    }
  }

 private:
  // An army the garrison holds in a province its owner controls goes only while its area does
  // not lack divisions, and only with the area's surplus: the rest stays behind in a new
  // garrison army. The split waits until the army is taken, so that the armies passed over
  // stay whole and the counter includes what this walk already took from the area.
  bool GarrisonSpares(Unit& unit, bool split = false) const {
    auto* garrison = dynamic_cast<Garrison*>(AgentOf(unit));
    const Province* at = unit.GetProvince();
    Area* area = at ? at->area_object : nullptr;
    if (!garrison || !area || at->controller != unit.owner) return true;
    const AIAreaMemory& survey = AIMapMemory::Of(area);
    if (survey.garrisonLack > 0 && survey.garrisonNeed > 0) return false;
    if (split) garrison->SplitKeeping(static_cast<LandUnit*>(&unit), -survey.garrisonLack);
    return true;
  }

  bool IsCandidate(Unit& unit, const Country* country) const {
    if (AgentOf(unit) == requester || unit.owner != country || !unit.IsAvailableToAI()) return false;
    if (!AgentReleases(unit, *requester, kind, transports) || requester->HoldsUnit(&unit)) return false;
    switch (kind) {
      case kArmies: {
        // Retreating or carried armies, those at location 0 and those in an area bordering a war
        // enemy stay where they are.
        if (!unit.IsLand() || unit.retreat || unit.GetCarrier() || unit.location == 0) return false;
        const Province* p = unit.GetProvince();
        return !(p && p->area_object && p->area_object->BordersWarEnemy());
      }
      case kFleets: {
        NavalUnit* fleet = unit.AsNavalUnit();
        if (!fleet || fleet->HasCarriedLandUnits()) return false;
        // While transports are wanted, a fleet without any is no help and is passed over.
        if (transports > 0 && fleet->CountTransports() < 1) return false;
        return true;
      }
      default:
        return unit.AsAirUnit() != nullptr;
    }
  }

  int64_t Score(Unit& unit) const {
    const Province* at = unit.GetProvince();
    int64_t score = at ? SquaredDistance(*target, *at) : 0;
    CAIAgent* agent = AgentOf(unit);
    const Area* targetArea = target->area_object;
    if (kind == kArmies) {
      const Area* area = at ? at->area_object : nullptr;
      // The area penalties are large and the agent ones small, so the holder mostly decides
      // between similar distances: a front's army 100 away scores 30000 and loses to a garrison's
      // 170 away at 28900.
      if (targetArea && area && targetArea != area) score += AreNeighbours(area, targetArea) ? 250000 : 1000000;
      if (agent && agent->IsFront())
        score += 20000;
      else if (agent && agent->IsPlan() && !agent->IsGarrison())
        score += 10000;
      return score;
    }
    const Province* base = GetProvince(unit.base);
    const Area* baseArea = base ? base->area_object : nullptr;
    if (baseArea) {
      const AreaGroup* region = GroupOf(baseArea);
      const AreaGroup* targetRegion = GroupOf(targetArea);
      // Fleets and air units are also judged by the region of their base: 9000000 extra for a
      // touching region, 64000000 for one further off. Two areas without a group compare as equal
      // and add nothing.
      if (region != targetRegion) score += GroupsTouch(region, targetRegion) ? 9000000 : 64000000;
    }
    if (agent && agent->IsPlan()) score += 250000;
    return score;
  }

  void Take(Unit& unit) {
    switch (kind) {
      case kArmies: {
        if (!requester->ReceiveArmy(static_cast<LandUnit*>(&unit))) return;
        const int32_t divisions = unit.GetTransportWeight();
        // The area lacks what left it.
        if (Area* area = unit.GetProvince() ? unit.GetProvince()->area_object : nullptr)
          AIMapMemory::Of(area).garrisonLack += divisions;
        SetAmount(amount - static_cast<float>(divisions));
        if (amount < 0.5f) Clear();
        return;
      }
      case kFleets: {
        const float before = TotalWeight(*requester, true);
        const int32_t ships = unit.AsNavalUnit()->CountTransports();
        if (!requester->ReceiveFleet(unit.AsNavalUnit())) return;
        SetAmount(amount - (TotalWeight(*requester, true) - before));
        if (amount < 0.9f) amount = 0.0f;
        transports = transports > ships ? transports - ships : 0;
        return;
      }
      default: {
        const float before = TotalWeight(*requester, false);
        if (!requester->ReceiveAir(unit.AsAirUnit())) return;
        SetAmount(amount - (TotalWeight(*requester, false) - before));
        if (amount < 0.9f) amount = 0.0f;
        return;
      }
    }
  }
};

}  // namespace

// Kinds 0 to 4 are pools, 5 to 7 units, 8 and 9 provinces; the order of the tests relies on this
// numbering. A fleet request starts out wanting one transport.
ResourceRequest* ResourceRequest::Create(CAIPlan* requester, int kind) {
  if (kind < 0 || kind >= kKinds) return nullptr;
  if (kind <= kPool4) return new PoolRequest(requester, kind);
  if (kind >= kProvince) return new ProvinceRequest(requester, kind);
  auto* request = new UnitRequest(requester, kind);
  if (kind == kFleets) request->transports = 1;
  return request;
}

float ResourceRequest::GetRequesterPriority() const {
  return requester && requester->GetRoot() ? requester->GetRoot()->GetPriority() : 0.0f;
}

void ResourceRequest::DropRequester() {
  // The slot is cleared only if it still points here, so a newer request stored there survives.
  // The null requester also ends the loop in FulfilFromCountry.
  if (requester && kind >= 0 && kind < kKinds && requester->requests[kind] == this) requester->requests[kind] = nullptr;
  requester = nullptr;
}
