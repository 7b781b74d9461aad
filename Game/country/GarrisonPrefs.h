#pragma once
// The garrison block of the preferences: how the garrison planner rates provinces and
// neighbours when it spreads its garrison divisions.
#include <cstdint>
#include <vector>

#include "country/PrefsBlock.h"

class GarrisonPrefs : public PrefsBlock {
 public:
  // After the block's opening brace, up to and including its closing one. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  // Empties the three lists of pairs.
  void Clear();

  uint8_t defend_overseas_beaches = 0;
  float key_point_prio_mult = 0.0f;
  float revolt_risk_mult = 0.0f;
  int32_t reserves = 20;
  int32_t beach = 50;
  int32_t capital = 100;
  int32_t human_border = 200;
  int32_t war_target = 100;
  int32_t opposing_alliance = 100;
  int32_t claim_threat = 100;
  int32_t unstable_border = 50;
  std::vector<int32_t> ignore;  // province ids
  std::vector<CountryValue> country_priorities;
  std::vector<ProvinceTarget> province_priorities;
  float war_zone_odds = 2.0f;
  float home_multiplier = 0.5f;
  float overseas_multiplier = 0.3333f;
  int32_t home_peace_cap = 10000;
  std::vector<ProvinceRatio> area_multiplier;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
