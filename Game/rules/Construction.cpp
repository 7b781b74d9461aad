#include "rules/Construction.h"

#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/Token.h"
#include "rules/ProvinceImprovement.h"

int32_t Construction::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& value = reader.value;
    if (reader.key.id == KW_date && value.id == TOK_OPEN_BRACE) {
      if (Date::Load(date, reader) != 0) return -1;
    } else if (value.id == TOK_OPEN_BRACE) {
      if (!reader.SkipBlock()) return -1;
    } else if (reader.key.id == KW_type) {
      kind = ImprovementKindFromTypeWord(value.id);
    } else if (reader.key.id == KW_location) {
      province = static_cast<uint32_t>(std::atoi(value.text));
    } else if (reader.key.id == KW_size) {
      size = static_cast<float>(std::atof(value.text));
    }
    return kReadOn;
  });
}

ScriptBlockNode* Construction::Save() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_type, new ScriptKeywordNode(ImprovementKindToTypeWord(kind))));
  block->AddChild(new ScriptAssignmentNode(KW_location, new ScriptIntNode(static_cast<int32_t>(province))));
  block->AddChild(new ScriptAssignmentNode(KW_size, new ScriptFloatNode(size)));
  block->AddChild(new ScriptAssignmentNode(KW_date, Date::Save(date)));
  return block;
}
