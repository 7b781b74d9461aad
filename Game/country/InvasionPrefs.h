#pragma once
// The invasion block of the preferences: whether and where the country lands troops from
// the sea.
#include <cstdint>
#include <vector>

#include "country/PrefsBlock.h"

class InvasionPrefs : public PrefsBlock {
 public:
  // The redirect values.
  static constexpr uint32_t kPriority = 0, kNearest = 1, kHome = 2;

  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  // The first target's value for the province; 0 when none names it.
  int32_t GetTargetValue(int32_t province) const;

  uint8_t invasion = 1;
  float base = 1.0f;
  float random = 1.0f;
  float coastal = 1.0f;
  float beach = 1.0f;
  float distance = 1.0f;
  float max_distance = 99999.0f;
  float max_staging_distance = 10.0f;
  float pocket = 1.0f;
  float island = 1.0f;
  float enemy = 1.0f;
  float adjacentenemy = 1.0f;
  float air_base = 0.1f;
  float naval_base = 0.1f;
  float air_support = 0.1f;
  uint8_t ignore = 0;
  uint8_t help_allies = 1;
  uint32_t redirect = kNearest;
  std::vector<ProvinceTarget> targets;
  std::vector<int32_t> staging_provinces;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
