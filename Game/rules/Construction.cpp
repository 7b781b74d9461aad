#include "rules/Construction.h"

#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/Token.h"
#include "rules/ProvinceImprovement.h"

namespace {

// Takes the rest of a block whose opening brace has been read; false when the input ends.
bool SkipNestedBlock(ScriptFile* file) {
  if (!file) return false;
  for (int depth = 1; depth > 0;) {
    if (file->Peek().id == TOK_END) return false;
    file->Next();
    if (file->current.id == TOK_OPEN_BRACE) ++depth;
    if (file->current.id == TOK_CLOSE_BRACE) --depth;
  }
  return true;
}

}  // namespace

int32_t Construction::Load(ScriptReader& reader) {
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    if (r != 1) {
      const int32_t end = reader.EndOfBlock(r);
      if (end == 1) continue;
      return end;
    }
    const Token& value = reader.value;
    if (reader.key.id == KW_date && value.id == TOK_OPEN_BRACE) {
      if (Date::Load(date, reader) != 0) return -1;
    } else if (value.id == TOK_OPEN_BRACE) {
      if (!SkipNestedBlock(reader.file)) return -1;
    } else if (reader.key.id == KW_type) {
      kind = ImprovementKindFromTypeWord(value.id);
    } else if (reader.key.id == KW_location) {
      province = static_cast<uint32_t>(std::atoi(value.text));
    } else if (reader.key.id == KW_size) {
      size = static_cast<float>(std::atof(value.text));
    }
  }
}

ScriptBlockNode* Construction::Save() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_type, new ScriptKeywordNode(ImprovementKindToTypeWord(kind))));
  block->AddChild(new ScriptAssignmentNode(KW_location, new ScriptIntNode(static_cast<int32_t>(province))));
  block->AddChild(new ScriptAssignmentNode(KW_size, new ScriptFloatNode(size)));
  block->AddChild(new ScriptAssignmentNode(KW_date, Date::Save(date)));
  return block;
}
