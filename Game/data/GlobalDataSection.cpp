/*
 * Passes scenario-wide values between the script code and TheGlobals, skipping the block or
 * returning an empty one when that object is absent.
 */
#include "data/GlobalDataSection.h"

#include "core/NamedCounter.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "data/Globals.h"

int32_t LoadGlobalData(ScriptReader& reader) {
  if (TheGlobals) return TheGlobals->ReadGlobals(reader);
  // No scenario object to take the values: the block is passed over.
  reader.SkipBlock();
  return 0;
}

ScriptBlockNode* SaveGlobalData() { return TheGlobals ? TheGlobals->WriteGlobals() : new ScriptBlockNode; }

ScriptBlockNode* SaveGlobalFlags() {
  // Flags can be missing even while Globals exists, so both pointers are tested.
  NamedCounterDictionary* flags = TheGlobals ? TheGlobals->GetFlags() : nullptr;
  return flags ? flags->ToScriptNode() : new ScriptBlockNode;
}
