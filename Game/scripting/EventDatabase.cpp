#include "scripting/EventDatabase.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/DataPath.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "scripting/GameEvent.h"
#include "scripting/Trigger.h"

EventDatabase* TheEventDatabase = nullptr;

EventDatabase::~EventDatabase() {
  // The list holds plain pointers, so the events are deleted while its nodes can still be walked.
  for (auto* n = events_.GetHead(); n; n = n->next) delete n->value;
  events_.RemoveAll();
}

void EventDatabase::Read(const char* path) {
  if (!path) return;
  // Noted before reading, so a file that cannot be found is still listed.
  files_.emplace_back(path);
  ReadFile(path, nullptr);
}

void EventDatabase::ReadFile(const char* path, ScriptReader* includer) {
  const std::optional<std::string> found = FindDataPath(path);
  if (!found) {
    ReportCriticalError("missing eventdatabase:%s\n", path);
    return;
  }
  // A file that includes itself, directly or further down, would be read for ever.
  if (std::find(reading_.begin(), reading_.end(), *found) != reading_.end()) {
    ReportCriticalError("event file %s includes itself; the include is passed over\n", path);
    return;
  }
  // reading_ holds the files still open above this one, so its size is the include depth.
  if (includer && static_cast<int32_t>(reading_.size()) >= kMaxTriggerDepth)
    includer->ReportParseError("Event files included too deep");
  ScriptFile file(found->c_str(), "r");
  if (!file.IsOpen()) return;
  // The file is on the stack only while it is read: including it twice in a row passes the
  // self-include test, including it within itself does not.
  reading_.push_back(*found);
  ScriptReader reader(&file);
  reader.ReadFile([&]() -> int32_t {
    switch (reader.key.id) {
      case KW_event: {
        // Owned while it reads: a parse error that unwinds (in tests) frees it.
        auto event = std::make_unique<GameEvent>();
        const int32_t read = event->Read(reader);
        // AddEvent schedules from the event's dates at once, so the date has to be settled before
        // it.
        if (!event->random) event->RandomizeDate();
        AddEvent(event.release());
        return read == 0 ? kReadOn : -1;
      }
      case KW_include: {
        const std::string name = reader.value.text;
        ReadFile(name.c_str(), &reader);
        return kReadOn;
      }
      default:
        reader.ReportParseError("unknown data defined in event database");
    }
  });
  reading_.pop_back();
}

namespace {

constexpr uint16_t kCountryIdType = 3;
constexpr int32_t kRebelIndex = 283;
constexpr int32_t kNoCountryIndex = 163;

// Index 0 and the two special indices 163 and 283 get no random events.
bool IsRegularIndex(int32_t index) { return index > 0 && index < kCountryCount && index != kNoCountryIndex && index != kRebelIndex; }

uint32_t NewSeed() { return static_cast<uint32_t>(platform::AuthorityRand()); }

// The receiver decides what the message means: addressed to the database it is a check still to be
// tested, addressed to the event's own id it is the firing itself. Each message draws a new seed.
SetEventselectionEvent* MakeExecute(const TypedId& receiver, const TypedId& event, uint32_t country) {
  auto* execute = new SetEventselectionEvent(CKQEVT_EXECUTE_EVENT, receiver);
  execute->Record().event = event;
  execute->Record().country = TypedId(kCountryIdType, country);
  execute->Record().seedOrChoice = NewSeed();
  return execute;
}

// A check for the database, here only, dated.
void PostCheck(const TypedId& event, uint32_t country, const GameDate& due) {
  PostEventLocalAt(MakeExecute(kScriptedEventReceiverId, event, country), due);
}

GameDate DaysFromNow(int32_t days) {
  GameDate due = GetGameDate();
  due.AddDays(days);
  return due;
}

// The event itself fires for the country on every machine, processed here at once.
void FireEvent(GameEvent& event, uint32_t country) {
  ExecEventNetLocal(MakeExecute(event.GetId(), event.GetId(), country));
}

}  // namespace

void EventDatabase::AddEvent(GameEvent* event) {
  if (!event) return;
  // Listed before the pool limit is tested, so an event refused by a full pool is still owned and
  // can be found by id. An event flagged as both invention and random goes to the invention pool
  // alone.
  events_.AddTail(event);
  if (event->invention || event->random) {
    std::vector<TypedId>& pool = event->invention ? inventionEvents_ : randomEvents_;
    if (pool.size() >= kMaxPooledEvents) {
      SaveDebugLog("Event number %u refused: more than %zu %s events\n", event->GetId().id, kMaxPooledEvents,
                   event->invention ? "invention" : "random");
      return;
    }
    pool.push_back(event->GetId());
    return;
  }
  ScheduleDatedEvent(*event);
}

void EventDatabase::ScheduleDatedEvent(GameEvent& event) {
  const GameDate now = GetGameDate();
  if (!event.GetLastDate().IsAfter(now)) return;
  if (history_.Contains(event.GetId())) return;
  GameDate due = event.date;
  // A start date already reached moves to tomorrow: an event begun three days ago whose last date
  // is next week is first checked one day from now.
  if (!due.IsAfter(now)) due = DaysFromNow(1);
  if (event.country == 0) {
    // Every index gets its own check, in play or not; whether there is a country behind it is
    // settled when the check comes due.
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) PostCheck(event.GetId(), c, due);
  } else {
    PostCheck(event.GetId(), static_cast<uint32_t>(event.country), due);
  }
}

bool EventDatabase::HasEventHappened(uint32_t id) const {
  const TypedId event(kGameEventIdType, id);
  return history_.Contains(event) && !sleeping_.Contains(event);
}

void EventDatabase::MarkEventHappened(GameEvent* event) {
  if (!event) return;
  // An event asleep goes into both lists: history keeps it from being scheduled again, while the
  // sleeping list makes HasEventHappened answer false.
  if (event->asleep) sleeping_.AddTail(event->GetId());
  history_.AddTail(event->GetId());
}

// Walks the list in read order, so the first of several events with the same id wins.
GameEvent* EventDatabase::FindEvent(uint32_t id) const {
  for (auto* n = events_.GetHead(); n; n = n->next)
    if (n->value->GetId().id == id) return n->value;
  return nullptr;
}

void EventDatabase::CheckEvents(int countryIndex) {
  if (inventionEvents_.empty()) return;
  Country* country = GetCountryByIndex(countryIndex);
  if (!country) return;
  const auto r = static_cast<float>(platform::AuthorityRand() % 360);
  if (!TheGlobals || r > TheGlobals->GetMiscResearch(3)) return;
  float best = -1.0f;
  GameEvent* chosen = nullptr;
  for (const TypedId& id : inventionEvents_) {
    GameEvent* event = FindEvent(id.id);
    if (!event || event->awaitingChoice || country->inventions.Contains(id)) continue;
    const auto s = static_cast<float>(platform::AuthorityRand() % 1024);
    if (s <= best) continue;
    event->firingCountry = country;
    if (event->EvaluateTrigger()) {
      best = s;
      chosen = event;
    }
  }
  if (!chosen) return;
  chosen->firingCountry = country;
  FireEvent(*chosen, static_cast<uint32_t>(countryIndex));
}

void EventDatabase::ScheduleRandomEvent(int countryIndex) {
  if (randomEvents_.empty() || !IsRegularIndex(countryIndex)) return;
  if (CountryControllerTable[countryIndex] == 0) return;
  Country* country = GetCountryByIndex(countryIndex);
  if (!country) return;
  GameEvent* drawn = nullptr;
  for (int attempt = 0; attempt < 100 && !drawn; ++attempt) {
    const size_t index = static_cast<size_t>(platform::AuthorityRand()) % randomEvents_.size();
    GameEvent* event = FindEvent(randomEvents_[index].id);
    if (!event || event->awaitingChoice) continue;
    if (event->country != 0 && event->country != countryIndex) continue;
    event->firingCountry = country;
    if (event->EvaluateTrigger()) drawn = event;
  }
  if (!drawn) return;
  const int32_t n = country->IsDemocratic() ? 133 : 400;
  const int32_t days = platform::AuthorityRand() % n + n / 2;
  PostCheck(drawn->GetId(), static_cast<uint32_t>(countryIndex), DaysFromNow(days));
}

int32_t EventDatabase::HandleExecuteEvent(CKQEvent* event) {
  if (!event || event->GetType() != CKQEVT_EXECUTE_EVENT) return 0;
  // The capacity is tested before the payload is read, and the receiver last, because firings use
  // the same event type but are addressed to the event itself.
  if (event->GetPayloadCapacity() < sizeof(SetEventselectionPayload)) return 0;
  if (event->GetPayload()->receiver != kScriptedEventReceiverId) return 0;
  return ExecuteEvent(event);
}

int32_t EventDatabase::ExecuteEvent(CKQEvent* event) {
  // Other machines report the check as handled without testing it; the firing reaches them as its
  // own message.
  if (!IsAuthority()) return 3;
  const auto* found = RecordOf<SetEventselectionPayload>(event);
  if (!found) return 3;
  const SetEventselectionPayload& check = *found;
  GameEvent* g = FindEvent(check.event.id);
  if (!g) return 3;
  const uint32_t id = g->GetId().id;
  if (DebugFlag) SaveDebugLog("Executing event %d\n", static_cast<int>(id));
  if (g->asleep || sleeping_.Contains(g->GetId())) {
    SaveDebugLog("Event number %d maybe lost !!!!\r\n", static_cast<int>(id));
    return 3;
  }
  Country* country = GetCountryByIndex(static_cast<int32_t>(check.country.id));
  // An index with no country falls back to the owner of the event's province.
  if (!country) country = g->GetProvinceOwner();
  if (!country) {
    if (g->random || history_.Contains(g->GetId())) return 3;
    // Tried again under the same index, since a country may appear later: an offset of 9 waits 10
    // days.
    if (g->IsBeforeDeathDate()) PostCheck(g->GetId(), check.country.id, DaysFromNow(g->offset + 1));
    return 3;
  }
  // A dated event already in history is not fired again, which also ends checks still pending for
  // other countries. Random events may repeat.
  if (!g->random && history_.Contains(g->GetId())) return 3;
  g->firingCountry = country;
  if (g->EvaluateTrigger()) {
    FireEvent(*g, check.country.id);
    // A fired random event leads straight to the draw of the country's next one.
    if (g->random) ScheduleRandomEvent(static_cast<int32_t>(country->GetIndex()));
  } else if (g->IsBeforeDeathDate()) {
    // At least a day on: an offset of 0 would bring the check back in the same pass.
    PostCheck(g->GetId(), country->GetIndex(), DaysFromNow(std::max(g->offset, 1)));
  } else {
    SaveDebugLog("Event number %d maybe lost !\r\n", static_cast<int>(id));
  }
  return 3;
}

// Skips the trigger, history and sleeping tests; only the event and the country must exist.
void EventDatabase::PostExecuteEvent(int countryIndex, uint32_t eventId) {
  GameEvent* g = FindEvent(eventId);
  Country* country = GetCountryByIndex(countryIndex);
  if (!g || !country) return;
  g->firingCountry = country;
  FireEvent(*g, static_cast<uint32_t>(countryIndex));
}
