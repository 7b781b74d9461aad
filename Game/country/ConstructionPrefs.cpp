#include "country/ConstructionPrefs.h"

#include "core/KeywordIds.h"
#include "core/List.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

using namespace prefs;

namespace {

// Fields whose value is a word: atwar after radar_station stores 2. They are int32_t like those of
// kInts, but need their own table because Read converts them through BuildConditionFromKeyword.
constexpr FieldKey<ConstructionPrefs, int32_t> kConditions[] = {
    {KW_AA_batteries, &ConstructionPrefs::AA_batteries},
    {KW_coastal_fort, &ConstructionPrefs::coastal_fort},
    {KW_radar_station, &ConstructionPrefs::radar_station},
    {KW_air_base, &ConstructionPrefs::air_base},
    {KW_naval_base, &ConstructionPrefs::naval_base},
    {KW_nuclear_reactor, &ConstructionPrefs::nuclear_reactor},
    {KW_rocket_test, &ConstructionPrefs::rocket_test},
    {KW_land_fort, &ConstructionPrefs::land_fort},
};

constexpr FieldKey<ConstructionPrefs, int32_t> kInts[] = {
    {KW_transports, &ConstructionPrefs::transports},
    {KW_escorts, &ConstructionPrefs::escorts},
    {KW_max_AA_level, &ConstructionPrefs::max_AA_level},
    {KW_max_coastal_level, &ConstructionPrefs::max_coastal_level},
    {KW_max_radar, &ConstructionPrefs::max_radar},
    {KW_max_air_base, &ConstructionPrefs::max_air_base},
    {KW_max_naval_base, &ConstructionPrefs::max_naval_base},
    {KW_max_nuclear, &ConstructionPrefs::max_nuclear},
    {KW_nuclear_reactor_prov, &ConstructionPrefs::nuclear_reactor_prov},
    {KW_max_rocket, &ConstructionPrefs::max_rocket},
    {KW_rocket_test_prov, &ConstructionPrefs::rocket_test_prov},
    {KW_max_land_level, &ConstructionPrefs::max_land_level},
    {KW_force_ic_until, &ConstructionPrefs::force_ic_until},
    {KW_ic_end_year, &ConstructionPrefs::ic_end_year},
};

constexpr FieldKey<ConstructionPrefs, std::vector<int32_t>> kProvinces[] = {
    {KW_AA_provs, &ConstructionPrefs::AA_provs},
    {KW_coastal_fort_provs, &ConstructionPrefs::coastal_fort_provs},
    {KW_radar_provs, &ConstructionPrefs::radar_provs},
    {KW_air_base_provs, &ConstructionPrefs::air_base_provs},
    {KW_naval_base_provs, &ConstructionPrefs::naval_base_provs},
    {KW_fort_provs, &ConstructionPrefs::fort_provs},
    {KW_IC_provs, &ConstructionPrefs::IC_provs},
};

// fort_borders keeps the place of a tag the table lacks, and its name, which is written back.
void ReadBorderTags(ScriptReader& reader, std::vector<uint32_t>& list, std::vector<std::string>& names) {
  List<uint32_t> read;
  names.clear();
  reader.ReadTagList(read, &names);
  list.clear();
  for (ListNode<uint32_t>* n = read.GetHead(); n; n = n->next)
    if (!n->deleted) list.push_back(n->value);
}

}  // namespace

BuildCondition BuildConditionFromKeyword(uint32_t keyword) {
  switch (keyword) {
    case KW_yes: return kBuildAlways;
    case KW_atwar: return kBuildAtWar;
    case KW_not_atwar: return kBuildNotAtWar;
    default: return kBuildNever;
  }
}

// Together with BuildConditionFromKeyword this settles odd input: an unknown word is read as
// kBuildNever and comes back as no.
uint32_t BuildConditionToKeyword(int32_t condition) {
  switch (condition) {
    case kBuildAlways: return KW_yes;
    case kBuildAtWar: return KW_atwar;
    case kBuildNotAtWar: return KW_not_atwar;
    default: return KW_no;
  }
}

int32_t ConstructionPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    if (int32_t* f = FieldOf(*this, kConditions, key)) {
      *f = BuildConditionFromKeyword(value.id);
      return;
    }
    if (int32_t* f = FieldOf(*this, kInts, key)) {
      *f = Int(value);
      return;
    }
    if (std::vector<int32_t>* list = FieldOf(*this, kProvinces, key)) {
      if (OpensBlock(value)) AppendProvinceIds(reader, *list);
      return;
    }
    switch (key) {
      case KW_max_factor: max_factor = Float(value); return;
      case KW_ic_at_war: ic_at_war = YesNo(value); return;
      case KW_fort_borders:
        if (OpensBlock(value)) ReadBorderTags(reader, fort_borders, fort_border_names);
        return;
      default: reader.ReportParseError("unknown lhs in construction prefs");
    }
  });
}

template <class Sink>
void ConstructionPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  auto condition = [&](uint32_t key, int32_t value) { block->AddWord(key, BuildConditionToKeyword(value)); };
  auto kind = [&](uint32_t key, int32_t value, uint32_t levelKey, int32_t level, uint32_t listKey,
                  const std::vector<int32_t>& list) {
    condition(key, value);
    AddInt(block, levelKey, level);
    AddInts(block, listKey, list);
  };
  AddFloat(block, KW_max_factor, max_factor);
  AddInt(block, KW_transports, transports);
  AddInt(block, KW_escorts, escorts);
  kind(KW_AA_batteries, AA_batteries, KW_max_AA_level, max_AA_level, KW_AA_provs, AA_provs);
  kind(KW_coastal_fort, coastal_fort, KW_max_coastal_level, max_coastal_level, KW_coastal_fort_provs,
       coastal_fort_provs);
  kind(KW_radar_station, radar_station, KW_max_radar, max_radar, KW_radar_provs, radar_provs);
  kind(KW_air_base, air_base, KW_max_air_base, max_air_base, KW_air_base_provs, air_base_provs);
  kind(KW_naval_base, naval_base, KW_max_naval_base, max_naval_base, KW_naval_base_provs, naval_base_provs);
  condition(KW_land_fort, land_fort);
  AddInt(block, KW_max_land_level, max_land_level);
  AddTags(block, KW_fort_borders, fort_borders, &fort_border_names);
  AddInts(block, KW_fort_provs, fort_provs);
  condition(KW_nuclear_reactor, nuclear_reactor);
  AddInt(block, KW_max_nuclear, max_nuclear);
  if (nuclear_reactor_prov > 0) AddInt(block, KW_nuclear_reactor_prov, nuclear_reactor_prov);
  condition(KW_rocket_test, rocket_test);
  AddInt(block, KW_max_rocket, max_rocket);
  if (rocket_test_prov > 0) AddInt(block, KW_rocket_test_prov, rocket_test_prov);
  AddYesNo(block, KW_ic_at_war, ic_at_war);
  AddInt(block, KW_force_ic_until, force_ic_until);
  AddInt(block, KW_ic_end_year, ic_end_year);
  AddInts(block, KW_IC_provs, IC_provs);
}

void ConstructionPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void ConstructionPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
