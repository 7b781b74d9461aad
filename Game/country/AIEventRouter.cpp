/*
 * Delivers game happenings at once to the computer opponent's agents, through one list of
 * subscribers per numbered kind, and to two channels of plain callbacks. A publisher tests its
 * preconditions and walks the kind's list; a translation step then picks the agent's virtual
 * method for that kind. Agents may leave in the middle of such a walk, so an entry is cleared
 * first and its node may go later. The lists, the callbacks and the flag for replayed wars are
 * shared by the whole process.
 */
#include "country/AIEventRouter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/List.h"
#include "country/AIObject.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

// One kind's subscribers. While a walk is under way the list is locked, so that a nested walk
// of the same kind only marks the entries it drops and no node goes under a running walk.
struct Kind {
  List<AIObject*> agents;
  int walks = 0;
};

std::array<Kind, AIEventRouter::kKindCount>& Kinds() {
  static std::array<Kind, AIEventRouter::kKindCount> kinds;
  return kinds;
}

// The range check also covers Walk's cast: an unsigned kind too large for int, such as 0xFFFFFFFF,
// arrives as -1 and gives null, which the callers take as nothing to do.
Kind* KindOf(int kind) { return kind >= 0 && kind < AIEventRouter::kKindCount ? &Kinds()[kind] : nullptr; }

// Calls every live entry; cleared entries are dropped on the way. Allocates nothing.
template <class Call>
void Walk(uint32_t kind, Call call) {
  Kind* k = KindOf(static_cast<int>(kind));
  if (!k || k->agents.IsEmpty()) return;
  // The outermost walk alone locks and unlocks. With one nested walk the count goes 0, 1, 2, 1, 0,
  // so the end of the inner walk does not free nodes the outer one still stands on.
  if (k->walks++ == 0) k->agents.Lock();
  // n->next is read after the call, so the node must outlive whatever the agent did, its own
  // unsubscription included. An entry cleared behind the cursor stays as a null until a later walk
  // of the kind drops it.
  for (ListNode<AIObject*>* n = k->agents.GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    if (n->value)
      call(n->value);
    else
      k->agents.RemoveNode(n);
  }
  if (--k->walks == 0) k->agents.Unlock();
}

Country* CountryAt(uint32_t index) { return index < static_cast<uint32_t>(kCountryCount) ? CountryTable[index] : nullptr; }

// The unit notices by kind, the fleet and air kinds following the army's.
void TellUnit(AIObject* agent, uint32_t kind, Unit* unit) {
  // A kind that does not fit the unit tells nothing: kind 0 with a fleet finds army null and makes
  // no call. Kinds 12 to 14, and 21 with its extra arguments, have no case here.
  auto* army = unit->IsLand() ? static_cast<LandUnit*>(unit) : nullptr;
  NavalUnit* fleet = unit->AsNavalUnit();
  AirUnit* air = unit->AsAirUnit();
  switch (kind) {
    case 0: if (army) agent->NotifyArmyArrived(army); break;
    case 1: if (fleet) agent->NotifyFleetArrived(fleet); break;
    case 2: if (air) agent->NotifyAirArrived(air); break;
    case 3: if (army) agent->NotifyArmyStopped(army); break;
    case 4: if (fleet) agent->NotifyFleetStopped(fleet); break;
    case 5: if (air) agent->NotifyAirStopped(air); break;
    case 6: if (army) agent->NotifyArmyFinished(army); break;
    case 7: if (fleet) agent->NotifyFleetFinished(fleet); break;
    case 8: if (air) agent->NotifyAirFinished(air); break;
    case 9: if (army) agent->NotifyArmyDeleted(army); break;
    case 10: if (fleet) agent->NotifyFleetDeleted(fleet); break;
    case 11: if (air) agent->NotifyAirDeleted(air); break;
    case 15: if (army) agent->NotifyArmyCombatStarted(army); break;
    case 16: if (fleet) agent->NotifyFleetCombatStarted(fleet); break;
    case 17: if (air) agent->NotifyAirCombatStarted(air); break;
    case 18: if (army) agent->NotifyArmyCombatEnded(army); break;
    case 19: if (fleet) agent->NotifyFleetCombatEnded(fleet); break;
    case 20: if (air) agent->NotifyAirCombatEnded(air); break;
    default: break;
  }
}

void TellValues(AIObject* agent, uint32_t kind, uint32_t first, uint32_t second) {
  switch (kind) {
    case AIEventRouter::kPeace: agent->NotifyPeace(CountryAt(first), CountryAt(second)); break;
    case AIEventRouter::kWarStarted: agent->NotifyWar(CountryAt(first), CountryAt(second)); break;
    case AIEventRouter::kProvinceControlChanged:
      agent->NotifyProvinceControlChanged(CountryAt(first), GetProvince(second));
      break;
    case AIEventRouter::kProvinceOwnerChanged:
      agent->NotifyProvinceOwnerChanged(CountryAt(first), GetProvince(second));
      break;
    case AIEventRouter::kRebelArmyCreated: agent->NotifyRevolt(GetProvince(second)); break;
    case AIEventRouter::kJoinedAlliance:
    case AIEventRouter::kLeftAlliance: agent->NotifyJoinedAlliance(first, second); break;
    case AIEventRouter::kLeaderActivated:
      agent->NotifyLeaderActivated(CountryAt(first), static_cast<int>(second));
      break;
    case AIEventRouter::kConvoyAttacked:
      agent->NotifyConvoyAttacked(CountryAt(first), GetProvince(second));
      break;
    default: break;
  }
}

// The two grouping channels keep plain callbacks: the King answers them for its country.
template <class Notice>
std::vector<Notice>& Subscribers() {
  // One vector per callback type. The two channels stay apart because their signatures differ; a
  // further channel with the same signature as one of them would share its vector.
  static std::vector<Notice> subscribers;
  return subscribers;
}

template <class Notice>
void AddSubscriber(Notice notice) {
  if (notice) Subscribers<Notice>().push_back(notice);
}

template <class Notice>
void RemoveSubscriber(Notice notice) {
  auto& subscribers = Subscribers<Notice>();
  auto it = std::find(subscribers.begin(), subscribers.end(), notice);
  if (it != subscribers.end()) subscribers.erase(it);
}

// A copy: a subscriber may unsubscribe while it is told.
template <class Notice, class... Args>
void Tell(Args... args) {
  // The round is fixed here: a callback removed meanwhile is still called this time, and one added
  // waits for the next notice.
  const std::vector<Notice> subscribers = Subscribers<Notice>();
  for (Notice notice : subscribers) notice(args...);
}

bool IsComputerRun(const Country* country) { return country && country->IsComputerControlled(); }

}  // namespace

void AIEventRouter::Subscribe(int kind, AIObject* agent, bool atFront) {
  Kind* k = KindOf(kind);
  if (!k || !agent) return;
  if (atFront)
    k->agents.AddHead(agent);
  else
    k->agents.AddTail(agent);
  ++agent->routerEntries;
}

namespace {

// Clears the entry; outside a walk of its kind it goes at once, so that a kind seldom told
// (a revolt) does not gather the entries of every agent that ever left it.
void Drop(Kind& k, ListNode<AIObject*>* n) {
  n->value = nullptr;
  if (k.walks == 0) k.agents.RemoveNode(n);
}

}  // namespace

void AIEventRouter::Unsubscribe(int kind, AIObject* agent) {
  Kind* k = KindOf(kind);
  if (!k || !agent) return;
  for (ListNode<AIObject*>* n = k->agents.GetHead(); n; n = n->next)
    if (!n->deleted && n->value == agent) {
      Drop(*k, n);
      // The count may be higher than the entries left, since Clear empties the lists without
      // lowering it; that costs Forget a search that finds nothing.
      if (agent->routerEntries > 0) --agent->routerEntries;
      return;
    }
}

void AIEventRouter::Forget(AIObject* agent) {
  if (!agent || agent->routerEntries == 0) return;
  for (Kind& k : Kinds())
    for (ListNode<AIObject*>* n = k.agents.GetHead(); n;) {
      // Taken before Drop, which removes the node at once when no walk of the kind is running. The
      // search goes on after a match, as an agent may have several entries in one list.
      ListNode<AIObject*>* next = n->next;
      if (n->value == agent) Drop(k, n);
      n = next;
    }
  agent->routerEntries = 0;
}

bool AIEventRouter::Clear() {
  for (Kind& k : Kinds()) {
    if (k.walks == 0) {
      k.agents.RemoveAll();
      continue;
    }
    // A walk is standing in this list, so the nodes stay and their values go: the rest of that
    // walk finds nulls, calls nobody and drops them.
    for (ListNode<AIObject*>* n = k.agents.GetHead(); n; n = n->next) n->value = nullptr;
  }
  return true;
}

void AIEventRouter::BroadcastUnit(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  // The commander needs no subscription. If it has one for this kind it is told twice, here and in
  // the walk.
  if (AIObject* commander = unit->GetAIAgent()) TellUnit(commander, kind, unit);
  Walk(kind, [&](AIObject* agent) { TellUnit(agent, kind, unit); });
}

void AIEventRouter::NotifyFinished(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  if (AIObject* commander = unit->GetAIAgent()) commander->ReceiveUnit(unit);
  BroadcastUnit(kind, unit);
  // Asked again after the notices, since the offer or a subscriber may have changed the unit's
  // agent: a unit taken meanwhile is not offered to the King.
  if (unit->GetAIAgent() || !IsComputerRun(unit->owner)) return;
  AIObject* king = unit->owner->GetKingAgent();
  if (king && king->IsActive()) king->ReceiveUnit(unit);
}

void AIEventRouter::NotifyDeleted(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  if (AIObject* commander = unit->GetAIAgent()) {
    // Cleared before the release and the broadcast, so that BroadcastUnit finds no commander; the
    // former one gets the deletion notice only if it subscribed to the kind.
    unit->SetAIAgent(nullptr);
    commander->ReleaseUnit(unit);
  }
  BroadcastUnit(kind, unit);
}

void AIEventRouter::NotifyCombatOutcome(Unit* unit, Combat* combat, int outcome) {
  if (!unit || !IsAuthority()) return;
  // Unlike the notices of BroadcastUnit, this one goes to subscribers alone; the commander is not
  // told separately.
  Walk(kCombatOutcome, [&](AIObject* agent) { agent->NotifyCombatOutcome(unit, combat, outcome); });
}

void AIEventRouter::Broadcast2(uint32_t kind, uint32_t first, uint32_t second) {
  if (!IsAuthority()) return;
  Walk(kind, [&](AIObject* agent) { TellValues(agent, kind, first, second); });
}

void AIEventRouter::SubscribeSeaAreaNotices(SeaAreaNotice notice) { AddSubscriber(notice); }
void AIEventRouter::UnsubscribeSeaAreaNotices(SeaAreaNotice notice) { RemoveSubscriber(notice); }

void AIEventRouter::NotifySeaAreaAdded(CountryArea* area, SeaArea* sea) {
  if (!area || !sea || !IsAuthority() || !IsComputerRun(area->GetController())) return;
  Tell<SeaAreaNotice>(true, area, sea);
}

void AIEventRouter::NotifySeaAreaRemoved(CountryArea* area, SeaArea* sea) {
  if (!area || !sea || !IsAuthority() || !IsComputerRun(area->GetController())) return;
  Tell<SeaAreaNotice>(false, area, sea);
}

void AIEventRouter::SubscribeTargetNotices(TargetNotice notice) { AddSubscriber(notice); }
void AIEventRouter::UnsubscribeTargetNotices(TargetNotice notice) { RemoveSubscriber(notice); }

void AIEventRouter::NotifyTargetGone(Country* country, CountryArea* area) {
  if (!area || !IsComputerRun(country)) return;
  Tell<TargetNotice>(country, area);
}

namespace {
bool replayingWars = false;
}  // namespace

bool AIEventRouter::IsReplayingWars() { return replayingWars; }

void AIEventRouter::ReplayWars() {
  if (!IsAuthority() || !TheGlobals) return;
  // Delivery is immediate, so the flag is up exactly while the agents are told. A return added
  // inside the loop would leave it raised for wars that start later.
  replayingWars = true;
  for (ListNode<War*>* w = TheGlobals->wars.GetHead(); w; w = w->next) {
    const War* war = w->value;
    if (w->deleted || !war || !war->GetAttackers() || !war->GetDefenders()) continue;
    for (ListNode<uint32_t>* a = war->GetAttackers()->GetMembers().GetHead(); a; a = a->next) {
      if (a->deleted) continue;
      // The attacker comes first in each pair and the reverse is not sent: 2 attackers and 3
      // defenders give 6 notices. Countries opposed in two wars are told for both.
      for (ListNode<uint32_t>* b = war->GetDefenders()->GetMembers().GetHead(); b; b = b->next)
        if (!b->deleted) Broadcast2(kWarStarted, a->value, b->value);
    }
  }
  replayingWars = false;
}
