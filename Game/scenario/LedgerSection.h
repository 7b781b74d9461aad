#pragma once
// The saved game's "eyr" section belongs to the statistics ledger, which lives above the
// scenario files: the interface installs these hooks at start-up. Without them the section
// is neither written nor read (a saved game's section is passed over).
#include <cstdint>

class ScriptBlockNode;
class ScriptReader;

struct LedgerSectionHooks {
  // The ledger's pages built afresh before the section is read.
  void (*buildPages)() = nullptr;
  // The history block's entries, after its opening brace, up to and including its closing one.
  int32_t (*readHistory)(ScriptReader& reader) = nullptr;
  // An obsolete per-country series block of older saves, read and dropped.
  void (*readSeries)(ScriptReader& reader) = nullptr;
  // The history block to write, owned by the caller; none writes no section.
  ScriptBlockNode* (*writeHistory)() = nullptr;
};

// An empty set removes them.
void InstallLedgerSectionHooks(const LedgerSectionHooks& hooks);
const LedgerSectionHooks& GetLedgerSectionHooks();
