#include "rules/DiplomaticChanges.h"

#include <vector>

#include "ai/AIEventRouter.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/RelationFlags.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

CountryGroup* FindGroup(const TypedId& id) { return dynamic_cast<CountryGroup*>(FindObject(id)); }

bool IsComputerRun(uint32_t index) { return index < 284 && CountryControllerTable[index] == 0; }

// The provinces the occupier controls and the owner owns go back to the owner, unless the
// owner guards them. The list is copied first: handing back changes it.
void HandBack(uint32_t occupier, uint32_t owner) {
  Country* from = CountryAt(occupier);
  Country* to = CountryAt(owner);
  if (!from || !to || to->annexationPending) return;
  std::vector<uint32_t> ids;
  for (ListNode<uint32_t>* n = from->controlledProvinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id); p && p->owner == to) p->SetController(to, 1);
}

}  // namespace

void AddCountryToGroup(const TypedId& groupId, uint32_t index, uint8_t recompute) {
  CountryGroup* group = FindGroup(groupId);
  Country* country = CountryAt(index);
  if (group && country) {
    if (country->alliance == group) country->SetAlliance(nullptr);
    const bool refused = (country->alliance && group->kind == CountryGroup::kAlliance) || group->IsMember(index);
    if (!refused) {
      group->GetMembers().AddTail(index);
      for (ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next) {
        if (n->deleted) continue;
        Relation& r = country->relations.Get(n->value);
        if (r.GetValue() < -145.0f) r.SetValue(-145.0f);
      }
    }
  }
  if (recompute) RecomputeRelationFlags();
}

void RemoveCountryFromGroup(const TypedId& groupId, uint32_t index) {
  CountryGroup* group = FindGroup(groupId);
  if (!group) return;
  group->GetMembers().Remove(index);
  RecomputeRelationFlags();
}

void Country::MakePeaceWith(uint32_t other) {
  if (other < static_cast<uint32_t>(kCountryCount)) lastPeace[other] = GetGameDate();
  if (CountryAt(other) && !FindTreatyBetween(GetIndex(), other, Treaty::kPeace)) {
    auto* treaty = new Treaty(NewTypedId());
    treaty->Init(Treaty::kPeace);
    treaty->first = GetIndex();
    treaty->second = other;
    TreatyList.AddTail(treaty);
  }
  relations.Get(other).war = 0;
  relations.UpdateAtWarFlag();
}

void Country::BeginWarWith(uint32_t enemyIndex) {
  const uint32_t self = GetIndex();
  Country* enemy = CountryAt(enemyIndex);

  GameDate longAgo = GetGameDate();
  longAgo.AddYears(-10);
  relations.Get(enemyIndex).SetAccess(0);
  relations.Get(enemyIndex).date = longAgo;
  if (enemy) {
    enemy->relations.Get(self).SetAccess(0);
    enemy->relations.Get(self).date = longAgo;
  }

  // A war ends every trade agreement and peace between the two; a pact outlives it.
  std::vector<Treaty*> ended;
  for (ListNode<Treaty*>* n = TreatyList.GetHead(); n; n = n->next) {
    Treaty* t = n->value;
    if (n->deleted || !t || !t->Joins(self, enemyIndex)) continue;
    if (t->type == Treaty::kTrade && enemy) {
      relations.Get(enemyIndex).trade = 0;
      enemy->relations.Get(self).trade = 0;
    }
    if (t->type != Treaty::kNonAggression) ended.push_back(t);
  }
  for (Treaty* t : ended) RemoveTreaty(t);

  if (CountryGroup* shared = relations.GetCommonAlliance(enemyIndex); shared && IsAuthority())
    PostDestroyAllianceRequest(*shared->GetTypedId(), 1);

  if (enemy && !IsSameParentNation(enemyIndex)) {
    std::vector<Unit*> caught;
    auto standsWithEnemy = [enemy](const Unit* u) {
      const Province* p = u->location > 0 ? u->GetProvince() : nullptr;
      return p && p->controller == enemy;
    };
    if (!IsComputerRun(enemyIndex))
      for (ListNode<Unit*>* n = enemy->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->GetController() == this && standsWithEnemy(n->value))
          caught.push_back(n->value);
    if (!IsComputerRun(self))
      for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->owner == this && standsWithEnemy(n->value))
          caught.push_back(n->value);
    for (Unit* unit : caught) {
      for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value) d->value->SetOrganisation(0.0f);
      if (IsAuthority() && unit->owner != this) {
        auto* event = new SetUnitControlEvent(CKQEVT_SET_UNIT_CONTROL, kUnitServerId);
        event->Record().unit = *unit->GetTypedId();
        event->Record().country = self;
        event->Record().flag = 0;
        PostEventByAuthority(event);
      }
    }
  }

  relations.Get(enemyIndex).war = 1;
  relations.UpdateAtWarFlag();
  if (relations.master == enemyIndex) relations.master = 0;
  if (enemyIndex < static_cast<uint32_t>(kCountryCount)) dontWantExpForces[enemyIndex] = 0;
}

void MakeSeparatePeace(const PeaceParty& leaving, const PeaceParty& other) {
  const uint32_t x = leaving.country;
  Country* leaver = CountryAt(x);
  if (other.side) {
    std::vector<uint32_t> enemies;
    for (ListNode<uint32_t>* n = other.side->GetMembers().GetHead(); n; n = n->next)
      if (!n->deleted) enemies.push_back(n->value);
    for (uint32_t m : enemies) {
      if (leaver) leaver->MakePeaceWith(m);
      if (Country* c = CountryAt(m)) c->MakePeaceWith(x);
      // The leaving country's own cell in its row of the other side's table.
      if (other.scores) other.scores->GetRow(x).SetScore(x, 0);
      HandBack(x, m);
      HandBack(m, x);
      AIEventRouter::Broadcast2(AIEventRouter::kPeace, x, m);
    }
  }
  if (!leaving.side) return;
  const bool led = leaving.side->GetLeader() == x;
  leaving.side->GetMembers().Remove(x);
  if (led) leaving.side->ElectLeader();
}

void ReturnOccupiedProvinces(uint32_t occupier, uint32_t owner) { HandBack(occupier, owner); }

void AnnexOccupiedProvinces(uint32_t ownerIndex, uint32_t occupierIndex) {
  Country* owner = CountryAt(ownerIndex);
  Country* occupier = CountryAt(occupierIndex);
  if (!owner || !occupier || owner->annexationPending) return;
  std::vector<uint32_t> ids;
  for (ListNode<uint32_t>* n = occupier->controlledProvinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id); p && p->owner == owner) p->ChangeOwner(occupier, 0);
}
