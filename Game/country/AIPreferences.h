#pragma once
// The computer opponent's preferences of one country, read from its file in the ai folder
// or inline from a country block.
// The entries are kept as read and written back so; the values the country's evaluations
// use are also taken out of them as numbers.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/NamedCounter.h"

class ScriptBlockNode;
class ScriptPackedNode;
class ScriptReader;

// A country with a weight, as the country-keyed lists hold it.
struct CountryValue {
  uint32_t country = 0;
  int32_t value = 0;
};

// The trade block: partners never traded with, favoured ones, the threshold for cancelling a
// running deal and the country's own price of each resource (0 oil, 1 energy, 2 metal,
// 3 rare materials, 4 money, 5 supplies; negative: no own price).
struct TradePrefs {
  std::vector<uint32_t> embargo;
  std::vector<CountryValue> favored;
  float cancel_deal_threshold = 4.0f;
  float values[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};

  int32_t GetFavored(uint32_t country) const;
  bool IsEmbargoed(uint32_t country) const;
};

// The tech-sharing block: countries that get no technology, technologies never given
// ("not"), favoured countries and the technologies wanted with their weight.
struct TechSharingPrefs {
  std::vector<uint32_t> embargo;
  std::vector<int32_t> never;
  std::vector<CountryValue> favored;
  std::vector<std::pair<int32_t, int32_t>> prioritized;

  int32_t GetFavored(uint32_t country) const;
  int32_t GetPrioritized(int32_t technology) const;
  bool IsEmbargoed(uint32_t country) const;
  bool IsNeverShared(int32_t technology) const;
};

class AIPreferences {
 public:
  AIPreferences();
  virtual ~AIPreferences();
  AIPreferences(const AIPreferences&) = delete;
  AIPreferences& operator=(const AIPreferences&) = delete;

  // Reads the entries of a preference block up to and including its closing brace (a whole
  // file ends at its end). A key read again replaces the earlier entry in place, so reading
  // a file over inline preferences keeps one entry per key. 0, or -1 when the input ended
  // inside a nested block.
  int32_t Read(ScriptReader& reader);
  // The entries in the order first read, as assignments whose values are packed nodes (the
  // text the value's nodes would write, rendered once while reading); the caller holds
  // the block.
  ScriptBlockNode* Write() const;
  // Whether the country may upgrade divisions or brigades of a type: yes unless an entry
  // says otherwise. PENDING(ai preferences): no upgrade keys are read yet.
  uint8_t CanUpgradeDivision(int32_t) const { return 1; }
  uint8_t CanUpgradeBrigade(int32_t) const { return 1; }
  int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }

  // The sea areas kept in the preferences; the admiral and the naval path costs read them.
  bool ContainsSeaArea(int32_t area) const { return seaAreas.count(area) != 0; }
  void AddSeaArea(int32_t area) { seaAreas.insert(area); }

  std::set<int32_t> seaAreas;

  // The country's local flags: the local_flag condition reads them.
  NamedCounterDictionary* GetFlags() { return &localFlags; }
  NamedCounterDictionary localFlags;

  // The values the country's evaluations read, taken from the entries as they are read.
  // A country list keeps its entries in file order; unknown tags are skipped.
  int32_t GetCombatValue(uint32_t country) const { return Lookup(combat, country); }
  int32_t GetResistanceValue(uint32_t country) const { return Lookup(resistance, country); }
  int32_t GetBefriendValue(uint32_t country) const { return Lookup(befriend, country); }
  int32_t GetProtectValue(uint32_t country) const { return Lookup(protect, country); }
  // Drops the country from the four country lists and the trade and tech-sharing lists.
  void RemoveCountry(uint32_t country);
  // The air planner's weight Wk, k 1..30; 0 outside.
  float GetAirWeight(int32_t k) const { return k >= 1 && k <= kAirWeights ? air_marshal[k - 1] : 0.0f; }

  static constexpr int32_t kAirWeights = 30;
  float neutrality = 0.0f;
  int32_t claim_acceptance = 0;
  int32_t war = 50;
  std::vector<CountryValue> combat, resistance, befriend, protect;
  TradePrefs trade;
  TechSharingPrefs tech_sharing;
  // Leaders wanted per division, by category (land, naval, air) and rank 0..2.
  float leader_ratio[3][3] = {{0.03f, 0.05f, 0.2f}, {0.03f, 0.05f, 0.2f}, {0.03f, 0.05f, 0.2f}};
  // W1..W30 of the air_marshal block; W30 in percent (the file's fraction times 100).
  float air_marshal[kAirWeights] = {10.0f, 100.0f, 0.2f, 3.0f, 0.8f, 1.0f, 2.0f, 1.5f, 1.0f, 1.5f,
                                    0.01f, 4.0f,   1.0f, 0.01f, 1.0f, 1.0f, 0.01f, 5.0f, 5.0f, 1.0f,
                                    1.0f,  0.01f,  1.0f, 1.0f,  10.0f, 1.0f, 9.0f, 1.0f, 0.0f, 50.0f};

 private:
  static int32_t Lookup(const std::vector<CountryValue>& list, uint32_t country);
  // Takes the values of one top-level entry out of its text.
  void TakeValues(uint32_t keyword, std::string_view text);

  struct Entry {
    uint32_t keyword;      // 0 for a key kept as text
    std::string keyText;
    ScriptPackedNode* value;  // held
  };
  static constexpr uint32_t kKeywordSlots = 1242;
  std::vector<Entry> entries_;
  std::vector<int32_t> byKeyword_;  // the entry of each keyword key, -1 for none
};
