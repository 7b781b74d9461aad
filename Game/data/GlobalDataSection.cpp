#include "data/GlobalDataSection.h"

#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

int32_t LoadGlobalData(ScriptReader& reader) {
  for (int depth = 1; depth > 0;) {
    if (!reader.file || !reader.file->Next()) return 0;
    if (reader.file->current.id == TOK_OPEN_BRACE) ++depth;
    if (reader.file->current.id == TOK_CLOSE_BRACE) --depth;
  }
  return 0;
}

ScriptBlockNode* SaveGlobalData() { return new ScriptBlockNode; }

ScriptBlockNode* SaveGlobalFlags() { return new ScriptBlockNode; }
