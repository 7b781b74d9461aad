#pragma once
// The spyprefs block of the preferences: the share of the means spent on spies, how often
// a turn goes abroad, the targets abroad and the record for home.
#include <cstdint>
#include <memory>
#include <vector>

#include "country/PrefsBlock.h"
#include "country/SpyPrefsData.h"

class SpyPrefs : public PrefsBlock {
 public:
  // A file read again every year adds its targets again: the list stops growing here.
  static constexpr size_t kMaxRecords = 284;

  // After the block's opening brace, up to and including its closing one. Targets are
  // added after those there were; a home record replaces the one there was. 0.
  int32_t Read(ScriptReader& reader);
  // The shares, the targets and then the home record.
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  // The home record when asked for and there is one, else the first target of the country;
  // null when none.
  SpyPrefsData* GetData(uint32_t country, bool useHome) const;

  std::vector<ClonedPtr<SpyPrefsData>> records;
  float percentage_on_spies = 0.0f;
  float percentage_foreign_mission = 0.0f;
  ClonedPtr<SpyPrefsData> home;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
