#pragma once
// A nation. Its identity is the fixed id (3, country index); countries are never registered.
#include <cstdint>
#include <string>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/OwningList.h"
#include "country/DomesticPolicy.h"
#include "country/UpgradeTemplates.h"
#include "rules/Relation.h"

class CountryGroup;
class Development;
class DivisionModel;
class Peace;
class Unit;
struct TradeRecord;

inline constexpr int32_t kCountryCount = 284;
// The rebel country: at war with everyone.
inline constexpr uint32_t kRebelCountry = 283;
inline constexpr int32_t kMinisterCategoryCount = 10;

class Country : public FixedIdObject {
 public:
  explicit Country(uint32_t index);
  ~Country() override;

  uint32_t GetIndex() const { return typedId.id; }

  // Controller kind 1 in the country controller table.
  bool IsLocalPlayer() const;
  virtual bool IsComputerControlled() const { return false; }
  bool IsAtWar() const { return relations.IsAtWar(); }
  bool IsAtWarWith(uint32_t country) const;
  bool IsAllied(uint32_t country) const { return country < kCountryCount && allies[country] != 0; }
  bool CanRedeployUnit(Unit* unit) const;
  // Supplies and oil for sixty hours of the units' divisions.
  float GetSupplyNeed(const List<Unit*>& list) const;
  float GetFuelNeed(const List<Unit*>& list) const;
  // The capital while the country controls it, else the replacement capital.
  uint32_t GetSupplyCapital() const;
  // Stores the alliance and marks every member in the ally array.
  void SetAlliance(CountryGroup* group);
  // The id of the country's alliance; 0 without one.
  uint32_t GetAllianceIdValue() const;
  bool IsSameParentNation(uint32_t country) const;
  // The bitmap of the country's shield, four frames side by side.
  std::string GetShieldFile() const;
  // Both return the new total.
  float AddVictoryPoints(float amount);
  float SubtractVictoryPoints(float amount);
  bool HasAuthority(uint32_t, uint32_t) const;
  // The factor the category's minister gives: category 0 (oil) 1.1 with the trait, else 1.0.
  float GetMinisterFactor(int32_t category) const;
  // Never below 0.01.
  void SetPeaceProductionFactor(float factor) { peaceProductionFactor = factor < 0.01f ? 0.01f : factor; }
  float GetPeaceProductionFactor() const { return peaceProductionFactor; }

  // Diplomatic state changes, run by the handlers of executing events on every machine.
  void MakePeaceWith(uint32_t other);
  void BeginWarWith(uint32_t enemy);

  // Requests: each builds its event and posts it the way the request needs.
  Unit* PostLoadOnShip(Unit* army);
  Unit* PostLoadParatroopers(Unit* landUnit);
  bool PostSetUnitControl(Unit* unit, Country* newController);
  int PostReturnUnitControl(Unit* unit);
  bool PostRedeployUnit(Unit* unit, uint16_t province);
  void PostMergeRequest(const List<Unit*>& units);
  void PostStartOffensive(const List<Unit*>& units);
  int PostPrioUnit(Unit* unit);
  int PostCanUpgradeUnit(Unit* unit);
  int PostCanReinforceUnit(Unit* unit);
  int PostCreateArmy(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name);
  int PostCreateAir(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name);
  int PostCreateFleet(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name);

  int PostChangePolicyRequest(uint32_t slider, uint32_t value);
  void PostInvestmentChangeRequest(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
  int PostStartDevelopment(const Development& order);
  int PostStartDevelopmentOrder(const Development& order);
  int PostStartBrigadeDevelopment(const Development& order, uint8_t brigadeModel);
  int PostStartBuildingDevelopment(const Development& order);
  int PostStartConvoyDevelopment(const Development& order);
  int PostDeployDevelopment(const Development& order, uint32_t province, Unit* target, const TypedId& division);
  int PostDeployToPool(const Development& order);
  int PostPrioProject(const TypedId& project);
  int PostStartProject(const TypedId& team, const TypedId& technology);
  int PostActivateTeam(const TypedId& team, uint32_t value);
  void PostCreateConvoy(const TypedId& convoy, uint32_t startProvince, uint32_t endProvince, uint32_t value1,
                        uint32_t value2, uint8_t flag);
  int PostChangeMinister(uint32_t position, const TypedId& minister, uint8_t flag);
  void PostAddMinister(uint32_t position, const TypedId& minister);
  int PostPastElection(uint32_t value);

  int PostDiplomaticAction(uint32_t action, uint32_t reply, uint32_t target, uint32_t valueA, uint32_t valueB,
                           const TypedId& object);
  void PostAssumeMilitaryControl(uint32_t target);
  void PostAssumeMilitaryControlRefusal(uint32_t target);
  void PostCancelMilitaryControl(uint32_t target);
  void PostDemandTerritory(uint32_t demanding);
  void PostDemandTerritoryRefusal(uint32_t demanding);
  int PostDiplomaticMessage(uint32_t addressed, const TradeRecord& record);
  int PostTradeAcceptance(uint32_t proposer, const TradeRecord& record);
  int PostTradeRefusal(uint32_t proposer, const TradeRecord& record);
  int PostDiplomaticEvent(uint32_t proposer);
  int PostNonAggressionRefusal(uint32_t proposer);
  int PostSetupWarRequest(uint32_t target);
  int PostCreateAlliance(uint32_t target, uint8_t byteValue, uint32_t value);
  int PostInviteAllianceRequest(const TypedId& alliance, uint32_t target);
  int PostAskJoinAllianceRequest(const TypedId& alliance);
  int PostLeaveAllianceRequest(const TypedId& alliance, uint8_t flag);
  int PostDestroyAllianceRequest(const TypedId& alliance, uint8_t flag);
  int PostBanFromAllianceRequest(const TypedId& alliance, uint32_t target);
  int PostJoinAllianceRequest(const TypedId& alliance, uint32_t inviting);
  int PostAcceptJoinAllianceRequest(const TypedId& alliance, uint32_t asking);
  int PostDeclineAllianceOfferRequest(const TypedId& alliance, uint32_t inviting);
  int PostDeclineAllianceJoinRequest(const TypedId& alliance, uint32_t asking);
  int PostOfferAnnexationRequest(uint32_t target);
  int PostSetAnnexationRequest(uint32_t offering);
  int PostDeclineAnnexationRequest(uint32_t offering);
  int PostInsultRequest(uint32_t target);
  int PostWarningRequest(uint32_t target);
  int PostGuaranteeRequest(uint32_t target);
  int PostClaimThroneRequest(uint32_t target);
  int PostOfferMilitaryAccessRequest(uint32_t target);
  int PostAcceptMilitaryAccessRequest(uint32_t target);
  int PostDeclineMilitaryAccessRequest(uint32_t target);
  int PostCancelMilitaryAccessRequest(uint32_t target);
  int PostRevokeMilitaryAccessRequest(uint32_t target);
  int PostLiberateVassal(uint32_t target, uint8_t byte22, uint8_t byte23, uint8_t byte24);
  int PostPeaceOfferRequest(const Peace& offer);
  int PostAcceptPeaceRequest(uint32_t proposer, const TypedId& offer);
  int PostDeclinePeaceRequest(uint32_t proposer, const TypedId& offer);

  CountryGroup* alliance = nullptr;
  uint8_t allies[kCountryCount] = {};  // members of the alliance
  RelationTable relations;
  List<Unit*> units;                   // not owned
  List<uint32_t> controlledProvinces;  // province ids
  List<uint32_t> ownedProvinces;       // province ids
  List<uint32_t> nationalProvinces;    // province ids: the country's core
  DomesticPolicy* policy;              // owned
  float industrialModifier = 1.0f;     // changed by the industrial-modifier event
  // Set per minister category when the minister has the trait that raises the category.
  uint8_t ministerTrait[kMinisterCategoryCount] = {};
  float victoryPoints = 0.0f;
  GameDate lastPeace[kCountryCount];           // the last peace with each country
  uint8_t dontWantExpForces[kCountryCount] = {};  // a war with the country clears it
  uint8_t annexationPending = 0;  // keeps the country's provinces from being handed back or annexed
  uint32_t parent = 0;            // the parent nation's index; 0 when none
  uint32_t capital = 0;
  uint32_t replacementCapital = 0;

  // ---- What the divisions ask of their country: models, upgrade templates and the
  // organisation factors.
  // The model of the type's list at that position; the first past the end; none for a type
  // outside 0..30.
  DivisionModel* GetUnitModel(int32_t type, int32_t modelNumber) const;
  // The same for brigades; 65535 asks for the best model of the type.
  DivisionModel* GetBrigadeModelRecord(int32_t brigadeType, int32_t modelNumber) const;
  DivisionModel* GetDivisionUpgradeTemplate(int32_t type) const { return upgradeTemplates.GetDivisionTemplate(type); }
  DivisionModel* GetBrigadeUpgradeTemplate(int32_t type) const { return upgradeTemplates.GetBrigadeTemplate(type); }
  // 0.9 when the minister in cabinet position 0 has personality 60, else 1.0.
  float GetCabinetOrgFactor() const;
  // 1.2 with personality 36 in position 6, then -0.05 for 58 or +0.05 for 64 in position 0;
  // at least 0.01.
  float GetOrganisationRegainFactor() const;

  UpgradeTemplates upgradeTemplates;
  // PENDING(ministers): the personality id of each cabinet post's minister; 0 while vacant.
  int32_t cabinetPersonality[kMinisterCategoryCount] = {};
  int32_t nuclearWeapons = 0;  // loading a bomber takes one, unloading gives it back
  // PENDING(technology): raised by technology; the province window shows it for anti-air.
  float antiAirEfficiency = 0.0f;
  // ---- end of the divisions' block.

 private:
  int PostDiplomaticRequest(uint16_t type, uint32_t target);

  float peaceProductionFactor = 1.0f;
};

// The countries in play, indexed by country index; none where no country exists.
// Who leads each country, by country index: 0 the computer, 1 the local human player.
extern uint32_t CountryControllerTable[kCountryCount];

extern Country* CountryTable[kCountryCount];

// The country of an index; none where no country exists or the index lies outside the table.
Country* GetCountryByIndex(int32_t index);

// Every country of the running game in the order created; none before a game is loaded.
// Broadcasts that the game screen did not take are offered from the last to the first.
extern OwningList<Country>* CountryList;
