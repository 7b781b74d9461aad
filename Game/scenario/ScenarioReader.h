#pragma once
// The top-level reader of scenario and saved-game files: one entry at a time, each handed
// by its key to the section that reads it. The scenario name, panel picture and saved
// country it sets are Globals' (data/Globals.h).
#include <cstdint>

#include "core/ScriptReader.h"

class Country;

class ScenarioReader : public ScriptReader {
 public:
  using ScriptReader::ScriptReader;

  Country* currentCountry = nullptr;  // the country whose section is being read
  char name[256] = {};                // the scenario name this file set
  const ScenarioReader* includedBy = nullptr;  // the reader of the including file
  int32_t depth = 0;                           // of inclusion; 0 for the file opened
};

// The loading window as the reader moves it on, one point per country: the shell installs
// it. Without it, or while get answers false (no window open), nothing is shown.
struct LoadingProgress {
  // The window's progress now; false while no window is open.
  bool (*get)(int32_t* progress) = nullptr;
  // Sets the window's progress and text and draws it.
  void (*show)(int32_t progress, const char* text) = nullptr;
};
// An empty LoadingProgress removes it.
void InstallLoadingProgress(const LoadingProgress& progress);

// Includes deeper than this are refused.
inline constexpr int32_t kMaxIncludeDepth = 16;

// One top-level entry: 0 when read, -1 at the end of the file, -2 on a parse error (a key
// without '=', a '}' where a key belongs, a section that failed). A fatal error ends the
// program through ScriptReader::ReportParseError.
int32_t ReadScenarioFile(ScenarioReader& reader);
// Every entry up to the end of the file, then the convoy lists of the provinces: 0, or -2
// after a parse error (the rest of the file is not read).
int32_t ReadWholeScenarioFile(ScenarioReader& reader);
// Every province on a convoy's route lists the convoy and its country, afresh from the
// countries' convoys.
void ReadConvoys();
// Up to three entries, for the scenario and save lists: the last result. It stops, with -1,
// before an entry other than name, panel, saved and header.
int32_t ReadScenarioPreview(ScenarioReader& reader);

// The tables every game load reads afresh, in this order: difficulty, ideology matrix,
// building costs, diplomatic and espionage action costs, resource values, misc values.
void ReadGameLoadTables();
// A game load's read of its scenario or saved game: the rules switches but convoy back on,
// the free setting off, the tables above, then every entry of the file (as
// ReadWholeScenarioFile). The game session calls it for the file it loads.
int32_t ReadGameFile(ScenarioReader& reader);
