#pragma once
// The globaldata section of a scenario or saved game: the place the scenario-wide values
// are read into and written from.
#include <cstdint>

class ScriptBlockNode;
class ScriptReader;

// The section's block after its opening brace, up to and including the closing one, read
// by Globals (passed over when there is none): 0, or -2 on a parse error.
int32_t LoadGlobalData(ScriptReader& reader);
// Globals' block (empty without Globals); the caller holds it.
ScriptBlockNode* SaveGlobalData();
// The scenario's flags block that the carry-over file keeps (empty without flags).
ScriptBlockNode* SaveGlobalFlags();
