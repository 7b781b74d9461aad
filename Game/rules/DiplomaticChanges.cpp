/*
 * Carries out changes of group membership, peace, province ownership and war on the game state.
 * Membership, separate peace and province transfers act directly on the countries and groups,
 * while StartWar works through events: leaving a war is executed at once, joining one is posted.
 * Walks whose steps can change the list they read copy the ids first and look each object up again
 * on its turn.
 */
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

// Null when the id finds nothing or an object that is not a group, so callers test the result
// before using it.
CountryGroup* FindGroup(const TypedId& id) { return dynamic_cast<CountryGroup*>(FindObject(id)); }

// The provinces the occupier controls and the owner owns go back to the owner, unless the
// owner guards them. The list is copied first: handing back changes it.
void HandBack(uint32_t occupier, uint32_t owner) {
  Country* from = CountryAt(occupier);
  Country* to = CountryAt(owner);
  if (!from || !to || to->annexation_pending) return;
  std::vector<uint32_t> ids;
  // Nodes marked deleted are still linked in the list, so every walk has to skip them.
  for (ListNode<uint32_t>* n = from->controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  // The occupier also controls provinces of its own and perhaps of third countries; the owner test
  // leaves those alone.
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id); p && p->owner == to) p->SetController(to, 0);
}

}  // namespace

void AddCountryToGroup(const TypedId& groupId, uint32_t index, uint8_t recompute) {
  CountryGroup* group = FindGroup(groupId);
  Country* country = CountryAt(index);
  if (group && country) {
    // Clearing the pointer first means the test below can only find a different alliance.
    if (country->alliance == group) country->SetAlliance(nullptr);
    // Membership of one alliance bars entry to another, but not to a group of another kind. A
    // country already listed is not added twice.
    const bool refused = (country->alliance && group->kind == CountryGroup::kAlliance) || group->IsMember(index);
    if (!refused) {
      group->GetMembers().AddTail(index);
      for (ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next) {
        if (n->deleted) continue;
        // The newcomer's own relations to the members get a floor of -145: a value of -180 becomes
        // -145, while -100 stays as it is.
        Relation& r = country->relations.Get(n->value);
        if (r.GetValue() < -145.0f) r.SetValue(-145.0f);
      }
    }
  }
  // This runs even when the country was refused or not found; with recompute 0 the flags stay as
  // they were.
  if (recompute) RecomputeRelationFlags();
}

void RemoveCountryFromGroup(const TypedId& groupId, uint32_t index) {
  CountryGroup* group = FindGroup(groupId);
  if (!group) return;
  group->GetMembers().Remove(index);
  // The flags follow the new membership before the battles are checked against it.
  RecomputeRelationFlags();
  // A country that leaves a side may leave battles that no longer have two.
  if (IsGameRunning()) ValidateCountryBattles(CountryAt(index));
}

// For each enemy the peace is entered in both countries, the score cleared and the occupied
// provinces returned in both directions; the broadcast comes last, when the pair is settled.
// Without an other side no peace is made, but the country still leaves its own side.
void MakeSeparatePeace(const PeaceParty& leaving, const PeaceParty& other) {
  const uint32_t x = leaving.country;
  Country* leaver = CountryAt(x);
  if (other.side) {
    // The members are copied because the calls in the loop below may change the side's list.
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
  // Leadership must be read before the removal, and the election held after it, so that the side
  // chooses among those who remain.
  const bool led = leaving.side->GetLeader() == x;
  leaving.side->GetMembers().Remove(x);
  if (led) leaving.side->ElectLeader();
}

void ReturnOccupiedProvinces(uint32_t occupier, uint32_t owner) { HandBack(occupier, owner); }

// Here ownership itself moves, not just control as in HandBack. The owner comes first in the
// arguments, the reverse of ReturnOccupiedProvinces; swapping them would give away the wrong
// country's land.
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

namespace {

// The ids of the wars whose two sides both have members: leaving or joining a war during the
// walk changes the list, and a war may end, so each is looked up again when its turn comes.
std::vector<TypedId> FightingWars() {
  std::vector<TypedId> ids;
  // Every live war is listed here; whether both sides have members is tested by FightingWar when
  // the war's turn comes.
  for (ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) ids.push_back(*n->value->GetTypedId());
  return ids;
}

// Null for a war that has ended, lacks a side or has a side without members, which the callers
// take as a reason to go on to the next id.
War* FightingWar(const TypedId& id) {
  War* war = dynamic_cast<War*>(FindObject(id));
  if (!war || !war->GetAttackers() || !war->GetDefenders()) return nullptr;
  if (war->GetAttackers()->GetMembers().IsEmpty() || war->GetDefenders()->GetMembers().IsEmpty()) return nullptr;
  return war;
}

bool AtWarWithAnyOf(const Country& country, const CountryGroup& group) {
  // The range test comes first, so that a member index outside the countries is never used to read
  // the relations.
  for (const ListNode<uint32_t>* m = group.GetMembers().GetHead(); m; m = m->next)
    if (!m->deleted && m->value < static_cast<uint32_t>(kCountryCount) && country.relations.Get(m->value).war)
      return true;
  return false;
}

}  // namespace

// The enemies are noted before any war is left, since leaving can change the relations they are
// read from.
void StartWar(uint32_t joiner, uint32_t ally, bool spread) {
  Country* j = CountryAt(joiner);
  Country* a = CountryAt(ally);
  if (!TheGlobals || joiner == ally || !j || !a) return;
  // The enemies of the ally that the joiner does not fight yet.
  std::vector<uint32_t> enemies;
  // If the ally fights 4 and 9 and the joiner already fights 9, only 4 is noted.
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i)
    if (a->relations.Get(i).war && !j->relations.Get(i).war) enemies.push_back(i);
  if (spread)
    for (const TypedId& id : FightingWars()) {
      War* war = FightingWar(id);
      if (!war) continue;
      CountryGroup* jSide = war->GetAttackers()->GetMembers().Contains(joiner)   ? war->GetAttackers()
                            : war->GetDefenders()->GetMembers().Contains(joiner) ? war->GetDefenders()
                                                                                 : nullptr;
      if (!jSide || jSide->GetMembers().Contains(ally)) continue;
      const CountryGroup* other = jSide == war->GetAttackers() ? war->GetDefenders() : war->GetAttackers();
      bool fightsAnEnemy = false;
      for (uint32_t e : enemies) fightsAnEnemy = fightsAnEnemy || other->GetMembers().Contains(e);
      if (!fightsAnEnemy) continue;
      auto* leave = new LeaveWarEvent(CKQEVT_LEAVE_WAR, TypedId(3, joiner));
      leave->Record().war = id;
      // Executed at once, not queued, so that the walk below starts from the wars as they stand
      // after the departures.
      ExecEventNetLocal(leave);
    }
  for (const TypedId& id : FightingWars()) {
    War* war = FightingWar(id);
    if (!war) continue;
    CountryGroup* attackers = war->GetAttackers();
    CountryGroup* defenders = war->GetDefenders();
    if (attackers->GetMembers().Contains(joiner) || defenders->GetMembers().Contains(joiner)) continue;
    // One enemy on either side is enough to skip the war, since the joiner might otherwise stand
    // beside a country it fights. A joiner at war with 9 stays out even when 9 is on the side
    // opposite the ally.
    if (AtWarWithAnyOf(*j, *attackers) || AtWarWithAnyOf(*j, *defenders)) continue;
    CountryGroup* side = attackers->GetMembers().Contains(ally)   ? attackers
                         : defenders->GetMembers().Contains(ally) ? defenders
                                                                  : nullptr;
    if (!side) continue;
    const CountryGroup* other = side == attackers ? defenders : attackers;
    // The event names the war, the ally's side and the leader of the opposite side. It is only
    // posted, so the member lists read in this walk are not changed by it here.
    PostEventNetLocal(new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, joiner), id, *side->GetTypedId(), kNullId, joiner,
                                        other->GetLeader(), 0));
  }
  // The calls below pass spread as false, so they return here and the recursion ends. Only the
  // joiner is skipped among the members; the ally, if listed, is brought into the joiner's wars
  // too.
  if (!spread || !a->alliance) return;
  // One level deep: the ally's partners are brought into the joiner's wars, no further.
  for (uint32_t m : MembersOf(a->alliance))
    if (m != joiner) StartWar(m, joiner, false);
}

// ExecEvent acts on this machine alone, so the caller must itself be a step that every machine
// runs, or their alliances would differ.
void ExecLeaveAlliance(uint32_t country, const TypedId& alliance) {
  auto* leave = new AllianceMemberEvent(CKQEVT_EXEC_LEAVE_ALLIANCE, TypedId(3, country));
  leave->Record().alliance = alliance;
  leave->Record().requester = country;
  leave->Record().flag = 0;
  ExecEvent(leave);
}
