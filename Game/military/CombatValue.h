#pragma once
// The summary of a force's division statistics the computer opponent weighs: what it can
// destroy, how much it stands to lose, what it can carry and what it is made of.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameDate.h"
#include "core/List.h"

class Country;
struct DivisionEvaluation;

struct CombatValue {
  uint32_t province = 0;
  uint32_t country = 0xFFFFFFFFu;  // the owner's index; kNoCountry is none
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

  // Outside the country table, so no real country's forces are taken for "none". The record
  // is never saved, so no file depends on the value.
  static constexpr uint32_t kNoCountry = 0xFFFFFFFFu;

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

// A province's forces as one viewer sees them: its allies' and its enemies'.
struct CombatValuePair {
  explicit CombatValuePair(Country* viewerCountry) : viewer(viewerCountry) {}
  // Allied with the value's country: friendly; at war with it: enemy; else neither.
  void AddByRelation(const CombatValue& value);

  Country* viewer;
  CombatValue friendly;
  CombatValue enemy;
};

// Snapshots in time order: appended at the tail, aged out from the head. Owns its records.
class CombatValueList : public List<CombatValue*> {
 public:
  CombatValueList() = default;
  ~CombatValueList();
  CombatValueList(const CombatValueList&) = delete;
  CombatValueList& operator=(const CombatValueList&) = delete;

  CombatValue* GetHeadValue() const;
  void Append(CombatValue* value) { AddTail(value); }
  // Drops and frees the head record.
  void PopFront();
};

// What was lately present in one province: this hour's land forces and the air units of the
// last 100 hours, one snapshot per unit and hour.
class ProvinceCombatRecord {
 public:
  // This hour's land value emptied, snapshots older than 100 hours dropped.
  void Age();
  // The same with the hour 100 hours back given: the table ages all its records at one.
  void AgeTo(const GameDate& cutoff);
  void AddLandValue(const CombatValue& value) { landValue.Add(value); }
  // Each snapshot with chance 328 in 32768 (the authority's generator), then the land value.
  CombatValuePair Sample(Country* viewer) const;

  CombatValueList snapshots;
  CombatValue landValue;
};

// One record per province id, rebuilt every game hour from the units of every country.
class ProvinceCombatStats {
 public:
  static constexpr uint32_t kProvinceCount = 2608;

  ProvinceCombatStats();
  void AgeAll();
  // Every country by index, every unit in list order: moving or tasked air units leave a
  // snapshot, land units add to their province's land value, fleets are not recorded.
  void Rebuild();
  // An empty pair for a province outside the table.
  CombatValuePair Sample(int province, Country* viewer) const;
  // How many numbers a Sample of the province takes from the authority's generator: one per
  // snapshot, marked ones too.
  uint32_t GetSampleDraws(int province) const {
    if (province < 0 || static_cast<uint32_t>(province) >= kProvinceCount) return 0;
    return records[static_cast<uint32_t>(province)].snapshots.GetCount();
  }
  // How many samples were drawn: the measure of the planners' valuation work.
  uint64_t GetSamplesDrawn() const { return samplesDrawn; }
  void AddAirSnapshot(const CombatValue& value);
  void AddLandValue(const CombatValue& value);
  const ProvinceCombatRecord* GetRecord(uint32_t province) const {
    return province < kProvinceCount ? &records[province] : nullptr;
  }

 private:
  // The record of a province from now on ages every hour.
  ProvinceCombatRecord* Hold(uint32_t province);

  std::unique_ptr<ProvinceCombatRecord[]> records;
  // The provinces whose records hold something, in the order they came to: only they age, as
  // the forces of a game stand in few of the world's provinces.
  std::vector<uint32_t> held;
  std::vector<bool> isHeld;
  mutable uint64_t samplesDrawn = 0;
};
