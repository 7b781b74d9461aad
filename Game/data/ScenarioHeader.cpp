#include "data/ScenarioHeader.h"

#include <cstdio>
#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "events/SessionState.h"

ScenarioHeader* TheScenarioHeader = nullptr;

namespace {

// Passes over the rest of a block whose opening brace was read; false at the end of input.
bool SkipBlock(ScriptFile* file) {
  for (int depth = 1; depth > 0;) {
    if (!file->Next()) return false;
    if (file->current.id == TOK_OPEN_BRACE) ++depth;
    if (file->current.id == TOK_CLOSE_BRACE) --depth;
  }
  return true;
}

}  // namespace

int32_t ScenarioHeader::Load(ScriptReader& reader) {
  combat = tutorial = saved = 0;
  optionMode = 0;
  for (;;) {
    int32_t r = reader.ReadAssignment();
    if (r != 1) {
      if (int32_t end = reader.EndOfBlock(r); end != 1) return 0;
      continue;
    }
    const Token& value = reader.value;
    const bool yes = value.id == KW_yes;
    switch (reader.key.id) {
      case KW_name:
        if (value.id == TOK_NAME) std::snprintf(name, sizeof name, "%s", value.text);
        break;
      case KW_startdate:
        if (value.id == TOK_OPEN_BRACE && Date::Load(startDate, reader) != 0) return 0;
        break;
      case KW_tutorial: tutorial = yes; break;
      case KW_combat: combat = yes; break;
      case KW_saved: saved = 1; break;
      case KW_free: free = yes; break;
      case KW_optionmode: optionMode = std::atoi(value.text); break;
      default:
        // PENDING(scenario header): the other keys; a block is passed over whole.
        if (value.id == TOK_OPEN_BRACE && !SkipBlock(reader.file)) return 0;
        break;
    }
  }
}

ScriptBlockNode* ScenarioHeader::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_name, new ScriptStringNode(name)));
  block->AddChild(new ScriptAssignmentNode(KW_tutorial, new ScriptBoolNode(tutorial != 0)));
  block->AddChild(new ScriptAssignmentNode(KW_startdate, Date::Save(GetGameDate())));
  block->AddChild(new ScriptAssignmentNode(KW_saved, new ScriptBoolNode(true)));
  block->AddChild(new ScriptAssignmentNode(KW_combat, new ScriptBoolNode(combat != 0)));
  block->AddChild(new ScriptAssignmentNode(KW_free, new ScriptBoolNode(free != 0)));
  block->AddChild(new ScriptAssignmentNode(KW_optionmode, new ScriptIntNode(optionMode)));
  return block;
}
