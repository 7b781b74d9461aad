#pragma once
// The globaldata section of a scenario or saved game: the place the scenario-wide values
// are read into and written from.
#include <cstdint>

class ScriptBlockNode;
class ScriptReader;

// The section's block after its opening brace, up to and including the closing one: 0, or
// -2 on a parse error. PENDING(globals): the keys; the block is passed over for now.
int32_t LoadGlobalData(ScriptReader& reader);
// The section's block; the caller holds it. PENDING(globals): empty for now.
ScriptBlockNode* SaveGlobalData();
// The global flags block that the carry-over file keeps. PENDING(globals): empty for now.
ScriptBlockNode* SaveGlobalFlags();
