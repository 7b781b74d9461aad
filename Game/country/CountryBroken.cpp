// A broken country: its wars end, what was occupied is settled and the rebels in its land
// are put down. Runs on every machine alike; only the disbanding is the host's.
#include <vector>

#include "core/Identity.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryRemoval.h"
#include "events/CKQEvent.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitStack.h"
#include "rules/CombatServer.h"
#include "rules/RelationFlags.h"
#include "rules/RequestHelpers.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

namespace {

bool IsRebel(const Country* country) { return country && country->GetIndex() == kRebelCountry; }

// The rebel units standing in the province leave their battles; those in none disband.
void PutDownRebels(Province& province) {
  std::vector<Unit*> rebels;
  if (const UnitStack* stack = province.GetUnits())
    for (const ListNode<Unit*>* n = stack->GetHead(); n; n = n->next)
      if (!n->deleted && n->value && IsRebel(n->value->owner)) rebels.push_back(n->value);
  for (Unit* unit : rebels) {
    if (unit->battles.IsEmpty())
      PostDisbandUnitRequest(unit);
    else
      CombatServer::RemoveUnitFromBattles(unit);
  }
}

}  // namespace

int Country::OnCountryBroken(CKQEvent* event) {
  static_cast<void>(event);
  const uint32_t self = GetIndex();
  // 1.
  NotifyPlayerTexts(MessageTypeOfKey(IsLocalPlayer() ? "BROKENUS" : "BROKENOTHER"), self, {GetName()}, 0);
  // 2. The country and its enemies; it trades with them again.
  std::vector<Country*> reviewed{this};
  for (Country* other : CountryTable)
    if (other && other != this && IsAtWarWith(other->GetIndex())) {
      reviewed.push_back(other);
      relations.Get(other->GetIndex()).refuseTrade = 0;
    }
  // 3.
  LeaveEveryWar(self, true);
  // 4. Its own land: the capital and what the rebels hold come back, what another country
  // occupies passes to it.
  std::vector<uint32_t> owned;
  for (const ListNode<uint32_t>* n = owned_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) owned.push_back(n->value);
  for (const uint32_t id : owned) {
    Province* province = GetProvince(id);
    if (!province) continue;
    Country* holder = province->controller;
    if (id == capital || IsRebel(holder)) {
      if (holder != this) province->SetController(this, 0);
    } else if (holder && holder != this && IsRegularCountryIndex(holder->GetIndex())) {
      province->ChangeOwner(holder, 0);
    }
    if (IsAuthority()) PutDownRebels(*province);
  }
  // 5. What it occupies goes back.
  std::vector<uint32_t> held;
  for (const ListNode<uint32_t>* n = controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) held.push_back(n->value);
  for (const uint32_t id : held)
    if (Province* province = GetProvince(id); province && province->owner && province->owner != this)
      province->SetController(province->owner, 0);
  // 6.
  victory_points -= 100.0f;
  // 7.
  for (Country* country : reviewed) country->ReviewUnitsAfterWarChange();
  // By id: a check may end a unit the list still names.
  std::vector<TypedId> own;
  for (const ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->owner == this) own.push_back(*n->value->GetTypedId());
  for (const TypedId& id : own)
    if (auto* unit = dynamic_cast<Unit*>(FindObject(id)); unit && unit->location != 0 && unit->battles.IsEmpty())
      CheckProvinceOccupation(unit, unit->location);
  RebuildAreaNeighbourLists();
  RecomputeRelationFlags();
  return 3;
}
