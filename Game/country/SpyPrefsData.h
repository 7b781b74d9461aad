#pragma once
// One espionage target of the preferences: a country, or home with home_defence, how
// strongly it is chosen, how many spies are wanted there and which actions are favoured.
#include <cstdint>

#include "country/PrefsBlock.h"

class SpyPrefsData : public PrefsBlock {
 public:
  // After the block's opening brace, up to and including its closing one. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;

  uint32_t country = 0;  // 0 for a tag not in the table
  float country_priorities = 0.0f;
  float NumberOfSpies = 0.0f;
  float min_number_of_spies = 0.0f;
  float steal_blueprint = 0.0f;
  float minister_assassination = 0.0f;
  float send_spy = 0.0f;
  float smear_campaign = 0.0f;
  float coup = 0.0f;
  float sabotage_industry = 0.0f;
  float nuclear_sabotage = 0.0f;
  float found_partisans = 0.0f;
  float massmedia = 0.0f;
  float disrupt_techteam = 0.0f;
  float counter_espionage = 0.0f;
  uint8_t home_defence = 0;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
