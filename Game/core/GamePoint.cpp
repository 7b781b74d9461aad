#include "core/GamePoint.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

int32_t GamePoint::Read(ScriptReader& reader) {
  for (;;) {
    int32_t r = reader.ReadAssignment();
    if (r == 1) {
      if (reader.key.id == KW_x)
        x = std::atoi(reader.value.text);
      else if (reader.key.id == KW_y)
        y = std::atoi(reader.value.text);
      else
        DebugTrace("error in cpoint at line %d\n", static_cast<int>(reader.file->line + 1));
      continue;
    }
    if (int32_t end = reader.EndOfBlock(r); end != 1) return end;
  }
}

ScriptBlockNode* GamePoint::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_x, new ScriptIntNode(x)));
  block->AddChild(new ScriptAssignmentNode(KW_y, new ScriptIntNode(y)));
  return block;
}
