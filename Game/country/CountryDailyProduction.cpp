// The parts of a country's day that move goods and troops: the division pool deployed,
// production orders advanced and delivered, and trade agreements improving relations.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/DomesticPolicy.h"
#include "engine/SoundInterface.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/UnitStack.h"
#include "military/Unit.h"
#include "rules/CostTables.h"
#include "rules/Development.h"
#include "rules/Treaty.h"
#include "world/PathSearch.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {

// Used by DeployDivisionPool to choose the kind of unit to request, and to keep divisions of
// different kinds out of the same new unit.
constexpr int kLandArm = 0, kNavalArm = 1, kAirArm = 2;
constexpr int32_t kImpassable = 4;
constexpr int32_t kMessageBuildingPlaced = 5;   // PFIN
constexpr int32_t kMessageConvoyBuilt = 6;      // CFIN
constexpr int32_t kMessageBuildingWaiting = 4;  // BPFIN
constexpr int32_t kDeployPanel = 18;  // where a waiting building is placed
constexpr int32_t kBuildingPlacedSound = 33;

bool IsFreedomIdeology(int32_t ideology) { return ideology >= 3 && ideology <= 6; }

// A country without a policy yields 0, which is outside the 3..6 range, so it gets the lower
// relation limit in ApplyTradeRelations.
int32_t IdeologyOf(const Country& c) { return c.policy ? c.policy->GetIdeology() : 0; }

// The name comes translated already (GetImprovementText, GetConvoyCargoText).
std::string CountText(int32_t count, const char* name) {
  // A longer text is cut to fit the buffer, and a null name leaves just the number and a space.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%d %s", count, name ? name : "");
  return buffer;
}

// The unit in the province that the pool division joins: the country's own of that name and
// of the division's kind.
Unit* FindJoinedUnit(const Country& c, const Province& p, const Division& division) {
  UnitStack* stack = const_cast<Province&>(p).GetUnits();
  if (!stack) return nullptr;
  for (ListNode<Unit*>* n = stack->GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    // Pointer identity decides ownership, so an allied unit of the same name is not joined. Units
    // set to ignore events are passed over as well.
    if (!unit || unit->owner != &c || unit->ignoreEvents) continue;
    if (division.redeployUnitName != unit->GetName()) continue;
    // The kinds are tested in order: air wing, then ship, and whatever is left counts as land.
    const bool fits = division.IsAirWing() ? unit->IsAir() : division.IsShip() ? unit->IsNaval() : unit->IsLand();
    if (fits) return unit;
  }
  return nullptr;
}

}  // namespace

void Country::ApplyTradeRelations() {
  const uint32_t self = GetIndex();
  for (uint32_t k = 0; k < kCountryCount; ++k) {
    const Country* other = CountryTable[k];
    if (!other) continue;
    // Trade lifts relations further when both governments fall in the 3..6 range.
    const float limit = IsFreedomIdeology(IdeologyOf(*this)) && IsFreedomIdeology(IdeologyOf(*other)) ? 200.0f : 50.0f;
    float gain = 0.0f;
    if (relations.Get(k).trade)
      for (const ListNode<Treaty*>* n = trade_treaties.GetHead(); n; n = n->next) {
        const Treaty* t = n->deleted ? nullptr : n->value;
        if (!t || !t->Joins(self, k)) continue;
        // Amounts are truncated before they count, and direction does not matter. Oil of 0.9 adds
        // nothing and oil of 1.5 counts as 1, giving 0.05. Oil of -2 with money of 3 sums to 5,
        // and 0.25 is capped to 0.1. Several treaties with the same partner add up.
        const float sum = std::fabs(std::trunc(t->oil)) + std::fabs(std::trunc(t->energy)) +
                          std::fabs(std::trunc(t->metal)) + std::fabs(std::trunc(t->rareMaterials)) +
                          std::fabs(std::trunc(t->money)) + std::fabs(std::trunc(t->supplies));
        gain += std::min(0.1f, 0.05f * sum);
      }
    // The limit only stops further gain. A relation above it is not pulled down, and one standing
    // exactly at it may still rise by a last step.
    if (gain > 0.0f && relations.Get(k).value > limit) gain = 0.0f;
    AddRelation(k, gain);
  }
}

// Falls back step by step: the target, a neighbour of the target, the division's location, the
// enterable province nearest to that location, and finally the supply capital. Zero means no place
// at all, on which DeployDivisionPool deletes the division.
uint32_t Country::ChooseDeployProvince(const Division& division) const {
  const Province* target = ::GetProvince(static_cast<uint32_t>(division.redeployTarget));
  if (target && (target->controller == this || CanEnterProvince(target))) return target->GetId();
  // Neighbours are considered only once the division's date has come.
  if (target && GetGameDate().IsNotBefore(division.date)) {
    uint32_t last = 0;
    for (int32_t i = 0; i < target->neighbour_count; ++i) {
      const NeighbourEntry& e = target->neighbours[i];
      const Province* p = ::GetProvince(static_cast<uint32_t>(e.id));
      if (!p || e.kind == kImpassable || p->IsSea() || !CanEnterProvince(p)) continue;
      // The last suitable neighbour in the list wins, not the first.
      last = p->GetId();
    }
    if (last != 0) return last;
  }
  const auto alternative = static_cast<uint32_t>(std::max(division.location, 0));
  if (const Province* p = ::GetProvince(alternative); p && alternative != 0 && CanEnterProvince(p)) return alternative;
  if (alternative != 0) {
    // Zero stands for nothing found yet, which is why province 0 is skipped and the initial best
    // distance is not compared. On equal distances the lower id stays.
    uint32_t nearest = 0;
    float best = 0.0f;
    for (uint32_t id = 0; id < kProvinceCount; ++id) {
      const Province* p = ::GetProvince(id);
      if (!p || id == 0 || !CanEnterProvince(p)) continue;
      const float d = GetProvinceDistance(alternative, id);
      if (nearest == 0 || d < best) {
        nearest = id;
        best = d;
      }
    }
    if (nearest != 0) return nearest;
  }
  const uint32_t home = GetSupplyCapital();
  const Province* p = ::GetProvince(home);
  // The capital helps only while this country controls it itself; the right to enter is not enough
  // here.
  return p && p->controller == this ? home : 0;
}

// Every machine drops the divisions that find no place (so the pools stay equal); the
// requests that place the others are the authority's. They are queued, not run: the clock's
// hour is still being delivered, and the other machines make the unit and add the division
// only once it has run, so the authority waits for that too. The add ends the redeployment
// on every machine (`OnAddDivision`).
void Country::DeployDivisionPool() {
  const GameDate today = GetGameDate();
  const bool authority = IsAuthority();
  // The pool is copied first because the loop below removes divisions from it.
  std::vector<Division*> waiting;
  for (ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->redeployTarget > 0) waiting.push_back(n->value);
  // The units this pass asked for, which exist only once their requests have run.
  struct Asked {
    uint32_t where;
    std::string name;
    int arm;
    TypedId id;
  };
  std::vector<Asked> asked;
  for (Division* division : waiting) {
    if (!division_pool.Contains(division)) continue;
    const Province* target = ::GetProvince(static_cast<uint32_t>(division->redeployTarget));
    // A division waits for its date only while its target can be entered. Once the target is
    // closed to it, another place is sought at once.
    if (division->date.IsAfter(today) && target && CanEnterProvince(target)) continue;
    const uint32_t where = ChooseDeployProvince(*division);
    if (where == 0) {
      division_pool.Remove(division);
      delete division;
      continue;
    }
    if (!authority) continue;
    const Province* province = ::GetProvince(where);
    const Unit* unit = province ? FindJoinedUnit(*this, *province, *division) : nullptr;
    TypedId holder = unit ? *unit->GetTypedId() : kNullId;
    if (!unit) {
      const std::string& name = division->redeployUnitName;
      // A ship waits in a fleet, not an army.
      const int arm = division->IsAirWing() ? kAirArm : division->IsShip() ? kNavalArm : kLandArm;
      // A unit without a name is given one when it is made, so only a named one is found again.
      const auto same = std::find_if(asked.begin(), asked.end(), [&](const Asked& a) {
        // Two land divisions bound for the same province under the same unit name share one
        // creation request, and the second reuses the id of the first. Without this lookup they
        // would ask for two units, since the first does not exist yet.
        return !name.empty() && a.where == where && a.arm == arm && a.name == name;
      });
      if (same != asked.end()) {
        holder = same->id;
      } else {
        // The id is handed out before the unit exists, so the add event below can already name its
        // holder. The creation must be posted before the add.
        holder = NewTypedId();
        const TypedId& leader = division->redeployUnitLeader;
        if (arm == kAirArm)
          PostCreateAir(holder, where, leader, name.c_str(), true);
        else if (arm == kNavalArm)
          PostCreateFleet(holder, where, leader, name.c_str(), true);
        else
          PostCreateArmy(holder, where, leader, name.c_str(), true);
        asked.push_back({where, name, arm, holder});
      }
    }
    auto* add = new AddDivisionEvent(CKQEVT_ADD_DIVISION, typedId);
    add->Record().holder = holder;
    add->Record().division = *division->GetTypedId();
    add->Record().province = 0;
    add->Record().days = 0xFFFFFFFFu;
    PostEventNetLocal(add);
  }
}

// The first controlled province, in list order, where the order's building may stand.
uint32_t Country::FindBuildingPlace(const Development& order) const {
  for (const ListNode<uint32_t>* n = controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted && CanBuildInProvince(&order, n->value, nullptr)) return n->value;
  return 0;
}

void Country::PlaceFinishedBuildings() {
  // Placement choices for a computer country are made by the authority alone, so that a building
  // is not requested from several machines.
  const bool computerHere = IsComputerControlled() && IsAuthority();
  std::vector<Development*> orders;
  for (ListNode<Development*>* n = developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->IsProvinceDevelopment()) orders.push_back(n->value);
  for (Development* order : orders) {
    if (order->IsPartDue() && order->province != 0) {
      if (CanBuildInProvince(order, order->province, nullptr)) {
        // The part is finished on every machine, but only the authority posts the request that
        // puts up the building.
        order->FinishPart();
        if (IsLocalPlayer()) {
          const Province* p = ::GetProvince(order->province);
          NotifyPlayer(kMessageBuildingPlaced, GetIndex(), CountText(1, GetImprovementText(order->type)).c_str(),
                       p ? p->GetName() : "", order->province);
          PlaySoundEffect(kBuildingPlacedSound);
        }
        if (IsAuthority()) PostDeployDevelopment(*order, order->province, nullptr, kNullId);
      } else if (IsComputerLed()) {
        // The computer builds it elsewhere; a player's stays until its order is cancelled.
        order->FinishPart();
        if (computerHere)
          if (const uint32_t place = FindBuildingPlace(*order)) PostDeployDevelopment(*order, place, nullptr, kNullId);
      }
    } else if (!order->IsPartDue() && order->state > 0 && computerHere) {
      // Retries buildings that were finished without a site, which AdvanceProduction counts in the
      // order's state. One is requested per order in a pass, and none if no province qualifies.
      if (const uint32_t place = FindBuildingPlace(*order)) PostDeployDevelopment(*order, place, nullptr, kNullId);
    }
  }
}

void Country::AdvanceProduction() {
  // The budget is the production share of the industry, capped by what resources allow: 0.4 of 100
  // gives 40, and a resource limit of 30 brings it to 30. Orders draw on it in list order, so the
  // later ones go short first.
  float budget = production * static_cast<float>(ic);
  budget = std::min(budget, static_cast<float>(GetResourceLimitedIC()));
  const bool computer = IsComputerLed();
  std::vector<Development*> orders;
  for (ListNode<Development*>* n = developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) orders.push_back(n->value);
  std::vector<Development*> lostSites;
  for (Development* order : orders) {
    order->UpdateDueDate();
    if (computer && order->IsDivisionDevelopment()) {
      // Models only go up: an order at 3 with a best of 5 becomes 5, while a lower best leaves it
      // at 3.
      order->model = static_cast<int8_t>(std::max<int32_t>(order->model, GetBestDivisionModel(order->type)));
      order->brigadeModel =
          static_cast<int8_t>(std::max<int32_t>(order->brigadeModel, GetBestBrigadeModel(order->extra)));
    }
    if (order->halted) {
      // A halted order resumes once its full manpower is available, and the whole amount is paid
      // at that moment. Until then it records a day without progress and takes no share of the
      // budget.
      if (order->manpower <= manpower) {
        AddManpower(-order->manpower);
        order->halted = 0;
      } else {
        order->AddDailyProgress(0.0f);
        continue;
      }
    }
    if (!order->IsSeriesFinished() && order->cost > 0.0f) {
      // The test for a positive cost above protects this division. With 6 left and a cost of 10
      // the ratio is 0.6: the order takes all 6 and the next one gets a ratio of 0.
      const float ratio = std::clamp(budget / order->cost, 0.0f, 1.0f);
      const float spend = ratio * order->cost;
      // If the resources are lacking, nothing is spent and the budget passes on to the following
      // orders.
      if (HasResourcesForIC(spend)) {
        ConsumeICResources(spend);
        budget -= spend;
        order->AddDailyProgress(ratio);
      }
    }
    if (order->IsProvinceDevelopment() && order->province != 0) {
      if (Province* p = ::GetProvince(order->province)) {
        if (!p->developments.Contains(order)) p->developments.AddTail(order);
        // Orders on provinces held by someone else are only noted here and cancelled after the
        // loop, so that no order is cancelled while the list is still being worked through.
        if (p->controller != this) lostSites.push_back(order);
      }
    }
    // Buildings due on a chosen site match none of the branches below; PlaceFinishedBuildings
    // deals with them.
    if (!order->IsPartDue()) continue;
    if (order->IsDivisionDevelopment() || order->IsBrigadeDevelopment()) {
      order->FinishPart();
      if (IsAuthority()) PostDeployToPool(*order);
    } else if (order->IsConvoyDevelopment()) {
      order->FinishPart();
      // The notice is given only if the order's last recorded progress was above zero.
      if (IsLocalPlayer() && IsGameRunning() && order->lastRatio > 0.0f) {
        // Types other than 0 and 1 share the third entry of the convoy cost table.
        const int32_t kind = order->type == 0 ? 0 : (order->type == 1 ? 1 : 2);
        NotifyPlayer(kMessageConvoyBuilt, GetIndex(),
                     CountText(static_cast<int32_t>(GetConvoyCostEntry(kind).size), GetConvoyCargoText(kind)).c_str(),
                     "", 0);
      }
      if (IsAuthority()) PostDeployDevelopment(*order, 0xFFFFFFFFu, nullptr, kNullId);
    } else if (order->IsProvinceDevelopment() && order->province == 0) {
      order->FinishPart();
      // With no site to build on, the finished building is counted as waiting on the order itself.
      // PlaceFinishedBuildings looks at this state when the computer places it later.
      ++order->state;
      ++order->done;
      const std::string text = CountText(1, GetImprovementText(order->type));
      // The message leads to the order, so that the building can be placed from it.
      if (IsLocalPlayer()) NotifyPlayerMessage(kMessageBuildingWaiting, GetIndex(), "", text, *order->GetTypedId(), kDeployPanel);
      std::snprintf(order->name, sizeof order->name, "%s", text.c_str());
      order->SetName(order->name);
    }
  }
  // The cancellations run at once through ExecEvent and go by object id, after the last use of the
  // orders above.
  for (Development* order : lostSites) {
    auto* cancel = new OrderIdEvent(CKQEVT_CANCEL_DEVELOPMENT, typedId);
    cancel->Record().object = *order->GetTypedId();
    cancel->Record().value = 0;
    ExecEvent(cancel);
  }
}
