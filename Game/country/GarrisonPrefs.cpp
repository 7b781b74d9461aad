/*
 * Reads the garrison block into a GarrisonPrefs and writes it back, with tables of integer and
 * float keys shared by both directions. The reader looks a key up in the tables first and turns to
 * its switch for the yes/no value and the lists. The writer does not follow the tables straight
 * through: it picks some entries out by name and loops over the rest by index, so the position of
 * an entry in its table matters.
 */
#include "country/GarrisonPrefs.h"

#include <iterator>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

using namespace prefs;

namespace {

// In the order they are written, after the first three keys.
constexpr FieldKey<GarrisonPrefs, int32_t> kInts[] = {
    {KW_beach, &GarrisonPrefs::beach},
    {KW_reserves, &GarrisonPrefs::reserves},
    {KW_capital, &GarrisonPrefs::capital},
    {KW_human_border, &GarrisonPrefs::human_border},
    {KW_war_target, &GarrisonPrefs::war_target},
    {KW_opposing_alliance, &GarrisonPrefs::opposing_alliance},
    {KW_claim_threat, &GarrisonPrefs::claim_threat},
    {KW_unstable_border, &GarrisonPrefs::unstable_border},
    {KW_home_peace_cap, &GarrisonPrefs::home_peace_cap},
};

// The first two entries are written by name ahead of the integers, and the writer's loop starts at
// the third. A new float belongs after them.
constexpr FieldKey<GarrisonPrefs, float> kFloats[] = {
    {KW_key_point_prio_mult, &GarrisonPrefs::key_point_prio_mult},
    {KW_revolt_risk_mult, &GarrisonPrefs::revolt_risk_mult},
    {KW_war_zone_odds, &GarrisonPrefs::war_zone_odds},
    {KW_home_multiplier, &GarrisonPrefs::home_multiplier},
    {KW_overseas_multiplier, &GarrisonPrefs::overseas_multiplier},
};

}  // namespace

// The ignore list and the plain numbers keep their values.
void GarrisonPrefs::Clear() {
  country_priorities.clear();
  province_priorities.clear();
  area_multiplier.clear();
}

int32_t GarrisonPrefs::Read(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Keep, [&] {
    const Token& value = reader.value;
    const uint32_t key = reader.key.id;
    if (int32_t* f = FieldOf(*this, kInts, key)) {
      *f = Int(value);
      return;
    }
    if (float* f = FieldOf(*this, kFloats, key)) {
      *f = Float(value);
      return;
    }
    // A list key with a plain value is accepted but changes nothing.
    const bool block = OpensBlock(value);
    switch (key) {
      case KW_defend_overseas_beaches: defend_overseas_beaches = YesNo(value); return;
      case KW_country_priorities: if (block) ReadCountryValues(reader, country_priorities); return;
      case KW_province_priorities: if (block) ReadProvinceTargets(reader, province_priorities); return;
      case KW_area_multiplier: if (block) ReadProvinceRatios(reader, area_multiplier); return;
      case KW_ignore: if (block) ReadProvinceIds(reader, ignore); return;
      default: reader.ReportParseError("unknown lhs in garrisonprefs");
    }
  });
}

template <class Sink>
void GarrisonPrefs::WriteTo(Sink& record) const {
  Sink* block = &record;
  AddYesNo(block, KW_defend_overseas_beaches, defend_overseas_beaches);
  AddFloat(block, KW_key_point_prio_mult, key_point_prio_mult);
  AddFloat(block, KW_revolt_risk_mult, revolt_risk_mult);
  // Stops one short of the end: the last of the nine integers, home_peace_cap, is written by name
  // after the floats. An integer appended behind it in the table would be left out here, and
  // home_peace_cap would be written twice.
  for (size_t i = 0; i + 1 < std::size(kInts); ++i) AddInt(block, kInts[i].key, this->*kInts[i].field);
  for (size_t i = 2; i < std::size(kFloats); ++i) AddFloat(block, kFloats[i].key, this->*kFloats[i].field);
  AddInt(block, KW_home_peace_cap, home_peace_cap);
  AddCountryValues(block, KW_country_priorities, country_priorities);
  AddProvinceTargets(block, KW_province_priorities, province_priorities);
  AddProvinceRatios(block, KW_area_multiplier, area_multiplier);
  AddInts(block, KW_ignore, ignore);
}

void GarrisonPrefs::WriteRecord(ScriptChildSink& record) const { WriteTo(record); }
void GarrisonPrefs::WriteValues(WrittenValues& values) const { WriteTo(values); }
