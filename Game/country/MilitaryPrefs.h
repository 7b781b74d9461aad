#pragma once
// The military block of the preferences: the mix of divisions and brigades the production
// agent builds and how it orders convoys.
#include <cstdint>

#include "country/PrefsBlock.h"
#include "military/DivisionTypes.h"

class MilitaryPrefs : public PrefsBlock {
 public:
  MilitaryPrefs();
  // After the block's opening brace, up to and including its closing one; the division
  // weights are then brought to a sum of 100. Keys that name no type are passed over. 0.
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;
  // Each weight held within -100..100, then an excess over 100 comes off the first types in
  // steps of 1.0 and a shortfall goes to infantry.
  void NormaliseDivisionWeights();
  static constexpr float kWeightBound = 100.0f;

  uint8_t relative_build_scheme = 1;
  int32_t max_batch_peace = 800;
  int32_t max_batch_war = 500;
  int32_t max_batch_home_front = 190;
  float extra_convoys_peace = 0.05f;
  float extra_convoys_war = 0.05f;
  float brigade_weights[kBrigadeTypeCount] = {};
  float division_weights[kDivisionTypeCount] = {};

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};

// The upgrade block: per division and brigade type, whether the country's units of that
// type may be upgraded. Read, never written into the preferences.
class UpgradePrefs : public PrefsBlock {
 public:
  UpgradePrefs();
  int32_t Read(ScriptReader& reader);
  void WriteRecord(ScriptChildSink& record) const override;
  void WriteValues(WrittenValues& values) const override;

  uint8_t brigades[kBrigadeTypeCount];
  uint8_t divisions[kDivisionTypeCount];

 private:
  // WriteRecord and WriteValues, one writer for both.
  template <class Sink>
  void WriteTo(Sink& record) const;
};
