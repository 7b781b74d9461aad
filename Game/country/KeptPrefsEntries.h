#pragma once
// Preference blocks this program keeps as they were read, for their keys are not taken
// apart yet: each value is held as the text its nodes would write and written back so.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ScriptBlockNode;
class ScriptNode;
class ScriptPackedNode;
class ScriptReader;

class KeptPrefsEntries {
 public:
  KeptPrefsEntries();
  ~KeptPrefsEntries();
  KeptPrefsEntries(const KeptPrefsEntries&) = delete;
  KeptPrefsEntries& operator=(const KeptPrefsEntries&) = delete;

  // Every entry of a block up to and including its closing brace (a whole file ends at its
  // end). 0, or -1 when the input ended inside a nested block.
  int32_t Read(ScriptReader& reader);
  // The value of the assignment the reader has just read. A key read again replaces the
  // earlier entry in place.
  void ReadEntry(ScriptReader& reader);
  // Every entry in the order first read; the caller holds the block.
  ScriptBlockNode* Write() const;
  // The value held for a keyword key, for an assignment to hold as well; null when none.
  ScriptNode* Value(uint32_t keyword) const;
  // The plain key = number assignments of the block held for a keyword, keys as written.
  std::vector<std::pair<std::string, float>> Numbers(uint32_t keyword) const;
  int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }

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
