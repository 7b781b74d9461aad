// Walks the whole event catalogue: every type's name, class, record, size rule and network
// flag, and builds, copies and destroys one event of each type.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "events/EventCatalogue.h"
#include "events/EventClasses.h"
#include "events/RawTestEvent.h"

namespace {

// One row of the expected catalogue, written out by hand so that the catalogue is compared with
// something other than itself. The size rule it describes is sizeBase + count * perItem, where the
// count is a 16-bit number stored in the payload at countOffset. For the types with a fixed size,
// perItem and countOffset are both 0 and sizeBase is the whole size.
struct Expected {
  // The lookup in the tests goes by this number and not by the row's position, so a row out of
  // place would still be compared with the right entry.
  uint16_t type;
  const char* name;  // null: no name
  // Null for the types that have a catalogue entry but no class, 159 and 333; their record is null
  // and their sizes are 0 too. A type_info object lives as long as the program, so keeping its
  // address in the table is fine.
  const std::type_info* eventClass;
  // Kept apart from the class because neither decides the other. AccessEvent (354) uses the same
  // record as PeaceEvent (353), and RevealLeaderLoyaltyEvent (342) uses OrderIdPayload, which
  // belongs to OrderIdEvent as well.
  const std::type_info* record;
  // Size in bytes of the payload, with an empty array for the counted types. The values run from
  // 14, a payload with nothing after the common fields, up to 2070 for type 305, so one byte would
  // not hold them.
  uint16_t sizeBase;
  // The counted types use entries of 1, 2, 4 or 8 bytes: type 0 has 1, type 51 has 2, type 127 has
  // 4 and type 206 has 8.
  uint8_t perItem;      // 0: fixed size
  // Read only when perItem is not 0. The value depends on the record: 14 for type 309, 26 for type
  // 0, 66 for type 206. It counts from the start of the payload, where the type number lies.
  uint8_t countOffset;  // where the count of a counted array lies
  // Whether the catalogue marks the type as one that may come in over the network. The refused
  // types are listed a second time in TwentyTypesAreNeverReceived, so a change to this column
  // needs a change there.
  bool network;
};

// One row for each type from 0 to 456, in order. Many types share a class, so the class alone does
// not tell which event it is; the type number in the payload does. Twenty rows have no name: 208,
// 378, 412 to 415 and 443 to 456. Eleven rows have a counted array: 0, 4, 51, 127, 129, 130, 161,
// 206, 222, 242 and 309. A size here is the size of the record as it lies in memory, so adding,
// removing or widening a payload field must show up as a changed number in each row that uses that
// record.
const Expected kExpected[] = {
    {0, "APPMSG_CHATSTRING", &typeid(ChatStringEvent), &typeid(ChatStringPayload), 32, 1, 26, true},
    {1, "APPMSG_LOADGAME", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {2, "APPMSG_SCENARIO", &typeid(AppmsgScenarioEvent), &typeid(AppmsgScenarioPayload), 154, 0, 0, true},
    {3, "APPMSG_COUNTRY", &typeid(AppmsgCountryEvent), &typeid(AppmsgCountryPayload), 24, 0, 0, true},
    {4, "APPMSG_NETSPEECH", &typeid(AppmsgNetspeechEvent), &typeid(AppmsgNetspeechPayload), 24, 1, 18, false},
    {5, "APPSET_VICTORY", &typeid(AppsetVictoryEvent), &typeid(AppsetVictoryPayload), 18, 0, 0, true},
    {6, "APPSET_OPTIONS", &typeid(AppsetOptionsEvent), &typeid(AppsetOptionsPayload), 124, 0, 0, true},
    {7, "_CKQEVT_UPDATE_PLAYERS_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, false},
    {8, "_CKQEVT_PLAYER_DATA_", &typeid(PlayerDataEvent), &typeid(PlayerDataPayload), 102, 0, 0, true},
    {9, "_CKQEVT_PLAYER_REMOVE_", &typeid(PlayerRemoveEvent), &typeid(PlayerRemovePayload), 18, 0, 0, true},
    {10, "_CKQEVT_SESSION_REMOVED_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {11, "_CKQEVT_BOOTUP_READY_", &typeid(BootupReadyEvent), &typeid(BootupReadyPayload), 22, 0, 0, true},
    {12, "_CKQEVT_MOUSEWHEEL_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {13, "_CKQEVT_MOUSEMOVE_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {14, "_CKQEVT_MOUSELBUP_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {15, "_CKQEVT_MOUSERBUP_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {16, "_CKQEVT_MOUSEMBUP_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {17, "_CKQEVT_MOUSELBDOWN_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {18, "_CKQEVT_MOUSERBDOWN_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {19, "_CKQEVT_MOUSELBHELD_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {20, "_CKQEVT_MOUSELBDOUBLECLICK_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {21, "_CKQEVT_FRONTEND_COUNTRY_CHANGE_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {22, "_CKQEVT_KEYUP_", &typeid(InputEvent), &typeid(InputPayload), 30, 0, 0, false},
    {23, "_CKQEVT_TIMER_HOUR_", &typeid(TimerHourEvent), &typeid(TimerHourPayload), 22, 0, 0, true},
    {24, "_CKQEVT_TIMER_DAY_", &typeid(TimerDayEvent), &typeid(TimerDayPayload), 20, 0, 0, true},
    {25, "_CKQEVT_TIMER_MONTH_", &typeid(TimerDayEvent), &typeid(TimerDayPayload), 20, 0, 0, true},
    {26, "_CKQEVT_TIMER_YEAR_", &typeid(TimerDayEvent), &typeid(TimerDayPayload), 20, 0, 0, true},
    {27, "_CKQEVT_TIMER_TICK_LOOP_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {28, "_CKQEVT_TICK_ANIMATIONS_", &typeid(TickAnimationsEvent), &typeid(TickAnimationsPayload), 18, 0, 0, false},
    {29, "_CKQEVT_COMBAT_CREATE_", &typeid(CombatCreateEvent), &typeid(CombatCreatePayload), 30, 0, 0, true},
    {30, "_CKQEVT_COMBAT_DELETE_", &typeid(CombatCreateEvent), &typeid(CombatCreatePayload), 30, 0, 0, true},
    {31, "_CKQEVT_COMBAT_ADD_UNIT_", &typeid(CombatUnitEvent), &typeid(CombatUnitPayload), 28, 0, 0, true},
    {32, "_CKQEVT_COMBAT_DELETE_UNIT_", &typeid(CombatUnitEvent), &typeid(CombatUnitPayload), 28, 0, 0, true},
    {33, "_CKQEVT_COMBAT_REMOVE_UNIT_", &typeid(CombatUnitEvent), &typeid(CombatUnitPayload), 28, 0, 0, true},
    {34, "_CKQEVT_COMBAT_PHASE_", &typeid(CombatCreateEvent), &typeid(CombatCreatePayload), 30, 0, 0, true},
    {35, "_CKQEVT_COMBAT_STARTED_", &typeid(CombatCreateEvent), &typeid(CombatCreatePayload), 30, 0, 0, true},
    {36, "_CKQEVT_COMBAT_ENDED_", &typeid(CombatCreateEvent), &typeid(CombatCreatePayload), 30, 0, 0, true},
    {37, "_CKQEVT_COMBAT_RETREAT_", &typeid(CombatRetreatEvent), &typeid(CombatRetreatPayload), 26, 0, 0, true},
    {38, "_CKQEVT_COMBAT_RETREAT_NOW_", &typeid(CombatRetreatEvent), &typeid(CombatRetreatPayload), 26, 0, 0, true},
    {39, "_CKQEVT_SIEGE_RESULT_", &typeid(SiegeResultEvent), &typeid(SiegeResultPayload), 28, 0, 0, true},
    {40, "_CKQEVT_CREATE_FORTRESS_UNIT_", &typeid(CreateFortressUnitEvent), &typeid(CreateFortressUnitPayload), 48, 0, 0, true},
    {41, "_CKQEVT_FORTRESS_DAMAGE_", &typeid(FortressDamageEvent), &typeid(FortressDamagePayload), 22, 0, 0, true},
    {42, "_CKQEVT_CITY_DAMAGE_", &typeid(CityDamageEvent), &typeid(CityDamagePayload), 18, 0, 0, true},
    {43, "_CKQEVT_UNIT_ADD_DESTINATION_", &typeid(UnitAddDestinationEvent), &typeid(UnitAddDestinationPayload), 22, 0, 0, true},
    {44, "_CKQEVT_UNIT_PATROL_", &typeid(UnitPatrolEvent), &typeid(UnitPatrolPayload), 22, 0, 0, true},
    {45, "_CKQEVT_UNIT_RETREAT_NOW_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {46, "_CKQEVT_UNITMOVE_", &typeid(UnitAddDestinationEvent), &typeid(UnitAddDestinationPayload), 22, 0, 0, true},
    {47, "_CKQEVT_UNITMOVEDATE_", &typeid(UnitmovedateEvent), &typeid(UnitmovedatePayload), 26, 0, 0, true},
    {48, "_CKQEVT_UNITMOVECANCEL_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {49, "_CKQEVT_UNITMOVE_INVALID_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {50, "_CKQEVT_UNITCONTINUE_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {51, "_CKQEVT_UNITMOVEPATH_", &typeid(UnitmovepathEvent), &typeid(UnitmovepathPayload), 28, 2, 22, true},
    {52, "_CKQEVT_UNITMOVE_ADD_DEST_", &typeid(UnitOrderEvent), &typeid(UnitOrderPayload), 30, 0, 0, true},
    {53, "_CKQEVT_UNITDELETE_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {54, "_CKQEVT_REDEPLOY_UNIT_", &typeid(RedeployUnitEvent), &typeid(RedeployUnitPayload), 22, 0, 0, true},
    {55, "_CKQEVT_SET_RETREAT_MORALE_", &typeid(SetRetreatMoraleEvent), &typeid(SetRetreatMoralePayload), 18, 0, 0, true},
    {56, "_CKQEVT_GOTO_FRIENDLY_PROVINCE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {57, "_CKQEVT_SET_IN_PROVINCE_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {58, "_CKQEVT_RENAME_OBJECT_", &typeid(RenameObjectEvent), &typeid(RenameObjectPayload), 84, 0, 0, true},
    {59, "_CKQEVT_CHANGE_SONGS_", &typeid(RenameObjectEvent), &typeid(RenameObjectPayload), 84, 0, 0, true},
    {60, "_CKQEVT_UNITSERVERUPDATE_", &typeid(UnitServerUpdateEvent), &typeid(UnitServerUpdatePayload), 22, 0, 0, true},
    {61, "_CKQEVT_PROVDISC_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {62, "_CKQEVT_FINISHED_BUILD_FACILITY_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {63, "_CKQEVT_REQUEST_SPLIT_ARMY_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {64, "_CKQEVT_REQUEST_DISBAND_UNIT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {65, "_CKQEVT_DISBAND_UNIT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {66, "_CKQEVT_UNIT_SET_BLITZ_DEST_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {67, "_CKQEVT_UNIT_HALT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {68, "_CKQEVT_UNIT_ASSAULT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {69, "_CKQEVT_ACTIVATE_DIVISION_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {70, "_CKQEVT_UNIT_UNLOADONARRIVAL_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {71, "_CKQEVT_UNIT_REMAINONBOARD_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {72, "_CKQEVT_UNIT_FINISH_", &typeid(UnitFinishEvent), &typeid(UnitFinishPayload), 16, 0, 0, true},
    {73, "_CKQEVT_REQUEST_MERGE_", &typeid(RequestMergeEvent), &typeid(RequestMergePayload), 26, 0, 0, true},
    {74, "_CKQEVT_REFRESHMAP_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {75, "_CKQEVT_REFRESHWINDOWS_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {76, "_CKQEVT_CLOSEALLWINDOWS_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {77, "_CKQEVT_GAME_STARTED_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {78, "_CKQEVT_GAME_END_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {79, "_CKQEVT_GAME_WINNER_", &typeid(GameWinnerEvent), &typeid(GameWinnerPayload), 18, 0, 0, true},
    {80, "_CKQEVT_TOGGLE_CONSOLE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, false},
    {81, "_CKQEVT_CHAT_WINDOW_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {82, "_CKQEVT_CHANGE_PLAYER_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {83, "_CKQEVT_GAINMONEY_", &typeid(GainmoneyEvent), &typeid(GainmoneyPayload), 22, 0, 0, true},
    {84, "_CKQEVT_LOSEMONEY_", &typeid(GainmoneyEvent), &typeid(GainmoneyPayload), 22, 0, 0, true},
    {85, "_CKQEVT_TRANSFER_ALL_ARMIES_", &typeid(TransferAllArmiesEvent), &typeid(TransferAllArmiesPayload), 30, 0, 0, true},
    {86, "_CKQEVT_TRANSFER_ALL_LEADERS_", &typeid(TransferAllArmiesEvent), &typeid(TransferAllArmiesPayload), 30, 0, 0, true},
    {87, "_CKQEVT_REQUEST_TRANSFER_OVERLOAD_FIX_", &typeid(TransferAllArmiesEvent), &typeid(TransferAllArmiesPayload), 30, 0, 0, true},
    {88, "_CKQEVT_TRANSFER_ONE_LEADER_", &typeid(TransferOneLeaderEvent), &typeid(TransferOneLeaderPayload), 32, 0, 0, true},
    {89, "_CKQEVT_DESTROY_FACILITY_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {90, "_CKQEVT_REQ_BUILD_FACILITY_", &typeid(ReqBuildFacilityEvent), &typeid(ReqBuildFacilityPayload), 24, 0, 0, true},
    {91, "_CKQEVT_EXEC_BUILD_FACILITY_", &typeid(ReqBuildFacilityEvent), &typeid(ReqBuildFacilityPayload), 24, 0, 0, true},
    {92, "_CKQEVT_BUILDFACILITY_FAILED_", &typeid(ReqBuildFacilityEvent), &typeid(ReqBuildFacilityPayload), 24, 0, 0, true},
    {93, "_CKQEVT_INCREASE_STABILITY_", &typeid(ReqBuildFacilityEvent), &typeid(ReqBuildFacilityPayload), 24, 0, 0, true},
    {94, "_CKQEVT_DECREASE_STABILITY_", &typeid(ReqBuildFacilityEvent), &typeid(ReqBuildFacilityPayload), 24, 0, 0, true},
    {95, "_CKQEVT_REQ_BOOST_INVESTMENT_", &typeid(ReqBoostInvestmentEvent), &typeid(ReqBoostInvestmentPayload), 26, 0, 0, true},
    {96, "_CKQEVT_EXEC_BOOST_INVESTMENT_", &typeid(ReqBoostInvestmentEvent), &typeid(ReqBoostInvestmentPayload), 26, 0, 0, true},
    {97, "_CKQEVT_REQ_CHANGE_POLICY_", &typeid(EventPolicyRequest), &typeid(PolicyRequestPayload), 28, 0, 0, true},
    {98, "_CKQEVT_EXEC_CHANGE_POLICY_", &typeid(EventPolicyRequest), &typeid(PolicyRequestPayload), 28, 0, 0, true},
    {99, "_CKQEVT_GAIN_MANPOWER_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {100, "_CKQEVT_LAND_INVESTMENT_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {101, "_CKQEVT_NAVAL_INVESTMENT_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {102, "_CKQEVT_CREATE_ARMY_", &typeid(CreateArmyEvent), &typeid(CreateArmyPayload), 100, 0, 0, true},
    {103, "_CKQEVT_CREATE_AIR_", &typeid(CreateAirEvent), &typeid(CreateAirPayload), 100, 0, 0, true},
    {104, "_CKQEVT_CREATE_ARMY_ON_FLEET_", &typeid(CreateArmyOnFleetEvent), &typeid(CreateArmyOnFleetPayload), 36, 0, 0, true},
    {105, "_CKQEVT_CREATE_FLEET_", &typeid(CreateFleetEvent), &typeid(CreateFleetPayload), 100, 0, 0, true},
    {106, "_CKQEVT_CREATE_DIVISION_", &typeid(CreateDivisionEvent), &typeid(CreateDivisionPayload), 88, 0, 0, true},
    {107, "_CKQEVT_ADD_DIVISION_", &typeid(AddDivisionEvent), &typeid(AddDivisionPayload), 32, 0, 0, true},
    {108, "_CKQEVT_KILL_DIVISION_", &typeid(KillDivisionEvent), &typeid(KillDivisionPayload), 28, 0, 0, true},
    {109, "_CKQEVT_REMOVE_DIVISION_", &typeid(AddDivisionEvent), &typeid(AddDivisionPayload), 32, 0, 0, true},
    {110, "_CKQEVT_UPGRADE_DIVISION_", &typeid(UpgradeDivisionEvent), &typeid(UpgradeDivisionPayload), 24, 0, 0, true},
    {111, "_CKQEVT_REINFORCE_DIVISION_", &typeid(ReinforceDivisionEvent), &typeid(ReinforceDivisionPayload), 24, 0, 0, true},
    {112, "_CKQEVT_ADD_BRIGADE_", &typeid(AddDivisionEvent), &typeid(AddDivisionPayload), 32, 0, 0, true},
    {113, "_CKQEVT_REMOVE_BRIGADE_", &typeid(AddDivisionEvent), &typeid(AddDivisionPayload), 32, 0, 0, true},
    {114, "_CKQEVT_COUNTERATTACK_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {115, "_CKQEVT_ASSAULT_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {116, "_CKQEVT_ENCIRCLEMENT_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {117, "_CKQEVT_AMBUSH_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {118, "_CKQEVT_DELAY_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {119, "_CKQEVT_TACTICAL_WITHDRAWAL_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {120, "_CKQEVT_BREAKTHROUGH_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {121, "_CKQEVT_ENABLE_TASK_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {122, "_CKQEVT_SET_COMBAT_EVENT_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {123, "_CKQEVT_START_PROVINCE_PROJECT_", &typeid(StartProvinceProjectEvent), &typeid(StartProvinceProjectPayload), 28, 0, 0, true},
    {124, "_CKQEVT_PROVCHANGECONTROL_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {125, "_CKQEVT_PROVCHANGEOWNER_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {126, "_CKQEVT_PROVGIVEN_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {127, "_CKQEVT_PROVBATTLEWON_", &typeid(ProvbattlewonEvent), &typeid(ProvbattlewonPayload), 38, 4, 28, true},
    {128, "_CKQEVT_PROVBATTLELOST_", &typeid(ProvinceResultEvent), &typeid(ProvinceResultPayload), 28, 0, 0, true},
    {129, "_CKQEVT_PROVSIEGEWON_", &typeid(ProvbattlewonEvent), &typeid(ProvbattlewonPayload), 38, 4, 28, true},
    {130, "_CKQEVT_PROVSIEGELOST_", &typeid(ProvbattlewonEvent), &typeid(ProvbattlewonPayload), 38, 4, 28, true},
    {131, "_CKQEVT_DISCOVERPROVINCE_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {132, "_CKQEVT_SET_EVENTSELECTION_", &typeid(SetEventselectionEvent), &typeid(SetEventselectionPayload), 30, 0, 0, true},
    {133, "_CKQEVT_SET_TASK_", &typeid(SetTaskEvent), &typeid(SetTaskPayload), 18, 0, 0, true},
    {134, "_CKQEVT_SET_MISSION_", &typeid(SetMissionEvent), &typeid(SetMissionPayload), 42, 0, 0, true},
    {135, "_CKQEVT_CREATE_CONVOY_", &typeid(CreateConvoyEvent), &typeid(CreateConvoyPayload), 38, 0, 0, true},
    {136, "_CKQEVT_SET_UNIT_CONTROL_", &typeid(SetUnitControlEvent), &typeid(SetUnitControlPayload), 26, 0, 0, true},
    {137, "_CKQEVT_DIPLOMATIC_EVENT_", &typeid(EventDiplomatic), &typeid(DiplomaticPayload), 226, 0, 0, true},
    {138, "_CKQEVT_DETORIATE_WAR_SCORE_", &typeid(DetoriateWarScoreEvent), &typeid(DetoriateWarScorePayload), 18, 0, 0, true},
    {139, "_CKQEVT_EXPIRE_CONSTRUCTION_", &typeid(EventSize24), &typeid(Size24Payload), 24, 0, 0, true},
    {140, "_CKQEVT_CHANGE_MODIFIER_", &typeid(ChangeModifierEvent), &typeid(ChangeModifierPayload), 24, 0, 0, true},
    {141, "_CKQEVT_CREATE_LEADER_", &typeid(CreateLeaderEvent), &typeid(CreateLeaderPayload), 128, 0, 0, true},
    {142, "_CKQEVT_ACTIVATE_LEADER_", &typeid(EventSize26), &typeid(Size26Payload), 26, 0, 0, true},
    {143, "_CKQEVT_REQUEST_REPLACEMENT_LEADER_", &typeid(RequestReplacementLeaderEvent), &typeid(RequestReplacementLeaderPayload), 30, 0, 0, true},
    {144, "_CKQEVT_REQUEST_NEW_LEADER_", &typeid(RequestNewLeaderEvent), &typeid(RequestNewLeaderPayload), 24, 0, 0, true},
    {145, "_CKQEVT_KILL_LEADER_", &typeid(KillLeaderEvent), &typeid(KillLeaderPayload), 20, 0, 0, true},
    {146, "_CKQEVT_ARRIVE_LEADER_", &typeid(KillLeaderEvent), &typeid(KillLeaderPayload), 20, 0, 0, true},
    {147, "_CKQEVT_CREATE_MONARCH_", &typeid(CreateMonarchEvent), &typeid(CreateMonarchPayload), 80, 0, 0, true},
    {148, "_CKQEVT_SET_ADM_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {149, "_CKQEVT_SET_MIL_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {150, "_CKQEVT_SET_DIP_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {151, "_CKQEVT_SET_TECH_GROUP_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {152, "_CKQEVT_REQUEST_REPLACEMENT_MONARCH_", &typeid(RequestReplacementMonarchEvent), &typeid(RequestReplacementMonarchPayload), 24, 0, 0, true},
    {153, "_CKQEVT_ACTIVATE_MONARCH_", &typeid(RequestReplacementMonarchEvent), &typeid(RequestReplacementMonarchPayload), 24, 0, 0, true},
    {154, "_CKQEVT_REQUEST_INVESTMENT_CHANGE_", &typeid(RequestInvestmentChangeEvent), &typeid(RequestInvestmentChangePayload), 38, 0, 0, true},
    {155, "_CKQEVT_INVESTMENT_CHANGE_", &typeid(RequestInvestmentChangeEvent), &typeid(RequestInvestmentChangePayload), 38, 0, 0, true},
    {156, "_CKQEVT_EYR_ADD_ANOTHER_YEAR_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {157, "_CKQEVT_EYR_REPORT_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {158, "_CKQEVT_EYR_CLOSE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {159, "_CKQEVT_REMOVE_PLAYER_INFO_", nullptr, nullptr, 0, 0, 0, false},
    {160, "_CKQEVT_EXECUTE_EVENT_", &typeid(SetEventselectionEvent), &typeid(SetEventselectionPayload), 30, 0, 0, true},
    {161, "_CKQEVT_CREATE_COUNTRY_", &typeid(CreateCountryEvent), &typeid(CreateCountryPayload), 34, 4, 26, true},
    {162, "_CKQEVT_INFLATION_", &typeid(InflationEvent), &typeid(InflationPayload), 18, 0, 0, true},
    {163, "_CKQEVT_REQUEST_CONQUISTADOR_TEST_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {164, "_CKQEVT_REQUEST_NATIVE_ATTACK_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {165, "_CKQEVT_REQUEST_PERHAPS_NATIVE_ATTACK_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {166, "_CKQEVT_PACIFY_NATIVE_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {167, "_CKQEVT_SET_SEND_DATE_", &typeid(SetSendDateEvent), &typeid(SetSendDatePayload), 24, 0, 0, true},
    {168, "_CKQEVT_SWITCH_ALLEGIANCE_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {169, "_CKQEVT_SET_ORIGINAL_OWNER_", &typeid(SetUnitControlEvent), &typeid(SetUnitControlPayload), 26, 0, 0, true},
    {170, "_CKQEVT_ENABLE_GODMODE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {171, "_CKQEVT_DISABLE_GODMODE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {172, "_CKQEVT_AI_TICK_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, false},
    {173, "_CKQEVT_KILL_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {174, "_CKQEVT_PAUSE_", &typeid(PauseEvent), &typeid(PausePayload), 18, 0, 0, true},
    {175, "_CKQEVT_UNPAUSE_", &typeid(PauseEvent), &typeid(PausePayload), 18, 0, 0, true},
    {176, "_CKQEVT_PAUSEADD_", &typeid(PauseEvent), &typeid(PausePayload), 18, 0, 0, true},
    {177, "_CKQEVT_ECOTYPEGOODS_", &typeid(EcotypegoodsEvent), &typeid(EcotypegoodsPayload), 18, 0, 0, true},
    {178, "_CKQEVT_SET_TO_CITY_", &typeid(SetToCityEvent), &typeid(SetToCityPayload), 30, 0, 0, true},
    {179, "_CKQEVT_SET_MONARCH_NAME_", &typeid(SetMonarchNameEvent), &typeid(SetMonarchNamePayload), 78, 0, 0, true},
    {180, "_CKQEVT_TICK_RESOURCE_", &typeid(TickResourceEvent), &typeid(TickResourcePayload), 18, 0, 0, true},
    {181, "_CKQEVT_REQUEST_SET_MAINTENANCE_", &typeid(RequestSetMaintenanceEvent), &typeid(RequestSetMaintenancePayload), 26, 0, 0, true},
    {182, "_CKQEVT_SET_MAINTENANCE_", &typeid(RequestSetMaintenanceEvent), &typeid(RequestSetMaintenancePayload), 26, 0, 0, true},
    {183, "_CKQEVT_CREATE_ALLIANCE_", &typeid(CreateAllianceEvent), &typeid(CreateAlliancePayload), 42, 0, 0, true},
    {184, "_CKQEVT_ALLIANCE_ADD_OFFER_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {185, "_CKQEVT_ALLIANCE_SUB_OFFER_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {186, "_CKQEVT_REQUEST_SPLIT_WAR_", &typeid(RequestSplitWarEvent), &typeid(RequestSplitWarPayload), 28, 0, 0, true},
    {187, "_CKQEVT_SPLIT_WAR_", &typeid(SplitWarEvent), &typeid(SplitWarPayload), 64, 0, 0, true},
    {188, "_CKQEVT_LEAVE_WAR_", &typeid(LeaveWarEvent), &typeid(LeaveWarPayload), 20, 0, 0, true},
    {189, "_CKQEVT_WE_DECLARE_WAR_", &typeid(EventSetupWar), &typeid(SetupWarPayload), 42, 0, 0, true},
    {190, "_CKQEVT_THEY_DECLARE_WAR_", &typeid(EventSetupWar), &typeid(SetupWarPayload), 42, 0, 0, true},
    {191, "_CKQEVT_JOIN_WAR_", &typeid(EventSetupWar), &typeid(SetupWarPayload), 42, 0, 0, true},
    {192, "_CKQEVT_OFFER_PEACE_", &typeid(OfferPeaceEvent), &typeid(OfferPeacePayload), 28, 0, 0, true},
    {193, "_CKQEVT_REQ_OFFER_ANNEXATION_", &typeid(ReqOfferAnnexationEvent), &typeid(ReqOfferAnnexationPayload), 24, 0, 0, true},
    {194, "_CKQEVT_REQ_SET_ANNEXATION_", &typeid(ReqOfferAnnexationEvent), &typeid(ReqOfferAnnexationPayload), 24, 0, 0, true},
    {195, "_CKQEVT_REQ_DECLINE_ANNEXATION_", &typeid(ReqOfferAnnexationEvent), &typeid(ReqOfferAnnexationPayload), 24, 0, 0, true},
    {196, "_CKQEVT_REQ_DESTROY_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {197, "_CKQEVT_REQ_JOIN_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {198, "_CKQEVT_REQ_LEAVE_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {199, "_CKQEVT_REQ_INVITE_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {200, "_CKQEVT_REQ_ASKJOIN_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {201, "_CKQEVT_REQ_BANNED_FROM_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {202, "_CKQEVT_REQ_DECLINE_ALLIANCE_OFFER_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {203, "_CKQEVT_REQ_DECLINE_ALLIANCE_JOIN_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {204, "_CKQEVT_REQ_ACCEPT_PEACE_", &typeid(OfferPeaceEvent), &typeid(OfferPeacePayload), 28, 0, 0, true},
    {205, "_CKQEVT_REQ_DECLINE_PEACE_", &typeid(OfferPeaceEvent), &typeid(OfferPeacePayload), 28, 0, 0, true},
    {206, "_CKQEVT_REQ_CREATE_PEACE_OFFER_", &typeid(ReqCreatePeaceOfferEvent), &typeid(ReqCreatePeaceOfferPayload), 78, 8, 66, true},
    {207, "_CKQEVT_REQ_SETUP_WAR_", &typeid(EventSetupWar), &typeid(SetupWarPayload), 42, 0, 0, true},
    {208, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {209, "_CKQEVT_EXEC_OFFER_ANNEXATION_", &typeid(ReqOfferAnnexationEvent), &typeid(ReqOfferAnnexationPayload), 24, 0, 0, true},
    {210, "_CKQEVT_EXEC_SET_ANNEXATION_", &typeid(ReqOfferAnnexationEvent), &typeid(ReqOfferAnnexationPayload), 24, 0, 0, true},
    {211, "_CKQEVT_EXEC_DECLINE_ANNEXATION_", &typeid(ReqOfferAnnexationEvent), &typeid(ReqOfferAnnexationPayload), 24, 0, 0, true},
    {212, "_CKQEVT_EXEC_DESTROY_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {213, "_CKQEVT_EXEC_JOIN_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {214, "_CKQEVT_EXEC_LEAVE_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {215, "_CKQEVT_EXEC_INVITE_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {216, "_CKQEVT_EXEC_ASKJOIN_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {217, "_CKQEVT_EXEC_BANNED_FROM_ALLIANCE_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {218, "_CKQEVT_EXEC_DECLINE_ALLIANCE_OFFER_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {219, "_CKQEVT_EXEC_DECLINE_ALLIANCE_JOIN_", &typeid(AllianceMemberEvent), &typeid(AllianceMemberPayload), 30, 0, 0, true},
    {220, "_CKQEVT_EXEC_ACCEPT_PEACE_", &typeid(OfferPeaceEvent), &typeid(OfferPeacePayload), 28, 0, 0, true},
    {221, "_CKQEVT_EXEC_DECLINE_PEACE_", &typeid(OfferPeaceEvent), &typeid(OfferPeacePayload), 28, 0, 0, true},
    {222, "_CKQEVT_EXEC_CREATE_PEACE_OFFER_", &typeid(ReqCreatePeaceOfferEvent), &typeid(ReqCreatePeaceOfferPayload), 78, 8, 66, true},
    {223, "_CKQEVT_EXEC_SETUP_WAR_", &typeid(EventSetupWar), &typeid(SetupWarPayload), 42, 0, 0, true},
    {224, "_CKQEVT_EXEC_GUARANTEE_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {225, "_CKQEVT_BREAK_GUARANTEE_", &typeid(BreakGuaranteeEvent), &typeid(BreakGuaranteePayload), 20, 0, 0, true},
    {226, "_CKQEVT_SENDGIFT_", &typeid(SendgiftEvent), &typeid(SendgiftPayload), 22, 0, 0, true},
    {227, "_CKQEVT_COUNTRY_BROKEN_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {228, "_CKQEVT_CONVOY_SPOTTED_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {229, "_CKQEVT_SEND_TO_CONVOYS_", &typeid(SendToConvoysEvent), &typeid(SendToConvoysPayload), 20, 0, 0, true},
    {230, "_CKQEVT_LOAD_ON_SHIP_", &typeid(LoadOnShipEvent), &typeid(LoadOnShipPayload), 26, 0, 0, true},
    {231, "_CKQEVT_LOAD_PARATROOPER_", &typeid(LoadOnShipEvent), &typeid(LoadOnShipPayload), 26, 0, 0, true},
    {232, "_CKQEVT_UNLOAD_PARATROOPER_", &typeid(LoadOnShipEvent), &typeid(LoadOnShipPayload), 26, 0, 0, true},
    {233, "_CKQEVT_ADD_ESCORTS_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {234, "_CKQEVT_ADD_TRANSPORTS_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {235, "_CKQEVT_REM_ESCORTS_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {236, "_CKQEVT_REM_TRANSPORTS_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {237, "_CKQEVT_CONVOY_SET_START_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {238, "_CKQEVT_CONVOY_SET_END_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {239, "_CKQEVT_CONVOY_ADD_WAYPOINT_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {240, "_CKQEVT_CONVOY_REM_WAYPOINT_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {241, "_CKQEVT_CONVOY_REQ_PATH_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {242, "_CKQEVT_CONVOY_PATH_", &typeid(ConvoyPathEvent), &typeid(ConvoyPathPayload), 28, 2, 22, true},
    {243, "_CKQEVT_CONVOY_LOSSES_", &typeid(ConvoyLossesEvent), &typeid(ConvoyLossesPayload), 38, 0, 0, true},
    {244, "_CKQEVT_ACTIVATE_TEAM_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {245, "_CKQEVT_LOAD_NUKE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {246, "_CKQEVT_UNLOAD_NUKE_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {247, "_CKQEVT_REQ_INSULT_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {248, "_CKQEVT_REQ_CLAIM_THRONE_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {249, "_CKQEVT_REQ_OFFER_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {250, "_CKQEVT_REQ_ACCEPT_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {251, "_CKQEVT_REQ_DECLINE_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {252, "_CKQEVT_REQ_CANCEL_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {253, "_CKQEVT_REQ_REVOKE_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {254, "_CKQEVT_REQ_WARNING_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {255, "_CKQEVT_EXEC_INSULT_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {256, "_CKQEVT_EXEC_CLAIM_THRONE_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {257, "_CKQEVT_EXEC_OFFER_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {258, "_CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {259, "_CKQEVT_EXEC_DECLINE_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {260, "_CKQEVT_EXEC_CANCEL_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {261, "_CKQEVT_EXEC_REVOKE_MILITARY_ACCESS_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {262, "_CKQEVT_EXEC_WARNING_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {263, "_CKQEVT_LIBERATE_VASSAL_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {264, "_CKQEVT_CHANGE_TAG_", &typeid(BreakGuaranteeEvent), &typeid(BreakGuaranteePayload), 20, 0, 0, true},
    {265, "_CKQEVT_REPLACE_LEADER_", &typeid(EventSize26), &typeid(Size26Payload), 26, 0, 0, true},
    {266, "_CKQEVT_BOMBARD_DAMAGE_", &typeid(BombardDamageEvent), &typeid(BombardDamagePayload), 80, 0, 0, true},
    {267, "_CKQEVT_REQUEST_CANCEL_CONSTRUCTION_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {268, "_CKQEVT_CANCEL_CONSTRUCTION_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {269, "_CKQEVT_CHANGE_INCOME_PROVINCE_", &typeid(ChangeIncomeProvinceEvent), &typeid(ChangeIncomeProvincePayload), 18, 0, 0, true},
    {270, "_CKQEVT_CHANGE_MANPOWER_PROVINCE_", &typeid(ChangeIncomeProvinceEvent), &typeid(ChangeIncomeProvincePayload), 18, 0, 0, true},
    {271, "_CKQEVT_CHANGE_MINE_PROVINCE_", &typeid(ChangeIncomeProvinceEvent), &typeid(ChangeIncomeProvincePayload), 18, 0, 0, true},
    {272, "_CKQEVT_CHANGE_NATIVE_AGRESSIVE_", &typeid(ChangeIncomeProvinceEvent), &typeid(ChangeIncomeProvincePayload), 18, 0, 0, true},
    {273, "_CKQEVT_CHANGE_PROVINCE_RRISK_", &typeid(ChangeIncomeProvinceEvent), &typeid(ChangeIncomeProvincePayload), 18, 0, 0, true},
    {274, "_CKQEVT_SET_CAPITAL_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {275, "_CKQEVT_CREATE_PRODUCTION_FACILITY_", &typeid(CreateProductionFacilityEvent), &typeid(CreateProductionFacilityPayload), 18, 0, 0, true},
    {276, "_CKQEVT_CHANGE_OFFMAP_PRODUCTION_", &typeid(ChangeOffmapProductionEvent), &typeid(ChangeOffmapProductionPayload), 26, 0, 0, true},
    {277, "_CKQEVT_CANCEL_SHOWDOT_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, false},
    {278, "_CKQEVT_CHANGE_TE_", &typeid(ChangeTeEvent), &typeid(ChangeTePayload), 18, 0, 0, true},
    {279, "_CKQEVT_CHANGE_PE_", &typeid(ChangeTeEvent), &typeid(ChangeTePayload), 18, 0, 0, true},
    {280, "_CKQEVT_TRADE_RESTRICTIONS_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {281, "_CKQEVT_ADD_CORE_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {282, "_CKQEVT_REMOVE_CORE_", &typeid(ProvinceEvent), &typeid(ProvincePayload), 20, 0, 0, true},
    {283, "_CKQEVT_CREATE_COT_", &typeid(CreateCotEvent), &typeid(CreateCotPayload), 18, 0, 0, true},
    {284, "_CKQEVT_CREATE_BANK_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {285, "_CKQEVT_CREATE_STOCK_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {286, "_CKQEVT_GOLD_LOST_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {287, "_CKQEVT_ADD_OWNERAREA_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {288, "_CKQEVT_REQ_RELATION_", &typeid(ReqRelationEvent), &typeid(ReqRelationPayload), 30, 0, 0, true},
    {289, "_CKQEVT_EXEC_RELATION_", &typeid(ReqRelationEvent), &typeid(ReqRelationPayload), 30, 0, 0, true},
    {290, "_CKQEVT_SHADOW_MINISTER_", &typeid(ShadowMinisterEvent), &typeid(ShadowMinisterPayload), 28, 0, 0, true},
    {291, "_CKQEVT_CHANGE_MINISTER_", &typeid(EventMinister), &typeid(MinisterPayload), 26, 0, 0, true},
    {292, "_CKQEVT_INIT_MINISTER_", &typeid(EventMinister), &typeid(MinisterPayload), 26, 0, 0, true},
    {293, "_CKQEVT_ADD_MINISTER_", &typeid(EventMinister), &typeid(MinisterPayload), 26, 0, 0, true},
    {294, "_CKQEVT_START_GAME_TIMER_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {295, "_CKQEVT_PLAYER_START_", &typeid(BootupReadyEvent), &typeid(BootupReadyPayload), 22, 0, 0, true},
    {296, "_CKQEVT_WE_HAVE_A_WINNER_", &typeid(WeHaveAWinnerEvent), &typeid(WeHaveAWinnerPayload), 28, 0, 0, true},
    {297, "_CKQEVT_WHITE_PEACE_", &typeid(WhitePeaceEvent), &typeid(WhitePeacePayload), 20, 0, 0, true},
    {298, "_CKQEVT_QUESTIONBOX_OK_", &typeid(QuestionboxOkEvent), &typeid(QuestionboxOkPayload), 18, 0, 0, false},
    {299, "_CKQEVT_QUESTIONBOX_CANCEL_", &typeid(QuestionboxOkEvent), &typeid(QuestionboxOkPayload), 18, 0, 0, false},
    {300, "_CKQEVT_KICKOUT_PLAYER_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {301, "_CKQEVT_TIMER_DATE_", &typeid(TimerHourEvent), &typeid(TimerHourPayload), 22, 0, 0, true},
    {302, "_CKQEVT_PING_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {303, "_CKQEVT_I_WANT_SCENARIO_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {304, "_CKQEVT_INIT_PACKET_", &typeid(InitPacketEvent), &typeid(InitPacketPayload), 22, 0, 0, true},
    {305, "_CKQEVT_PACKET_", &typeid(PacketEvent), &typeid(PacketPayload), 2070, 0, 0, true},
    {306, "_CKQEVT_PACKET_RECIVED_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {307, "_CKQEVT_ADD_VP_", &typeid(AddVpEvent), &typeid(AddVpPayload), 22, 0, 0, true},
    {308, "_CKQEVT_CHECK_ECO_DATA_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {309, "_CKQEVT_SET_OPTIONS_", &typeid(SetOptionsEvent), &typeid(SetOptionsPayload), 20, 1, 14, true},
    {310, "_CKQEVT_UNITSIZELOSSES_", &typeid(UnitsizelossesEvent), &typeid(UnitsizelossesPayload), 38, 0, 0, true},
    {311, "_CKQEVT_START_DEVELOPMENT_", &typeid(StartDevelopmentEvent), &typeid(StartDevelopmentPayload), 98, 0, 0, true},
    {312, "_CKQEVT_DEPLOY_DEVELOPMENT_", &typeid(DeployDevelopmentEvent), &typeid(DeployDevelopmentPayload), 42, 0, 0, true},
    {313, "_CKQEVT_CANCEL_DEVELOPMENT_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {314, "_CKQEVT_DIVISION_LOSSES_", &typeid(DivisionLossesEvent), &typeid(DivisionLossesPayload), 22, 0, 0, true},
    {315, "_CKQEVT_DEPLOY_TO_CONVOYS_", &typeid(DeployDevelopmentEvent), &typeid(DeployDevelopmentPayload), 42, 0, 0, true},
    {316, "_CKQEVT_DEPLOY_TO_POOL_", &typeid(DeployDevelopmentEvent), &typeid(DeployDevelopmentPayload), 42, 0, 0, true},
    {317, "_CKQEVT_PROMOTE_LEADER_", &typeid(PromoteLeaderEvent), &typeid(PromoteLeaderPayload), 22, 0, 0, true},
    {318, "_CKQEVT_CONVOY_TOGGLE_OIL_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {319, "_CKQEVT_CONVOY_TOGGLE_METAL_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {320, "_CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {321, "_CKQEVT_CONVOY_TOGGLE_ENERGY_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {322, "_CKQEVT_CONVOY_TOGGLE_SUPPLIES_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {323, "_CKQEVT_CONVOY_CANCEL_", &typeid(ConvoyEvent), &typeid(ConvoyPayload), 24, 0, 0, true},
    {324, "_CKQEVT_GET_TECH_", &typeid(GetTechEvent), &typeid(GetTechPayload), 28, 0, 0, true},
    {325, "_CKQEVT_PURGE_", &typeid(PurgeEvent), &typeid(PurgePayload), 22, 0, 0, true},
    {326, "_CKQEVT_DISSENT_", &typeid(DissentEvent), &typeid(DissentPayload), 18, 0, 0, true},
    {327, "_CKQEVT_NUKEDISSENT_", &typeid(DissentEvent), &typeid(DissentPayload), 18, 0, 0, true},
    {328, "_CKQEVT_REGIME_FALLS_", &typeid(RegimeFallsEvent), &typeid(RegimeFallsPayload), 18, 0, 0, true},
    {329, "_CKQEVT_SET_LEADER_SKILL_", &typeid(SetLeaderSkillEvent), &typeid(SetLeaderSkillPayload), 24, 0, 0, true},
    {330, "_CKQEVT_SET_MINISTER_SKILL_", &typeid(SetMinisterSkillEvent), &typeid(SetMinisterSkillPayload), 24, 0, 0, true},
    {331, "_CKQEVT_SET_LEADER_LOYALTY_", &typeid(SetLeaderLoyaltyEvent), &typeid(SetLeaderSkillPayload), 24, 0, 0, true},
    {332, "_CKQEVT_SET_MINISTER_LOYALTY_", &typeid(SetMinisterLoyaltyEvent), &typeid(SetMinisterSkillPayload), 24, 0, 0, true},
    {333, "_CKQEVT_RESISTANCE_", nullptr, nullptr, 0, 0, 0, false},
    {334, "_CKQEVT_CIVIL_WAR_", &typeid(CivilWarEvent), &typeid(CivilWarPayload), 18, 0, 0, true},
    {335, "_CKQEVT_CIVIL_WAR_SPLIT_", &typeid(CivilWarSplitEvent), &typeid(CivilWarSplitPayload), 18, 0, 0, true},
    {336, "_CKQEVT_TRANSFER_DIVISION_", &typeid(TransferDivisionEvent), &typeid(TransferDivisionPayload), 24, 0, 0, true},
    {337, "_CKQEVT_HOLD_ELECTION_", &typeid(HoldElectionEvent), &typeid(HoldElectionPayload), 14, 0, 0, true},
    {338, "_CKQEVT_STEAL_TECH_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {339, "_CKQEVT_GAIN_TECH_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {340, "_CKQEVT_RESEARCH_SABOTAGED_", &typeid(ResearchSabotagedEvent), &typeid(ResearchSabotagedPayload), 14, 0, 0, true},
    {341, "_CKQEVT_DETECT_UNITS_", &typeid(DetectUnitsEvent), &typeid(DetectUnitsPayload), 22, 0, 0, true},
    {342, "_CKQEVT_REVEAL_LEADER_LOYALTY_", &typeid(RevealLeaderLoyaltyEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {343, "_CKQEVT_REVEAL_MINISTER_LOYALTY_", &typeid(RevealMinisterLoyaltyEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {344, "_CKQEVT_ADD_BUILDING_", &typeid(AddBuildingEvent), &typeid(AddBuildingPayload), 26, 0, 0, true},
    {345, "_CKQEVT_SUPPLIES_", &typeid(SuppliesEvent), &typeid(SuppliesPayload), 22, 0, 0, true},
    {346, "_CKQEVT_OIL_", &typeid(SuppliesEvent), &typeid(SuppliesPayload), 22, 0, 0, true},
    {347, "_CKQEVT_ENERGY_", &typeid(SuppliesEvent), &typeid(SuppliesPayload), 22, 0, 0, true},
    {348, "_CKQEVT_METAL_", &typeid(SuppliesEvent), &typeid(SuppliesPayload), 22, 0, 0, true},
    {349, "_CKQEVT_RARE_MATERIALS_", &typeid(SuppliesEvent), &typeid(SuppliesPayload), 22, 0, 0, true},
    {350, "_CKQEVT_CONVOYPOOL_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {351, "_CKQEVT_PROVINCE_KEYPOINTS_", &typeid(ProvinceKeypointsEvent), &typeid(ProvinceKeypointsPayload), 22, 0, 0, true},
    {352, "_CKQEVT_MONEY_", &typeid(SuppliesEvent), &typeid(SuppliesPayload), 22, 0, 0, true},
    {353, "_CKQEVT_PEACE_", &typeid(PeaceEvent), &typeid(PeacePayload), 20, 0, 0, true},
    {354, "_CKQEVT_ACCESS_", &typeid(AccessEvent), &typeid(PeacePayload), 20, 0, 0, true},
    {355, "_CKQEVT_KILL_MINISTER_", &typeid(KillMinisterEvent), &typeid(KillMinisterPayload), 20, 0, 0, true},
    {356, "_CKQEVT_HQ_SUPPLY_EFF_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {357, "_CKQEVT_HQ_COMBAT_EVENT_CHANCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {358, "_CKQEVT_UPDATE_DIVISION_VALUE_", &typeid(UpdateDivisionValueEvent), &typeid(UpdateDivisionValuePayload), 32, 0, 0, true},
    {359, "_CKQEVT_UPDATE_EXTRA_VALUE_", &typeid(UpdateDivisionValueEvent), &typeid(UpdateDivisionValuePayload), 32, 0, 0, true},
    {360, "_CKQEVT_NEW_UNIT_MODEL_", &typeid(NewUnitModelEvent), &typeid(NewUnitModelPayload), 24, 0, 0, true},
    {361, "_CKQEVT_ACTIVATE_UNIT_TYPE_", &typeid(ActivateUnitTypeEvent), &typeid(ActivateUnitTypePayload), 20, 0, 0, true},
    {362, "_CKQEVT_ALLOW_DIG_IN_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {363, "_CKQEVT_NUCLEAR_CARRIER_", &typeid(NuclearCarrierEvent), &typeid(NuclearCarrierPayload), 18, 0, 0, true},
    {364, "_CKQEVT_MISSILE_CARRIER_", &typeid(NuclearCarrierEvent), &typeid(NuclearCarrierPayload), 18, 0, 0, true},
    {365, "_CKQEVT_MINISUB_BONUS_", &typeid(MinisubBonusEvent), &typeid(MinisubBonusPayload), 18, 0, 0, true},
    {366, "_CKQEVT_SURPRISE_", &typeid(SurpriseEvent), &typeid(SurprisePayload), 22, 0, 0, true},
    {367, "_CKQEVT_INTELLIGENCE_", &typeid(SurpriseEvent), &typeid(SurprisePayload), 22, 0, 0, true},
    {368, "_CKQEVT_ARMY_DETECTION_", &typeid(SurpriseEvent), &typeid(SurprisePayload), 22, 0, 0, true},
    {369, "_CKQEVT_AA_BATTERIES_", &typeid(AaBatteriesEvent), &typeid(AaBatteriesPayload), 18, 0, 0, true},
    {370, "_CKQEVT_RESEARCH_COST_", &typeid(ResearchCostEvent), &typeid(ResearchCostPayload), 22, 0, 0, true},
    {371, "_CKQEVT_RESEARCH_TIME_", &typeid(ResearchCostEvent), &typeid(ResearchCostPayload), 22, 0, 0, true},
    {372, "_CKQEVT_RESEARCH_POS_OFFSET_", &typeid(ResearchCostEvent), &typeid(ResearchCostPayload), 22, 0, 0, true},
    {373, "_CKQEVT_RESEARCH_NEG_OFFSET_", &typeid(ResearchCostEvent), &typeid(ResearchCostPayload), 22, 0, 0, true},
    {374, "_CKQEVT_INDUSTRIAL_MULTIPLIER_", &typeid(IndustrialMultiplierEvent), &typeid(IndustrialMultiplierPayload), 22, 0, 0, true},
    {375, "_CKQEVT_INDUSTRIAL_MODIFIER_", &typeid(IndustrialMultiplierEvent), &typeid(IndustrialMultiplierPayload), 22, 0, 0, true},
    {376, "_CKQEVT_CARRIER_LEVEL_", &typeid(CarrierLevelEvent), &typeid(CarrierLevelPayload), 18, 0, 0, true},
    {377, "_CKQEVT_DEACTIVATE_TECH_", &typeid(DeactivateTechEvent), &typeid(DeactivateTechPayload), 18, 0, 0, true},
    {378, nullptr, &typeid(Type378Event), &typeid(DeactivateTechPayload), 18, 0, 0, true},
    {379, "_CKQEVT_REMOVE_TECH_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {380, "_CKQEVT_MERGE_TRADE_", &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {381, "_CKQEVT_EFFICIENCY_MODIFIER_", &typeid(EfficiencyModifierEvent), &typeid(EfficiencyModifierPayload), 22, 0, 0, true},
    {382, "_CKQEVT_PRIO_DEVELOPMENT_", &typeid(PrioDevelopmentEvent), &typeid(PrioDevelopmentPayload), 24, 0, 0, true},
    {383, "_CKQEVT_PRIO_PROJECT_", &typeid(PrioProjectEvent), &typeid(PrioProjectPayload), 26, 0, 0, true},
    {384, "_CKQEVT_START_PROJECT_", &typeid(StartProjectEvent), &typeid(StartProjectPayload), 38, 0, 0, true},
    {385, "_CKQEVT_CANCEL_PROJECT_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {386, "_CKQEVT_UNIT_MODIFIER_", &typeid(UnitModifierEvent), &typeid(UnitModifierPayload), 26, 0, 0, true},
    {387, "_CKQEVT_DOUBLE_NUKE_PROD_", &typeid(DoubleNukeProdEvent), &typeid(DoubleNukeProdPayload), 14, 0, 0, true},
    {388, "_CKQEVT_PORT_TAKEOVER_", &typeid(PortTakeoverEvent), &typeid(PortTakeoverPayload), 24, 0, 0, true},
    {389, "_CKQEVT_PAST_ELECTION_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {390, "_CKQEVT_END_PUPPET_", &typeid(BreakGuaranteeEvent), &typeid(BreakGuaranteePayload), 20, 0, 0, true},
    {391, "_CKQEVT_END_MASTERY_", &typeid(BreakGuaranteeEvent), &typeid(BreakGuaranteePayload), 20, 0, 0, true},
    {392, "_CKQEVT_SET_FLAG_", &typeid(SetFlagEvent), &typeid(SetFlagPayload), 22, 0, 0, true},
    {393, "_CKQEVT_INC_FLAG_", &typeid(SetFlagEvent), &typeid(SetFlagPayload), 22, 0, 0, true},
    {394, "_CKQEVT_TICK_PROGRESS_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {395, "_CKQEVT_GAIN_UNIT_EXP_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {396, "_CKQEVT_EXTRA_TC_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {397, "_CKQEVT_TC_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {398, "_CKQEVT_TC_OCCUPIED_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {399, "_CKQEVT_ATTRITION_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {400, "_CKQEVT_TRICKLEBACK_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {401, "_CKQEVT_MAX_AMPHIB_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {402, "_CKQEVT_SUPPLY_DIST_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {403, "_CKQEVT_REPAIR_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {404, "_CKQEVT_RESEARCH_MOD_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {405, "_CKQEVT_RADAR_EFF_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {406, "_CKQEVT_TASK_EFFICIENCY_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {407, "_CKQEVT_MAX_POSITIONING_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {408, "_CKQEVT_MIN_POSITIONING_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {409, "_CKQEVT_SCRAP_BRIGADE_MODEL_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {410, "_CKQEVT_SCRAP_DIVISION_MODEL_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {411, "_CKQEVT_ALLOW_BUILDING_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {412, nullptr, &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {413, nullptr, &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {414, nullptr, &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {415, nullptr, &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {416, "_CKQEVT_MANPOWER_MOD_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {417, "_CKQEVT_BUILDING_PROD_MOD_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {418, "_CKQEVT_CONVOY_PROD_MOD_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {419, "_CKQEVT_ACTIVATE_TECH_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {420, "_CKQEVT_GAS_ATTACK_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {421, "_CKQEVT_GAS_PROTECTION_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {422, "_CKQEVT_ADD_PROV_RESOURCE_", &typeid(ChangeOffmapProductionEvent), &typeid(ChangeOffmapProductionPayload), 26, 0, 0, true},
    {423, "_CKQEVT_PRIO_UNIT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {424, "_CKQEVT_CAN_REINFORCE_UNIT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {425, "_CKQEVT_CAN_UPGRADE_UNIT_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {426, "_CKQEVT_CAN_UPGRADE_UNIT_TYPE_", &typeid(CanUpgradeUnitTypeEvent), &typeid(CanUpgradeUnitTypePayload), 20, 0, 0, true},
    {427, "_CKQEVT_CAN_UPGRADE_BRIGADE_TYPE_", &typeid(CanUpgradeUnitTypeEvent), &typeid(CanUpgradeUnitTypePayload), 20, 0, 0, true},
    {428, "_CKQEVT_LOCK_DIVISION_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {429, "_CKQEVT_PRIO_CONVOY_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {430, "_CKQEVT_START_PATTERN_", &typeid(StartPatternEvent), &typeid(StartPatternPayload), 28, 0, 0, true},
    {431, "_CKQEVT_ADD_TO_PATTERN_", &typeid(StartPatternEvent), &typeid(StartPatternPayload), 28, 0, 0, true},
    {432, "_CKQEVT_END_PATTERN_", &typeid(StartPatternEvent), &typeid(StartPatternPayload), 28, 0, 0, true},
    {433, "_CKQEVT_SET_GROUND_", &typeid(TaskEfficiencyEvent), &typeid(TaskEfficiencyPayload), 22, 0, 0, true},
    {434, "_CKQEVT_BELLIGERENCE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {435, "_CKQEVT_START_OFFENSIVE_", &typeid(EventSize22), &typeid(Size22Payload), 22, 0, 0, true},
    {436, "_CKQEVT_MAX_REACTOR_SIZE_", &typeid(IntValueEvent), &typeid(IntValuePayload), 18, 0, 0, true},
    {437, "_CKQEVT_NUKE_DAMAGE_", &typeid(CounterattackChanceEvent), &typeid(CounterattackChancePayload), 18, 0, 0, true},
    {438, "_CKQEVT_ABOMB_ALLOWED_", &typeid(SimpleEvent), &typeid(SimplePayload), 14, 0, 0, true},
    {439, "_CKQEVT_SLEEP_TEAM_", &typeid(KillMinisterEvent), &typeid(KillMinisterPayload), 20, 0, 0, true},
    {440, "_CKQEVT_WAKE_TEAM_", &typeid(KillMinisterEvent), &typeid(KillMinisterPayload), 20, 0, 0, true},
    {441, "_CKQEVT_SET_LAST_TARGET_", &typeid(OrderIdEvent), &typeid(OrderIdPayload), 24, 0, 0, true},
    {442, "_CKQEVT_NAVAL_COMBAT_STAT_", &typeid(NavalCombatStatEvent), &typeid(NavalCombatStatPayload), 26, 0, 0, true},
    {443, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {444, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {445, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {446, nullptr, &typeid(Type446Event), &typeid(Type446Payload), 30, 0, 0, true},
    {447, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {448, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {449, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {450, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {451, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {452, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {453, nullptr, &typeid(SetSendDateEvent), &typeid(SetSendDatePayload), 24, 0, 0, true},
    {454, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
    {455, nullptr, &typeid(Type455Event), &typeid(Type455Payload), 28, 0, 0, true},
    {456, nullptr, &typeid(EventDiplomaticRequest), &typeid(DiplomaticRequestPayload), 26, 0, 0, true},
};
// Catches a row that was lost or added twice while editing, at compile time. It checks the number
// of rows only, not that their type numbers run without gaps. The highest type is 456, and with
// type 0 that makes 457.
static_assert(std::size(kExpected) == 457);

// Puts the number together from single bytes, low byte first, so the result depends neither on the
// byte order of the machine nor on the alignment of p. The bytes are widened to int before the
// shift, so the high byte is not lost. For type 305 the bytes are 0x31 and 0x01: 0x31 | 0x100 =
// 0x131 = 305.
uint16_t LeU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A view of the event's own payload and not a copy, so it must not be used after the event is
// gone. It is read only; the sender test, which has to write into a payload, makes its own cast.
const uint8_t* Bytes(const CKQEvent& e) { return reinterpret_cast<const uint8_t*>(e.GetPayload()); }

// Takes each row through the same steps: look up the entry, compare its facts, build an event from
// it, copy that event, and for counted types copy a longer one as well. Comparing the entry alone
// would not be enough, because its create and copy functions could disagree with the class and
// sizes that stand next to them. The events are destroyed at the end of each round, so the
// destructor of each class runs too.
TEST(EventCatalogue, EveryTypeMatchesTheTable) {
  // Both halves are nonzero and they differ, so a class that drops the receiver, keeps half of it
  // or swaps the halves fails the comparison below.
  const TypedId receiver{4713, 77};
  for (const Expected& x : kExpected) {
    // All rows run through the same lines, so a failure message needs the type number to say which
    // row it belongs to.
    SCOPED_TRACE(x.type);
    const EventTypeInfo* info = GetEventTypeInfo(x.type);
    // The entry is dereferenced from here on, so this has to be an ASSERT. It leaves the whole
    // test, not just this round: one missing entry hides the results of all later types.
    ASSERT_NE(info, nullptr);
    // Compared before the check for a missing class, so that types 159 and 333 are covered as
    // well.
    EXPECT_EQ(info->network, x.network);
    // A null name in the table means that the catalogue has no text for the type. It does not mean
    // that GetEventName returns null: for such a type it still answers with a string made from the
    // number.
    if (x.name) {
      // Compares the characters and not the pointers, as the two literals may lie at different
      // addresses.
      EXPECT_STREQ(GetEventName(x.type), x.name);
    } else {
      // The number is part of the text, so type 208 must give "Uknown event 208". The string built
      // on the right makes this a comparison of contents; with two plain char pointers EXPECT_EQ
      // would compare addresses.
      EXPECT_EQ(std::string(GetEventName(x.type)), "Uknown event " + std::to_string(x.type));
    }
    // Types 159 and 333 have a name and a network flag but nothing to build, so their round ends
    // inside this block.
    if (!x.eventClass) {
      // Both functions are null for such a type. Code that walks the catalogue therefore has to
      // test the pointer before it calls it, as the last loop of SendersOfRequestClasses does.
      EXPECT_EQ(info->create, nullptr);
      EXPECT_EQ(info->copy, nullptr);
      continue;
    }
    // Called a few lines further down; a null pointer there would crash the test program instead
    // of failing the test.
    ASSERT_NE(info->create, nullptr);
    // The objects are compared and not their addresses. The language does not promise that two
    // typeid expressions for one type refer to the same type_info object, but it does promise that
    // such objects compare equal.
    EXPECT_EQ(*info->eventClass, *x.eventClass);
    // Several classes may stand on one record, so this can fail while the class is right. Type 331
    // is such a case: SetLeaderLoyaltyEvent with SetLeaderSkillPayload.
    EXPECT_EQ(*info->payloadRecord, *x.record);
    // The size rule as the catalogue states it. Whether the events follow it is checked further
    // down, on the built event and on the copy with three entries.
    EXPECT_EQ(info->sizeBase, x.sizeBase);
    EXPECT_EQ(info->sizePerItem, x.perItem);

    // The type is passed in although the entry was found by it, because one class serves many
    // types: SimpleEvent alone is built for type 1, type 7 and many more. The caller owns the
    // returned event, so it goes straight into a unique_ptr.
    std::unique_ptr<CKQEvent> built(info->create(x.type, receiver));
    // For a class with virtual functions typeid looks at the object itself and not at the
    // pointer's declared type. This tells what create really built, while the entry's eventClass
    // only tells what it claims to build.
    EXPECT_EQ(typeid(*built), *x.eventClass);
    // Asked through the event's own method here and read from the raw bytes on the next line. The
    // two must agree, since code that sees only the bytes has nothing else to tell the type by.
    EXPECT_EQ(built->GetType(), x.type);
    // Fixes the layout: the type number takes the first two bytes of the payload, low byte first.
    // The copies from raw bytes further down and in other tests rely on it.
    EXPECT_EQ(LeU16(Bytes(*built)), x.type);
    // The receiver must come through create unchanged for each class, including the counted ones.
    EXPECT_EQ(built->GetReceiver(), receiver);
    // A new event carries no date. Building one must not read the game's clock, and this test runs
    // without setting one up.
    EXPECT_TRUE(built->GetPayload()->stamp.IsUndated());
    // Checked apart from the date, because an undated stamp could still hold a leftover hour.
    EXPECT_EQ(built->GetPayload()->stamp.hour, 0);
    // A new event starts as not sent and as local. The copy further down is held to the same two
    // values, so neither building nor copying marks an event for sending.
    EXPECT_EQ(built->sendFlag, 0);
    EXPECT_EQ(built->localFlag, 1);
    // For a newly built event this follows the size rule: 0 for a fixed record, 1 for the types
    // with a counted array. A copy is different and has 1 in both cases, as checked below.
    EXPECT_EQ(built->rawPayload, x.perItem ? 1 : 0);
    // For the fixed types this is the whole payload, for example 22 bytes for type 46.
    EXPECT_EQ(built->GetSize(), x.sizeBase);  // an empty array for the counted ones
    // The memory behind the payload may be larger than the size reported, but must not be smaller:
    // whoever reads GetSize bytes from GetPayload has to stay inside it.
    EXPECT_LE(built->GetSize(), built->GetPayloadCapacity());
    // For a type without a name both sides return the same shared buffer, the one that
    // UnknownNamesShareOneBuffer looks at. The comparison still holds, because both calls write
    // the text for the same type.
    EXPECT_STREQ(built->GetName(), GetEventName(x.type));

    // Copying goes through the entry and takes the source as a plain CKQEvent, so no caller needs
    // to know the class. The result is a separate event with an owner of its own; both are
    // destroyed at the end of the round.
    std::unique_ptr<CKQEvent> copy(info->copy(*built));
    // The copy must be of the full class and not of some base, or its own answers, such as the
    // sender, would be lost.
    EXPECT_EQ(typeid(*copy), *x.eventClass);
    // Has to hold before the memcmp below, which reads this many bytes from both payloads.
    EXPECT_EQ(copy->GetSize(), built->GetSize());
    // 1 for a copy of any type, also where the built event had 0. Code that looks at this field
    // cannot take it as a sign of a counted array.
    EXPECT_EQ(copy->rawPayload, 1);
    // The source holds the same values, so these two lines fix what a copy of a fresh event looks
    // like. They do not tell whether the flags were copied or set anew.
    EXPECT_EQ(copy->sendFlag, 0);
    EXPECT_EQ(copy->localFlag, 1);
    // Covers the header as well as the fields after it, so type, receiver and stamp are compared
    // too. Only GetSize bytes count; what lies between the size and the capacity may differ.
    // EXPECT_EQ alone could not do this, as it would compare the two addresses.
    EXPECT_EQ(0, std::memcmp(Bytes(*copy), Bytes(*built), built->GetSize()));

    // The empty array above cannot show whether the entries are counted, since the size is then
    // sizeBase whatever perItem says. Three entries make the difference visible: type 51 grows
    // from 28 to 28 + 3 * 2 = 34 bytes, type 206 from 78 to 78 + 3 * 8 = 102.
    if (x.perItem) {
      // A copy of three entries reports the grown size.
      const size_t size = x.sizeBase + 3u * x.perItem;
      // The source is a plain block of bytes of the full size and not an event of the type's own
      // class. The copy function can therefore rely only on what lies in the payload, as it would
      // have to for bytes from elsewhere.
      RawTestEvent source(size);
      // The type number at offset 0, where the built events were shown to keep it.
      source.PutU16(0, x.type);
      // The count has to match the size the source was made with. Here both say three entries, so
      // the test does not settle which of the two the copy goes by. For type 0 this writes to
      // offset 26, for type 206 to offset 66.
      source.PutU16(x.countOffset, 3);
      std::unique_ptr<CKQEvent> grown(info->copy(source));
      // If the copy kept only the fixed part, this would report sizeBase and the entries would be
      // cut off.
      EXPECT_EQ(grown->GetSize(), size);
    }
  }
}

// Checks the network flag against a list of its own. The table above holds the same facts spread
// over 457 rows; here the refused types stand together, so a flag that was changed in both the
// catalogue and the table by mistake is still noticed.
TEST(EventCatalogue, TwentyTypesAreNeverReceived) {
  // Twelve to 20 and 22 are the mouse and key events; 21 lies between them but is an ordinary game
  // event and is let in. 159 and 333 are here as well: they have no class, so nothing could be
  // built from a received one.
  const std::set<uint16_t> refused = {4, 7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 28, 80, 159, 172, 277, 298, 299, 333};
  // count returns 1 for a listed type and 0 for the others, so the negation gives the flag
  // expected. The loop runs over the catalogue's own count and not over the table, and the type is
  // printed when a flag differs.
  for (uint32_t t = 0; t < kEventTypeCount; ++t) EXPECT_EQ(GetEventTypeInfo(t)->network, !refused.count(t)) << t;
  // The first number past the end must give null. A lookup with a type that is out of range can
  // thus be caught by a null test, with no need to compare with the count first.
  EXPECT_EQ(GetEventTypeInfo(kEventTypeCount), nullptr);
}

// Fixes which classes can name their sender. It has three parts: classes that read the sender from
// the payload, the path class, which answers with an id of its own, and the rest, which must
// answer with the null id. Changing GetSender in a class, or giving a type another class, means
// changing the lists here.
TEST(EventCatalogue, SendersOfRequestClasses) {
  struct Case {
    uint16_t type;
    // There are three places, depending on the record: 14 for the annexation class, 24 for the
    // alliance and peace classes, 32 for the war class. Four bytes from there still lie inside
    // each record; in the peace record of 28 bytes they are the last four.
    size_t offset;  // where the requesting country lies
  };
  // A sample and not the full list. The annexation class is tried with four of its six types, and
  // the alliance class with the first and last of its long runs, 196 and 203, 212 and 219. The
  // types left out share a class with one that is here. The peace and war classes are complete.
  const Case cases[] = {{193, 14}, {195, 14}, {209, 14}, {211, 14}, {184, 24}, {185, 24}, {196, 24}, {203, 24},
                        {212, 24}, {219, 24}, {192, 24}, {204, 24}, {205, 24}, {220, 24}, {221, 24}, {189, 32},
                        {190, 32}, {191, 32}, {207, 32}, {223, 32}};
  // Filled further down with all the types whose class answers with a sender, also those that the
  // sample leaves out. The last loop skips them.
  std::set<uint16_t> withSender;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The receiver is the null id, so a sender found below cannot have come from the receiver.
    std::unique_ptr<CKQEvent> e(GetEventTypeInfo(c.type)->create(c.type, kNullId));
    // Exactly four bytes wide, the number that the memcpy below writes. The value is nonzero, so
    // it differs from a field that was never set.
    const uint32_t country = 41;
    // Writes straight into the payload of the event, so GetSender sees the value without a setter.
    // memcpy is used because an offset such as 14 is not a multiple of four, and writing through a
    // uint32_t pointer there could be misaligned.
    std::memcpy(reinterpret_cast<uint8_t*>(e->GetPayload()) + c.offset, &country, 4);
    // Only the number is stored in the payload. The class adds the first half of the id, which is
    // 3 for each type in the sample.
    EXPECT_EQ(e->GetSender(), TypedId(3, 41));
  }
  // The classes with a sender once more, now with all their types: six for annexations, 184 and
  // 185 of the alliance class, five for peace and five for war. 51 stands at the end because its
  // class also answers with an id, though not by the rule tested above.
  for (uint16_t t : {193, 194, 195, 209, 210, 211, 184, 185, 192, 204, 205, 220, 221, 189, 190, 191, 207, 223, 51})
    withSender.insert(t);
  // The rest of the alliance class, in two runs of eight types. With the 19 types above this makes
  // 35 in the set.
  for (uint16_t t = 196; t <= 203; ++t) withSender.insert(t);
  for (uint16_t t = 212; t <= 219; ++t) withSender.insert(t);

  // Built with a null receiver and left as it is: no country is written into it before the
  // question.
  std::unique_ptr<CKQEvent> path(GetEventTypeInfo(51)->create(51, kNullId));
  // The answer is not null even for an event that has just been built. The other path class,
  // ConvoyPathEvent of type 242, has the same sizes but is not in the set, so the loop below
  // expects the null id from it.
  EXPECT_EQ(path->GetSender(), TypedId(2, 3));

  // Every other class answers the null id, even with bytes set where a sender would lie.
  for (uint32_t t = 0; t < kEventTypeCount; ++t) {
    // No null check is needed, as t stays below the catalogue's count and EveryTypeMatchesTheTable
    // finds an entry for each row.
    const EventTypeInfo* info = GetEventTypeInfo(t);
    // Leaves out 159 and 333, which cannot be built, and the 35 types with a sender. The test for
    // create has to come before the call two lines down.
    if (!info->create || withSender.count(static_cast<uint16_t>(t))) continue;
    // The receiver is a real id here and has the same first half as the senders above. A class
    // that answered with its receiver would then not pass as one without a sender.
    std::unique_ptr<CKQEvent> e(info->create(static_cast<uint16_t>(t), TypedId(3, 5)));
    // Points into the event and is not const, because the next line overwrites the payload behind
    // the event's back.
    uint8_t* p = reinterpret_cast<uint8_t*>(e->GetPayload());
    // Starts at 14, the size of the smallest payload, so the type and the receiver stay as they
    // were built. For an event of 14 bytes the length is 0 and nothing is written; a size below 14
    // would wrap around to a huge length, but the table has none. The length is worked out before
    // the fill, so it does not matter that the fill also overwrites the count of a counted array.
    // After this the event is fit only for the question below, since its fields no longer make
    // sense together.
    std::memset(p + 14, 0x11, e->GetSize() - 14u);
    // If one of these classes read a country from its payload, it would find 0x11111111 there and
    // the answer would not be null. With the payload as built it might find a zero, and the
    // mistake would be harder to see.
    EXPECT_EQ(e->GetSender(), kNullId) << t;
  }
}

// Shows what a caller of GetEventName may keep. The text of a type without a name is written into
// one buffer that the next such call overwrites, so it has to be used or copied before then. Two
// of these names in one output statement would show the same text twice.
TEST(EventCatalogue, UnknownNamesShareOneBuffer) {
  // The last type in the catalogue that has a name. The type after it, 443, is asked for below and
  // has none, so the two lines together hold the end of the names in place.
  EXPECT_STREQ(GetEventName(442), "_CKQEVT_NAVAL_COMBAT_STAT_");
  // Only the pointer is kept, on purpose: the lines below look at what happens to the text behind
  // it.
  const char* first = GetEventName(208);
  EXPECT_STREQ(first, "Uknown event 208");
  // One past the last type. GetEventTypeInfo gives null for such a number, but a name is still
  // returned, so a log line can print any type number without checking it first.
  const char* second = GetEventName(457);
  // Two char pointers in EXPECT_EQ are compared as addresses, which is what is wanted here: both
  // calls returned the same buffer.
  EXPECT_EQ(first, second);
  // Read through the old pointer, which was returned for type 208 and now shows the text for 457.
  EXPECT_STREQ(first, "Uknown event 457");
  // The first type after the named ones. It has a class and can be built; only its name is
  // missing.
  EXPECT_STREQ(GetEventName(443), "Uknown event 443");
  // A type without a name in the middle of named ones: 411 and 416 both have a name, 412 to 415 do
  // not.
  EXPECT_STREQ(GetEventName(412), "Uknown event 412");
  // Type 0 is a real type with a name, so 0 must not be used to mean that there is no event. It
  // also shows that names from the catalogue still come out right after the shared buffer has been
  // written several times.
  EXPECT_STREQ(GetEventName(0), "APPMSG_CHATSTRING");
}

}  // namespace
