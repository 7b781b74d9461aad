#include "scripting/EventDatabase.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/DataPath.h"
#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "scripting/GameEvent.h"
#include "scripting/Trigger.h"

EventDatabase* TheEventDatabase = nullptr;

EventDatabase::~EventDatabase() {
  for (auto* n = events_.GetHead(); n; n = n->next) delete n->value;
  events_.RemoveAll();
}

void EventDatabase::Read(const char* path) {
  if (!path) return;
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
  if (includer && static_cast<int32_t>(reading_.size()) >= kMaxTriggerDepth)
    includer->ReportParseError("Event files included too deep");
  ScriptFile file(found->c_str(), "r");
  if (!file.IsOpen()) return;
  reading_.push_back(*found);
  ScriptReader reader(&file);
  reader.ReadFile([&]() -> int32_t {
    switch (reader.key.id) {
      case KW_event: {
        // Owned while it reads: a parse error that unwinds (in tests) frees it.
        auto event = std::make_unique<GameEvent>();
        const int32_t read = event->Read(reader);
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

void EventDatabase::AddEvent(GameEvent* event) {
  if (!event) return;
  events_.AddTail(event);
  if (event->invention) {
    inventionEvents_.push_back(event->GetId());
  } else if (event->random) {
    randomEvents_.push_back(event->GetId());
  }
  // PENDING(event scheduling): a dated event's checks are posted for its date.
}

bool EventDatabase::HasEventHappened(uint32_t id) const {
  const TypedId event(kGameEventIdType, id);
  return history_.Contains(event) && !sleeping_.Contains(event);
}

void EventDatabase::MarkEventHappened(GameEvent* event) {
  if (!event) return;
  if (event->asleep) sleeping_.AddTail(event->GetId());
  history_.AddTail(event->GetId());
}

GameEvent* EventDatabase::FindEvent(uint32_t id) const {
  for (auto* n = events_.GetHead(); n; n = n->next)
    if (n->value->GetId().id == id) return n->value;
  return nullptr;
}

// PENDING(scripted events): the checks and the random draw are not built yet.
void EventDatabase::CheckEvents(int /*countryIndex*/) {}
void EventDatabase::ScheduleRandomEvent(int /*countryIndex*/) {}
