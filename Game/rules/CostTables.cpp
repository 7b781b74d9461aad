/*
 * Reads cost files made of named blocks into arrays of entries and keeps the convoy table. The
 * caller supplies a function that turns a block's key into an array index, so one reader serves
 * several files. The getters then look the table up by kind.
 */
#include "rules/CostTables.h"

#include <cstdlib>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/Token.h"

namespace {

CostEntry g_convoys[kConvoyCostKinds];

// Any other keyword still maps to an index inside the table.
int32_t ConvoyKindFromBlockKey(uint32_t keyword) {
  if (keyword == KW_transports) return 0;
  if (keyword == KW_escorts) return 1;
  return 2;
}

}  // namespace

void ReadCostBlocks(const char* path, const char* unknownKeyText, int32_t (*kindOf)(uint32_t keyword),
                    CostEntry* entries) {
  ScriptFile file(path, "r");
  ScriptReader reader(&file);
  reader.ReadFile([&] {
    // A top-level key whose value opens no block is passed over without a report.
    if (reader.value.id != TOK_OPEN_BRACE) return;
    // The entry is filled in place, so a key missing from the block keeps its earlier value.
    CostEntry& entry = entries[kindOf(reader.key.id)];
    reader.ReadBlock(CutBlock::Keep, [&] {
      if (reader.key.id == KW_cost)
        entry.cost = static_cast<float>(std::atof(reader.value.text));
      else if (reader.key.id == KW_buildtime)
        entry.buildtime = static_cast<uint16_t>(std::atoi(reader.value.text));
      else if (reader.key.id == KW_manpower)
        entry.manpower = static_cast<float>(std::atof(reader.value.text));
      else if (reader.key.id == KW_size)
        entry.size = static_cast<float>(std::atof(reader.value.text));
      else
        reader.ReportParseError(unknownKeyText);
    });
  });
}

void LoadConvoyCosts() {
  ReadCostBlocks("db\\convoy_costs.txt", "Unknown Type in convoy_costs.txt", ConvoyKindFromBlockKey, g_convoys);
}

const CostEntry& GetConvoyCostEntry(int32_t kind) {
  // Static, because a reference to it is returned.
  static const CostEntry kNone;
  return kind >= 0 && kind < kConvoyCostKinds ? g_convoys[kind] : kNone;
}

float GetConvoyCost(int32_t kind) { return GetConvoyCostEntry(kind).cost; }
float GetConvoyManpower(int32_t kind) { return GetConvoyCostEntry(kind).manpower; }
