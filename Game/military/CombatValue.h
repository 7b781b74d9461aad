#pragma once
// The summary of a force's division statistics the computer opponent weighs: what it can
// destroy, how much it stands to lose, what it can carry and what it is made of.
#include <cstdint>

#include "core/GameDate.h"

struct DivisionEvaluation;

struct CombatValue {
  uint32_t province = 0;
  uint32_t country = 164;  // the owner's index; 164 is none
  float airKillPower = 0.0f;
  float softKillPower = 0.0f;
  float hardKillPower = 0.0f;
  float strategicKillPower = 0.0f;
  float navalKillPower = 0.0f;
  float antiAirKillPower = 0.0f;
  float airVulnerability = 0.0f;      // average over the air wings
  float surfaceVulnerability = 0.0f;  // average over the air wings
  float landHardVulnerability = 0.0f; // average over the land divisions
  float landSoftVulnerability = 0.0f; // average over the land divisions
  float navalVulnerability = 0.0f;    // average over the ships
  float transportCapacity = 0.0f;
  int32_t airWingCount = 0;
  int32_t landDivisionCount = 0;
  int32_t shipCount = 0;
  GameDate date;

  static constexpr uint32_t kNoCountry = 164;

  CombatValue() = default;
  // A division's evaluation read field by field: the same values in the same order.
  explicit CombatValue(const DivisionEvaluation& evaluation);

  // Sums the powers and the capacity, merges the averages by their counts; the first
  // country met stays, province and date are not touched.
  CombatValue& Add(const CombatValue& other);
  // Every sum, average and count to 0; province, country and date stay.
  void Clear();
  uint32_t GetProvince() const { return province; }
  uint32_t GetCountry() const { return country; }
  GameDate* GetDate() { return &date; }
};
