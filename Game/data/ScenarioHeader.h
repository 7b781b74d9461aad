#pragma once
// The header of the loaded scenario or saved game: its name, start date and flags.
// PENDING(scenario header): the options, the selectable list, the id counters and the
// offered nations.
#include <cstdint>

#include "core/GameDate.h"

class ScriptBlockNode;
class ScriptReader;

class ScenarioHeader {
 public:
  virtual ~ScenarioHeader() = default;
  // The header block after its opening brace, up to and including the closing one. 0.
  virtual int32_t Load(ScriptReader& reader);
  // The header block of a saved game; the caller holds it.
  virtual ScriptBlockNode* ToScriptNode() const;

  bool IsSavedGame() const { return saved != 0; }
  bool IsTutorial() const { return tutorial != 0; }

  GameDate startDate;
  uint8_t combat = 0;
  char name[8192] = {};
  uint8_t tutorial = 0;
  uint8_t saved = 0;
  int32_t optionMode = 0;
  uint8_t free = 1;
};

// The current header; none before a file with a header section is read.
extern ScenarioHeader* TheScenarioHeader;
