/*
 * Reads and writes the table of leader ratios, using one grid of keys whose rows and columns match
 * those of the ratio array.
 */
#include "country/LeaderRatioPrefs.h"

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

// Row and column here are the indexes into ratio, so reordering keys would move values to another
// service or rank.
constexpr uint32_t kKeys[3][3] = {{KW_land_field_marshal, KW_land_general, KW_land_lt_general},
                                  {KW_sea_grand_admiral, KW_sea_admiral, KW_sea_vice_admiral},
                                  {KW_air_marshal, KW_air_general, KW_air_lt_General}};

}  // namespace

int32_t LeaderRatioPrefs::Read(ScriptReader& reader) {
  // Keys of other ranks are passed over without a word.
  return reader.ReadBlock(CutBlock::Keep, [&] {
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < 3; ++r)
        if (reader.key.id == kKeys[s][r]) {
          ratio[s][r] = prefs::Float(reader.value);
          return;
        }
    // The entries of a nested block are skipped with it, so they are not taken for ratios of this
    // block.
    if (prefs::OpensBlock(reader.value)) reader.SkipBlock();
  });
}

template <class Sink>
void LeaderRatioPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r < 3; ++r) prefs::AddFloat(block, kKeys[s][r], ratio[s][r]);
}

void LeaderRatioPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void LeaderRatioPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
