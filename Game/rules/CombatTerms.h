#pragma once
// What the land and air modifier passes share: the owner's modifier table, the leader's
// limit and the recording of each term on the division and the battle.
#include <algorithm>
#include <cstdint>

#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "military/Division.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "world/Weather.h"

namespace combat_terms {

// Leader traits the modifiers test.
enum : int32_t {
  kDefensiveDoctrine = 1,
  kOffensiveDoctrine = 2,
  kWinterSpecialist = 3,
  kEngineer = 5,
  kFortressBuster = 6,
  kPanzerLeader = 7,
  kCommando = 8,
  kSeawolf = 10,
  kSuperiorTactician = 12,
  kTankBuster = 14,
  kCarpetBomber = 15,
  kNightFlyer = 16,
  kFleetDestroyer = 17,
  kUrbanFighter = 20,
  kForestFighter = 21,
  kMountainExpert = 22,
  kHillsFighter = 23,
};

// Division types the modifiers name.
enum : int32_t {
  kInfantryType = 0,
  kMotorizedType = 2,
  kMechanizedType = 3,
  kLightArmorType = 4,
  kArmorType = 5,
  kParatrooperType = 6,
  kMarineType = 7,
  kBergsjaegerType = 8,
  kMultiRoleType = 12,
  kInterceptorType = 13,
  kStrategicBomberType = 14,
  kNavalBomberType = 16,
  kCasType = 17,
};
// Cabinet positions whose personality counts.
inline constexpr int32_t kChiefOfStaff = 6, kChiefOfArmy = 7, kChiefOfNavy = 8, kChiefOfAir = 9;

// Entries of the modifier table.
inline constexpr int32_t kNightAttack = 6;
inline constexpr int32_t kNightDefense = 23;
inline constexpr int32_t kRiverAttack = 14;
inline constexpr int32_t kShoreAttack = 15;
inline constexpr int32_t kFortAttack = 16;

// The entry of the division's owner for its type, as a fraction; 0 without either.
inline float Entry(const Division& d, int32_t column) {
  if (!d.owner || d.type < 0 || d.type >= kDivisionTypes || column < 0 || column >= kUnitValueCount) return 0.0f;
  return static_cast<float>(d.owner->unit_values[d.type][column]) * 0.01f;
}

// The unit holds no more divisions than its leader commands in full.
inline bool WithinLimit(const Unit& unit) {
  return static_cast<int64_t>(unit.divisions.GetCount()) <= unit.GetLeader()->GetMaxDivisions();
}

// One term: the factor scaled, the value recorded on the division, the battle's flag set
// when asked.
struct Recorder {
  Division& division;
  Combat& battle;
  void Add(uint32_t modifier, float value, bool flag) {
    division.AddBattleModifier(modifier, value);
    if (flag) Flag(modifier);
  }
  void Flag(uint32_t modifier) {
    if (modifier < kBattleModifierCount) battle.modifierFlags[modifier] = 1;
  }
};

// The weathers that record their term; frozen and muddy only scale.
inline uint32_t WeatherModifier(int32_t weather) {
  switch (weather) {
    case kWeatherRaining: return BM_RAIN;
    case kWeatherSnowing: return BM_SNOW;
    case kWeatherStorm: return BM_STORM_MODIFIER;
    case kWeatherBlizzard: return BM_BLIZZARD;
    default: return kBattleModifierCount;
  }
}

// The factor's start: 1 + the weather entry of the division's type (attack or defence
// entry); the four weathers that show record their term, frozen and muddy only scale.
inline float WeatherFactor(Recorder& r, const Division& d, int32_t weather, bool attacking) {
  const float v = Entry(d, Country::GetWeatherColumn(weather, attacking));
  if (const uint32_t modifier = WeatherModifier(weather); modifier < kBattleModifierCount) r.Add(modifier, v, true);
  return 1.0f + v;
}

// The last terms of the air and sea passes: the owner's difficulty, then the multipliers, the
// night factor only on attack, each at least 0.01.
inline void FinishMultipliers(Recorder& r, float night, float f) {
  Division& d = r.division;
  const float difficulty = GetDifficultyModifier(d.owner, 5);
  f *= 1.0f + difficulty;
  if (difficulty != 0.0f) r.Add(BM_DIFFICULTY, difficulty, false);
  d.attackMultiplier = std::max(night * f, 0.01f);
  d.defenceMultiplier = std::max(f, 0.01f);
}

inline int32_t ChiefPersonality(const Country* owner, int32_t position) {
  return owner ? owner->GetCabinetPersonality(position) : 0;
}

}  // namespace combat_terms
