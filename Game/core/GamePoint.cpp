/*
 * Converts a point to and from its script form: reading takes x and y in whatever order they come,
 * and writing builds a new block with x first. Text that is not a number reads as 0.
 */
#include "core/GamePoint.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/Log.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

int32_t GamePoint::Read(ScriptReader& reader) {
  // An unknown key is only traced, and the callback itself does not stop the reading.
  return reader.ReadBlock(CutBlock::Fail, [&] {
    if (reader.key.id == KW_x)
      x = std::atoi(reader.value.text);
    else if (reader.key.id == KW_y)
      y = std::atoi(reader.value.text);
    else
      DebugTrace("error in cpoint at line %d\n", static_cast<int>(reader.file->line + 1));
  });
}

ScriptBlockNode* GamePoint::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_x, new ScriptIntNode(x)));
  block->AddChild(new ScriptAssignmentNode(KW_y, new ScriptIntNode(y)));
  return block;
}
