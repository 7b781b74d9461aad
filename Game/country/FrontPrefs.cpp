/*
 * Reads the front block entry by entry into the fields of a FrontPrefs and writes them back in a
 * fixed order. Two tables pair float keys with their fields and serve both directions, so a float
 * added to a table is read and written without further code. Integers, distribution words and
 * lists have their own cases in the reader and their own lines in the writer, and these must be
 * kept in step by hand. A key the block does not hold leaves its field at the value it had before
 * the read.
 */
#include "country/FrontPrefs.h"

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

using namespace prefs;

namespace {

// The first run of floats in the order they are written.
constexpr FieldKey<FrontPrefs, float> kFloats[] = {
    {KW_strength, &FrontPrefs::strength},
    {KW_organisation, &FrontPrefs::organisation},
    {KW_dig_in, &FrontPrefs::dig_in},
    {KW_soft_attack, &FrontPrefs::soft_attack},
    {KW_hard_attack, &FrontPrefs::hard_attack},
    {KW_ground_defense, &FrontPrefs::ground_defense},
    {KW_support_defense_prop, &FrontPrefs::support_defense_prop},
    {KW_river, &FrontPrefs::river},
    {KW_frozen_attack, &FrontPrefs::frozen_attack},
    {KW_snow_attack, &FrontPrefs::snow_attack},
    {KW_blizzard_attack, &FrontPrefs::blizzard_attack},
    {KW_storm_attack, &FrontPrefs::storm_attack},
    {KW_muddy_attack, &FrontPrefs::muddy_attack},
    {KW_largefort, &FrontPrefs::largefort},
    {KW_smallfort, &FrontPrefs::smallfort},
    {KW_occupied, &FrontPrefs::occupied},
    {KW_owned, &FrontPrefs::owned},
    {KW_jungle_attack, &FrontPrefs::jungle_attack},
    {KW_mountain_attack, &FrontPrefs::mountain_attack},
    {KW_swamp_attack, &FrontPrefs::swamp_attack},
    {KW_forest_attack, &FrontPrefs::forest_attack},
    {KW_hill_attack, &FrontPrefs::hill_attack},
    {KW_urban_attack, &FrontPrefs::urban_attack},
};

// The second run, written after the two integers.
constexpr FieldKey<FrontPrefs, float> kOdds[] = {
    {KW_reserve_prop, &FrontPrefs::reserve_prop},
    {KW_panic_ratio_vs_ai, &FrontPrefs::panic_ratio_vs_ai},
    {KW_panic_ratio_vs_human, &FrontPrefs::panic_ratio_vs_human},
    {KW_base_attack_odds, &FrontPrefs::base_attack_odds},
    {KW_min_attack_odds, &FrontPrefs::min_attack_odds},
    {KW_max_attack_odds, &FrontPrefs::max_attack_odds},
    {KW_reinforce_odds, &FrontPrefs::reinforce_odds},
    {KW_withdraw_odds, &FrontPrefs::withdraw_odds},
};

// Offensive has no case of its own: it shares the default with every word not listed here. An
// unknown word therefore sets kOffensive and does not keep the earlier choice.
int32_t DistributionOf(uint32_t word) {
  switch (word) {
    case KW_even: return FrontPrefs::kEven;
    case KW_reactive: return FrontPrefs::kReactive;
    case KW_defensive: return FrontPrefs::kDefensive;
    case KW_op_defensive: return FrontPrefs::kOpDefensive;
    default: return FrontPrefs::kOffensive;
  }
}

// The reverse of DistributionOf, with the same fallback: a mode outside 0..4, say 7, is written as
// offensive and reads back as kOffensive, 3.
uint32_t DistributionWord(int32_t mode) {
  switch (mode) {
    case FrontPrefs::kEven: return KW_even;
    case FrontPrefs::kReactive: return KW_reactive;
    case FrontPrefs::kDefensive: return KW_defensive;
    case FrontPrefs::kOpDefensive: return KW_op_defensive;
    default: return KW_offensive;
  }
}

}  // namespace

int32_t FrontPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    // FieldOf gives null for a key its table lacks, so the second table is searched only after the
    // first has failed, and the switch below sees only keys found in neither.
    float* f = FieldOf(*this, kFloats, key);
    if (!f) f = FieldOf(*this, kOdds, key);
    if (f) {
      *f = Float(value);
      return;
    }
    // The three list keys read on only when their value opens a block. With a plain value the
    // entry is accepted without an error and the list stays as it was.
    const bool block = OpensBlock(value);
    switch (key) {
      case KW_enemy_reinf_days: enemy_reinf_days = Int(value); return;
      case KW_recklessness:
        // A level outside 0..3 leaves the one there was.
        if (const int32_t level = Int(value); level >= 0 && level <= 3) recklessness = level;
        return;
      case KW_distrib_vs_ai: distrib_vs_ai = DistributionOf(value.id); return;
      case KW_distrib_vs_human: distrib_vs_human = DistributionOf(value.id); return;
      case KW_province_priorities: if (block) ReadProvinceRatios(reader, province_priorities); return;
      case KW_enemy_handicap: if (block) ReadCountryValues(reader, enemy_handicap); return;
      case KW_passivity: if (block) ReadCountryValues(reader, passivity); return;
      default: reader.ReportParseError("unknown lhs in frontprefs");
    }
  });
}

template <class Sink>
void FrontPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  for (const auto& f : kFloats) AddFloat(block, f.key, this->*f.field);
  // These two integers stand between the float runs, which is why the floats are split into two
  // tables.
  AddInt(block, KW_recklessness, recklessness);
  AddInt(block, KW_enemy_reinf_days, enemy_reinf_days);
  for (const auto& f : kOdds) AddFloat(block, f.key, this->*f.field);
  block->AddWord(KW_distrib_vs_ai, DistributionWord(distrib_vs_ai));
  block->AddWord(KW_distrib_vs_human, DistributionWord(distrib_vs_human));
  AddCountryValues(block, KW_enemy_handicap, enemy_handicap);
  AddCountryValues(block, KW_passivity, passivity);
  AddProvinceRatios(block, KW_province_priorities, province_priorities);
}

// Both overrides instantiate the template here, where its body is visible, so the two sinks get
// the same entries in the same order.
void FrontPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void FrontPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
