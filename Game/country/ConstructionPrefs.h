#pragma once
// The construction block of the preferences: which installations the production agent
// builds, up to which level, where, and under which state of war; its budget and how long
// it builds industry.
#include <cstdint>
#include <string>
#include <vector>

#include "country/PrefsBlock.h"

// When a kind of installation may be built.
enum BuildCondition : int32_t {
  kBuildAlways = 0,  // yes
  kBuildNever = 1,   // no
  kBuildAtWar = 2,
  kBuildNotAtWar = 3,
};

// yes, no, atwar, not_atwar; any other word never.
BuildCondition BuildConditionFromKeyword(uint32_t keyword);
// Any other number as no.
uint32_t BuildConditionToKeyword(int32_t condition);

class ConstructionPrefs : public PrefsBlock {
 public:
  // After the block's opening brace, up to and including its closing one. 0. A key read
  // again replaces a number and fort_borders; the other province lists grow.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;

  float max_factor = 0.2f;
  int32_t transports = -1;
  int32_t escorts = -1;
  int32_t AA_batteries = kBuildNever;
  int32_t max_AA_level = 10;
  std::vector<int32_t> AA_provs;
  int32_t coastal_fort = kBuildNever;
  int32_t max_coastal_level = 5;
  std::vector<int32_t> coastal_fort_provs;
  int32_t radar_station = kBuildNever;
  int32_t max_radar = 5;
  std::vector<int32_t> radar_provs;
  int32_t air_base = kBuildNever;
  int32_t max_air_base = 5;
  std::vector<int32_t> air_base_provs;
  int32_t naval_base = kBuildNever;
  int32_t max_naval_base = 5;
  std::vector<int32_t> naval_base_provs;
  int32_t nuclear_reactor = kBuildNever;
  int32_t max_nuclear = 10;
  int32_t nuclear_reactor_prov = 0;
  int32_t rocket_test = kBuildNever;
  int32_t max_rocket = 10;
  int32_t rocket_test_prov = 0;
  int32_t land_fort = kBuildNever;
  std::vector<uint32_t> fort_borders;  // country indexes; 0 for a tag not in the table
  // The names of the fort_borders entries at 0 as the block wrote them, in order: written back
  // as they stand, so that a block read and written keeps its text.
  std::vector<std::string> fort_border_names;
  int32_t max_land_level = 5;
  std::vector<int32_t> fort_provs;
  uint8_t ic_at_war = 1;
  int32_t force_ic_until = 1900;
  int32_t ic_end_year = 1946;
  std::vector<int32_t> IC_provs;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
