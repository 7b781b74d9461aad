#include <cstdlib>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "world/Province.h"

namespace {

bool IsSet(const GameDate& date) { return date.year > 0; }

}  // namespace

// PENDING(province record): resources and their maxima, revolt risk, weather, terrain,
// improvements and constructions.
int32_t Province::Load(ScriptReader& reader) {
  for (;;) {
    int32_t r = reader.ReadAssignment();
    if (r != 1) {
      int32_t end = reader.EndOfBlock(r);
      if (end == 1) continue;  // a key without '=' is passed over
      return 0;                // the closing brace, or a cut block that ends the file
    }
    const Token& value = reader.value;
    GameDate* date = nullptr;
    switch (reader.key.id) {
      case KW_nationalism: date = &nationalism; break;
      case KW_convoy: date = &convoy; break;
      case KW_control: date = &control; break;
      case KW_points: points = std::atoi(value.text); break;
      case KW_manpower:
      case KW_max_manpower: {
        const int32_t v = std::atoi(value.text);
        if (v > 100) reader.ReportParseError("Out of range Manpower");
        (reader.key.id == KW_manpower ? manpower : max_manpower) = v;
        break;
      }
      case KW_oilpool: oilpool = static_cast<float>(std::atof(value.text)); break;
      case KW_supplypool: supplypool = static_cast<float>(std::atof(value.text)); break;
      default:
        reader.ReportParseError("Province : Unexpected field");
    }
    if (date && value.id == TOK_OPEN_BRACE && Date::Load(*date, reader) != 0) return 0;
  }
}

bool Province::HasSavedState() const {
  return IsSet(nationalism) || IsSet(convoy) || IsSet(control) || points > 0 || manpower != base_manpower ||
         max_manpower != base_manpower || oilpool > 0 || supplypool > 0;
}

ScriptBlockNode* Province::ToScriptNode() const {
  auto* block = new ScriptBlockNode;
  block->AddChild(new ScriptAssignmentNode(KW_id, new ScriptIntNode(static_cast<int32_t>(GetId()))));
  if (IsSet(nationalism)) block->AddChild(new ScriptAssignmentNode(KW_nationalism, Date::Save(nationalism)));
  if (IsSet(convoy)) block->AddChild(new ScriptAssignmentNode(KW_convoy, Date::Save(convoy)));
  if (IsSet(control)) block->AddChild(new ScriptAssignmentNode(KW_control, Date::Save(control)));
  if (points > 0) block->AddChild(new ScriptAssignmentNode(KW_points, new ScriptIntNode(points)));
  if (manpower != base_manpower) block->AddChild(new ScriptAssignmentNode(KW_manpower, new ScriptIntNode(manpower)));
  if (max_manpower != base_manpower)
    block->AddChild(new ScriptAssignmentNode(KW_max_manpower, new ScriptIntNode(max_manpower)));
  if (oilpool > 0) block->AddChild(new ScriptAssignmentNode(KW_oilpool, new ScriptFloatNode(oilpool)));
  if (supplypool > 0) block->AddChild(new ScriptAssignmentNode(KW_supplypool, new ScriptFloatNode(supplypool)));
  return block;
}
