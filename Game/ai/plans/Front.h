#pragma once
// A land front of a computer-run country: a stretch of its own provinces facing enemies, the
// armies and air units the King gave it, and what its last management pass measured. It
// ticks every one or two game hours under the King; every order it gives is an event.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ai/agents/CAIPlan.h"
#include "core/Identity.h"
#include "core/List.h"

class Area;
class Country;
class Division;
class FrontPrefs;
class FrontProvince;
class FrontSector;
class King;
class LandUnit;
class Province;
class Unit;

class Front : public CAIPlan {
 public:
  // No enemy country known.
  static constexpr int32_t kNoEnemy = -1;

  explicit Front(CAIAgent* owner);
  // Frees the records still held; a province naming this front forgets it.
  ~Front() override;

  // The King opens a front: attached under it and active, listed in its fronts, one record
  // per province (each province naming the front), the area that of the first province.
  static Front* Open(King* king, const std::vector<uint32_t>& provinceIds);

  int GetPlanType() const override { return 12; }
  bool IsMilitaryPlan() const override { return true; }
  bool IsFront() const override { return true; }
  void Activate() override;
  // Leaves the King's list, gives the armies back, frees every record.
  void Deactivate() override;
  void NotifyTick(int param) override;
  // A parent that only lets go of a canceled child leaves its end to the front itself.
  void Cancel() override;
  void Dismiss() override;
  // A canceled child plan does not end the front.
  void OnChildCanceled(CAIAgent* child) override { CAIAgent::OnChildCanceled(child); }

  bool HasArmyWork() const override { return true; }
  bool HasAirWork() const override { return true; }
  // One army a province holds the line; an army beyond that may serve another plan's request,
  // unless the front is in the middle of a move.
  bool AllowsRelease() const override;
  List<LandUnit*>* GetArmies() override { return &armies; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  // Refused while the army has a garrison or a locked division; else its mission is cleared
  // and it is adopted.
  bool ReceiveArmy(LandUnit* army) override;
  // Out of the armies, the reserve and every record.
  void ReleaseArmy(LandUnit* army) override;
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }

  // ---- Province records
  const List<FrontProvince*>& GetProvinces() const { return provinces; }
  int32_t GetProvinceCount() const;
  // Appends a record and names the front in the province, taking it from the front that held
  // it; the present record when there is one already; null for no such province.
  FrontProvince* AddProvince(uint32_t provinceId);
  // Frees the record; the province names no front any more. False without a record.
  bool RemoveProvince(uint32_t provinceId);
  FrontProvince* FindProvince(uint32_t provinceId) const;
  bool HasProvince(uint32_t provinceId) const { return FindProvince(provinceId) != nullptr; }
  // Has infrastructure and borders, across a passable land link, a country at war with ours.
  bool IsFrontlineProvince(uint32_t provinceId) const;
  // The area of the first record whose province has one.
  Area* GetArea() const;
  // The area the King filed the front under.
  Area* GetAssignedArea() const { return area; }
  void SetArea(Area* value) { area = value; }
  // Takes over the other front of the same country: its provinces, reserve, armies and air
  // units; the other front is canceled.
  void JoinFront(Front* other);

  // ---- Measures
  // Divisions of the armies plus the pool's divisions bound for the front's provinces.
  int32_t GetDivisionCount() const;
  // Divisions of the armies alone: what the front can give up.
  float GetCommittedStrength() const;
  // Enemy divisions per own division; 10000 without one.
  float GetEnemyRatio() const;
  void CountEnemyDivisions();
  // Armies that stand still in the province and are not retreating.
  int32_t CountStandingArmies(uint32_t provinceId) const;
  int32_t CountIdleUnitsIn(uint32_t provinceId) const { return CountStandingArmies(provinceId); }
  // The provinces' names in record order, joined by "-"; empty without provinces.
  std::string GetProvinceNames() const;
  // The controller of the first enemy province next to the front; kNoEnemy when none.
  int32_t GetEnemyCountry() const;
  // What the King needs fresh before balancing its fronts: the enemy divisions and the area.
  void Refresh();
  // The army the front can best spare; null when none.
  LandUnit* SelectArmyToRelease();

  // ---- Management pass: measures the provinces, keeps the reserve, calls for help, orders
  // the free armies and spreads divisions by the country's distribution mode.
  void Manage();
  // The reserve behind the line: rear provinces chosen, disorganised armies drawn back there,
  // recovered ones released.
  void ManageReserves();
  // Reorganises the armies standing in the record's province; false when an enemy stands there.
  bool MergeArmies(FrontProvince& record);
  // Both hold divisions, neither a garrison or militia one, and a third to two thirds of them
  // are mechanised or armour.
  static bool CanMerge(const Unit& a, const Unit& b);
  int32_t GetPanicDelay() const { return panicDelay; }
  // The divisions a panicking front asks for: a quarter of its own, at least 2, and at least
  // enough for one per province.
  static int32_t PanicRequest(int32_t ownDivisions, int32_t provinceCount);
  // The last call for help: the divisions and the province; 0 before any.
  int32_t GetLastRequest() const { return lastRequest; }
  uint32_t GetLastRequestProvince() const { return lastRequestProvince; }
  bool WasManaged() const { return managed != 0; }
  float GetDefenceStrength() const { return defenceStrength; }
  float GetThreatStrength() const { return threatStrength; }
  int32_t GetFriendlyNeighbourCount() const { return friendlyNeighbourCount; }
  const List<uint32_t>& GetRearProvinces() const { return rearProvinces; }
  // The reserve's HQ armies standing in or bound for the rear province.
  int32_t GetRearHQCount(uint32_t provinceId) const;
  // The most divisions the pass puts into one province.
  static int32_t GetProvinceCap();

  // ---- Attack phase
  // Ranks the enemy provinces, assembles and launches the attacks; 1 when one was launched.
  // The argument is the tick's 0.
  int PlanAttacks(int provinceId);
  // Empties the targets when clear; with no ids, adds where the armies' battles are fought
  // against them; then the ids. No id twice.
  void SetTargets(const std::vector<uint32_t>& ids, bool clear);
  // The odds an attack needs: lower the longer the front has idled, lower still for a target
  // shared with another front, half the least when the line is out of supply.
  // What taking the enemy province is worth to the attacker's front.
  static int32_t TargetValue(const Province& province, const Country& attacker, bool shared, bool flank);
  static float RequiredOdds(const FrontPrefs& prefs, int32_t idleTicks, bool shared, bool noSupply);

  // ---- Battle phase and helpers
  void ManageBattles();
  // Appends the armies fit for an offensive.
  void SelectOffensiveArmies(List<Unit*>& out) const;
  float GetAttackRatio(float attack, float defence, const Province& province) const;
  // The best standing army of the own record to attack the target's province.
  LandUnit* ChooseAttacker(FrontProvince& own, FrontProvince& target, const List<Unit*>& passOver) const;
  bool IsPassiveAgainst(uint32_t countryIndex) const;
  // A new army of the country in the province, adopted here; lent to the controller when that
  // is another country. The null id when it could not be made.
  TypedId CreateArmy(uint32_t provinceId, Country* controller);
  // The sum of the divisions' combat values; 0 without divisions.
  static float GetUnitCombatValue(const Unit* unit, bool attacking, bool organisationSteps, uint32_t province,
                                  bool river);

  // ---- State the King and the phases read
  bool IsBusy() const { return busy != 0; }
  int32_t GetTickCount() const { return tickCount; }
  int32_t GetIdleTicks() const { return idleTicks; }
  int32_t GetEnemyDivisions() const { return enemyDivisions; }
  bool IsOffensive() const { return holdLine == 0; }
  bool IsHoldingLine() const { return holdLine != 0; }
  void SetHoldLine(bool value) { holdLine = value ? 1 : 0; }
  bool FacesHuman() const { return facesHuman != 0; }
  void SetFacesHuman(bool value) { facesHuman = value ? 1 : 0; }
  List<TypedId>& GetReservedArmyIds() { return reservedArmyIds; }
  List<FrontProvince*>& GetEnemyProvinces() { return enemyProvinces; }
  List<uint32_t>& GetBattleProvinces() { return battleProvinces; }
  const FrontPrefs& Prefs() const;
  King* GetKing() const;

 private:
  // The tick's work; the hours to the next tick.
  int RunTick();
  void ManageEnemyBattle(FrontProvince& record);
  void DefendProvince(FrontProvince& record);
  // The land attackers of the province's battles that are fit to count, halting the spent
  // ones of computer commanders when halt is set; origins collects where they set out from.
  void CollectAttackers(FrontSector& record, bool halt, std::vector<uint32_t>* origins);
  void FreeRecords();
  // Management steps.
  void MeasureProvince(FrontProvince& record, float& sumThreat, float& sumEffectiveThreat, float& sumValue);
  void Panic(int32_t ownDivisions);
  // Past the panic's threshold: after a delay, asks the King for divisions, to be sent to the
  // province with the most infrastructure.
  [[gnu::noinline]] void CallForHelp(int32_t ownDivisions);
  void OrderFreeArmy(LandUnit* army);
  // True when it gave an order.
  bool GuardCapital(const std::vector<LandUnit*>& free, int32_t poolDivisions);
  void Distribute(const std::vector<LandUnit*>& free, std::vector<TypedId>& freeIds, int32_t poolDivisions,
                  float sumThreat, float sumEffectiveThreat, float sumValue);
  void DecideHoldLine(const std::vector<LandUnit*>& free);
  int32_t& RearHQCount(uint32_t provinceId);
  // A new army in the source's province takes the source's most disorganised divisions while it
  // holds fewer than wanted and the source keeps one; the new army, else the source.
  [[gnu::cold, gnu::noinline]] LandUnit* SplitForReserve(LandUnit* source, int32_t wanted);
  bool FacesEnemy(uint32_t provinceId) const;
  // A table by province id shared by every front: each use takes a round of its own, and an
  // entry belongs to the round whose number it holds (twice the round plus the answer). Made
  // once; a round never repeats before the table is cleared.
  struct RoundTable {
    std::vector<uint32_t> entries;
    uint32_t last = 0;
    uint32_t NewRound();
  };
  static RoundTable& FrontlineAnswers();

  // Within a tick the provinces' controllers and the wars stand still (orders are events), so
  // whether a province faces the enemy is asked of the map once per tick and province. Only
  // while a pass holds it; a retreat ordered on the spot forgets every answer.
  class TickAnswers {
   public:
    explicit TickAnswers(Front& front) : front(front), outer(front.answersHeld == 0) {
      if (outer) front.ForgetFrontlineAnswers();
    }
    ~TickAnswers() {
      if (outer) front.answersHeld = 0;
    }
    TickAnswers(const TickAnswers&) = delete;
    TickAnswers& operator=(const TickAnswers&) = delete;

   private:
    Front& front;
    const bool outer;
  };
  void ForgetFrontlineAnswers();
  uint32_t answersHeld = 0;  // the round of the frontline answers; 0 while no pass holds them
  // Room the passes keep between ticks.
  std::vector<uint32_t> enemyIds, metIds;
  std::vector<Unit*> unitScratch;
  std::vector<uint32_t> rearScratch, rearCopy, rearMarked;
  std::vector<int32_t> rearLineScores;
  // Room the attack phase keeps between ticks: the lists it fills every tick. Nothing the phase
  // calls ticks a front, so it is never re-entered while one is in use.
  struct AttackRoom {
    std::vector<uint32_t> flanking, locations;
    std::vector<FrontProvince*> candidates, launch;
    std::vector<std::pair<FrontProvince*, Country*>> weighed;
    std::vector<std::pair<uint32_t, TypedId>> onMission;
    std::vector<Unit*> underWay;
  };
  AttackRoom attackRoom;
  // Room the spreading keeps between ticks, one list per use; like the attack phase it is never
  // re-entered while one is in use.
  struct DistributeRoom {
    struct Visit {
      FrontProvince* record;
      int32_t depth;
    };
    std::vector<FrontProvince*> records, donors;
    std::vector<Visit> stack;
    std::vector<FrontSector*> next;
    std::vector<Unit*> givers;
    std::vector<std::pair<Unit*, Division*>> picks;
    std::vector<TypedId> movers;
  };
  DistributeRoom distributeRoom;
  // Room the management and battle passes keep between ticks, one list per use.
  std::vector<TypedId> freeScratch, reserveScratch, mergeIdsScratch;
  std::vector<Division*> divisionScratch;
  std::vector<LandUnit*> liveScratch, heldScratch;
  std::vector<FrontProvince*> measuredScratch, enemyBattleScratch, defendedScratch;
  // The enemy records of the last pass, owned: each pass makes its records afresh from these.
  std::vector<FrontProvince*> spareEnemyRecords;
  FrontProvince* NewEnemyRecord(uint32_t provinceId);

  uint8_t busy = 0;
  uint8_t dismissed = 0;
  List<FrontProvince*> provinces;  // owned
  // The records' province ids beside them, in the list's order: a look-up reads one line rather
  // than every record. Kept by the three that change the list.
  std::vector<std::pair<uint32_t, FrontProvince*>> recordIndex;
  List<LandUnit*> armies;          // not owned
  List<AirUnit*> airUnits;         // not owned
  List<TypedId> reservedArmyIds;
  List<uint32_t> battleProvinces;
  int32_t idleTicks = 0;
  int32_t panicDelay = 0;
  int32_t enemyDivisions = 0;
  int32_t friendlyNeighbourCount = 0;
  float defenceStrength = 0.0f;
  float threatStrength = 0.0f;
  List<FrontProvince*> enemyProvinces;  // owned
  uint8_t holdLine = 1;
  Area* area = nullptr;  // not owned
  uint8_t facesHuman = 0;
  uint8_t managed = 0;
  int32_t tickCount = 0;
  List<uint32_t> rearProvinces;
  // The reserve's HQ armies per rear province, beside rearProvinces; kept here so that the
  // garrison's need values stay the garrison's.
  std::vector<std::pair<uint32_t, int32_t>> rearHQCounts;
  int32_t lastRequest = 0;
  uint32_t lastRequestProvince = 0;
};
