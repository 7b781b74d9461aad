#pragma once
// The scenario editor: one scenario of the data folder, a country list and pages of global
// data, alliances, relations, trade deals and checks. Every edit goes straight into the
// scenario's documents; Save writes them whole or split into include files. The form's
// controls are kept here as plain state; the Qt form shows it after each handler.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModelTechs.h"
#include "OOB.h"
#include "People.h"
#include "ProvinceAssignment.h"
#include "Scenario.h"
#include "Tech.h"
#include "Units.h"
#include "World.h"
#include "forms/CheckLog.h"
#include "forms/ListHelpers.h"
#include "forms/Overlay.h"
#include "forms/PeopleViewer.h"
#include "forms/TreeView.h"

namespace forms {

inline constexpr const char* kScenarioViewerCaption = "Scenario viewer";

// Every edit field of the form.
enum TScenEdit {
  seScenario, seIncFolder, seSelectable, sePrimary, seDefined, seTagFilename,
  seStartDay, seStartYear, seStartHour, seEndDay, seEndYear, seEndHour, seScenName, sePanel, seFlagName, seFlagValue,
  seRelSourceTag, seRelTargetTag, seRelation, seFrustration, seGuaranteeDay, seGuaranteeYear, sePactFromDay,
  sePactFromYear, sePactToDay, sePactToYear, sePactType, sePactId, seSpies,
  seCumEnergy, seCumMetal, seCumOil, seCumRares, seCumSupplies, seCumMoney,
  seTradeSupplies, seTradeMoney, seTradeEnergy, seTradeMetal, seTradeOil, seTradeRares,
  seTradeFromDay, seTradeFromYear, seTradeToDay, seTradeToYear, seTradeType, seTradeId,
  // Economical and political: stockpiles, free production, policy, build and starting modifiers.
  seEnergy, seMetal, seRares, seOil, seMoney, seSupplies, seManpower, seTransports, seEscorts, seNukes, seExtraTC,
  seFreeEnergy, seFreeMetal, seFreeRares, seFreeOil, seFreeMoney, seFreeManpower, seFreeIC, seFreeTransports,
  seFreeEscorts,
  seDipDay, seDipYear, seDipHour, seDissent, seBelligerence, sePeaceMod,
  seIcBuildMod, seRadarBuildMod, seAaBuildMod, seAirbaseBuildMod, seNuclearBuildMod, seInfraBuildMod,
  seLandBuildMod, seCoastalBuildMod, seNavalbaseBuildMod, seRocketBuildMod, seEscortBuildMod, seTransportBuildMod,
  seTcMod, seOccupiedTcMod, seAttritionMod, seSupplyDistMod, seRepairMod, seResearchMod, seRadarMod,
  seManpowerMod, seIcToSuppliesMod, seIcMod, seEnergyToOil, seOilToRares, seAaMod, seLandfortDef,
  seCoastalFortDef, seGroundDef, seConvoyDef, seIntel, seCounterIntel, seMilIntel, seMilCounterIntel,
  seArmySurprise, seNavySurprise, seAirSurprise, seCounterAttack, seAssault, seEncirclement, seAmbush, seDelay,
  seHqSupply, seCombatEvent, seWithdrawal, seBreakthrough,
  // Provinces.
  seSelTag,
  seNavalCur, seNavalSize, seAirCur, seAirSize, seRadarCur, seRadarSize, seNukeCur, seNukeSize,
  seRocketCur, seRocketSize, seCoastalCur, seCoastalSize, seLandCur, seLandSize, seAaCur, seAaSize,
  seInfraCur, seInfraSize, seInfraDef, seInfraRel, seIcCur, seIcSize, seIcDef, seIcRel,
  seCoalCur, seCoalSize, seCoalDef, seCoalRel, seCoalPool, seSteelCur, seSteelSize, seSteelDef, seSteelRel,
  seSteelPool, seRaresCur, seRaresSize, seRaresDef, seRaresRel, seRaresPool, seOilCur, seOilSize, seOilDef,
  seOilRel, seOilPool, seRevolt, seManpowerSize, seManpowerDef, seSupplyPool, seVP,
  // Cabinet.
  seMinisterPersonality, seMinisterYear,
  // Model class modifiers.
  seBuildTime, seBuildCost, seOrg, seMorale,
  // The OOB page's division and unit.
  seDivisionType, seDivisionId, seDivisionModel, seBrigadeModel, seDivisionName, seStrength, seMaxStrength,
  seExperience, seDivDay, seDivYear, seDivDays, seDivIC, seDivProdDays,
  seUnitType, seUnitId, seUnitLoc, seUnitLocName, seLocTag, seBased, seBasedName, seBaseTag, seUnitName,
  kScenEditCount
};
enum TScenCheck {
  scSingleFile, scProvinceWithTag, scSelectable, scPrimary,
  scTutorial, scSaveGame, scBattle, scFreeTags, scDiploFree, scProductionFree, scTechFree, scConvoyFree, scMpSharing,
  scDefinedTags, scPuppet, scControl, scAsRegular, scAccess, scGuarantee, scPact,
  scTradeCancel, scIncludeObsolete, scIncludePrototype, scIncludeMilAccess,
  scCapitol, scNational, scOwned, scControlled, scInCabinet, scDormant, scHonorNonCore, scHonorPeaceMod,
  scIncludePrereq, scTagNames, scAllModels, scDivisionLocked, scDivisionDormant,
  kScenCheckCount
};
enum TScenCombo {
  ccStart, ccEnd, ccAiAggr, ccDifficulty, ccGameSpeed, ccGuarantee, ccPactFrom, ccPactTo, ccTradeFrom, ccTradeTo,
  ccDipMonth, ccTerrain, ccDivision, ccDivisionName, ccBrigade, ccBrigadeName, ccDivMonth,
  kScenComboCount
};
enum TScenButton {
  sbBrowse, sbLoad, sbSave, sbAddCountry, sbDelCountry, sbRegenTreatyIds, sbNewFlag, sbDelFlag,
  sbAddAlliance, sbDelAlliance, sbClearAlliance, sbAddAllianceMember, sbDelAllianceMember,
  sbTradeAdd, sbTradeDel, sbTradeClear,
  sbCheck, sbClipboard, sbClear, sbCheckProvinces, sbCheckCabinets, sbCheckOOB, sbCheckTech, sbCheckRelations,
  sbClearTech, sbDelTech, sbClearBlueprints, sbDelBlueprint, sbTechTeams, sbTechCopy, sbTechPaste, sbClearInventions,
  sbGrantModel, sbRevokeModel,
  // The OOB page: new divisions by service, new units by service, deletes and renumbering.
  sbNewLand, sbNewAir, sbNewNaval, sbDelDivision, sbNewLandUnit, sbNewAirUnit, sbNewNavalUnit, sbDelUnit,
  sbRegenerateIds,
  kScenButtonCount
};
// The notes of the OOB page, kept as the comment lines of the division and of the unit.
enum TScenMemo { smDivNotes, smUnitNotes, kScenMemoCount };
enum TScenPage {
  tpScenario, tpProvinces, tpCountry, tpCabinet, tpTechnology, tpOOB, tpUnitsOverview, tpResOverview, tpCheck,
  kScenPageCount
};
enum TGlobalPage { gpGlobal, gpAlliances };
// The domestic policy sliders, left caption first.
enum TPolicySlider { tbDemocracy, tbLeftwing, tbFree, tbFreeMarket, tbProfArmy, tbHawk, tbInterventionism, kPolicyCount };
// The nodes of the province tree, the top one first.
enum TWorldNode { wnAll, wnOwned, wnControlled, wnNational, wnUnowned, wnUncontrolled };
enum TCountryPage { cpEconomy, cpMilitary, cpForeign, cpTrade };
// The items of the chart boxes' context menus.
enum TTechMenuItem {
  miAddTechPrereq, miAddTech, miAddBlueprint, miDisable, miRemovePrereq, miRemove, miAddInv, miRemoveInv
};
// What a chart box shows of the selected country: the picture it takes.
enum TChartBoxState {
  cbsTechNormal, cbsTechGranted, cbsTechDeactivated, cbsTechBlueprint, cbsTechDisabled, cbsSwInvented,
  cbsSwNotInvented
};
// The state of an application box (secretWeapon false) or secret-weapon box for one country;
// null lists are empty ones, no country shows every box out of reach.
TChartBoxState ChartBoxState(bool secretWeapon, const std::string& id, bool noCountry, const TTxtList* techapps,
                             const TTxtList* blueprints, const TTxtList* deactivated, const TTxtList* inventions,
                             const vcl::TStrings* disabled);
// Days and cost (in tenths) of a development entry from its division and brigade models.
struct TProductionFigures {
  int days = 0;
  int cost = 0;
};
TProductionFigures ProductionFigures(const TTxtObject* division, const TTxtObject* brigade);
// The lowest and highest cost (hundredths) and build time of a class's models; 0 is unset.
struct TClassRange {
  int minCost = 0, maxCost = 0, minTime = 0, maxTime = 0;
};
TClassRange ClassRange(const TTxtObject* classRoot);

// The refresh operations of the pages. The frame runs them by these names through one
// table; a page not built yet has no entry and is skipped.
enum TPageStep {
  psFillCountryList, psUpdateCountryList, psShowCountrySelection,
  psUpdateGlobalsPage, psFillFlagList, psUpdateFlagControls,
  psFillAllianceTagList, psFillAllianceList,
  psFillRelationList, psUpdateRelationList, psUpdateRelationControls,
  psFillTradeList, psUpdateTradeControls,
  psUpdateCountryPage,
  psFillClassList, psUpdateClassList, psUpdateModelControls, psFillUnitsOverview, psFillResourceOverview,
  psFillProvinceList, psUpdateProvinceControls, psFillCabinetList, psUpdateCabinetControls,
  psFillOobTree, psUpdateDivisionControls,
  psBuildTechCharts, psFillInventionTechs, psInitTechCategories, psUpdateTechPage, psUpdateInventionList,
  kPageStepCount
};

// What the form needs of its window beyond the state it shows: the check memo, the
// delete question and the open dialog.
// The sixteen groups under the root of the order-of-battle tree.
inline constexpr int kOobGroupCount = 16;
// Keys of a country's order of battle, case ignored: a unit, a deployment-queue entry, an
// entry under development.
bool IsOobUnitKey(const std::string& key);
bool IsOobQueueKey(const std::string& key);
bool IsOobDevelopmentKey(const std::string& key);

class TScenarioView : public TLogView {
 public:
  // Yes / No with No as the default; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
  // The file-open dialog for scenario files; false when cancelled.
  virtual bool OpenScenarioFile(const std::string& initialDir, std::string& chosen) = 0;
};

class TScenarioViewer : public TForm, public TCheckLog {
 public:
  explicit TScenarioViewer(TScenarioView* view);
  ~TScenarioViewer() override;

  void SetRootDir(const std::string& folder);
  const std::string& RootDir() const { return rootDir; }
  void SetModels(TTech* tech, TUnits* units, TMinisters* ministers, TLeaders* leaders, TTechTeams* techTeams,
                 TWorld* world);
  // Another form reloaded a model, removed or is about to delete its records.
  void Dispatch(TMessage& message) override;
  TScenario* Scenario() const { return scenario; }
  TWorld* World() const { return world; }

  // Frame handlers.
  void btnLoadClick();  // raises what the scenario's Load raises
  void btnSaveClick();  // raises what its Save raises
  void btnBrowseClick();
  void cbProvinceWithTagClick(bool checked);
  void cbSelectableClick(TScenCheck sender, bool checked);
  void btnAddCountryClick();
  void btnDelCountryClick();
  void lvCountriesSelectItem(TListItem* item);
  void lvColumnClick(TListView* list, int column);
  int lvCompare(const TListView* list, const TListItem* a, const TListItem* b, int sortCode) const;
  void pcScenarioChange(TScenPage page);
  void pcCountryChange(TCountryPage page);
  void pcGlobalChange(TGlobalPage page);
  void ebTagFilenameChange(const std::string& text);

  // What typing a key into an edit does: false swallows it. allSelected: the whole text is selected.
  bool KeyPress(TScenEdit edit, char key, bool allSelected) const;
  static bool numKeyPress(int tag, char key, const std::string& text, bool allSelected);
  static bool nameKeyPress(int tag, char key);
  static bool ebTagFilenamePress(char key);
  // The leading number of an edit's text, or the fallback when it holds none.
  static int NumberOr(const std::string& text, int fallback);

  // Every change of a control, routed to its page's handler. The edit's state takes the
  // text first (less what may not reach the document); then the page writes and refreshes.
  void EditChange(TScenEdit edit, const std::string& text);
  // Leaving an edit shows what was stored, such as a year raised to the first one.
  void EditExit(TScenEdit edit);
  void CheckClick(TScenCheck check, bool checked);
  void ComboChange(TScenCombo combo, int index);
  void ButtonClick(TScenButton button);
  // Hands a control's change to the change handler of its page.
  void PageChange(int token);

  // Frame operations.
  void FillCountryList();
  void UpdateCountryList();
  void ShowCountrySelection();
  void UpdateCountryPage();

  // Global data and flags.
  void UpdateGlobalsPage(int changed);
  void GlobalsChange(int sender);
  void FillFlagList(TTxtValue* select);
  void UpdateFlagControls();
  void lvFlagsSelectItem(TListItem* item);
  void btnNewFlagClick();
  void btnDelFlagClick();
  void FlagChange(TScenEdit sender);
  void btnRegenTreatyIdsClick();

  // Alliances.
  void FillAllianceList(TTxtObject* select);
  void FillAllianceTagList();
  void UpdateAllianceTagList();
  void UpdateAllianceControls(bool tagsOnly);
  void lvAlliancesSelectItem(TListItem* item);
  void lvAllianceTagsSelectItem(TListItem* item);
  void lvAllianceMembersClick(int index);
  void btnAddAllianceClick();
  void btnDelAllianceClick();
  void btnClearAllianceClick();
  void btnAddAllianceMemberClick();
  void btnDelAllianceMemberClick();

  // Relations and intelligence.
  void FillRelationList();
  void UpdateRelationList(TListItem* row);
  void UpdateRelationControls(int changed);
  static TTxtObject* FindRelationObject(const TTxtObject* diplomacy, const std::string& tag);
  void lvRelationsSelectItem(TListItem* item);
  void cbDefinedTagsClick(bool checked);
  void RelationChange(int sender);
  void SpiesChange();

  // Trade deals.
  void FillTradeList(bool rebuildTargets, TTxtObject* select);
  void UpdateTradeItem(TListItem* row);
  void UpdateTradeControls(int changed);
  void lvTradeSelectItem(TListItem* item);
  void lvTradeTargetsClick(int index);
  void btnTradeAddClick();
  void btnTradeDelClick();
  void btnTradeClearClick();
  void TradeChange(int sender);

  // The check page.
  void LogText(const std::string& text) { LogLine(text); }
  void LogItemKey(const char* key, const std::string& subject, const std::string& value, const std::string& text);
  void LogKey(const char* key, const std::string& value, const std::string& text);
  void CheckRelations(TTxtObject* country);
  void btnCheckClick();
  void btnCheckRelationsClick();
  void btnCheckProvincesClick();
  void btnCheckCabinetsClick();
  void btnCheckTechClick();

  // A control as the change handlers and refreshes name it ("changed", "sender"): edits by
  // their index, check boxes and drop-down lists after them; kNoControl for none.
  static constexpr int kNoControl = -1;
  static constexpr int kCheckToken = 1000, kComboToken = 2000, kSliderToken = 3000, kMemoToken = 4000;
  static constexpr int Token(TScenEdit e) { return e; }
  static constexpr int Token(TScenCheck c) { return kCheckToken + c; }
  static constexpr int Token(TScenCombo c) { return kComboToken + c; }
  static constexpr int Token(TPolicySlider t) { return kSliderToken + t; }
  static constexpr int Token(TScenMemo m) { return kMemoToken + m; }
  // A memo's new text (lines split at line breaks): the division's or the unit's notes.
  void MemoChange(TScenMemo memo, const std::string& text);

  // Country economy page.
  void CountryChange(int sender);
  void SliderChange(TPolicySlider slider, int position);
  static void SetModifierValue(TTxtObject* object, const char* subObjectKey, const char* key, int base, int decimals,
                               int value);
  static std::string FormatSignedValue(const TTxtObject* object, const char* key, int base, int decimals);
  static std::string FormatSignedFixed(const TTxtObject* object, const char* key, int base, int decimals);
  static std::string FormatValueOrDefault(const TTxtObject* object, const char* key, int fallback, int decimals);

  // Resource overview.
  void FillResourceOverview(bool refreshOnly);
  void cbHonorNonCoreClick();

  // Provinces page.
  void FillProvinceList();
  void UpdateProvinceRow(TListItem* row);
  void UpdateProvinceControls(int source);
  void tvWorldChange(TWorldNode node);
  void lvProvincesSelectItem(TListItem* item);
  void ProvinceChange(int source);
  void cmbTerrainChange();
  void ChangeOwnership(TScenCheck source);

  // Cabinet page.
  void FillCabinetList(TCsvObject* row);
  void UpdateCabinetControls();
  void lvCabinetSelectItem(TListItem* item);
  void cbInCabinetClick();
  void cbDormantClick();

  // Cabinet and province checks.
  void CheckCabinets(TTxtObject* country);
  void CheckProvinces(TTxtObject* country);
  void CheckTechAssignments(TTxtObject* country);
  void CheckOOB(TTxtObject* country);
  void btnCheckOOBClick();

  // Technology page.
  void UpdateTechPage();
  void ShowTechList(TTreeView* tree, TTxtList* list);
  void InitTechCategories(TTreeView* tree);
  void InitTechCategories(TTreeView* tree, const std::string& caption, int image);
  TTreeNode* InsertTechNode(TTreeView* tree, int category, TTxtObject* app);
  std::string TechCaption(const TTxtObject* app) const;
  static TTreeNode* FindNodeByData(const TTreeView* tree, const TTxtItem* data);
  void ClearTechTree(TTreeView* tree);
  TTreeNode* GrantTech(const std::string& id, bool withPrereqs);
  TTreeNode* GrantBlueprint(const std::string& id);
  void DeactivateTech(const std::string& id);
  bool RemoveTech(const std::string& id, bool withDependants);
  void RemoveBlueprint(const std::string& id);
  void RemoveDeactivated(const std::string& id);
  void RemoveInvention(const std::string& id);
  void AddInvention(const std::string& id);
  static void StoreTechList(TTxtObject* country, const vcl::TStrings* list, const char* key);
  void UpdateTechStatus();
  void FillInventionTechs();
  void UpdateInventionList();
  bool tvCurrentTechDragOver(const TTreeView* target, const TTreeView* source) const;
  void tvCurrentTechDragDrop(TTreeView* target, const TTreeView* source);
  void tvTechChange(TTreeView* tree, TTreeNode* node);
  void btnDelTechClick();
  void btnDelBlueprintClick();
  void btnClearTechClick(TScenButton sender);
  void lvInventionsChange(TListItem* item, bool checked);
  void btnTechCopyClick();
  void btnTechPasteClick();
  void btnTechTeamsClick(bool fromForm);
  // Opens the tech-team match viewer; the main form installs it.
  std::function<void(TTech*, TCsvComponent* teams, TTechTeams*, const vcl::TStrings* granted,
                     const vcl::TStrings* disabled, bool showDays)>
      ShowTeamMatches;

  // Technology charts.
  void BuildTechCharts();
  // The error of a secret-weapon position that is no number, naming the file; empty when none.
  std::string BuildTechChart(TTxtComponent* file, const char* caption, TChartSheet* sheet, int image);
  static void ClearChartOverlays(TChartSheet* sheet);
  void UpdateChartIcons(const TTxtList* techapps, const TTxtList* blueprints, const TTxtList* deactivated,
                        const TTxtList* inventions, bool noCountry, TChartSheet* sheet);
  // A context-menu item chosen on a box; a null box (no overlay image) does nothing.
  void ChartMenuClick(TTechMenuItem item, TOverlayImage* box);
  const TPicture* StatePicture(TChartBoxState state) const;
  // Errors of a chart build that do not stop it; the Qt form shows them in the error box.
  std::function<void(const std::string&)> OnError;

  // Order of battle.
  void FillOobTree();
  void FillDivisionList(TTxtObject* select);
  void tvOOBChange(TTreeNode* node);
  void lvDivisionsSelectItem(TListItem* item);
  void DeleteNodesWithData(TTreeNode* start, const TTxtItem* data);
  void RenameNodesWithData(TTreeNode* start, const TTxtItem* data, const std::string& text);
  TTreeNode* AddUnitNode(TTreeNode* toSelect, const TTreeNode* selectedGroup, const std::string& caption,
                         TTxtObject* unit, TTreeNode* parent);
  TTreeNode* AddUnitNodeUnderProvince(TTreeNode* toSelect, const TTreeNode* selectedGroup, int province,
                                      const std::string& caption, TTxtObject* unit, TTreeNode* group);
  void UpdateDivisionControls(int source);
  void DivisionChange(int sender);
  void UnitChange(int sender);
  // A group node of the tree by its index under the root; null outside.
  TTreeNode* OobGroup(int group) const;
  // New, deleted, renumbered and moved units and divisions. sender: one of the new buttons.
  void NewDivision(TScenButton sender);
  void btnDelDivisionClick();
  void NewUnit(TScenButton sender);
  void btnDelUnitClick();
  void btnRegenerateIdsClick();
  // Whether the division selected in source may be dropped on node (the node under the mouse).
  bool tvOOBDragOver(const TListView* source, const TTreeNode* node) const;
  // The drop: the same test, then the move.
  void tvOOBDragDrop(const TListView* source, TTreeNode* node);
  int defaultLandProvince = 0, defaultAirProvince = 0, defaultNavalProvince = 0;

  // Military classes, models and units overview.
  void FillClassList();
  void UpdateClassList(TListItem* row);
  void UpdateModelControls();
  void lvClassesSelectItem(TListItem* item);
  void ModelChange(TScenEdit sender);
  void FillUnitsOverview();
  void cbTagNamesClick();
  void lvUnitsSelectItem(TListItem* item, bool selected);
  void btnGrantModelClick();
  void btnRevokeModelClick();
  void UpdateProductionData(TTxtObject* entry);
  static void ClearProductionData(TTxtObject* entry);

  // What the form shows.
  std::array<TEditState, kScenEditCount> edits{};
  std::array<TCheckState, kScenCheckCount> checks{};
  std::array<TComboState, kScenComboCount> combos{};
  std::array<bool, kScenButtonCount> buttons{};
  std::array<TEditState, kScenMemoCount> memos{};
  TListView lvCountries, lvFlags, lvAlliances, lvAllianceTags, lvRelations, lvTrade, lvResources, lvProvinces,
      lvCabinet, lvInventions, lvClasses, lvUnits;
  TTreeView tvCurrentTech, tvBlueprints, tvTechs, tvOOB;
  TListView lvDivisions;
  // The technology page's inner pages: 0 the overview, then the nine charts.
  int activeTechTree = 0;
  std::array<TChartSheet, TTech::kTreeCount> charts;
  const TPicture picTechNormal{"", 114, 16}, picTechGranted{"", 114, 16}, picTechDeactivated{"", 114, 16},
      picTechDisabled{"", 114, 16}, picTechBlueprint{"", 114, 16}, picSwInvented{"", 112, 24},
      picSwNotInvented{"", 112, 24};
  // The applications the current country cannot get.
  vcl::TStringList disabledTechs;
  vcl::TStringList copiedTechapps, copiedDeactivated, copiedInventions, copiedBlueprints;
  std::array<int, kPolicyCount> policy{5, 5, 5, 5, 5, 5, 5};
  bool policyEnabled = false;
  int tvWorld = wnAll;  // the selected node, -1 for none
  std::vector<std::string> lvAllianceMembers;
  int lvAllianceMembersIndex = -1;
  std::vector<std::string> lvTradeTargets;
  int lvTradeTargetsIndex = -1;
  TPicture iPanel;
  TScenPage activePage = tpScenario;
  TGlobalPage activeGlobal = gpGlobal;
  TCountryPage activeCountry = cpEconomy;

  // Shared state of the pages.
  std::string rootDir;
  std::string currentTag;
  bool updating = false;
  bool relationsShown = false, tradeShown = false, alliancesShown = false, provincesShown = false,
       unitsOverviewShown = false, resourcesShown = false, cabinetShown = false, inventionsShown = false,
       oobShown = false, classesShown = false;
  bool unitsOverviewStale = false, resourcesStale = false, oobStale = false, relationsStale = false,
       tradeStale = false;
  std::string panelFile;
  // The page operations by step; later pages add theirs.
  std::array<std::function<void()>, kPageStepCount> pageSteps{};
  void RunSteps(std::initializer_list<TPageStep> steps);

 private:
  void ModelFreed(vcl::TComponent* model);
  void ModelChanged(vcl::TObject* model);
  void TechChanged();
  void UnitsChanged();
  void SetEdit(TScenEdit e, const std::string& text, int changed);
  void EnableEdit(TScenEdit e, bool enabled) { edits[e].ReadOnly = !enabled; }
  bool Defined(const std::string& tag) const;
  void RefreshCounts();
  int DefinedCountries() const;
  // Relations page helpers.
  void FillRelationRow(TLvUpdater& lv, TListItem* row, const std::string& target);
  std::string SelectedRelationTag() const;
  void ShowDate(TScenEdit day, TScenCombo month, TScenEdit year, const TTxtObject* date, int changed);
  void ClearDate(TScenEdit day, TScenCombo month, TScenEdit year, int changed);
  int ReadDate(TScenEdit day, TScenCombo month, TScenEdit year) const;
  void DeleteIfEmptyRelation(TTxtObject* relation);
  TTxtObject* MakeRelation(TTxtObject* country, const std::string& tag);
  // Trade page helpers.
  int TradeSign(const TTxtObject* deal) const;
  TTxtObject* SelectedTrade() const;
  // Check page helpers.
  void CheckTreaty(TTxtObject* treaty, const char* subject, int lowestType);
  // Runs a check on every country the scenario defines, each after its heading line.
  void CheckEachCountry(const char* heading, void (TScenarioViewer::*check)(TTxtObject*));

  TTxtObject* CurrentCountry() const;
  void InitOobTree();
  // Drops the unit and province nodes and the division rows: they point into the scenario.
  void ClearOobNodes();
  void AddDivisionRows(TLvUpdater& lv, const TTxtObject* unit);
  void AddQueueRows(TLvUpdater& lv, bool development);
  // The unit's nodes under its service group and under every province node that lists it;
  // returns the node under selectedGroup (or a province node of it), else null.
  TTreeNode* PlaceUnit(TTxtObject* unit, const TTreeNode* selectedGroup);
  // The division of the source list's selected row, when the source is the division list.
  TTxtObject* DraggedDivision(const TListView* source) const;
  std::string Designation(const std::string& cls, int model) const;
  bool Granted(const std::string& id) const;
  void DeleteTechNode(TTreeView* tree, const std::string& id);

  TScenarioView* view_;
  TTech* tech = nullptr;
  TMinisters* ministers = nullptr;
  TUnits* units = nullptr;
  TLeaders* leaders = nullptr;
  TTechTeams* techTeams = nullptr;
  TWorld* world = nullptr;
  std::unique_ptr<vcl::TComponent> owner_;
  TScenario* scenario;
  TModelTechs* modelTechs;
  TOOB* oob;
  TProvinceAssignment* provinceAssignment;
  TModelWatch watch_;
};

// What the scenario documents take of a typed or pasted text: no double quote, no line break.
std::string ScenarioText(const std::string& text);

// The key filter's tag of an edit of the country economy page, of the provinces page; -1 for others.
int CountryFieldTag(TScenEdit e);
int ProvinceFieldTag(TScenEdit e);

// The figures of a country in the resource overview, in thousandths except the provinces and
// the manpower. IC act: the IC that the resources feed (2 energy, 1 metal and half a rare
// material each); the s figures: what is left over.
struct TResourceFigures {
  int provinces = 0, manpower = 0, oil = 0, metal = 0, energy = 0, rares = 0, ic = 0;
  int icAct = 0, sSteel = 0, sCoal = 0, sRare = 0;
  void Balance();
};
// False for a country with neither owned provinces nor free production, which adds nothing.
bool CountryResources(const TScenario& scenario, const TWorld& world, const TTxtObject& country, bool honorNonCore,
                      bool honorPeace, TResourceFigures& out);

// A minister's state in a scenario's cabinet.
std::string CabinetStatus(const TCsvObject& row, int startYear, const std::vector<std::string>& postIds,
                          const TTxtList* dormant);

// The memory form of the tests.
class TMemoryScenarioView : public TMemoryLog<TScenarioView> {
 public:
  std::vector<std::string> questions;
  bool answerYes = false;
  std::string chosenFile;
  std::string dialogDir;
  bool AskYesNo(const std::string& title, const std::string& text) override {
    questions.push_back(title + "|" + text);
    return answerYes;
  }
  bool OpenScenarioFile(const std::string& initialDir, std::string& chosen) override {
    dialogDir = initialDir;
    if (chosenFile.empty()) return false;
    chosen = chosenFile;
    return true;
  }
};

}  // namespace forms
