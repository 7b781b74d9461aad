#pragma once
// A battle in a province: its kind, its two sides and the phases fought, one game hour each.
// The province creates it when it executes the creation event and owns it until the deletion
// event. The machine with authority runs the phases and decides joins, retreats and results;
// every machine follows through the battle, unit and division events that it sends.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/NamedObject.h"
#include "military/UnitList.h"
#include "rules/CombatEvent.h"
#include "rules/ProvinceImprovement.h"

class CKQEvent;
class Combat;
class Pattern;
class Country;
class Division;
class Leader;
class Province;
class Unit;
struct SavedCombatState;

// Battle kinds: the numbers of the creation event.
enum CombatKind : uint32_t {
  kLandCombat = 1,
  kNavalCombat = 2,
  kAirCombat = 3,
  kGroundStrike = 4,
  kNavalStrike = 5,
  kStrategicStrike = 6,
  kPortStrike = 7,
  kAirbaseStrike = 8,
};

inline constexpr uint32_t kBattleModifierCount = 54;
// The battle modifiers, by the index of their BM_* text.
enum BattleModifier : uint32_t {
  BM_AMPH_PENALTY = 0,
  BM_BASE_PROXIMITY = 1,
  BM_BLIZZARD = 2,
  BM_CARRIER_DOCTRINE = 3,
  BM_DISSENT = 4,
  BM_DIVISION_PENALTY = 5,
  BM_DUGIN_MODIFIER = 6,
  BM_ENCIRCLEMENT_PENALTY = 7,
  BM_ENVELOPMENT_PENALTY = 8,
  BM_FOREST = 9,
  BM_FORT_MODIFIER = 10,
  BM_FROZEN = 11,
  BM_JUNGLE = 13,
  BM_LEADER_BONUS = 14,
  BM_MARSH = 15,
  BM_MOUNTAIN = 16,
  BM_HILLS = 17,
  BM_MUDDY = 18,
  BM_NIGHT_MODIFIER = 19,
  BM_PARATROOP_PENALTY = 20,
  BM_RAIN = 21,
  BM_RIVER_PENALTY = 22,
  BM_SNOW = 23,
  BM_STORM_MODIFIER = 24,
  BM_URBAN = 25,
  BM_SHORE_BOMBARD = 26,
  BM_NIGHT_FLYER = 27,
  BM_OFFENSIVE_DOCTRINE = 28,
  BM_DEFENSIVE_DOCTRINE = 29,
  BM_SUPERIOR_TACTITIAN = 30,
  BM_STACKING_PENALTY = 31,
  BM_DIFFICULTY = 32,
  BM_LACK_OF_SUPPLIES = 33,
  BM_DESERT = 34,
  BM_MINISTER_MODS = 36,
  BM_PANZER_LEADER = 37,
  BM_COMMANDO = 38,
  BM_SEAWOLF = 39,
  BM_MULTIPLE = 40,
  BM_SURPRISE = 41,
  BM_RADAR_STATION = 42,
  BM_COMBINED_ARMS = 43,
  BM_EXPERIENCE = 45,
  BM_INTERCEPT = 46,
  BM_MISSION_EFFICIENCY = 47,
  BM_ESE = 48,
  BM_AIRCOMBAT = 49,
  BM_INTEL_ADVANTAGE = 50,
  BM_FLEET_DESTROYER = 51,
  BM_TANK_BUSTER = 52,
  BM_CARPET_BOMBER = 53,
};
inline constexpr uint32_t kBattleModifierDivisionPenalty = BM_DIVISION_PENALTY;
// The text key of a battle modifier; null outside 0..53.
const char* GetBattleModifierName(uint32_t index);

// One side of a battle: its units, the countries taking part, its commanding leader, the
// division count and command limit of the phase, and the flags that end or turn a battle.
class CombatSide {
 public:
  explicit CombatSide(bool attacker);
  virtual ~CombatSide();
  CombatSide(const CombatSide&) = delete;
  CombatSide& operator=(const CombatSide&) = delete;

  // The per-division attack and defence multipliers of the phase, each kind its own.
  virtual void ComputeUnitModifiers(Unit* unit, CombatSide& opposing) = 0;
  virtual void PrepareRound(CombatSide& opposing);
  UnitList& GetUnits() { return units; }
  const UnitList& GetUnits() const { return units; }
  // The range the side would fight a naval battle at; the limit is not used. 0 for the other
  // kinds of side.
  virtual float GetNavalRange(float /*limit*/) const { return 0.0f; }
  virtual UnitList* GetLandUnits() { return nullptr; }
  virtual UnitList* GetNavalUnits() { return nullptr; }
  virtual UnitList* GetAirUnits() { return nullptr; }
  // Every able division shoots once at a target of the opposing side.
  virtual void Fire(CombatSide& opposing);
  virtual void SetLeader(Leader* newLeader);
  virtual float GetFactor() const { return factor; }
  virtual bool RemoveUnit(Unit* unit);
  virtual bool DeleteUnit(Unit* unit);
  virtual void OnLeaderKilled(Leader* dead);
  virtual void ReportLeaderKilled(Leader* dead);
  virtual void DestroyAllUnits();
  virtual void PrepareStartHook() {}
  // Every machine, at the battle's end: each unit is told and leaves the side.
  virtual void EndBattle();
  virtual void OnVictory(CombatSide& loser);
  // On the authority, once the battle has fought its minimum phases: the unit (or the whole
  // side for none) retreats towards the province, on every machine.
  virtual void RequestRetreat(Unit* unit, uint32_t province);
  virtual void EnterRetreatMode(Unit* unit, uint32_t province);
  // A retreating side is not pursued.
  virtual void AnnouncePursuit() {}
  virtual bool IsNuclearStrike() const { return false; }
  virtual void NuclearStrike() {}
  virtual void RetreatNow(Unit* unit);
  virtual bool PursuitHook();

  // The unit's owner and leader are taken in, its divisions counted, and it is told.
  void Join(Unit* unit, bool attackerFlag);
  // The leader commands the side when it has none or his rank is better.
  void ConsiderLeader(Leader* candidate);
  // A land battle side's roll for a combat event at the start of a phase (authority only):
  // a chosen one is stored and sent to the other players.
  void ChooseCombatEvent();
  // After both sides fired: losses become real, the destroyed go, a beaten side retreats.
  void EndPhase();
  void SinkCrippledShips();
  // The unit leaves all its battles and is deleted on every machine.
  void RemoveDestroyedUnit(Unit* unit);
  Country* GetCountry() const;
  CombatSide& Opponent() const;
  bool Contains(const Unit* unit) const { return unit && units.Contains(const_cast<Unit*>(unit)); }
  bool ContainsOwner(const Country* owner) const { return units.ContainsOwner(owner); }
  bool HasCountry(uint32_t index) const;

  uint32_t divisionCount = 0;
  uint32_t divisionLimit = 0;
  int32_t counters[2] = {};  // only ever reset: to 0, or raised to 0 where negative
  uint32_t joinedDivisions = 0;
  float factor = 0.0f;
  std::vector<uint32_t> countries;  // country indices, each once
  uint32_t retreatProvince = 0;
  uint8_t retreating = 0;
  uint8_t finished = 0;
  Combat* combat = nullptr;
  Leader* leader = nullptr;
  uint32_t country = 0;
  uint8_t isAttacker;
  uint8_t surprised = 0;

 protected:
  UnitList units;  // not owned

 private:
  // The whole side's retreat, one unit at a time: T is its province to go to.
  // The unit leaves the battle and is sent towards the province; without stopOrder only when
  // it is not there or on its way already.
  void RetreatUnit(Unit* unit, uint32_t target, bool stopOrder);
};

// A land battle's side: each phase it counts, per province of origin, the divisions and the
// divisions its commanders there can lead, then computes every modifier (LandCombat.cpp).
class LandCombatSide : public CombatSide {
 public:
  static constexpr uint32_t kOrigins = 2608;  // province ids 0..2607
  using CombatSide::CombatSide;
  void ComputeUnitModifiers(Unit* unit, CombatSide& opposing) override;
  void PrepareRound(CombatSide& opposing) override;
  UnitList* GetLandUnits() override { return &units; }
  // The province the unit fights from: the battle's for defenders, the one left last for
  // attackers, or wherever it stands away from the battle.
  uint32_t GetOrigin(const Unit& unit) const;

  int32_t divisionsFrom[kOrigins] = {};
  int32_t capacityFrom[kOrigins] = {};
};
// A naval battle's side: its fleets, how well it is placed (0..1), its modifier pass and
// its fire at the range of the battle (NavalCombat.cpp).
class NavalCombatSide : public CombatSide {
 public:
  using CombatSide::CombatSide;
  void ComputeUnitModifiers(Unit* unit, CombatSide& enemy) override;
  void Fire(CombatSide& enemy) override;
  UnitList* GetNavalUnits() override { return &units; }
  // The distance the side would fight at; 4.5 without ships.
  float GetPreferredDistance() const;
  float GetNavalRange(float /*limit*/) const override { return GetPreferredDistance(); }
  // The means of the owners' positioning limits over the side's divisions; 0 without any.
  float GetAverageMaxPositioning() const;
  float GetAverageMinPositioning() const;
  void InitPositioning();
  void UpdatePositioning();
  // The commanding leader's skill; 0 without one.
  float GetLeaderSkill() const;

  float position = 0.5f;
};
// An air battle's side: its per-unit modifier pass (AirCombat.cpp).
class AirCombatSide : public CombatSide {
 public:
  using CombatSide::CombatSide;
  void ComputeUnitModifiers(Unit* unit, CombatSide& opposing) override;
  UnitList* GetAirUnits() override { return &units; }
};
// The striking side of a bombardment (Bombardment.cpp); it also carries the nuclear strike.
class BombardmentAttackerSide : public CombatSide {
 public:
  using CombatSide::CombatSide;
  void ComputeUnitModifiers(Unit* unit, CombatSide& opposing) override;
  UnitList* GetAirUnits() override { return &units; }
  // A unit on the nuclear mission carries a weapon.
  bool IsNuclearStrike() const override;
  void NuclearStrike() override;
};
class BombardmentDefenderSide : public CombatSide {
 public:
  using CombatSide::CombatSide;
  void ComputeUnitModifiers(Unit* unit, CombatSide& opposing) override;
};

class Combat : public NamedObject, public RegisteredObject {
 public:
  // The battle owns both sides.
  Combat(uint32_t kind, const TypedId& id, uint32_t province, const GameDate& date, CombatSide* attackingSide,
         CombatSide* defendingSide);
  // Takes the battle out of its units' battle lists.
  ~Combat() override;
  // Before an owning list deletes the battle: its units leave it, so none keeps its id.
  void EndOfLife();

  // The battle's events (31-37, 122, 145, 442); from a peer only when the host sent them.
  int HandleEvent(CKQEvent* event) override;
  const char* GetName() const override { return NamedObject::GetName(); }
  virtual const char* GetClassName() const { return "Combat"; }
  virtual void JudgeVictory(CombatSide& winner, CombatSide& loser);
  virtual bool IsDefenderAbsent() const;
  virtual bool IsValid() const;
  // Phases fought before a retreat request counts: air 2, naval 4, others 0.
  virtual uint32_t GetMinPhasesBeforeRetreat() const { return 0; }
  virtual void OnAddUnit(Unit* unit, bool attackerFlag);
  virtual bool OnRemoveUnit(Unit* unit, bool attackerFlag);
  virtual void OnDeleteUnit(Unit* unit, bool attackerFlag);
  virtual void OnRetreat(Unit* unit, uint32_t province, bool attackerFlag);
  virtual void OnLeaderLost(Leader* dead);
  virtual void OnEnded();
  // The kind's sound pattern over the province: (re)started, or taken out of the player.
  virtual void StartSound();
  virtual void StopSound();
  // On the authority: the unit joins the side whose enemies it may fight; false otherwise.
  virtual bool ConsiderJoin(Unit* unit);
  virtual void PostAddAttacker(Unit* unit);
  virtual void PostAddDefender(Unit* unit);
  virtual void Start();
  // On the authority: the winner (or a draw) decided, the end sent, the countries told.
  virtual void Result();
  virtual void ScheduleNextPhase();
  virtual void NotifyOutcome();
  virtual void ResetPhaseFlags();
  virtual void OnNavalCombatStat(const CKQEvent&) {}
  virtual void PhaseHook() {}
  virtual void PrepareStart();
  virtual void DoPhase();
  virtual bool CheckAuthority() const;
  virtual bool IsOver() const { return attacker->finished || defender->finished; }
  // The host tells the other players a phase was fought, so they count it too.
  void AnnouncePhase();
  // Elsewhere than on the host: a phase the host fought is counted.
  virtual void FollowPhase() {
    ++phase;
    firstPhase = 0;
  }

  // Deletes the event in force and stores the given one (null allowed).
  void SetCombatEvent(CombatEvent* event);
  // The hourly expiry: the event goes once the game date is later than its end.
  void ExpireCombatEvent();
  // The hit factors of the event in force; 1.0 without one.
  float GetStrengthHitFactor(bool firerIsDefender) const {
    return combatEvent ? combatEvent->GetStrengthHitFactor(firerIsDefender) : 1.0f;
  }
  float GetOrganisationHitFactor(bool firerIsDefender) const {
    return combatEvent ? combatEvent->GetOrganisationHitFactor(firerIsDefender) : 1.0f;
  }
  bool HasCombatEventKind(uint32_t eventKind) const { return combatEvent && combatEvent->kind == eventKind; }

  // Forts lose levels to the defenders' losses of the phase.
  void DamageFortress();
  // The war between the sides' countries records the date of its last battle.
  void StampWarDates();
  // The side surprised in the first phase; none.
  CombatSide* RollSurprise();
  float GetAttackerShare() const;
  bool HasBothSides() const;
  // Under way: the attackers have units, and so have the defenders unless it is a strategic
  // strike, which has none.
  bool IsActive() const;
  // The modifier flags and both sides' counters of the phase, afresh (for display).
  void UpdateModifiers() { ResetPhaseFlags(); }
  bool InvolvesPlayer() const;
  void ReplaceCountry(uint32_t oldIndex, uint32_t newIndex);
  Province* GetProvince() const;
  // Of the side's units in the battle's province, the last one's owner, or the first of the
  // side's own country; none.
  Country* ControlTaker(const CombatSide& winner) const;
  // "<class> <id> in Prov<province>".
  void FormName(const char* className);
  bool IsAttacker(const Unit* unit) const { return attacker->Contains(unit); }
  const TypedId& GetId() const { return typedId; }
  CombatSide& SideOf(bool attackerFlag) const { return attackerFlag ? *attacker : *defender; }

  // The computer opponent's part: told of each outcome (0 won, 1 lost, 2 draw, with the
  // opposing side or the first-winner flag), and asked whether a unit's agent wants out.
  using OutcomeNotice = void (*)(Country* country, Combat& battle, uint32_t outcome, const CombatSide* other,
                                 uint32_t firstWinner);
  using RetreatWish = bool (*)(Unit& unit, Combat& battle);
  static void InstallOutcomeNotice(OutcomeNotice notice);
  static void InstallRetreatWish(RetreatWish wish);

  std::vector<TypedId> sunkShips;
  uint8_t modifierFlags[kBattleModifierCount] = {};
  CombatEvent* combatEvent = nullptr;  // owned; the combat event in force, none
  uint8_t started = 0;
  uint8_t ended = 0;
  uint32_t phase = 0;
  uint8_t decisive = 0;
  uint32_t maxUnitDivisions = 0;
  uint8_t inHandler = 0;
  uint32_t kind;
  uint32_t province;  // the province's id
  CombatSide* attacker;  // owned
  CombatSide* defender;  // owned
  TypedId secondId;      // filled by the province after construction
  GameDate startDate;
  uint8_t firstPhase = 1;
  uint8_t convoyBattle = 0;
  uint32_t targetCount = 0;  // divisions the last volley could aim at
  Country* controlTaker = nullptr;  // from the result until the outcome is told

  // The battle's sound over its province; made by the kinds, played between StartSound and
  // StopSound, owned by the battle. None for a battle without one, or once the player ended
  // and deleted it (it clears this then).
  Pattern* soundPattern = nullptr;

  // Saved games: a loaded battle's stored state, taken over once more after its start on every
  // machine; while it is set the start leaves the naval range alone.
  std::shared_ptr<SavedCombatState> restoreAfterStart;
};

class Landcombat : public Combat {
 public:
  Landcombat(const TypedId& id, uint32_t province, const GameDate& date);
  const char* GetClassName() const override { return "Landcombat"; }
};
// Fleets fight at a distance that every phase moves toward what the better-led or faster
// side prefers; the host draws it and sends it with the positionings (NavalCombat.cpp).
class Navalcombat : public Combat {
 public:
  Navalcombat(const TypedId& id, uint32_t province, const GameDate& date);
  const char* GetClassName() const override { return "Navalcombat"; }
  uint32_t GetMinPhasesBeforeRetreat() const override { return 4; }
  void Start() override;
  void DoPhase() override;
  void OnNavalCombatStat(const CKQEvent& event) override;
  NavalCombatSide& NavalSide(bool attackerFlag) const { return static_cast<NavalCombatSide&>(SideOf(attackerFlag)); }
  // One phase's move of the distance toward the target, never past it, within 0.01..2.0.
  static float MoveDistance(float distance, float target, float step);

  // The computer opponent's admiral looks at a battle of its country's side and may order it
  // out; true when it did. None installed: no admiral acts.
  using NavalReview = bool (*)(Country& country, Navalcombat& battle, CombatSide& side);
  static void InstallNavalReview(NavalReview review);

  // The range between the fleets, 0.01..2.0; saved games keep it.
  float distance = 1.0f;
};
class Aircombat : public Combat {
 public:
  Aircombat(const TypedId& id, uint32_t province, const GameDate& date);
  const char* GetClassName() const override { return "Aircombat"; }
  uint32_t GetMinPhasesBeforeRetreat() const override { return 2; }
};
// Kinds 4, 5 and 7: air units or a fleet's aircraft strike units and the installations of a
// province for at most five phases; the damage done is reported once at the end
// (Bombardment.cpp).
class Bombardment : public Combat {
 public:
  Bombardment(uint32_t kind, const TypedId& id, uint32_t province, const GameDate& date);
  const char* GetClassName() const override { return "Bombardment"; }
  void DoPhase() override;
  void Result() override;
  // Naval and port strikes hit the installations of a land province; the others never.
  virtual bool TargetsProvince() const;
  // One phase's damage to the province's improvements and resources, sent to it and added up.
  void DamageProvince();
  // A strategic hit's damage spent on the stocks oil, rare materials, metal and energy in
  // turn, a whole unit of a stock at a time; the sums grow.
  static void SpendOnStocks(const float stocks[4], float sums[4], float damage);

  float improvementDamage[kImprovementKindCount] = {};
  float oilDamage = 0.0f;
  float rareMaterialsDamage = 0.0f;
  float energyDamage = 0.0f;
  float metalDamage = 0.0f;

 protected:
  // The attacking side's divisions that aircraft carry: only carriers in kinds 7 and 8.
  std::vector<Division*> StrikingDivisions() const;
  // The province's anti-aircraft guns fire the given number of volleys at the strikers.
  void FireAntiAirAtAttackers(int volleys, bool noStrengthLoss);
};
// Kinds 6 and 8: no defending unit, only the province's guns answer; at most three phases, or
// one when the strike is nuclear.
class StratBombardment : public Bombardment {
 public:
  StratBombardment(uint32_t kind, const TypedId& id, uint32_t province, const GameDate& date);
  const char* GetClassName() const override { return "StratBombardment"; }
  void DoPhase() override;
  bool TargetsProvince() const override { return true; }
  void FollowPhase() override;
};

// The battle class of the kind; none for a kind outside 1..8.
Combat* NewCombat(uint32_t kind, const TypedId& id, uint32_t province, const GameDate& date);

// Kinds 4 to 8: their units get the bombardment notices instead of the battle notices.
inline bool IsBombardmentKind(uint32_t kind) { return kind >= kGroundStrike && kind <= kAirbaseStrike; }
inline bool IsStrategicBombardmentKind(uint32_t kind) { return kind == kStrategicStrike || kind == kAirbaseStrike; }
inline bool IsCombatKind(uint32_t kind) { return kind >= kLandCombat && kind <= kAirbaseStrike; }

// The registered battle of the id; none for another object or none.
Combat* FindCombat(const TypedId& id);
// Takes a dying unit off the sides of all its battles.
void ReleaseUnitFromBattles(Unit* unit);
