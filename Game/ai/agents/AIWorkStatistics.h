#pragma once
// How much processor time the air planners' pieces of work take: each measured piece opens a
// sample that, when it closes, adds its cycles to three tables (by tag, by country, by unit).
// The console resets and writes them; nothing in the game reads them, so no decision
// depends on the clock. Samples are taken only while a recording runs (from a reset on): the
// planners open thousands an hour, and outside one a sample reads no clock and books nothing.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/CycleCounter.h"

class Country;
class Unit;

struct AIWorkEntry {
  double cycles = 0.0;
  int32_t count = 0;
};

struct AIWorkTables {
  std::map<int32_t, AIWorkEntry> byTag;
  // Byte order of the names; looked up without making a string of the name.
  std::map<std::string, AIWorkEntry, std::less<>> byCountry;
  std::map<std::string, AIWorkEntry, std::less<>> byUnit;
};

// The program's tables.
const AIWorkTables& GetAIWorkStatistics();
// Empties the tables and starts a recording (the console's jstart).
void ResetAIWorkStatistics();
// Empties the tables and ends the recording: later samples book nothing.
void StopAIWorkStatistics();
// Appends one line per entry to the debug log: tags, then countries, then units.
void WriteAIWorkStatistics();

class ProfileSample {
 public:
  // The unit's name, "No unit" without one; the country's name, empty without one.
  ProfileSample(int32_t tag, const Unit* unit, const Country* country)
      : tag(tag), open(recording), country(country), generation(resets) {
    if (!open) return;
    unitEntry = unit || !noUnitEntry ? UnitEntry(unit) : noUnitEntry;
    start = platform::ReadCycleCounter();
  }
  ~ProfileSample() { Close(); }
  ProfileSample(const ProfileSample&) = delete;
  ProfileSample& operator=(const ProfileSample&) = delete;
  // Books the sample once; later calls do nothing.
  void Close() {
    if (!open) return;
    open = false;
    // The low 32 bits of the cycles, as a span of the game's timing traces counts them.
    Book(static_cast<uint32_t>(platform::ReadCycleCounter() - start));
  }

 private:
  friend void ResetAIWorkStatistics();
  friend void StopAIWorkStatistics();
  static AIWorkEntry* UnitEntry(const Unit* unit);
  void Book(uint32_t elapsed) const;

  // The tables' reset count.
  static uint64_t resets;
  // A recording runs.
  static inline bool recording = false;
  // The entry of the samples without a unit (most of them) once one was booked; null after a reset.
  static inline AIWorkEntry* noUnitEntry = nullptr;

  int32_t tag;
  bool open;
  // Samples are opened several times a game hour per country: the country's entry is found
  // when the sample is booked (countries live the whole game); the unit's, which may be gone
  // by then, when it opens.
  const Country* country;
  AIWorkEntry* unitEntry = nullptr;
  // The tables' reset count when the sample opened: a sample that spans a reset books nothing.
  uint64_t generation;
  uint64_t start = 0;
};
