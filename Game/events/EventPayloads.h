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
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;     // three values given by the sender
  uint16_t textLength;  // the text length including its terminating zero
  uint8_t text[2];      // counted: n characters of text
};
static_assert(sizeof(ChatStringPayload) == 30);
static_assert(offsetof(ChatStringPayload, value14) == 14);
static_assert(offsetof(ChatStringPayload, value18) == 18);
static_assert(offsetof(ChatStringPayload, value22) == 22);
static_assert(offsetof(ChatStringPayload, textLength) == 26);
static_assert(offsetof(ChatStringPayload, text) == 28);

// Types 1, 7, 10, 27, 45, 56, 74 to 78, 80 to 82, 156 to 158, 170, 171, 227, 228, 245, 246, 277, 280, 284
// to 287, 294, 362, 412, 420, 421, 428, 438.
struct SimplePayload {
  EventPayload header;
};
static_assert(sizeof(SimplePayload) == 14);

// Types 2.
struct AppmsgScenarioPayload {
  EventPayload header;
  uint32_t value14;
  char fileName[128];  // the scenario file name
  uint32_t value146;
  uint32_t value150;
};
static_assert(sizeof(AppmsgScenarioPayload) == 154);
static_assert(offsetof(AppmsgScenarioPayload, value14) == 14);
static_assert(offsetof(AppmsgScenarioPayload, fileName) == 18);
static_assert(offsetof(AppmsgScenarioPayload, value146) == 146);
static_assert(offsetof(AppmsgScenarioPayload, value150) == 150);

// Types 3.
struct AppmsgCountryPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint8_t byte22;
  uint8_t unused23[1];
};
static_assert(sizeof(AppmsgCountryPayload) == 24);
static_assert(offsetof(AppmsgCountryPayload, value14) == 14);
static_assert(offsetof(AppmsgCountryPayload, value18) == 18);
static_assert(offsetof(AppmsgCountryPayload, byte22) == 22);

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
  uint32_t value18;
  uint32_t value22;
  char playerName[64];  // the player's name
  uint32_t value90;
  uint32_t value94;
  uint32_t value98;
};
static_assert(sizeof(PlayerDataPayload) == 102);
static_assert(offsetof(PlayerDataPayload, playerNumber) == 14);
static_assert(offsetof(PlayerDataPayload, value18) == 18);
static_assert(offsetof(PlayerDataPayload, value22) == 22);
static_assert(offsetof(PlayerDataPayload, playerName) == 26);
static_assert(offsetof(PlayerDataPayload, value90) == 90);
static_assert(offsetof(PlayerDataPayload, value94) == 94);
static_assert(offsetof(PlayerDataPayload, value98) == 98);

// Types 9.
struct PlayerRemovePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(PlayerRemovePayload) == 18);

// Types 11, 295.
struct BootupReadyPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(BootupReadyPayload) == 22);
static_assert(offsetof(BootupReadyPayload, value14) == 14);
static_assert(offsetof(BootupReadyPayload, value18) == 18);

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

// Types 21, 208, 224, 247 to 263, 380, 443 to 445, 447 to 452, 454, 456.
struct DiplomaticRequestPayload {
  EventPayload header;
  uint32_t target;     // the country the request is aimed at
  uint32_t requester;  // the requesting country
  uint8_t byte22;
  uint8_t byte23;
  uint8_t byte24;  // the request helpers write 1, 0 and 0 in these three bytes
  uint8_t unused25[1];
};
static_assert(sizeof(DiplomaticRequestPayload) == 26);
static_assert(offsetof(DiplomaticRequestPayload, target) == 14);
static_assert(offsetof(DiplomaticRequestPayload, requester) == 18);
static_assert(offsetof(DiplomaticRequestPayload, byte22) == 22);
static_assert(offsetof(DiplomaticRequestPayload, byte23) == 23);
static_assert(offsetof(DiplomaticRequestPayload, byte24) == 24);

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
  uint32_t value14;
  TypedId battle;  // the battle
  GameDate date;   // the current game date when the event is built
};
static_assert(sizeof(CombatCreatePayload) == 30);
static_assert(offsetof(CombatCreatePayload, value14) == 14);
static_assert(offsetof(CombatCreatePayload, battle) == 18);
static_assert(offsetof(CombatCreatePayload, date) == 24);

// Types 31 to 33.
struct CombatUnitPayload {
  EventPayload header;
  TypedId battle;  // the battle
  TypedId unit;    // the unit
  uint8_t byte26;
  uint8_t unused27[1];
};
static_assert(sizeof(CombatUnitPayload) == 28);
static_assert(offsetof(CombatUnitPayload, battle) == 14);
static_assert(offsetof(CombatUnitPayload, unit) == 20);
static_assert(offsetof(CombatUnitPayload, byte26) == 26);

// Types 37, 38.
struct CombatRetreatPayload {
  EventPayload header;
  TypedId id14;
  uint32_t value20;
  uint8_t byte24;
  uint8_t unused25[1];
};
static_assert(sizeof(CombatRetreatPayload) == 26);
static_assert(offsetof(CombatRetreatPayload, id14) == 14);
static_assert(offsetof(CombatRetreatPayload, value20) == 20);
static_assert(offsetof(CombatRetreatPayload, byte24) == 24);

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
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(FortressDamagePayload) == 22);
static_assert(offsetof(FortressDamagePayload, value14) == 14);
static_assert(offsetof(FortressDamagePayload, value18) == 18);

// Types 42.
struct CityDamagePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(CityDamagePayload) == 18);

// Types 43, 46.
struct UnitAddDestinationPayload {
  EventPayload header;
  uint16_t word14;
  Opaque6 data16;
};
static_assert(sizeof(UnitAddDestinationPayload) == 22);
static_assert(offsetof(UnitAddDestinationPayload, word14) == 14);
static_assert(offsetof(UnitAddDestinationPayload, data16) == 16);

// Types 44.
struct UnitPatrolPayload {
  EventPayload header;
  Opaque6 data14;
  uint8_t byte20;
  uint8_t unused21[1];
};
static_assert(sizeof(UnitPatrolPayload) == 22);
static_assert(offsetof(UnitPatrolPayload, data14) == 14);
static_assert(offsetof(UnitPatrolPayload, byte20) == 20);

// Types 47.
struct UnitmovedatePayload {
  EventPayload header;
  GameDate date14;
  GameDate arrival;  // the arrival date (the first date plus the hours of the move)
};
static_assert(sizeof(UnitmovedatePayload) == 26);
static_assert(offsetof(UnitmovedatePayload, date14) == 14);
static_assert(offsetof(UnitmovedatePayload, arrival) == 20);

// Types 48 to 50, 53, 63 to 65, 67, 68, 70, 71, 166, 168, 423 to 425, 435.
struct Size22Payload {
  EventPayload header;
  TypedId unit;  // the unit
  uint8_t byte20;
  uint8_t byte21;
};
static_assert(sizeof(Size22Payload) == 22);
static_assert(offsetof(Size22Payload, unit) == 14);
static_assert(offsetof(Size22Payload, byte20) == 20);
static_assert(offsetof(Size22Payload, byte21) == 21);

// Types 51. Fixed part only; the counted array grows the payload to 28 + 2n bytes.
struct UnitmovepathPayload {
  EventPayload header;
  uint8_t unused14[6];
  uint8_t byte20;
  uint8_t unused21[1];
  uint16_t provinceCount;  // the number of provinces
  uint8_t provinces[2];    // counted: n u16 province ids
};
static_assert(sizeof(UnitmovepathPayload) == 26);
static_assert(offsetof(UnitmovepathPayload, byte20) == 20);
static_assert(offsetof(UnitmovepathPayload, provinceCount) == 22);
static_assert(offsetof(UnitmovepathPayload, provinces) == 24);

// Types 52.
struct UnitOrderPayload {
  EventPayload header;
  TypedId unit;          // the unit
  uint16_t destination;  // destination province id
  uint8_t byte22;
  uint8_t unused23[1];
  GameDate date24;
};
static_assert(sizeof(UnitOrderPayload) == 30);
static_assert(offsetof(UnitOrderPayload, unit) == 14);
static_assert(offsetof(UnitOrderPayload, destination) == 20);
static_assert(offsetof(UnitOrderPayload, byte22) == 22);
static_assert(offsetof(UnitOrderPayload, date24) == 24);

// Types 54.
struct RedeployUnitPayload {
  EventPayload header;
  TypedId unit;  // the unit
  uint16_t word20;
};
static_assert(sizeof(RedeployUnitPayload) == 22);
static_assert(offsetof(RedeployUnitPayload, unit) == 14);
static_assert(offsetof(RedeployUnitPayload, word20) == 20);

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
  uint8_t byte18;
  uint8_t unused19[1];
};
static_assert(sizeof(ProvincePayload) == 20);
static_assert(offsetof(ProvincePayload, provinceId) == 14);
static_assert(offsetof(ProvincePayload, byte18) == 18);

// Types 58, 59.
struct RenameObjectPayload {
  EventPayload header;
  TypedId id14;
  uint8_t unused20[64];
};
static_assert(sizeof(RenameObjectPayload) == 84);
static_assert(offsetof(RenameObjectPayload, id14) == 14);

// Types 60.
struct UnitServerUpdatePayload {
  EventPayload header;
  TypedId id14;
  uint16_t word20;
};
static_assert(sizeof(UnitServerUpdatePayload) == 22);
static_assert(offsetof(UnitServerUpdatePayload, id14) == 14);
static_assert(offsetof(UnitServerUpdatePayload, word20) == 20);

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
  uint8_t byte14;
  uint8_t unused15[1];
};
static_assert(sizeof(UnitFinishPayload) == 16);
static_assert(offsetof(UnitFinishPayload, byte14) == 14);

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
  uint32_t value14;
};
static_assert(sizeof(GameWinnerPayload) == 18);
static_assert(offsetof(GameWinnerPayload, value14) == 14);

// Types 83, 84.
struct GainmoneyPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(GainmoneyPayload) == 22);

// Types 85 to 87.
struct TransferAllArmiesPayload {
  EventPayload header;
  TypedId id14;
  TypedId id20;
  uint32_t value26;
};
static_assert(sizeof(TransferAllArmiesPayload) == 30);
static_assert(offsetof(TransferAllArmiesPayload, id14) == 14);
static_assert(offsetof(TransferAllArmiesPayload, id20) == 20);
static_assert(offsetof(TransferAllArmiesPayload, value26) == 26);

// Types 88.
struct TransferOneLeaderPayload {
  EventPayload header;
  TypedId id14;
  TypedId id20;
  TypedId id26;
};
static_assert(sizeof(TransferOneLeaderPayload) == 32);
static_assert(offsetof(TransferOneLeaderPayload, id14) == 14);
static_assert(offsetof(TransferOneLeaderPayload, id20) == 20);
static_assert(offsetof(TransferOneLeaderPayload, id26) == 26);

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
  uint8_t opaque[22];  // no field of its own
};
static_assert(sizeof(CreateArmyOnFleetPayload) == 36);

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
  uint8_t byte20;
  uint8_t byte21;
  uint8_t byte22;
  char name[64];  // the division's name, copied with a bound of 64
  uint8_t unused87[1];
};
static_assert(sizeof(CreateDivisionPayload) == 88);
static_assert(offsetof(CreateDivisionPayload, division) == 14);
static_assert(offsetof(CreateDivisionPayload, byte20) == 20);
static_assert(offsetof(CreateDivisionPayload, byte21) == 21);
static_assert(offsetof(CreateDivisionPayload, byte22) == 22);
static_assert(offsetof(CreateDivisionPayload, name) == 23);

// Types 107, 109, 112, 113.
struct AddDivisionPayload {
  EventPayload header;
  TypedId id14;  // 107: the unit; 109 and 112: the division; 113: a new id
  TypedId id20;  // 107, 109 and 113: the division; 112: the brigade
  uint16_t word26;
  uint32_t value28;  // the request helpers write −1
};
static_assert(sizeof(AddDivisionPayload) == 32);
static_assert(offsetof(AddDivisionPayload, id14) == 14);
static_assert(offsetof(AddDivisionPayload, id20) == 20);
static_assert(offsetof(AddDivisionPayload, word26) == 26);
static_assert(offsetof(AddDivisionPayload, value28) == 28);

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
  uint32_t value14;
};
static_assert(sizeof(CounterattackChancePayload) == 18);
static_assert(offsetof(CounterattackChancePayload, value14) == 14);

// Types 123.
struct StartProvinceProjectPayload {
  EventPayload header;
  uint8_t opaque[14];  // no field of its own
};
static_assert(sizeof(StartProvinceProjectPayload) == 28);

// Types 127, 129, 130. Fixed part only; the counted array grows the payload to 38 + 4n bytes.
struct ProvbattlewonPayload {
  EventPayload header;
  uint32_t value14;
  uint8_t unused18[2];
  uint16_t word20;
  TypedId id22;
  uint16_t valueCount;
  uint8_t values[4];  // counted: n u32 values
  uint8_t byte34;
  uint8_t unused35[1];
};
static_assert(sizeof(ProvbattlewonPayload) == 36);
static_assert(offsetof(ProvbattlewonPayload, value14) == 14);
static_assert(offsetof(ProvbattlewonPayload, word20) == 20);
static_assert(offsetof(ProvbattlewonPayload, id22) == 22);
static_assert(offsetof(ProvbattlewonPayload, valueCount) == 28);
static_assert(offsetof(ProvbattlewonPayload, values) == 30);
static_assert(offsetof(ProvbattlewonPayload, byte34) == 34);

// Types 128.
struct ProvinceResultPayload {
  EventPayload header;
  uint32_t value14;
  uint8_t unused18[2];
  uint16_t word20;
  TypedId id22;
};
static_assert(sizeof(ProvinceResultPayload) == 28);
static_assert(offsetof(ProvinceResultPayload, value14) == 14);
static_assert(offsetof(ProvinceResultPayload, word20) == 20);
static_assert(offsetof(ProvinceResultPayload, id22) == 22);

// Types 132, 160.
struct SetEventselectionPayload {
  EventPayload header;
  TypedId id14;
  TypedId id20;
  uint32_t value26;
};
static_assert(sizeof(SetEventselectionPayload) == 30);
static_assert(offsetof(SetEventselectionPayload, id14) == 14);
static_assert(offsetof(SetEventselectionPayload, id20) == 20);
static_assert(offsetof(SetEventselectionPayload, value26) == 26);

// Types 133.
struct SetTaskPayload {
  EventPayload header;
  uint16_t word14;
  uint16_t word16;
};
static_assert(sizeof(SetTaskPayload) == 18);
static_assert(offsetof(SetTaskPayload, word14) == 14);
static_assert(offsetof(SetTaskPayload, word16) == 16);

// Types 134.
struct SetMissionPayload {
  EventPayload header;
  uint16_t word14;
  uint16_t word16;
  TypedId id18;
  uint32_t value24;
  uint8_t byte28;
  uint8_t byte29;
  GameDate date30;
  GameDate date36;
};
static_assert(sizeof(SetMissionPayload) == 42);
static_assert(offsetof(SetMissionPayload, word14) == 14);
static_assert(offsetof(SetMissionPayload, word16) == 16);
static_assert(offsetof(SetMissionPayload, id18) == 18);
static_assert(offsetof(SetMissionPayload, value24) == 24);
static_assert(offsetof(SetMissionPayload, byte28) == 28);
static_assert(offsetof(SetMissionPayload, byte29) == 29);
static_assert(offsetof(SetMissionPayload, date30) == 30);
static_assert(offsetof(SetMissionPayload, date36) == 36);

// Types 135.
struct CreateConvoyPayload {
  EventPayload header;
  TypedId convoy;  // the convoy
  uint32_t value20;
  uint32_t value24;
  uint32_t startProvince;  // start province id
  uint32_t endProvince;    // end province id
  uint8_t flag;
  uint8_t unused37[1];
};
static_assert(sizeof(CreateConvoyPayload) == 38);
static_assert(offsetof(CreateConvoyPayload, convoy) == 14);
static_assert(offsetof(CreateConvoyPayload, value20) == 20);
static_assert(offsetof(CreateConvoyPayload, value24) == 24);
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
  uint32_t value200;
  uint32_t value204;
  uint32_t value208;
  uint32_t value212;
  uint32_t value216;
  uint32_t value220;  // six further values of a trade record
  uint8_t byte224;
  uint8_t byte225;  // both the trade record's one flag
};
static_assert(sizeof(DiplomaticPayload) == 226);
static_assert(offsetof(DiplomaticPayload, action) == 14);
static_assert(offsetof(DiplomaticPayload, reply) == 18);
static_assert(offsetof(DiplomaticPayload, proposer) == 22);
static_assert(offsetof(DiplomaticPayload, addressed) == 26);
static_assert(offsetof(DiplomaticPayload, value) == 30);
static_assert(offsetof(DiplomaticPayload, object) == 34);
static_assert(offsetof(DiplomaticPayload, tradeAmounts) == 40);
static_assert(offsetof(DiplomaticPayload, value200) == 200);
static_assert(offsetof(DiplomaticPayload, value204) == 204);
static_assert(offsetof(DiplomaticPayload, value208) == 208);
static_assert(offsetof(DiplomaticPayload, value212) == 212);
static_assert(offsetof(DiplomaticPayload, value216) == 216);
static_assert(offsetof(DiplomaticPayload, value220) == 220);
static_assert(offsetof(DiplomaticPayload, byte224) == 224);
static_assert(offsetof(DiplomaticPayload, byte225) == 225);

// Types 138.
struct DetoriateWarScorePayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(DetoriateWarScorePayload) == 18);

// Types 139.
struct Size24Payload {
  EventPayload header;
  TypedId id14;
  uint32_t value20;
};
static_assert(sizeof(Size24Payload) == 24);
static_assert(offsetof(Size24Payload, id14) == 14);
static_assert(offsetof(Size24Payload, value20) == 20);

// Types 140.
struct ChangeModifierPayload {
  EventPayload header;
  uint32_t value14;
  GameDate date18;
};
static_assert(sizeof(ChangeModifierPayload) == 24);
static_assert(offsetof(ChangeModifierPayload, value14) == 14);
static_assert(offsetof(ChangeModifierPayload, date18) == 18);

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
  TypedId id14;
  TypedId id20;
};
static_assert(sizeof(Size26Payload) == 26);
static_assert(offsetof(Size26Payload, id14) == 14);
static_assert(offsetof(Size26Payload, id20) == 20);

// Types 143.
struct RequestReplacementLeaderPayload {
  EventPayload header;
  uint32_t value14;
  TypedId id18;
  TypedId id24;
};
static_assert(sizeof(RequestReplacementLeaderPayload) == 30);
static_assert(offsetof(RequestReplacementLeaderPayload, value14) == 14);
static_assert(offsetof(RequestReplacementLeaderPayload, id18) == 18);
static_assert(offsetof(RequestReplacementLeaderPayload, id24) == 24);

// Types 144.
struct RequestNewLeaderPayload {
  EventPayload header;
  uint8_t opaque[10];  // no field of its own
};
static_assert(sizeof(RequestNewLeaderPayload) == 24);

// Types 145, 146.
struct KillLeaderPayload {
  EventPayload header;
  TypedId id14;
};
static_assert(sizeof(KillLeaderPayload) == 20);
static_assert(offsetof(KillLeaderPayload, id14) == 14);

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
  uint32_t value18;    // share
  uint32_t value22;    // share
  uint32_t value26;    // share
  uint32_t value30;    // share
  uint32_t value34;    // share
};
static_assert(sizeof(RequestInvestmentChangePayload) == 38);
static_assert(offsetof(RequestInvestmentChangePayload, requester) == 14);
static_assert(offsetof(RequestInvestmentChangePayload, value18) == 18);
static_assert(offsetof(RequestInvestmentChangePayload, value22) == 22);
static_assert(offsetof(RequestInvestmentChangePayload, value26) == 26);
static_assert(offsetof(RequestInvestmentChangePayload, value30) == 30);
static_assert(offsetof(RequestInvestmentChangePayload, value34) == 34);

// Types 161. Fixed part only; the counted array grows the payload to 34 + 4n bytes.
struct CreateCountryPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint8_t byte22;
  uint8_t byte23;
  uint8_t byte24;
  uint8_t byte25;
  uint16_t valueCount;
  uint8_t values[4];  // counted: n u32 values
};
static_assert(sizeof(CreateCountryPayload) == 32);
static_assert(offsetof(CreateCountryPayload, value14) == 14);
static_assert(offsetof(CreateCountryPayload, value18) == 18);
static_assert(offsetof(CreateCountryPayload, byte22) == 22);
static_assert(offsetof(CreateCountryPayload, byte23) == 23);
static_assert(offsetof(CreateCountryPayload, byte24) == 24);
static_assert(offsetof(CreateCountryPayload, byte25) == 25);
static_assert(offsetof(CreateCountryPayload, valueCount) == 26);
static_assert(offsetof(CreateCountryPayload, values) == 28);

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
  uint32_t value20;
};
static_assert(sizeof(OrderIdPayload) == 24);
static_assert(offsetof(OrderIdPayload, object) == 14);
static_assert(offsetof(OrderIdPayload, value20) == 20);

// Types 174 to 176.
struct PausePayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(PausePayload) == 18);
static_assert(offsetof(PausePayload, value14) == 14);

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
  uint32_t value14;
};
static_assert(sizeof(TickResourcePayload) == 18);
static_assert(offsetof(TickResourcePayload, value14) == 14);

// Types 181, 182.
struct RequestSetMaintenancePayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
};
static_assert(sizeof(RequestSetMaintenancePayload) == 26);
static_assert(offsetof(RequestSetMaintenancePayload, value14) == 14);
static_assert(offsetof(RequestSetMaintenancePayload, value18) == 18);
static_assert(offsetof(RequestSetMaintenancePayload, value22) == 22);

// Types 183.
struct CreateAlliancePayload {
  EventPayload header;
  uint8_t unused14[4];
  TypedId alliance;  // the new alliance
  uint32_t founder;  // the founding country
  uint8_t unused28[2];
  GameDate date;  // the current game date
  uint8_t byte36;
  uint8_t unused37[1];
  uint32_t value38;
};
static_assert(sizeof(CreateAlliancePayload) == 42);
static_assert(offsetof(CreateAlliancePayload, alliance) == 18);
static_assert(offsetof(CreateAlliancePayload, founder) == 24);
static_assert(offsetof(CreateAlliancePayload, date) == 30);
static_assert(offsetof(CreateAlliancePayload, byte36) == 36);
static_assert(offsetof(CreateAlliancePayload, value38) == 38);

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
  Opaque6 data14;
  uint32_t value20;
  uint32_t value24;
};
static_assert(sizeof(RequestSplitWarPayload) == 28);
static_assert(offsetof(RequestSplitWarPayload, data14) == 14);
static_assert(offsetof(RequestSplitWarPayload, value20) == 20);
static_assert(offsetof(RequestSplitWarPayload, value24) == 24);

// Types 187.
struct SplitWarPayload {
  EventPayload header;
  Opaque6 data14;
  Opaque6 data20;
  Opaque6 data26;
  Opaque6 data32;
  Opaque6 data38;
  Opaque6 data44;
  Opaque6 data50;
  uint32_t value56;
  uint32_t value60;
};
static_assert(sizeof(SplitWarPayload) == 64);
static_assert(offsetof(SplitWarPayload, data14) == 14);
static_assert(offsetof(SplitWarPayload, data20) == 20);
static_assert(offsetof(SplitWarPayload, data26) == 26);
static_assert(offsetof(SplitWarPayload, data32) == 32);
static_assert(offsetof(SplitWarPayload, data38) == 38);
static_assert(offsetof(SplitWarPayload, data44) == 44);
static_assert(offsetof(SplitWarPayload, data50) == 50);
static_assert(offsetof(SplitWarPayload, value56) == 56);
static_assert(offsetof(SplitWarPayload, value60) == 60);

// Types 188.
struct LeaveWarPayload {
  EventPayload header;
  TypedId id14;
};
static_assert(sizeof(LeaveWarPayload) == 20);
static_assert(offsetof(LeaveWarPayload, id14) == 14);

// Types 189 to 191, 207, 223.
struct SetupWarPayload {
  EventPayload header;
  TypedId id14;
  TypedId id20;
  TypedId id26;        // the request helper writes the null id in all three
  uint32_t requester;  // the requesting country (the sender)
  uint32_t target;     // the country war is declared on
  uint8_t byte40;
  uint8_t unused41[1];
};
static_assert(sizeof(SetupWarPayload) == 42);
static_assert(offsetof(SetupWarPayload, id14) == 14);
static_assert(offsetof(SetupWarPayload, id20) == 20);
static_assert(offsetof(SetupWarPayload, id26) == 26);
static_assert(offsetof(SetupWarPayload, requester) == 32);
static_assert(offsetof(SetupWarPayload, target) == 36);
static_assert(offsetof(SetupWarPayload, byte40) == 40);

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
  uint8_t byte22;
  uint8_t byte23;
};
static_assert(sizeof(ReqOfferAnnexationPayload) == 24);
static_assert(offsetof(ReqOfferAnnexationPayload, offerer) == 14);
static_assert(offsetof(ReqOfferAnnexationPayload, other) == 18);
static_assert(offsetof(ReqOfferAnnexationPayload, byte22) == 22);
static_assert(offsetof(ReqOfferAnnexationPayload, byte23) == 23);

// Types 206, 222. Fixed part only; the counted array grows the payload to 78 + 8n bytes.
struct ReqCreatePeaceOfferPayload {
  EventPayload header;
  uint8_t unused14[4];
  TypedId id18;
  TypedId id24;
  uint32_t value30;
  uint32_t value34;
  uint32_t offerType;   // the remaining terms of the offer, 38 to 65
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
static_assert(offsetof(ReqCreatePeaceOfferPayload, id18) == 18);
static_assert(offsetof(ReqCreatePeaceOfferPayload, id24) == 24);
static_assert(offsetof(ReqCreatePeaceOfferPayload, value30) == 30);
static_assert(offsetof(ReqCreatePeaceOfferPayload, value34) == 34);
static_assert(offsetof(ReqCreatePeaceOfferPayload, seperateFrom) == 46);
static_assert(offsetof(ReqCreatePeaceOfferPayload, value) == 54);
static_assert(offsetof(ReqCreatePeaceOfferPayload, disarm) == 65);
static_assert(offsetof(ReqCreatePeaceOfferPayload, pairCount) == 66);
static_assert(offsetof(ReqCreatePeaceOfferPayload, pairs) == 68);

// Types 225, 264, 390, 391.
struct BreakGuaranteePayload {
  EventPayload header;
  uint32_t value14;
  uint8_t byte18;
  uint8_t unused19[1];
};
static_assert(sizeof(BreakGuaranteePayload) == 20);
static_assert(offsetof(BreakGuaranteePayload, value14) == 14);
static_assert(offsetof(BreakGuaranteePayload, byte18) == 18);

// Types 226.
struct SendgiftPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(SendgiftPayload) == 22);

// Types 229.
struct SendToConvoysPayload {
  EventPayload header;
  TypedId id14;
};
static_assert(sizeof(SendToConvoysPayload) == 20);
static_assert(offsetof(SendToConvoysPayload, id14) == 14);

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
  uint8_t byte20;
  uint8_t unused21[1];
  uint16_t provinceCount;  // the number of provinces
  uint8_t provinces[2];    // counted: n u16 province ids
};
static_assert(sizeof(ConvoyPathPayload) == 26);
static_assert(offsetof(ConvoyPathPayload, byte20) == 20);
static_assert(offsetof(ConvoyPathPayload, provinceCount) == 22);
static_assert(offsetof(ConvoyPathPayload, provinces) == 24);

// Types 243.
struct ConvoyLossesPayload {
  EventPayload header;
  Opaque6 data14;
  uint32_t value20;
  uint32_t value24;
  uint32_t value28;
  Opaque6 data32;
};
static_assert(sizeof(ConvoyLossesPayload) == 38);
static_assert(offsetof(ConvoyLossesPayload, data14) == 14);
static_assert(offsetof(ConvoyLossesPayload, value20) == 20);
static_assert(offsetof(ConvoyLossesPayload, value24) == 24);
static_assert(offsetof(ConvoyLossesPayload, value28) == 28);
static_assert(offsetof(ConvoyLossesPayload, data32) == 32);

// Types 266.
struct BombardDamagePayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
  uint32_t value26;
  uint32_t value30;
  uint8_t unused34[44];
  uint8_t byte78;
  uint8_t unused79[1];
};
static_assert(sizeof(BombardDamagePayload) == 80);
static_assert(offsetof(BombardDamagePayload, value14) == 14);
static_assert(offsetof(BombardDamagePayload, value18) == 18);
static_assert(offsetof(BombardDamagePayload, value22) == 22);
static_assert(offsetof(BombardDamagePayload, value26) == 26);
static_assert(offsetof(BombardDamagePayload, value30) == 30);
static_assert(offsetof(BombardDamagePayload, byte78) == 78);

// Types 269 to 273.
struct ChangeIncomeProvincePayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(ChangeIncomeProvincePayload) == 18);
static_assert(offsetof(ChangeIncomeProvincePayload, value14) == 14);

// Types 275.
struct CreateProductionFacilityPayload {
  EventPayload header;
  uint8_t opaque[4];  // no field of its own
};
static_assert(sizeof(CreateProductionFacilityPayload) == 18);

// Types 276, 422.
struct ChangeOffmapProductionPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
};
static_assert(sizeof(ChangeOffmapProductionPayload) == 26);
static_assert(offsetof(ChangeOffmapProductionPayload, value14) == 14);
static_assert(offsetof(ChangeOffmapProductionPayload, value18) == 18);
static_assert(offsetof(ChangeOffmapProductionPayload, value22) == 22);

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
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
  uint32_t value26;
};
static_assert(sizeof(ReqRelationPayload) == 30);
static_assert(offsetof(ReqRelationPayload, value14) == 14);
static_assert(offsetof(ReqRelationPayload, value18) == 18);
static_assert(offsetof(ReqRelationPayload, value22) == 22);
static_assert(offsetof(ReqRelationPayload, value26) == 26);

// Types 290.
struct ShadowMinisterPayload {
  EventPayload header;
  uint8_t opaque[14];  // no field of its own
};
static_assert(sizeof(ShadowMinisterPayload) == 28);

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
  uint32_t value14;
  uint32_t value18;
  TypedId id22;
};
static_assert(sizeof(WeHaveAWinnerPayload) == 28);
static_assert(offsetof(WeHaveAWinnerPayload, value14) == 14);
static_assert(offsetof(WeHaveAWinnerPayload, value18) == 18);
static_assert(offsetof(WeHaveAWinnerPayload, id22) == 22);

// Types 297.
struct WhitePeacePayload {
  EventPayload header;
  uint8_t opaque[6];  // no field of its own
};
static_assert(sizeof(WhitePeacePayload) == 20);

// Types 298, 299.
struct QuestionboxOkPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(QuestionboxOkPayload) == 18);
static_assert(offsetof(QuestionboxOkPayload, value14) == 14);

// Types 304.
struct InitPacketPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(InitPacketPayload) == 22);
static_assert(offsetof(InitPacketPayload, value14) == 14);
static_assert(offsetof(InitPacketPayload, value18) == 18);

// Types 305.
struct PacketPayload {
  EventPayload header;
  uint8_t data[2048];  // a block of game data built by the multiplayer session
  uint32_t value2062;
  uint32_t value2066;
};
static_assert(sizeof(PacketPayload) == 2070);
static_assert(offsetof(PacketPayload, data) == 14);
static_assert(offsetof(PacketPayload, value2062) == 2062);
static_assert(offsetof(PacketPayload, value2066) == 2066);

// Types 307.
struct AddVpPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(AddVpPayload) == 22);
static_assert(offsetof(AddVpPayload, value14) == 14);
static_assert(offsetof(AddVpPayload, value18) == 18);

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
  TypedId country;  // the requesting country
  TypedId id20;
  uint8_t bytes26[6];  // six u8 values at 26 to 31
  uint16_t word32;
  char name[40];       // a name of at most 39 characters, zero at 73
  uint8_t bytes74[7];  // seven u8 values at 74 to 80
  uint8_t unused81[1];
  uint32_t value82;
  uint32_t value86;
  uint32_t value90;
  uint32_t orderKind;  // order kind: 0 a unit, 1 a brigade, 2 a building, 3 a convoy
};
static_assert(sizeof(StartDevelopmentPayload) == 98);
static_assert(offsetof(StartDevelopmentPayload, country) == 14);
static_assert(offsetof(StartDevelopmentPayload, id20) == 20);
static_assert(offsetof(StartDevelopmentPayload, bytes26) == 26);
static_assert(offsetof(StartDevelopmentPayload, word32) == 32);
static_assert(offsetof(StartDevelopmentPayload, name) == 34);
static_assert(offsetof(StartDevelopmentPayload, bytes74) == 74);
static_assert(offsetof(StartDevelopmentPayload, value82) == 82);
static_assert(offsetof(StartDevelopmentPayload, value86) == 86);
static_assert(offsetof(StartDevelopmentPayload, value90) == 90);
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
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(DivisionLossesPayload) == 22);
static_assert(offsetof(DivisionLossesPayload, value14) == 14);
static_assert(offsetof(DivisionLossesPayload, value18) == 18);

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
  TypedId id14;
  uint32_t value20;
  uint32_t value24;
};
static_assert(sizeof(GetTechPayload) == 28);
static_assert(offsetof(GetTechPayload, id14) == 14);
static_assert(offsetof(GetTechPayload, value20) == 20);
static_assert(offsetof(GetTechPayload, value24) == 24);

// Types 325.
struct PurgePayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(PurgePayload) == 22);
static_assert(offsetof(PurgePayload, value14) == 14);
static_assert(offsetof(PurgePayload, value18) == 18);

// Types 326, 327.
struct DissentPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(DissentPayload) == 18);
static_assert(offsetof(DissentPayload, value14) == 14);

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
  TypedId id14;
  uint32_t value20;
};
static_assert(sizeof(SetLeaderSkillPayload) == 24);
static_assert(offsetof(SetLeaderSkillPayload, id14) == 14);
static_assert(offsetof(SetLeaderSkillPayload, value20) == 20);

// Types 330, 332.
struct SetMinisterSkillPayload {
  EventPayload header;
  TypedId id14;
  uint32_t value20;
};
static_assert(sizeof(SetMinisterSkillPayload) == 24);
static_assert(offsetof(SetMinisterSkillPayload, id14) == 14);
static_assert(offsetof(SetMinisterSkillPayload, value20) == 20);

// Types 334.
struct CivilWarPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(CivilWarPayload) == 18);
static_assert(offsetof(CivilWarPayload, value14) == 14);

// Types 335.
struct CivilWarSplitPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(CivilWarSplitPayload) == 18);
static_assert(offsetof(CivilWarSplitPayload, value14) == 14);

// Types 336.
struct TransferDivisionPayload {
  EventPayload header;
  TypedId id14;
  uint32_t value20;
};
static_assert(sizeof(TransferDivisionPayload) == 24);
static_assert(offsetof(TransferDivisionPayload, id14) == 14);
static_assert(offsetof(TransferDivisionPayload, value20) == 20);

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
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
};
static_assert(sizeof(AddBuildingPayload) == 26);
static_assert(offsetof(AddBuildingPayload, value14) == 14);
static_assert(offsetof(AddBuildingPayload, value18) == 18);
static_assert(offsetof(AddBuildingPayload, value22) == 22);

// Types 345 to 349, 352.
struct SuppliesPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(SuppliesPayload) == 22);
static_assert(offsetof(SuppliesPayload, value14) == 14);
static_assert(offsetof(SuppliesPayload, value18) == 18);

// Types 351.
struct ProvinceKeypointsPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(ProvinceKeypointsPayload) == 22);
static_assert(offsetof(ProvinceKeypointsPayload, value14) == 14);
static_assert(offsetof(ProvinceKeypointsPayload, value18) == 18);

// Types 353, 354.
struct PeacePayload {
  EventPayload header;
  uint32_t value14;
  uint8_t byte18;
  uint8_t unused19[1];
};
static_assert(sizeof(PeacePayload) == 20);
static_assert(offsetof(PeacePayload, value14) == 14);
static_assert(offsetof(PeacePayload, byte18) == 18);

// Types 355, 439, 440.
struct KillMinisterPayload {
  EventPayload header;
  TypedId id14;
};
static_assert(sizeof(KillMinisterPayload) == 20);
static_assert(offsetof(KillMinisterPayload, id14) == 14);

// Types 358, 359.
struct UpdateDivisionValuePayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
  uint32_t value26;
  uint8_t byte30;
  uint8_t unused31[1];
};
static_assert(sizeof(UpdateDivisionValuePayload) == 32);
static_assert(offsetof(UpdateDivisionValuePayload, value14) == 14);
static_assert(offsetof(UpdateDivisionValuePayload, value18) == 18);
static_assert(offsetof(UpdateDivisionValuePayload, value22) == 22);
static_assert(offsetof(UpdateDivisionValuePayload, value26) == 26);
static_assert(offsetof(UpdateDivisionValuePayload, byte30) == 30);

// Types 360.
struct NewUnitModelPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint8_t byte22;
  uint8_t unused23[1];
};
static_assert(sizeof(NewUnitModelPayload) == 24);
static_assert(offsetof(NewUnitModelPayload, value14) == 14);
static_assert(offsetof(NewUnitModelPayload, value18) == 18);
static_assert(offsetof(NewUnitModelPayload, byte22) == 22);

// Types 361.
struct ActivateUnitTypePayload {
  EventPayload header;
  uint32_t value14;
  uint8_t byte18;
  uint8_t byte19;
};
static_assert(sizeof(ActivateUnitTypePayload) == 20);
static_assert(offsetof(ActivateUnitTypePayload, value14) == 14);
static_assert(offsetof(ActivateUnitTypePayload, byte18) == 18);
static_assert(offsetof(ActivateUnitTypePayload, byte19) == 19);

// Types 363, 364.
struct NuclearCarrierPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(NuclearCarrierPayload) == 18);
static_assert(offsetof(NuclearCarrierPayload, value14) == 14);

// Types 365.
struct MinisubBonusPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(MinisubBonusPayload) == 18);
static_assert(offsetof(MinisubBonusPayload, value14) == 14);

// Types 366 to 368.
struct SurprisePayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(SurprisePayload) == 22);
static_assert(offsetof(SurprisePayload, value14) == 14);
static_assert(offsetof(SurprisePayload, value18) == 18);

// Types 369.
struct AaBatteriesPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(AaBatteriesPayload) == 18);
static_assert(offsetof(AaBatteriesPayload, value14) == 14);

// Types 370 to 373.
struct ResearchCostPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(ResearchCostPayload) == 22);

// Types 374, 375.
struct IndustrialMultiplierPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(IndustrialMultiplierPayload) == 22);
static_assert(offsetof(IndustrialMultiplierPayload, value14) == 14);
static_assert(offsetof(IndustrialMultiplierPayload, value18) == 18);

// Types 376.
struct CarrierLevelPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(CarrierLevelPayload) == 18);
static_assert(offsetof(CarrierLevelPayload, value14) == 14);

// Types 377, 378.
struct DeactivateTechPayload {
  EventPayload header;
  uint32_t value14;
};
static_assert(sizeof(DeactivateTechPayload) == 18);
static_assert(offsetof(DeactivateTechPayload, value14) == 14);

// Types 381.
struct EfficiencyModifierPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(EfficiencyModifierPayload) == 22);
static_assert(offsetof(EfficiencyModifierPayload, value14) == 14);
static_assert(offsetof(EfficiencyModifierPayload, value18) == 18);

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
  TypedId id14;
  TypedId id20;
};
static_assert(sizeof(PrioProjectPayload) == 26);
static_assert(offsetof(PrioProjectPayload, id14) == 14);
static_assert(offsetof(PrioProjectPayload, id20) == 20);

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
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
};
static_assert(sizeof(UnitModifierPayload) == 26);
static_assert(offsetof(UnitModifierPayload, value14) == 14);
static_assert(offsetof(UnitModifierPayload, value18) == 18);
static_assert(offsetof(UnitModifierPayload, value22) == 22);

// Types 387.
struct DoubleNukeProdPayload {
  EventPayload header;
};
static_assert(sizeof(DoubleNukeProdPayload) == 14);

// Types 388.
struct PortTakeoverPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint8_t byte22;
  uint8_t unused23[1];
};
static_assert(sizeof(PortTakeoverPayload) == 24);
static_assert(offsetof(PortTakeoverPayload, value14) == 14);
static_assert(offsetof(PortTakeoverPayload, value18) == 18);
static_assert(offsetof(PortTakeoverPayload, byte22) == 22);

// Types 392, 393.
struct SetFlagPayload {
  EventPayload header;
  uint8_t opaque[8];  // no field of its own
};
static_assert(sizeof(SetFlagPayload) == 22);

// Types 406 to 410, 416 to 418, 433.
struct TaskEfficiencyPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
};
static_assert(sizeof(TaskEfficiencyPayload) == 22);
static_assert(offsetof(TaskEfficiencyPayload, value14) == 14);
static_assert(offsetof(TaskEfficiencyPayload, value18) == 18);

// Types 426, 427.
struct CanUpgradeUnitTypePayload {
  EventPayload header;
  uint32_t value14;
  uint8_t byte18;
  uint8_t unused19[1];
};
static_assert(sizeof(CanUpgradeUnitTypePayload) == 20);
static_assert(offsetof(CanUpgradeUnitTypePayload, value14) == 14);
static_assert(offsetof(CanUpgradeUnitTypePayload, byte18) == 18);

// Types 430 to 432.
struct StartPatternPayload {
  EventPayload header;
  TypedId id14;
  uint32_t value20;
  uint32_t value24;
};
static_assert(sizeof(StartPatternPayload) == 28);
static_assert(offsetof(StartPatternPayload, id14) == 14);
static_assert(offsetof(StartPatternPayload, value20) == 20);
static_assert(offsetof(StartPatternPayload, value24) == 24);

// Types 442.
struct NavalCombatStatPayload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint32_t value22;
};
static_assert(sizeof(NavalCombatStatPayload) == 26);
static_assert(offsetof(NavalCombatStatPayload, value14) == 14);
static_assert(offsetof(NavalCombatStatPayload, value18) == 18);
static_assert(offsetof(NavalCombatStatPayload, value22) == 22);

// Types 446.
struct Type446Payload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint8_t byte22;
  uint8_t byte23;
  uint8_t byte24;
  uint8_t unused25[1];
  uint32_t value26;
};
static_assert(sizeof(Type446Payload) == 30);
static_assert(offsetof(Type446Payload, value14) == 14);
static_assert(offsetof(Type446Payload, value18) == 18);
static_assert(offsetof(Type446Payload, byte22) == 22);
static_assert(offsetof(Type446Payload, byte23) == 23);
static_assert(offsetof(Type446Payload, byte24) == 24);
static_assert(offsetof(Type446Payload, value26) == 26);

// Types 455.
struct Type455Payload {
  EventPayload header;
  uint32_t value14;
  uint32_t value18;
  uint8_t byte22;
  uint8_t byte23;
  uint32_t value24;
};
static_assert(sizeof(Type455Payload) == 28);
static_assert(offsetof(Type455Payload, value14) == 14);
static_assert(offsetof(Type455Payload, value18) == 18);
static_assert(offsetof(Type455Payload, byte22) == 22);
static_assert(offsetof(Type455Payload, byte23) == 23);
static_assert(offsetof(Type455Payload, value24) == 24);

#pragma pack(pop)
