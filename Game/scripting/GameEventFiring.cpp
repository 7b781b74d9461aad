// A scripted event fired for a country: the automatic targets of its commands, what may be
// done, who chooses, and the choice booked, announced and executed.
#include <algorithm>
#include <cstring>

#include "core/ConsoleLines.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

// Written by the automatic picks of provinces, countries, leaders and ministers in
// ResolveOperands, and read there by a which of -3. Picks of units, divisions and technologies
// leave it unchanged.
int32_t LastPickedTarget = -1;

namespace {

EventPresenter* g_presenter = nullptr;

constexpr uint16_t kCountryIdType = 3;
constexpr uint16_t kMinisterIdType = 9;
constexpr uint16_t kTeamIdType = 10;
constexpr int32_t kRebels = 283;
constexpr int32_t kMessageEventOther = 1;
constexpr int32_t kMessageEventOthers = 2;

// Command types by their keywords.
enum : int32_t {
  kRevolt = 0, kAlliance = 6, kInherit = 7, kWakeLeader = 9, kCountryCmd = 10, kRelation = 11, kSetRelation = 12,
  kProvinceManpower = 14, kCapital = 20, kAddCore = 22, kSecede = 24, kControl = 25, kProvinceRevoltRisk = 26,
  kSleepLeader = 27, kSleepMinister = 28, kSleepTeam = 29, kWakeTeam = 30, kWar = 32, kAiPrepareWar = 33,
  kIndependence = 34, kProtect = 35, kHeadOfState = 39, kChiefOfAir = 48, kMinister = 49, kBelligerence = 50,
  kSetLeaderSkill = 54, kSetMinisterSkill = 55, kStealTech = 59, kGainTech = 60, kDetectUnits = 62,
  kLeaderLoyalty = 65, kMinisterLoyalty = 66, kProvinceKeypoints = 79, kPeace = 91, kWarEntry = 92, kAccess = 93,
  kMakePuppet = 94, kCoupNation = 95, kSwitchAllegiance = 96, kDeleteUnit = 97, kConstruct = 208,
  kDamageDivision = 211, kRemoveDivision = 212, kActivateDivision = 213, kDisorgDivision = 214,
  kStartResearch = 226, kLeaveAlliance = 228, kEndPuppet = 229, kEndMastery = 230, kEndAccess = 231,
  kGuarantee = 232, kEndGuarantee = 233, kTransportPool = 235, kEscortPool = 236, kNonAggression = 238,
  kEndNonAggression = 239, kTrade = 241, kInfoMayCause = 254, kAddProvResource = 260, kLockDivision = 267,
  kUnlockDivision = 268,
};

uint32_t U32(int32_t v) { return static_cast<uint32_t>(v); }

Country* CountryAt(int32_t index) { return GetCountryByIndex(index); }

// Keeps index 0, index 163 and the rebels out of the automatic country picks.
bool IsRegular(int32_t index) { return index > 0 && index < kCountryCount && index != 163 && index != kRebels; }

Province* ProvinceAt(int32_t id) {
  if (id < 0 || id >= static_cast<int32_t>(kProvinceCount)) return nullptr;
  return GetProvince(U32(id));
}

// An object may be found in either of two registries, and one hit is enough. Negative ids are
// refused first, because the cast would turn -1 into 4294967295.
bool ObjectExists(uint16_t type, int32_t id) {
  if (id < 0) return false;
  const TypedId typed(type, U32(id));
  return FindObject(typed) || FindReceiver(typed);
}

Country* LocalCountry() {
  for (int32_t i = 0; i < kCountryCount; ++i)
    if (CountryControllerTable[i] == 1 && CountryTable[i]) return CountryTable[i];
  return nullptr;
}

// A uniform pick by the game's generator; nothing is drawn without candidates.
template <typename T>
bool Pick(const std::vector<T>& candidates, T& out) {
  // Without candidates out keeps its old value. An automatic target of -1 therefore stays
  // negative, and IsCommandValid later rejects the command. With 5 candidates a draw of 17 takes
  // the one at index 2, so the order in which candidates were gathered decides the result.
  if (candidates.empty()) return false;
  out = candidates[static_cast<size_t>(platform::GameRand()) % candidates.size()];
  return true;
}

// The leaders of the country's leader list, then those commanding its units, in list order.
template <typename F>
void ForEachCountryLeader(const Country& country, F&& f) {
  for (auto* l = country.leaders.GetHead(); l; l = l->next)
    if (l->value) f(*l->value);
  for (auto* u = country.units.GetHead(); u; u = u->next)
    if (u->value && u->value->leader) f(*u->value->leader);
}

// The command carries the division's type in which and its id in the float value, the pair
// ResolveOperands writes. An object of another class under that id gives null through the cast.
Division* FindDivision(int32_t type, float value) {
  if (type < 0) return nullptr;
  return dynamic_cast<Division*>(FindObject(TypedId(static_cast<uint16_t>(type), static_cast<uint32_t>(value))));
}

Unit* FindUnit(int32_t type, float value) {
  if (type < 1) return nullptr;
  return dynamic_cast<Unit*>(FindObject(TypedId(static_cast<uint16_t>(type), static_cast<uint32_t>(value))));
}

// The technologies `from` knows and `self` does not, in `from`'s order.
std::vector<uint32_t> TechsMissing(const Country& self, const Country& from) {
  std::vector<uint32_t> out;
  for (auto* t = from.known_techs.GetHead(); t; t = t->next) {
    const TypedId id = t->value;  // the packed node field, copied before it is bound
    if (!self.known_techs.Contains(id)) out.push_back(uint32_t{id.id});
  }
  return out;
}

// The first division of that name in the country's units, then in its pool.
Division* DivisionNamed(const Country& country, const char* name) {
  for (auto* u = country.units.GetHead(); u; u = u->next)
    if (u->value)
      for (auto* d = u->value->divisions.GetHead(); d; d = d->next)
        if (d->value && std::strcmp(d->value->GetName(), name) == 0) return d->value;
  for (auto* d = country.division_pool.GetHead(); d; d = d->next)
    if (d->value && std::strcmp(d->value->GetName(), name) == 0) return d->value;
  return nullptr;
}

// A technology for gain_tech: the areas drawn at random, each tried once, for one the country
// may research (-1) or is researching (-2) that no earlier pick of the command type took.
int32_t PickTechToGain(Country& self, int32_t kind, int32_t type, const List<ListPair>& taken) {
  const uint32_t wanted = kind == -2 ? kTechBeingResearched : kind == -1 ? kResearchable : 0xFFFFFFFFu;
  bool tried[kTechAreaCount] = {};
  int32_t triedCount = 0;
  for (int32_t draw = 0; draw < 1000 && triedCount < kTechAreaCount; ++draw) {
    // An area already tried moves on to the next free one, wrapping at the end. The inner loop
    // ends because triedCount below kTechAreaCount guarantees a free area. Each pass uses up one
    // area, so the outer loop runs at most once per area.
    int32_t area = platform::GameRand() % kTechAreaCount;
    while (tried[area]) area = (area + 1) % kTechAreaCount;
    tried[area] = true;
    ++triedCount;
    const Technology* technology = GetTechnologyArea(area);
    if (!technology) continue;
    for (auto* a = technology->applications.GetHead(); a; a = a->next) {
      const TechApplication* app = a->value;
      if (!app) continue;
      const TypedId id = *app->GetTypedId();
      // Picks are remembered as technology id and command type together, so a pick noted for
      // another type of command does not block this one.
      if (taken.Contains(ListPair{id.id, U32(type)}) || self.known_techs.Contains(id)) continue;
      if (app->CheckResearchable(&self) == wanted) return static_cast<int32_t>(id.id);
    }
  }
  return -1;
}

// Any amount other than exactly 0 counts, a negative one too.
bool HasResource(const Province& p) {
  for (int32_t kind = 0; kind < 6; ++kind)
    if (p.resources.GetAmount(kind) != 0.0f) return true;
  return false;
}

bool Controls(const Country* country, const Province* p) { return p && country && p->controller == country; }

}  // namespace

void InstallEventPresenter(EventPresenter* presenter) { g_presenter = presenter; }
EventPresenter* GetEventPresenter() { return g_presenter; }

int GameEventIdentity::HandleEvent(CKQEvent* event) { return owner ? owner->HandleEvent(event) : 0; }

bool GameEvent::HasAnyCommands() const {
  return std::any_of(std::begin(actions), std::end(actions), [](const EventAction& a) { return a.commands.GetCount() > 0; });
}

int GameEvent::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  const uint16_t type = event->GetType();
  if (type != CKQEVT_EXECUTE_EVENT && type != CKQEVT_SET_EVENTSELECTION) return 0;
  // Only the host fires an event; a choice comes from the host or the player leading the
  // country it was offered to (RequestSenders.h judged the sender).
  // Fire and TakeChoice read the record the check has found whole.
  if (!RecordOf<SetEventselectionPayload>(event)) return 0;
  if (type == CKQEVT_EXECUTE_EVENT) {
    Fire(event);
  } else {
    TakeChoice(event);
  }
  // The result is 3 even when Fire stopped at an invalid action or TakeChoice refused the choice.
  return 3;
}

void GameEvent::Fire(CKQEvent* event) {
  const auto& fire = *reinterpret_cast<const SetEventselectionPayload*>(event->GetPayload());
  const int32_t index = static_cast<int32_t>(fire.country.id);
  // The index may belong to a country not in play. firingCountry is then null, and offeredTo alone
  // remembers whom the question was for.
  firingCountry = CountryAt(index);
  // The seed travels in the event record, so machines that start from the same state draw the same
  // targets. It must be set before ResolveOperands makes its first draw, and the order of the four
  // actions is part of the result.
  platform::GameSrand(fire.seedOrChoice);
  for (int32_t a = 0; a < kEventActionCount; ++a) ResolveOperands(a);
  // Targets have to be resolved first, since a which still at -1 counts as invalid. Only a random
  // event can stop here, as other events drop their invalid commands instead. It stops before
  // awaitingChoice is set, so it opens no question of its own.
  if (!ValidateActions()) return;
  awaitingChoice = 1;
  // An index is listed once however often the event fires for it, and TakeChoice accepts an answer
  // only for a listed index.
  if (std::find(offeredTo.begin(), offeredTo.end(), index) == offeredTo.end()) offeredTo.push_back(index);

  if (firingCountry && firingCountry->IsLocalPlayer()) {
    if (!firingCountry->IsLocalPlayerInControl()) return;
  } else if (firingCountry || country != 0 || random || invention) {
    // The computer answers on the host alone, and only for a country whose controller entry is 0.
    // A country led by another player waits for that player's choice.
    if (IsAuthority() && firingCountry && CountryControllerTable[firingCountry->GetIndex()] == 0)
      PostChoice(ChooseByComputer());
    return;
  } else if (!IsAuthority() || !LocalCountry()) {
    // Nobody leads the country: the host's player answers, once for the whole session.
    return;
  }
  // Validation may have removed the last command of an event that is not random. Such an event
  // opens no pop-up, although it has been marked as awaiting a choice.
  if (!HasAnyCommands()) return;
  GetTexts();
  if (g_presenter) g_presenter->OpenPopup(*this);
}

void GameEvent::TakeChoice(CKQEvent* event) {
  const auto& pick = *reinterpret_cast<const SetEventselectionPayload*>(event->GetPayload());
  // A client takes a choice as the host passes it on; the copy the host relayed from another
  // client before taking it is that player's question, not the answer.
  if (!IsAuthority() && !IsFromHostOrLocal(*event)) return;
  const int32_t index = static_cast<int32_t>(pick.country.id);
  const bool offered = std::find(offeredTo.begin(), offeredTo.end(), index) != offeredTo.end();
  if (!awaitingChoice || !offered || pick.seedOrChoice >= U32(kEventActionCount)) {
    NetworkRefusals().RefuseFrom(event->fromPlayer,
                                 "Choice %u for event %u (country %d, player %u) dropped\n",
                                 pick.seedOrChoice, GetId().id, index, event->fromPlayer);
    return;
  }
  // The host takes a client's choice for every machine: each records it where the host does,
  // among the host's events, before the effects the host sends.
  if (IsAuthority() && event->fromPlayer != 0)
    ExecEventNetOnly(new SetEventselectionEvent(static_cast<const CKQEvent&>(*event)));
  firingCountry = CountryAt(index);
  ChooseAction(static_cast<int32_t>(pick.seedOrChoice));
  if (!persistent) return;
  const GameDate last = GetLastDate();
  if (last.year <= 0) return;
  GameDate due = GetGameDate();
  due.AddDays(offset);
  auto* check = new SetEventselectionEvent(CKQEVT_EXECUTE_EVENT, kScriptedEventReceiverId);
  check->Record().event = GetId();
  check->Record().country = TypedId(kCountryIdType, U32(index));
  check->Record().seedOrChoice = U32(platform::AuthorityRand());
  PostEventLocalAt(check, due);
}

// Stops at the first invalid action and leaves the later ones unchecked. For an event that is not
// random the result is true, because ValidateAction removes what is invalid and succeeds.
bool GameEvent::ValidateActions() {
  for (int32_t a = 0; a < kEventActionCount; ++a) {
    if (ValidateAction(a)) continue;
    const char line[] = {'C', 'o', 'm', 'm', 'a', 'n', 'd', 'L', 'i', 's', 't', ' ', static_cast<char>('A' + a), 0};
    PrintConsoleLine("%s is currently Invalid", {line});
    return false;
  }
  return true;
}

void GameEvent::ChooseAction(int32_t choice) {
  // The question is closed for every country it was offered to before anything else is tested, so
  // it stays closed on each early return below.
  awaitingChoice = 0;
  offeredTo.clear();
  // An event already in the history has no second effect, whoever answers it.
  if (TheEventDatabase && TheEventDatabase->GetHistory().Contains(GetId())) return;
  // An invention is booked with the country that made it, so others can still have it. Any other
  // event that is neither persistent nor random is booked for the whole game. The booking stands
  // even if the actions turn out invalid below.
  if (invention) {
    if (firingCountry && !firingCountry->inventions.Contains(GetId())) firingCountry->inventions.AddTail(GetId());
  } else if (!persistent && !random && TheEventDatabase) {
    TheEventDatabase->MarkEventHappened(this);
  }
  // The world may have changed between the firing and the answer, so the commands are checked
  // again. Their targets are not picked anew: they remain those ResolveOperands chose at the
  // firing.
  if (!ValidateActions()) return;
  if (choice < 0 || choice >= kEventActionCount) return;
  const std::string label = GetActionLabel(choice);
  // Counted after validation, so commands just removed no longer make the event look like a choice
  // between actions.
  const bool several = actions[0].commands.GetCount() > 0 && actions[1].commands.GetCount() > 0;
  if (firingCountry && firingCountry->IsLocalPlayer()) {
    if (g_presenter) g_presenter->LogChoice(several ? "EVENT_SELECTION" : "EVENT_SIMPLE", label, name);
  } else if (firingCountry && country != 0 && !random && !aiOnly) {
    const uint32_t index = firingCountry->GetIndex();
    if (several)
      NotifyPlayerMessage(kMessageEventOthers, index, "", firingCountry->GetName(), label, name);
    else
      NotifyPlayerMessage(kMessageEventOther, index, "", firingCountry->GetName(), name);
  }
  // The other machines stop at booking and announcing; the commands run only where IsAuthority
  // holds.
  if (IsAuthority() && firingCountry) actions[choice].commands.Execute(firingCountry, this, GetProvinceOwner());
}

void GameEvent::PostChoice(int32_t choice) {
  auto* pick = new SetEventselectionEvent(CKQEVT_SET_EVENTSELECTION, GetId());
  pick->Record().event = GetId();
  pick->Record().country = firingCountry ? *firingCountry->GetTypedId() : TypedId(kCountryIdType, 0);
  // An event for a country not in play answers for the index it was offered to.
  if (!firingCountry && !offeredTo.empty()) pick->Record().country = TypedId(kCountryIdType, U32(offeredTo.back()));
  // A negative choice becomes a very large unsigned number, which TakeChoice refuses as beyond the
  // four actions.
  pick->Record().seedOrChoice = U32(choice);
  // A client only asks the host, which passes the choice on to every machine (TakeChoice): no
  // machine takes it before the host.
  if (IsAuthority())
    PostEventNetLocal(pick);
  else
    ExecEventNetOnly(pick);
}

int32_t GameEvent::ChooseByComputer() const {
  if (actions[0].aiChance == -1) {
    int32_t total = 85;
    if (actions[1].commands.GetCount() > 0) total = 90;
    if (actions[2].commands.GetCount() > 0) total = 95;
    if (actions[3].commands.GetCount() > 0) total = 100;
    const int32_t r = platform::AuthorityRand() % total;
    return r < 85 ? 0 : r < 90 ? 1 : r < 95 ? 2 : 3;
  }
  int32_t r = platform::AuthorityRand() % 100;
  for (int32_t a = 0; a < 3; ++a) {
    if (r < actions[a].aiChance) return a;
    r -= actions[a].aiChance;
  }
  return 3;
}

void GameEvent::GetTexts() {
  ValidateActions();
  const uint32_t id = GetId().id;
  // Only an empty title or description is looked up, so texts from the script are kept. The result
  // is stored in the event and later calls find it filled.
  if (!name[0]) {
    const std::string key = "EVENTNAME" + std::to_string(id);
    CopyString(GetText(key.c_str()), name);
  }
  if (!desc[0]) {
    const std::string key = "EVENTDESC" + std::to_string(id);
    std::string text = GetText(key.c_str());
    // Expanded before the copy, so the cut to the field's size applies to the final text.
    if (g_presenter) text = g_presenter->ExpandMasterCall(text);
    CopyString(text.c_str(), desc);
  }
}

void GameEvent::ResolveOperands(int32_t action) {
  if (action < 0 || action >= kEventActionCount) return;
  Country* self = firingCountry;
  for (auto* n = actions[action].commands.GetHead(); n; n = n->next) {
    EventCommand& c = *n->value;
    // The fields are reset from the script's values at each firing. Without this, a target picked
    // for an earlier firing would look like a fixed one and be used again.
    c.which = c.whichAsRead;
    c.value = c.valueAsRead;
    c.where = c.whereAsRead;
    // Without a firing country there is nothing to choose from.
    if (!self) continue;
    std::vector<int32_t> picks;
    // A which of -2 means the supply capital, except for kSleepLeader, whose -2 asks for the least
    // loyal leader further down. If that search finds nobody, which stays negative and the command
    // is invalid.
    if (c.whichAsRead == -2 && c.type != kSleepLeader) c.which = static_cast<int32_t>(self->GetSupplyCapital());
    // Lets a command act on the target picked just before: after a pick of province 120, -3
    // becomes 120. Before any pick it becomes -1, which the later steps that test which treat as a
    // request for a new one.
    if (c.whichAsRead == -3) c.which = LastPickedTarget;
    // Chooses among the owned provinces. Command types without a case take no province and draw
    // nothing, so their -1 is still there for the country, leader and minister steps below.
    if (c.whichAsRead == -1 || c.whichAsRead == -4) {
      for (auto* p = self->owned_provinces.GetHead(); p; p = p->next) {
        const Province* province = ProvinceAt(static_cast<int32_t>(p->value));
        if (!province) continue;
        bool take = false;
        switch (c.type) {
          case kProvinceRevoltRisk: take = Controls(self, province); break;
          case kRevolt: take = Controls(self, province) && !self->national_provinces.Contains(p->value); break;
          // The change is tried on the province first: with a manpower of 3, a value of -1 leaves
          // 2 and qualifies, while -2.5 leaves 0.5 and does not.
          case kProvinceManpower: take = province->manpower + c.value > 1.0f; break;
          case kProvinceKeypoints: take = true; break;
          case kAddProvResource: take = c.whichAsRead == -1 || HasResource(*province); break;
          default: break;
        }
        if (take) picks.push_back(static_cast<int32_t>(p->value));
      }
      if (Pick(picks, c.which)) LastPickedTarget = c.which;
    }
    // Here which is the kind of building and where the province to find. A positive value needs a
    // province that can take the building; with -4 it must also be national and already have one.
    // A negative value needs a building to reduce, and 0 finds no province. A where left negative
    // fails in IsCommandValid.
    if (c.type == kConstruct && c.whereAsRead < 0) {
      picks.clear();
      for (auto* p = self->owned_provinces.GetHead(); p; p = p->next) {
        const Province* province = ProvinceAt(static_cast<int32_t>(p->value));
        if (!province || c.which < 0 || c.which >= kImprovementKindCount) continue;
        const ProvinceImprovement* building = province->GetImprovement(c.which);
        const bool present = building && building->baseLevel != 0.0f;
        bool take = false;
        if (c.value > 0.0f)
          take = self->CanBuildBuilding(c.which, p->value) &&
                 (c.whereAsRead != -4 || (self->national_provinces.Contains(p->value) && present));
        else if (c.value < 0.0f)
          take = present;
        if (take) picks.push_back(static_cast<int32_t>(p->value));
      }
      if (Pick(picks, c.where)) LastPickedTarget = c.where;
    }
    // With a which of 0, value is the index of a country and the division is sought by name. Both
    // fields are then rewritten to the division's type and id, the form FindDivision expects. The
    // range is tested before the float is converted to an index.
    if (c.type == kRemoveDivision && c.which == 0 && c.value >= 0.0f && c.value < kCountryCount)
      if (const Country* holder = CountryAt(static_cast<int32_t>(c.value)))
        if (const Division* division = DivisionNamed(*holder, c.name)) {
          c.which = division->GetTypedId()->type;
          c.value = static_cast<float>(division->GetTypedId()->id);
        }
    // Tests the current which, so a target already found above is left alone. Leader, minister,
    // unit and division commands match no case here and keep their -1 for their own steps.
    if (c.which == -1) {
      picks.clear();
      for (int32_t i = 0; i < kCountryCount; ++i) {
        Country* other = CountryAt(i);
        if (!other || other == self || !IsRegular(i)) continue;
        const bool near = self->neighbours[i] != 0 || static_cast<float>(self->per_country_value[i]) < 6.0f;
        bool take = false;
        switch (c.type) {
          case kWarEntry: take = other->IsDemocratic(); break;
          case kAlliance: take = !other->alliance && !self->IsAtWarWith(U32(i)); break;
          case kRelation:
          case kSetRelation:
          case 3:
          case 19: take = near; break;
          // In wartime the candidates are the enemies, in peace the neighbours.
          case kDetectUnits: take = self->IsAtWar() ? self->IsAtWarWith(U32(i)) : self->neighbours[i] != 0; break;
          case kStealTech:
            // A country with nothing to teach is left out, so the technology pick at the end of
            // the loop has something to choose from.
            take = !TechsMissing(*self, *other).empty() && (self->IsAtWar() ? self->IsAtWarWith(U32(i)) : near);
            break;
          default: break;
        }
        if (take) picks.push_back(i);
      }
      if (Pick(picks, c.which)) LastPickedTarget = c.which;
    }
    if (c.type == kBelligerence && c.which == 0) c.which = static_cast<int32_t>(self->GetIndex());
    if ((c.type == kSleepLeader || c.type == kSetLeaderSkill || c.type == kLeaderLoyalty) && c.which == -1) {
      picks.clear();
      ForEachCountryLeader(
          *self, [&](const Leader& l) { picks.push_back(static_cast<int32_t>(l.GetTypedId()->id)); });
      if (Pick(picks, c.which)) LastPickedTarget = c.which;
    }
    // The least loyal leader not yet put to sleep by this command.
    if (c.type == kSleepLeader && c.whichAsRead == -2) {
      // The strict comparison keeps the first leader met when loyalties are equal. The choice is
      // noted in pickedTargets, so a second such command in the event takes the next least loyal
      // leader. No random number is drawn.
      const Leader* least = nullptr;
      ForEachCountryLeader(*self, [&](const Leader& l) {
        if (pickedTargets.Contains(ListPair{l.GetTypedId()->id, U32(c.type)})) return;
        if (!least || l.loyalty < least->loyalty) least = &l;
      });
      if (least) {
        c.which = static_cast<int32_t>(least->GetTypedId()->id);
        LastPickedTarget = c.which;
        pickedTargets.AddTail(ListPair{least->GetTypedId()->id, U32(c.type)});
      }
    }
    if ((c.type == kSleepMinister || c.type == kSetMinisterSkill || c.type == kMinisterLoyalty) && c.which == -1) {
      picks.clear();
      // Posts 2 to 9 are gathered first, leaving out the vacant ones, and the minister pool after
      // them.
      for (int32_t position = 2; position <= 9; ++position)
        if (!self->ministers[position].IsNull()) picks.push_back(static_cast<int32_t>(self->ministers[position].id));
      for (auto* m = self->minister_pool.GetHead(); m; m = m->next)
        if (m->value) picks.push_back(static_cast<int32_t>(m->value->minister.id));
      if (Pick(picks, c.which)) LastPickedTarget = c.which;
    }
    if ((c.type == kSwitchAllegiance || c.type == kDeleteUnit) && c.which <= -1 && c.which >= -3) {
      std::vector<Unit*> units;
      for (auto* u = self->units.GetHead(); u; u = u->next) {
        Unit* unit = u->value;
        if (unit && ((c.which == -1 && unit->IsLand()) || (c.which == -2 && unit->IsNaval()) ||
                     (c.which == -3 && unit->IsAir())))
          units.push_back(unit);
      }
      if (Unit* unit = nullptr; Pick(units, unit)) {
        c.which = unit->GetTypedId()->type;
        c.value = static_cast<float>(unit->GetTypedId()->id);
      }
    }
    // Candidates come from the divisions in the country's units; its division pool is not
    // searched. The type goes to which and the id to value, replacing the value from the script.
    if ((c.type == kDamageDivision || c.type == kRemoveDivision || c.type == kDisorgDivision) && c.whichAsRead == -1) {
      std::vector<Division*> divisions;
      for (auto* u = self->units.GetHead(); u; u = u->next)
        if (u->value)
          for (auto* d = u->value->divisions.GetHead(); d; d = d->next)
            if (d->value) divisions.push_back(d->value);
      if (Division* division = nullptr; Pick(divisions, division)) {
        c.which = division->GetTypedId()->type;
        c.value = static_cast<float>(division->GetTypedId()->id);
      }
    }
    if (c.type == kGainTech && c.whichAsRead < 0) {
      const int32_t tech = PickTechToGain(*self, c.whichAsRead, c.type, pickedTargets);
      if (tech >= 0) {
        c.which = tech;
        // Noted so that another gain_tech command finds a different technology.
        pickedTargets.AddTail(ListPair{U32(tech), U32(c.type)});
      }
    }
    if (c.type == kActivateDivision && c.where == 0) c.where = static_cast<int32_t>(self->GetSupplyCapital());
    // Has to follow the country step, which may just have filled in which. A value below 1 asks
    // for a random technology that country has and this one lacks. If there is none, value stays
    // below 1 and IsCommandValid rejects the command.
    if (c.type == kStealTech && c.valueAsRead < 1.0f && c.which != -1)
      if (const Country* from = CountryAt(c.which)) {
        const std::vector<uint32_t> missing = TechsMissing(*self, *from);
        if (uint32_t tech = 0; Pick(missing, tech)) c.value = static_cast<float>(tech);
      }
  }
}

bool GameEvent::IsCommandValid(const EventCommand& c) const {
  // A negative which is an automatic target that found no candidate. It invalidates any type of
  // command, even one that makes no other use of which.
  if (c.which < 0) return false;
  const Country* self = firingCountry;
  // Without a firing country nothing that reads it can be done.
  if (!self) return false;
  // The same number is looked up as a country and as a province, because its meaning depends on
  // the command type. Each case below uses the one that applies.
  Country* target = CountryAt(c.which);
  const Province* province = ProvinceAt(c.which);
  switch (c.type) {
    case kRevolt:
    case kProvinceManpower:
    case kProvinceKeypoints:
    case 67: case 68: case 69: case 70: case 71:
    case kProvinceRevoltRisk:
    case kCapital: return province && province->owner == self;
    case kAddProvResource: return c.which >= 1 && Controls(self, province);
    case kAddCore: return province && !self->national_provinces.Contains(U32(c.which));
    // Here which is the country that receives control and value is the province, which the firing
    // country must hold at present.
    case kControl: return target && Controls(self, ProvinceAt(static_cast<int32_t>(c.value)));
    case kSecede: {
      const Province* p = ProvinceAt(static_cast<int32_t>(c.value));
      // The province must be held by the giver or the receiver, or belong to the giver while the
      // rebels hold it.
      return target && p && (p->controller == self || p->controller == target ||
                             (p->owner == self && p->controller && p->controller->GetIndex() == U32(kRebels)));
    }
    case kWar: return target && self->CanDeclareWarOn(U32(c.which), true);
    case kAiPrepareWar: return target && CountryControllerTable[self->GetIndex()] == 0;
    case kProtect: return target && !self->IsAtWarWith(U32(c.which));
    case kAlliance: return target && !self->GetRelationFlag37(U32(c.which)) && !self->IsAtWarWith(U32(c.which));
    case kPeace: return target && self->IsAtWarWith(U32(c.which));
    // An id beyond the country table is never a country to create.
    case kIndependence:
    case kCountryCmd: return c.which < kCountryCount && !target;
    case 5: case kRelation: case kSetRelation: case 19: case kMakePuppet: case kCoupNation: case kTransportPool:
    case kEscortPool: return target != nullptr;
    case kWarEntry: return c.whichToken == 0 || target;
    // Every machine drops the same commands; the authority test waits for execution.
    case kInherit: return target && CountryControllerTable[c.which] == 0;
    case kStealTech: return target && c.value >= 1.0f;
    case kGainTech: return c.which >= 1;
    case kAccess: return target && !target->relations.HasAccess(self->GetIndex());
    case kEndAccess: return target && target->relations.HasAccess(self->GetIndex());
    case kGuarantee:
    case kEndGuarantee: {
      Country* where = CountryAt(c.where);
      if (!target || !where) return false;
      // One comparison serves both commands: a guarantee can be given only where none exists and
      // ended only where one does. The pact and division lock cases below work the same way.
      return target->relations.IsGuaranteeing(U32(c.where)) == (c.type == kEndGuarantee);
    }
    case kNonAggression:
    case kEndNonAggression: {
      Country* where = CountryAt(c.where);
      if (!target || !where) return false;
      return target->relations.HasNonAggressionPact(U32(c.where)) == (c.type == kEndNonAggression);
    }
    case kTrade: return target && CountryAt(c.where);
    // Looks at the firing country's own master; which only has to be 0 or more.
    case kEndPuppet: return self->GetMasterIndex() != 0;
    case kEndMastery: return target && target->GetMasterIndex() == self->GetIndex();
    case kLeaveAlliance: return self->alliance != nullptr;
    case kWakeLeader:
    case kSleepLeader:
    case kSetLeaderSkill:
    case kLeaderLoyalty: return ObjectExists(kLeaderIdType, c.which);
    case kSleepMinister:
    case kMinister: return ObjectExists(kMinisterIdType, c.which);
    case kSleepTeam:
    case kWakeTeam: return ObjectExists(kTeamIdType, c.which);
    case kInfoMayCause:
    case kStartResearch: return ObjectExists(kTechIdType, c.which);
    case kDamageDivision:
    case kRemoveDivision:
    case kDisorgDivision:
    case kActivateDivision: return FindDivision(c.which, c.value) != nullptr;
    case kLockDivision:
    case kUnlockDivision: {
      const Division* d = FindDivision(c.which, c.value);
      return d && (d->locked != 0) == (c.type == kUnlockDivision);
    }
    case kDeleteUnit: return c.which >= 1 && FindUnit(c.which, c.value) && self->units.GetCount() > 0;
    case kSwitchAllegiance:
      return CountryAt(c.where) && c.which >= 1 && FindUnit(c.which, c.value) && self->units.GetCount() > 0;
    case kConstruct: return c.where >= 1 && c.which >= 1 && c.which <= 10;
    default:
      // The types from kHeadOfState to kChiefOfAir, 39 to 48, are a run of minister commands
      // tested as a range. A type with no case of its own passes, so a new command that has
      // conditions needs one here.
      if (c.type >= kHeadOfState && c.type <= kChiefOfAir) return ObjectExists(kMinisterIdType, c.which);
      return true;
  }
}

bool GameEvent::ValidateAction(int32_t action) {
  if (action < 0 || action >= kEventActionCount) return false;
  CommandList& list = actions[action].commands;
  for (auto* n = list.GetHead(); n;) {
    // The successor is read before the node is removed, since the node cannot be followed
    // afterwards.
    auto* next = n->next;
    if (!IsCommandValid(*n->value)) {
      // A random event fails as a whole and its list is left unchanged, so the same command can be
      // valid at a later firing with other targets.
      if (random) return false;
      EventCommand* invalid = n->value;
      // The command leaves the list before it is deleted, so the list does not keep a pointer to
      // it.
      list.Remove(invalid);
      delete invalid;
    }
    n = next;
  }
  // An action that has lost all its commands is still valid. Callers that care about this test the
  // command counts.
  return true;
}
