/*
 * Reads each known key's number into a slot of values, reports other keys as errors, and writes
 * nothing back.
 */
#include "country/BomberPrefs.h"

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// A key's position here is its index in values: KW_defensiveIC fills values[0] and KW_fighter
// values[17], so reordering the keys moves the numbers.
constexpr uint32_t kKeys[BomberPrefs::kValues] = {
    KW_defensiveIC,   KW_recentlybombed, KW_protectoil, KW_units,     KW_protectenergy, KW_protectmetal,
    KW_protectrarematerials, KW_areasize, KW_areadistance, KW_adjacency, KW_targetic, KW_avoidaa,
    KW_targetenergy,  KW_targetmetal,   KW_targetoil,   KW_targetrarematerials, KW_occupied, KW_fighter};

}  // namespace

int32_t BomberPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    for (int i = 0; i < kValues; ++i)
      if (reader.key.id == kKeys[i]) {
        values[i] = prefs::Float(reader.value);
        return;
      }
    reader.ReportParseError("ai-prefs : Unexpected field");
  });
}

void BomberPrefs::WriteRecord(ScriptChildSink&) const {}
void BomberPrefs::WriteValues(WrittenValues&) const {}
