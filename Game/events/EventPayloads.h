#pragma once
// The payload records of all event types: the 14-byte header followed by each type's own
// fields, packed and little-endian, exactly as they travel on the network.
#include <cstddef>
#include <cstdint>

#include "core/GameDate.h"
#include "core/TypedId.h"
#include "events/EventPayload.h"

#pragma pack(push, 1)

// Types 0. Fixed part only; the counted array grows the payload to 32 + n bytes.
struct ChatStringPayload {
  EventPayload header;
  uint32_t senderSlot;     // the sender's session slot (negative for a notice)
  uint32_t recipientSlot;  // the recipient's session slot
  uint32_t scope;          // the chat scope
  uint16_t textLength;     // the text length including its terminating zero
  uint8_t text[2];         // counted: n characters of text
};
static_assert(sizeof(ChatStringPayload) == 30);
static_assert(offsetof(ChatStringPayload, senderSlot) == 14);
static_assert(offsetof(ChatStringPayload, recipientSlot) == 18);
static_assert(offsetof(ChatStringPayload, scope) == 22);
static_assert(offsetof(ChatStringPayload, textLength) == 26);
static_assert(offsetof(ChatStringPayload, text) == 28);

// Types 1, 7, 10, 27, 45, 74 to 78, 80 to 82, 156 to 158, 170, 171, 227, 228, 245, 246, 277, 280, 284
// to 287, 294, 362, 412, 420, 421, 428, 438.
struct SimplePayload {
  EventPayload header;
};
static_assert(sizeof(SimplePayload) == 14);

// Types 2.
struct AppmsgScenarioPayload {
  EventPayload header;
  uint32_t seed;       // the random seed
  char fileName[128];  // the scenario file name
  uint32_t fileSize;   // the file size in bytes
  uint32_t checksum;   // the file's checksum
};
static_assert(sizeof(AppmsgScenarioPayload) == 154);
static_assert(offsetof(AppmsgScenarioPayload, seed) == 14);
static_assert(offsetof(AppmsgScenarioPayload, fileName) == 18);
static_assert(offsetof(AppmsgScenarioPayload, fileSize) == 146);
static_assert(offsetof(AppmsgScenarioPayload, checksum) == 150);

// Types 3.
struct AppmsgCountryPayload {
  EventPayload header;
  uint32_t playerId;  // the network player id of the player concerned
  uint32_t country;   // country index, -1 for none
  uint8_t authority;  // 1 when the sender has authority (the host)
  uint8_t unused23[1];
};
static_assert(sizeof(AppmsgCountryPayload) == 24);
static_assert(offsetof(AppmsgCountryPayload, playerId) == 14);
static_assert(offsetof(AppmsgCountryPayload, country) == 18);
static_assert(offsetof(AppmsgCountryPayload, authority) == 22);

// Types 4. Fixed part only; the counted array grows the payload to 24 + n bytes.
struct AppmsgNetspeechPayload {
  EventPayload header;
  uint32_t value14;
  uint16_t dataLength;
  uint8_t data[2];  // counted: n data bytes
};
static_assert(sizeof(AppmsgNetspeechPayload) == 22);
static_assert(offsetof(AppmsgNetspeechPayload, value14) == 14);
static_assert(offsetof(AppmsgNetspeechPayload, dataLength) == 18);
static_assert(offsetof(AppmsgNetspeechPayload, data) == 20);

// Types 5.
struct AppsetVictoryPayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(AppsetVictoryPayload) == 18);

// Types 6.
struct AppsetOptionsPayload {
  EventPayload header;
  uint8_t options[108];  // copied whole
  uint8_t unused122[2];
};
static_assert(sizeof(AppsetOptionsPayload) == 124);
static_assert(offsetof(AppsetOptionsPayload, options) == 14);

// Types 8.
struct PlayerDataPayload {
  EventPayload header;
  uint32_t playerNumber;  // player number
  uint32_t playerId;      // the network player id
  uint32_t reserved;      // reserved word, 0 from the host's enumeration
  char playerName[64];    // the player's name
  uint32_t playerFlags;   // the flags the host enumerated the player with
  uint32_t country;       // country index
  uint32_t playerCount;   // number of players in the session
};
static_assert(sizeof(PlayerDataPayload) == 102);
static_assert(offsetof(PlayerDataPayload, playerNumber) == 14);
static_assert(offsetof(PlayerDataPayload, playerId) == 18);
static_assert(offsetof(PlayerDataPayload, reserved) == 22);
static_assert(offsetof(PlayerDataPayload, playerName) == 26);
static_assert(offsetof(PlayerDataPayload, playerFlags) == 90);
static_assert(offsetof(PlayerDataPayload, country) == 94);
static_assert(offsetof(PlayerDataPayload, playerCount) == 98);

// Types 9.
struct PlayerRemovePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(PlayerRemovePayload) == 18);

// Types 11, 295.
struct BootupReadyPayload {
  EventPayload header;
  uint32_t player;     // 11: the sender's network player id; 295: its slot index
  uint32_t checkWord;  // 11: the check word of the sender's game session; 295: 0
};
static_assert(sizeof(BootupReadyPayload) == 22);
static_assert(offsetof(BootupReadyPayload, player) == 14);
static_assert(offsetof(BootupReadyPayload, checkWord) == 18);

// Types 12 to 20, 22.
struct InputPayload {
  EventPayload header;
  uint32_t keyCode;   // key code (key events; 0 for mouse events)
  uint32_t keyValue;  // second key value of the key handler (0 for mouse events)
  uint32_t x;         // pointer x (mouse events)
  uint32_t y;         // pointer y (mouse events)
};
static_assert(sizeof(InputPayload) == 30);
static_assert(offsetof(InputPayload, keyCode) == 14);
static_assert(offsetof(InputPayload, keyValue) == 18);
static_assert(offsetof(InputPayload, x) == 22);
static_assert(offsetof(InputPayload, y) == 26);

// Types 21, 208, 224, 247 to 263, 380, 443 to 445, 447 to 452, 454, 456, 458.
struct DiplomaticRequestPayload {
  EventPayload header;
  uint32_t target;     // the country the request is aimed at
  uint32_t requester;  // the requesting country
  // Three flags; the request helpers write 1, 0 and 0. 263: the units change sides, no puppet, a flag for the
  // new country. Espionage missions: success, undetected (0: the spy was discovered), a flag of the sender.
  uint8_t firstFlag;
  uint8_t secondFlag;
  uint8_t thirdFlag;
  uint8_t unused25[1];
};
static_assert(sizeof(DiplomaticRequestPayload) == 26);
static_assert(offsetof(DiplomaticRequestPayload, target) == 14);
static_assert(offsetof(DiplomaticRequestPayload, requester) == 18);
static_assert(offsetof(DiplomaticRequestPayload, firstFlag) == 22);
static_assert(offsetof(DiplomaticRequestPayload, secondFlag) == 23);
static_assert(offsetof(DiplomaticRequestPayload, thirdFlag) == 24);

// Types 23, 301.
struct TimerHourPayload {
  EventPayload header;
  uint32_t hours;        // whole game hours to add
  uint32_t randomValue;  // random value drawn by the sender
};
static_assert(sizeof(TimerHourPayload) == 22);
static_assert(offsetof(TimerHourPayload, hours) == 14);
static_assert(offsetof(TimerHourPayload, randomValue) == 18);

// Types 24 to 26.
struct TimerDayPayload {
  EventPayload header;
  GameDate date;  // the new game date
};
static_assert(sizeof(TimerDayPayload) == 20);
static_assert(offsetof(TimerDayPayload, date) == 14);

// Types 28.
struct TickAnimationsPayload {
  EventPayload header;
  uint32_t ticks;  // timer ticks since the previous clock step
};
static_assert(sizeof(TickAnimationsPayload) == 18);
static_assert(offsetof(TickAnimationsPayload, ticks) == 14);

// Types 29, 30, 34 to 36.
struct CombatCreatePayload {
  EventPayload header;
  uint32_t kind;   // the battle kind
  TypedId battle;  // the battle
  GameDate date;   // the current game date when the event is built
};
static_assert(sizeof(CombatCreatePayload) == 30);
static_assert(offsetof(CombatCreatePayload, kind) == 14);
static_assert(offsetof(CombatCreatePayload, battle) == 18);
static_assert(offsetof(CombatCreatePayload, date) == 24);

// Types 31 to 33.
struct CombatUnitPayload {
  EventPayload header;
  TypedId battle;    // the battle
  TypedId unit;      // the unit
  uint8_t attacker;  // 1 when the unit stands on the attacking side
  uint8_t unused27[1];
};
static_assert(sizeof(CombatUnitPayload) == 28);
static_assert(offsetof(CombatUnitPayload, battle) == 14);
static_assert(offsetof(CombatUnitPayload, unit) == 20);
static_assert(offsetof(CombatUnitPayload, attacker) == 26);

// Types 37, 38.
struct CombatRetreatPayload {
  EventPayload header;
  TypedId unit;       // the retreating unit, or the null id for the whole side
  uint32_t province;  // province to retreat to (0: each unit chooses)
  uint8_t attacker;   // 1 when the retreating side is the attacking one
  uint8_t unused25[1];
};
static_assert(sizeof(CombatRetreatPayload) == 26);
static_assert(offsetof(CombatRetreatPayload, unit) == 14);
static_assert(offsetof(CombatRetreatPayload, province) == 20);
static_assert(offsetof(CombatRetreatPayload, attacker) == 24);

// Types 39.
struct SiegeResultPayload {
  EventPayload header;
  uint8_t opaque[14];  // no field of its own
};
static_assert(sizeof(SiegeResultPayload) == 28);

// Types 40.
struct CreateFortressUnitPayload {
  EventPayload header;
  uint8_t opaque[34];  // no field of its own
};
static_assert(sizeof(CreateFortressUnitPayload) == 48);

// Types 41.
struct FortressDamagePayload {
  EventPayload header;
  uint32_t landFortDamage;     // damage to the land fort, whole levels
  uint32_t coastalFortDamage;  // damage to the coastal fort, whole levels
};
static_assert(sizeof(FortressDamagePayload) == 22);
static_assert(offsetof(FortressDamagePayload, landFortDamage) == 14);
static_assert(offsetof(FortressDamagePayload, coastalFortDamage) == 18);

// Types 42.
struct CityDamagePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(CityDamagePayload) == 18);

// Types 43, 46.
struct UnitAddDestinationPayload {
  EventPayload header;
  uint16_t province;  // the province entered
  Opaque6 carrier;    // the carrier boarded or left, the null id for none
};
static_assert(sizeof(UnitAddDestinationPayload) == 22);
static_assert(offsetof(UnitAddDestinationPayload, province) == 14);
static_assert(offsetof(UnitAddDestinationPayload, carrier) == 16);

// Types 44.
struct UnitPatrolPayload {
  EventPayload header;
  Opaque6 unit;    // the unit
  uint8_t patrol;  // patrol flag
  uint8_t unused21[1];
};
static_assert(sizeof(UnitPatrolPayload) == 22);
static_assert(offsetof(UnitPatrolPayload, unit) == 14);
static_assert(offsetof(UnitPatrolPayload, patrol) == 20);

// Types 47.
struct UnitmovedatePayload {
  EventPayload header;
  GameDate departure;  // the departure date
  GameDate arrival;    // the arrival date (the first date plus the hours of the move)
};
static_assert(sizeof(UnitmovedatePayload) == 26);
static_assert(offsetof(UnitmovedatePayload, departure) == 14);
static_assert(offsetof(UnitmovedatePayload, arrival) == 20);

// Types 48 to 50, 53, 56, 63 to 65, 67, 68, 70, 71, 166, 168, 423 to 425, 435.
struct Size22Payload {
  EventPayload header;
  TypedId unit;        // the unit
  uint8_t leaderGoes;  // 168: the leader goes with the unit; the other types carry 1
  uint8_t convert;     // 168: the divisions are converted; the other types carry 0
};
static_assert(sizeof(Size22Payload) == 22);
static_assert(offsetof(Size22Payload, unit) == 14);
static_assert(offsetof(Size22Payload, leaderGoes) == 20);
static_assert(offsetof(Size22Payload, convert) == 21);

// Types 51. Fixed part only; the counted array grows the payload to 28 + 2n bytes.
struct UnitmovepathPayload {
  EventPayload header;
  uint8_t unused14[6];
  uint8_t replace;  // 1: the path replaces the old one
  uint8_t unused21[1];
  uint16_t provinceCount;  // the number of provinces
  uint8_t provinces[2];    // counted: n u16 province ids
};
static_assert(sizeof(UnitmovepathPayload) == 26);
static_assert(offsetof(UnitmovepathPayload, replace) == 20);
static_assert(offsetof(UnitmovepathPayload, provinceCount) == 22);
static_assert(offsetof(UnitmovepathPayload, provinces) == 24);

// Types 52.
struct UnitOrderPayload {
  EventPayload header;
  TypedId unit;          // the unit
  uint16_t destination;  // destination province id
  uint8_t replace;       // 1: the new path replaces the old one; 0: it extends it
  uint8_t unused23[1];
  GameDate startDate;  // the start date (zero: now)
};
static_assert(sizeof(UnitOrderPayload) == 30);
static_assert(offsetof(UnitOrderPayload, unit) == 14);
static_assert(offsetof(UnitOrderPayload, destination) == 20);
static_assert(offsetof(UnitOrderPayload, replace) == 22);
static_assert(offsetof(UnitOrderPayload, startDate) == 24);

// Types 54.
struct RedeployUnitPayload {
  EventPayload header;
  TypedId unit;          // the unit
  uint16_t destination;  // destination province id
};
static_assert(sizeof(RedeployUnitPayload) == 22);
static_assert(offsetof(RedeployUnitPayload, unit) == 14);
static_assert(offsetof(RedeployUnitPayload, destination) == 20);

// Types 55.
struct SetRetreatMoralePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(SetRetreatMoralePayload) == 18);

// Types 57, 61, 62, 89, 124 to 126, 131, 163 to 165, 274, 281, 282.
struct ProvincePayload {
  EventPayload header;
  uint32_t provinceId;  // province id
  uint8_t peaceful;     // 124: 0 when the change is a conquest
  uint8_t unused19[1];
};
static_assert(sizeof(ProvincePayload) == 20);
static_assert(offsetof(ProvincePayload, provinceId) == 14);
static_assert(offsetof(ProvincePayload, peaceful) == 18);

// Types 58, 59.
struct RenameObjectPayload {
  EventPayload header;
  TypedId object;  // the object renamed (for 59 the country)
  char name[64];   // the new name (59: the songs), zero-terminated
};
static_assert(sizeof(RenameObjectPayload) == 84);
static_assert(offsetof(RenameObjectPayload, object) == 14);
static_assert(offsetof(RenameObjectPayload, name) == 20);

// Types 60.
struct UnitServerUpdatePayload {
  EventPayload header;
  TypedId unit;       // the unit
  uint16_t province;  // the province being entered
};
static_assert(sizeof(UnitServerUpdatePayload) == 22);
static_assert(offsetof(UnitServerUpdatePayload, unit) == 14);
static_assert(offsetof(UnitServerUpdatePayload, province) == 20);

// Types 66, 69, 99 to 101, 121, 122, 148 to 151, 172, 300, 302, 303, 306, 308, 338, 339, 379, 389, 394 to
// 396, 411, 413, 414, 419, 436.
struct IntValuePayload {
  EventPayload header;
  uint32_t value;  // the event's value (for _CKQEVT_AI_TICK_ the agent's tick parameter)
};
static_assert(sizeof(IntValuePayload) == 18);
static_assert(offsetof(IntValuePayload, value) == 14);

// Types 72.
struct UnitFinishPayload {
  EventPayload header;
  uint8_t builtByFactory;  // 1 when a unit factory built the unit, 0 when a loader made it
  uint8_t unused15[1];
};
static_assert(sizeof(UnitFinishPayload) == 16);
static_assert(offsetof(UnitFinishPayload, builtByFactory) == 14);

// Types 73.
struct RequestMergePayload {
  EventPayload header;
  TypedId unit;       // one unit
  TypedId otherUnit;  // the other unit
};
static_assert(sizeof(RequestMergePayload) == 26);
static_assert(offsetof(RequestMergePayload, unit) == 14);
static_assert(offsetof(RequestMergePayload, otherUnit) == 20);

// Types 79.
struct GameWinnerPayload {
  EventPayload header;
  uint32_t winner;  // the winner's country index
};
static_assert(sizeof(GameWinnerPayload) == 18);
static_assert(offsetof(GameWinnerPayload, winner) == 14);

// Types 83, 84.
struct GainmoneyPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(GainmoneyPayload) == 22);

// Types 85 to 87.
struct TransferAllArmiesPayload {
  EventPayload header;
  TypedId fromUnit;  // the unit whose carried units (85) or leader (86) move
  TypedId toUnit;    // the unit that takes them
  uint32_t value26;
};
static_assert(sizeof(TransferAllArmiesPayload) == 30);
static_assert(offsetof(TransferAllArmiesPayload, fromUnit) == 14);
static_assert(offsetof(TransferAllArmiesPayload, toUnit) == 20);
static_assert(offsetof(TransferAllArmiesPayload, value26) == 26);

// Types 88.
struct TransferOneLeaderPayload {
  EventPayload header;
  TypedId fromUnit;  // the unit that gives the leader up
  TypedId toUnit;    // the unit that takes it
  TypedId leader;    // the leader
};
static_assert(sizeof(TransferOneLeaderPayload) == 32);
static_assert(offsetof(TransferOneLeaderPayload, fromUnit) == 14);
static_assert(offsetof(TransferOneLeaderPayload, toUnit) == 20);
static_assert(offsetof(TransferOneLeaderPayload, leader) == 26);

// Types 90 to 94.
struct ReqBuildFacilityPayload {
  EventPayload header;
  uint8_t opaque[10];  // no field of its own
};
static_assert(sizeof(ReqBuildFacilityPayload) == 24);

// Types 95, 96.
struct ReqBoostInvestmentPayload {
  EventPayload header;
  uint8_t opaque[12];  // no field of its own
};
static_assert(sizeof(ReqBoostInvestmentPayload) == 26);

// Types 97, 98.
struct PolicyRequestPayload {
  EventPayload header;
  uint32_t slider;     // domestic slider index
  uint32_t newValue;   // new value
  uint32_t requester;  // the requesting country
  uint8_t force;       // force flag (the request helper writes 0)
  uint8_t unused27[1];
};
static_assert(sizeof(PolicyRequestPayload) == 28);
static_assert(offsetof(PolicyRequestPayload, slider) == 14);
static_assert(offsetof(PolicyRequestPayload, newValue) == 18);
static_assert(offsetof(PolicyRequestPayload, requester) == 22);
static_assert(offsetof(PolicyRequestPayload, force) == 26);

// Types 102.
struct CreateArmyPayload {
  EventPayload header;
  uint32_t provinceId;  // province id
  TypedId id18;         // the request helpers write the null id
  TypedId unit;         // the new unit
  TypedId leader;       // its leader
  char name[64];        // the name (copied with a bound of 64)
};
static_assert(sizeof(CreateArmyPayload) == 100);
static_assert(offsetof(CreateArmyPayload, provinceId) == 14);
static_assert(offsetof(CreateArmyPayload, id18) == 18);
static_assert(offsetof(CreateArmyPayload, unit) == 24);
static_assert(offsetof(CreateArmyPayload, leader) == 30);
static_assert(offsetof(CreateArmyPayload, name) == 36);

// Types 103.
struct CreateAirPayload {
  EventPayload header;
  uint32_t provinceId;  // province id
  TypedId id18;         // the request helpers write the null id
  TypedId unit;         // the new unit
  TypedId leader;       // its leader
  char name[64];        // the name (copied with a bound of 64)
};
static_assert(sizeof(CreateAirPayload) == 100);
static_assert(offsetof(CreateAirPayload, provinceId) == 14);
static_assert(offsetof(CreateAirPayload, id18) == 18);
static_assert(offsetof(CreateAirPayload, unit) == 24);
static_assert(offsetof(CreateAirPayload, leader) == 30);
static_assert(offsetof(CreateAirPayload, name) == 36);

// Types 104.
struct CreateArmyOnFleetPayload {
  EventPayload header;
  uint8_t unused14[10];
  TypedId unit;   // the new army
  TypedId fleet;  // the fleet it boards
};
static_assert(sizeof(CreateArmyOnFleetPayload) == 36);
static_assert(offsetof(CreateArmyOnFleetPayload, unit) == 24);
static_assert(offsetof(CreateArmyOnFleetPayload, fleet) == 30);

// Types 105.
struct CreateFleetPayload {
  EventPayload header;
  uint32_t provinceId;  // province id
  TypedId id18;         // the request helpers write the null id
  TypedId unit;         // the new unit
  TypedId leader;       // its leader
  char name[64];        // the name (copied with a bound of 64)
};
static_assert(sizeof(CreateFleetPayload) == 100);
static_assert(offsetof(CreateFleetPayload, provinceId) == 14);
static_assert(offsetof(CreateFleetPayload, id18) == 18);
static_assert(offsetof(CreateFleetPayload, unit) == 24);
static_assert(offsetof(CreateFleetPayload, leader) == 30);
static_assert(offsetof(CreateFleetPayload, name) == 36);

// Types 106.
struct CreateDivisionPayload {
  EventPayload header;
  TypedId division;  // the new division
  uint8_t divisionType;
  uint8_t brigadeType;
  uint8_t model;
  char name[64];  // the division's name, copied with a bound of 64
  uint8_t unused87[1];
};
static_assert(sizeof(CreateDivisionPayload) == 88);
static_assert(offsetof(CreateDivisionPayload, division) == 14);
static_assert(offsetof(CreateDivisionPayload, divisionType) == 20);
static_assert(offsetof(CreateDivisionPayload, brigadeType) == 21);
static_assert(offsetof(CreateDivisionPayload, model) == 22);
static_assert(offsetof(CreateDivisionPayload, name) == 23);

// Types 107, 109, 112, 113.
struct AddDivisionPayload {
  EventPayload header;
  TypedId holder;     // 107: the unit; 109 and 112: the division; 113: a new id
  TypedId division;   // 107, 109 and 113: the division; 112: the brigade
  uint16_t province;  // a province id (0 at every builder)
  uint32_t days;      // a number of days (the request helpers write -1)
};
static_assert(sizeof(AddDivisionPayload) == 32);
static_assert(offsetof(AddDivisionPayload, holder) == 14);
static_assert(offsetof(AddDivisionPayload, division) == 20);
static_assert(offsetof(AddDivisionPayload, province) == 26);
static_assert(offsetof(AddDivisionPayload, days) == 28);

// Types 108.
struct KillDivisionPayload {
  EventPayload header;
  TypedId division;  // the division
  TypedId
      killer;  // the killer (a ship division's id, else (3, the owning country's index), else the null id)
  uint8_t flag;
  uint8_t unused27[1];
};
static_assert(sizeof(KillDivisionPayload) == 28);
static_assert(offsetof(KillDivisionPayload, division) == 14);
static_assert(offsetof(KillDivisionPayload, killer) == 20);
static_assert(offsetof(KillDivisionPayload, flag) == 26);

// Types 110.
struct UpgradeDivisionPayload {
  EventPayload header;
  uint8_t opaque[10];  // no field of its own
};
static_assert(sizeof(UpgradeDivisionPayload) == 24);

// Types 111.
struct ReinforceDivisionPayload {
  EventPayload header;
  uint8_t opaque[10];  // no field of its own
};
static_assert(sizeof(ReinforceDivisionPayload) == 24);

// Types 114 to 120, 350, 356, 357, 397 to 405, 415, 434, 437.
struct CounterattackChancePayload {
  EventPayload header;
  uint32_t value;  // the value added or set, f32 bits
};
static_assert(sizeof(CounterattackChancePayload) == 18);
static_assert(offsetof(CounterattackChancePayload, value) == 14);

// Types 123.
struct StartProvinceProjectPayload {
  EventPayload header;
  uint8_t opaque[14];  // no field of its own
};
static_assert(sizeof(StartProvinceProjectPayload) == 28);

// Types 127, 129, 130. Fixed part only; the counted array grows the payload to 38 + 4n bytes.
struct ProvbattlewonPayload {
  EventPayload header;
  uint32_t province;  // province id
  uint8_t unused18[2];
  uint16_t airBattle;   // 1 when the battle is an air battle
  TypedId battle;       // the battle
  uint16_t loserCount;  // the number of countries of the losing side
  uint8_t losers[4];    // counted: n u32 indices of the losing countries
  uint8_t trailer[2];   // after the n losers: u8 1 for the first country of the winning side
};
static_assert(sizeof(ProvbattlewonPayload) == 36);
static_assert(offsetof(ProvbattlewonPayload, province) == 14);
static_assert(offsetof(ProvbattlewonPayload, airBattle) == 20);
static_assert(offsetof(ProvbattlewonPayload, battle) == 22);
static_assert(offsetof(ProvbattlewonPayload, loserCount) == 28);
static_assert(offsetof(ProvbattlewonPayload, losers) == 30);

// Types 128.
struct ProvinceResultPayload {
  EventPayload header;
  uint32_t province;  // province id
  uint8_t unused18[2];
  uint16_t decisive;  // the battle's decisive flag
  TypedId battle;     // the battle
};
static_assert(sizeof(ProvinceResultPayload) == 28);
static_assert(offsetof(ProvinceResultPayload, province) == 14);
static_assert(offsetof(ProvinceResultPayload, decisive) == 20);
static_assert(offsetof(ProvinceResultPayload, battle) == 22);

// Types 132, 160.
struct SetEventselectionPayload {
  EventPayload header;
  TypedId event;          // the scripted event
  TypedId country;        // the country it fires for
  uint32_t seedOrChoice;  // 132: the chosen action 0..3; 160: a random seed
};
static_assert(sizeof(SetEventselectionPayload) == 30);
static_assert(offsetof(SetEventselectionPayload, event) == 14);
static_assert(offsetof(SetEventselectionPayload, country) == 20);
static_assert(offsetof(SetEventselectionPayload, seedOrChoice) == 26);

// Types 133.
struct SetTaskPayload {
  EventPayload header;
  uint16_t task;      // task (0 none, 1 on the way)
  uint16_t province;  // province id
};
static_assert(sizeof(SetTaskPayload) == 18);
static_assert(offsetof(SetTaskPayload, task) == 14);
static_assert(offsetof(SetTaskPayload, province) == 16);

// Types 134.
struct SetMissionPayload {
  EventPayload header;
  uint16_t mission;     // mission kind
  uint16_t target;      // target province id
  TypedId unit;         // the unit again
  uint32_t percentage;  // f32 bits
  uint8_t day;          // day flag
  uint8_t night;        // night flag
  GameDate startDate;   // start date
  GameDate endDate;     // end date
};
static_assert(sizeof(SetMissionPayload) == 42);
static_assert(offsetof(SetMissionPayload, mission) == 14);
static_assert(offsetof(SetMissionPayload, target) == 16);
static_assert(offsetof(SetMissionPayload, unit) == 18);
static_assert(offsetof(SetMissionPayload, percentage) == 24);
static_assert(offsetof(SetMissionPayload, day) == 28);
static_assert(offsetof(SetMissionPayload, night) == 29);
static_assert(offsetof(SetMissionPayload, startDate) == 30);
static_assert(offsetof(SetMissionPayload, endDate) == 36);

// Types 135.
struct CreateConvoyPayload {
  EventPayload header;
  TypedId convoy;          // the convoy
  uint32_t escorts;        // number of escorts
  uint32_t transports;     // number of transports
  uint32_t startProvince;  // start province id
  uint32_t endProvince;    // end province id
  uint8_t flag;
  uint8_t unused37[1];
};
static_assert(sizeof(CreateConvoyPayload) == 38);
static_assert(offsetof(CreateConvoyPayload, convoy) == 14);
static_assert(offsetof(CreateConvoyPayload, escorts) == 20);
static_assert(offsetof(CreateConvoyPayload, transports) == 24);
static_assert(offsetof(CreateConvoyPayload, startProvince) == 28);
static_assert(offsetof(CreateConvoyPayload, endProvince) == 32);
static_assert(offsetof(CreateConvoyPayload, flag) == 36);

// Types 136, 169.
struct SetUnitControlPayload {
  EventPayload header;
  TypedId unit;      // the unit
  uint32_t country;  // index of the country that takes control
  uint8_t flag;      // flag (the request helpers write 0 to hand control over and 1 to give it back)
  uint8_t unused25[1];
};
static_assert(sizeof(SetUnitControlPayload) == 26);
static_assert(offsetof(SetUnitControlPayload, unit) == 14);
static_assert(offsetof(SetUnitControlPayload, country) == 20);
static_assert(offsetof(SetUnitControlPayload, flag) == 24);

// Types 137.
struct DiplomaticPayload {
  EventPayload header;
  uint32_t action;     // action code
  uint32_t reply;      // reply code (0 proposal, 2 accepted, 1 refused)
  uint32_t proposer;   // index of the proposing country
  uint32_t addressed;  // index of the addressed country
  uint32_t value;
  TypedId object;               // object id
  uint32_t tradeAmounts[8][5];  // eight groups of five u32, group k at 40 + 20·k (the traded amounts of a
                                // trade record)
  uint32_t supplies;            // the traded resources of a trade record, f32 bits; above 0 the proposer pays
  uint32_t oil;
  uint32_t energy;
  uint32_t rareMaterials;
  uint32_t metal;
  uint32_t money;
  uint8_t proposerRecurring;  // the proposer's amounts become a standing trade agreement
  uint8_t
      addressedRecurring;  // the addressed country's amounts do (the trade record's one flag goes in both)
};
static_assert(sizeof(DiplomaticPayload) == 226);
static_assert(offsetof(DiplomaticPayload, action) == 14);
static_assert(offsetof(DiplomaticPayload, reply) == 18);
static_assert(offsetof(DiplomaticPayload, proposer) == 22);
static_assert(offsetof(DiplomaticPayload, addressed) == 26);
static_assert(offsetof(DiplomaticPayload, value) == 30);
static_assert(offsetof(DiplomaticPayload, object) == 34);
static_assert(offsetof(DiplomaticPayload, tradeAmounts) == 40);
static_assert(offsetof(DiplomaticPayload, supplies) == 200);
static_assert(offsetof(DiplomaticPayload, oil) == 204);
static_assert(offsetof(DiplomaticPayload, energy) == 208);
static_assert(offsetof(DiplomaticPayload, rareMaterials) == 212);
static_assert(offsetof(DiplomaticPayload, metal) == 216);
static_assert(offsetof(DiplomaticPayload, money) == 220);
static_assert(offsetof(DiplomaticPayload, proposerRecurring) == 224);
static_assert(offsetof(DiplomaticPayload, addressedRecurring) == 225);

// Types 138.
struct DetoriateWarScorePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(DetoriateWarScorePayload) == 18);

// Types 139.
struct Size24Payload {
  EventPayload header;
  TypedId construction;  // 139: the construction site
  uint32_t value20;
};
static_assert(sizeof(Size24Payload) == 24);
static_assert(offsetof(Size24Payload, construction) == 14);
static_assert(offsetof(Size24Payload, value20) == 20);

// Types 140.
struct ChangeModifierPayload {
  EventPayload header;
  uint32_t amount;
  GameDate duration;
};
static_assert(sizeof(ChangeModifierPayload) == 24);
static_assert(offsetof(ChangeModifierPayload, amount) == 14);
static_assert(offsetof(ChangeModifierPayload, duration) == 18);

// Types 141.
struct CreateLeaderPayload {
  EventPayload header;
  uint32_t value14;
  uint8_t unused18[24];
  uint32_t value42;
  TypedId id46;
  uint8_t unused52[64];
  GameDate date116;
  GameDate date122;
};
static_assert(sizeof(CreateLeaderPayload) == 128);
static_assert(offsetof(CreateLeaderPayload, value14) == 14);
static_assert(offsetof(CreateLeaderPayload, value42) == 42);
static_assert(offsetof(CreateLeaderPayload, id46) == 46);
static_assert(offsetof(CreateLeaderPayload, date116) == 116);
static_assert(offsetof(CreateLeaderPayload, date122) == 122);

// Types 142, 265.
struct Size26Payload {
  EventPayload header;
  TypedId unit;    // the unit (142: the null id)
  TypedId leader;  // the leader (265: the null id removes the unit's leader)
};
static_assert(sizeof(Size26Payload) == 26);
static_assert(offsetof(Size26Payload, unit) == 14);
static_assert(offsetof(Size26Payload, leader) == 20);

// Types 143.
struct RequestReplacementLeaderPayload {
  EventPayload header;
  uint32_t country;  // index of the dead leader's country
  TypedId unit;      // the unit the leader commanded
  TypedId leader;    // the leader
};
static_assert(sizeof(RequestReplacementLeaderPayload) == 30);
static_assert(offsetof(RequestReplacementLeaderPayload, country) == 14);
static_assert(offsetof(RequestReplacementLeaderPayload, unit) == 18);
static_assert(offsetof(RequestReplacementLeaderPayload, leader) == 24);

// Types 144.
struct RequestNewLeaderPayload {
  EventPayload header;
  uint8_t opaque[10];  // no field of its own
};
static_assert(sizeof(RequestNewLeaderPayload) == 24);

// Types 145, 146.
struct KillLeaderPayload {
  EventPayload header;
  TypedId leader;  // the leader
};
static_assert(sizeof(KillLeaderPayload) == 20);
static_assert(offsetof(KillLeaderPayload, leader) == 14);

// Types 147.
struct CreateMonarchPayload {
  EventPayload header;
  uint8_t opaque[66];  // no field of its own
};
static_assert(sizeof(CreateMonarchPayload) == 80);

// Types 152, 153.
struct RequestReplacementMonarchPayload {
  EventPayload header;
  uint8_t opaque[10];  // no field of its own
};
static_assert(sizeof(RequestReplacementMonarchPayload) == 24);

// Types 154, 155.
struct RequestInvestmentChangePayload {
  EventPayload header;
  uint32_t requester;  // the requesting country
  uint32_t consumer;   // IC shares, f32 bits
  uint32_t production;
  uint32_t supply;
  uint32_t reinforcement;
  uint32_t upgrading;
};
static_assert(sizeof(RequestInvestmentChangePayload) == 38);
static_assert(offsetof(RequestInvestmentChangePayload, requester) == 14);
static_assert(offsetof(RequestInvestmentChangePayload, consumer) == 18);
static_assert(offsetof(RequestInvestmentChangePayload, production) == 22);
static_assert(offsetof(RequestInvestmentChangePayload, supply) == 26);
static_assert(offsetof(RequestInvestmentChangePayload, reinforcement) == 30);
static_assert(offsetof(RequestInvestmentChangePayload, upgrading) == 34);

// Types 161. Fixed part only; the counted array grows the payload to 34 + 4n bytes.
struct CreateCountryPayload {
  EventPayload header;
  uint32_t newCountry;  // index of the new country
  uint32_t parent;      // index of the parent country
  uint8_t byte22;
  uint8_t peacefulRelease;    // 1 from a diplomatic release and the console
  uint8_t neutralGovernment;  // the new government is built for category 4
  uint8_t noDissent;          // the parent gains no dissent
  uint16_t provinceCount;     // the number of provinces
  uint8_t provinces[4];       // counted: n u32 province ids, the first the new capital
};
static_assert(sizeof(CreateCountryPayload) == 32);
static_assert(offsetof(CreateCountryPayload, newCountry) == 14);
static_assert(offsetof(CreateCountryPayload, parent) == 18);
static_assert(offsetof(CreateCountryPayload, byte22) == 22);
static_assert(offsetof(CreateCountryPayload, peacefulRelease) == 23);
static_assert(offsetof(CreateCountryPayload, neutralGovernment) == 24);
static_assert(offsetof(CreateCountryPayload, noDissent) == 25);
static_assert(offsetof(CreateCountryPayload, provinceCount) == 26);
static_assert(offsetof(CreateCountryPayload, provinces) == 28);

// Types 162.
struct InflationPayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(InflationPayload) == 18);

// Types 167, 453.
struct SetSendDatePayload {
  EventPayload header;
  uint32_t value;
  GameDate date;
};
static_assert(sizeof(SetSendDatePayload) == 24);
static_assert(offsetof(SetSendDatePayload, value) == 14);
static_assert(offsetof(SetSendDatePayload, date) == 18);

// Types 173, 244, 267, 268, 313, 342, 343, 385, 429, 441.
struct OrderIdPayload {
  EventPayload header;
  TypedId object;  // the object the event concerns
  uint32_t value;  // a value (a count, a slot, a switch or 0)
};
static_assert(sizeof(OrderIdPayload) == 24);
static_assert(offsetof(OrderIdPayload, object) == 14);
static_assert(offsetof(OrderIdPayload, value) == 20);

// Types 174 to 176.
struct PausePayload {
  EventPayload header;
  uint32_t playerSlot;  // the pausing player's session slot
};
static_assert(sizeof(PausePayload) == 18);
static_assert(offsetof(PausePayload, playerSlot) == 14);

// Types 177.
struct EcotypegoodsPayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(EcotypegoodsPayload) == 18);

// Types 178.
struct SetToCityPayload {
  EventPayload header;
  uint8_t opaque[16];  // no field of its own
};
static_assert(sizeof(SetToCityPayload) == 30);

// Types 179.
struct SetMonarchNamePayload {
  EventPayload header;
  uint8_t opaque[64];  // no field of its own
};
static_assert(sizeof(SetMonarchNamePayload) == 78);

// Types 180.
struct TickResourcePayload {
  EventPayload header;
  uint32_t requestKind;  // the request kind 0 to 9
};
static_assert(sizeof(TickResourcePayload) == 18);
static_assert(offsetof(TickResourcePayload, requestKind) == 14);

// Types 181, 182.
struct RequestSetMaintenancePayload {
  EventPayload header;
  uint32_t country;  // country index
  uint32_t value18;
  uint32_t value22;
};
static_assert(sizeof(RequestSetMaintenancePayload) == 26);
static_assert(offsetof(RequestSetMaintenancePayload, country) == 14);
static_assert(offsetof(RequestSetMaintenancePayload, value18) == 18);
static_assert(offsetof(RequestSetMaintenancePayload, value22) == 22);

// Types 183.
struct CreateAlliancePayload {
  EventPayload header;
  uint8_t unused14[4];
  TypedId alliance;  // the new alliance
  uint32_t founder;  // the founding country
  uint8_t unused28[2];
  GameDate date;      // the current game date
  uint8_t defensive;  // the new alliance's defensive flag
  uint8_t unused37[1];
  uint32_t exception;  // its exception country
};
static_assert(sizeof(CreateAlliancePayload) == 42);
static_assert(offsetof(CreateAlliancePayload, alliance) == 18);
static_assert(offsetof(CreateAlliancePayload, founder) == 24);
static_assert(offsetof(CreateAlliancePayload, date) == 30);
static_assert(offsetof(CreateAlliancePayload, defensive) == 36);
static_assert(offsetof(CreateAlliancePayload, exception) == 38);

// Types 184, 185, 196 to 203, 212 to 219.
struct AllianceMemberPayload {
  EventPayload header;
  uint32_t country;    // a country (the target of an invitation, a ban or an answer)
  TypedId alliance;    // the alliance
  uint32_t requester;  // the requesting country (the sender)
  uint8_t flag;
  uint8_t unused29[1];
};
static_assert(sizeof(AllianceMemberPayload) == 30);
static_assert(offsetof(AllianceMemberPayload, country) == 14);
static_assert(offsetof(AllianceMemberPayload, alliance) == 18);
static_assert(offsetof(AllianceMemberPayload, requester) == 24);
static_assert(offsetof(AllianceMemberPayload, flag) == 28);

// Types 186.
struct RequestSplitWarPayload {
  EventPayload header;
  Opaque6 war;        // the war
  uint32_t attacker;  // index of the party on the war's attacking side
  uint32_t defender;  // index of the other party
};
static_assert(sizeof(RequestSplitWarPayload) == 28);
static_assert(offsetof(RequestSplitWarPayload, war) == 14);
static_assert(offsetof(RequestSplitWarPayload, attacker) == 20);
static_assert(offsetof(RequestSplitWarPayload, defender) == 24);

// Types 187.
struct SplitWarPayload {
  EventPayload header;
  Opaque6 oldWar;               // the old war
  Opaque6 firstWar;             // the first new war
  Opaque6 secondWar;            // the second new war
  Opaque6 firstAttackingSide;   // the first new war's attacking side
  Opaque6 secondAttackingSide;  // the second new war's attacking side
  Opaque6 firstDefendingSide;   // the first new war's defending side
  Opaque6 secondDefendingSide;  // the second new war's defending side
  uint32_t firstCountry;        // the two countries that make a separate peace
  uint32_t secondCountry;
};
static_assert(sizeof(SplitWarPayload) == 64);
static_assert(offsetof(SplitWarPayload, oldWar) == 14);
static_assert(offsetof(SplitWarPayload, firstWar) == 20);
static_assert(offsetof(SplitWarPayload, secondWar) == 26);
static_assert(offsetof(SplitWarPayload, firstAttackingSide) == 32);
static_assert(offsetof(SplitWarPayload, secondAttackingSide) == 38);
static_assert(offsetof(SplitWarPayload, firstDefendingSide) == 44);
static_assert(offsetof(SplitWarPayload, secondDefendingSide) == 50);
static_assert(offsetof(SplitWarPayload, firstCountry) == 56);
static_assert(offsetof(SplitWarPayload, secondCountry) == 60);

// Types 188.
struct LeaveWarPayload {
  EventPayload header;
  TypedId war;  // the war
};
static_assert(sizeof(LeaveWarPayload) == 20);
static_assert(offsetof(LeaveWarPayload, war) == 14);

// Types 189 to 191, 207, 223.
struct SetupWarPayload {
  EventPayload header;
  TypedId war;            // the war
  TypedId attackingSide;  // the attacking side (191: the side joined)
  TypedId defendingSide;  // the defending side; the request helper writes the null id in all three
  uint32_t requester;     // the requesting country (the sender)
  uint32_t target;        // the country war is declared on
  uint8_t forced;         // 207: force the declaration; 0 in the others
  uint8_t unused41[1];
};
static_assert(sizeof(SetupWarPayload) == 42);
static_assert(offsetof(SetupWarPayload, war) == 14);
static_assert(offsetof(SetupWarPayload, attackingSide) == 20);
static_assert(offsetof(SetupWarPayload, defendingSide) == 26);
static_assert(offsetof(SetupWarPayload, requester) == 32);
static_assert(offsetof(SetupWarPayload, target) == 36);
static_assert(offsetof(SetupWarPayload, forced) == 40);

// Types 192, 204, 205, 220, 221.
struct OfferPeacePayload {
  EventPayload header;
  uint32_t proposer;   // the country that proposed the peace (written by the answers 204 and 205)
  TypedId offer;       // the peace offer
  uint32_t requester;  // the requesting country (the sender)
};
static_assert(sizeof(OfferPeacePayload) == 28);
static_assert(offsetof(OfferPeacePayload, proposer) == 14);
static_assert(offsetof(OfferPeacePayload, offer) == 18);
static_assert(offsetof(OfferPeacePayload, requester) == 24);

// Types 193 to 195, 209 to 211.
struct ReqOfferAnnexationPayload {
  EventPayload header;
  uint32_t offerer;  // the country that offers the annexation (the sender; answers carry the offering country
                     // here too)
  uint32_t other;    // the other country
  uint8_t setProvinceDate;  // two flags passed on to the annexation
  uint8_t annexAll;
};
static_assert(sizeof(ReqOfferAnnexationPayload) == 24);
static_assert(offsetof(ReqOfferAnnexationPayload, offerer) == 14);
static_assert(offsetof(ReqOfferAnnexationPayload, other) == 18);
static_assert(offsetof(ReqOfferAnnexationPayload, setProvinceDate) == 22);
static_assert(offsetof(ReqOfferAnnexationPayload, annexAll) == 23);

// Types 206, 222. Fixed part only; the counted array grows the payload to 78 + 8n bytes.
struct ReqCreatePeaceOfferPayload {
  EventPayload header;
  uint8_t unused14[4];
  TypedId offer;       // the offer
  TypedId war;         // the war it ends
  uint32_t from;       // the offering country
  uint32_t to;         // the country the offer is put to
  uint32_t offerType;  // the remaining terms of the offer, 38 to 65
  uint32_t furtherWord;
  uint8_t seperateFrom;  // side flags: the offering and the receiving country make peace alone
  uint8_t seperateTo;
  uint8_t demanding;
  uint8_t unused49[5];
  float value;
  int32_t worth;
  uint8_t annexation;
  uint8_t puppet;
  uint8_t access;
  uint8_t disarm;
  uint16_t pairCount;
  uint8_t pairs[8];  // counted: n pairs of u32 (province id and new owner)
};
static_assert(sizeof(ReqCreatePeaceOfferPayload) == 76);
static_assert(offsetof(ReqCreatePeaceOfferPayload, offer) == 18);
static_assert(offsetof(ReqCreatePeaceOfferPayload, war) == 24);
static_assert(offsetof(ReqCreatePeaceOfferPayload, from) == 30);
static_assert(offsetof(ReqCreatePeaceOfferPayload, to) == 34);
static_assert(offsetof(ReqCreatePeaceOfferPayload, offerType) == 38);
static_assert(offsetof(ReqCreatePeaceOfferPayload, furtherWord) == 42);
static_assert(offsetof(ReqCreatePeaceOfferPayload, seperateFrom) == 46);
static_assert(offsetof(ReqCreatePeaceOfferPayload, seperateTo) == 47);
static_assert(offsetof(ReqCreatePeaceOfferPayload, demanding) == 48);
static_assert(offsetof(ReqCreatePeaceOfferPayload, value) == 54);
static_assert(offsetof(ReqCreatePeaceOfferPayload, worth) == 58);
static_assert(offsetof(ReqCreatePeaceOfferPayload, annexation) == 62);
static_assert(offsetof(ReqCreatePeaceOfferPayload, puppet) == 63);
static_assert(offsetof(ReqCreatePeaceOfferPayload, access) == 64);
static_assert(offsetof(ReqCreatePeaceOfferPayload, disarm) == 65);
static_assert(offsetof(ReqCreatePeaceOfferPayload, pairCount) == 66);
static_assert(offsetof(ReqCreatePeaceOfferPayload, pairs) == 68);

// Types 225, 264, 390, 391.
struct BreakGuaranteePayload {
  EventPayload header;
  uint32_t country;           // a country index (264: the new one)
  uint8_t nationalProvinces;  // 264: take the national provinces from the revolt definition
  uint8_t unused19[1];
};
static_assert(sizeof(BreakGuaranteePayload) == 20);
static_assert(offsetof(BreakGuaranteePayload, country) == 14);
static_assert(offsetof(BreakGuaranteePayload, nationalProvinces) == 18);

// Types 226.
struct SendgiftPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(SendgiftPayload) == 22);

// Types 229.
struct SendToConvoysPayload {
  EventPayload header;
  TypedId division;  // the division
};
static_assert(sizeof(SendToConvoysPayload) == 20);
static_assert(offsetof(SendToConvoysPayload, division) == 14);

// Types 230 to 232.
struct LoadOnShipPayload {
  EventPayload header;
  TypedId cargo;    // the unit that is carried
  TypedId carrier;  // the unit that carries it
};
static_assert(sizeof(LoadOnShipPayload) == 26);
static_assert(offsetof(LoadOnShipPayload, cargo) == 14);
static_assert(offsetof(LoadOnShipPayload, carrier) == 20);

// Types 233 to 241, 318 to 323.
struct ConvoyPayload {
  EventPayload header;
  TypedId convoy;  // the convoy
  uint32_t value;
};
static_assert(sizeof(ConvoyPayload) == 24);
static_assert(offsetof(ConvoyPayload, convoy) == 14);
static_assert(offsetof(ConvoyPayload, value) == 20);

// Types 242. Fixed part only; the counted array grows the payload to 28 + 2n bytes.
struct ConvoyPathPayload {
  EventPayload header;
  uint8_t unused14[6];
  uint8_t replace;  // 1: the path replaces the old route
  uint8_t unused21[1];
  uint16_t provinceCount;  // the number of provinces
  uint8_t provinces[2];    // counted: n u16 province ids
};
static_assert(sizeof(ConvoyPathPayload) == 26);
static_assert(offsetof(ConvoyPathPayload, replace) == 20);
static_assert(offsetof(ConvoyPathPayload, provinceCount) == 22);
static_assert(offsetof(ConvoyPathPayload, provinces) == 24);

// Types 243.
struct ConvoyLossesPayload {
  EventPayload header;
  Opaque6 convoy;            // the convoy
  uint32_t escortsSunk;      // escorts sunk
  uint32_t transportLosses;  // transport losses
  uint32_t province;         // province id of the raid
  Opaque6 raider;            // the raider
};
static_assert(sizeof(ConvoyLossesPayload) == 38);
static_assert(offsetof(ConvoyLossesPayload, convoy) == 14);
static_assert(offsetof(ConvoyLossesPayload, escortsSunk) == 20);
static_assert(offsetof(ConvoyLossesPayload, transportLosses) == 24);
static_assert(offsetof(ConvoyLossesPayload, province) == 28);
static_assert(offsetof(ConvoyLossesPayload, raider) == 32);

// Types 266.
struct BombardDamagePayload {
  EventPayload header;
  uint32_t attacker;               // the attacking country's index
  uint32_t rareMaterials;          // f32 bits
  uint32_t energy;                 // f32 bits
  uint32_t metal;                  // f32 bits
  uint32_t oil;                    // f32 bits
  uint32_t improvementDamage[11];  // f32 bits, improvement kinds 0 to 10
  uint8_t reportOnly;              // 1: only report the damage to the players
  uint8_t unused79[1];
};
static_assert(sizeof(BombardDamagePayload) == 80);
static_assert(offsetof(BombardDamagePayload, attacker) == 14);
static_assert(offsetof(BombardDamagePayload, rareMaterials) == 18);
static_assert(offsetof(BombardDamagePayload, energy) == 22);
static_assert(offsetof(BombardDamagePayload, metal) == 26);
static_assert(offsetof(BombardDamagePayload, oil) == 30);
static_assert(offsetof(BombardDamagePayload, improvementDamage) == 34);
static_assert(offsetof(BombardDamagePayload, reportOnly) == 78);

// Types 269 to 273.
struct ChangeIncomeProvincePayload {
  EventPayload header;
  uint32_t value;  // the value added (f32 bits)
};
static_assert(sizeof(ChangeIncomeProvincePayload) == 18);
static_assert(offsetof(ChangeIncomeProvincePayload, value) == 14);

// Types 275.
struct CreateProductionFacilityPayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(CreateProductionFacilityPayload) == 18);

// Types 276, 422.
struct ChangeOffmapProductionPayload {
  EventPayload header;
  uint32_t resource;  // resource code
  uint32_t province;  // province id (276: not read)
  uint32_t amount;    // f32 bits
};
static_assert(sizeof(ChangeOffmapProductionPayload) == 26);
static_assert(offsetof(ChangeOffmapProductionPayload, resource) == 14);
static_assert(offsetof(ChangeOffmapProductionPayload, province) == 18);
static_assert(offsetof(ChangeOffmapProductionPayload, amount) == 22);

// Types 278, 279.
struct ChangeTePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(ChangeTePayload) == 18);

// Types 283.
struct CreateCotPayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(CreateCotPayload) == 18);

// Types 288, 289.
struct ReqRelationPayload {
  EventPayload header;
  uint32_t change;  // f32 bits
  uint32_t value18;
  uint32_t country;  // the country's own index
  uint32_t other;    // the other country's index
};
static_assert(sizeof(ReqRelationPayload) == 30);
static_assert(offsetof(ReqRelationPayload, change) == 14);
static_assert(offsetof(ReqRelationPayload, value18) == 18);
static_assert(offsetof(ReqRelationPayload, country) == 22);
static_assert(offsetof(ReqRelationPayload, other) == 26);

// Types 290.
struct ShadowMinisterPayload {
  EventPayload header;
  uint32_t position;  // government position
  TypedId minister;
  uint32_t list;  // the shadow list 0..4
};
static_assert(sizeof(ShadowMinisterPayload) == 28);
static_assert(offsetof(ShadowMinisterPayload, minister) == 18);
static_assert(offsetof(ShadowMinisterPayload, list) == 24);

// Types 291 to 293.
struct MinisterPayload {
  EventPayload header;
  uint32_t position;  // government position
  TypedId minister;   // the minister
  uint8_t flag;
  uint8_t unused25[1];
};
static_assert(sizeof(MinisterPayload) == 26);
static_assert(offsetof(MinisterPayload, position) == 14);
static_assert(offsetof(MinisterPayload, minister) == 18);
static_assert(offsetof(MinisterPayload, flag) == 24);

// Types 296.
struct WeHaveAWinnerPayload {
  EventPayload header;
  uint32_t winner;   // the winner's country index, -1 for none
  uint32_t endCode;  // end-of-game code
  TypedId winnerId;  // the winner, the null id for none
};
static_assert(sizeof(WeHaveAWinnerPayload) == 28);
static_assert(offsetof(WeHaveAWinnerPayload, winner) == 14);
static_assert(offsetof(WeHaveAWinnerPayload, endCode) == 18);
static_assert(offsetof(WeHaveAWinnerPayload, winnerId) == 22);

// Types 297.
struct WhitePeacePayload {
  EventPayload header;
  uint8_t opaque[6];  // no field of its own
};
static_assert(sizeof(WhitePeacePayload) == 20);

// Types 298, 299.
struct QuestionboxOkPayload {
  EventPayload header;
  uint32_t question;  // the question id
};
static_assert(sizeof(QuestionboxOkPayload) == 18);
static_assert(offsetof(QuestionboxOkPayload, question) == 14);

// Types 304.
struct InitPacketPayload {
  EventPayload header;
  uint32_t player;    // the receiving client's player index
  uint32_t fileSize;  // total size of the file in bytes
};
static_assert(sizeof(InitPacketPayload) == 22);
static_assert(offsetof(InitPacketPayload, player) == 14);
static_assert(offsetof(InitPacketPayload, fileSize) == 18);

// Types 305.
struct PacketPayload {
  EventPayload header;
  uint8_t data[2048];   // a block of game data built by the multiplayer session
  uint32_t player;      // the receiving client's player index
  uint32_t dataLength;  // the number of data bytes, 1 to 2048
};
static_assert(sizeof(PacketPayload) == 2070);
static_assert(offsetof(PacketPayload, data) == 14);
static_assert(offsetof(PacketPayload, player) == 2062);
static_assert(offsetof(PacketPayload, dataLength) == 2066);

// Types 307.
struct AddVpPayload {
  EventPayload header;
  uint32_t amount;    // f32 bits
  uint32_t category;  // victory-point category
};
static_assert(sizeof(AddVpPayload) == 22);
static_assert(offsetof(AddVpPayload, amount) == 14);
static_assert(offsetof(AddVpPayload, category) == 18);

// Types 309. Fixed part only; the counted array grows the payload to 20 + n bytes.
struct SetOptionsPayload {
  EventPayload header;
  uint16_t optionCount;
  uint8_t options[2];  // counted: n option bytes
};
static_assert(sizeof(SetOptionsPayload) == 18);
static_assert(offsetof(SetOptionsPayload, optionCount) == 14);
static_assert(offsetof(SetOptionsPayload, options) == 16);

// Types 310.
struct UnitsizelossesPayload {
  EventPayload header;
  uint8_t opaque[24];  // no field of its own
};
static_assert(sizeof(UnitsizelossesPayload) == 38);

// Types 311.
struct StartDevelopmentPayload {
  EventPayload header;
  TypedId country;           // the requesting country
  TypedId order;             // the new order
  uint8_t type;              // division type, brigade type, building kind or convoy kind
  uint8_t extra;             // brigade type
  uint8_t extras[4];         // brigade types 1 to 4
  uint16_t province;         // province id (building orders; 0 none)
  char name[40];             // a name of at most 39 characters, zero at 73
  uint8_t model;             // model
  uint8_t brigadeModel;      // brigade model
  uint8_t brigadeModels[4];  // brigade models 1 to 4
  uint8_t size;              // number of units in the series
  uint8_t unused81[1];
  uint32_t days;       // days per unit
  uint32_t cost;       // f32 bits
  uint32_t manpower;   // f32 bits
  uint32_t orderKind;  // order kind: 0 a unit, 1 a brigade, 2 a building, 3 a convoy
};
static_assert(sizeof(StartDevelopmentPayload) == 98);
static_assert(offsetof(StartDevelopmentPayload, country) == 14);
static_assert(offsetof(StartDevelopmentPayload, order) == 20);
static_assert(offsetof(StartDevelopmentPayload, type) == 26);
static_assert(offsetof(StartDevelopmentPayload, extra) == 27);
static_assert(offsetof(StartDevelopmentPayload, extras) == 28);
static_assert(offsetof(StartDevelopmentPayload, province) == 32);
static_assert(offsetof(StartDevelopmentPayload, name) == 34);
static_assert(offsetof(StartDevelopmentPayload, model) == 74);
static_assert(offsetof(StartDevelopmentPayload, brigadeModel) == 75);
static_assert(offsetof(StartDevelopmentPayload, brigadeModels) == 76);
static_assert(offsetof(StartDevelopmentPayload, size) == 80);
static_assert(offsetof(StartDevelopmentPayload, days) == 82);
static_assert(offsetof(StartDevelopmentPayload, cost) == 86);
static_assert(offsetof(StartDevelopmentPayload, manpower) == 90);
static_assert(offsetof(StartDevelopmentPayload, orderKind) == 94);

// Types 312, 315, 316.
struct DeployDevelopmentPayload {
  EventPayload header;
  TypedId country;      // the requesting country
  TypedId order;        // the finished order
  TypedId division;     // the division
  TypedId unit;         // the unit
  uint32_t provinceId;  // province id
};
static_assert(sizeof(DeployDevelopmentPayload) == 42);
static_assert(offsetof(DeployDevelopmentPayload, country) == 14);
static_assert(offsetof(DeployDevelopmentPayload, order) == 20);
static_assert(offsetof(DeployDevelopmentPayload, division) == 26);
static_assert(offsetof(DeployDevelopmentPayload, unit) == 32);
static_assert(offsetof(DeployDevelopmentPayload, provinceId) == 38);

// Types 314.
struct DivisionLossesPayload {
  EventPayload header;
  uint32_t strengthLoss;      // f32 bits
  uint32_t organisationLoss;  // f32 bits
};
static_assert(sizeof(DivisionLossesPayload) == 22);
static_assert(offsetof(DivisionLossesPayload, strengthLoss) == 14);
static_assert(offsetof(DivisionLossesPayload, organisationLoss) == 18);

// Types 317.
struct PromoteLeaderPayload {
  EventPayload header;
  TypedId leader;  // the leader
  uint8_t value;
  uint8_t unused21[1];
};
static_assert(sizeof(PromoteLeaderPayload) == 22);
static_assert(offsetof(PromoteLeaderPayload, leader) == 14);
static_assert(offsetof(PromoteLeaderPayload, value) == 20);

// Types 324.
struct GetTechPayload {
  EventPayload header;
  TypedId technology;  // the technology
  uint32_t giver;      // the giving country
  uint32_t target;     // the receiving country
};
static_assert(sizeof(GetTechPayload) == 28);
static_assert(offsetof(GetTechPayload, technology) == 14);
static_assert(offsetof(GetTechPayload, giver) == 20);
static_assert(offsetof(GetTechPayload, target) == 24);

// Types 325.
struct PurgePayload {
  EventPayload header;
  uint32_t ministers;  // number of ministers to purge
  uint32_t leaders;    // number of leaders to purge
};
static_assert(sizeof(PurgePayload) == 22);
static_assert(offsetof(PurgePayload, ministers) == 14);
static_assert(offsetof(PurgePayload, leaders) == 18);

// Types 326, 327.
struct DissentPayload {
  EventPayload header;
  uint32_t change;  // f32 bits
};
static_assert(sizeof(DissentPayload) == 18);
static_assert(offsetof(DissentPayload, change) == 14);

// Types 328.
struct RegimeFallsPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(RegimeFallsPayload) == 18);
static_assert(offsetof(RegimeFallsPayload, value14) == 14);

// Types 329, 331.
struct SetLeaderSkillPayload {
  EventPayload header;
  TypedId leader;  // the leader
  uint32_t value;  // 329: the new skill; 331: the loyalty change
};
static_assert(sizeof(SetLeaderSkillPayload) == 24);
static_assert(offsetof(SetLeaderSkillPayload, leader) == 14);
static_assert(offsetof(SetLeaderSkillPayload, value) == 20);

// Types 330, 332.
struct SetMinisterSkillPayload {
  EventPayload header;
  TypedId minister;  // the minister
  uint32_t value;    // 330: not read; 332: the loyalty change
};
static_assert(sizeof(SetMinisterSkillPayload) == 24);
static_assert(offsetof(SetMinisterSkillPayload, minister) == 14);
static_assert(offsetof(SetMinisterSkillPayload, value) == 20);

// Types 334.
struct CivilWarPayload {
  EventPayload header;
  uint32_t breakaway;  // the breakaway country, 0: the first free index
};
static_assert(sizeof(CivilWarPayload) == 18);
static_assert(offsetof(CivilWarPayload, breakaway) == 14);

// Types 335.
struct CivilWarSplitPayload {
  EventPayload header;
  uint32_t breakaway;  // the breakaway country
};
static_assert(sizeof(CivilWarSplitPayload) == 18);
static_assert(offsetof(CivilWarSplitPayload, breakaway) == 14);

// Types 336.
struct TransferDivisionPayload {
  EventPayload header;
  TypedId division;  // the division
  uint32_t country;  // the receiving country
};
static_assert(sizeof(TransferDivisionPayload) == 24);
static_assert(offsetof(TransferDivisionPayload, division) == 14);
static_assert(offsetof(TransferDivisionPayload, country) == 20);

// Types 337.
struct HoldElectionPayload {
  EventPayload header;
};
static_assert(sizeof(HoldElectionPayload) == 14);

// Types 340.
struct ResearchSabotagedPayload {
  EventPayload header;
};
static_assert(sizeof(ResearchSabotagedPayload) == 14);

// Types 341.
struct DetectUnitsPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(DetectUnitsPayload) == 22);
static_assert(offsetof(DetectUnitsPayload, value14) == 14);
static_assert(offsetof(DetectUnitsPayload, value18) == 18);

// Types 344.
struct AddBuildingPayload {
  EventPayload header;
  uint32_t kind;      // building kind 1..10
  uint32_t amount;    // f32 bits
  uint32_t province;  // province id
};
static_assert(sizeof(AddBuildingPayload) == 26);
static_assert(offsetof(AddBuildingPayload, kind) == 14);
static_assert(offsetof(AddBuildingPayload, amount) == 18);
static_assert(offsetof(AddBuildingPayload, province) == 22);

// Types 345 to 349, 352.
struct SuppliesPayload {
  EventPayload header;
  uint32_t amount;    // f32 bits
  uint32_t province;  // province id (0 or less, -1 from the builders: none)
};
static_assert(sizeof(SuppliesPayload) == 22);
static_assert(offsetof(SuppliesPayload, amount) == 14);
static_assert(offsetof(SuppliesPayload, province) == 18);

// Types 351.
struct ProvinceKeypointsPayload {
  EventPayload header;
  uint32_t province;  // province id
  uint32_t points;    // key points to add
};
static_assert(sizeof(ProvinceKeypointsPayload) == 22);
static_assert(offsetof(ProvinceKeypointsPayload, province) == 14);
static_assert(offsetof(ProvinceKeypointsPayload, points) == 18);

// Types 353, 354.
struct PeacePayload {
  EventPayload header;
  uint32_t country;         // a country index
  uint8_t thisCountryOnly;  // 353: peace for this country only
  uint8_t unused19[1];
};
static_assert(sizeof(PeacePayload) == 20);
static_assert(offsetof(PeacePayload, country) == 14);
static_assert(offsetof(PeacePayload, thisCountryOnly) == 18);

// Types 355, 439, 440.
struct KillMinisterPayload {
  EventPayload header;
  TypedId person;  // the minister (439, 440: the research team)
};
static_assert(sizeof(KillMinisterPayload) == 20);
static_assert(offsetof(KillMinisterPayload, person) == 14);

// Types 358, 359.
struct UpdateDivisionValuePayload {
  EventPayload header;
  uint32_t value;      // f32 bits
  uint32_t when;       // 0: now; otherwise on upgrade only
  uint32_t unitType;   // division type (359: brigade type)
  uint32_t valueKind;  // unit value kind
  uint8_t relative;    // relative flag
  uint8_t unused31[1];
};
static_assert(sizeof(UpdateDivisionValuePayload) == 32);
static_assert(offsetof(UpdateDivisionValuePayload, value) == 14);
static_assert(offsetof(UpdateDivisionValuePayload, when) == 18);
static_assert(offsetof(UpdateDivisionValuePayload, unitType) == 22);
static_assert(offsetof(UpdateDivisionValuePayload, valueKind) == 26);
static_assert(offsetof(UpdateDivisionValuePayload, relative) == 30);

// Types 360.
struct NewUnitModelPayload {
  EventPayload header;
  uint32_t model;     // model number
  uint32_t unitType;  // division or brigade type
  uint8_t brigade;    // 1: the type is a brigade type
  uint8_t unused23[1];
};
static_assert(sizeof(NewUnitModelPayload) == 24);
static_assert(offsetof(NewUnitModelPayload, model) == 14);
static_assert(offsetof(NewUnitModelPayload, unitType) == 18);
static_assert(offsetof(NewUnitModelPayload, brigade) == 22);

// Types 361.
struct ActivateUnitTypePayload {
  EventPayload header;
  uint32_t unitType;  // division or brigade type
  uint8_t active;     // 1 activate, 0 deactivate
  uint8_t brigade;    // 1: the type is a brigade type
};
static_assert(sizeof(ActivateUnitTypePayload) == 20);
static_assert(offsetof(ActivateUnitTypePayload, unitType) == 14);
static_assert(offsetof(ActivateUnitTypePayload, active) == 18);
static_assert(offsetof(ActivateUnitTypePayload, brigade) == 19);

// Types 363, 364.
struct NuclearCarrierPayload {
  EventPayload header;
  uint32_t divisionType;  // division type (not read)
};
static_assert(sizeof(NuclearCarrierPayload) == 18);
static_assert(offsetof(NuclearCarrierPayload, divisionType) == 14);

// Types 365.
struct MinisubBonusPayload {
  EventPayload header;
  uint32_t value;  // f32 bits
};
static_assert(sizeof(MinisubBonusPayload) == 18);
static_assert(offsetof(MinisubBonusPayload, value) == 14);

// Types 366 to 368.
struct SurprisePayload {
  EventPayload header;
  uint32_t value;  // f32 bits
  uint32_t kind;   // which value the event changes
};
static_assert(sizeof(SurprisePayload) == 22);
static_assert(offsetof(SurprisePayload, value) == 14);
static_assert(offsetof(SurprisePayload, kind) == 18);

// Types 369.
struct AaBatteriesPayload {
  EventPayload header;
  uint32_t value;  // f32 bits
};
static_assert(sizeof(AaBatteriesPayload) == 18);
static_assert(offsetof(AaBatteriesPayload, value) == 14);

// Types 370 to 373.
struct ResearchCostPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(ResearchCostPayload) == 22);

// Types 374, 375.
struct IndustrialMultiplierPayload {
  EventPayload header;
  uint32_t value;  // f32 bits
  uint32_t kind;   // which value the event changes
};
static_assert(sizeof(IndustrialMultiplierPayload) == 22);
static_assert(offsetof(IndustrialMultiplierPayload, value) == 14);
static_assert(offsetof(IndustrialMultiplierPayload, kind) == 18);

// Types 376.
struct CarrierLevelPayload {
  EventPayload header;
  uint32_t level;  // carrier level
};
static_assert(sizeof(CarrierLevelPayload) == 18);
static_assert(offsetof(CarrierLevelPayload, level) == 14);

// Types 377, 378.
struct DeactivateTechPayload {
  EventPayload header;
  uint32_t technology;  // technology id
};
static_assert(sizeof(DeactivateTechPayload) == 18);
static_assert(offsetof(DeactivateTechPayload, technology) == 14);

// Types 381.
struct EfficiencyModifierPayload {
  EventPayload header;
  uint32_t value;  // f32 bits
  uint32_t kind;   // which efficiency the event changes
};
static_assert(sizeof(EfficiencyModifierPayload) == 22);
static_assert(offsetof(EfficiencyModifierPayload, value) == 14);
static_assert(offsetof(EfficiencyModifierPayload, kind) == 18);

// Types 382.
struct PrioDevelopmentPayload {
  EventPayload header;
  TypedId order;  // the order
  uint32_t value;
};
static_assert(sizeof(PrioDevelopmentPayload) == 24);
static_assert(offsetof(PrioDevelopmentPayload, order) == 14);
static_assert(offsetof(PrioDevelopmentPayload, value) == 20);

// Types 383.
struct PrioProjectPayload {
  EventPayload header;
  TypedId country;  // the requesting country
  TypedId project;  // the project
};
static_assert(sizeof(PrioProjectPayload) == 26);
static_assert(offsetof(PrioProjectPayload, country) == 14);
static_assert(offsetof(PrioProjectPayload, project) == 20);

// Types 384.
struct StartProjectPayload {
  EventPayload header;
  TypedId country;     // the requesting country
  TypedId technology;  // the technology
  TypedId project;     // the new project
  TypedId team;        // the research team
};
static_assert(sizeof(StartProjectPayload) == 38);
static_assert(offsetof(StartProjectPayload, country) == 14);
static_assert(offsetof(StartProjectPayload, technology) == 20);
static_assert(offsetof(StartProjectPayload, project) == 26);
static_assert(offsetof(StartProjectPayload, team) == 32);

// Types 386.
struct UnitModifierPayload {
  EventPayload header;
  uint32_t value;          // f32 bits
  uint32_t divisionType;   // division type
  uint32_t modifierIndex;  // modifier index 0..44
};
static_assert(sizeof(UnitModifierPayload) == 26);
static_assert(offsetof(UnitModifierPayload, value) == 14);
static_assert(offsetof(UnitModifierPayload, divisionType) == 18);
static_assert(offsetof(UnitModifierPayload, modifierIndex) == 22);

// Types 387.
struct DoubleNukeProdPayload {
  EventPayload header;
};
static_assert(sizeof(DoubleNukeProdPayload) == 14);

// Types 388.
struct PortTakeoverPayload {
  EventPayload header;
  uint32_t province;  // province id
  uint32_t country;   // country index
  uint8_t byte22;
  uint8_t unused23[1];
};
static_assert(sizeof(PortTakeoverPayload) == 24);
static_assert(offsetof(PortTakeoverPayload, province) == 14);
static_assert(offsetof(PortTakeoverPayload, country) == 18);
static_assert(offsetof(PortTakeoverPayload, byte22) == 22);

// Types 392, 393. The flag's name travels in the record itself, never as a pointer: the
// four bytes at 14 stay zero, the value sits at 18 and the name (always terminated) at 20.
struct SetFlagPayload {
  EventPayload header;
  uint32_t reserved;
  int16_t value;
  char name[256];
};
static_assert(sizeof(SetFlagPayload) == 276);
static_assert(offsetof(SetFlagPayload, value) == 18);
static_assert(offsetof(SetFlagPayload, name) == 20);

// Types 406 to 410, 416 to 418, 433.
struct TaskEfficiencyPayload {
  EventPayload header;
  // What the value is for: 406 the mission, 407 and 408 a division type, 409 and 410 a unit type, 416 and 418
  // a selector, 417 a building kind, 433 the province.
  uint32_t kind;
  uint32_t value;  // f32 bits (409, 410: the model; 433: the weather)
};
static_assert(sizeof(TaskEfficiencyPayload) == 22);
static_assert(offsetof(TaskEfficiencyPayload, kind) == 14);
static_assert(offsetof(TaskEfficiencyPayload, value) == 18);

// Types 426, 427.
struct CanUpgradeUnitTypePayload {
  EventPayload header;
  uint32_t unitType;   // division or brigade type
  uint8_t permission;  // may be upgraded
  uint8_t unused19[1];
};
static_assert(sizeof(CanUpgradeUnitTypePayload) == 20);
static_assert(offsetof(CanUpgradeUnitTypePayload, unitType) == 14);
static_assert(offsetof(CanUpgradeUnitTypePayload, permission) == 18);

// Types 430 to 432.
struct StartPatternPayload {
  EventPayload header;
  TypedId pattern;    // the weather pattern
  uint32_t province;  // province id
  uint32_t weather;   // weather
};
static_assert(sizeof(StartPatternPayload) == 28);
static_assert(offsetof(StartPatternPayload, pattern) == 14);
static_assert(offsetof(StartPatternPayload, province) == 20);
static_assert(offsetof(StartPatternPayload, weather) == 24);

// Types 442.
struct NavalCombatStatPayload {
  EventPayload header;
  uint32_t distance;             // f32 bits
  uint32_t attackerPositioning;  // f32 bits
  uint32_t defenderPositioning;  // f32 bits
};
static_assert(sizeof(NavalCombatStatPayload) == 26);
static_assert(offsetof(NavalCombatStatPayload, distance) == 14);
static_assert(offsetof(NavalCombatStatPayload, attackerPositioning) == 18);
static_assert(offsetof(NavalCombatStatPayload, defenderPositioning) == 22);

// Types 446.
struct Type446Payload {
  EventPayload header;
  uint32_t target;     // the target country
  uint32_t requester;  // the acting country
  uint8_t success;     // 1: the mission succeeded
  uint8_t undetected;  // 0: the spy was discovered
  uint8_t extraFlag;   // set by the sender
  uint8_t unused25[1];
  uint32_t area;  // area id, 0 for none
};
static_assert(sizeof(Type446Payload) == 30);
static_assert(offsetof(Type446Payload, target) == 14);
static_assert(offsetof(Type446Payload, requester) == 18);
static_assert(offsetof(Type446Payload, success) == 22);
static_assert(offsetof(Type446Payload, undetected) == 23);
static_assert(offsetof(Type446Payload, extraFlag) == 24);
static_assert(offsetof(Type446Payload, area) == 26);

// Types 455.
struct Type455Payload {
  EventPayload header;
  uint32_t target;     // the target country
  uint32_t requester;  // the acting country
  uint8_t success;     // 1: the mission succeeded
  uint8_t undetected;  // 0: the spy was discovered
  uint32_t position;   // cabinet position of the minister
};
static_assert(sizeof(Type455Payload) == 28);
static_assert(offsetof(Type455Payload, target) == 14);
static_assert(offsetof(Type455Payload, requester) == 18);
static_assert(offsetof(Type455Payload, success) == 22);
static_assert(offsetof(Type455Payload, undetected) == 23);
static_assert(offsetof(Type455Payload, position) == 24);

// Types 457. Fixed part only; the counted array grows the payload to 28 + n bytes.
struct AIPrefsTextPayload {
  EventPayload header;
  uint32_t country;     // the country's index
  uint8_t whole;        // 1: the whole block, read after a reset; 0: keys read on top, as a file's
  uint8_t upgrades;     // 1: the upgrade permissions are passed to the country afterwards
  uint16_t part;        // this part's place, from 0
  uint16_t parts;       // how many parts the text came in
  uint16_t textLength;  // the bytes of text in this part
  uint8_t text[1];      // counted: n bytes of text
};
static_assert(sizeof(AIPrefsTextPayload) == 27);
static_assert(offsetof(AIPrefsTextPayload, country) == 14);
static_assert(offsetof(AIPrefsTextPayload, whole) == 18);
static_assert(offsetof(AIPrefsTextPayload, upgrades) == 19);
static_assert(offsetof(AIPrefsTextPayload, part) == 20);
static_assert(offsetof(AIPrefsTextPayload, parts) == 22);
static_assert(offsetof(AIPrefsTextPayload, textLength) == 24);
static_assert(offsetof(AIPrefsTextPayload, text) == 26);

#pragma pack(pop)
