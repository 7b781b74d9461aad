/*
 * Reads, writes and searches the espionage preferences. Read builds a SpyPrefsData for each nested
 * block and files it as the home record or as a target; WriteTo puts both back under the same key,
 * and GetData looks them up.
 */
#include "country/SpyPrefs.h"

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

using namespace prefs;

int32_t SpyPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    switch (reader.key.id) {
      case KW_percentage_on_spies: percentage_on_spies = Float(value); return;
      case KW_percentage_foreign_mission: percentage_foreign_mission = Float(value); return;
      case KW_spyprefsdata: {
        if (!OpensBlock(value)) return;
        auto record = std::make_unique<SpyPrefsData>();
        record->Read(reader);
        // Decided after the whole block is read, since home_defence may stand anywhere in it. A
        // target beyond the limit is dropped here, but its text is already consumed, so reading
        // goes on after its brace.
        if (record->home_defence)
          home = std::move(record);
        else if (records.size() < kMaxRecords)
          records.push_back(std::move(record));
        return;
      }
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
}

template <class Sink>
void SpyPrefs::WriteTo(Sink& record) const {
  // Taken before the loop below, whose own variable hides the parameter's name.
  Sink* block = &record;
  AddFloat(block, KW_percentage_on_spies, percentage_on_spies);
  AddFloat(block, KW_percentage_foreign_mission, percentage_foreign_mission);
  for (const auto& record : records) AddRecord(block, KW_spyprefsdata, *record);
  // Written too, so that a saved game keeps it: its home_defence brings it back home.
  if (home) AddRecord(block, KW_spyprefsdata, *home);
}

void SpyPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void SpyPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }

// Asking for home when there is no home record falls through to the search by country. The block
// keeps ownership of the result.
SpyPrefsData* SpyPrefs::GetData(uint32_t country, bool useHome) const {
  if (useHome && home) return home.get();
  for (const auto& record : records)
    if (record->country == country) return record.get();
  return nullptr;
}
