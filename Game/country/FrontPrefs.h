#pragma once
// The front block of the preferences: how the land fronts judge their attacks and spread
// their divisions, per province and per enemy.
#include <cstdint>
#include <vector>

#include "country/PrefsBlock.h"

class FrontPrefs : public PrefsBlock {
 public:
  // How a front spreads its divisions.
  static constexpr int32_t kEven = 0, kReactive = 1, kDefensive = 2, kOffensive = 3, kOpDefensive = 4;

  // After the block's opening brace, up to and including its closing one. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;

  int32_t enemy_reinf_days = 6;
  float strength = 1.0f;
  float organisation = 1.0f;
  float dig_in = 1.0f;
  float soft_attack = 1.0f;
  float hard_attack = 1.0f;
  float ground_defense = 1.0f;
  float river = 1.0f;
  float frozen_attack = 1.0f;
  float snow_attack = 1.0f;
  float blizzard_attack = 1.0f;
  float storm_attack = 1.0f;
  float muddy_attack = 1.0f;
  float largefort = 1.0f;
  float smallfort = 1.0f;
  float occupied = 0.8f;
  float owned = 0.5f;
  float jungle_attack = 1.0f;
  float mountain_attack = 1.0f;
  float swamp_attack = 1.0f;
  float forest_attack = 1.0f;
  float hill_attack = 1.0f;
  float urban_attack = 1.0f;
  float support_defense_prop = 0.33f;
  float reserve_prop = 0.2f;
  float panic_ratio_vs_ai = 3.0f;
  float panic_ratio_vs_human = 2.0f;
  float base_attack_odds = 2.5f;
  float min_attack_odds = 1.0f;
  float max_attack_odds = 3.0f;
  float reinforce_odds = 1.0f;
  float withdraw_odds = 0.5f;
  int32_t recklessness = 1;  // 0..3
  int32_t distrib_vs_ai = kOpDefensive;
  int32_t distrib_vs_human = kOpDefensive;
  std::vector<ProvinceRatio> province_priorities;
  std::vector<CountryValue> enemy_handicap;  // days after a war's start
  std::vector<CountryValue> passivity;       // percent

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
