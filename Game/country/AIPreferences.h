#pragma once
// The computer opponent's preferences of one country, read from its file in the ai folder
// or inline from a country block.
// PENDING(ai preferences): the trade, tech-sharing, neutrality and air-marshal blocks are
// kept as entries and written back as read, not yet acted on.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/NamedCounter.h"

class ScriptBlockNode;
class ScriptPackedNode;
class ScriptReader;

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

 private:
  struct Entry {
    uint32_t keyword;      // 0 for a key kept as text
    std::string keyText;
    ScriptPackedNode* value;  // held
  };
  static constexpr uint32_t kKeywordSlots = 1242;
  std::vector<Entry> entries_;
  std::vector<int32_t> byKeyword_;  // the entry of each keyword key, -1 for none
};
