#pragma once
// A nation. Its identity is the fixed id (3, country index); countries are never registered.
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameDate.h"
#include "core/IdListIndex.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"
#include "core/OwningList.h"
#include "core/RecentValues.h"
#include "country/BaseVictoryPoints.h"
#include "country/BorderStatisticsStamp.h"
#include "country/BuildFigureMemo.h"
#include "country/CapitalReachMemo.h"
#include "country/CountryHandlers.h"
#include "country/CountryTable.h"
#include "country/ModelPictures.h"
#include "country/ProductionPassIndex.h"
#include "country/ReportingFlags.h"
#include "country/UpgradeTemplates.h"
#include "data/DomesticPolicy.h"
#include "military/Leader.h"
#include "rules/Relation.h"
#include "rules/ResourceBundle.h"

class AIObject;
class CountryController;
class Sprite;
class TechApplication;
class AIPreferences;
class AirMarshalPrefs;
class Area;
class AreaGroup;
class CKQEvent;
class CountryArea;
class Province;
class CountryGroup;
class Development;
class Division;
class DivisionModel;
class Drawable;
class Leader;
class Minister;
class Palette;
class Peace;
class Province;
class RegisteredObject;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;
class Treaty;
class RevoltDefinition;
class Unit;
class UnitGroup;
class LandUnit;
class NavalUnit;
class AirUnit;
class Convoy;
class UnitList;
struct TradeRecord;
struct Deal;
struct CombatValue;

// A minister on a candidate or shadow list, freed with the country.
struct MinisterRecord {
  TypedId minister;
  uint32_t position = 0;  // cabinet position 0..9
};

// The display name is the NamedObject's; the identity {3, index} the FixedIdObject's.
class Country : public FixedIdObject, public NamedObject {
 public:
  explicit Country(uint32_t index);
  ~Country() override;
  Country(const Country&) = delete;
  Country& operator=(const Country&) = delete;

  uint32_t GetIndex() const { return typedId.id; }

  // --- Class family and dispatch ---
  // One switch from the event type to its handler; the rest goes to the units, then to the
  // relation table. 0: every country must see the event; 3: used up.
  int HandleEvent(CKQEvent* event) override;
  // The default delivery on its own, for the handlers that pass their event on afterwards:
  // the relation table's result.
  int ForwardEventToMember(CKQEvent* event);
  // The country's event entry: its controller sees the event first (CountryController::Receive),
  // else it goes straight to Dispatch.
  // The one switch from the event type to its handler, with the controller's calls around the
  // handlers it answers, then the units and the relation table.
  int Dispatch(CKQEvent* event);
  // Whoever leads the country (null: nobody on this machine); made with the country by its
  // controller kind, deleted first when the country goes.
  CountryController* GetCountryController() const { return controller_.get(); }
  void SetCountryController(std::unique_ptr<CountryController> controller);
  // The controller's life cycle (CountryController.h); nothing without one.
  void DetachAI();
  int StartAI();
  void DestroyAI();
  // The computer-run country's top agent (null for every other country, and once it is gone),
  // and whether it is there.
  AIObject* GetKingAgent() const;
  // A computer-led country's air marshal regroups its wings after the preferences changed.
  void UpdateAirOob();
  bool IsKingPresent() const;
  // The first country holding military control over this one is a player's (index 0 counts
  // as one): the computer opponent then leaves its forces alone.
  bool IsUnderPlayerMilitaryControl() const;
  // A civil war broke out here: the computer-run country lets its King react.
  void NoteCivilWar();
  void OnInterfaceRefresh();
  // The tracked objects are the control areas; the controller hears of each change after it.
  void AddTrackedObject(const void* object);
  void RemoveTrackedObject(const void* object);
  void AddTrackedObject2(const void* object);
  void RemoveTrackedObject2(const void* object) { tracked_objects2.Remove(object); }
#define QOR_DECLARE_HANDLER(name, result) int name(CKQEvent* event);
  QOR_COUNTRY_HANDLERS(QOR_DECLARE_HANDLER)
#undef QOR_DECLARE_HANDLER
  // Executes SET_SEND_DATE (167) for this country with the date seven days ahead and the
  // value, then the event, each at once here and on the network.
  void PostWithSendDate(CKQEvent* event, uint32_t value);
  void OnUnitReleased(Unit* unit);
  void OnDiplomacyChanged() {}
  // ---- War and diplomacy: a trade this computer-run country offered was declined.
  void NoteDeclinedDeal(uint32_t partner);

  // --- Scenario and saved-game record (CountryRecord.cpp) ---
  // The rest of a country block after its tag, up to and including the closing brace.
  // `made`: the block has just made the country, so its preferences are still the defaults.
  int32_t Load(ScriptReader& reader, bool made = false);
  // The country block, tag first; the caller holds it.
  ScriptBlockNode* ToScriptNode() const;
  // The twelve military tables of the record (upgrade ... modifiers).
  // LoadMilitaryTable reads the block of reader.key when it names one and says whether it did;
  // SaveMilitaryTables appends the twelve blocks in their written order.
  bool LoadMilitaryTable(ScriptReader& reader);
  void SaveMilitaryTables(ScriptChildSink& block) const;
  // Called once a country section has been read.
  void OnLoaded() {}
  // Binds the preference file "ai\name" (only on the machine with authority); an empty
  // name chooses one by tag and year.
  void LoadAIFile(const char* name);
  // Reads db\leaders\leaders<tag> into the leader table through the reader, whose own file
  // it gets back; the leaders read become this country's. 0 without such a file.
  int32_t LoadLeadersFile(ScriptReader& reader);
  void ChooseAIFile();
  // A scalar key of the block read into its field; false when the key is none of them.
  bool LoadScalarKey(ScriptReader& reader);
  // What one block's reading remembers until its closing brace (CountryRecordLists.cpp).
  struct RecordLoadState {
    bool madeHere = false;  // the preferences are the defaults until the first ai key
    bool hadAI = false;
    bool hadLeaderTable = false;
    List<TypedId> dormantLeaders;
  };
  // The object, list and province keys of the block: false when the key is none of them.
  bool LoadRecordListKey(ScriptReader& reader, RecordLoadState& state);
  // The steps when the block's closing brace is read.
  void FinishRecordLoad(ScriptReader& reader, RecordLoadState& state);
  // Leaders, ministers, government positions, research teams and slots.
  void SaveRecordPeople(ScriptChildSink& block) const;
  // Province and technology lists, projects, leader table, units, convoys, divisions,
  // orders, dates and espionage.
  void SaveRecordLists(ScriptChildSink& block) const;

  // The 31 division and 27 brigade value records, zeroed, and the types' active flags.
  void InitUnitValues();
  void SetMinister(uint32_t position, const TypedId& minister);
  List<TypedId>* GetDormantMinisters() { return &dormant_ministers; }
  List<TypedId>* GetBlueprints() { return &blueprints; }
  List<TypedId>* GetKnownTechs() { return &known_techs; }
  List<TypedId>* GetDeactivatedTechs() { return &deactivated_techs; }
  // --- Research (CountryResearch.cpp) ---
  // The team in a research slot; the slot number is clamped to 0..4.
  TypedId GetResearchTeam(int32_t slot) const;
  // The research factor for a technology category.
  float GetResearchCategoryModifier(uint32_t category) const;
  // The level of the first reactor or test site in its provinces; 0 when none.
  int32_t GetNuclearReactorLevel() const;
  int32_t GetRocketTestSiteLevel() const;
  // How large its reactor may grow, and whether it may build escorts.
  int32_t GetNuclearReactorAllowance() const { return max_reactor_size; }
  bool CanBuildEscorts() const { return allow_convoy_escorts != 0; }
  // Without a clamp.
  void AddMoney(float amount) { money += amount; }
  // The capital field, without a fallback.
  uint32_t GetCapital() const { return capital; }

  // Controller kind 1 in the country controller table.
  bool IsLocalPlayer() const;
  bool IsComputerControlled() const;
  // Led by the computer as every machine sees it (controller kinds 0 and 5): the model's own
  // state follows this, since only the machine with authority holds the computer's classes.
  bool IsComputerLed() const;
  bool IsAtWar() const { return relations.IsAtWar(); }
  // Deletes one of the country's units, leaving its figure a while as a death marker.
  void DeleteUnit(Unit* unit);
  bool IsAtWarWith(uint32_t country) const;
  // Its own id, a granted access, its master or its puppet.
  bool HasMilitaryAccessTo(uint32_t country) const;
  // May the country's units enter the province. The path search passes flag 0; no rule
  // reads it.
  bool CanEnterProvince(const Province* province, int32_t flag = 0) const;
  // The step-time factor of a mission type (1 outside the table).
  float GetMissionEfficiency(uint32_t type) const;
  bool IsAllied(uint32_t country) const { return country < kCountryCount && allies[country] != 0; }
  // Supplies and oil for sixty hours of the units' divisions.
  float GetSupplyNeed(const List<Unit*>& list) const;
  float GetFuelNeed(const List<Unit*>& list) const;
  // The capital while the country controls it, else the replacement capital.
  uint32_t GetSupplyCapital() const;
  // Areas, groups and supply (CountryAreas.cpp).
  // Appends unless listed / removes, in the list of groups holding the country's areas.
  void AddAreaGroup(AreaGroup* group);
  void RemoveAreaGroup(AreaGroup* group);
  // The control area of the supply capital; none without one.
  CountryArea* GetCapitalArea() const;
  bool IsMajorPower() const;
  // Some country holds military control of this one.
  bool HasAnyReportingFlag() const;
  // The other country is a member of this country's alliance.
  bool GetRelationFlag37(uint32_t country) const;
  // The province from which this country supplies the province for the other country (this
  // one when null): 0 when none. Areas already in the visited list are not searched again.
  uint32_t FindSupplyHub(const Province* province, List<Area*>& visited, const Country* other = nullptr) const;
  // May the item be built, or the division be deployed, in the province (CountryDeploy.cpp).
  // The unit is the one to receive a brigade; a deploy test forgets a pool entry's place
  // once it can no longer be entered.
  bool CanBuildInProvince(const Development* item, uint32_t province, const Unit* unit) const;
  bool CanDeployInProvince(Division* division, uint32_t province, const Unit* unit) const;
  // The country's supply network reaches the province (CountrySupply.cpp).
  bool IsProvinceSupplied(uint32_t province) const;
  // Stores the alliance and marks every member in the ally array; other marks stay. None
  // clears every mark.
  void SetAlliance(CountryGroup* group);
  // Moves on with every country's change of alliance.
  static uint32_t GetAllianceEpoch() { return allianceEpoch; }
  // The id of the country's alliance; 0 without one.
  uint32_t GetAllianceIdValue() const;
  bool IsSameParentNation(uint32_t country) const;
  // The bitmap of the country's shield, four frames side by side.
  std::string GetShieldFile() const { return GetShieldFile(GetIndex()); }
  // Both return the new total.
  float AddVictoryPoints(float amount);
  float SubtractVictoryPoints(float amount);
  bool HasAuthority(uint32_t, uint32_t) const;
  // Category 0 (oil): the resource production modifier of oil; 1.0 for the others.
  float GetMinisterFactor(int32_t category) const;
  // The minister in a cabinet position 0..9; none when vacant.
  Minister* GetMinister(int32_t position) const;
  // The policy and action-cost modifiers under their older names.
  float GetBelligerenceMultiplier() const;
  float GetDiplomaticModifier(int32_t action, bool sameGroup, bool smallTarget) const;
  // Never below 0.01.
  void SetPeaceProductionFactor(float factor) { peacetime_ic_mod = factor < 0.01f ? 0.01f : factor; }
  float GetPeaceProductionFactor() const { return peacetime_ic_mod; }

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
  // A new unit on every machine, made at once; `queued`: behind the event being processed, as
  // the other machines make it (returns 0 then).
  int PostCreateArmy(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name,
                     bool queued = false);
  int PostCreateAir(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name,
                    bool queued = false);
  int PostCreateFleet(const TypedId& unit, uint32_t province, const TypedId& leader, const char* name,
                      bool queued = false);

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

  // The stockpile of a resource kind (0 oil, 1 energy, 2 metal, 3 rare materials, 4 money,
  // 5 supplies); 0 for any other kind.
  float GetStockpile(int32_t kind) const;
  // Adds to a stockpile; all but money stay at 0 or above. Other kinds change nothing.
  void AddToStockpile(int32_t kind, float amount);
  // The stock adders a province change uses; none falls below 0.
  void AddSupplies(float amount) { AddToStockpile(5, amount); }
  void AddOil(float amount) { AddToStockpile(0, amount); }
  void AddRareMaterials(float amount) { AddToStockpile(3, amount); }
  void AddMetal(float amount) { AddToStockpile(2, amount); }
  void AddEnergy(float amount) { AddToStockpile(1, amount); }
  // Belligerence never falls below 0.
  void AddBelligerence(float amount);
  // The index of the country's master; 0 when it is no puppet.
  uint32_t GetMasterIndex() const { return relations.master; }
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
  // Refuses the other country's expeditionary forces, or takes them again: the flag is
  // inverted on every machine at once.
  int PostRefuseExpeditionaryForces(uint32_t other);
  int PostAcceptPeaceRequest(uint32_t proposer, const TypedId& offer);
  int PostDeclinePeaceRequest(uint32_t proposer, const TypedId& offer);

  // --- The record, in the order of the country block ---
  uint8_t convoy_replan = 1;  // the hour handler re-plans the convoys and clears it
  char tag[257] = {};         // "GER"
  Palette* counter_palette;   // not owned: shared by name
  AIPreferences* ai_preferences;  // owned
  char ai_file[256] = "minor_default.ai";
  float coastal_ratio = 0.0f;
  float dissent = 0.0f;
  float nuke_dissent = 0.0f;  // the part of the dissent nuclear strikes caused
  DomesticPolicy* policy;     // owned
  float peacetime_ic_mod = 1.0f;  // never below 0.01 through SetPeaceProductionFactor
  uint32_t vp_rank = 0;
  uint8_t annexation_pending = 0;  // keeps the country's provinces from being handed back or annexed
  TypedId ministers[kCabinetPositions];
  List<uint32_t> past_elections;
  List<MinisterRecord*> minister_pool;  // owned records
  List<MinisterRecord*> shadow_ministers[5];  // owned records
  List<TypedId> dormant_ministers;
  uint32_t per_country_value[kCountryCount] = {};  // spies in each country, 0..10
  uint8_t allies[kCountryCount] = {};  // members of the alliance: the agents there are inactive
  char spy_message[1024] = {};
  GameDate lastpeace;
  RelationTable relations;
  Sprite* shield_sprites = nullptr;  // an owned pair; the first shows the country's shield
  GameDate diplomatic_dates[kCountryCount];
  GameDate spy_report_dates[kCountryCount];
  GameDate war_dates[kCountryCount];  // the last peace or war with each country
  GameDate war_date;
  float belligerence = 0.0f;
  float revolt_modifier = 0.0f;   // added to a province's base revolt risk
  float anti_partisan = 1.0f;     // weight of anti-partisan duty against revolt
  CountryGroup* alliance = nullptr;
  uint8_t claims[kCountryCount] = {};
  ReportingFlags<kCountryCount> military_control;  // a war with the country clears it
  Drawable* flag_image = nullptr;                 // owned; made by CreateCountry
  List<TypedId> known_techs;
  List<TypedId> blueprints;
  List<TypedId> deactivated_techs;
  List<TypedId> inventions;
  List<RegisteredObject*> research_projects;  // owned, in priority order
  List<RegisteredObject*> research_teams;     // the global team list owns those it holds
  TypedId team_slots[5];
  uint8_t enabled_tasks[kMissionIds] = {};
  float army_detection = 40.0f;
  float enemy_army_detection = 80.0f;
  float air_surprise = 1.0f, land_surprise = 1.0f, naval_surprise = 1.0f;
  float intelligence = 50.0f, enemy_intelligence = 50.0f;
  int32_t max_amphib_mod = 3;
  float energy_to_oil = 0.0f, oil_to_rare_materials = 0.0f;
  float industrial_modifier = 1.0f;  // changed by the industrial-modifier event
  float supply_modifier = 0.0f;
  float relative_manpower = 0.9f;
  float AA_efficiency = 0.1f;  // anti-air guns' factor, shown in the province window
  int32_t minisub_bonus = 1;
  int32_t revolt = 0;
  ResourceBundle free;  // offmap production added every day
  int32_t transports_in_use = 0;
  float consumer = 0.4f, production = 0.2f, supply = 0.4f, reinforcement = 0.0f, upgrading = 0.0f;
  int32_t revoltrisk = 0;
  GameDate revoltriskdate;
  int32_t ic = 0;
  float ic_minister_part = 0.0f, ic_dissent_part = 0.0f, ic_policy_part = 0.0f, ic_resource_part = 0.0f,
        ic_tech_part = 0.0f, ic_difficulty_part = 0.0f, ic_peacetime_part = 0.0f;
  float money_on_research = 0.0f;
  GameDate research_day;  // the day the research step last posted belongs to
  int32_t gross_ic = 0;
  float raw_production[4] = {};  // oil, metal, energy, rare materials
  int32_t tc = 0, tc_used = 0;
  int32_t extra_tc = 0;
  float tc_supply_part = 0.0f, tc_occupied_part = 0.0f, tc_undeployed_part = 0.0f, tc_partisans_part = 0.0f,
        tc_bases_part = 0.0f, tc_developments_part = 0.0f;
  float ic_energy_used = 0.0f, ic_rare_used = 0.0f, ic_metal_used = 0.0f;
  float supplies_used_home = 0.0f, oil_used_home = 0.0f, supplies_used_own = 0.0f, oil_used_own = 0.0f,
        oil_used_allied = 0.0f, supplies_used_allied = 0.0f, supplies_consumed = 0.0f;
  float oil = 0.0f, metal = 0.0f, energy = 0.0f, rare_materials = 0.0f, supplies = 0.0f, money = 0.0f;
  float manpower = 10.0f;
  float plan_limit = 0.0f;
  float previous_stockpiles[7] = {};  // oil, metal, energy, rare materials, supplies, money, manpower
  float supplies_need = 0.0f;
  float reinforcement_need = 0.0f;
  float reinforcement_manpower_need = 0.0f, reinforcement_manpower_used = 0.0f;
  float upgrade_need = 0.0f;
  int32_t upgrade_count = 0, brigade_upgrade_count = 0;
  float net_province_ic = 1.0f;
  float transports = 0.0f, escorts = 0.0f;
  RecentValues<30> inflow_history[kResourceKinds];  // the last 30 daily inflows
  float res_produced[kResourceKinds] = {}, res_convoy_in[kResourceKinds] = {}, res_convoy_out[kResourceKinds] = {},
        res_trade_out[kResourceKinds] = {}, res_trade_in[kResourceKinds] = {}, res_converted[kResourceKinds] = {},
        res_from_puppets[kResourceKinds] = {}, res_to_master[kResourceKinds] = {},
        res_reserved[kResourceKinds] = {}, res_ic_planned[kResourceKinds] = {};
  float res_trade_handed[kResourceKinds] = {};  // handed over by trade agreements today
  List<RegisteredObject*> convoys;        // owned
  List<Development*> developments;        // owned, in priority order
  float trade_needs[kResourceKinds] = {};
  uint8_t wants_to_buy = 0, can_sell = 0;
  uint8_t god_mode = 0;
  uint32_t division_count[kDivisionTypes] = {};
  List<Unit*> units;  // not owned yet: the unit code still deletes its units
  List<Division*> division_pool;  // owned
  ModelPictures model_pictures;  // [type][model]: models 0..9 of each type
  uint8_t can_upgrade_brigade_type[kBrigadeTypes];
  uint8_t can_upgrade_unit_type[kDivisionTypes];
  int32_t nuke = 0;
  GameDate nukedate;
  // attritionlosses, combatlosses and disbandlosses hold no data: empty blocks in the files.
  DivisionModel* division_values[kDivisionTypes] = {};  // owned
  DivisionModel* brigade_values[kBrigadeTypes] = {};    // owned
  uint8_t division_type_active[kDivisionTypes] = {};
  uint8_t brigade_type_active[kBrigadeTypes] = {};
  List<int32_t> division_models[kDivisionTypes];
  List<int32_t> brigade_models[kBrigadeTypes];
  List<int32_t> scrapped_division_models[kDivisionTypes];
  List<int32_t> scrapped_brigade_models[kBrigadeTypes];
  int16_t unit_values[kDivisionTypes][kUnitValueCount] = {};  // signed percentages, from the game's table
  // counterattack, assault, encirclement, ambush, delay, tactical withdrawal, breakthrough
  float combat_event_chances[7];
  float hq_supply_eff = 0.01f;
  float sce_frequency = 1.0f;
  float land_fort_eff = 1.0f, coast_fort_eff = 1.0f;
  float convoy_def_eff = 0.0f;
  float ground_def_eff = 0.8f;
  int32_t carrier_level = 0;
  uint8_t allow_dig_in = 0, allow_convoy_escorts = 0, abomb_production = 0;
  int32_t max_reactor_size = 1;
  float nuke_damage = 1.0f;
  uint8_t missile_carrier = 0, nuclear_carrier = 0, double_nuke_prod = 0;
  uint8_t allowed_buildings[kBuildingKinds] = {};
  float building_prod_mod[kBuildingKinds];
  float convoy_prod_mod = 1.0f;
  float escort_prod_mod = 1.0f;
  // By mission type; the efficiency event keeps them within 0.05 .. 10.
  float task_efficiency[kMissionIds] = {};
  float max_positioning[kDivisionTypes];
  float min_positioning[kDivisionTypes];
  float tc_mod = 1.0f, tc_occupied_mod = 1.0f, attrition_mod = 1.0f, trickleback_mod = 1.0f, supply_dist_mod = 1.0f,
        repair_mod = 1.0f, research_mod = 1.0f, radar_eff = 1.0f;
  uint8_t gas_attack = 0, gas_protection = 0;
  List<const void*> tracked_objects;   // the country's control areas (CountryArea)
  List<AreaGroup*> area_groups;         // the groups holding its areas, each once
  List<const void*> tracked_objects2;  // objects holding the areas supplies travel through
  List<uint32_t> owned_provinces;       // province ids
  List<uint32_t> controlled_provinces;  // province ids
  List<uint32_t> national_provinces;    // province ids: the country's core
  // Whether a province id is one of the national provinces, as the list's Contains answers.
  // The names of the national provinces the holder owns, each as "PEACEPROV", joined by ", "
  // with "INVAND" before the last.
  std::string FormatNationalProvincesHeldBy(const Country& holder) const;
  bool HasNationalProvince(uint32_t id) const { return national_index.Contains(national_provinces, id); }
  uint8_t neighbours[kCountryCount] = {};
  float border_share[kCountryCount] = {};
  float capital_distance[kCountryCount] = {};
  float per_country_factor[kCountryCount];  // how well this country reaches each, 0..1
  List<uint32_t> per_country_lists[kCountryCount];  // cached sea routes, province ids
  uint32_t capital = 0;
  uint8_t annexed = 0;
  uint32_t port_count = 0, naval_base_count = 0, air_base_count = 0;
  uint32_t current_capital = 0;  // the capital in use while the real one is lost
  LeaderTable leaders;           // owned; a leader taken into a unit's command leaves it
  float victory_points = 0.0f;
  BaseVictoryPoints base_vp{this};
  List<DatedId> archived_game_events;
  uint8_t spy_friendly[kCountryCount] = {};
  float land_strength = 0.1f, naval_strength = 0.1f, air_strength = 0.1f;
  GameDate air_base_cache_date;
  // What the air bases were taken from, beside the date they are asked with: the border epoch
  // (0: never taken) and the controlled provinces' version.
  uint32_t air_base_cache_epoch = 0;
  uint64_t air_base_cache_provinces = 0;
  List<uint32_t> air_base_cache;
  uint32_t regular_id = 0;  // the parent nation of a civil-war offshoot; 0 when none
  int32_t intrinsic_gov_type = 4;
  uint8_t dont_want_exp_forces[kCountryCount] = {};
  List<Treaty*> trade_treaties;

  // ---- What the divisions ask of their country: models, upgrade templates and the
  // organisation factors.
  // The model of the type's list at that position; the first past the end; none for a type
  // outside 0..30.
  DivisionModel* GetUnitModel(int32_t type, int32_t modelNumber) const;
  // The same for brigades; 65535 asks for the best model of the type.
  DivisionModel* GetBrigadeModelRecord(int32_t brigadeType, int32_t modelNumber) const;
  DivisionModel* GetDivisionUpgradeTemplate(int32_t type) const { return upgradeTemplates.GetDivisionTemplate(type); }
  DivisionModel* GetBrigadeUpgradeTemplate(int32_t type) const { return upgradeTemplates.GetBrigadeTemplate(type); }
  // The organisation and supply-use modifiers under their older names.
  float GetCabinetOrgFactor() const;
  float GetOrganisationRegainFactor() const;

  // ---- Queries (CountryQueries.cpp): plain reads, nothing allocated.
  bool IsAlliedWith(uint32_t country) const { return country < kCountryCount && relations.Get(country).allied; }
  // Only while this machine's own player slot holds the country (or no session is active).
  bool IsLocalPlayerInControl() const;
  // The local player holds military control of this country.
  bool IsReportingToPlayer() const;
  // The capital, the first owned province when unset, 399 without provinces.
  int32_t EnsureCapital();
  // The first owned and controlled province with a port; 0 when none.
  uint32_t FindFirstNavalBase() const;
  // By the index's tag; a god-mode country shows the god-mode shield.
  static std::string GetShieldFile(uint32_t index);
  static std::string GetFlagFile(uint32_t index);
  void SetTag(const char* text);
  void SetResearchTeam(int32_t slot, const TypedId& id);
  int32_t GetIC() const { return ic; }
  // Capacity over capacity in use plus the extra demand; at most 1.
  double GetTransportRatio(uint32_t extraDemand) const;
  // Shots a province's anti-aircraft guns fire per level.
  float GetAntiAirFactor() const { return AA_efficiency; }
  // Divides attrition; never below 0.01.
  float GetAttritionModifier() const { return attrition_mod < 0.01f ? 0.01f : attrition_mod; }
  float GetProductionICInUse() const;
  int32_t GetFreeIC() const;
  // The day's measures of reinforcement and upgrading: the IC per day each would take, the
  // manpower full reinforcement would use, and the divisions and brigades with a model to
  // upgrade to.
  float GetReinforcementNeed() const { return reinforcement_need; }
  float GetReinforcementDemand() const { return reinforcement_manpower_need; }
  float GetUpgradeNeed() const { return upgrade_need; }
  void GetUpgradeCounts(int32_t& divisions, int32_t& brigades) const {
    divisions = upgrade_count;
    brigades = brigade_upgrade_count;
  }
  // The highest model number not scrapped; -1 when none.
  int16_t GetBestDivisionModel(int32_t type) const;
  int16_t GetBestBrigadeModel(int32_t type) const;
  // Kept in descending order, each number once.
  void AddDivisionModel(int32_t type, int32_t model);
  void AddBrigadeModel(int32_t type, int32_t model);
  DivisionModel* GetDivisionValues(int32_t type) const;
  DivisionModel* GetBrigadeValues(int32_t type) const;
  // Columns of unit_values for a weather (1..6) or terrain (1..7); 45 means none.
  static int32_t GetWeatherColumn(int32_t weather, bool flag);
  static int32_t GetTerrainColumn(int32_t terrain, bool flag);
  static int32_t GetTerrainColumn2(int32_t terrain);
  static int32_t GetWeatherColumn2(int32_t weather);
  // Cargo first; the unit object goes with the KILL event it posts. Always 0.
  int DeleteUnit(const TypedId& unit);

  // ---- Rules tests, capital and reach, unit model values, names and pictures
  // (CountryRules.cpp, CountryCapital.cpp, CountryUnitModels.cpp).
  // False for 0 ("---"), 163 and the rebels (283), and outside the table.
  static bool IsRegularCountryIndex(uint32_t index);
  // A regular index of an existing other country whose diplomatic date has come.
  bool IsValidDiplomaticTarget(uint32_t target) const;
  // With forced set only the standing arrangements (alliance, access, war) refuse.
  bool CanDeclareWarOn(uint32_t target, bool forced) const;
  // What an unforced declaration asks of the country itself: whether it is a democracy held back
  // by the game's option, and the belligerence a target must then have shown. It moves only with
  // the government, the cabinet and the options, so one who asks about many targets at a time
  // takes it once and asks CanDeclareWarOnWith.
  struct DeclarationBar {
    bool restrained = false;
    float threshold = 0.0f;
  };
  DeclarationBar GetDeclarationBar() const;
  bool CanDeclareWarOnWith(uint32_t target, const DeclarationBar& bar) const;
  // Province 0 tests the kind alone.
  bool CanBuildBuilding(int32_t kind, uint32_t province) const;
  // The levels of the kind its building orders add, wherever they build.
  int32_t GetQueuedBuildingLevels(int32_t kind) const;
  // Reactor levels it may still order: the allowance less the orders and the reactor it has.
  int32_t GetFreeReactorAllowance() const;
  // 1..5 by gross IC.
  int32_t GetResearchSlotCount() const;
  // Action 0..27 towards the target; the variant names the treaty of action 23.
  bool CanPerformDiplomaticAction(uint32_t action, uint32_t variant, uint32_t target) const;
  // Paid from this country's own money.
  bool CanDoEspionageAction(uint32_t action, uint32_t variant, uint32_t target) const;
  // The money a share (0..1) of the day's money income makes available to espionage; 0 for
  // no income or a share that is no number.
  float GetSpyFunding(float share) const;
  bool CanJoinAllianceByPolicy(const CountryGroup* group) const;
  bool CanInviteToAlliance(const CountryGroup* group, uint32_t target) const;
  bool CanLeaveAlliance(const CountryGroup* group) const;
  bool CanOfferAlliance(uint32_t target) const;
  bool CanBanFromAlliance(const CountryGroup* group, uint32_t target) const;
  bool HasConquered(uint32_t target) const;
  // A beaten enemy may be made a puppet: capital held, army halved, two thirds of its
  // victory points in the hands of this country or its alliance.
  bool CanForcePuppet(uint32_t target) const;
  // Annexation by treaty: a regular country at peace, in an alliance, bordering this one.
  bool CanOfferAnnexation(uint32_t target) const;
  // The nations not in play that this country holds enough of to set free.
  void GetLiberatableNations(List<uint32_t>& out) const;
  bool CanLiberateAnyNation() const;
  bool IsAtWarWithAllianceMember(const CountryGroup* group) const;
  bool IsAtPeaceWith(uint32_t country) const;
  bool HasSecondAccessFlag(uint32_t country) const;
  bool IsSameAlliance(uint32_t country) const;
  // Over the areas this country may enter; the path itself is not kept.
  bool IsReachableByLand(uint32_t from, uint32_t to) const;
  // May the division carry a nuclear bomb.
  bool MayUseUnitKind(const Division* division) const;
  // May the wing take or give back a bomb now: not while its unit moves, bombards or fights,
  // and only a kind that may carry one.
  bool CanLoadNuke(const Division* division) const;
  bool IsModelAvailable(int32_t type, int32_t model) const;
  bool IsBrigadeModelAvailable(int32_t type, int32_t model) const;
  float GetInterventionScore(const Country* other) const;
  // The unit may be redeployed from where it stands: divisions, out of battle, controlled,
  // not a fleet, an air unit carrying nothing, on open and supplied ground.
  bool CanStationUnit(Unit* unit) const;
  // And the target province is held by someone who lets this country in and supplies it.
  bool CanStationUnitIn(Unit* unit, uint32_t province) const;
  // The pool's brigade fits the division where it stands.
  bool CanAttachBrigade(const Division* division, const Division* entry) const;
  // The units may act as one (the merge test).
  bool CanUnitActHere(const UnitList& group) const;
  // An air unit holds at most the wing limit of divisions; every other unit takes more.
  bool CanUnitAcceptDivision(const Unit* unit, const Division* division) const;
  // A new list the caller owns; CanResearch counts a technology under research as open.
  List<TechApplication*>* GetResearchableTechs();
  bool CanResearch(const TechApplication* technology);
  bool HasUndeployedOrFinished() const;
  bool AlwaysAllowed() const { return true; }
  Province* GetCapitalProvince() const;
  // Days to redeploy the unit to the province; 0 without a unit.
  int32_t GetRedeployTime(const Unit* unit, uint32_t province) const;
  // The day of the next bomb, or the zero date while none is made.
  GameDate GetNextNukeDate(GameDate& out) const;
  // How well this country reaches every other one, 0..1 in per_country_factor.
  void UpdateReach();
  void InitRelationValues();
  void SetInitialRelation(Country* other);
  void RaiseBelligerenceOnWar(uint32_t target);
  // The per-country counter, 0..10; each answers the value after the change.
  uint32_t GetPerCountryValue(uint32_t country) const;
  uint32_t IncrementPerCountryValue(uint32_t country);
  uint32_t DecrementPerCountryValue(uint32_t country);
  void SetAllyFlag(uint32_t country, uint8_t flag);
  uint8_t IsAllyFlagSet(uint32_t country) const;
  void ClearAllyFlags();
  // The country's own name for a model when it has one, else the generic one.
  std::string GetModelName(int32_t type, int32_t model) const;
  std::string GetBrigadeModelName(int32_t type, int32_t model) const;
  // Settles model_pictures: the country's own file where there is one, else the generic one.
  void LoadModelPictures();
  // The illustration of a model ("div" or "bri"): the country's of the nearest lower model,
  // then the generic one, else the generic model 0 path unchecked.
  std::string GetIllustrationFile(const char* prefix, int32_t type, int32_t model) const;
  // The positioning limits of a unit kind; 27 reads 26's, 29 reads 28's.
  float GetUnitCombatModifierA(int32_t kind) const;
  float GetUnitCombatModifierB(int32_t kind) const;
  // ---- end of the rules block.

  // ---- Helpers (CountryHelpers.cpp).
  // Both sides end with the same value, clamped to -200..200.
  void AddRelation(uint32_t other, float change);
  void SetDissent(float value);
  void AddDissent(float delta);
  double GetResourceLimitedIC() const;
  bool HasResourcesForIC(float needed) const;
  void ConsumeICResources(float amount);
  // Reinforcement (flag 0) or upgrade (flag 1) order, descending by key.
  void InsertByPriority(Division* division, List<Division*>& list, int32_t upgrade) const;
  // The key InsertByPriority sorts by.
  float GetPriorityKey(const Division* division, int32_t upgrade) const;

  // ---- Minister personality modifiers (CountryMinisterModifiers.cpp).
  // The personality in a cabinet position; 0 when vacant or the minister is gone.
  int32_t GetCabinetPersonality(int32_t position) const;
  double GetMinisterModifier(int32_t kind) const;
  double GetResearchModifier(int32_t category) const;
  double GetDivisionBuildModifier(int32_t type) const;
  double GetBrigadeBuildModifier(int32_t type) const;
  double GetActionModifier(int32_t action, uint32_t other) const;
  double GetResourceProductionModifier(int32_t kind) const;
  double GetSuppliesModifier() const;
  double GetTransportCapacityModifier() const;
  double GetOrganisationModifier() const;
  double GetSupplyUseModifier() const;
  double GetPolicyModifier() const;
  float GetPeacetimeBelligerenceChange() const;
  float GetWartimeBelligerenceChange() const;
  double GetActionCostModifier(int32_t action, bool sameGroup, bool smallTarget) const;

  // ---- Government (CountryGovernment.cpp).
  int32_t GetIdeologyCategory() const;
  bool IsDemocratic() const;
  bool IsLeftAuthoritarian() const;
  bool IsRightAuthoritarian() const;
  int32_t GetIdeologyGroup() const;
  int32_t GetDomesticSlider(int32_t slider) const;
  bool IsDomesticSliderValueAllowed(int32_t slider, int32_t value) const;
  void RefitCabinet(float minimumDistance);
  bool IsMinisterFitForGovernment(const Minister* minister, int32_t position) const;
  // Also listed in this country's pool for the position.
  bool IsListedMinisterFitForGovernment(const Minister* minister, int32_t position) const;
  // Its start year has come and it is not dormant here.
  bool IsMinisterAvailable(const Minister* minister) const;
  // The player may appoint the minister to the position: available, and a minister of that
  // position.
  bool CanAppointMinister(const Minister* minister, int32_t position) const;
  // The pool holds a record of the minister (compared by id).
  bool IsInMinisterPool(const TypedId& minister) const;

  UpgradeTemplates upgradeTemplates;
  int32_t nuclearWeapons = 0;  // loading a bomber takes one, unloading gives it back
  // ---- end of the divisions' block.

  // ---- Economy: IC and TC, the day's flow of goods, build costs, supply draws and IC
  // shares (CountryEconomy.cpp, CountryEconomyTexts.cpp, CountryBuildCosts.cpp,
  // CountrySupply.cpp, CountryIcShares.cpp). Resource kinds as GetStockpile's.
  void UpdateDailyIC();
  void UpdateTransportCapacity();
  // The day's flow into and out of the stockpiles; once a day.
  void UpdateStockpiles();
  // Never below 0; the daily update alone caps manpower at 9999.
  void AddManpower(float amount);
  float GetDailyManpowerGain() const;
  // The supplies a share of the IC makes in a day; with spend its resources are used up.
  float GetSuppliesProduction(float share, bool spend);
  float GetSuppliesProduction(float share) const;
  float GetMoneyProduction(float share) const;
  // The consumer-goods share that keeps dissent steady, 0.01..0.9.
  float GetNeededConsumerGoodsShare() const;
  float GetDissentChange(float share) const;
  float GetDailyDissentChange() const { return GetDissentChange(consumer); }
  float GetResourceIncome(int32_t kind) const;
  float GetAverageResourceIncome(int32_t kind) const;
  float GetResourceExpense(int32_t kind) const;
  float GetPlannedResourceExpense(int32_t kind) const;
  float GetResourceBalance(int32_t kind) const { return GetResourceIncome(kind) - GetResourceExpense(kind); }
  float GetOilDemand() const;
  float GetSuppliesDemand() const;
  // The tooltips of the economy, each formatted from its language texts.
  std::string GetICBreakdownText() const;
  std::string GetTCBreakdownText() const;
  std::string GetResourceBreakdownText(int32_t kind) const;
  std::string GetDissentText() const;
  // division_count from the units, the pool and the division orders.
  void RecountDivisions();
  // May the group start an offensive: stocks for it and every unit fit for it.
  bool HasStockForUnits(const UnitGroup* group) const;
  // An hour's share of a daily draw through the province; commit 0 only tests.
  bool DrawSupplies(float perDay, uint32_t province, uint8_t commit);
  bool DrawFuel(float perDay, float statistics, uint32_t province, uint8_t commit);
  // Days and IC per day of what the country builds; the brigade arguments of the division
  // operations do not change their result.
  int32_t GetUnitBuildDays(int32_t type, int32_t brigadeType, int32_t model, int32_t brigadeModel,
                           int32_t count) const;
  int32_t GetBrigadeBuildDays(int32_t brigadeType, int32_t brigadeModel, int32_t count) const;
  int32_t GetBuildingBuildDays(int32_t kind, int32_t count) const;
  int32_t GetConvoyBuildDays(int32_t kind, int32_t count) const;
  float GetUnitBuildCost(int32_t type, int32_t brigadeType, int32_t model, int32_t brigadeModel) const;
  // One division's days and IC per day as the two above give them, the ministers asked once.
  void GetUnitBuildFigures(int32_t type, int32_t model, int32_t& days, float& cost) const;
  float GetBrigadeBuildCost(int32_t brigadeType, int32_t brigadeModel) const;
  // Up to four brigades (type 0: none); computer-run countries pay no brigade share.
  float GetDivisionDailyCost(int32_t type, int32_t brigade1, int32_t model, int32_t brigadeModel1, int32_t brigade2,
                             int32_t brigadeModel2, int32_t brigade3, int32_t brigadeModel3, int32_t brigade4,
                             int32_t brigadeModel4) const;
  float GetUnitManpower(int32_t type, int32_t brigadeType, int32_t model, int32_t brigadeModel) const;
  float GetBrigadeManpower(int32_t brigadeType, int32_t brigadeModel) const;
  // Computes the five IC shares and asks the economy server for them (request 154).
  void AdjustSlidersAutomatically();
  // The money the research teams at work cost a day.
  float GetDailyUpkeepSum() const;
  // Border, coast and base counts, the capitals' distances and the replacement capital
  // (CountryStatistics.cpp).
  void RecomputeBorderStatistics();
  // The same, unless nothing they are counted from has changed since they were last counted.
  void UpdateBorderStatistics();
  void ComputeCapitalDistances();
  // Only while another country holds the capital and the replacement is lost too.
  bool ChooseReplacementCapital();
  bool IsConnectedToCapital(uint32_t province) const;
  void ResetPlanLimit() { plan_limit = 0.0f; }
  // ---- end of the economy block.

  // ---- Evaluations and automation: deals, offers, war assessment (CountryTradeEvaluation.cpp,
  // CountryOfferEvaluation.cpp, CountryWarAssessment.cpp). Chances are 0..100.
  // This country proposes the deal to the evaluating one.
  int32_t EvaluateDeal(const Country* evaluating, Deal deal) const;
  // The computer's own price when it set one (0 or more), else the table's.
  float GetTradeResourceValue(int32_t kind) const;
  // This country is addressed by the proposer.
  int32_t EvaluateAllianceOffer(uint32_t proposer) const;
  int32_t EvaluateJoinRequest(uint32_t proposer) const;
  int32_t EvaluateNonAggressionOffer(uint32_t proposer) const;
  int32_t EvaluateTerritoryDemand(uint32_t proposer) const;
  int32_t EvaluateMilitaryAccessRequest(uint32_t proposer) const;
  // This country plots a coup in the target.
  int32_t EvaluateCoup(uint32_t target) const;
  uint32_t GetPreferredEnemy() const;
  void UpdateMilitaryStrength();
  float GetStrength() const { return land_strength + naval_strength + air_strength; }
  float GetSideStrength(bool withoutGuarantors, const Country* enemy) const;
  float GetOccupationRatio() const;
  int32_t GetWarStanding() const;
  void GatherExpeditionaryUnits(List<Unit*>& out) const;
  // -1 when this country will not attack the other.
  float GetWarDesire(uint32_t target) const;
  // Leaders (CountryLeaders.cpp): how well a leader fits a unit; filling the units that need
  // a leader; promotions by the preferences' ratios; the day's losses in the field.
  float GetLeaderFit(const Leader& leader, const Unit& unit) const;
  void AssignLeaders();
  void PromoteLeaders();
  void PromoteLeaderTo(int32_t rank, int32_t category);
  void RollLeaderLosses();
  // Convoys (CountryConvoys.cpp): changed only by events to the convoy server.
  void ManageSupplyConvoys();
  void ManageResourceConvoys();
  void CreateResourceConvoy(Area* area);
  void CancelConvoysWithoutAccess();
  void MaintainConvoys();
  // Automation (CountryAutomation.cpp): once a day and at game start.
  void RunAutomation(bool gameStart);
  void AttachPooledBrigades(bool naval, bool second);
  void UpdateTradeNeeds();
  void ReviewTradeAgreements();
  void OfferResourcesToAllies();
  void MakeTradeOffer();
  // Revolts (CountryRevolts.cpp), on the host: the day's check and a rising in a province.
  void DailyRevoltPass();
  void DailyRevoltCheck();
  void PostProvinceCommands(uint32_t provinceId);
  // The model of the militia the rebels raise in the province.
  int16_t GetRebelMilitiaModel(const Province& province) const;
  // A nation that claims rebel-held land of this country rises there, takes the rebels'
  // units and goes to war with this country: true when one rose.
  bool CheckRebelNations();
  bool RaiseRebelNation(uint32_t nation, const RevoltDefinition& record, Country& rebels);
  // The air planner's base values of a mission against a province (CountryAirMissions.cpp);
  // the naval and port strikes add the enemy ships there into the enemy summary.
  float GetAirSuperiorityValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  // Adds to the sum, one after another, that many air superiority values of the same forces:
  // the sum and the draws of as many calls, with what every value shares taken once. A class
  // that bends the value bends these the same way.
  float AddAirSuperiorityValues(float sum, const CombatValue& own, const CombatValue& enemy,
                                        uint32_t province, int32_t count);
  // What an air superiority value takes besides its spread, and the value with a spread drawn.
  struct AirSuperiorityTerms {
    float exchange = 0.0f;
    float antiAir = 0.0f;
  };
  AirSuperiorityTerms GetAirSuperiorityTerms(const CombatValue& own, const CombatValue& enemy,
                                             uint32_t province) const;
  static float DrawAirSuperiorityValue(const AirSuperiorityTerms& terms);
  float GetGroundAttackValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetInterdictionValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetLogisticalStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetRunwayCrateringValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetStrategicStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetNuclearStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetInstallationStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetNavalStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetPortStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetConvoyRaidValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  float GetAirSupplyValue(CombatValue& own, CombatValue& enemy, uint32_t province);
  // The controlled provinces with an air base, looked at again at most once an hour and walked
  // again only when something it reads changed.
  const List<uint32_t>& GetAirBaseProvinces();
  bool CanAddToAirGroup(const Unit& unit) const;
  static int32_t MapUnitKindToSlotGroup(int32_t type);
  // The air marshal's mission weights of the country's preferences.
  const AirMarshalPrefs& AirMarshal() const;
  float GroundStrikeValue(CombatValue& own, CombatValue& enemy, uint32_t province, float tolerance,
                          float desirability);
  // ---- end of the evaluations block.

  // ---- New units and convoys, and the units' review after a change of war
  // (CountryUnitCreation.cpp). Unit and convoy are appended to units / convoys.
  // Null agent and leader ids give none; an empty name asks for a generated one.
  LandUnit* CreateArmy(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                       const TypedId& leader, const char* name);
  NavalUnit* CreateFleet(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                         const TypedId& leader, const char* name);
  AirUnit* CreateAirUnit(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                         const TypedId& leader, const char* name);
  Convoy* CreateConvoy(const TypedId& id);
  // Units abroad with nowhere to go are scrapped; enemies hand back control of the units.
  void ReviewUnitsAfterWarChange();
  template <class UnitKind>
  UnitKind* CreateUnitOfKind(uint32_t province, const TypedId& unit, const GameDate& date, const TypedId& agent,
                             const TypedId& leader, const char* name);
  // ---- end of the unit creation block.

  // ---- Production, divisions, people and reinforcement (CountryProduction.cpp,
  // CountryDivisions.cpp, CountryPeople.cpp, CountryReinforcement.cpp).
  // 5 experience per step of the professional-army slider above 5.
  float GetProfessionalArmyBonus() const;
  // Off the production list, and gone.
  void RemoveOrder(Development* order);
  // An order of this country is being freed: the hour's production pass index lets it go.
  void ForgetOrder(const Development* order) { production_pass.Forget(order); }
  // A division of the model's kind for this country; none for a model of no known kind.
  Division* NewDivisionOfModel(const DivisionModel& model, const TypedId& id);
  // A series entered the force pool: the controller hears of it.
  void OnSeriesFinished();
  // money_on_research from the teams at work.
  void UpdateResearchSpeed();
  // One pass of reinforcement and upgrading over the divisions; apply clear only measures
  // the needs.
  void ApplyReinforcementAndUpgrades(bool apply);
  bool NeedsReinforcement(const Division* division) const;
  bool CanUpgrade(const Division* division) const;
  static float GetReinforcementManpowerFactor();
  static float GetReinforcementICFactor();
  float GetReinforcementTimeFactor() const;
  // ---- end of the production block.

  // ---- Annexation, peace, alliances, influence, coups and puppets (CountryAnnex.cpp,
  // CountryPeace.cpp, CountryAlliance.cpp, CountryInfluence.cpp).
  // This country absorbs the loser (itself: the loser dissolves). Never for the rebels,
  // never while another annexation runs.
  void AnnexCountry(uint32_t loser, uint8_t setProvinceDate, uint8_t annexAll);
  static bool IsAnnexationInProgress();
  // Scheduler::ForEach's visitor: an event to or from RemovedCountryId gets the null receiver.
  static void DropEventsOfRemovedCountry(CKQEvent* event);
  // The division serves this country: owner set, model values taken again, strength and
  // organisation kept.
  void AdoptDivision(Division& division);
  // Takes this country out of its war against the other.
  void LeaveWarWith(uint32_t other, bool returnOccupied, bool cedeOccupied);
  // The branches of the diplomatic event that change a government or a country's existence.
  void ApplyInfluence(Country& actor, uint32_t result);
  void ApplyCoup(Country& actor, uint32_t result);
  void ApplyPuppetRegime(Country& actor, uint32_t target, uint32_t result);
  void ApplyReleasePuppet(Country& actor);
  void ApplyAnnexNation(Country& actor);
  // ---- end of the annexation block.

  // ---- Country clock: the game moment's steps, the day's production, deployment and trade,
  // game start and province changes (CountryClock.cpp, CountryDailyProduction.cpp,
  // CountryGameStart.cpp, CountryProvinceEvents.cpp).
  // Capital, peace or war date, research slots, a puppet's belligerence, dissolution; run
  // with the hour so that every machine takes them at the same game moment.
  void RunGameMomentSteps();
  // The hour's supply draw of the orders in work and their build days and costs.
  void UpdateProductionFigures();
  // Asks for what that pass reads, in three steps (0, 1, 2) a while apart and before it: each
  // step's lines lead to the next's.
  void PrefetchProductionFigures(int step) const;
  void DeliverConvoys();
  void ApplyTradeRelations();
  // Where a pool division goes; 0 when nowhere.
  uint32_t ChooseDeployProvince(const Division& division) const;
  void DeployDivisionPool();
  uint32_t FindBuildingPlace(const Development& order) const;
  void PlaceFinishedBuildings();
  void AdvanceProduction();
  // Units based, readied and supplied for the first hour.
  void StartUnitsForPlay();
  void DeactivateSecretWeapons();
  // The war with the enemy ends today (as far as it has changed); this country's score
  // against the enemy rises by the gain, at most to 95.
  void NoteWarChange(uint32_t enemy, uint8_t scoreGain);
  // ---- end of the clock block.

  // ---- Nations: creation and tag change, politics and civil war, espionage
  // (CountryCreation.cpp, CountryPolitics.cpp, CountryCivilWar.cpp, CountryEspionage.cpp).
  // Each removes one of the least loyal; false when there was nobody to purge.
  bool PurgeOneLeader();
  bool PurgeOneMinister();
  // The callback of the tag change over the scheduler's pending events.
  static void RewriteScheduledEvent(CKQEvent* event);
  // ---- end of the nations block.

 private:
  int PostDiplomaticRequest(uint16_t type, uint32_t target);

  IdListIndex national_index;
  BorderStatisticsStamp border_stamp;
  ProductionPassIndex production_pass;
  DivisionFigureMemo division_figures;
  CapitalReachMemo capital_reach;
  std::unique_ptr<CountryController> controller_;
  static inline uint32_t allianceEpoch = 0;
};
