#pragma once
// A land, air or naval unit on the map: a stack of divisions under one owner.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "military/CombatValue.h"
#include "military/Leader.h"
#include "military/Mission.h"
#include "military/UnitLender.h"
#include "military/UnitStack.h"

class CKQEvent;
class Combat;
class Country;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;
class Division;
class Province;
class LandUnit;
class NavalUnit;
class AirUnit;
class AirBase;
class UnitPathOverlay;
class UnitSprite;
class AIObject;
struct UnitPictures;

class Unit : public NamedObject, public RegisteredObject {
 public:
  // Registers under the given id; the null id takes a new one.
  Unit(const TypedId& id, Country* unitOwner);
  ~Unit() override;

  // The moves the unit server sends (UnitMoveEvents.cpp): the path's checks (51), the step's
  // dates (47), patrol (44) and the loan (136); the path, the step (46) and the cancel (48)
  // then go to the move hook in the common tail.
  int HandleEvent(CKQEvent* event) override;
  // The queued step event, when there is one, is no longer delivered to anyone.
  void DisarmPendingStep();
  // UnitEvents.cpp: whether the unit takes events at all (not while dead; who may send it
  // what was judged before, RequestSenders.h), the cases of its own state, and the tail every
  // event the cases leave ends in: the move hook, then the loss of an air group whose base fell.
  bool TakesEvents();
  int HandleStateEvent(CKQEvent* event);
  int FinishEvent(CKQEvent* event);
  // With authority: another idle unit of the kind and owner stands here, so this one is
  // disbanded; true when it asked to be.
  bool DisbandIfRedundant();

  // The unit block of a scenario or saved game, read after its opening brace through its
  // closing one (or the end of input); the owner is set before. Ends by placing the unit,
  // and with authority schedules its next move step and splits an over-full air group.
  int Load(ScriptReader& reader) override;
  // The block Load reads back: the common keys, then the kind's own.
  ScriptBlockNode* Save() const;
  // The children of Save's block.
  virtual void WriteRecord(ScriptChildSink& block) const;

  virtual bool IsLand() const { return false; }
  virtual bool IsNaval() const { return false; }
  virtual bool IsAir() const { return false; }
  virtual LandUnit* AsLandUnit() { return nullptr; }
  virtual NavalUnit* AsNavalUnit() { return nullptr; }
  virtual AirUnit* AsAirUnit() { return nullptr; }
  // The stack where the unit stands: its province's, or for a land unit aboard a transport
  // the one the transport names.
  virtual UnitStack* GetLocationUnits();
  // The division count; 0 for an empty unit.
  virtual uint32_t GetTransportWeight() const { return divisions.GetCount(); }
  // The units standing in the unit's province; none when the unit is not on the map.
  virtual List<Unit*>* GetProvinceUnits();
  // A deselected unit's route is hidden; a selected moving unit's route grows into view.
  virtual void Deselect();
  virtual void Select();
  // Ends the move where the unit stands: the task, the retreat mark and the path are cleared;
  // a moving unit on the map tells the computer opponent it stopped.
  virtual void Stop();

  Province* GetProvince() const;
  // The fleet or air unit that carries the unit; none while it is not aboard.
  Unit* GetCarrier() const { return aboard ? aboard->carrier : nullptr; }
  // The home country: the country that lent the unit to its owner while that country
  // exists, else the owner.
  Country* GetController() const;
  // The lender's country index; kNoCountryIndex ends the loan.
  void SetControllerIndex(uint32_t index) { control = index; }

  // Takes the unit out of its old province and into the new one (Province::AddUnit decides
  // where it stands there).
  void PlaceIn(uint32_t provinceId);

  // The assigned leader, else the unit's own default one; never null.
  Leader* GetLeader() { return leader ? leader : &defaultLeader; }
  const Leader* GetLeader() const { return leader ? leader : &defaultLeader; }
  void SetLeader(Leader* newLeader) { leader = newLeader; }
  // Takes the registered leader of the id into command; an unknown id changes nothing. The
  // unit owns the leader it commands (he leaves his pool; one he replaces returns to it).
  void AssignLeader(const TypedId& leaderId);
  // Lets the leader of the id go when it is the one in command; the caller takes him over.
  void ReleaseLeader(const TypedId& leaderId);

  // Averages over the divisions; 0 without divisions.
  float GetAverageOrganisation() const;
  float GetAverageOrganisationRatio() const;
  float GetAverageMaxSpeed() const;
  // Land units: 2 with any garrison-class division, else 0 with any division not of class
  // 1, else 1. Other units and empty land units: 1.
  int32_t GetMobilityClass() const;
  bool IsAllParatroopers() const;
  float GetTotalStrength() const;
  bool IsOutOfFuel() const;
  bool HasHQ() const;
  // More than half the divisions are motorised, mechanised or armoured.
  bool IsMostlyMechanised() const;
  // The mean of the divisions' missing strength (maximum less current); 0 without divisions.
  float GetAverageStrengthDeficit() const;
  // An HQ under a leader of rank 0 or 1.
  bool IsCommandHQ() const;
  // The last province of the path, or the location while not moving.
  uint32_t GetDestination() const;
  // The home port or air base; the new base.
  virtual uint32_t SetBase(uint32_t provinceId) { return base = provinceId; }
  // The home search's test: a distance beats the best found so far only below the best's
  // whole part (12.7 does not beat 12.9, 11.9 does).
  static bool IsCloser(float distance, float best) { return distance < static_cast<float>(static_cast<int32_t>(best)); }
  // Today for a unit that is not moving; else the next step's arrival plus the travel
  // times of the steps after it.
  void GetArrivalDate(GameDate& out) const;
  // The nearest province of the unit's own side, searched for when not yet known.
  uint32_t GetHome();
  void UpdateHome();
  // Whether the computer opponent may count on the unit for a new task.
  bool TestReadiness() const;
  // The province is the unit's own, an ally's, ownerless, or open to it by access.
  bool IsFriendlyTerritory(const Province* province) const;
  // The divisions' combat values, with the leader's skill while he can command them all
  // and the owner's difficulty.
  float GetCombatStrength(bool organisationSteps, bool defending, uint32_t province, bool river) const;
  // The divisions' summed statistics at the unit's place, rebuilt at most once a game hour.
  const CombatValue& GetCombatStats();
  // Hints only: asks for what GetCombatStats reads first.
  void PrefetchCombatStats() const;

  // Sets the owner: the default leader takes its country and kind, the divisions their
  // owner, the flag is chosen afresh. A loan whose lender is gone ends.
  virtual Country* SetOwner(Country* newOwner);
  // Clears the retreat mark and shows the exile flag (while out of battle) or the home
  // country's.
  void UpdateFlag();
  void ShowRetreatFlag();
  // Marks the retreat; land units and attackers drop their mission.
  void StartRetreat();
  bool IsExiledFlagShown() const;
  bool IsInSupply() const;
  // Enemy fleets quietly at sea or in port are hidden unless fog is off.
  bool IsVisibleTo(const Country* viewer) const;
  bool IsVisibleToAlly(const Country* viewer) const;
  // The flag picture the counter shows; empty until the first choice.
  const std::string& GetFlagPicture() const { return flagPicture; }

  // Movement over the province graph: the speed for entering a province (at least 1), the
  // owner's movement rights there, a hostile army there, a division out of supply.
  virtual float GetSpeed(Province* province) const;
  bool CanEnterProvince(const Province* province) const;
  bool HasHostileArmyIn(Province* province) const;
  bool HasUnsuppliedDivision() const;

  bool IsMoving() const { return !movePath.IsEmpty(); }
  // Refills the route band from the figure's position and the path; shown while selected.
  void RefreshPathOverlay();
  // The unit has entered the next province of its path: the band loses its first point.
  void OnPathStepDone();
  UnitSprite* GetFigure() const { return figure; }
  UnitPathOverlay* GetPathOverlay() const { return pathOverlay; }
  // Forgets the agents that command and watch the unit: each is told it has gone.
  void LeaveAgents();
  bool IsInCombat() const { return !battles.IsEmpty(); }

  // ---- The computer opponent (UnitAgents.cpp). The agent commanding the unit is written only
  // here; the agents watching it are listed head first. Neither is owned.
  AIObject* GetAIAgent() const { return aiAgent; }
  void SetAIAgent(AIObject* agent) { aiAgent = agent; }
  const List<AIObject*>& GetWatchingAgents() const { return watchingAgents; }
  void AddWatchingAgent(AIObject* agent) { watchingAgents.AddHead(agent); }
  void RemoveWatchingAgent(AIObject* agent) { watchingAgents.Remove(agent); }
  void ClearWatchingAgents() { watchingAgents.RemoveAll(); }
  // Whether the computer opponent may plan with, hand over or order the unit.
  bool IsAvailableToAI() const;
  bool IsUsable() const { return IsAvailableToAI(); }

  // Movement (UnitMovement.cpp). The move hook receives the unit server's movement events
  // (46 step, 48 cancel, 51 path, 57 set in province); 3 ends the handling, 0 lets the
  // event handler's common tail run.
  using MoveHook = int (Unit::*)(CKQEvent* event);
  int MoveHookOnPath(CKQEvent* event);
  int MoveHookIdle(CKQEvent* event);
  int MoveHookInBattle(CKQEvent* event);
  int CallMoveHook(CKQEvent* event) { return (this->*moveHook)(event); }
  int SetMoveHook(MoveHook hook);
  // Idle and complete: the loaders call it for every unit.
  void ResetMoveHook();
  // Ids outside the map are skipped. A path extended (replace clear) only gains arrows.
  int SetMovePathFromArray(bool replace, const uint16_t* provinces, int32_t count);
  int SetMovePath(bool replace, const List<uint16_t>& provinces);
  // The step into the event's province (payload: u16 province, carrier id at 16).
  int MoveStep(CKQEvent* event);
  // Stops and enters the event's province (payload: u32 province), keeping the task.
  int SetInProvince(CKQEvent* event);
  uint32_t GetNextPathProvince() const;
  void AppendPathArrows(const ListNode<uint16_t>* from, bool show);
  void ClearPathArrows();
  void PopPathArrow();
  bool HasPathArrows() const;
  // Movement rights and destinations (UnitMovementQueries.cpp).
  bool CanEnterProvinceId(uint32_t provinceId) const;
  bool IsEnemyOf(const Unit* other) const;
  bool IsEnemyTerritory(const Province* province) const;
  bool IsValidDestination(uint32_t provinceId) const;
  // Whether a move order to the province can be carried out: a valid destination and a path
  // of the unit's kind to it, or for what cannot walk there, strategic redeployment.
  bool CanReach(uint32_t provinceId);
  // A path of the unit's kind leads from its province to the target when searched as if the
  // unit were carried (its location 0 meanwhile): the route of a strategic redeployment.
  bool HasRedeploymentPath(uint32_t provinceId);
  // The last action plus the combat misc value 40 in whole hours.
  GameDate GetNextActionDate() const;

  // Battles and arrival (UnitArrival.cpp). The battle code names the battle by its id; an id
  // that names no battle joins or leaves nothing.
  void CombatStarted(const TypedId& battle, bool attacker);
  void CombatEnded(const TypedId& battle);
  void BombardStarted(const TypedId& bombardment, bool attacker);
  void BombardEnded(const TypedId& bombardment);
  bool IsBombardAttacker() const { return isBombardAttacker != 0; }
  // The hourly experience in battle; a value of 0 is weighed from the enemy faced. 3.
  int GainBattleExperience(uint32_t value);
  // The end of a step: the old province's battles are left, the lists updated, the
  // arrival reported and, on the authority, the occupation checked.
  virtual void ArriveInProvince(uint32_t provinceId);
  // A step of the unit's path reached its mission's target: the player is told, an airborne
  // assault drops its troops (asked on the authority) and, once the game has started, the
  // mission acts at once.
  void ReachTarget(uint32_t provinceId);
  // Set while a step of the unit's own path enters its province (MoveStep).
  uint8_t arrivingByStep = 0;

  // Battle rules (UnitArrival.cpp). Whether the unit may fight the other, in the battle or
  // (none) a new one.
  bool CanFight(const Unit* other, const Combat* battle) const;
  // One step to the province: a neighbour the unit may enter, its own location, or its
  // fleet's while aboard. Each kind has its own rules.
  virtual bool CanMoveTo(uint32_t provinceId) const;
  // Where to retreat: with force never the province it attacks from; 0 for none. Answered
  // on the machine with authority only.
  virtual uint32_t GetRetreatProvince(bool force) const;
  // The trait the leader (the assigned one, else the default) may learn from the unit's
  // battles: their province's terrain, then the combat event in force; an air battle teaches
  // nothing and one whose trait he has clears the offer. The local player hears of each offer.
  // The trait stays as given when no battle decides it.
  bool GetLearnableTrait(int32_t& trait) const;
  // A unit on a mission stops where it stands.
  void StopIfOnMission();
  bool HasLockedDivision() const;

  static int32_t GetLiveCount();
  // How many live units the rebels own: none, and no province holds a rebel unit.
  static uint32_t GetRebelUnitCount();

  // ---- Unit kinds: spotting, engagement, balance and composition (LandUnit.cpp,
  // AirUnit.cpp, NavalUnit.cpp, UnitComposition.cpp).
  // Whether the unit sees the target this time (draws on the machine with authority only).
  virtual bool TrySpot(const Unit* target) const;
  virtual bool CanEngage(const Unit* other) const;
  // Whether the unit stays balanced with a division of the type added (kNoDivisionType: none)
  // and the given one taken out (none: none).
  virtual bool CanAcceptDivision(int32_t type, const Division* removed) const;
  virtual int32_t GetDivisionTypeToAdd() const;
  virtual Division* GetDivisionToRemove() const;
  // The type the whole unit amounts to; kNoDivisionType when mixed.
  virtual int32_t GetCompositionType() const;
  // The summed weights of what the unit takes on a transport.
  int32_t GetSize() const { return static_cast<int32_t>(GetTransportWeight()); }
  // The land unit's carrier fleet or air unit; none while on the map.
  NavalUnit* GetCarrierFleet() const;
  AirUnit* GetCarrierAirUnit() const;
  // The mean supply efficiency of the divisions, with the land province's infrastructure
  // and the HQ bonus; 0 without divisions.
  float GetSupplyLevel() const;
  // Searches the sea province for enemy convoys; on the machine with authority.
  void RaidConvoys();
  bool HasMissiles() const;
  int32_t CountDivisionsOfType(int32_t type) const;
  // ---- Spent flying bombs and rockets (UnitArrival.cpp): removed after a fight; a unit
  // left empty asks its owner, on this machine, to delete it.
  void ExpendMissiles();
  // ---- Battle queries (UnitCombatQueries.cpp).
  // A command HQ itself, or one of the same owner stands in its province or a neighbour.
  bool IsInHQRange() const;
  // A strategic, tactical or naval bomber wing.
  bool HasBombers() const;
  // The owner's efficiency at the unit's mission as a battle bonus; 0 in land battles.
  float GetMissionTechFactor(const Combat& battle) const;
  std::string symbolPicture;  // the kind's symbol

  uint32_t location = 0;  // province id; 0 when not on the map
  Country* owner;
  Leader* leader = nullptr;       // the commander; owned while his unit link names this unit
  UnitStack* aboard = nullptr;    // the carrier's list a carried unit stands in
  List<uint16_t> movePath;        // empty while the unit is not moving
  List<TypedId> battles;          // empty while the unit is in no battle
  List<Division*> divisions;      // owned
  uint8_t ignoreEvents = 0;       // set while the unit is being removed; no province takes it in
  uint8_t isSelected = 0;         // picked by the local player
  uint8_t retreat = 0;            // retreating
  uint8_t scrapped = 0;           // disbanded rather than destroyed
  uint8_t isExiled = 0;           // its country is in exile
  uint8_t deleteRequested = 0;    // asked to be deleted or disbanded
  uint32_t home = 0;              // nearest province of its own side; 0 until found
  UnitLender control{kNoCountryIndex};  // the lender while on loan, else no country
  uint32_t base = 0;              // home port or air base
  GameDate movetime;              // arrival in the next province of the path
  GameDate departureDate;         // when the current step began
  float morale = 0.0f;            // retreat morale
  std::string flagPicture;
  Leader defaultLeader{kNullId};  // commands while no leader is assigned
  Mission mission;
  UnitSprite* figure;               // owned
  UnitPathOverlay* pathOverlay;     // owned
  uint32_t prevprov = 0;            // the province left last
  GameDate developmentDate;         // when a unit under construction is complete
  uint8_t development = 0;          // still being built
  uint8_t prioritized = 0;
  uint8_t canUpgrade = 1;
  uint8_t canReinforce = 1;
  uint8_t paratrooper = 0;          // land units
  uint32_t pendingOwner = 0;        // the real owner of a unit carried by another country; 0 none
  CKQEvent* pendingStep = nullptr;  // the last step event posted; not owned
  // The object registry's stamp for the unit's id type when its hour last found it registered
  // under its id (0: never): while the stamp stands, the next hour need not ask the table.
  uint64_t registeredAt = 0;
  GameDate lastOccupationCheck;     // the game hour of the last occupation check
  uint8_t occupationChecked = 0;    // set by the first check
  GameDate lastActivity;            // when the unit last went into action
  GameDate lastCombatDate;          // the last event it took while in battle
  AIObject* aiAgent = nullptr;         // the computer opponent's agent commanding it
  List<AIObject*> watchingAgents;      // the agents following it

  MoveHook moveHook = &Unit::MoveHookIdle;  // idle, walking or in battle
  uint32_t stepTarget = 0;          // the step under way when a battle began
  uint32_t stepHours = 0;           // hours of that step already walked
  uint8_t isPatrolling = 0;         // walks back and forth
  uint8_t isBombardAttacker = 0;
  TypedId currentCombat;            // the bombardment taken part in; null for none
  // Creation and war-change review state.
  float readiness = 1.0f;           // set on creation; the value recomputation reads it
  uint8_t abroad = 0;               // stands in a province of another country's side
  uint8_t locked = 0;               // kept out of reviews and orders
  // Cached combat statistics.
  CombatValue combatValue;
  GameDate combatValueDate{-1, 0, 0, 0};  // the hour it was built; none yet

  // Leader assignment's working values: the present leader's fit and the unit's priority.
  float leaderFit = 0.0f;
  float leaderPriority = 0.0f;

  // ---- Upkeep (UnitUpkeep.cpp): the hour's and the frame's work, the daily losses.
  // The game hour: experience, overloaded fleets, organisation, the mission, retreats,
  // occupation and expulsion; 0 after an expulsion, else the common tail's result.
  int OnTimerHour(CKQEvent* event);
  // The frame: armies aboard a sailing fleet stop, a pending change of owner is made.
  int OnTimerTickLoop(CKQEvent* event);
  // Supply losses, attrition and worn-out divisions; an emptied unit asks to go.
  void DailyUpkeep();
  void RecoverOrganisation();
  // Moving, and the step under way has begun.
  bool IsUnderWay() const;
  bool IsFightingIn(uint32_t provinceId) const;
  // Four lines explaining the supply level; empty at sea or without divisions.
  std::string GetSupplyEfficiencyText() const;
  uint8_t wastedAway = 0;  // its last division was lost to the daily upkeep
  // Mission eligibility (MissionEligibility.cpp): the unit may take the kind against the
  // province (0: none chosen yet, every test of a target skipped); the map order's test.
  bool IsMissionPossible(uint32_t kind, uint32_t targetId) const;
  bool CanTakeMission(uint32_t kind, uint32_t targetId) const;

  // ---- The map order's questions (UnitOrderQueries.cpp)
  // Some division is a garrison.
  bool HasGarrison() const;
  // The game date has reached the next action date.
  bool CanActNow() const;

  // ---- The unit on the map: placement, facing, counter and marker (UnitCounter.cpp).
  // Figure and counter strip to their place in the province for placement mode 0..4.
  void PlaceCounter(uint32_t mode);
  // The figure's action and direction, and the direction counters, towards the next path
  // province or the battle's attackers.
  virtual void UpdateFacing();
  // The figure's key and the strip's frame from the divisions; each kind chooses its own.
  virtual void UpdateCounter();
  void RefreshCounter() { UpdateCounter(); }
  // The marker's bar: mean strength and the organisation level.
  virtual void RefreshInterface();
  // What follows a change of the unit's divisions (and its making): the counter and the
  // marker's bar from the divisions it now holds.
  void RecomputeValues();
  // The counter strip with the counters option on, else the figure moved by (dx, dy).
  void DrawOnMap(int32_t dx, int32_t dy, bool counters, uint32_t mode);
  // Made on first use; the pictures are shared by name.
  UnitPictures& GetPictures();
  bool HasPictures() const { return pictures != nullptr; }
  uint32_t counterPlacement = 0;
  std::unique_ptr<UnitPictures> pictures;

  static constexpr uint32_t kNoCountryIndex = 164;

 private:
  // Counts the unit among the rebels' units while its owner is the rebel country. Asked
  // wherever the owner is set; no country takes the rebels' index later.
  void CountRebelOwner();

  uint8_t rebelOwned_ = 0;  // counted in GetRebelUnitCount
};

class LandUnit : public Unit {
 public:
  LandUnit(const TypedId& id, Country* unitOwner);
  ~LandUnit() override;
  bool IsLand() const override { return true; }
  LandUnit* AsLandUnit() override { return this; }
  void WriteRecord(ScriptChildSink& block) const override;

  // ---- Army rules (LandUnit.cpp).
  bool CanMoveTo(uint32_t provinceId) const override;
  uint32_t GetRetreatProvince(bool force) const override;
  float GetSpeed(Province* province) const override;
  bool CanAcceptDivision(int32_t type, const Division* removed) const override;
  int32_t GetDivisionTypeToAdd() const override;
  Division* GetDivisionToRemove() const override;
  int32_t GetCompositionType() const override;
  // Into a province (0: off the map), onto the fleet, or off it ashore. Landing brings
  // seven days of fuel and supplies from the owner's stocks into the province.
  void EnterProvince(uint32_t provinceId, NavalUnit* carrier);
  // One more day of digging in, while it stands idle in a country at war; at most 20.
  void UpdateDigIn();
  static constexpr float kMaxDigIn = 20.0f;
  // The hourly organisation's share by the distance to the nearest friendly province, 0.1..1.
  float GetSupplyDistanceFactor();

  float digIn = 0.0f;
  GameDate lastAttack;
  uint8_t invasion = 0;
  int32_t invasionTarget = 0;
  int32_t stagingProvince = 0;
  float infantry = 0.0f;
  float cavalry = 0.0f;
  float artillery = 0.0f;
};

class NavalUnit : public Unit {
 public:
  NavalUnit(const TypedId& id, Country* unitOwner);
  ~NavalUnit() override;
  bool IsNaval() const override { return true; }
  NavalUnit* AsNavalUnit() override { return this; }

  // ---- Fleet rules (NavalUnit.cpp).
  bool CanMoveTo(uint32_t provinceId) const override;
  uint32_t GetRetreatProvince(bool force) const override;
  float GetSpeed(Province* province) const override;
  bool TrySpot(const Unit* target) const override;
  bool CanEngage(const Unit* other) const override;
  bool CanAcceptDivision(int32_t type, const Division* removed) const override;
  int32_t GetCompositionType() const override;
  // A voyage that ends in a port lands the armies aboard there.
  void ArriveInProvince(uint32_t provinceId) override;
  // Stopping in a port lands the armies aboard.
  void Stop() override;
  // Lands every army aboard in the province.
  void LandAll(uint32_t provinceId);
  // The fleet may put armies ashore somewhere next to it now.
  bool CanUnloadAnywhere() const;
  bool HasCarriedAirUnits() const;
  int32_t CountTransports() const;
  int32_t GetCarriedDivisionCount() const;
  int32_t GetCarriedUnitCount() const;
  bool GetRemainOnBoard() const { return remainOnBoard != 0; }
  // Takes the army off the fleet without landing it.
  void UnboardUnit(Unit* unit);
  // No air group boards a fleet by moving: only the loader and a transfer put one aboard.
  bool CanCarryAirUnit(const AirUnit* air) const {
    (void)air;
    return false;
  }
  // Takes the air group aboard, off the map and based where the fleet is, the fleet's id kept
  // in it; one already aboard stays as it is. True.
  bool LoadAirUnit(AirUnit* air);
  // The air group leaves the fleet's deck, its previous province forgotten.
  void UnboardAirUnit(AirUnit* air);

  uint8_t remainOnBoard = 1;  // the choice for the troops aboard; nothing consults it yet
  GameDate nextRaidDate;
  static constexpr int32_t kMaxRetreatNeighbours = 50;
  // The unit stands in the fleet's province or next to it, and the fleet has room for it.
  bool CanEmbark(Unit* unit) const;
  void WriteRecord(ScriptChildSink& block) const override;

  uint8_t patrol = 0;
  float transports = 0.0f;
  // The computer's admiral keeps the fleet in its core waters; set once, never cleared.
  uint8_t coreDuty = 0;

  // The fleet may land its armies in the province: a land neighbour of its own with a beach,
  // or whose holder, if any, is itself or at peace with it.
  bool CanUnloadInto(const Province* province) const;
  bool HasCarriedLandUnits() const;
  // Takes the army aboard (UnitCarrying.cpp): off the map, its mission reset to none at the
  // fleet's place, out of its battles; an army already aboard stays as it is. True.
  bool LoadUnit(Unit* unit);

  // A home port that is gone, without a way to the sea or held by an enemy is swapped for the
  // naval base by sea nearest to the fleet that the owner may enter; none: the base stays.
  void RebaseIfBaseLost();
  // The transports less the divisions aboard; 0 when full.
  uint32_t GetFreeTransportRoom() const;
  // The ships reach the province from their base for the mission kind (MissionEligibility.cpp).
  bool IsProvinceInRange(uint32_t provinceId, uint32_t kind = 1) const;
  UnitStack carried{this};     // the armies and air units aboard; not owned
};

class AirUnit : public Unit {
 public:
  AirUnit(const TypedId& id, Country* unitOwner);
  ~AirUnit() override;
  bool IsAir() const override { return true; }
  AirUnit* AsAirUnit() override { return this; }

  // ---- Air group rules (AirUnit.cpp).
  bool CanMoveTo(uint32_t provinceId) const override;
  uint32_t GetRetreatProvince(bool force) const override;
  float GetSpeed(Province* province) const override;
  bool TrySpot(const Unit* target) const override;
  bool CanAcceptDivision(int32_t, const Division*) const override { return false; }
  // Stands in its base province, in no battle and not moving.
  bool IsAtBaseAndIdle() const;
  // The wings' transport capability less what is carried, in whole divisions.
  int32_t GetTransportRoom() const;
  // What the wings carry at their present strength: capability x strength x 0.01 each.
  float GetTransportCapacity() const;
  // On air supply, arriving over the task province from elsewhere: the capacity times the
  // owner's efficiency at the mission, no more than the owner's supplies, moves from those
  // supplies into the province's pool. Runs on every machine and draws nothing.
  void DeliverAirSupply(uint32_t provinceId);
  bool IsProvinceInRange(uint32_t provinceId) const;
  bool IsProvinceInFerryRange(uint32_t provinceId) const;
  // The wings' transport capacity minus what is already carried covers the unit's weight.
  bool HasRoomFor(Unit* unit) const;
  // The shortest wing's range, in hundreds; 1000 without wings.
  float GetRange() const;
  void WriteRecord(ScriptChildSink& block) const override;
  // Takes the army aboard, off the map; an army already aboard stays as it is. True.
  bool LoadUnit(Unit* unit);
  // The army leaves the air unit and arrives in the air unit's province.
  void DropUnit(Unit* unit);
  // Every wing that can carry troops is within 0.01 of its full organisation; true
  // without wings.
  bool IsTransportReady() const;
  // The base's stationed list follows the unit: it leaves the old base's and joins the new
  // one's. The new base.
  uint32_t SetBase(uint32_t provinceId) override;
  // The air-base record of the base province; null when it has none.
  AirBase* GetAirBase() const;
  // A base that is gone or held by an enemy is swapped for the nearest air base the owner
  // may enter: 0 when the base still serves, the new base, or 2608 when none is usable.
  uint32_t RebaseIfBaseLost();
  // Composition, each false without wings: every wing a fighter (multi-role or interceptor),
  // a tactical, naval or strategic bomber; any naval or tactical bomber; the first wing a
  // strategic bomber or a rocket.
  bool IsAllFighters() const;
  bool IsAllTacticalBombers() const;
  bool IsAllNavalBombers() const;
  bool IsAllStrategicBombers() const;
  bool HasNavalBomber() const;
  bool HasTacticalBomber() const;
  bool IsStrategicStrikeForce() const;
  // The air planners leave a busy unit alone: one in battle or aboard a carrier.
  bool IsBusy() const { return IsInCombat() || GetCarrier() != nullptr; }

  // The computer opponent's plans for the unit: the assignment is the plan chosen but not
  // yet started (owned, deleted with the unit; a store does not delete the one before), the
  // aux the plan now commanding it (not owned).
  AIObject* GetAIAssignment() const { return aiAssignment; }
  void SetAIAssignment(AIObject* plan) { aiAssignment = plan; }
  AIObject* GetAIAssignmentAux() const { return aiAssignmentAux; }
  void SetAIAssignmentAux(AIObject* plan) { aiAssignmentAux = plan; }
  AIObject* GetPendingPlan() const { return aiAssignment; }
  void SetPendingPlan(AIObject* plan) { aiAssignment = plan; }
  AIObject* GetCurrentPlan() const { return aiAssignmentAux; }
  void SetCurrentPlan(AIObject* plan) { aiAssignmentAux = plan; }
  // The fleet it was last put aboard; the null id once a move step takes it off.
  const TypedId& GetCarrierId() const { return carrierId; }
  void SetCarrierId(const TypedId& fleet) { carrierId = fleet; }
  // Off the deck of the fleet that carries it (its previous province the fleet's), then the
  // arrival in the province.
  void EnterProvince(uint32_t provinceId, NavalUnit* carrier);

  UnitStack carried{this};  // the land units aboard; not owned

 private:
  AIObject* aiAssignment = nullptr;     // owned
  AIObject* aiAssignmentAux = nullptr;  // not owned
  TypedId carrierId;                    // the fleet last boarded
};
