#pragma once
// The trade and technology-sharing blocks of the preferences.
#include <cstdint>
#include <utility>
#include <vector>

#include "country/PrefsBlock.h"

// Partners never traded with, favoured ones, the threshold for cancelling a running deal and
// the country's own price of each resource (0 oil, 1 energy, 2 metal, 3 rare materials,
// 4 money, 5 supplies; negative: no own price).
class TradePrefs : public PrefsBlock {
 public:
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  int32_t GetFavored(uint32_t country) const { return prefs::FirstValue(favored, country); }
  bool IsEmbargoed(uint32_t country) const;

  std::vector<uint32_t> embargo;
  std::vector<CountryValue> favored;
  float cancel_deal_threshold = 4.0f;
  float values[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};

// Countries that get no technology, technologies never given ("not"), favoured countries
// and the technologies wanted with their weight.
class TechSharingPrefs : public PrefsBlock {
 public:
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  int32_t GetFavored(uint32_t country) const { return prefs::FirstValue(favored, country); }
  int32_t GetPrioritized(int32_t technology) const;
  bool IsEmbargoed(uint32_t country) const;
  bool IsNeverShared(int32_t technology) const;

  std::vector<uint32_t> embargo;
  std::vector<int32_t> never;
  std::vector<CountryValue> favored;
  std::vector<std::pair<int32_t, int32_t>> prioritized;

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
