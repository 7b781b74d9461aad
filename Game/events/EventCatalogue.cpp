/*
 * Maps an event type number to a row with its name, its payload size, a network flag and the
 * functions that make or copy an event of the matching class. The rows come from Entry and NoClass
 * and stay constant afterwards; the lookups index them with the type number, so a row's position
 * is its identity. GetEventTypeInfo hands out whole rows, GetEventName turns a number into text
 * for CKQEvent::GetName, and IsCatalogueSize judges a payload size against the row, with
 * IsShortForm adding the exceptions a row cannot express.
 */
#include "events/EventCatalogue.h"

#include <cstdio>

#include "events/EventClasses.h"

namespace {

// Makes a new event of class E and hands it back as a CKQEvent pointer. Every E gets its own
// function with one common signature, which lets a row hold it as a plain function pointer. The
// type number is passed in and not fixed by the class, because one class may serve several
// numbers: PauseEvent stands in rows 174, 175 and 176, and GetType tells such events apart. E
// needs a constructor that takes a type and a receiver.
template <class E>
CKQEvent* CreateEvent(uint16_t type, const TypedId& receiver) {
  // The caller owns the result and releases it with delete. Unless E declares its own operator
  // new, the one in CKQEvent is used, so small events come from the thread's pool. Deleting
  // through the CKQEvent pointer works because the destructor is virtual: the size given to
  // operator delete is then that of E and not of the base, so PoolFree sees the size PoolAllocate
  // was asked for. For a class that uses the two-argument constructor of CountedArrayEvent, the
  // new event starts with a stored count of zero.
  return new E(type, receiver);
}

// Makes a second event of class E from one known just as a CKQEvent. The base's copy constructor
// is deleted, so E has to bring a constructor that accepts a const CKQEvent reference. The
// source's real class is not tested here; the choice of row settles the class of the copy, so the
// row must be the one for the source's type. A source whose GetType gives 137, for example, needs
// row 137, whose class is EventDiplomatic.
template <class E>
CKQEvent* CopyEvent(const CKQEvent& source) {
  // Naming E here fixes the dynamic type of the copy: virtual calls such as GetSize or Process on
  // the result reach E's versions where it has them, though the caller holds a CKQEvent pointer.
  // The new object is a separate allocation that the caller has to delete, just as with
  // CreateEvent.
  return new E(source);
}

// Builds the row for a type that has a class. The sizes are total payload bytes, header included,
// and are written by hand, not worked out from the record. A change to a record's layout therefore
// needs its numbers changed here too, or IsCatalogueSize goes on judging by the old ones. An item
// size of 0 marks a fixed payload; otherwise the size is the base plus that many bytes per entry.
// Row 51 has 30 and 2, so five entries take 40 bytes. For a class built on CountedArrayEvent the
// two numbers have to agree with kSizeBase and kItemSize.
template <class E>
constexpr EventTypeInfo Entry(const char* name, uint16_t sizeBase, uint8_t sizePerItem, bool network) {
  // The values are matched to the members of EventTypeInfo by position, so the order here must
  // follow that type. Taking the addresses of the two templates makes the compiler instantiate
  // them for E, so a class that lacks a needed constructor or a PayloadType fails to build at its
  // row. typeid applied to a type needs no object, and the type_info it names lasts until the
  // program ends, so its address can be stored. An item size has to stay within 255, since the
  // parameter is one byte: 256 would become 0 and mark the row as fixed.
  return {name,
          sizeBase,
          sizePerItem,
          network,
          &CreateEvent<E>,
          &CopyEvent<E>,
          &typeid(E),
          &typeid(typename E::PayloadType)};
}

// Builds a row that keeps a number's place and name with no class behind it; 159 and 333 are made
// this way. The place is what matters: leaving such a row out would move every later type down by
// one. GetEventName still answers with the name and GetEventTypeInfo still returns the row, so a
// caller has to test the factory pointers before calling through them. Rows such as 208 are the
// reverse case, with a class but no name.
constexpr EventTypeInfo NoClass(const char* name) {
  // Two zero sizes would by themselves read as a fixed payload of zero bytes. It is the null copy
  // pointer that makes IsCatalogueSize refuse the type before it looks at the sizes. To give such
  // a number a class, replace the call in the table by Entry with the real sizes; the lookups
  // below need no change for it.
  return {name, 0, 0, false, nullptr, nullptr, nullptr, nullptr};
}

// The index is the type number, and the trailing comments only repeat it for the reader. A new
// type belongs at the end: a row put in the middle renumbers those after it, and kShortForms,
// which names types by number, would then mean another row. The number travels inside the payload,
// so machines in one game need the same numbering. kEventTypeCount has to grow with the table: too
// many rows do not compile, but rows missing at the end do, and are left value-initialised. A null
// name is allowed, and GetEventName covers it.
const EventTypeInfo kEventTypes[kEventTypeCount] = {
    Entry<ChatStringEvent>("APPMSG_CHATSTRING", 32, 1, true),                                    // 0
    Entry<SimpleEvent>("APPMSG_LOADGAME", 14, 0, true),                                          // 1
    Entry<AppmsgScenarioEvent>("APPMSG_SCENARIO", 154, 0, true),                                 // 2
    Entry<AppmsgCountryEvent>("APPMSG_COUNTRY", 24, 0, true),                                    // 3
    Entry<AppmsgNetspeechEvent>("APPMSG_NETSPEECH", 24, 1, false),                               // 4
    Entry<AppsetVictoryEvent>("APPSET_VICTORY", 18, 0, true),                                    // 5
    Entry<AppsetOptionsEvent>("APPSET_OPTIONS", 124, 0, true),                                   // 6
    Entry<SimpleEvent>("_CKQEVT_UPDATE_PLAYERS_", 14, 0, false),                                 // 7
    Entry<PlayerDataEvent>("_CKQEVT_PLAYER_DATA_", 102, 0, true),                                // 8
    Entry<PlayerRemoveEvent>("_CKQEVT_PLAYER_REMOVE_", 18, 0, true),                             // 9
    Entry<SimpleEvent>("_CKQEVT_SESSION_REMOVED_", 14, 0, true),                                 // 10
    Entry<BootupReadyEvent>("_CKQEVT_BOOTUP_READY_", 22, 0, true),                               // 11
    Entry<InputEvent>("_CKQEVT_MOUSEWHEEL_", 30, 0, false),                                      // 12
    Entry<InputEvent>("_CKQEVT_MOUSEMOVE_", 30, 0, false),                                       // 13
    Entry<InputEvent>("_CKQEVT_MOUSELBUP_", 30, 0, false),                                       // 14
    Entry<InputEvent>("_CKQEVT_MOUSERBUP_", 30, 0, false),                                       // 15
    Entry<InputEvent>("_CKQEVT_MOUSEMBUP_", 30, 0, false),                                       // 16
    Entry<InputEvent>("_CKQEVT_MOUSELBDOWN_", 30, 0, false),                                     // 17
    Entry<InputEvent>("_CKQEVT_MOUSERBDOWN_", 30, 0, false),                                     // 18
    Entry<InputEvent>("_CKQEVT_MOUSELBHELD_", 30, 0, false),                                     // 19
    Entry<InputEvent>("_CKQEVT_MOUSELBDOUBLECLICK_", 30, 0, false),                              // 20
    Entry<EventDiplomaticRequest>("_CKQEVT_FRONTEND_COUNTRY_CHANGE_", 26, 0, true),              // 21
    Entry<InputEvent>("_CKQEVT_KEYUP_", 30, 0, false),                                           // 22
    Entry<TimerHourEvent>("_CKQEVT_TIMER_HOUR_", 22, 0, true),                                   // 23
    Entry<TimerDayEvent>("_CKQEVT_TIMER_DAY_", 20, 0, true),                                     // 24
    Entry<TimerDayEvent>("_CKQEVT_TIMER_MONTH_", 20, 0, true),                                   // 25
    Entry<TimerDayEvent>("_CKQEVT_TIMER_YEAR_", 20, 0, true),                                    // 26
    Entry<SimpleEvent>("_CKQEVT_TIMER_TICK_LOOP_", 14, 0, true),                                 // 27
    Entry<TickAnimationsEvent>("_CKQEVT_TICK_ANIMATIONS_", 18, 0, false),                        // 28
    Entry<CombatCreateEvent>("_CKQEVT_COMBAT_CREATE_", 30, 0, true),                             // 29
    Entry<CombatCreateEvent>("_CKQEVT_COMBAT_DELETE_", 30, 0, true),                             // 30
    Entry<CombatUnitEvent>("_CKQEVT_COMBAT_ADD_UNIT_", 28, 0, true),                             // 31
    Entry<CombatUnitEvent>("_CKQEVT_COMBAT_DELETE_UNIT_", 28, 0, true),                          // 32
    Entry<CombatUnitEvent>("_CKQEVT_COMBAT_REMOVE_UNIT_", 28, 0, true),                          // 33
    Entry<CombatCreateEvent>("_CKQEVT_COMBAT_PHASE_", 30, 0, true),                              // 34
    Entry<CombatCreateEvent>("_CKQEVT_COMBAT_STARTED_", 30, 0, true),                            // 35
    Entry<CombatCreateEvent>("_CKQEVT_COMBAT_ENDED_", 30, 0, true),                              // 36
    Entry<CombatRetreatEvent>("_CKQEVT_COMBAT_RETREAT_", 26, 0, true),                           // 37
    Entry<CombatRetreatEvent>("_CKQEVT_COMBAT_RETREAT_NOW_", 26, 0, true),                       // 38
    Entry<SiegeResultEvent>("_CKQEVT_SIEGE_RESULT_", 28, 0, true),                               // 39
    Entry<CreateFortressUnitEvent>("_CKQEVT_CREATE_FORTRESS_UNIT_", 48, 0, true),                // 40
    Entry<FortressDamageEvent>("_CKQEVT_FORTRESS_DAMAGE_", 22, 0, true),                         // 41
    Entry<CityDamageEvent>("_CKQEVT_CITY_DAMAGE_", 18, 0, true),                                 // 42
    Entry<UnitAddDestinationEvent>("_CKQEVT_UNIT_ADD_DESTINATION_", 22, 0, true),                // 43
    Entry<UnitPatrolEvent>("_CKQEVT_UNIT_PATROL_", 22, 0, true),                                 // 44
    Entry<SimpleEvent>("_CKQEVT_UNIT_RETREAT_NOW_", 14, 0, true),                                // 45
    Entry<UnitAddDestinationEvent>("_CKQEVT_UNITMOVE_", 22, 0, true),                            // 46
    Entry<UnitmovedateEvent>("_CKQEVT_UNITMOVEDATE_", 26, 0, true),                              // 47
    Entry<EventSize22>("_CKQEVT_UNITMOVECANCEL_", 22, 0, true),                                  // 48
    Entry<EventSize22>("_CKQEVT_UNITMOVE_INVALID_", 22, 0, true),                                // 49
    Entry<EventSize22>("_CKQEVT_UNITCONTINUE_", 22, 0, true),                                    // 50
    Entry<UnitmovepathEvent>("_CKQEVT_UNITMOVEPATH_", 30, 2, true),                              // 51
    Entry<UnitOrderEvent>("_CKQEVT_UNITMOVE_ADD_DEST_", 30, 0, true),                            // 52
    Entry<EventSize22>("_CKQEVT_UNITDELETE_", 22, 0, true),                                      // 53
    Entry<RedeployUnitEvent>("_CKQEVT_REDEPLOY_UNIT_", 22, 0, true),                             // 54
    Entry<SetRetreatMoraleEvent>("_CKQEVT_SET_RETREAT_MORALE_", 18, 0, true),                    // 55
    Entry<EventSize22>("_CKQEVT_GOTO_FRIENDLY_PROVINCE_", 22, 0, true),                          // 56
    Entry<ProvinceEvent>("_CKQEVT_SET_IN_PROVINCE_", 20, 0, true),                               // 57
    Entry<RenameObjectEvent>("_CKQEVT_RENAME_OBJECT_", 84, 0, true),                             // 58
    Entry<RenameObjectEvent>("_CKQEVT_CHANGE_SONGS_", 84, 0, true),                              // 59
    Entry<UnitServerUpdateEvent>("_CKQEVT_UNITSERVERUPDATE_", 22, 0, true),                      // 60
    Entry<ProvinceEvent>("_CKQEVT_PROVDISC_", 20, 0, true),                                      // 61
    Entry<ProvinceEvent>("_CKQEVT_FINISHED_BUILD_FACILITY_", 20, 0, true),                       // 62
    Entry<EventSize22>("_CKQEVT_REQUEST_SPLIT_ARMY_", 22, 0, true),                              // 63
    Entry<EventSize22>("_CKQEVT_REQUEST_DISBAND_UNIT_", 22, 0, true),                            // 64
    Entry<EventSize22>("_CKQEVT_DISBAND_UNIT_", 22, 0, true),                                    // 65
    Entry<IntValueEvent>("_CKQEVT_UNIT_SET_BLITZ_DEST_", 18, 0, true),                           // 66
    Entry<EventSize22>("_CKQEVT_UNIT_HALT_", 22, 0, true),                                       // 67
    Entry<EventSize22>("_CKQEVT_UNIT_ASSAULT_", 22, 0, true),                                    // 68
    Entry<IntValueEvent>("_CKQEVT_ACTIVATE_DIVISION_", 18, 0, true),                             // 69
    Entry<EventSize22>("_CKQEVT_UNIT_UNLOADONARRIVAL_", 22, 0, true),                            // 70
    Entry<EventSize22>("_CKQEVT_UNIT_REMAINONBOARD_", 22, 0, true),                              // 71
    Entry<UnitFinishEvent>("_CKQEVT_UNIT_FINISH_", 16, 0, true),                                 // 72
    Entry<RequestMergeEvent>("_CKQEVT_REQUEST_MERGE_", 26, 0, true),                             // 73
    Entry<SimpleEvent>("_CKQEVT_REFRESHMAP_", 14, 0, true),                                      // 74
    Entry<SimpleEvent>("_CKQEVT_REFRESHWINDOWS_", 14, 0, true),                                  // 75
    Entry<SimpleEvent>("_CKQEVT_CLOSEALLWINDOWS_", 14, 0, true),                                 // 76
    Entry<SimpleEvent>("_CKQEVT_GAME_STARTED_", 14, 0, true),                                    // 77
    Entry<SimpleEvent>("_CKQEVT_GAME_END_", 14, 0, true),                                        // 78
    Entry<GameWinnerEvent>("_CKQEVT_GAME_WINNER_", 18, 0, true),                                 // 79
    Entry<SimpleEvent>("_CKQEVT_TOGGLE_CONSOLE_", 14, 0, false),                                 // 80
    Entry<SimpleEvent>("_CKQEVT_CHAT_WINDOW_", 14, 0, true),                                     // 81
    Entry<SimpleEvent>("_CKQEVT_CHANGE_PLAYER_", 14, 0, true),                                   // 82
    Entry<GainmoneyEvent>("_CKQEVT_GAINMONEY_", 22, 0, true),                                    // 83
    Entry<GainmoneyEvent>("_CKQEVT_LOSEMONEY_", 22, 0, true),                                    // 84
    Entry<TransferAllArmiesEvent>("_CKQEVT_TRANSFER_ALL_ARMIES_", 30, 0, true),                  // 85
    Entry<TransferAllArmiesEvent>("_CKQEVT_TRANSFER_ALL_LEADERS_", 30, 0, true),                 // 86
    Entry<TransferAllArmiesEvent>("_CKQEVT_REQUEST_TRANSFER_OVERLOAD_FIX_", 30, 0, true),        // 87
    Entry<TransferOneLeaderEvent>("_CKQEVT_TRANSFER_ONE_LEADER_", 32, 0, true),                  // 88
    Entry<ProvinceEvent>("_CKQEVT_DESTROY_FACILITY_", 20, 0, true),                              // 89
    Entry<ReqBuildFacilityEvent>("_CKQEVT_REQ_BUILD_FACILITY_", 24, 0, true),                    // 90
    Entry<ReqBuildFacilityEvent>("_CKQEVT_EXEC_BUILD_FACILITY_", 24, 0, true),                   // 91
    Entry<ReqBuildFacilityEvent>("_CKQEVT_BUILDFACILITY_FAILED_", 24, 0, true),                  // 92
    Entry<ReqBuildFacilityEvent>("_CKQEVT_INCREASE_STABILITY_", 24, 0, true),                    // 93
    Entry<ReqBuildFacilityEvent>("_CKQEVT_DECREASE_STABILITY_", 24, 0, true),                    // 94
    Entry<ReqBoostInvestmentEvent>("_CKQEVT_REQ_BOOST_INVESTMENT_", 26, 0, true),                // 95
    Entry<ReqBoostInvestmentEvent>("_CKQEVT_EXEC_BOOST_INVESTMENT_", 26, 0, true),               // 96
    Entry<EventPolicyRequest>("_CKQEVT_REQ_CHANGE_POLICY_", 28, 0, true),                        // 97
    Entry<EventPolicyRequest>("_CKQEVT_EXEC_CHANGE_POLICY_", 28, 0, true),                       // 98
    Entry<IntValueEvent>("_CKQEVT_GAIN_MANPOWER_", 18, 0, true),                                 // 99
    Entry<IntValueEvent>("_CKQEVT_LAND_INVESTMENT_", 18, 0, true),                               // 100
    Entry<IntValueEvent>("_CKQEVT_NAVAL_INVESTMENT_", 18, 0, true),                              // 101
    Entry<CreateArmyEvent>("_CKQEVT_CREATE_ARMY_", 100, 0, true),                                // 102
    Entry<CreateAirEvent>("_CKQEVT_CREATE_AIR_", 100, 0, true),                                  // 103
    Entry<CreateArmyOnFleetEvent>("_CKQEVT_CREATE_ARMY_ON_FLEET_", 36, 0, true),                 // 104
    Entry<CreateFleetEvent>("_CKQEVT_CREATE_FLEET_", 100, 0, true),                              // 105
    Entry<CreateDivisionEvent>("_CKQEVT_CREATE_DIVISION_", 88, 0, true),                         // 106
    Entry<AddDivisionEvent>("_CKQEVT_ADD_DIVISION_", 32, 0, true),                               // 107
    Entry<KillDivisionEvent>("_CKQEVT_KILL_DIVISION_", 28, 0, true),                             // 108
    Entry<AddDivisionEvent>("_CKQEVT_REMOVE_DIVISION_", 32, 0, true),                            // 109
    Entry<UpgradeDivisionEvent>("_CKQEVT_UPGRADE_DIVISION_", 24, 0, true),                       // 110
    Entry<ReinforceDivisionEvent>("_CKQEVT_REINFORCE_DIVISION_", 24, 0, true),                   // 111
    Entry<AddDivisionEvent>("_CKQEVT_ADD_BRIGADE_", 32, 0, true),                                // 112
    Entry<AddDivisionEvent>("_CKQEVT_REMOVE_BRIGADE_", 32, 0, true),                             // 113
    Entry<CounterattackChanceEvent>("_CKQEVT_COUNTERATTACK_CHANCE_", 18, 0, true),               // 114
    Entry<CounterattackChanceEvent>("_CKQEVT_ASSAULT_CHANCE_", 18, 0, true),                     // 115
    Entry<CounterattackChanceEvent>("_CKQEVT_ENCIRCLEMENT_CHANCE_", 18, 0, true),                // 116
    Entry<CounterattackChanceEvent>("_CKQEVT_AMBUSH_CHANCE_", 18, 0, true),                      // 117
    Entry<CounterattackChanceEvent>("_CKQEVT_DELAY_CHANCE_", 18, 0, true),                       // 118
    Entry<CounterattackChanceEvent>("_CKQEVT_TACTICAL_WITHDRAWAL_CHANCE_", 18, 0, true),         // 119
    Entry<CounterattackChanceEvent>("_CKQEVT_BREAKTHROUGH_CHANCE_", 18, 0, true),                // 120
    Entry<IntValueEvent>("_CKQEVT_ENABLE_TASK_", 18, 0, true),                                   // 121
    Entry<IntValueEvent>("_CKQEVT_SET_COMBAT_EVENT_", 18, 0, true),                              // 122
    Entry<StartProvinceProjectEvent>("_CKQEVT_START_PROVINCE_PROJECT_", 28, 0, true),            // 123
    Entry<ProvinceEvent>("_CKQEVT_PROVCHANGECONTROL_", 20, 0, true),                             // 124
    Entry<ProvinceEvent>("_CKQEVT_PROVCHANGEOWNER_", 20, 0, true),                               // 125
    Entry<ProvinceEvent>("_CKQEVT_PROVGIVEN_", 20, 0, true),                                     // 126
    Entry<ProvbattlewonEvent>("_CKQEVT_PROVBATTLEWON_", 38, 4, true),                            // 127
    Entry<ProvinceResultEvent>("_CKQEVT_PROVBATTLELOST_", 28, 0, true),                          // 128
    Entry<ProvbattlewonEvent>("_CKQEVT_PROVSIEGEWON_", 38, 4, true),                             // 129
    Entry<ProvbattlewonEvent>("_CKQEVT_PROVSIEGELOST_", 38, 4, true),                            // 130
    Entry<ProvinceEvent>("_CKQEVT_DISCOVERPROVINCE_", 20, 0, true),                              // 131
    Entry<SetEventselectionEvent>("_CKQEVT_SET_EVENTSELECTION_", 30, 0, true),                   // 132
    Entry<SetTaskEvent>("_CKQEVT_SET_TASK_", 18, 0, true),                                       // 133
    Entry<SetMissionEvent>("_CKQEVT_SET_MISSION_", 42, 0, true),                                 // 134
    Entry<CreateConvoyEvent>("_CKQEVT_CREATE_CONVOY_", 38, 0, true),                             // 135
    Entry<SetUnitControlEvent>("_CKQEVT_SET_UNIT_CONTROL_", 26, 0, true),                        // 136
    Entry<EventDiplomatic>("_CKQEVT_DIPLOMATIC_EVENT_", 226, 0, true),                           // 137
    Entry<DetoriateWarScoreEvent>("_CKQEVT_DETORIATE_WAR_SCORE_", 18, 0, true),                  // 138
    Entry<EventSize24>("_CKQEVT_EXPIRE_CONSTRUCTION_", 24, 0, true),                             // 139
    Entry<ChangeModifierEvent>("_CKQEVT_CHANGE_MODIFIER_", 24, 0, true),                         // 140
    Entry<CreateLeaderEvent>("_CKQEVT_CREATE_LEADER_", 128, 0, true),                            // 141
    Entry<EventSize26>("_CKQEVT_ACTIVATE_LEADER_", 26, 0, true),                                 // 142
    Entry<RequestReplacementLeaderEvent>("_CKQEVT_REQUEST_REPLACEMENT_LEADER_", 30, 0, true),    // 143
    Entry<RequestNewLeaderEvent>("_CKQEVT_REQUEST_NEW_LEADER_", 24, 0, true),                    // 144
    Entry<KillLeaderEvent>("_CKQEVT_KILL_LEADER_", 20, 0, true),                                 // 145
    Entry<KillLeaderEvent>("_CKQEVT_ARRIVE_LEADER_", 20, 0, true),                               // 146
    Entry<CreateMonarchEvent>("_CKQEVT_CREATE_MONARCH_", 80, 0, true),                           // 147
    Entry<IntValueEvent>("_CKQEVT_SET_ADM_", 18, 0, true),                                       // 148
    Entry<IntValueEvent>("_CKQEVT_SET_MIL_", 18, 0, true),                                       // 149
    Entry<IntValueEvent>("_CKQEVT_SET_DIP_", 18, 0, true),                                       // 150
    Entry<IntValueEvent>("_CKQEVT_SET_TECH_GROUP_", 18, 0, true),                                // 151
    Entry<RequestReplacementMonarchEvent>("_CKQEVT_REQUEST_REPLACEMENT_MONARCH_", 24, 0, true),  // 152
    Entry<RequestReplacementMonarchEvent>("_CKQEVT_ACTIVATE_MONARCH_", 24, 0, true),             // 153
    Entry<RequestInvestmentChangeEvent>("_CKQEVT_REQUEST_INVESTMENT_CHANGE_", 38, 0, true),      // 154
    Entry<RequestInvestmentChangeEvent>("_CKQEVT_INVESTMENT_CHANGE_", 38, 0, true),              // 155
    Entry<SimpleEvent>("_CKQEVT_EYR_ADD_ANOTHER_YEAR_", 14, 0, true),                            // 156
    Entry<SimpleEvent>("_CKQEVT_EYR_REPORT_", 14, 0, true),                                      // 157
    Entry<SimpleEvent>("_CKQEVT_EYR_CLOSE_", 14, 0, true),                                       // 158
    NoClass("_CKQEVT_REMOVE_PLAYER_INFO_"),                                                      // 159
    Entry<SetEventselectionEvent>("_CKQEVT_EXECUTE_EVENT_", 30, 0, true),                        // 160
    Entry<CreateCountryEvent>("_CKQEVT_CREATE_COUNTRY_", 34, 4, true),                           // 161
    Entry<InflationEvent>("_CKQEVT_INFLATION_", 18, 0, true),                                    // 162
    Entry<ProvinceEvent>("_CKQEVT_REQUEST_CONQUISTADOR_TEST_", 20, 0, true),                     // 163
    Entry<ProvinceEvent>("_CKQEVT_REQUEST_NATIVE_ATTACK_", 20, 0, true),                         // 164
    Entry<ProvinceEvent>("_CKQEVT_REQUEST_PERHAPS_NATIVE_ATTACK_", 20, 0, true),                 // 165
    Entry<EventSize22>("_CKQEVT_PACIFY_NATIVE_", 22, 0, true),                                   // 166
    Entry<SetSendDateEvent>("_CKQEVT_SET_SEND_DATE_", 24, 0, true),                              // 167
    Entry<EventSize22>("_CKQEVT_SWITCH_ALLEGIANCE_", 22, 0, true),                               // 168
    Entry<SetUnitControlEvent>("_CKQEVT_SET_ORIGINAL_OWNER_", 26, 0, true),                      // 169
    Entry<SimpleEvent>("_CKQEVT_ENABLE_GODMODE_", 14, 0, true),                                  // 170
    Entry<SimpleEvent>("_CKQEVT_DISABLE_GODMODE_", 14, 0, true),                                 // 171
    Entry<IntValueEvent>("_CKQEVT_AI_TICK_", 18, 0, false),                                      // 172
    Entry<OrderIdEvent>("_CKQEVT_KILL_", 24, 0, true),                                           // 173
    Entry<PauseEvent>("_CKQEVT_PAUSE_", 18, 0, true),                                            // 174
    Entry<PauseEvent>("_CKQEVT_UNPAUSE_", 18, 0, true),                                          // 175
    Entry<PauseEvent>("_CKQEVT_PAUSEADD_", 18, 0, true),                                         // 176
    Entry<EcotypegoodsEvent>("_CKQEVT_ECOTYPEGOODS_", 18, 0, true),                              // 177
    Entry<SetToCityEvent>("_CKQEVT_SET_TO_CITY_", 30, 0, true),                                  // 178
    Entry<SetMonarchNameEvent>("_CKQEVT_SET_MONARCH_NAME_", 78, 0, true),                        // 179
    Entry<TickResourceEvent>("_CKQEVT_TICK_RESOURCE_", 18, 0, true),                             // 180
    Entry<RequestSetMaintenanceEvent>("_CKQEVT_REQUEST_SET_MAINTENANCE_", 26, 0, true),          // 181
    Entry<RequestSetMaintenanceEvent>("_CKQEVT_SET_MAINTENANCE_", 26, 0, true),                  // 182
    Entry<CreateAllianceEvent>("_CKQEVT_CREATE_ALLIANCE_", 42, 0, true),                         // 183
    Entry<AllianceMemberEvent>("_CKQEVT_ALLIANCE_ADD_OFFER_", 30, 0, true),                      // 184
    Entry<AllianceMemberEvent>("_CKQEVT_ALLIANCE_SUB_OFFER_", 30, 0, true),                      // 185
    Entry<RequestSplitWarEvent>("_CKQEVT_REQUEST_SPLIT_WAR_", 28, 0, true),                      // 186
    Entry<SplitWarEvent>("_CKQEVT_SPLIT_WAR_", 64, 0, true),                                     // 187
    Entry<LeaveWarEvent>("_CKQEVT_LEAVE_WAR_", 20, 0, true),                                     // 188
    Entry<EventSetupWar>("_CKQEVT_WE_DECLARE_WAR_", 42, 0, true),                                // 189
    Entry<EventSetupWar>("_CKQEVT_THEY_DECLARE_WAR_", 42, 0, true),                              // 190
    Entry<EventSetupWar>("_CKQEVT_JOIN_WAR_", 42, 0, true),                                      // 191
    Entry<OfferPeaceEvent>("_CKQEVT_OFFER_PEACE_", 28, 0, true),                                 // 192
    Entry<ReqOfferAnnexationEvent>("_CKQEVT_REQ_OFFER_ANNEXATION_", 24, 0, true),                // 193
    Entry<ReqOfferAnnexationEvent>("_CKQEVT_REQ_SET_ANNEXATION_", 24, 0, true),                  // 194
    Entry<ReqOfferAnnexationEvent>("_CKQEVT_REQ_DECLINE_ANNEXATION_", 24, 0, true),              // 195
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_DESTROY_ALLIANCE_", 30, 0, true),                    // 196
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_JOIN_ALLIANCE_", 30, 0, true),                       // 197
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_LEAVE_ALLIANCE_", 30, 0, true),                      // 198
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_INVITE_ALLIANCE_", 30, 0, true),                     // 199
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_ASKJOIN_ALLIANCE_", 30, 0, true),                    // 200
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_BANNED_FROM_ALLIANCE_", 30, 0, true),                // 201
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_DECLINE_ALLIANCE_OFFER_", 30, 0, true),              // 202
    Entry<AllianceMemberEvent>("_CKQEVT_REQ_DECLINE_ALLIANCE_JOIN_", 30, 0, true),               // 203
    Entry<OfferPeaceEvent>("_CKQEVT_REQ_ACCEPT_PEACE_", 28, 0, true),                            // 204
    Entry<OfferPeaceEvent>("_CKQEVT_REQ_DECLINE_PEACE_", 28, 0, true),                           // 205
    Entry<ReqCreatePeaceOfferEvent>("_CKQEVT_REQ_CREATE_PEACE_OFFER_", 78, 8, true),             // 206
    Entry<EventSetupWar>("_CKQEVT_REQ_SETUP_WAR_", 42, 0, true),                                 // 207
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 208
    Entry<ReqOfferAnnexationEvent>("_CKQEVT_EXEC_OFFER_ANNEXATION_", 24, 0, true),               // 209
    Entry<ReqOfferAnnexationEvent>("_CKQEVT_EXEC_SET_ANNEXATION_", 24, 0, true),                 // 210
    Entry<ReqOfferAnnexationEvent>("_CKQEVT_EXEC_DECLINE_ANNEXATION_", 24, 0, true),             // 211
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_DESTROY_ALLIANCE_", 30, 0, true),                   // 212
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_JOIN_ALLIANCE_", 30, 0, true),                      // 213
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_LEAVE_ALLIANCE_", 30, 0, true),                     // 214
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_INVITE_ALLIANCE_", 30, 0, true),                    // 215
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_ASKJOIN_ALLIANCE_", 30, 0, true),                   // 216
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_BANNED_FROM_ALLIANCE_", 30, 0, true),               // 217
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_DECLINE_ALLIANCE_OFFER_", 30, 0, true),             // 218
    Entry<AllianceMemberEvent>("_CKQEVT_EXEC_DECLINE_ALLIANCE_JOIN_", 30, 0, true),              // 219
    Entry<OfferPeaceEvent>("_CKQEVT_EXEC_ACCEPT_PEACE_", 28, 0, true),                           // 220
    Entry<OfferPeaceEvent>("_CKQEVT_EXEC_DECLINE_PEACE_", 28, 0, true),                          // 221
    Entry<ReqCreatePeaceOfferEvent>("_CKQEVT_EXEC_CREATE_PEACE_OFFER_", 78, 8, true),            // 222
    Entry<EventSetupWar>("_CKQEVT_EXEC_SETUP_WAR_", 42, 0, true),                                // 223
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_GUARANTEE_", 26, 0, true),                       // 224
    Entry<BreakGuaranteeEvent>("_CKQEVT_BREAK_GUARANTEE_", 20, 0, true),                         // 225
    Entry<SendgiftEvent>("_CKQEVT_SENDGIFT_", 22, 0, true),                                      // 226
    Entry<SimpleEvent>("_CKQEVT_COUNTRY_BROKEN_", 14, 0, true),                                  // 227
    Entry<SimpleEvent>("_CKQEVT_CONVOY_SPOTTED_", 14, 0, true),                                  // 228
    Entry<SendToConvoysEvent>("_CKQEVT_SEND_TO_CONVOYS_", 20, 0, true),                          // 229
    Entry<LoadOnShipEvent>("_CKQEVT_LOAD_ON_SHIP_", 26, 0, true),                                // 230
    Entry<LoadOnShipEvent>("_CKQEVT_LOAD_PARATROOPER_", 26, 0, true),                            // 231
    Entry<LoadOnShipEvent>("_CKQEVT_UNLOAD_PARATROOPER_", 26, 0, true),                          // 232
    Entry<ConvoyEvent>("_CKQEVT_ADD_ESCORTS_", 24, 0, true),                                     // 233
    Entry<ConvoyEvent>("_CKQEVT_ADD_TRANSPORTS_", 24, 0, true),                                  // 234
    Entry<ConvoyEvent>("_CKQEVT_REM_ESCORTS_", 24, 0, true),                                     // 235
    Entry<ConvoyEvent>("_CKQEVT_REM_TRANSPORTS_", 24, 0, true),                                  // 236
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_SET_START_", 24, 0, true),                                // 237
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_SET_END_", 24, 0, true),                                  // 238
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_ADD_WAYPOINT_", 24, 0, true),                             // 239
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_REM_WAYPOINT_", 24, 0, true),                             // 240
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_REQ_PATH_", 24, 0, true),                                 // 241
    Entry<ConvoyPathEvent>("_CKQEVT_CONVOY_PATH_", 28, 2, true),                                 // 242
    Entry<ConvoyLossesEvent>("_CKQEVT_CONVOY_LOSSES_", 38, 0, true),                             // 243
    Entry<OrderIdEvent>("_CKQEVT_ACTIVATE_TEAM_", 24, 0, true),                                  // 244
    Entry<SimpleEvent>("_CKQEVT_LOAD_NUKE_", 14, 0, true),                                       // 245
    Entry<SimpleEvent>("_CKQEVT_UNLOAD_NUKE_", 14, 0, true),                                     // 246
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_INSULT_", 26, 0, true),                           // 247
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_CLAIM_THRONE_", 26, 0, true),                     // 248
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_OFFER_MILITARY_ACCESS_", 26, 0, true),            // 249
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_ACCEPT_MILITARY_ACCESS_", 26, 0, true),           // 250
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_DECLINE_MILITARY_ACCESS_", 26, 0, true),          // 251
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_CANCEL_MILITARY_ACCESS_", 26, 0, true),           // 252
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_REVOKE_MILITARY_ACCESS_", 26, 0, true),           // 253
    Entry<EventDiplomaticRequest>("_CKQEVT_REQ_WARNING_", 26, 0, true),                          // 254
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_INSULT_", 26, 0, true),                          // 255
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_CLAIM_THRONE_", 26, 0, true),                    // 256
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_OFFER_MILITARY_ACCESS_", 26, 0, true),           // 257
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_ACCEPT_MILITARY_ACCESS_", 26, 0, true),          // 258
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_DECLINE_MILITARY_ACCESS_", 26, 0, true),         // 259
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_CANCEL_MILITARY_ACCESS_", 26, 0, true),          // 260
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_REVOKE_MILITARY_ACCESS_", 26, 0, true),          // 261
    Entry<EventDiplomaticRequest>("_CKQEVT_EXEC_WARNING_", 26, 0, true),                         // 262
    Entry<EventDiplomaticRequest>("_CKQEVT_LIBERATE_VASSAL_", 26, 0, true),                      // 263
    Entry<BreakGuaranteeEvent>("_CKQEVT_CHANGE_TAG_", 20, 0, true),                              // 264
    Entry<EventSize26>("_CKQEVT_REPLACE_LEADER_", 26, 0, true),                                  // 265
    Entry<BombardDamageEvent>("_CKQEVT_BOMBARD_DAMAGE_", 80, 0, true),                           // 266
    Entry<OrderIdEvent>("_CKQEVT_REQUEST_CANCEL_CONSTRUCTION_", 24, 0, true),                    // 267
    Entry<OrderIdEvent>("_CKQEVT_CANCEL_CONSTRUCTION_", 24, 0, true),                            // 268
    Entry<ChangeIncomeProvinceEvent>("_CKQEVT_CHANGE_INCOME_PROVINCE_", 18, 0, true),            // 269
    Entry<ChangeIncomeProvinceEvent>("_CKQEVT_CHANGE_MANPOWER_PROVINCE_", 18, 0, true),          // 270
    Entry<ChangeIncomeProvinceEvent>("_CKQEVT_CHANGE_MINE_PROVINCE_", 18, 0, true),              // 271
    Entry<ChangeIncomeProvinceEvent>("_CKQEVT_CHANGE_NATIVE_AGRESSIVE_", 18, 0, true),           // 272
    Entry<ChangeIncomeProvinceEvent>("_CKQEVT_CHANGE_PROVINCE_RRISK_", 18, 0, true),             // 273
    Entry<ProvinceEvent>("_CKQEVT_SET_CAPITAL_", 20, 0, true),                                   // 274
    Entry<CreateProductionFacilityEvent>("_CKQEVT_CREATE_PRODUCTION_FACILITY_", 18, 0, true),    // 275
    Entry<ChangeOffmapProductionEvent>("_CKQEVT_CHANGE_OFFMAP_PRODUCTION_", 26, 0, true),        // 276
    Entry<SimpleEvent>("_CKQEVT_CANCEL_SHOWDOT_", 14, 0, false),                                 // 277
    Entry<ChangeTeEvent>("_CKQEVT_CHANGE_TE_", 18, 0, true),                                     // 278
    Entry<ChangeTeEvent>("_CKQEVT_CHANGE_PE_", 18, 0, true),                                     // 279
    Entry<SimpleEvent>("_CKQEVT_TRADE_RESTRICTIONS_", 14, 0, true),                              // 280
    Entry<ProvinceEvent>("_CKQEVT_ADD_CORE_", 20, 0, true),                                      // 281
    Entry<ProvinceEvent>("_CKQEVT_REMOVE_CORE_", 20, 0, true),                                   // 282
    Entry<CreateCotEvent>("_CKQEVT_CREATE_COT_", 18, 0, true),                                   // 283
    Entry<SimpleEvent>("_CKQEVT_CREATE_BANK_", 14, 0, true),                                     // 284
    Entry<SimpleEvent>("_CKQEVT_CREATE_STOCK_", 14, 0, true),                                    // 285
    Entry<SimpleEvent>("_CKQEVT_GOLD_LOST_", 14, 0, true),                                       // 286
    Entry<SimpleEvent>("_CKQEVT_ADD_OWNERAREA_", 14, 0, true),                                   // 287
    Entry<ReqRelationEvent>("_CKQEVT_REQ_RELATION_", 30, 0, true),                               // 288
    Entry<ReqRelationEvent>("_CKQEVT_EXEC_RELATION_", 30, 0, true),                              // 289
    Entry<ShadowMinisterEvent>("_CKQEVT_SHADOW_MINISTER_", 28, 0, true),                         // 290
    Entry<EventMinister>("_CKQEVT_CHANGE_MINISTER_", 26, 0, true),                               // 291
    Entry<EventMinister>("_CKQEVT_INIT_MINISTER_", 26, 0, true),                                 // 292
    Entry<EventMinister>("_CKQEVT_ADD_MINISTER_", 26, 0, true),                                  // 293
    Entry<SimpleEvent>("_CKQEVT_START_GAME_TIMER_", 14, 0, true),                                // 294
    Entry<BootupReadyEvent>("_CKQEVT_PLAYER_START_", 22, 0, true),                               // 295
    Entry<WeHaveAWinnerEvent>("_CKQEVT_WE_HAVE_A_WINNER_", 28, 0, true),                         // 296
    Entry<WhitePeaceEvent>("_CKQEVT_WHITE_PEACE_", 20, 0, true),                                 // 297
    Entry<QuestionboxOkEvent>("_CKQEVT_QUESTIONBOX_OK_", 18, 0, false),                          // 298
    Entry<QuestionboxOkEvent>("_CKQEVT_QUESTIONBOX_CANCEL_", 18, 0, false),                      // 299
    Entry<IntValueEvent>("_CKQEVT_KICKOUT_PLAYER_", 18, 0, true),                                // 300
    Entry<TimerHourEvent>("_CKQEVT_TIMER_DATE_", 22, 0, true),                                   // 301
    Entry<IntValueEvent>("_CKQEVT_PING_", 18, 0, true),                                          // 302
    Entry<IntValueEvent>("_CKQEVT_I_WANT_SCENARIO_", 18, 0, true),                               // 303
    Entry<InitPacketEvent>("_CKQEVT_INIT_PACKET_", 22, 0, true),                                 // 304
    Entry<PacketEvent>("_CKQEVT_PACKET_", 2070, 0, true),                                        // 305
    Entry<IntValueEvent>("_CKQEVT_PACKET_RECIVED_", 18, 0, true),                                // 306
    Entry<AddVpEvent>("_CKQEVT_ADD_VP_", 22, 0, true),                                           // 307
    Entry<IntValueEvent>("_CKQEVT_CHECK_ECO_DATA_", 18, 0, true),                                // 308
    Entry<SetOptionsEvent>("_CKQEVT_SET_OPTIONS_", 20, 1, true),                                 // 309
    Entry<UnitsizelossesEvent>("_CKQEVT_UNITSIZELOSSES_", 38, 0, true),                          // 310
    Entry<StartDevelopmentEvent>("_CKQEVT_START_DEVELOPMENT_", 98, 0, true),                     // 311
    Entry<DeployDevelopmentEvent>("_CKQEVT_DEPLOY_DEVELOPMENT_", 42, 0, true),                   // 312
    Entry<OrderIdEvent>("_CKQEVT_CANCEL_DEVELOPMENT_", 24, 0, true),                             // 313
    Entry<DivisionLossesEvent>("_CKQEVT_DIVISION_LOSSES_", 22, 0, true),                         // 314
    Entry<DeployDevelopmentEvent>("_CKQEVT_DEPLOY_TO_CONVOYS_", 42, 0, true),                    // 315
    Entry<DeployDevelopmentEvent>("_CKQEVT_DEPLOY_TO_POOL_", 42, 0, true),                       // 316
    Entry<PromoteLeaderEvent>("_CKQEVT_PROMOTE_LEADER_", 22, 0, true),                           // 317
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_TOGGLE_OIL_", 24, 0, true),                               // 318
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_TOGGLE_METAL_", 24, 0, true),                             // 319
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_TOGGLE_RARE_MATERIALS_", 24, 0, true),                    // 320
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_TOGGLE_ENERGY_", 24, 0, true),                            // 321
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_TOGGLE_SUPPLIES_", 24, 0, true),                          // 322
    Entry<ConvoyEvent>("_CKQEVT_CONVOY_CANCEL_", 24, 0, true),                                   // 323
    Entry<GetTechEvent>("_CKQEVT_GET_TECH_", 28, 0, true),                                       // 324
    Entry<PurgeEvent>("_CKQEVT_PURGE_", 22, 0, true),                                            // 325
    Entry<DissentEvent>("_CKQEVT_DISSENT_", 18, 0, true),                                        // 326
    Entry<DissentEvent>("_CKQEVT_NUKEDISSENT_", 18, 0, true),                                    // 327
    Entry<RegimeFallsEvent>("_CKQEVT_REGIME_FALLS_", 18, 0, true),                               // 328
    Entry<SetLeaderSkillEvent>("_CKQEVT_SET_LEADER_SKILL_", 24, 0, true),                        // 329
    Entry<SetMinisterSkillEvent>("_CKQEVT_SET_MINISTER_SKILL_", 24, 0, true),                    // 330
    Entry<SetLeaderLoyaltyEvent>("_CKQEVT_SET_LEADER_LOYALTY_", 24, 0, true),                    // 331
    Entry<SetMinisterLoyaltyEvent>("_CKQEVT_SET_MINISTER_LOYALTY_", 24, 0, true),                // 332
    NoClass("_CKQEVT_RESISTANCE_"),                                                              // 333
    Entry<CivilWarEvent>("_CKQEVT_CIVIL_WAR_", 18, 0, true),                                     // 334
    Entry<CivilWarSplitEvent>("_CKQEVT_CIVIL_WAR_SPLIT_", 18, 0, true),                          // 335
    Entry<TransferDivisionEvent>("_CKQEVT_TRANSFER_DIVISION_", 24, 0, true),                     // 336
    Entry<HoldElectionEvent>("_CKQEVT_HOLD_ELECTION_", 14, 0, true),                             // 337
    Entry<IntValueEvent>("_CKQEVT_STEAL_TECH_", 18, 0, true),                                    // 338
    Entry<IntValueEvent>("_CKQEVT_GAIN_TECH_", 18, 0, true),                                     // 339
    Entry<ResearchSabotagedEvent>("_CKQEVT_RESEARCH_SABOTAGED_", 14, 0, true),                   // 340
    Entry<DetectUnitsEvent>("_CKQEVT_DETECT_UNITS_", 22, 0, true),                               // 341
    Entry<RevealLeaderLoyaltyEvent>("_CKQEVT_REVEAL_LEADER_LOYALTY_", 24, 0, true),              // 342
    Entry<RevealMinisterLoyaltyEvent>("_CKQEVT_REVEAL_MINISTER_LOYALTY_", 24, 0, true),          // 343
    Entry<AddBuildingEvent>("_CKQEVT_ADD_BUILDING_", 26, 0, true),                               // 344
    Entry<SuppliesEvent>("_CKQEVT_SUPPLIES_", 22, 0, true),                                      // 345
    Entry<SuppliesEvent>("_CKQEVT_OIL_", 22, 0, true),                                           // 346
    Entry<SuppliesEvent>("_CKQEVT_ENERGY_", 22, 0, true),                                        // 347
    Entry<SuppliesEvent>("_CKQEVT_METAL_", 22, 0, true),                                         // 348
    Entry<SuppliesEvent>("_CKQEVT_RARE_MATERIALS_", 22, 0, true),                                // 349
    Entry<CounterattackChanceEvent>("_CKQEVT_CONVOYPOOL_", 18, 0, true),                         // 350
    Entry<ProvinceKeypointsEvent>("_CKQEVT_PROVINCE_KEYPOINTS_", 22, 0, true),                   // 351
    Entry<SuppliesEvent>("_CKQEVT_MONEY_", 22, 0, true),                                         // 352
    Entry<PeaceEvent>("_CKQEVT_PEACE_", 20, 0, true),                                            // 353
    Entry<AccessEvent>("_CKQEVT_ACCESS_", 20, 0, true),                                          // 354
    Entry<KillMinisterEvent>("_CKQEVT_KILL_MINISTER_", 20, 0, true),                             // 355
    Entry<CounterattackChanceEvent>("_CKQEVT_HQ_SUPPLY_EFF_", 18, 0, true),                      // 356
    Entry<CounterattackChanceEvent>("_CKQEVT_HQ_COMBAT_EVENT_CHANCE_", 18, 0, true),             // 357
    Entry<UpdateDivisionValueEvent>("_CKQEVT_UPDATE_DIVISION_VALUE_", 32, 0, true),              // 358
    Entry<UpdateDivisionValueEvent>("_CKQEVT_UPDATE_EXTRA_VALUE_", 32, 0, true),                 // 359
    Entry<NewUnitModelEvent>("_CKQEVT_NEW_UNIT_MODEL_", 24, 0, true),                            // 360
    Entry<ActivateUnitTypeEvent>("_CKQEVT_ACTIVATE_UNIT_TYPE_", 20, 0, true),                    // 361
    Entry<SimpleEvent>("_CKQEVT_ALLOW_DIG_IN_", 14, 0, true),                                    // 362
    Entry<NuclearCarrierEvent>("_CKQEVT_NUCLEAR_CARRIER_", 18, 0, true),                         // 363
    Entry<NuclearCarrierEvent>("_CKQEVT_MISSILE_CARRIER_", 18, 0, true),                         // 364
    Entry<MinisubBonusEvent>("_CKQEVT_MINISUB_BONUS_", 18, 0, true),                             // 365
    Entry<SurpriseEvent>("_CKQEVT_SURPRISE_", 22, 0, true),                                      // 366
    Entry<SurpriseEvent>("_CKQEVT_INTELLIGENCE_", 22, 0, true),                                  // 367
    Entry<SurpriseEvent>("_CKQEVT_ARMY_DETECTION_", 22, 0, true),                                // 368
    Entry<AaBatteriesEvent>("_CKQEVT_AA_BATTERIES_", 18, 0, true),                               // 369
    Entry<ResearchCostEvent>("_CKQEVT_RESEARCH_COST_", 22, 0, true),                             // 370
    Entry<ResearchCostEvent>("_CKQEVT_RESEARCH_TIME_", 22, 0, true),                             // 371
    Entry<ResearchCostEvent>("_CKQEVT_RESEARCH_POS_OFFSET_", 22, 0, true),                       // 372
    Entry<ResearchCostEvent>("_CKQEVT_RESEARCH_NEG_OFFSET_", 22, 0, true),                       // 373
    Entry<IndustrialMultiplierEvent>("_CKQEVT_INDUSTRIAL_MULTIPLIER_", 22, 0, true),             // 374
    Entry<IndustrialMultiplierEvent>("_CKQEVT_INDUSTRIAL_MODIFIER_", 22, 0, true),               // 375
    Entry<CarrierLevelEvent>("_CKQEVT_CARRIER_LEVEL_", 18, 0, true),                             // 376
    Entry<DeactivateTechEvent>("_CKQEVT_DEACTIVATE_TECH_", 18, 0, true),                         // 377
    Entry<Type378Event>(nullptr, 18, 0, true),                                                   // 378
    Entry<IntValueEvent>("_CKQEVT_REMOVE_TECH_", 18, 0, true),                                   // 379
    Entry<EventDiplomaticRequest>("_CKQEVT_MERGE_TRADE_", 26, 0, true),                          // 380
    Entry<EfficiencyModifierEvent>("_CKQEVT_EFFICIENCY_MODIFIER_", 22, 0, true),                 // 381
    Entry<PrioDevelopmentEvent>("_CKQEVT_PRIO_DEVELOPMENT_", 24, 0, true),                       // 382
    Entry<PrioProjectEvent>("_CKQEVT_PRIO_PROJECT_", 26, 0, true),                               // 383
    Entry<StartProjectEvent>("_CKQEVT_START_PROJECT_", 38, 0, true),                             // 384
    Entry<OrderIdEvent>("_CKQEVT_CANCEL_PROJECT_", 24, 0, true),                                 // 385
    Entry<UnitModifierEvent>("_CKQEVT_UNIT_MODIFIER_", 26, 0, true),                             // 386
    Entry<DoubleNukeProdEvent>("_CKQEVT_DOUBLE_NUKE_PROD_", 14, 0, true),                        // 387
    Entry<PortTakeoverEvent>("_CKQEVT_PORT_TAKEOVER_", 24, 0, true),                             // 388
    Entry<IntValueEvent>("_CKQEVT_PAST_ELECTION_", 18, 0, true),                                 // 389
    Entry<BreakGuaranteeEvent>("_CKQEVT_END_PUPPET_", 20, 0, true),                              // 390
    Entry<BreakGuaranteeEvent>("_CKQEVT_END_MASTERY_", 20, 0, true),                             // 391
    Entry<SetFlagEvent>("_CKQEVT_SET_FLAG_", 276, 0, true),                                      // 392
    Entry<SetFlagEvent>("_CKQEVT_INC_FLAG_", 276, 0, true),                                      // 393
    Entry<IntValueEvent>("_CKQEVT_TICK_PROGRESS_", 18, 0, true),                                 // 394
    Entry<IntValueEvent>("_CKQEVT_GAIN_UNIT_EXP_", 18, 0, true),                                 // 395
    Entry<IntValueEvent>("_CKQEVT_EXTRA_TC_", 18, 0, true),                                      // 396
    Entry<CounterattackChanceEvent>("_CKQEVT_TC_MOD_", 18, 0, true),                             // 397
    Entry<CounterattackChanceEvent>("_CKQEVT_TC_OCCUPIED_MOD_", 18, 0, true),                    // 398
    Entry<CounterattackChanceEvent>("_CKQEVT_ATTRITION_MOD_", 18, 0, true),                      // 399
    Entry<CounterattackChanceEvent>("_CKQEVT_TRICKLEBACK_MOD_", 18, 0, true),                    // 400
    Entry<CounterattackChanceEvent>("_CKQEVT_MAX_AMPHIB_MOD_", 18, 0, true),                     // 401
    Entry<CounterattackChanceEvent>("_CKQEVT_SUPPLY_DIST_MOD_", 18, 0, true),                    // 402
    Entry<CounterattackChanceEvent>("_CKQEVT_REPAIR_MOD_", 18, 0, true),                         // 403
    Entry<CounterattackChanceEvent>("_CKQEVT_RESEARCH_MOD_", 18, 0, true),                       // 404
    Entry<CounterattackChanceEvent>("_CKQEVT_RADAR_EFF_", 18, 0, true),                          // 405
    Entry<TaskEfficiencyEvent>("_CKQEVT_TASK_EFFICIENCY_", 22, 0, true),                         // 406
    Entry<TaskEfficiencyEvent>("_CKQEVT_MAX_POSITIONING_", 22, 0, true),                         // 407
    Entry<TaskEfficiencyEvent>("_CKQEVT_MIN_POSITIONING_", 22, 0, true),                         // 408
    Entry<TaskEfficiencyEvent>("_CKQEVT_SCRAP_BRIGADE_MODEL_", 22, 0, true),                     // 409
    Entry<TaskEfficiencyEvent>("_CKQEVT_SCRAP_DIVISION_MODEL_", 22, 0, true),                    // 410
    Entry<IntValueEvent>("_CKQEVT_ALLOW_BUILDING_", 18, 0, true),                                // 411
    Entry<SimpleEvent>(nullptr, 14, 0, true),                                                    // 412
    Entry<IntValueEvent>(nullptr, 18, 0, true),                                                  // 413
    Entry<IntValueEvent>(nullptr, 18, 0, true),                                                  // 414
    Entry<CounterattackChanceEvent>(nullptr, 18, 0, true),                                       // 415
    Entry<TaskEfficiencyEvent>("_CKQEVT_MANPOWER_MOD_", 22, 0, true),                            // 416
    Entry<TaskEfficiencyEvent>("_CKQEVT_BUILDING_PROD_MOD_", 22, 0, true),                       // 417
    Entry<TaskEfficiencyEvent>("_CKQEVT_CONVOY_PROD_MOD_", 22, 0, true),                         // 418
    Entry<IntValueEvent>("_CKQEVT_ACTIVATE_TECH_", 18, 0, true),                                 // 419
    Entry<SimpleEvent>("_CKQEVT_GAS_ATTACK_", 14, 0, true),                                      // 420
    Entry<SimpleEvent>("_CKQEVT_GAS_PROTECTION_", 14, 0, true),                                  // 421
    Entry<ChangeOffmapProductionEvent>("_CKQEVT_ADD_PROV_RESOURCE_", 26, 0, true),               // 422
    Entry<EventSize22>("_CKQEVT_PRIO_UNIT_", 22, 0, true),                                       // 423
    Entry<EventSize22>("_CKQEVT_CAN_REINFORCE_UNIT_", 22, 0, true),                              // 424
    Entry<EventSize22>("_CKQEVT_CAN_UPGRADE_UNIT_", 22, 0, true),                                // 425
    Entry<CanUpgradeUnitTypeEvent>("_CKQEVT_CAN_UPGRADE_UNIT_TYPE_", 20, 0, true),               // 426
    Entry<CanUpgradeUnitTypeEvent>("_CKQEVT_CAN_UPGRADE_BRIGADE_TYPE_", 20, 0, true),            // 427
    Entry<SimpleEvent>("_CKQEVT_LOCK_DIVISION_", 14, 0, true),                                   // 428
    Entry<OrderIdEvent>("_CKQEVT_PRIO_CONVOY_", 24, 0, true),                                    // 429
    Entry<StartPatternEvent>("_CKQEVT_START_PATTERN_", 28, 0, true),                             // 430
    Entry<StartPatternEvent>("_CKQEVT_ADD_TO_PATTERN_", 28, 0, true),                            // 431
    Entry<StartPatternEvent>("_CKQEVT_END_PATTERN_", 28, 0, true),                               // 432
    Entry<TaskEfficiencyEvent>("_CKQEVT_SET_GROUND_", 22, 0, true),                              // 433
    Entry<CounterattackChanceEvent>("_CKQEVT_BELLIGERENCE_", 18, 0, true),                       // 434
    Entry<EventSize22>("_CKQEVT_START_OFFENSIVE_", 22, 0, true),                                 // 435
    Entry<IntValueEvent>("_CKQEVT_MAX_REACTOR_SIZE_", 18, 0, true),                              // 436
    Entry<CounterattackChanceEvent>("_CKQEVT_NUKE_DAMAGE_", 18, 0, true),                        // 437
    Entry<SimpleEvent>("_CKQEVT_ABOMB_ALLOWED_", 14, 0, true),                                   // 438
    Entry<KillMinisterEvent>("_CKQEVT_SLEEP_TEAM_", 20, 0, true),                                // 439
    Entry<KillMinisterEvent>("_CKQEVT_WAKE_TEAM_", 20, 0, true),                                 // 440
    Entry<OrderIdEvent>("_CKQEVT_SET_LAST_TARGET_", 24, 0, true),                                // 441
    Entry<NavalCombatStatEvent>("_CKQEVT_NAVAL_COMBAT_STAT_", 26, 0, true),                      // 442
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 443
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 444
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 445
    Entry<Type446Event>(nullptr, 30, 0, true),                                                   // 446
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 447
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 448
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 449
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 450
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 451
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 452
    Entry<SetSendDateEvent>(nullptr, 24, 0, true),                                               // 453
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 454
    Entry<Type455Event>(nullptr, 28, 0, true),                                                   // 455
    Entry<EventDiplomaticRequest>(nullptr, 26, 0, true),                                         // 456
    Entry<AIPrefsTextEvent>("_CKQEVT_AI_PREFS_TEXT_", 28, 1, true),                               // 457
    Entry<EventDiplomaticRequest>("_CKQEVT_REFUSE_EXP_FORCES_", 26, 0, true),                   // 458
};

// Types that are also sent shorter than their record: the pause window's unpause goes out
// header only.
struct ShortForm {
  // The event type, which is also the index of its row in kEventTypes. Sixteen bits match what
  // CKQEvent::GetType returns. The pair is tied to the row by this number alone, so if the table
  // is ever renumbered this value has to change with it, and the compiler will not point that out.
  uint16_t type;
  // The whole payload size in bytes, header included, and not the number of bytes left off. It
  // stands beside the row's size and does not replace it: for type 175 both 18, from the row, and
  // 14, from here, are accepted.
  uint16_t size;
};
// A row can state one fixed length, or a base with a step, so a type with two separate lengths
// needs a pair here. 14 is also the size in the SimpleEvent rows; row 175 says 18, so this form
// lacks the four bytes after the header. A handler reading it with RecordOf gets null when its
// record is larger than the block, and has to manage without the record. Pairs work for fixed-size
// types only: for a counted type IsCatalogueSize does not consult them.
constexpr ShortForm kShortForms[] = {{175, 14}};

}  // namespace

// Finds the row for a type number. The result points into the constant table, so it stays valid
// while the program runs, may be kept, and must not be deleted. Null means that the number lies
// outside the table. A type without a class does not give null: 159 yields a row whose name is set
// and whose two factories are null. A caller that wants to create or copy therefore needs both
// tests, in the way IsCatalogueSize tests the row first and its copy pointer second.
const EventTypeInfo* GetEventTypeInfo(uint32_t type) {
  // One comparison covers both ends because the type is unsigned: a negative number passed in
  // becomes a very large one, -1 turning into 4294967295, and fails the same test as a number just
  // past the end. The parameter is wider than the 16-bit type in a payload, so a 32-bit number is
  // not cut down to a lower type that happens to exist: 65537 is refused and not read as type 1.
  return type < kEventTypeCount ? &kEventTypes[type] : nullptr;
}

// Gives printable text for whatever number it gets and never returns null, so the result can go
// straight into a message. A row with a name answers with that name, even when it has no class, as
// with 159. A row with a null name, such as 208 or 443, and a number outside the table both get
// text made from the number. The caller must not free the result, and has to copy the made-up text
// if it is to be kept.
const char* GetEventName(uint32_t type) {
  // The range test has to come first: the && stops there for a number outside the table, so the
  // array is not read past its end. The second test catches rows that have a class but no name.
  // What is returned here is the string literal given in the row, so its content stays the same
  // for the whole run, unlike the text put together below.
  if (type < kEventTypeCount && kEventTypes[type].name) return kEventTypes[type].name;
  // Static so that the text outlives the call; an ordinary local array would be gone before the
  // caller could read it. One buffer serves every call that gets this far, so the text lasts until
  // the next nameless or unknown type is asked for. Two such results used in one message, say for
  // 208 and 443, would both show the number that was formatted last. Asking for a named type
  // leaves the buffer alone.
  static char unknown[32];
  // The text fits the buffer: 13 characters stand before the number, a 32-bit int takes at most
  // 11, as in -2147483648, and the closing zero makes 25 of the 32 bytes. If the wording grows,
  // snprintf cuts the text to the buffer and still ends it with a zero. The cast gives %d the int
  // it expects, so numbers above 2147483647 print as negative, 4294967295 as -1.
  std::snprintf(unknown, sizeof unknown, "Uknown event %d", static_cast<int>(type));
  return unknown;
}

// Tells whether a type may also go out at exactly this size, besides the size in its row. Type and
// size must match the same pair: 175 with 14 is true, 175 with 18 is false because that is the
// row's own size, and 174 with 14 is false although it shares the class PauseEvent. False
// therefore does not mean that a size is wrong; IsCatalogueSize asks here only after the row's own
// size did not match. The type may be any number, since nothing is indexed with it.
bool IsShortForm(uint32_t type, uint32_t size) {
  // A plain scan is enough for so short a list, and a pair added to kShortForms is picked up
  // without a change here. For the comparison the 16-bit members are widened; the arguments are
  // not narrowed. A size of 65550, which has 14 in its low sixteen bits, is therefore not taken
  // for 14.
  for (const auto& form : kShortForms)
    if (form.type == type && form.size == size) return true;
  // With the list as it stands, every type but 175 ends here, whatever its size.
  return false;
}

// Judges whether a payload of this many bytes has a length that the type can have. It looks at the
// size alone and reads neither the payload nor a count stored in it. A counted payload can thus
// have a fitting length and still state another count; for classes built on CountedArrayEvent,
// GetSize and GetCount hold that count to the block later. A type outside the table or without a
// class gives false at any size. The network flag plays no part, so an input type such as 12
// passes with 30 bytes.
bool IsCatalogueSize(uint32_t type, uint32_t size) {
  // The lookup goes through GetEventTypeInfo so that the range test is made in one place. A type
  // number past the end comes back as null, which the next line turns into a refusal, and the
  // table itself is not touched for it.
  const EventTypeInfo* info = GetEventTypeInfo(type);
  // The row has to be tested before its copy pointer is read. That pointer stands for having a
  // class, since Entry sets both factories and NoClass sets neither. Without this test type 159
  // would pass with a size of 0, because its row has a base of 0 and an item size of 0, and the
  // next line would find the two sizes equal.
  if (!info || !info->copy) return false;
  // An item size of zero means a fixed payload, and settling that case here also keeps the
  // remainder below from dividing by zero. The size must equal the base exactly, so type 189 takes
  // 42 bytes and refuses both 41 and 43. The short forms are the second chance: type 175 passes
  // with 18 by its row and with 14 by kShortForms, while 16 matches neither and is refused.
  if (info->sizePerItem == 0) return size == info->sizeBase || IsShortForm(type, size);
  // The bytes past the base must make whole entries. Type 127 has a base of 38 and 4 bytes per
  // entry: 38 passes with no entries and 46 with two, while 45 fails because 7 leaves a remainder
  // of 3. The comparison must come first, since the subtraction is unsigned: 34 less 38 would wrap
  // to 4294967292, which divides by 4 and would pass. With one byte per entry, as for type 0 with
  // its base of 32, the remainder is always 0, so only the lower limit decides: 31 fails and 33
  // passes.
  return size >= info->sizeBase && (size - info->sizeBase) % info->sizePerItem == 0;
}
