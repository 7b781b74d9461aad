#pragma once
// A front's record of one of its own provinces, or of an enemy province next to it: the
// sector's lists and strengths plus what one management pass measures there. Every value but
// the province is refilled by each pass (Reset first), so the unit lists never outlive it.
#include <cstdint>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/plans/FrontSector.h"
#include "ai/plans/GarrisonSketch.h"
#include "rules/WarFlag.h"

class Country;

class FrontProvince : public FrontSector {
 public:
  explicit FrontProvince(uint32_t provinceId);

  // The sector's reset and every pass value below.
  void Reset();
  // As a new record of the province: every value and list emptied, the kept flag too.
  void Reuse(uint32_t provinceId);
  // The largest division limit of the units' leaders; times misc combat 38 (whole part) when
  // one of the units is in headquarters range.
  int32_t GetCommandLimit() const;

  // Whether the province holds a front line of the country: some land neighbour across a
  // passable link is controlled by a country at war with it and not allied to it, and both
  // provinces have infrastructure.
  static bool IsFrontLine(const Province& province, const Country& country);
  // The same; quiet tells whether a no would stand whatever the provinces' buildings: no land
  // neighbour across a passable link is held by a country at war with ours.
  static bool IsFrontLine(const Province& province, const Country& country, bool& quiet);
  // Asks ahead for what the test above reads first of a province: the record's line with its
  // controller, the front the computer's memory names for it and its neighbours' entry. A walk
  // over a theatre's provinces is otherwise one wait on memory after another. Reads none of
  // them itself.
  static void PrefetchForFrontLine(const Province* province) {
    __builtin_prefetch(&province->controller);
    __builtin_prefetch(&AIMapMemory::Of(province).front);
    garrison::PrefetchSketch(province);
  }
  // The second step, for a province asked for a little earlier: its neighbours' controllers and
  // terrain, when its entry is current.
  static void PrefetchNeighbours(const Province* province) {
    if (const garrison::ProvinceSketch* s = garrison::CurrentSketch(province))
      garrison::PrefetchNeighbourControllers(*s);
  }
  // For a front's own province a few places before it is measured: the record's lines with the
  // terrain, the units and the value's figures; then, two places before, what they lead to.
  static void PrefetchForMeasure(const Province* province) {
    __builtin_prefetch(&province->terrain);
    __builtin_prefetch(&province->points);
    PrefetchForFrontLine(province);
  }
  static void PrefetchMeasureLeads(const Province* province) {
    PrefetchNeighbours(province);
    __builtin_prefetch(province->neighbours);
    __builtin_prefetch(&province->GetImprovement(kLandFort)->currentLevel);
    if (const UnitStack* units = const_cast<Province*>(province)->GetUnits()) __builtin_prefetch(units);
  }

  // The sector's defenders are the pass's units: the front's armies there (for an enemy
  // record, the enemy's land units).
  uint32_t GetProvinceId() const { return province; }

  int32_t divisions = 0;
  int32_t supportDivisions = 0;
  int32_t friendlyNeighbours = 0;
  float defenceStrength = 0.0f;
  float threat = 0.0f;
  int32_t adjacentEnemyDivisions = 0;
  float defenceBonus = 0.0f;
  float effectiveThreat = 0.0f;
  float worth = 0.0f;
  uint8_t exposed = 0;
  uint8_t flankThreat = 0;
  uint8_t noEnemyInfrastructure = 0;
  int32_t donorDepth = 0;
  int32_t sortKey = 0;
  uint8_t strongEnough = 0;
  float oddsBonus = 0.0f;
  uint8_t sharedTarget = 0;
  // The attack phase's count of the province's enemy neighbours; below 0 while not counted.
  int32_t enemyNeighbours = -1;
};

// The provinces the King last found on no front and with no enemy beside them, by id, each for
// one country. While the borders, the links and the wars stand as they were, and no front has
// taken the province in since, the King's pass finds the same again: it leaves them alone
// without reading their records.
class QuietProvinces {
 public:
  // The mark of the borders, links and wars as they stand now; never 0.
  static uint32_t Stamp() {
    if (stamp == 0 || border != Province::GetBorderEpoch() || links != Province::GetNeighbourEpoch() ||
        wars != WarFlag::GetEpoch())
      TakeStamp();
    return stamp;
  }
  static bool IsQuiet(uint32_t provinceId, uint32_t country) {
    return provinceId < entries.size() && entries[provinceId].stamp == Stamp() &&
           entries[provinceId].country == country;
  }
  // As found at the stamp, taken before the province was looked at.
  static void NoteQuiet(uint32_t provinceId, uint32_t country, uint32_t stamp);
  // Whether no land neighbour across a passable link was found held by a country at war with
  // the country, at the present stamp; a quiet province is so too. No front changes that.
  static bool IsEnemyFree(uint32_t provinceId, uint32_t country) {
    return provinceId < enemyFree.size() && enemyFree[provinceId].stamp == Stamp() &&
           enemyFree[provinceId].country == country;
  }
  static void NoteEnemyFree(uint32_t provinceId, uint32_t country, uint32_t stamp);
  // The other answer: a land neighbour across a passable link was found held by a country at
  // war with the country, at the present stamp. The province's own buildings are not in it.
  static bool IsEnemyBeside(uint32_t provinceId, uint32_t country) {
    return provinceId < enemyBeside.size() && enemyBeside[provinceId].stamp == Stamp() &&
           enemyBeside[provinceId].country == country;
  }
  static void NoteEnemyBeside(uint32_t provinceId, uint32_t country, uint32_t stamp);
  // A front takes the province in.
  static void Forget(uint32_t provinceId) {
    if (provinceId < entries.size() && entries[provinceId].stamp != 0) {
      entries[provinceId].stamp = 0;
      ++forgotten;
    }
  }
  // Moves on with every province forgotten that had been found quiet.
  static uint32_t Forgotten() { return forgotten; }

 private:
  struct Entry {
    uint32_t stamp = 0;
    uint32_t country = 0;
  };
  static void TakeStamp();
  static inline std::vector<Entry> entries, enemyFree, enemyBeside;
  // Who holds a land province, the terrains and the links move the border epoch on; the
  // neighbour entries their own; any war byte, or a country coming or going, the war epoch.
  static inline uint32_t border = 0, links = 0, wars = 0, stamp = 0;
  static inline uint32_t forgotten = 0;
};
