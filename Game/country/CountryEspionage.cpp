// Spy missions: the mission acts on its target, whatever country the executing event is
// addressed to (the espionage server sends it to the acting country, whose player gets the
// report). The acting country pays, keeps its count of spies, the mission works on success, a
// discovered spy costs relations, and the players involved are told. Success and discovery
// travel in the event; every machine runs the same.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/Development.h"
#include "world/Geography.h"
#include "world/LocalPlayerSide.h"
#include "world/Province.h"

namespace {

// The two sides of a mission and what was decided.
struct Mission {
  // Both pointers are set once ReadMission has returned true; the handlers use them without a
  // further test.
  Country* actor = nullptr;
  Country* target = nullptr;
  // Starts as the event's decision, but a handler may clear it later when the target has nothing
  // to lose. What ran before that still went by the event's decision.
  bool success = false;
  bool discovered = false;
};

// Only the host sends the executing events (RequestSenders.h); both countries must be in play.
bool ReadMission(CKQEvent* event, Mission& m) {
  const auto* p = RecordOf<DiplomaticRequestPayload>(event);
  if (!p) return false;
  // The index is compared unsigned, before the cast, so a huge value is refused and cannot turn
  // into a negative index.
  m.actor = p->requester < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(p->requester))
                                                                  : nullptr;
  m.target =
      p->target < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(p->target)) : nullptr;
  m.success = p->firstFlag == 1;
  // The flag is inverted: zero means the spy was discovered, any other value that he was not.
  m.discovered = p->secondFlag == 0;
  // On false the handlers leave at once, before any money, spy or relation has changed.
  return m.actor && m.target;
}

// The index every machine computes alike: the game hour as a count.
uint32_t GameHours() { return static_cast<uint32_t>(GetGameDate().ToHours()); }

// The action number selects the price and is not the mission's event number: mission 445, for
// example, is charged as action 5. The cost is negated because AddMoney takes a change.
void Charge(const Mission& m, uint32_t action) {
  m.actor->AddMoney(-m.actor->relations.GetSpyActionCost(action, 0, m.target));
}
// The count of spies is kept by the acting country under the target's index.
void LoseSpyOnFailure(const Mission& m) {
  if (!m.success) m.actor->DecrementPerCountryValue(m.target->GetIndex());
}
// The target's opinion of the actor drops by 10, whether or not the mission succeeded.
void PunishDiscovery(const Mission& m) {
  if (m.discovered) m.target->AddRelation(m.actor->GetIndex(), -10.0f);
}

// The language text is a format of two names; checked, and bounded to the field.
void FormSpyMessage(Country& target, const Mission& m) {
  // The target's name comes first and the actor's second; the text in the data folder has to use
  // them in this order.
  const std::string text = FormatCheckedArgs(GetTextOrKey("SPY_FOUND3"), {m.target->GetName(), m.actor->GetName()});
  // A longer text is cut to the field and still terminated. Passing it through "%s" keeps a
  // percent sign in a country's name from being read as a format.
  std::snprintf(target.spy_message, sizeof target.spy_message, "%s", text.c_str());
}

// An undiscovered mission still supplies a text, so the message gets the same number of arguments
// in both cases.
const char* FoundText(bool discovered) { return GetTextOrKey(discovered ? "SPY_FOUND" : "EMPTYLINE"); }

void Tell(const char* key, uint32_t country, const std::vector<std::string>& texts) {
  NotifyPlayerTexts(MessageTypeOfKey(key), country, texts, 0);
}

// The acting player hears of his mission; a discovered spy of another is reported with the
// target's text.
void Report(const Mission& m, const char* success, const char* failure, const char* observedSuccess,
            const char* observedFailure, const std::string& extra = {}) {
  const uint32_t a = m.actor->GetIndex();
  if (m.actor->IsLocalPlayer()) {
    std::vector<std::string> texts{m.target->GetName(), FoundText(m.discovered)};
    // Left out when empty, so the message receives two or three texts.
    if (!extra.empty()) texts.push_back(extra);
    Tell(m.success ? success : failure, a, texts);
  } else if (m.discovered) {
    const char* key = m.success ? observedSuccess : observedFailure;
    // Reads the target's spy_message, so FormSpyMessage must have run for this mission before
    // Report is called. A null key keeps that outcome silent.
    if (key) Tell(key, a, {m.actor->GetName(), m.target->GetName(), m.target->spy_message});
  }
}

// The common frame: cost, the spy lost on failure, discovery and the mission text.
void Frame(Mission& m, uint32_t action, bool loseSpy = true) {
  // Uses the outcome as the event brought it. A handler that turns success into failure after this
  // call does not cost the actor a spy.
  Charge(m, action);
  if (loseSpy) LoseSpyOnFailure(m);
  PunishDiscovery(m);
  FormSpyMessage(*m.target, m);
}

}  // namespace

int Country::OnReservedB(CKQEvent*) { return 3; }

// Places a spy: success raises the actor's count in the target. A failure takes none away, which
// is why Frame is told not to remove one. Only the target's own player hears of a discovered
// attempt, not every other player as with Report.
int Country::OnSpyMission443(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Country& t = *m.target;
  Frame(m, 2, false);
  if (m.success) m.actor->IncrementPerCountryValue(t.GetIndex());
  if (m.actor->IsLocalPlayer()) {
    // Follows the change of the count above, so that the estimates are refreshed with the new
    // number.
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshSpyEstimates();
    Tell(m.success ? "SPYAS" : "SPYAF", m.actor->GetIndex(), {t.GetName(), FoundText(m.discovered)});
  } else if (t.IsLocalPlayer() && m.discovered) {
    Tell(m.success ? "SPY3AS" : "SPY3AF", m.actor->GetIndex(), {m.actor->GetName(), t.GetName(), t.spy_message});
  }
  return 3;
}

int Country::OnSpyMission444(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Frame(m, 3);
  if (m.success) m.target->AddDissent(2.0f);
  Report(m, "SPYSMS", "SPYSMF", "SPY3SMS", "SPY3SMF");
  return 3;
}

// Sets back one running development of the target. Which one is computed from the game hour and
// the target's energy instead of being sent, so all machines must hold the same list in the same
// order.
int Country::OnSpyMission445(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Country& t = *m.target;
  Frame(m, 5);
  std::vector<Development*> items;
  for (ListNode<Development*>* n = t.developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) items.push_back(n->value);
  // Ends the mission before the remainder below would divide by zero. The cost, a lost spy and the
  // relation penalty from Frame stand.
  if (items.empty()) {
    if (m.actor->IsLocalPlayer()) Tell("SPYPRODF", m.actor->GetIndex(), {t.GetName(), FoundText(m.discovered)});
    return 3;
  }
  const auto count = static_cast<uint32_t>(items.size());
  // Energy is cut to a whole number and added to the hour: hour 100, energy 7.9 and 4 developments
  // give 107 % 4 = 3, the last one.
  const uint32_t i = std::min((GameHours() + static_cast<uint32_t>(static_cast<int32_t>(t.energy))) % count, count - 1);
  Development* item = items[i];
  // Takes 0.2 off the progress and stops at zero: 0.5 becomes 0.3, while 0.15 becomes 0.
  if (m.success) item->total_progress = item->total_progress <= 0.2f ? 0.0f : item->total_progress - 0.2f;
  // The acting player is told of both outcomes; other players hear only of a success that was
  // discovered.
  if (m.actor->IsLocalPlayer())
    Tell(m.success ? "SPYPRODS" : "SPYPRODF", m.actor->GetIndex(),
         {t.GetName(), FoundText(m.discovered), item->GetName()});
  else if (m.discovered && m.success)
    Tell("SPY3PRODS", m.actor->GetIndex(), {m.actor->GetName(), item->GetName(), t.GetName(), t.spy_message});
  return 3;
}

// Raises the revolt risk in one area. The record is read here as well because ReadMission takes
// only the two countries and the flags from it, not the area.
int Country::OnSpyMission446(CKQEvent* event) {
  const auto* p = RecordOf<Type446Payload>(event);
  Mission m;
  // Area 0 is refused before Frame, so such an event costs nothing.
  if (!p || p->area == 0 || !ReadMission(event, m)) return 3;
  Frame(m, 7);
  // Partisans rise whatever the outcome.
  for (uint32_t id = 1; id < ProvinceArraySize; ++id) {
    Province* province = GetProvince(id);
    if (!province || province->area != static_cast<int32_t>(p->area)) continue;
    // The limit is tested before adding, so a province at 19 goes to 29, while one at 20 stays as
    // it is.
    if (province->province_revoltrisk < 20) province->province_revoltrisk += 10;
    province->UpdateRevoltRisk();
  }
  // An area without a text gives an empty name; building a std::string from a null pointer would
  // be undefined.
  const char* area = GetAreaText(static_cast<int32_t>(p->area));
  const std::string areaName = area ? area : "";
  if (m.actor->IsLocalPlayer())
    Tell(m.success ? "SPYFPS" : "SPYFPF", m.actor->GetIndex(), {areaName, FoundText(m.discovered)});
  else if (m.discovered)
    Tell(m.success ? "SPY3FPS" : "SPY3FPF", m.actor->GetIndex(), {m.actor->GetName(), areaName, m.target->spy_message});
  return 3;
}

int Country::OnSpyMission447(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Frame(m, 11);
  if (m.success) m.target->AddBelligerence(2.0f);
  Report(m, "SPYMASSS", "SPYMASSF", "SPY3MASSS", "SPY3MASSF");
  return 3;
}

// Removes one of the target's spies from the actor's own country. It does not go through Frame:
// there is no charge and no relation penalty, but a failure still costs the actor a spy.
int Country::OnSpyMission448(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Country& t = *m.target;
  FormSpyMessage(t, m);
  LoseSpyOnFailure(m);
  // Success also needs a spy to catch. If the target has none here, the player gets the failure
  // text, yet no spy of his own is lost, since that step went by the event's flag.
  const bool found = m.success && t.GetPerCountryValue(m.actor->GetIndex()) >= 1;
  if (m.actor->IsLocalPlayer()) {
    if (found)
      Tell("SPYCOUS", m.actor->GetIndex(), {t.GetName()});
    else
      Tell("SPYCOUF", m.actor->GetIndex(), {GetTextOrKey("EMPTYLINE"), GetTextOrKey("EMPTYLINE")});
  }
  // Runs only after the count was seen to be at least 1, so it cannot fall below zero.
  if (found) t.DecrementPerCountryValue(m.actor->GetIndex());
  return 3;
}

// Copies one technology the target knows into the actor's blueprints. Those the actor already
// knows or holds as a blueprint are no candidates, so the list gets no duplicate.
int Country::OnSpyMission449(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Frame(m, 0);
  std::vector<TypedId> candidates;
  for (const ListNode<TypedId>* n = m.target->known_techs.GetHead(); n; n = n->next)
    if (!n->deleted && !m.actor->known_techs.Contains(n->value) && !m.actor->blueprints.Contains(n->value))
      candidates.push_back(n->value);
  // Nothing to steal counts as a failure.
  if (candidates.empty()) m.success = false;
  // Stays empty on failure or when the technology is not found; Report then leaves the third text
  // out.
  std::string name;
  if (m.success) {
    // The list is not empty here, because an empty one cleared success above. Hour 1000 with 5
    // candidates gives 2234 % 5 = 4, the last.
    const TypedId stolen = candidates[(GameHours() + 1234u) % candidates.size()];
    m.actor->blueprints.AddTail(stolen);
    if (const TechApplication* technology = FindTechApplication(stolen)) name = technology->GetName();
  }
  Report(m, "SPYBLUES", "SPYBLUEF", "SPY3BLUES", "SPY3BLUEF", name);
  return 3;
}

// Sets back one research project of the target, chosen from the hour and a seed taken from the
// actor's own research.
int Country::OnSpyMission450(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Frame(m, 12);
  // Keeps the list's order, on which the choice below depends, and drops deleted entries and
  // objects that are not research projects.
  const auto projectsOf = [](const Country& c) {
    std::vector<ResearchProject*> out;
    for (const ListNode<RegisteredObject*>* n = c.research_projects.GetHead(); n; n = n->next)
      if (auto* project = n->deleted ? nullptr : dynamic_cast<ResearchProject*>(n->value)) out.push_back(project);
    return out;
  };
  const std::vector<ResearchProject*> own = projectsOf(*m.actor);
  // The id of the actor's first live project, so two actors striking in the same hour can hit
  // different projects; without research of his own a fixed number serves.
  const uint32_t seed = own.empty() ? 1234u : own.front()->GetTypedId()->id;
  const std::vector<ResearchProject*> theirs = projectsOf(*m.target);
  // Must precede the remainder by theirs.size(). The payment and other effects of Frame are kept.
  if (theirs.empty()) {
    if (m.actor->IsLocalPlayer())
      Tell("SPYDTEF", m.actor->GetIndex(), {GetTextOrKey("EMPTYLINE"), GetTextOrKey("EMPTYLINE")});
    return 3;
  }
  ResearchProject* project = theirs[(GameHours() + seed) % theirs.size()];
  if (m.success) project->ReduceProgress();
  const TechTeam* team = project->GetTeam();
  // The team is named on failure too; a project without a team adds no third text.
  Report(m, "SPYDTES", "SPYDTEF", "SPY3DTES", "SPY3DTEF", team ? team->GetName() : "");
  return 3;
}

int Country::OnSpyMission451(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Country& t = *m.target;
  Frame(m, 6);
  // Without a bomb to destroy the mission fails, and the test also keeps the count from dropping
  // below zero. Frame has already run, so the actor keeps his spy in this case.
  if (t.nuke == 0) m.success = false;
  if (m.success) t.nuke -= 1;
  // The failure always carries the discovery text.
  if (m.actor->IsLocalPlayer())
    Tell(m.success ? "SPYDNUCF" : "SPYDNUCS", m.actor->GetIndex(),
         {t.GetName(), FoundText(m.discovered || !m.success)});
  else if (m.discovered)
    Tell(m.success ? "SPY3DNUCF" : "SPY3DNUCS", m.actor->GetIndex(), {m.actor->GetName(), t.GetName(), t.spy_message});
  return 3;
}

// Switches the actor's setting for the target and charges for each switch. The event's success and
// discovery flags play no part.
int Country::OnSpyMission452(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Charge(m, 13);
  // A reference into the actor's array, so the assignment below changes the country itself. Any
  // value other than zero goes to 0, and zero goes to 1.
  uint8_t& mode = m.actor->allies[m.target->GetIndex()];
  mode = mode ? 0 : 1;
  if (!m.actor->IsLocalPlayer()) return 3;
  if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshSpyReport();
  Tell(mode == 0 ? "SPYCHAS" : "SPYCHAF", m.actor->GetIndex(), {m.target->GetName()});
  return 3;
}

// The notice the espionage server queues for a mission's target: when it learns of the actor.
int Country::OnSpyMission453(CKQEvent* event) {
  const auto* p = RecordOf<SetSendDatePayload>(event);
  // The value is the index into spy_report_dates, so it is checked before the write. The date is
  // stored in the country executing the event, not in one looked up from the record.
  if (!p || p->value >= static_cast<uint32_t>(kCountryCount)) return 3;
  spy_report_dates[p->value] = p->date;
  // Only the player's own wait changes what his panel shows; a rebuild would close its open
  // mission panel for nothing.
  if (IsLocalPlayer())
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshSpyReport();
  return 3;
}

// Charges the actor and leaves the outcome to ApplyCoup, which is called on failure too, with 0.
// No spy is taken and no relation changed here.
int Country::OnSpyCoup(CKQEvent* event) {
  Mission m;
  if (!ReadMission(event, m)) return 3;
  Charge(m, 4);
  FormSpyMessage(*m.target, m);
  m.target->ApplyCoup(*m.actor, m.success ? 1 : 0);
  return 3;
}

// Kills a minister of the target, but only if the target can fill the post: success in the event
// is not enough without a fit successor in the pool.
int Country::OnSpyMinisterAssassination(CKQEvent* event) {
  const auto* p = RecordOf<Type455Payload>(event);
  Mission m;
  if (!p || !ReadMission(event, m)) return 3;
  Country& t = *m.target;
  LoseSpyOnFailure(m);
  // Paid before the victim is looked up, so an attempt on an empty post costs the same.
  Charge(m, 1);
  // A cabinet position outside 0..9 names nobody.
  Minister* victim = p->position < static_cast<uint32_t>(kCabinetPositions)
                         ? t.GetMinister(static_cast<int32_t>(p->position))
                         : nullptr;
  FormSpyMessage(t, m);
  if (!victim) return 3;
  bool replaced = false;
  if (m.success)
    for (const ListNode<MinisterRecord*>* n = t.minister_pool.GetHead(); n && !replaced; n = n->next) {
      // Only live pool entries for the victim's own position are considered.
      if (n->deleted || !n->value || n->value->position != p->position) continue;
      const auto* candidate = dynamic_cast<Minister*>(FindObject(n->value->minister));
      // The first fit candidate other than the victim ends the search. He is only proof that the
      // post can be filled; he is not appointed here.
      replaced = candidate && candidate != victim &&
                 t.IsMinisterFitForGovernment(candidate, static_cast<int32_t>(p->position));
    }
  // The name is copied and the messages go out before the kill event below removes the minister.
  const std::string victimName = victim->GetName();
  const char* key = replaced ? "SPYASS" : "SPYASF";
  if (m.actor->IsLocalPlayer())
    Tell(key, m.actor->GetIndex(), {t.GetName(), victimName});
  else if (t.IsLocalPlayer() || m.discovered)
    Tell(replaced ? "SPY3ASS" : "SPY3ASF", m.actor->GetIndex(), {m.actor->GetName(), t.GetName(), victimName});
  if (replaced) {
    // Executed directly on the target instead of being sent, since each machine already runs this
    // handler and a sent event would repeat the kill.
    KillMinisterEvent kill(CKQEVT_KILL_MINISTER, *t.GetTypedId());
    kill.Record().person = *victim->GetTypedId();
    t.OnKillMinister(&kill);
  }
  return 3;
}

int Country::OnSpyMission456(CKQEvent* event) {
  Mission m;
  if (ReadMission(event, m)) Charge(m, 14);
  return 3;
}

// The share of the daily money income set aside for spies: 0.25 of an income of 40 is 10, and a
// share of 1.5 counts as 1 and gives 40.
float Country::GetSpyFunding(float share) const {
  // Written as a negated comparison so that a NaN share also ends in zero.
  if (!(share > 0.0f)) return 0.0f;
  // Kind 4 is money. Without a positive income there is no funding, so the result is never
  // negative.
  const float income = GetResourceIncome(4);
  return income > 0.0f ? std::min(share, 1.0f) * income : 0.0f;
}
