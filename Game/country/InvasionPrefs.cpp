/*
 * Reads the invasion block into an InvasionPrefs, writes it back, and looks up the value set for a
 * target province. One float table drives both reading and writing, while the yes/no values, the
 * redirect word and the two lists are handled one by one. Lists with no entries are left out of
 * the written block.
 */
#include "country/InvasionPrefs.h"

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

using namespace prefs;

namespace {

// In the order they are written.
constexpr FieldKey<InvasionPrefs, float> kFloats[] = {
    {KW_base, &InvasionPrefs::base},
    {KW_random, &InvasionPrefs::random},
    {KW_coastal, &InvasionPrefs::coastal},
    {KW_beach, &InvasionPrefs::beach},
    {KW_distance, &InvasionPrefs::distance},
    {KW_max_distance, &InvasionPrefs::max_distance},
    {KW_max_staging_distance, &InvasionPrefs::max_staging_distance},
    {KW_pocket, &InvasionPrefs::pocket},
    {KW_island, &InvasionPrefs::island},
    {KW_enemy, &InvasionPrefs::enemy},
    {KW_adjacentenemy, &InvasionPrefs::adjacentenemy},
    {KW_air_base, &InvasionPrefs::air_base},
    {KW_naval_base, &InvasionPrefs::naval_base},
    {KW_air_support, &InvasionPrefs::air_support},
};

}  // namespace

// Searches in list order, so with the entries 5 = 10 and 5 = 30 province 5 gives 10. A result of 0
// can also be a value stored as 0, so it does not prove that the province is absent.
int32_t InvasionPrefs::GetTargetValue(int32_t province) const {
  for (const ProvinceTarget& t : targets)
    if (t.province == province) return t.value;
  return 0;
}

int32_t InvasionPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    if (float* f = FieldOf(*this, kFloats, key)) {
      *f = Float(value);
      return;
    }
    switch (key) {
      case KW_invasion: invasion = YesNo(value); return;
      case KW_ignore: ignore = YesNo(value); return;
      case KW_help_allies: help_allies = YesNo(value); return;
      // Both lists are read only from a value that opens a block; a plain value leaves them
      // unchanged.
      case KW_staging_province: if (OpensBlock(value)) ReadProvinceIds(reader, staging_provinces); return;
      case KW_target: if (OpensBlock(value)) ReadProvinceTargets(reader, targets); return;
      case KW_redirect:
        // Any other word leaves the choice as it was.
        if (value.id == KW_priority) redirect = kPriority;
        else if (value.id == KW_nearest) redirect = kNearest;
        else if (value.id == KW_home) redirect = kHome;
        return;
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
}

template <class Sink>
void InvasionPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  for (const auto& f : kFloats) AddFloat(block, f.key, this->*f.field);
  AddYesNo(block, KW_ignore, ignore);
  AddYesNo(block, KW_invasion, invasion);
  AddYesNo(block, KW_help_allies, help_allies);
  // Nearest is the fallback: a redirect that is neither kHome nor kPriority is written as that
  // word, so the key always appears with one of the three words the reader knows.
  const uint32_t word = redirect == kHome ? KW_home : redirect == kPriority ? KW_priority : KW_nearest;
  block->AddWord(KW_redirect, word);
  if (!staging_provinces.empty()) AddInts(block, KW_staging_province, staging_provinces);
  if (!targets.empty()) AddProvinceTargets(block, KW_target, targets);
}

void InvasionPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void InvasionPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
