// The rebels' monthly orders: stacked units merge, a lone unit marches on.
#include <vector>

#include "ai/ComputerLeader.h"
#include "country/RevoltDefinition.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "world/Province.h"

void RebelLeader::BeforeMonth(CKQEvent*) { ManageUnits(); }

int RebelLeader::AfterControlChange(CKQEvent*, int) { return 3; }

uint32_t RebelLeader::ChooseDestination(const Province& from) const {
  const Country* owner = from.owner;
  if (!owner) return 0;
  const auto wanted = [&](const Province* q) { return q && q->owner == owner && q->controller != &GetCountry(); };
  uint32_t best = 0;
  int32_t bestScore = 0;
  // Only a strictly better score replaces the choice: the first of equals stays.
  const auto consider = [&](uint32_t id, int32_t score) {
    if (score > bestScore) {
      best = id;
      bestScore = score;
    }
  };
  // The nation not in play that claims the province leads the rising towards its lands.
  for (const ListNode<uint32_t>* c = from.revoltCandidates.GetHead(); c; c = c->next) {
    if (c->deleted || c->value >= static_cast<uint32_t>(kCountryCount) || CountryTable[c->value]) continue;
    const RevoltDefinition& nation = RevoltDefinitions[c->value];
    const auto walk = [&](const List<int32_t>& provinces, int32_t near, int32_t far) {
      for (const ListNode<int32_t>* n = provinces.GetHead(); n; n = n->next) {
        if (n->deleted || n->value <= 0) continue;
        const Province* q = GetProvince(static_cast<uint32_t>(n->value));
        if (wanted(q)) consider(q->GetId(), from.IsAdjacentTo(n->value) ? near : far);
      }
    };
    walk(nation.minimum, 2000, 1000);
    walk(nation.extra, 1500, 500);
    break;
  }
  if (best) return best;
  for (int32_t i = 0; i < from.neighbour_count && from.neighbours; ++i) {
    const int32_t id = from.neighbours[i].id;
    if (id > 0 && wanted(GetProvince(static_cast<uint32_t>(id)))) consider(static_cast<uint32_t>(id), 101);
  }
  if (best) return best;
  // An owner without a capital gives no destination.
  const Province* capital = owner->GetCapitalProvince();
  return capital ? capital->GetId() : 0;
}

void RebelLeader::ManageUnits() {
  if (!IsAuthority()) return;
  Country& self = GetCountry();
  // The orders may change what the rebels hold: walk the list as it stood.
  std::vector<uint32_t> held;
  for (const ListNode<uint32_t>* n = self.controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) held.push_back(n->value);
  UnitList selection;
  for (uint32_t id : held) {
    Province* p = GetProvince(id);
    UnitStack* stack = p ? p->GetUnits() : nullptr;
    if (!stack) continue;
    for (ListNode<Unit*>* n = stack->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->owner == &self) selection.AddTail(n->value);
    if (selection.GetCount() > 1) {
      if (self.CanUnitActHere(selection)) self.PostMergeRequest(selection);
      // The merge runs at once here and may have freed the units it took in.
      selection.RemoveAll();
      continue;
    }
    if (selection.GetCount() == 1 && p->controller == &self && selection.GetHead()->value->IsUsable()) {
      if (const uint32_t destination = ChooseDestination(*p)) selection.AddMoveDestination(destination, GameDate());
    }
    selection.DeselectAll();
  }
}
