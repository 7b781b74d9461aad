#pragma once
// The top agent of a computer-run country: it holds the pools, the country's armies, fleets,
// air units and provinces, serves its plans' requests in reviews one game hour after a
// change, and ticks for as long as it exists. Its ministers and planners come with their own
// classes.
#include <cstdint>
#include <vector>

#include "ai/agents/AIMapMemory.h"
#include "ai/agents/CAIAgent.h"
#include "ai/agents/ResourceRequest.h"
#include "world/Province.h"

class AITransportMinister;
class Admiral;
class AirMarshal;
class Area;
class AreaGroup;
class CKQEvent;
class CountryArea;
class ForeignMinister;
class Front;
class Garrison;
class General;
class CAIMinister;
class LandUnit;
class ProductionAgent;
class Province;
class Researcher;
class SeaArea;
class Trader;

class King : public CAIAgent {
 public:
  static constexpr int kRequestKinds = ResourceRequest::kKinds;

  struct CountryValue {
    uint32_t country = 0;
    float value = 0.0f;
  };

  explicit King(Country* country) : CAIAgent(country) {}
  // Frees the open requests; every province, unit and list entry naming the King is cleared by
  // the base.
  ~King() override;

  int HandleEvent(CKQEvent* event) override;
  CAIAgent* GetOwner() override { return this; }
  bool IsKing() const override { return true; }
  const char* GetName() const override { return "King"; }

  void Activate() override;
  void Deactivate() override;
  void NotifyTick(int param) override;
  void NotifyArmyArrived(LandUnit* army) override { NotifyArmyCombatEnded(army); }
  void NotifyFleetArrived(NavalUnit* fleet) override { NotifyFleetCombatEnded(fleet); }
  void NotifyArmyCombatEnded(LandUnit* army) override;
  void NotifyFleetCombatEnded(NavalUnit* fleet) override;
  void NotifyProvinceOwnerChanged(Country* previousOwner, Province* province) override;
  void NotifyProvinceControlChanged(Country* country, Province* province) override;
  void NotifyWar(Country* a, Country* b) override;
  void NotifyPeace(Country* a, Country* b) override;
  void OnChildFinished(CAIAgent* child) override;
  void OnChildCanceled(CAIAgent* child) override;
  // A minister of the economy that leaves is forgotten.
  void RemoveChild(CAIAgent* child) override;

  float GetMoney() const override { return money; }
  void AddMoney(float amount) override;
  void RemoveMoney(float amount) override { money -= amount; }
  float GetManpower() const override { return manpower; }
  // Clamped to the country's manpower stock.
  void AddManpower(float amount) override;
  void RemoveManpower(float amount) override { manpower -= amount; }
  float GetPool2() const override { return pool2; }
  void AddPool2(float amount) override;
  void RemovePool2(float amount) override { pool2 -= amount; }
  float GetPool3() const override { return pool3; }
  void AddPool3(float amount) override;
  void RemovePool3(float amount) override { pool3 -= amount; }
  float GetPool4() const override { return pool4; }
  void AddPool4(float amount) override;
  void RemovePool4(float amount) override { pool4 -= amount; }

  List<LandUnit*>* GetArmies() override { return &armies; }
  List<AirUnit*>* GetAirUnits() override { return &airUnits; }
  List<NavalUnit*>* GetFleets() override { return &fleets; }
  List<Province*>* GetLandProvinces() override { return &provinces; }
  List<Province*>* GetPortProvinces() override { return &provinces; }
  bool IsResponsibleForLand(Province* province) const override;
  bool IsResponsibleForPort(Province* province) const override { return IsResponsibleForLand(province); }
  bool ReceiveArmy(LandUnit* army) override;
  void ReleaseArmy(LandUnit* army) override { armies.Remove(army); }
  bool ReceiveAir(AirUnit* air) override;
  void ReleaseAir(AirUnit* air) override { airUnits.Remove(air); }
  bool ReceiveFleet(NavalUnit* fleet) override;
  void ReleaseFleet(NavalUnit* fleet) override { fleets.Remove(fleet); }

  // Requests of the King's plans: each adds to the plan's one request of the kind.
  void RequestMoney(CAIPlan* plan, float amount) { RequestPool(ResourceRequest::kMoney, plan, amount); }
  void RequestManpower(CAIPlan* plan, float amount) { RequestPool(ResourceRequest::kManpower, plan, amount); }
  void RequestPool2(CAIPlan* plan, float amount) { RequestPool(ResourceRequest::kPool2, plan, amount); }
  void RequestPool3(CAIPlan* plan, float amount) { RequestPool(ResourceRequest::kPool3, plan, amount); }
  void RequestPool4(CAIPlan* plan, float amount) { RequestPool(ResourceRequest::kPool4, plan, amount); }
  // Kinds 0 to 4.
  void RequestPool(int kind, CAIPlan* plan, float amount);
  void RequestArmies(CAIPlan* plan, float divisions, Province* target, uint32_t extra);
  void RequestAirUnits(CAIPlan* plan, float amount, Province* target, uint32_t extra);
  void RequestFleets(CAIPlan* plan, float amount, int32_t transports, Province* target, uint32_t extra);
  void RequestProvince(CAIPlan* plan, Province* target) { RequestPlace(ResourceRequest::kProvince, plan, target); }
  void RequestPortProvince(CAIPlan* plan, Province* target) {
    RequestPlace(ResourceRequest::kPortProvince, plan, target);
  }
  // The plan leaves every holder list and its requests die.
  void ReleaseRequests(CAIPlan* plan) override;
  // Lowest priority first; equal priorities in order of arrival.
  void AddHolder(int kind, CAIPlan* plan) override;
  void ReviewRequests(int kind);
  // One review event per kind on its way: a local tick-resource event one game hour on.
  void ScheduleReview(int kind);

  const List<ResourceRequest*>& GetRequestQueue(int kind) const { return requestQueues[kind]; }
  const List<CAIPlan*>& GetHolders(int kind) const { return holders[kind]; }

  // One value per other country, set by the foreign minister and by scripted events.
  void SetCountryValue(uint32_t index, float value);
  void RemoveCountryValue(uint32_t index);
  // Inline: the garrison asks it for every foreign border it weighs, and the list is short.
  bool HasCountryValue(uint32_t index) const {
    for (const CountryValue& entry : countryValues)
      if (entry.country == index) return true;
    return false;
  }
  // -1.0 without an entry.
  float GetCountryValue(uint32_t index) const;
  const std::vector<CountryValue>& GetCountryValues() const { return countryValues; }

  // One per area of the country, the capital area's first; each a minister that is a General.
  const List<CAIMinister*>& GetGenerals() const { return generals; }
  // ---- Generals (KingGenerals.cpp)
  // The living General of the area, or null.
  General* FindGeneral(const Area* area) const;
  // A new General for an area that has none: first for the capital area, else last.
  void EnsureGeneral(Area* area);
  // The computer-run country's hooks as its areas come and go; a vanished area also ends
  // the plans aimed into it.
  void OnAreaAdded(Area* area);
  void OnAreaRemoved(Area* area);
  // Its own area's General, else the nearest by area; false when none takes the army.
  bool OfferArmyToGenerals(LandUnit* army);
  const List<Unit*>& GetExpeditionaryUnits() const { return expeditionaryUnits; }
  int32_t GetLandDivisionTotal() const { return landDivisionTotal; }
  // The foreign minister, made on activation; none before it and after deactivation, when
  // trade and peace offers are declined.
  ForeignMinister* GetForeignMinister() const { return foreignMinister; }
  // The ministers of the economy, made on activation; none before it and after deactivation.
  Researcher* GetResearcher() const { return researcher; }
  ProductionAgent* GetProductionAgent() const { return productionAgent; }
  Trader* GetTrader() const { return trader; }
  // The air marshal, made on activation between the researcher and the production agent.
  AirMarshal* GetAirMarshal() const { return airMarshal; }
  // The admiral, made on activation right after the transport minister.
  Admiral* GetAdmiral() const { return admiral; }
  // A research project of the country is completed: the researcher fills the slot.
  void NotifyResearchCompleted() override;

  // ---- Sea transport and invasions (KingTransport.cpp)
  // A sea area now borders (or no longer borders) one of the country's areas, told by the
  // router: a coast won or lost, the fleet requests waiting are weighed again.
  void OnSeaAreaChanged(CountryArea* area, SeaArea* sea, bool bordering);
  // The minister in charge, looked up by id: null when none is alive.
  AITransportMinister* GetTransportMinister() const;
  // 0 handed to the minister, 1 already there, 2 refused passage, 3 anything else.
  int ShipUnitTo(LandUnit* army, int province, bool invasion);
  // Enemy land strength in division equivalents at and around the province: at least 1, and
  // 1 or 2 become 3.
  int EstimateEnemyStrength(Province* target);
  // Divisions the area still wants: 1.5 x the enemy's next to it less what is there or coming.
  int GetAreaLandBalance(const Area* area);
  // One dated line of invasions.txt; the text is written as it stands.
  void LogInvasion(const char* text);
  // The admiral's nearest fit attack fleet; null without an active admiral.
  NavalUnit* ProvideEscortFleet(int seaProvince);
  // Invasion plans running: each counts itself in on activation and out on deactivation.
  int32_t GetRunningInvasions() const { return runningInvasions; }
  void AddRunningInvasions(int32_t delta) { runningInvasions += delta; }

  // ---- Sea invasions (KingInvasion.cpp)
  // A planning tick's landing: target, staging port and armies handed to the transport
  // minister, and a line in invasions.txt.
  void PlanInvasion();
  // Distance from the province to the nearest free staging port in reach; 10000 for none.
  float NearestStagingDistance(const Province* target);

  // ---- Land defence and lent armies (KingGarrison.cpp)
  // The land-defence plan, made on activation; null before it and after deactivation.
  Garrison* GetGarrison() const { return garrison; }
  // A country with a value is one the King means to fight.
  bool IsHostileListed(uint32_t index) const { return HasCountryValue(index); }
  // Half the divisions there of countries it means to fight, at least 1; 0 for no area.
  int CountHostileDivisions(const Area* area) const;
  float GetProvinceValue(const Province* province) const;
  // The first area of a computer-led ally at war that borders the enemy and needs divisions.
  CountryArea* FindExpeditionaryTarget();
  // exp_force_ratio of the land divisions, to the nearest.
  int GetExpeditionaryLimit() const;
  int32_t GetExpeditionaryWeight() const { return expeditionaryWeight; }
  void TakeBackExpeditionaryUnits();
  void TurnOverUnits();
  // By land when it can reach the nearest own province, else by sea to the nearest coast.
  void BringHome(LandUnit* army);
  // The land forces shared between the fronts and the garrison.
  void DeployToFronts();
  // The land fronts, oldest first; each is also a child of the King.
  List<Front*>& GetFronts() { return fronts; }

  // ---- Land fronts (KingFronts.cpp)
  // Every stretch of the country's provinces facing an enemy gets a front; fronts that meet
  // join, empty, old or foreign-defended ones end. A busy front freezes the whole rebuild.
  void RebuildFronts();
  // A front's urgent call for divisions for the province; the divisions given.
  int ServeFrontRequest(int divisions, Front* front, int provinceId);
  // The air-base province of the province's area nearest to it, shunning the border; null
  // when the area has none.
  Province* FindNearestAirBase(int provinceId) const;
  // The front of this King the object is, or null.
  Front* FindOwnFront(const AIObject* object) const;
  // Some front of the King whose area is the province's holds it. The garrison asks this of every
  // province it weighs and of their neighbours, and most name no front: that answer needs no call.
  bool IsOnFront(const Province* province) const {
    return !fronts.IsEmpty() && province && AIMapMemory::Of(province).front && IsHeldByOwnFront(*province);
  }
  // What the King's agents alone keep of each province.
  KingMapMemory& GetMapMemory() { return mapMemory; }
  // The divisions of the armies of the King's fronts whose area is this one.
  int CountFrontDivisions(const Area* area) const;

 private:
  // IsOnFront for a province naming a front.
  bool IsHeldByOwnFront(const Province& province) const;
  void EnqueueRequest(int kind, ResourceRequest* request, bool review);
  ResourceRequest* OpenRequest(int kind, CAIPlan* plan, bool& created);
  void RequestUnits(int kind, CAIPlan* plan, float amount, int32_t transports, Province* target, uint32_t extra);
  void RequestPlace(int kind, CAIPlan* plan, Province* target);
  void DeleteDeadRequests(int kind);
  // Every queued request freed and its plan's slot cleared; no holders left.
  void DropRequests();
  void ScheduleReviewIfQueued(int kind);
  // Units of the country that no agent commands come to the King.
  void AdoptOrphanUnits();
  // Values of vanished countries, of enemies, allies and guaranteed countries go.
  void TidyCountryValues();
  void RecallStrandedUnits();
  void Recount();
  void DeployForcePool();
  void ReturnAlliedProvinces();
  // What a theatre's distribution counts as it goes.
  struct TheatreShares {
    std::vector<Front*> collected;
    bool offensive = false;
    float fronts = 0.0f;
    float garrison = 0.0f;
    int incoming = 0;
  };
  // A new front holding the province.
  Front* CreateFront(Province* first);
  // Its armies come back to the King; it leaves the list and ends.
  void DissolveFront(Front* front);
  void RepairArmyOwnership();
  // False when a busy front stops the rebuild.
  bool CheckFronts();
  void BuildFrontsIn(AreaGroup& theatre);
  void AssignUnitsNear(Front* front, Province* province);
  // The survivor of the two.
  Front* JoinFronts(Front* first, Front* second);
  // Out of every front of the King; an emptied front is dissolved.
  void DropFrontProvince(Province* province);
  void DeployInTheatre(AreaGroup& theatre);
  void DeployInArea(AreaGroup& theatre, CountryArea& area, bool ownDefence, TheatreShares& shares);
  void SplitOffParatroopers(LandUnit* army);
  void LendTo(AreaGroup& theatre, Country& defender);
  void BalanceFronts(TheatreShares& shares, float total);
  void SendToFront(Front* front, LandUnit* army);
  // The fronts canceled, their provinces let go.
  void DropFronts();
  bool IsMilitaryControlled() const;
  // A missing or inactive minister is made anew; an old one gives its units back first.
  void EnsureTransportMinister();
  // A fleet with transports goes to the minister; false when it does not take it.
  bool PassFleetToTransportMinister(NavalUnit* fleet);
  // The admiral, made after the transport minister; a new one when none is active.
  void EnsureAdmiral();
  // A fleet with ships and no transport goes to the admiral; true when it took it.
  bool PassFleetToAdmiral(NavalUnit* fleet);
  // Ended and deleted here: a deactivated King leaves no minister behind.
  void DropTransportMinister();
  float PoolOfKind(int kind) const;
  void TakeProvinces();
  void CreateEconomyMinisters();
  void CreateGarrison();

  List<Unit*> expeditionaryUnits;
  List<Front*> fronts;  // not owned: the fronts are children
  int32_t landDivisionTotal = 0;
  int32_t expeditionaryWeight = 0;
  int32_t runningInvasions = 0;
  std::vector<CountryValue> countryValues;
  List<ResourceRequest*> requestQueues[kRequestKinds];  // owned
  List<CAIPlan*> holders[kRequestKinds];
  uint8_t reallocating = 0;
  float money = 0.0f;
  float pool2 = 0.0f;
  float manpower = 0.0f;
  float pool3 = 0.0f;
  float pool4 = 0.0f;
  List<LandUnit*> armies;
  List<NavalUnit*> fleets;
  List<AirUnit*> airUnits;
  List<Province*> provinces;
  List<CAIMinister*> generals;
  uint8_t reviewPending[kRequestKinds] = {};
  // A war a saved game was running waits for the first tick: the game read back then saves the
  // same until its clock has run.
  uint8_t replayedWar = 0;
  // Set while activation takes over the armies of a saved game.
  uint8_t adoptingSavedArmies = 0;
  // Units lent by the last sharing of forces: their change of control is still on its way,
  // so turning units over must not lend them again.
  std::vector<TypedId> lentUnits;
  KingMapMemory mapMemory;
  // Room for the provinces of the theatre whose fronts are being built.
  std::vector<Province*> theatreScratch;
  Researcher* researcher = nullptr;            // a child
  ForeignMinister* foreignMinister = nullptr;  // a child
  ProductionAgent* productionAgent = nullptr;  // a child
  Trader* trader = nullptr;                    // a child
  AirMarshal* airMarshal = nullptr;            // a child
  Admiral* admiral = nullptr;                  // a child
  Garrison* garrison = nullptr;                // a child
  TypedId transportMinisterId;
  // The minister is asked for many times an hour: what the last lookup found under which id,
  // and its type test's answer. The registry is still asked; only the test is skipped while it
  // finds the same object under the same id (agent ids are not given twice while the King lives).
  mutable const IdentifiedObject* transportMinisterFound = nullptr;
  mutable TypedId transportMinisterFoundId;
  mutable AITransportMinister* transportMinisterCast = nullptr;
};
