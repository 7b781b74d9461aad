#pragma once
// The agent that commands a computer-run country's navy. It sorts the fleets the King hands
// it into five roles (base, attack, ASW, transport, submarine), keeps base fleets in its home
// ports to draw ships from, shapes attack fleets, withdraws from losing sea battles, scrambles
// against enemy fleets, guards threatened sea areas with ASW patrols, sends wolfpacks raiding
// and hunts, bombards and strikes ports. Two tick chains: planning (0) and operations (1).
#include <array>
#include <cstdint>
#include <vector>

#include "ai/agents/Agent.h"
#include "ai/agents/KeptListValues.h"
#include "core/List.h"

class AdmiralPrefs;
class CountryArea;
class CombatSide;
class Combat;
class Division;
class NavalAswPlan;
class Navalcombat;
class Province;

// A sea area that needs protection and its score.
struct AswArea {
  int32_t area = 0;
  float score = 0.0f;
};

class Admiral : public Agent {
 public:
  explicit Admiral(CAIAgent* king);
  ~Admiral() override;

  const char* GetName() const override { return "Admiral"; }
  void Activate() override;
  void Deactivate() override;
  void NotifyTick(int param) override;
  void NotifyFleetArrived(NavalUnit* fleet) override;
  void NotifyConvoyAttacked(Country* convoyOwner, Province* province) override;
  // An army that reaches it goes on to the King.
  bool ReceiveArmy(LandUnit* army) override;
  bool HasFleetWork() const override { return true; }
  List<NavalUnit*>* GetFleets() override { return &allFleets; }
  // Adopts the fleet and gives it a role; a fleet that holds one keeps it. False while inactive.
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override;
  // The ASW plans it started are let go when they end.
  void OnChildFinished(CAIAgent* child) override { ReleaseChild(child); }
  void OnChildCanceled(CAIAgent* child) override { ReleaseChild(child); }

  static bool IsMajorNavalPower(uint32_t countryIndex);

  // ---- Fleets, home ports and targets (Admiral.cpp)
  void UpdateHomePorts();
  void UpdateFleetTargets();
  uint32_t ResolveHomePort(uint32_t provinceId) const;
  // A province the country controls has a naval base.
  bool HasNavalBase() const;
  // A port of the country in its capital's area or region.
  bool HasHomeRegionPort() const;
  float GetFleetStrength(const std::vector<NavalUnit*>& fleets) const;
  float GetFleetStrength(NavalUnit* fleet) const;
  // The units of a province, its port's too.
  float GetProvinceFleetStrength(Province* province) const;
  static float GetBalanceRatio(const NavalUnit& fleet);
  bool NeedsRefit(const NavalUnit& fleet) const;
  static Division* PickShip(const NavalUnit& fleet, bool takeSubmarines, bool escortsOnly, bool keepCarriers);
  NavalUnit* FindBaseFleetAt(uint32_t provinceId) const;
  NavalUnit* FindBaseFleetWithShip(const NavalUnit& fleet, bool escortWanted) const;
  uint32_t NearestHomePort(const NavalUnit& fleet, bool coreOnly) const;
  uint32_t NearestControlledProvince(uint32_t provinceId, bool coreOnly) const;
  // The province or one of its neighbours is listed as core water.
  bool IsCoreWater(uint32_t provinceId) const;
  bool IgnoresArea(int32_t area) const;

  // ---- Fleet organisation (AdmiralFleets.cpp)
  void OrganizeFleets();
  void OrganizeTransportFleets();
  void OrganizeAswFleets();
  void OrganizeSubFleets();
  void OrganizeAttackFleets();
  void RecallAswFleets();
  void RecallFleets();
  void LeaveClosedPorts();

  // ---- Combat responses (AdmiralCombat.cpp)
  // True when the own side was ordered out of the battle.
  bool ShouldWithdraw(Combat& battle);
  void ReviewNavalCombats();
  void Scramble(uint32_t provinceId, bool withBases);
  NavalUnit* FindEscortFleet(uint32_t provinceId) const;
  // The naval combat's question for the side's country; installed as its review.
  static bool ReviewNavalBattle(Country& country, Navalcombat& battle, CombatSide& side);

  // ---- Convoy war (AdmiralConvoys.cpp)
  float GetAswAreaScore(int32_t area) const;
  void AddAswArea(int32_t area);
  // The list taken afresh (empty without a capital area): every sea area not ignored goes
  // through AddAswArea, but those that cannot score are passed over.
  void CollectAswAreas();
  void ReviewAswPlan(NavalAswPlan* plan);
  void LaunchAswPatrols();
  void AssignWolfpacks();

  // ---- Hunting and strikes (AdmiralHunt.cpp)
  void HuntAndPatrol();
  bool TryAttack(NavalUnit* fleet, Province* province);
  bool AttackAdjacentFleets(NavalUnit* fleet);
  bool AttackNearbyFleets(NavalUnit* fleet);
  bool HuntEnemyFleet(NavalUnit* fleet);
  bool TryShoreBombardment(NavalUnit* fleet);
  bool TryPortStrike(NavalUnit* fleet);
  void RefitFromBaseFleet(NavalUnit* fleet, NavalUnit* baseFleet);
  void RequestAirCover(NavalUnit* fleet);
  // The patrol target of an idle fleet at war: a core province or a preference target.
  uint32_t ChoosePatrolTarget(const NavalUnit& fleet) const;

  const List<NavalUnit*>& GetBaseFleets() const { return baseFleets; }
  const List<NavalUnit*>& GetAttackFleets() const { return attackFleets; }
  const List<NavalUnit*>& GetAswFleets() const { return aswFleets; }
  const List<NavalUnit*>& GetTransportFleets() const { return transportFleets; }
  const List<NavalUnit*>& GetSubFleets() const { return subFleets; }
  const std::vector<uint32_t>& GetHomePorts() const { return homePorts; }
  const std::vector<AswArea>& GetAswAreas() const { return aswAreas; }
  const std::vector<uint32_t>& GetClaimedProvinces() const { return claimedProvinces; }
  int32_t GetMaxFleetSize() const { return maxFleetSize; }
  int32_t GetAttackFleetTarget() const { return attackFleetTarget; }
  int32_t GetAswFleetTarget() const { return aswFleetTarget; }
  int32_t GetSpareShips() const { return spareShips; }
  NavalUnit* GetMergingFleet() const { return mergingFleet; }

 private:
  const AdmiralPrefs* Prefs() const;
  // The hunt pass's orders, fleet by fleet.
  void HuntFleets();
  // A new fleet of the country in the province, made at once; null when none was made.
  NavalUnit* CreateFleet(uint32_t provinceId);
  // True when the ship now sails with the fleet.
  bool MoveShip(Division* ship, NavalUnit* into);
  // The fleet leaves the lists and joins the base fleet where both lie.
  void MergeIntoBase(NavalUnit* fleet, NavalUnit* baseFleet);
  void RemoveFromRoles(NavalUnit* fleet);
  bool HasRole(NavalUnit* fleet) const;
  // Ships of the base fleet join the fleet (up to maxFleetSize when capped), then the fleet
  // gives back what it holds beyond min(2 x capital ships + 1, maxFleetSize).
  void BalanceWithBase(NavalUnit* fleet, NavalUnit* baseFleet, bool capped, bool keepCarriers);
  // A sea province the fleet may fight in: not an ignored area, core water for a core fleet.
  bool MayFightIn(const NavalUnit& fleet, const Province* province) const;
  // A fleet of a country at war with us; one of them is in the province or its port.
  bool IsEnemyFleet(Unit& unit) const;
  bool HoldsEnemyFleet(Province& province) const;
  bool Commands(NavalUnit* fleet) const { return fleet && allFleets.Contains(fleet); }
  void DisbandEmptyFleets();
  void Send(NavalUnit* fleet, uint32_t provinceId);

  // The provinces the country controls that have a port, in the order of its list: the home
  // port searches weigh these instead of every province it holds. Taken again when the list
  // or the sea layout changes.
  const std::vector<uint32_t>& ControlledPorts() const;
  mutable std::vector<uint32_t> controlledPorts;
  mutable const Country* controlledPortsOf = nullptr;
  mutable uint64_t controlledPortsVersion = 0;
  mutable uint32_t controlledPortsLayout = 0;
  // Of those, the ones with a naval base, in the same order: taken again when the ports are
  // or the border epoch (which every naval base change moves) moves.
  const std::vector<uint32_t>& ControlledNavalBases() const;
  mutable std::vector<uint32_t> navalBases;
  mutable const Country* navalBasesOf = nullptr;
  mutable uint64_t navalBasesOfPorts = 0;
  mutable uint32_t navalBasesLayout = 0;
  mutable uint32_t navalBasesBorderEpoch = 0;
  // HasHomeRegionPort's answer, kept while the ports and the capital stay.
  mutable const Country* homeRegionPortOf = nullptr;
  mutable uint64_t homeRegionPortPorts = 0;
  mutable uint32_t homeRegionPortLayout = 0;
  mutable uint32_t homeRegionPortCapital = 0;
  mutable bool hasHomeRegionPort = false;
  // HasNavalBase's answer without a naval base in a port: the walk over every province held
  // is kept while that list, the naval bases (they move the border epoch) and the sea layout
  // stay as they were.
  struct NavalBaseAnswer {
    const Country* of = nullptr;
    uint64_t controlledVersion = 0;
    uint32_t borderEpoch = 0;
    uint32_t layout = 0;
    bool operator==(const NavalBaseAnswer&) const = default;
  };
  mutable NavalBaseAnswer navalBaseAnswer;
  mutable bool hasNavalBase = false;
  // The provinces of the capital's area with a port and a naval base, in the area's order:
  // taken again when the area, its list, the border epoch or the sea layout move.
  const std::vector<Province*>& CapitalAreaBases(const CountryArea& area);
  struct AreaBasesKey {
    const CountryArea* area = nullptr;
    uint64_t version = 0;
    uint32_t borderEpoch = 0;
    uint32_t layout = 0;
    bool operator==(const AreaBasesKey&) const = default;
  };
  std::vector<Province*> capitalAreaBases;
  AreaBasesKey capitalAreaBasesKey;

  // The coastal land provinces and the ports, in id order: the strikes weigh these instead of
  // walking the map for every fleet. Taken again when the sea layout changes.
  void UpdateStrikeLists();
  std::vector<uint32_t> coastalLand;
  std::vector<uint32_t> ports;
  uint32_t strikeListEpoch = 0;
  // Of the coastal land, the provinces with a battle, in id order: only they may be shelled.
  // Taken again when a battle begins or ends in any province.
  void UpdateCoastalBattles();
  std::vector<uint32_t> coastalBattles;
  uint32_t coastalBattleEpoch = 0;
  uint32_t coastalBattleLayout = 0;
  // Of the ports, those held by an enemy, in id order. No controller or war changes while the
  // hunt pass gives its orders, so every fleet of one pass weighs the same list; a call
  // outside a pass takes it again. huntPass is odd inside a pass.
  // Between passes the ports on the enemies' lists are kept, by province id, with the enemy
  // that lists each: taken again when the enemies, one of their lists or the sea layout
  // change; only whether each enemy still holds its port is asked anew.
  const std::vector<uint32_t>& EnemyPorts();
  struct ListedPort {
    uint32_t id;
    const Country* enemy;
  };
  struct EnemyList {
    const Country* enemy;
    uint64_t version;
    bool operator==(const EnemyList&) const = default;
  };
  // Which of the own relation records hold a war byte, one bit each: the search asks of every
  // country there is, and the records are a line each. Taken again when any war byte changes.
  std::array<uint64_t, 5> warBits{};
  uint32_t warBitsEpoch = 0;  // WarFlag's epoch at the taking (0: never)
  const Country* warBitsOwner = nullptr;
  std::vector<ListedPort> listedPorts;
  std::vector<EnemyList> listedPortsEnemies;
  std::vector<EnemyList> enemiesScratch;
  uint32_t listedPortsLayout = 0;
  std::vector<uint32_t> enemyPorts;
  // The countries led by a player that are at war with us, in index order: the fleets they
  // may hunt. Taken once for all the fleets of a pass, as the ports are; anew outside one.
  const std::vector<const Country*>& HuntedCountries();
  std::vector<const Country*> hunted;
  uint32_t huntedPass = 0;
  uint32_t huntPass = 0;
  uint32_t tablePass = 0;  // the pass that compared the country table last
  uint32_t enemyPortsPass = 0;
  uint32_t enemyPortsLayout = 0;

  // IsCoreWater's answers by province id (0 not asked yet, 1 core water, 2 not): kept while
  // the core list and every neighbour list (they move the border epoch) stay as they were.
  static bool AsksCoreWater(const AdmiralPrefs& prefs, uint32_t provinceId);
  mutable std::vector<uint8_t> coreWater;
  mutable std::vector<int32_t> coreWaterList;
  mutable uint32_t coreWaterBorderEpoch = 0;

  std::vector<uint32_t> claimedProvinces;
  List<NavalUnit*> allFleets;
  List<NavalUnit*> baseFleets;
  List<NavalUnit*> attackFleets;
  List<NavalUnit*> aswFleets;
  List<NavalUnit*> transportFleets;
  List<NavalUnit*> subFleets;
  int32_t maxFleetSize = 1;
  int32_t spareShips = 0;
  int32_t attackFleetTarget = 0;
  int32_t aswFleetTarget = 0;
  std::vector<uint32_t> homePorts;
  std::vector<AswArea> aswAreas;  // highest score first
  NavalUnit* mergingFleet = nullptr;
  // The sea areas that score for the wolfpacks, kept for its storage.
  std::vector<AswArea> wolfpackScores;
  // The fleet lists the hourly passes walk, kept while their lists stand: one each, as no pass
  // runs inside another, so no walk's copy changes under it.
  struct PassScratch {
    KeptListValues<NavalUnit*> hunt;
    KeptListValues<NavalUnit*> closedPorts;
    KeptListValues<NavalUnit*> wolfpacks;
    std::vector<NavalUnit*> wolfpackCandidates;
    std::vector<NavalUnit*> wolfpacksLeft;
    KeptListValues<NavalUnit*> disbandFleets;
    std::vector<NavalUnit*> disband;
  };
  PassScratch scratch;
};
