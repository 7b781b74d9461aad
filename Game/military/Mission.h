#pragma once
// A unit's standing order: what to do, where, when and until how much is left. Every unit
// carries one by value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameDate.h"

class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;
class Unit;

inline constexpr uint32_t kMissionKindCount = 30;  // 0 (none) .. 29

enum MissionKindId : uint32_t {
  MISSION_NONE = 0,
  MISSION_ATTACK = 1,
  MISSION_REBASE = 2,
  MISSION_STRAT_REDEPLOY = 3,
  MISSION_SUPPORT_ATTACK = 4,
  MISSION_SUPPORT_DEFENSE = 5,
  MISSION_RESERVES = 6,
  MISSION_ANTI_PARTISAN = 7,
  MISSION_AIR_SUPERIORITY = 8,
  MISSION_GROUND_ATTACK = 9,
  MISSION_INTERDICTION = 10,
  MISSION_STRATEGIC_BOMBARDMENT = 11,
  MISSION_INSTALLATION_STRIKE = 14,
  MISSION_NAVAL_STRIKE = 15,
  MISSION_PORT_STRIKE = 16,
  MISSION_CONVOY_AIR_RAIDING = 17,
  MISSION_AIR_SUPPLY = 18,
  MISSION_AIRBORNE_ASSAULT = 19,
  MISSION_NUKE = 20,
  MISSION_CONVOY_RAIDING = 21,
  MISSION_ASW = 22,
  MISSION_NAVAL_INTERDICTION = 23,
  MISSION_SHORE_BOMBARDMENT = 24,
  MISSION_AMPHIBIOUS_ASSAULT = 25,
  MISSION_SEA_TRANSPORT = 26,
  MISSION_NAVAL_COMBAT_PATROL = 27,
  MISSION_NAVAL_PORT_STRIKE = 28,
  MISSION_NAVAL_AIRBASE_STRIKE = 29,
};

class Mission {
 public:
  Mission() = default;
  virtual ~Mission() = default;

  // Reads the block's assignments after its opening brace: 0 at the closing brace or the
  // end of input, -2 after a parse error (which ends the program).
  virtual int32_t Load(ScriptReader& reader);
  virtual ScriptBlockNode* Save() const;
  // The children of Save's block.
  void WriteRecord(ScriptChildSink& block) const;

  // A new order: the sub-task starts afresh at the target.
  void Set(uint32_t kind, uint32_t newTarget, float newPercentage, bool byDay, bool byNight,
           const GameDate& start, const GameDate& end);
  // An order for the unit that carries this mission (UnitOrders.cpp): the mission event on
  // every machine, then a stop, or the task and a move for the unit server. Kinds above 29
  // and units this machine may not command are refused.
  void IssueOrder(Unit* unit, uint32_t kind, uint32_t newTarget, float newPercentage, uint8_t byDay,
                  uint8_t byNight, const GameDate& start, const GameDate& end, uint8_t replace);
  // No mission: kind 0 at the unit's location, until death, day and night.
  void IssueNoMission(Unit* unit);
  // The mission steps' moves (run with authority): to a province with the task set, a
  // cancel where the unit stands, an idle air unit or fleet back to its base.
  static void MoveTo(Unit* unit, uint32_t province);
  static void CancelMove(Unit* unit);
  static void ReturnToBase(Unit* unit);
  void SetTask(uint32_t newTask, uint32_t newLocation) {
    task = newTask;
    location = newLocation;
  }
  uint32_t GetKind() const { return type; }
  bool HasStarted() const;
  bool HasExpired() const;
  bool IsAirborneAssaultAtTarget(const Unit* unit) const;
  bool IsStrategicStrike() const;
  bool IsBombingMission() const;
  // Some division of the unit has less organisation or strength than the mission's share of
  // its maximum.
  bool IsBelowThreshold(const Unit* unit) const;
  bool IsAtTaskLocation(const Unit* unit) const;

  // The hourly step (MissionStep.cpp, MissionNaval.cpp, MissionAir.cpp): with authority, a
  // unit in no battle, not retreating and (but for a support attack) not moving acts on
  // its mission. ExecuteNow skips those tests: the unit has just arrived somewhere.
  static void Execute(Unit* unit);
  static void ExecuteNow(Unit* unit);
  static void ExecuteLandMission(Unit* unit);
  static void ExecuteNavalMission(Unit* unit);
  static void ExecuteAirMission(Unit* unit);
  // An air unit over the province it strikes where no battle came of it goes on with its
  // mission step: the next target or the flight home.
  static void Perform(Unit* unit);
  // The mission may act at this hour: at war where it must be, started and not ended, the
  // target in light or dark as asked, the unit fit and (in the air) out of a storm.
  bool IsActiveNow(Unit* unit) const;
  // Storm (4) or blizzard (5).
  static bool IsStormWeather(uint32_t province);
  // The weather at the province keeps this mission's aircraft on the ground (UnitOrderQueries.cpp).
  bool IsBadWeatherAt(uint32_t province) const;

  // The target province's name, or its area's or region's; empty for kinds without one.
  std::string GetTargetText() const;
  // One line for the unit lists and panels.
  std::string GetStatusText(const Unit* unit) const;
  // Several lines for the mission window and the unit panel's tooltip.
  std::string GetDetailsText(const Unit* unit) const;

  // How dates are written in the details; the shell installs the game's date text.
  using DateText = void (*)(char* buffer, size_t size, const GameDate& date);
  static void InstallDateText(DateText text);

  uint32_t type = MISSION_NONE;
  uint32_t target = 0;
  float percentage = 0.25f;
  uint8_t night = 0;
  uint8_t day = 1;
  GameDate startdate;
  GameDate enddate;
  uint32_t task = 0;
  uint32_t location = 0;
};

// The unit's task and its province, applied here and sent to the other machines.
void PostSetTask(Unit* unit, uint32_t task, uint32_t province);
// A move of the unit to the province for the unit server (undated): executed by authority
// (delivered here only on the machine with authority, sent there from the others), or here.
void ExecMoveOrder(Unit* unit, uint32_t province, uint8_t replace, const GameDate& start, bool byAuthority);

// The kind's name text; null above 29.
const char* GetMissionName(uint32_t kind);
// The kind's description text (a fleet's rebase has its own); null for 0 and above 29.
const char* GetMissionDescription(uint32_t kind, bool naval);
// The kind's keyword id; "none" for 0 and kinds outside the table.
uint32_t MissionToKeyword(uint32_t kind);
// The kind of a keyword id; 0 for any other id.
uint32_t MissionFromKeyword(uint32_t keyword);
