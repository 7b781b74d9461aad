#include "rules/DiplomaticChanges.h"

#include "events/SessionState.h"
#include "rules/CombatServer.h"

#include <vector>

#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/RelationFlags.h"
#include "rules/War.h"
#include "world/Province.h"

namespace {

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

CountryGroup* FindGroup(const TypedId& id) { return dynamic_cast<CountryGroup*>(FindObject(id)); }

// The provinces the occupier controls and the owner owns go back to the owner, unless the
// owner guards them. The list is copied first: handing back changes it.
void HandBack(uint32_t occupier, uint32_t owner) {
  Country* from = CountryAt(occupier);
  Country* to = CountryAt(owner);
  if (!from || !to || to->annexation_pending) return;
  std::vector<uint32_t> ids;
  for (ListNode<uint32_t>* n = from->controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id); p && p->owner == to) p->SetController(to, 0);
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
  // A country that leaves a side may leave battles that no longer have two.
  if (IsGameRunning()) ValidateCountryBattles(CountryAt(index));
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

void CedeOccupiedProvinces(uint32_t ownerIndex, uint32_t occupierIndex) {
  Country* owner = CountryAt(ownerIndex);
  Country* occupier = CountryAt(occupierIndex);
  if (!owner || !occupier || owner->annexation_pending) return;
  std::vector<uint32_t> ids;
  for (ListNode<uint32_t>* n = occupier->controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id); p && p->owner == owner) p->ChangeOwner(occupier, 0);
}

void StartWar(uint32_t a, uint32_t b, bool recurse) {
  if (!TheGlobals || a == b || !CountryAt(a) || !CountryAt(b)) return;
  std::vector<War*> wars;
  for (ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->GetAttackers() && n->value->GetDefenders()) wars.push_back(n->value);
  for (War* war : wars) {
    CountryGroup* attackers = war->GetAttackers();
    CountryGroup* defenders = war->GetDefenders();
    CountryGroup* bSide = attackers->GetMembers().Contains(b)   ? attackers
                          : defenders->GetMembers().Contains(b) ? defenders
                                                                : nullptr;
    if (!bSide) continue;
    CountryGroup* other = bSide == attackers ? defenders : attackers;
    if (recurse && other->GetMembers().Contains(a)) {
      auto* leave = new LeaveWarEvent(CKQEVT_LEAVE_WAR, TypedId(3, a));
      leave->Record().war = *war->GetTypedId();
      PostEventNetLocal(leave);
    }
    if (bSide->GetMembers().Contains(a)) continue;
    PostEventNetLocal(new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, a), *war->GetTypedId(), *bSide->GetTypedId(),
                                        kNullId, a, other->GetLeader(), 0));
  }
  if (!recurse) return;
  Country* country = CountryAt(a);
  for (uint32_t m : MembersOf(country ? country->alliance : nullptr))
    if (m != a) StartWar(m, a, false);
}

void ExecLeaveAlliance(uint32_t country, const TypedId& alliance) {
  auto* leave = new AllianceMemberEvent(CKQEVT_EXEC_LEAVE_ALLIANCE, TypedId(3, country));
  leave->Record().alliance = alliance;
  leave->Record().requester = country;
  leave->Record().flag = 0;
  ExecEvent(leave);
}
