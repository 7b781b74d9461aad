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

// One kind's subscribers, in two arrays that a walk reads in order: the agents subscribed at
// the front, the latest last (told from the last one back), then the others in the order they
// subscribed. Notices go to every subscriber of a kind whatever the unit or country, thousands
// of times a game day: an array keeps the walk off a chain of scattered nodes. While a walk is
// under way nothing is taken out, so that a nested walk of the same kind only clears the
// entries it drops; they go once the last walk ends. An entry added at the front during a walk
// is not told by it, one added at the back is, as the walk reaches the end after it.
struct Kind {
  std::vector<AIObject*> front, back;
  int walks = 0;
  bool cleared = false;  // an entry was cleared during a walk
};

std::array<Kind, AIEventRouter::kKindCount>& Kinds() {
  static std::array<Kind, AIEventRouter::kKindCount> kinds;
  return kinds;
}

// The range check also covers Walk's cast: an unsigned kind too large for int, such as 0xFFFFFFFF,
// arrives as -1 and gives null, which the callers take as nothing to do.
Kind* KindOf(int kind) { return kind >= 0 && kind < AIEventRouter::kKindCount ? &Kinds()[kind] : nullptr; }

// The cleared entries go; the others keep their order.
void Compact(Kind& k) {
  for (auto* agents : {&k.front, &k.back}) agents->erase(std::remove(agents->begin(), agents->end(), nullptr), agents->end());
  k.cleared = false;
}

// Calls every live entry, reading the arrays afresh at each step. Allocates nothing.
template <class Call>
void Walk(uint32_t kind, Call call) {
  Kind* k = KindOf(static_cast<int>(kind));
  if (!k || (k->front.empty() && k->back.empty())) return;
  ++k->walks;
  for (size_t i = k->front.size(); i-- > 0;)
    if (AIObject* agent = k->front[i]) call(agent);
  for (size_t i = 0; i < k->back.size(); ++i)
    if (AIObject* agent = k->back[i]) call(agent);
  if (--k->walks == 0 && k->cleared) Compact(*k);
}

Country* CountryAt(uint32_t index) { return index < static_cast<uint32_t>(kCountryCount) ? CountryTable[index] : nullptr; }

// One unit notice to the unit's commander, then to every subscriber of the kind, each through
// the same member: the kind is settled once for the walk, not once an agent. A notice of another
// kind of unit than the one given reaches no agent.
template <class U, void (AIObject::*Notice)(U*)>
void TellUnit(uint32_t kind, AIObject* commander, U* unit) {
  if (!unit) return;
  if (commander) (commander->*Notice)(unit);
  Walk(kind, [&](AIObject* agent) { (agent->*Notice)(unit); });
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
  (atFront ? k->front : k->back).push_back(agent);
  ++agent->routerEntries;
}

namespace {

// Clears the entry; outside a walk of its kind it goes at once, so that a kind seldom told
// (a revolt) does not gather the entries of every agent that ever left it.
void Drop(Kind& k, std::vector<AIObject*>& agents, size_t at) {
  agents[at] = nullptr;
  if (k.walks == 0)
    agents.erase(agents.begin() + static_cast<std::ptrdiff_t>(at));
  else
    k.cleared = true;
}

}  // namespace

void AIEventRouter::Unsubscribe(int kind, AIObject* agent) {
  Kind* k = KindOf(kind);
  if (!k || !agent) return;
  // The first entry in the order the walk tells them.
  const auto drop = [&](std::vector<AIObject*>& agents, size_t at) {
    Drop(*k, agents, at);
    if (agent->routerEntries > 0) --agent->routerEntries;
  };
  for (size_t i = k->front.size(); i-- > 0;)
    if (k->front[i] == agent) return drop(k->front, i);
  for (size_t i = 0; i < k->back.size(); ++i)
    if (k->back[i] == agent) return drop(k->back, i);
}

void AIEventRouter::Forget(AIObject* agent) {
  if (!agent || agent->routerEntries == 0) return;
  for (Kind& k : Kinds()) {
    bool found = false;
    for (auto* agents : {&k.front, &k.back})
      for (AIObject*& entry : *agents)
        if (entry == agent) {
          entry = nullptr;
          found = true;
        }
    if (!found) continue;
    if (k.walks == 0)
      Compact(k);
    else
      k.cleared = true;
  }
  agent->routerEntries = 0;
}

bool AIEventRouter::Clear() {
  for (Kind& k : Kinds()) {
    if (k.walks == 0) {
      k.front.clear();
      k.back.clear();
      k.cleared = false;
      continue;
    }
    for (auto* agents : {&k.front, &k.back}) std::fill(agents->begin(), agents->end(), nullptr);
    k.cleared = true;
  }
  return true;
}

void AIEventRouter::BroadcastUnit(uint32_t kind, Unit* unit) {
  if (!unit || !IsAuthority()) return;
  // The unit as each kind of unit (its kind never changes), and its commander, told first.
  LandUnit* const army = unit->IsLand() ? static_cast<LandUnit*>(unit) : nullptr;
  AIObject* const commander = unit->GetAIAgent();
  switch (kind) {
    case 0: return TellUnit<LandUnit, &AIObject::NotifyArmyArrived>(kind, commander, army);
    case 1: return TellUnit<NavalUnit, &AIObject::NotifyFleetArrived>(kind, commander, unit->AsNavalUnit());
    case 2: return TellUnit<AirUnit, &AIObject::NotifyAirArrived>(kind, commander, unit->AsAirUnit());
    case 3: return TellUnit<LandUnit, &AIObject::NotifyArmyStopped>(kind, commander, army);
    case 4: return TellUnit<NavalUnit, &AIObject::NotifyFleetStopped>(kind, commander, unit->AsNavalUnit());
    case 5: return TellUnit<AirUnit, &AIObject::NotifyAirStopped>(kind, commander, unit->AsAirUnit());
    case 6: return TellUnit<LandUnit, &AIObject::NotifyArmyFinished>(kind, commander, army);
    case 7: return TellUnit<NavalUnit, &AIObject::NotifyFleetFinished>(kind, commander, unit->AsNavalUnit());
    case 8: return TellUnit<AirUnit, &AIObject::NotifyAirFinished>(kind, commander, unit->AsAirUnit());
    case 9: return TellUnit<LandUnit, &AIObject::NotifyArmyDeleted>(kind, commander, army);
    case 10: return TellUnit<NavalUnit, &AIObject::NotifyFleetDeleted>(kind, commander, unit->AsNavalUnit());
    case 11: return TellUnit<AirUnit, &AIObject::NotifyAirDeleted>(kind, commander, unit->AsAirUnit());
    case 15: return TellUnit<LandUnit, &AIObject::NotifyArmyCombatStarted>(kind, commander, army);
    case 16: return TellUnit<NavalUnit, &AIObject::NotifyFleetCombatStarted>(kind, commander, unit->AsNavalUnit());
    case 17: return TellUnit<AirUnit, &AIObject::NotifyAirCombatStarted>(kind, commander, unit->AsAirUnit());
    case 18: return TellUnit<LandUnit, &AIObject::NotifyArmyCombatEnded>(kind, commander, army);
    case 19: return TellUnit<NavalUnit, &AIObject::NotifyFleetCombatEnded>(kind, commander, unit->AsNavalUnit());
    case 20: return TellUnit<AirUnit, &AIObject::NotifyAirCombatEnded>(kind, commander, unit->AsAirUnit());
    default: return;
  }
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
