/*
 * Reads the computer opponent's preferences from a script block, writes them back and copies them
 * from another set. Reading tries a field's keyword against the three tables of plain values, then
 * the country lists, then the nested blocks. Writing goes through one template whatever the sink,
 * in an order fixed by its statements and not by the tables. What was written may be kept between
 * saves, and copying other values over the object discards it.
 */
#include "country/AIPreferences.h"

#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"
#include "country/BomberPrefs.h"
#include "country/CountryTag.h"
#include "data/Technology.h"

using namespace prefs;

namespace {

// The technology weights by category, and the order they are written in.
constexpr uint32_t kTechKeys[AIPreferences::kTechCategories] = {
    KW_infantry, KW_armor, KW_naval, KW_aircraft, KW_industry, KW_land_doctrines, KW_secret_weapons,
    KW_naval_doctrines, KW_air_doctrines};
// Indices into kTechKeys, starting with armor, infantry and industry. Each index from 0 to 8 must
// appear once: a repeated one would write its weight twice and leave another out.
constexpr int kTechWriteOrder[AIPreferences::kTechCategories] = {1, 0, 4, 3, 2, 5, 6, 8, 7};

// These tables serve reading alone: a value added to one also needs its line in WriteTo, at the
// place it should have in the written block.
constexpr FieldKey<AIPreferences, float> kFloats[] = {
    {KW_desperation, &AIPreferences::desperation},
    {KW_neutrality, &AIPreferences::neutrality},
    {KW_reinforcement, &AIPreferences::reinforcement},
    {KW_upgrading, &AIPreferences::upgrading},
    {KW_max_front_ratio, &AIPreferences::max_front_ratio},
    {KW_max_garrison_prop, &AIPreferences::max_garrison_prop},
    {KW_min_garrison_prop, &AIPreferences::min_garrison_prop},
    {KW_max_redeploying, &AIPreferences::max_redeploying},
    {KW_max_fuel_offensive, &AIPreferences::max_fuel_offensive},
    {KW_exp_force_ratio, &AIPreferences::exp_force_ratio},
};

constexpr FieldKey<AIPreferences, uint8_t> kFlags[] = {
    {KW_switch, &AIPreferences::switch_},
    {KW_ferocity, &AIPreferences::ferocity},
    {KW_evac_islands, &AIPreferences::evac_islands},
    {KW_use_offensive_supply, &AIPreferences::use_offensive_supply},
};

constexpr FieldKey<AIPreferences, int32_t> kInts[] = {
    {KW_claim_acceptance, &AIPreferences::claim_acceptance},
    {KW_war, &AIPreferences::war},
    {KW_strat_redeploy_threshold, &AIPreferences::strat_redeploy_threshold},
};

}  // namespace

void AIPreferences::AssignValues(const AIPreferences& other) {
  if (this == &other) return;
  // The cast limits the copy to the AIPreferenceValues part; whatever AIPreferences itself adds
  // has to be carried over by hand.
  static_cast<AIPreferenceValues&>(*this) = other;
  // Set again, so that whoever read the types' date looks at it anew.
  air_marshal.SetTaskForceTypesDate(other.air_marshal.GetTaskForceTypesDate());
  localFlags.AssignFrom(other.localFlags);
  // The kept record was built from the old values; without this the next save could write them
  // again.
  written_.Forget();
}

// The first entry for the country wins, and a country with none gets the general ratio: with the
// single entry {5, 0.4}, country 5 gets 0.4 and country 6 gets max_front_ratio.
float AIPreferences::GetMaxFrontRatio(uint32_t country) const {
  for (const CountryRatio& e : max_front_ratios)
    if (e.country == country) return e.ratio;
  return max_front_ratio;
}

// Reads one entry per call and returns true to be called again. Each true has used up at least one
// token and the end of the file gives false, so the caller's loop ends even when the closing brace
// is missing.
bool AIPreferences::ReadCountryList(ScriptReader& reader, std::vector<CountryValue>& list) {
  ScriptFile* file = reader.file;
  const uint32_t next = file->Peek().id;
  if (next == TOK_CLOSE_BRACE) {
    file->Next();
    return false;
  }
  if (next == TOK_END || !file->Next()) return false;
  // An unknown tag adds nothing; what follows it is read as entries of its own.
  const uint32_t country = FindCountryByTag(file->current.text);
  if (country == 0) return true;
  // A bare tag counts as 1: a tag followed by = 3 is stored with 3, one without the equals sign
  // with 1, as is one whose value cannot be read.
  CountryValue entry{country, 1};
  if (file->Peek().id == TOK_EQUALS) {
    file->Next();
    if (file->Next()) entry.value = TextToInt(file->current.text);
  }
  list.push_back(entry);
  return true;
}

// Fields absent from the block keep the values they had, so reading over filled preferences merges
// into them. The result is 0 whatever was found.
int32_t AIPreferences::Read(ScriptReader& reader) {
  // Read and dropped: the block changes nothing.
  BomberPrefs bomber;
  reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    if (float* f = FieldOf(*this, kFloats, key)) {
      *f = Float(value);
      return;
    }
    if (uint8_t* f = FieldOf(*this, kFlags, key)) {
      *f = YesNo(value);
      return;
    }
    if (int32_t* f = FieldOf(*this, kInts, key)) {
      *f = Int(value);
      return;
    }
    std::vector<CountryValue>* countries = key == KW_combat       ? &combat
                                           : key == KW_resistance ? &resistance
                                           : key == KW_befriend   ? &befriend
                                           : key == KW_protect    ? &protect
                                                                  : nullptr;
    if (countries) {
      // A second block for the same key replaces the first, and a value that is not a block leaves
      // the list empty.
      countries->clear();
      if (OpensBlock(value))
        while (ReadCountryList(reader, *countries)) {
        }
      return;
    }
    // Nested readers take the tokens of their own block, so they start only if the value opened
    // one; otherwise they would swallow the fields that follow. A known key with a plain value is
    // passed over without an error.
    const bool block = OpensBlock(value);
    switch (key) {
      case KW_demand_claims: if (block) ReadTags(reader, demand_claims); return;
      case KW_liberate: if (block) ReadTags(reader, liberate); return;
      case KW_no_exp_forces_to: if (block) ReadTags(reader, no_exp_forces_to); return;
      case KW_target: if (block) ReadProvinceTargets(reader, target); return;
      case KW_max_front_ratios: if (block) ReadCountryRatios(reader, max_front_ratios); return;
      case KW_exp_force_ratios: if (block) ReadCountryRatios(reader, exp_force_ratios); return;
      case KW_flags: if (block) localFlags.Read(reader); return;
      case KW_invasion: if (block) invasion.Read(reader); return;
      case KW_bomber: if (block) bomber.Read(reader); return;
      case KW_trade: if (block) trade.Read(reader); return;
      case KW_tech_sharing: if (block) tech_sharing.Read(reader); return;
      case KW_admiral: if (block) admiral.Read(reader); return;
      case KW_technology: if (block) ReadTechnology(reader); return;
      case KW_leader_ratio: if (block) leader_ratio.Read(reader); return;
      case KW_air_marshal: if (block) air_marshal.Read(reader); return;
      case KW_garrison: if (block) garrison.Read(reader); return;
      case KW_military: if (block) military.Read(reader); return;
      case KW_upgrade: if (block) upgrade.Read(reader); return;
      case KW_front: if (block) front.Read(reader); return;
      case KW_construction: if (block) construction.Read(reader); return;
      case KW_spyprefs: if (block) spyprefs.Read(reader); return;
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
  return 0;
}

int32_t AIPreferences::ReadTechnology(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    // technology[i] and kTechKeys[i] go together by index, so reordering the keys means changing
    // kTechWriteOrder as well.
    for (int i = 0; i < kTechCategories; ++i)
      if (key == kTechKeys[i]) {
        // Whole weights: the fraction is dropped.
        technology[i] = static_cast<float>(Int(value));
        return;
      }
    const bool block = OpensBlock(value);
    switch (key) {
      case KW_endgoal: if (block) ReadIds(reader, kTechIdType, endgoals); return;
      case KW_preference: if (block) ReadIds(reader, kTechIdType, preferred_techs); return;
      case KW_ignore: if (block) ReadIds(reader, kTechIdType, ignored_techs); return;
      default: reader.ReportParseError("ai-prefs : Unexpected field");
    }
  });
}

namespace {

// Shared by WriteTechnology, which builds a block of its own, and WriteTo, which nests the same
// contents, so the two cannot drift apart. Empty lists get no key.
template <class Sink>
void WriteTechnologyRecord(const AIPreferences& p, Sink& record) {
  Sink* block = &record;
  if (!p.endgoals.empty()) AddIds(block, KW_endgoal, p.endgoals);
  if (!p.preferred_techs.empty()) AddIds(block, KW_preference, p.preferred_techs);
  if (!p.ignored_techs.empty()) AddIds(block, KW_ignore, p.ignored_techs);
  for (int i : kTechWriteOrder) AddFloat(block, kTechKeys[i], p.technology[i]);
}

}  // namespace

ScriptBlockNode* AIPreferences::WriteTechnology() const {
  return BlockOf([this](ScriptChildSink& record) { WriteTechnologyRecord(*this, record); });
}

// The order of the statements is the order of the written block. One body serves every sink, so
// WriteRecord and WriteValues make the same sequence of calls and a field added here reaches both.
template <class Sink>
void AIPreferences::WriteTo(Sink& record) const {
  // The records kept apart from the block: fetched now, written after the rest of its front.
  for (const auto& r : spyprefs.records) __builtin_prefetch(r.get());
  // A prefetch is a hint to the processor: it changes no result and does not fault on a null
  // pointer, so an empty slot does no harm.
  for (const auto& t : air_marshal.taskForceTypes) __builtin_prefetch(t.get());
  Sink* block = &record;
  AddYesNo(block, KW_switch, switch_);
  AddFlags(block, KW_flags, localFlags);
  AddFloat(block, KW_max_front_ratio, max_front_ratio);
  AddCountryRatios(block, KW_max_front_ratios, max_front_ratios);
  AddFloat(block, KW_max_garrison_prop, max_garrison_prop);
  AddFloat(block, KW_min_garrison_prop, min_garrison_prop);
  AddYesNo(block, KW_evac_islands, evac_islands);
  AddYesNo(block, KW_use_offensive_supply, use_offensive_supply);
  AddFloat(block, KW_neutrality, neutrality);
  AddInt(block, KW_war, war);
  AddYesNo(block, KW_ferocity, ferocity);
  AddFloat(block, KW_reinforcement, reinforcement);
  AddFloat(block, KW_upgrading, upgrading);
  AddFloat(block, KW_desperation, desperation);
  AddRecord(block, KW_spyprefs, spyprefs);
  AddInt(block, KW_strat_redeploy_threshold, strat_redeploy_threshold);
  AddFloat(block, KW_max_redeploying, max_redeploying);
  AddFloat(block, KW_max_fuel_offensive, max_fuel_offensive);
  // An empty list is left out together with its key. Reading such a block back does not touch the
  // list, so it ends up empty only if it was empty before.
  if (!combat.empty()) AddCountryValues(block, KW_combat, combat);
  if (!resistance.empty()) AddCountryValues(block, KW_resistance, resistance);
  if (!protect.empty()) AddCountryValues(block, KW_protect, protect);
  if (!befriend.empty()) AddCountryValues(block, KW_befriend, befriend);
  if (!demand_claims.empty()) AddTags(block, KW_demand_claims, demand_claims);
  AddInt(block, KW_claim_acceptance, claim_acceptance);
  if (!liberate.empty()) AddTags(block, KW_liberate, liberate);
  if (!target.empty()) AddProvinceTargets(block, KW_target, target);
  AddFloat(block, KW_exp_force_ratio, exp_force_ratio);
  AddCountryRatios(block, KW_exp_force_ratios, exp_force_ratios);
  if (!no_exp_forces_to.empty()) AddTags(block, KW_no_exp_forces_to, no_exp_forces_to);
  AddRecord(block, KW_admiral, admiral);
  AddRecord(block, KW_trade, trade);
  AddRecord(block, KW_tech_sharing, tech_sharing);
  AddRecord(block, KW_invasion, invasion);
  AddRecord(block, KW_air_marshal, air_marshal);
  AddRecord(block, KW_garrison, garrison);
  AddRecord(block, KW_military, military);
  AddRecord(block, KW_front, front);
  AddRecord(block, KW_construction, construction);
  // The parameter is auto because the nested sink's type depends on the sink WriteTo was given.
  block->AddBlock(KW_technology, [this](auto& technology) { WriteTechnologyRecord(*this, technology); });
  AddRecord(block, KW_leader_ratio, leader_ratio);
}

void AIPreferences::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void AIPreferences::WriteValues(WrittenValues& values) const { WriteTo(values); }

// Writes the same contents as WriteRecord, but under a key in the parent and by way of written_,
// which AssignValues forgets when the values are replaced.
void AIPreferences::WriteKeptRecord(ScriptChildSink& parent, uint32_t key) const {
  // Kept for the next save: preferences seldom change between two.
  parent.AddKeptRecord(key, written_, [this](auto& sink) { WriteTo(sink); });
}
