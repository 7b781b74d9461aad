#pragma once
// The admiral block of the preferences: when fleets go home, how many attack fleets, where
// core fleets station, which bases and targets, which sea areas are left alone.
#include <cstdint>
#include <vector>

#include "country/PrefsBlock.h"

class AdmiralPrefs : public PrefsBlock {
 public:
  // After the block's opening brace, up to and including its closing one. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  bool IgnoresArea(int32_t area) const;

  float min_org = 100.0f;
  float min_dmg = 100.0f;
  float return_org = 25.0f;
  float return_dmg = 25.0f;
  int32_t min_core_attack_fleets = 0;
  int32_t num_attack_fleets = 0;
  std::vector<int32_t> ignore;  // sea area indices
  std::vector<ProvinceTarget> target;
  std::vector<int32_t> base;  // province ids
  std::vector<int32_t> core;  // province ids

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
