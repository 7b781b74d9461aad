#include "ai/agents/CAIAgent.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "ai/agents/AIMapMemory.h"
#include "core/Log.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {
int32_t g_liveAgents = 0;

// Agents live on the machine with authority only and are never saved: their ids come from a
// numbering of their own, begun afresh when no agent is left, so that the machine's own ids (and
// so its saved games) are the same whether a game was loaded or played through.
constexpr uint16_t kAgentIdType = 0xFF00;
uint32_t g_lastAgentId = 0;
TypedId NewAgentId() { return TypedId(kAgentIdType, ++g_lastAgentId); }

// A new tick event, out of the way of the reuse that nearly every posting takes.
[[gnu::noinline]] IntValueEvent* MakeTick(const TypedId& id, int param) {
  return new IntValueEvent(CKQEVT_AI_TICK, id, static_cast<uint32_t>(param));
}

// The tick to post: when the scheduler is running this agent's own tick, which it would delete
// next, that very event with the new value (the posting stamps it), else a new one. Its record
// is then what a new event's would be: the type and receiver are the same. Inside each caller,
// so that a reused tick goes to the heap without a call.
[[gnu::always_inline]] inline IntValueEvent* NewTick(const TypedId& id, int param) {
  static_assert(std::is_final_v<IntValueEvent>);
  CKQEvent* running = TheScheduler->GetRunning();
  if (running && running->GetType() == CKQEVT_AI_TICK && running->GetReceiver() == id &&
      running->fromPlayer == 0 && running->rawPayload == 0 && typeid(*running) == typeid(IntValueEvent)) {
    auto* tick = static_cast<IntValueEvent*>(TheScheduler->TakeRunning());
    tick->Record().value = static_cast<uint32_t>(param);
    return tick;
  }
  return MakeTick(id, param);
}
}  // namespace

CAIAgent::CAIAgent(Country* owningCountry) : country(owningCountry) {
  if (g_liveAgents++ == 0) g_lastAgentId = 0;
}

int32_t CAIAgent::GetLiveCount() { return g_liveAgents; }

CAIAgent::~CAIAgent() {
  --g_liveAgents;
  while (ListNode<CAIAgent*>* n = children.GetHead()) {
    CAIAgent* child = n->value;
    children.RemoveNode(n);
    if (child && child->parent == this) child->parent = nullptr;
    delete child;
  }
  UnwatchAllUnits();
  ForgetReferences();
}

// Walked by index and id: a deleted agent leaves no pointer behind in the router, the units
// of any country, the provinces or their air bases. Only the provinces that were made to name
// it can: they are visited, not the whole map.
void CAIAgent::ForgetReferences() {
  AIEventRouter::Forget(this);
  for (Country* c : CountryTable) {
    if (!c) continue;
    for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next) {
      Unit* unit = n->value;
      if (!unit) continue;
      if (unit->GetAIAgent() == this) unit->SetAIAgent(nullptr);
      unit->RemoveWatchingAgent(this);
      if (AirUnit* air = unit->AsAirUnit()) {
        if (air->GetAIAssignment() == this) air->SetAIAssignment(nullptr);
        if (air->GetAIAssignmentAux() == this) air->SetAIAssignmentAux(nullptr);
      }
    }
  }
  auto forgetIn = [this](Province& p) {
    AIProvinceMemory& m = AIMapMemory::Of(p);
    if (m.responsibleAgent == this) m.responsibleAgent = nullptr;
    if (m.front == this) m.front = nullptr;
    if (m.nukeReservation == this) m.nukeReservation = nullptr;
    // The slot's own kind test, not a cast by name.
    ProvinceImprovement* slot = p.GetImprovement(kAirBase);
    if (slot->IsAirBase()) static_cast<AirBase*>(slot)->RemovePlan(this);
  };
  if (namedByAnyProvince) {
    for (uint32_t i = 0; ProvinceArray && i < ProvinceArraySize; ++i) forgetIn(ProvinceArray[i]);
  } else {
    for (uint32_t id : namingProvinces)
      if (Province* p = GetProvince(id)) forgetIn(*p);
  }
  namingProvinces.clear();
}

void CAIAgent::MarkNamedByProvince(uint32_t provinceId) {
  if (!namingProvinces.empty() && namingProvinces.back() == provinceId) return;
  namingProvinces.push_back(provinceId);
  // A King is named again and again by the provinces it keeps: repeats are dropped now and
  // then, so the list stays about as long as the provinces it names.
  if (namingProvinces.size() >= tidyNamingProvincesAt) {
    std::sort(namingProvinces.begin(), namingProvinces.end());
    namingProvinces.erase(std::unique(namingProvinces.begin(), namingProvinces.end()), namingProvinces.end());
    tidyNamingProvincesAt = 2 * namingProvinces.size() + 64;
  }
}

bool CAIAgent::AssignNewId() { return SetId(NewAgentId()); }

int CAIAgent::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  switch (event->GetType()) {
    case CKQEVT_KILL: {
      // The event processor deletes the receiver of a kill itself, so an agent never deletes
      // itself here; a kill handed to it for another object deletes that object. As for the
      // processor, only an object made at run time: the fixed ones live in tables.
      const auto* kill = RecordOf<OrderIdPayload>(event);
      const TypedId named = kill ? kill->object : kNullId;
      if (named.type < kFirstRuntimeIdType || named == *GetTypedId()) return 3;
      if (RegisteredObject* object = FindObject(named))
        delete object;
      else if (IdentifiedObject* object = FindReceiver(named))
        delete object;
      return 3;
    }
    case CKQEVT_AI_TICK:
      // AIObject's answer, here without its calls: the activity flag is read (no agent answers
      // IsActive otherwise) and the class tested as it does.
      static_assert(std::is_final_v<IntValueEvent>);
      if (active)
        NotifyTick(typeid(*event) == typeid(IntValueEvent)
                       ? static_cast<int>(static_cast<const IntValueEvent*>(event)->Record().value)
                       : 0);
      return 3;
    default:
      return AIObject::HandleEvent(event);
  }
}

int CAIAgent::GetCountryIndex() const { return country ? static_cast<int>(country->GetIndex()) : 0; }

void CAIAgent::SetParent(CAIAgent* newParent) {
  parent = newParent;
  SetId(NewAgentId());
}

void CAIAgent::Deactivate() {
  active = 0;
  while (ListNode<CAIAgent*>* n = children.GetHead()) {
    CAIAgent* child = n->value;
    if (child && child->IsActive())
      child->Cancel();
    else
      ReleaseChild(child);
    // A child that did not leave the list (attached without SetParent) is let go here.
    if (children.GetHead() == n && n->value == child) {
      children.RemoveNode(n);
      if (child && child->parent == this) child->Dismiss();
    }
  }
}

void CAIAgent::Finish() {
  finished = 1;
  Deactivate();
  if (parent) parent->OnChildFinished(this);
}

void CAIAgent::Cancel() {
  canceled = 1;
  Deactivate();
  if (parent)
    parent->OnChildCanceled(this);
  else
    Dismiss();
}

void CAIAgent::ReleaseChild(CAIAgent* child) {
  RemoveChild(child);
  if (child && child->parent == this) child->Dismiss();
}

void CAIAgent::Dismiss() {
  CAIAgent* owner = GetOwner();
  if (owner && owner->IsActive()) {
    if (GetMoney() != 0.0f) owner->AddMoney(GetMoney());
    if (GetManpower() != 0.0f) owner->AddManpower(GetManpower());
    if (GetPool4() != 0.0f) owner->AddPool4(GetPool4());
    if (GetPool2() != 0.0f) owner->AddPool2(GetPool2());
    if (GetPool3() != 0.0f) owner->AddPool3(GetPool3());
    if (List<LandUnit*>* armies = GetArmies()) {
      for (ListNode<LandUnit*>* n = armies->GetHead(); n;) {
        ListNode<LandUnit*>* next = n->next;
        Unit* unit = n->value;
        if (!n->deleted && n->value && !n->value->ignoreEvents && !HandOverUnit(owner, unit)) break;
        n = next;
      }
    }
    if (List<NavalUnit*>* fleets = GetFleets()) {
      for (ListNode<NavalUnit*>* n = fleets->GetHead(); n;) {
        ListNode<NavalUnit*>* next = n->next;
        Unit* unit = n->value;
        if (!n->deleted && n->value && !n->value->ignoreEvents && !HandOverUnit(owner, unit)) break;
        n = next;
      }
    }
    if (List<Province*>* land = GetLandProvinces())
      for (ListNode<Province*>* n = land->GetHead(); n; n = n->next) HandOverLandProvince(owner, n->value);
    if (List<Province*>* ports = GetPortProvinces())
      for (ListNode<Province*>* n = ports->GetHead(); n; n = n->next) HandOverPortProvince(owner, n->value);
    if (owner->IsActive() && country)
      for (ListNode<Unit*>* n = country->units.GetHead(); n; n = n->next)
        if (n->value && n->value->GetAIAgent() == this) n->value->SetAIAgent(owner);
  }
  UnwatchAllUnits();
  auto* kill = new OrderIdEvent(CKQEVT_KILL, *GetTypedId());
  kill->Record().object = *GetTypedId();
  kill->Record().value = 0;
  PostEventLocal(kill);
}

void CAIAgent::WatchUnit(Unit* unit) {
  if (!unit || !unit->IsUsable()) return;
  AddWatchedUnit(unit);
  unit->AddWatchingAgent(this);
}

void CAIAgent::UnwatchAllUnits() {
  for (ListNode<Unit*>* n = watchedUnits.GetHead(); n; n = n->next)
    if (n->value) n->value->RemoveWatchingAgent(this);
  watchedUnits.RemoveAll();
}

void CAIAgent::ScheduleTick(int days, int param) {
  GameDate due = GetGameDate();
  due.AddDays(days);
  TheScheduler->PostLocalAt(NewTick(*GetTypedId(), param), due);
}

void CAIAgent::ScheduleTickHours(int hours, int param) {
  GameDate due = GetGameDate();
  due.AddHours(hours);
  TheScheduler->PostLocalAt(NewTick(*GetTypedId(), param), due);
}

void CAIAgent::TraceTick(const char* kindWord) const {
  if (!DebugFlag) return;
  SaveDebugLog(" tick for '%s' in %s.\n", kindWord, country ? country->GetName() : "");
}

void CAIAgent::Subscribe(int kind, bool atFront) { AIEventRouter::Subscribe(kind, this, atFront); }
void CAIAgent::Unsubscribe(int kind) { AIEventRouter::Unsubscribe(kind, this); }

void CAIAgent::AddUnit(Unit* unit) {
  if (!unit) return;
  if (AIObject* current = unit->GetAIAgent(); current && current != this) current->ReleaseUnit(unit);
  if (canceled || finished) return;
  unit->SetAIAgent(this);
  if (unit->IsLand()) {
    auto* army = static_cast<LandUnit*>(unit);
    if (List<LandUnit*>* list = GetArmies(); list && !list->Contains(army)) list->AddHead(army);
  } else if (AirUnit* air = unit->AsAirUnit()) {
    if (List<AirUnit*>* list = GetAirUnits(); list && !list->Contains(air)) list->AddHead(air);
  } else if (NavalUnit* fleet = unit->AsNavalUnit()) {
    if (List<NavalUnit*>* list = GetFleets(); list && !list->Contains(fleet)) list->AddHead(fleet);
  }
}

bool CAIAgent::HandOverUnit(CAIAgent* receiver, Unit* unit) {
  if (!receiver || !unit || !receiver->IsActive()) return false;
  return receiver->ReceiveUnit(unit);
}

bool CAIAgent::HandOverUnits(CAIAgent* receiver, List<Unit*>* units) {
  bool accepted = true;
  if (!units) return receiver && receiver->IsActive();
  for (ListNode<Unit*>* n = units->GetHead(); n;) {
    ListNode<Unit*>* next = n->next;
    Unit* unit = n->value;
    n = next;
    if (!unit || unit->ignoreEvents) continue;
    if (!accepted || !receiver || !receiver->IsActive()) break;
    accepted = HandOverUnit(receiver, unit);
  }
  return accepted && receiver && receiver->IsActive();
}

void CAIAgent::HandOverLandProvince(CAIAgent* receiver, Province* province) {
  if (!receiver || !province) return;
  AIMapMemory::Of(province).responsibleAgent = receiver;
  receiver->MarkNamedByProvince(province->GetId());
  receiver->AssignLandProvince(province);
  if (receiver->IsPlan() && AIMapMemory::Of(province).responsibleAgent == receiver)
    if (CAIAgent* owner = receiver->GetOwner()) owner->AddHolder(8, receiver->AsPlan());
}

void CAIAgent::HandOverPortProvince(CAIAgent* receiver, Province* province) {
  if (!receiver || !province) return;
  AIMapMemory::Of(province).responsibleAgent = receiver;
  receiver->MarkNamedByProvince(province->GetId());
  receiver->AssignPortProvince(province);
  if (receiver->IsPlan() && AIMapMemory::Of(province).responsibleAgent == receiver)
    if (CAIAgent* owner = receiver->GetOwner()) owner->AddHolder(9, receiver->AsPlan());
}

void CAIAgent::TransferMoney(CAIAgent* receiver, float amount) {
  if (!receiver) return;
  if (receiver->IsPlan())
    if (CAIAgent* owner = receiver->GetOwner()) owner->AddHolder(0, receiver->AsPlan());
  if (!receiver->IsActive()) return;
  RemoveMoney(amount);
  receiver->AddMoney(amount);
}

void CAIAgent::TransferManpower(CAIAgent* receiver, float amount) {
  if (!receiver) return;
  RemoveManpower(amount);
  receiver->AddManpower(amount);
}

void CAIAgent::TransferPool2(CAIAgent* receiver, float amount) {
  if (!receiver) return;
  RemovePool2(amount);
  receiver->AddPool2(amount);
}

void CAIAgent::TransferPool3(CAIAgent* receiver, float amount) {
  if (!receiver) return;
  RemovePool3(amount);
  receiver->AddPool3(amount);
}

void CAIAgent::TransferPool4(CAIAgent* receiver, float amount) {
  if (!receiver) return;
  RemovePool4(amount);
  receiver->AddPool4(amount);
}

bool CAIAgent::HoldsUnit(Unit* unit) {
  if (!unit) return false;
  if (unit->GetAIAgent() == this) return true;
  if (unit->IsLand()) {
    List<LandUnit*>* list = GetArmies();
    return list && list->Contains(static_cast<LandUnit*>(unit));
  }
  if (NavalUnit* fleet = unit->AsNavalUnit()) {
    List<NavalUnit*>* list = GetFleets();
    return list && list->Contains(fleet);
  }
  AirUnit* air = unit->AsAirUnit();
  List<AirUnit*>* list = air ? GetAirUnits() : nullptr;
  return list && list->Contains(air);
}
