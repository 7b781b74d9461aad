#pragma once
// The bomber block of the preferences: accepted and checked, never kept or written.
#include <cstdint>

#include "country/PrefsBlock.h"

class BomberPrefs : public PrefsBlock {
 public:
  static constexpr int kValues = 18;
  int32_t Read(ScriptReader& reader);
  // Nothing of it is written; the block is empty.
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;

  float values[kValues] = {};
};
