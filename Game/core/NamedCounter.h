#pragma once
// Named flags and counters: the scenario's flags that scripted events set, add to and
// test, and the computer opponent's local flags.
#include <cstdint>

#include "core/ResourceDictionary.h"

class ScriptReader;
class ScriptBlockNode;

struct NamedCounter {
  char name[256];  // its own key
  int16_t value;
};

class NamedCounterDictionary : public ResourceDictionary<NamedCounter> {
 public:
  ~NamedCounterDictionary() override { ClearAll(); }

  // Names longer than 255 characters are cut to 255 here and in every lookup, so a
  // long name always meets the same record.
  void SetValue(const char* name, int32_t value);
  void AddValue(const char* name, int32_t delta);
  void ResetValue(const char* name);
  // value > 0; an unknown name is created with 0 and is not set.
  bool IsSet(const char* name);
  // value >= v; an unknown name is created with 0 and the result is false.
  bool IsAtLeast(const char* name, int32_t v);
  bool Contains(const char* name) const;
  // Creates a record without looking the name up.
  NamedCounter* CreateValue(const char* name, int32_t value);
  // Becomes a copy of `other`: the same names with the same values.
  void AssignFrom(const NamedCounterDictionary& other);

  // The assignments of a block, name = yes (1), no (0) or a number, up to and including
  // its closing brace; the reader starts after the opening brace. A name already held
  // takes the new value. A nested block is passed over, a key without '=' dropped.
  // 0, or -1 when the input ends first (what was read is kept).
  int32_t Read(ScriptReader& reader);
  // A block of name = value, in key order; the caller holds the result. Without the zeros:
  // only the counters above or below 0.
  ScriptBlockNode* ToScriptNode(bool withoutZeros = false) const;

 protected:
  void ReleaseDuplicate(NamedCounter* value) override { delete value; }

 private:
  NamedCounter* FindOrCreate(const char* name, int32_t initial, bool* created);

  // Stands in for the record of an empty name, which cannot be a key.
  NamedCounter unnamed{};
};
