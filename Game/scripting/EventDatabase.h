#pragma once
// The scenario's scripted events: the events read from its event files, the files the
// scenario named, and the ids of the events that have happened and of those asleep.
#include <string>
#include <vector>

#include "core/List.h"
#include "core/TypedId.h"

class CKQEvent;
class GameEvent;
class ScriptReader;

// Random and invention events each hold at most this many ids; further ones are refused.
inline constexpr size_t kMaxPooledEvents = 9999;

class EventDatabase {
 public:
  EventDatabase() = default;
  ~EventDatabase();
  EventDatabase(const EventDatabase&) = delete;
  EventDatabase& operator=(const EventDatabase&) = delete;

  // Reads an event file and the files it includes; the saved game names only this one, so a
  // reload never reads the included ones twice. A missing file is reported and passed over;
  // an unknown top-level key stops the program through the reader's parse-error report.
  void Read(const char* path);
  // Takes a freshly read event.
  void AddEvent(GameEvent* event);

  const std::vector<std::string>& GetFiles() const { return files_; }
  List<TypedId>& GetHistory() { return history_; }
  List<TypedId>& GetSleeping() { return sleeping_; }
  const List<GameEvent*>& GetEvents() const { return events_; }
  const std::vector<TypedId>& GetRandomEvents() const { return randomEvents_; }
  const std::vector<TypedId>& GetInventionEvents() const { return inventionEvents_; }
  // The event is in the happened list and not asleep.
  bool HasEventHappened(uint32_t id) const;
  // The event read with that id; none when no event has it.
  GameEvent* FindEvent(uint32_t id) const;
  // Books the event as happened, and as slept too while its asleep flag is set.
  void MarkEventHappened(GameEvent* event);

  // The daily invention check of one country; the day handler calls it on the machine with
  // authority only.
  void CheckEvents(int countryIndex);
  // Draws the country's next random event of a human-played country and schedules it;
  // authority only.
  void ScheduleRandomEvent(int countryIndex);
  // A scheduled check addressed to the database: 3 when it was one, else 0.
  int32_t HandleExecuteEvent(CKQEvent* event);
  // The firing rule of a scheduled check: tests on the machine with authority, then fires.
  int32_t ExecuteEvent(CKQEvent* event);
  // Fires the event for the country at once, without any test (the console).
  void PostExecuteEvent(int countryIndex, uint32_t eventId);

 private:
  // reader: the file that includes this one (null at the top).
  void ReadFile(const char* path, ScriptReader* includer);
  // A dated event's checks, for its country or for every index when it has none.
  void ScheduleDatedEvent(GameEvent& event);

  std::vector<std::string> files_;
  List<TypedId> history_;
  List<TypedId> sleeping_;
  List<GameEvent*> events_;  // owned, in read order
  std::vector<TypedId> randomEvents_;
  std::vector<TypedId> inventionEvents_;
  std::vector<std::string> reading_;  // the files being read, outermost first
};

// The running scenario's events; none outside a game.
extern EventDatabase* TheEventDatabase;
