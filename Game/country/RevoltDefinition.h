#pragma once
// What a revolt of a country takes: its block of db\revolt.txt, one per country index.
#include <cstdint>

#include "core/GameDate.h"
#include "core/List.h"

class ScriptReader;

class RevoltDefinition {
 public:
  // Reads the statements of one block up to and including its closing brace; 0. An unknown
  // key ends the program through the parse-error report. Province ids outside the map are
  // left out of the lists.
  uint32_t Read(ScriptReader& reader);

  GameDate date;
  GameDate expiryDate;
  List<int32_t> minimum;  // province ids
  List<int32_t> extra;    // province ids
  int32_t capital = 0;
  uint8_t revolt = 1;
  uint8_t liberate = 1;
  uint32_t noCountry = 0;
  uint32_t regularId = 0;
  uint32_t intrinsicGovType = 4;
};

// By country index; the database load (Globals::LoadDatabase) fills them.
extern RevoltDefinition RevoltDefinitions[284];

// The revolt step of the database load: each top-level "TAG = { ... }" of db\revolt.txt
// into the definition of the tag's index (0 for a tag the table does not hold).
void LoadRevoltDefinitions();
