#pragma once
// The leader_ratio block of the preferences: leaders of the three highest ranks wanted per
// division of each service.
#include <cstdint>

#include "country/PrefsBlock.h"

class LeaderRatioPrefs : public PrefsBlock {
 public:
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;

  // By service (land, sea, air) and rank (0 the highest).
  float ratio[3][3] = {{0.03f, 0.05f, 0.2f}, {0.03f, 0.05f, 0.2f}, {0.03f, 0.05f, 0.2f}};

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
