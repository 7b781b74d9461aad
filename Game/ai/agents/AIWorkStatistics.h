#pragma once
// How much processor time the air planners' pieces of work take: each measured piece opens a
// sample that, when it closes, adds its cycles to three tables (by tag, by country, by unit).
// The console starts the recording (emptying the tables) and writes them; nothing in the game
// reads them, so no decision depends on the clock. Until the first start a sample reads no
// clock and books nothing.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/CycleTimer.h"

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
// Empties the tables and starts recording.
void ResetAIWorkStatistics();
// Ends the recording; the tables stay. A sample open across the end books nothing.
void StopAIWorkStatistics();
// Appends one line per entry to the debug log: tags, then countries, then units.
void WriteAIWorkStatistics();
// True from a reset to a stop.
inline bool g_aiWorkRecording = false;
inline bool IsRecordingAIWork() { return g_aiWorkRecording; }

class ProfileSample {
 public:
  // The unit's name, "No unit" without one; the country's name, empty without one. Opened
  // only while recording: the air planners open one several times an hour per country.
  ProfileSample(int32_t sampleTag, const Unit* unit, const Country* owner) : open(IsRecordingAIWork()) {
    if (open) Open(sampleTag, unit, owner);
  }
  ~ProfileSample() {
    if (open) Close();
  }
  ProfileSample(const ProfileSample&) = delete;
  ProfileSample& operator=(const ProfileSample&) = delete;
  // Books the sample once; later calls do nothing.
  void Close();

 private:
  void Open(int32_t sampleTag, const Unit* unit, const Country* owner);

  bool open;
  int32_t tag = 0;
  // Samples are opened several times a game hour per country: the country's entry is found
  // when the sample is booked (countries live the whole game); the unit's, which may be gone
  // by then, when it opens.
  const Country* country = nullptr;
  AIWorkEntry* unitEntry = nullptr;
  // The tables' reset count when the sample opened: a sample that spans a reset or a stop
  // books nothing.
  uint64_t generation = 0;
  CycleTimer timer;
};
