#pragma once
// Division types 0..30 and brigade types 0..26: their script keywords, their four texts
// and the class tests the rest of the game asks of a type number. Type numbers come from
// files, saved games and event payloads, so every function takes any number.
#include <cstdint>

inline constexpr int32_t kDivisionTypeCount = 31;
// No division type: a new division, and a keyword that names none.
inline constexpr int32_t kNoDivisionType = 31;
inline constexpr int32_t kBrigadeTypeCount = 27;
// What a keyword that names no brigade type reads as; 0 is "no brigade".
inline constexpr int32_t kNoBrigadeType = 27;

enum DivisionTypeId : int32_t {
  kInfantry = 0,
  kArmor = 5,
  kGarrison = 9,
  kHeadquarters = 10,
  kMultiRole = 12,
  kTacticalBomber = 15,
  kFlyingBomb = 19,
  kFlyingRocket = 20,
  kBattleship = 21,
  kLightCruiser = 22,
  kDestroyer = 25,
  kCarrier = 26,
  kEscortCarrier = 27,
  kSubmarine = 28,
  kNuclearSubmarine = 29,
  kTransport = 30,
};

enum BrigadeTypeId : int32_t {
  kNoBrigade = 0,
  kArtilleryBrigade = 1,
  kAntiTankBrigade = 5,
  kAntiAirBrigade = 11,
  kEngineerBrigade = 13,
  kCagBrigade = 14,
  kEscortBrigade = 15,
};

inline bool IsLandDivisionType(int32_t type) { return type < 12; }
// Land types plus multi_role and interceptor.
inline bool IsLandOrFighterDivisionType(int32_t type) { return type < 14; }
inline bool IsAirDivisionType(int32_t type) { return type >= 12 && type < 21; }
inline bool IsNavalDivisionType(int32_t type) { return type > 20; }
inline bool IsBomberOrNavalDivisionType(int32_t type) { return type >= 14; }
inline bool IsTacticalBomberType(int32_t type) { return type == kTacticalBomber; }

// Keyword id to type: 31 and 27 for any other keyword. "transports" reads as 30.
int32_t DivisionTypeFromKeyword(uint32_t keywordId);
int32_t BrigadeTypeFromKeyword(uint32_t keywordId);
// Type to keyword text and id; a number outside the table gives "infantry" and "none".
const char* DivisionTypeToKeyword(int32_t type);
const char* BrigadeTypeToKeyword(int32_t type);
uint32_t DivisionTypeKeywordId(int32_t type);
uint32_t BrigadeTypeKeywordId(int32_t type);

// The type's texts; null for a division type outside 0..30 and a brigade type outside 1..26.
const char* GetDivisionTypeName(int32_t type);
const char* GetDivisionTypeShortName(int32_t type);
const char* GetDivisionTypeShortDesc(int32_t type);
const char* GetDivisionTypeLongDesc(int32_t type);
const char* GetBrigadeTypeName(int32_t type);
const char* GetBrigadeTypeShortName(int32_t type);
const char* GetBrigadeTypeShortDesc(int32_t type);
const char* GetBrigadeTypeLongDesc(int32_t type);

// The texts' keys ("NAME_INFANTRY"); empty where the type has no texts. Index 0 name,
// 1 short name, 2 short description, 3 long description.
const char* GetDivisionTypeTextKey(int32_t type, int32_t which);
const char* GetBrigadeTypeTextKey(int32_t type, int32_t which);

// 1 mechanized, light_armor and armor; 2 garrison; 0 every other type.
int32_t GetMobilityClassOfType(int32_t type);
// The ship class; 1 for every type that is no warship.
int32_t GetShipClassIndexOfType(int32_t type);
// 2 light_cruiser and destroyer, 1 submarine, 0 every other type.
int32_t GetNavalRoleOfType(int32_t type);
// The brigades a ship of the type may carry; 1 for a type that is no ship.
int32_t GetMaxBrigadesOfType(int32_t type);
