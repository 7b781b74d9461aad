// The frame of the scenario viewer: loading, saving and browsing, the country list with its
// flags, the page changes, the sort rules and the key filters.
#include "forms/ScenarioViewer.h"

#include <algorithm>
#include <filesystem>

#include "EditorDates.h"
#include "NumberText.h"
#include "WorldVocabulary.h"
#include "forms/TechCharts.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

// The limit is applied twice: ShowCountrySelection disables the box at 20 primaries, and
// cbSelectableClick refuses the change itself.
constexpr int kMaxPrimaries = 20;

// The numeric filter's tag of each numeric edit; -1 for the others.
int NumericTag(TScenEdit e) {
  // A tag is a set of bits read by numKeyPress: 1 allows a leading minus, 2 a decimal point and 4
  // a leading plus. So 0 means digits only, 3 a signed decimal that may be negative, 5 a whole
  // number with either sign, and 7 all three.
  switch (e) {
    case seRelation:
    case seTradeSupplies:
    case seTradeMoney:
    case seTradeEnergy:
    case seTradeMetal:
    case seTradeOil:
    case seTradeRares:
      return 3;
    case seStartDay:
    case seStartYear:
    case seStartHour:
    case seEndDay:
    case seEndYear:
    case seEndHour:
    case seFlagValue:
    case seFrustration:
    case seGuaranteeDay:
    case seGuaranteeYear:
    case sePactFromDay:
    case sePactFromYear:
    case sePactToDay:
    case sePactToYear:
    case seSpies:
    case seTradeFromDay:
    case seTradeFromYear:
    case seTradeToDay:
    case seTradeToYear:
      return 0;
    case seDipDay:
    case seDipYear:
    case seDipHour:
      return 0;
    case seBuildTime:
    case seOrg:
    case seMorale:
      return 5;
    case seBuildCost:
      return 7;
    case seDivisionModel:
    case seBrigadeModel:
    case seStrength:
    case seMaxStrength:
    case seExperience:
    case seDivDay:
    case seDivYear:
    case seDivDays:
      return 0;
    case seDivIC:
      return 2;
    default:
      // The remaining edits belong to the country or province page. Taking the larger value lets a
      // tag from one helper win over the other's -1, and leaves -1 when neither knows the edit.
      return std::max(CountryFieldTag(e), ProvinceFieldTag(e));
  }
}

// The name filter's tag of each name edit; -1 for the others.
int NameTag(TScenEdit e) {
  // Tag 0 accepts any character but the double quote; tag 1 narrows that to letters, digits and
  // "_", as nameKeyPress applies it.
  switch (e) {
    case seScenName:
    case sePanel:
      return 0;
    case seFlagName:
      return 1;
    case seDivisionName:
    case seUnitName:
      return 0;
    default:
      return -1;
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether the path's folder names match, case ignored and either separator.
bool SamePathChar(char a, char b) {
  if (IsSeparator(a) && IsSeparator(b)) return true;
  return vcl::SameTextAscii(std::string(1, a), std::string(1, b));
}

// Gives the absolute, normalised folder without trailing separators, so that btnBrowseClick can
// expect a separator right at index folder.size(). If the path cannot be made absolute, the folder
// is used as given. A single remaining character is kept, so a bare root does not become empty.
std::string ExpandFolder(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(vcl::TFileSystem::HostPath(folder), ec);
  std::string out = (ec ? std::filesystem::path(folder) : path.lexically_normal()).string();
  while (out.size() > 1 && IsSeparator(out.back())) out.pop_back();
  return out;
}

}  // namespace

// Tells "no number" apart from a typed 0: after blanks and one optional sign there must be a
// digit, otherwise the fallback is returned. So "" and "-" give the fallback, while "0" and " -5"
// go on to ParseInt.
int TScenarioViewer::NumberOr(const std::string& text, int fallback) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return fallback;
  return ParseInt(text);
}

// Drops double quotes and line breaks, which would end or split a quoted value. The rest is kept
// as it is, so The "Big" Plan becomes The Big Plan.
std::string ScenarioText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '"' && c != '\r' && c != '\n') out += c;
  return out;
}

// Creates the viewer's own models under owner_, fills the table of page steps, sets which controls
// start out usable, and finally runs the steps once with nothing loaded. The initialisers of the
// four models read owner_, so owner_ has to be declared before them in the class, because members
// are initialised in declaration order.
TScenarioViewer::TScenarioViewer(TScenarioView* view)
    : TCheckLog(view),
      view_(view),
      owner_(std::make_unique<vcl::TComponent>(nullptr)),
      scenario(new TScenario(owner_.get())),
      modelTechs(new TModelTechs(owner_.get())),
      oob(new TOOB(owner_.get())),
      provinceAssignment(new TProvinceAssignment(owner_.get())),
      watch_([this](vcl::TComponent* model) { ModelFreed(model); }) {
  // Each entry wraps one refresh method with fixed arguments, so a change can be described as an
  // ordered list of steps for RunSteps. In these calls kNoControl says that no control caused the
  // refresh, and a null row stands for no particular row.
  pageSteps[psFillCountryList] = [this] { FillCountryList(); };
  pageSteps[psUpdateCountryList] = [this] { UpdateCountryList(); };
  pageSteps[psShowCountrySelection] = [this] { ShowCountrySelection(); };
  pageSteps[psUpdateGlobalsPage] = [this] { UpdateGlobalsPage(kNoControl); };
  pageSteps[psFillFlagList] = [this] { FillFlagList(nullptr); };
  pageSteps[psUpdateFlagControls] = [this] { UpdateFlagControls(); };
  pageSteps[psFillAllianceTagList] = [this] { FillAllianceTagList(); };
  pageSteps[psFillAllianceList] = [this] { FillAllianceList(nullptr); };
  pageSteps[psFillRelationList] = [this] { FillRelationList(); };
  pageSteps[psUpdateRelationList] = [this] { UpdateRelationList(nullptr); };
  pageSteps[psUpdateRelationControls] = [this] { UpdateRelationControls(kNoControl); };
  pageSteps[psFillTradeList] = [this] { FillTradeList(true, nullptr); };
  pageSteps[psUpdateTradeControls] = [this] { UpdateTradeControls(kNoControl); };
  pageSteps[psUpdateCountryPage] = [this] { UpdateCountryPage(); };
  pageSteps[psFillResourceOverview] = [this] { FillResourceOverview(false); };
  pageSteps[psFillProvinceList] = [this] { FillProvinceList(); };
  pageSteps[psUpdateProvinceControls] = [this] { UpdateProvinceControls(kNoControl); };
  pageSteps[psFillCabinetList] = [this] { FillCabinetList(nullptr); };
  pageSteps[psUpdateCabinetControls] = [this] { UpdateCabinetControls(); };
  pageSteps[psBuildTechCharts] = [this] { BuildTechCharts(); };
  pageSteps[psFillInventionTechs] = [this] { FillInventionTechs(); };
  // One step resets both trees, so the current techs and the blueprints cannot get out of step.
  pageSteps[psInitTechCategories] = [this] {
    InitTechCategories(&tvCurrentTech);
    InitTechCategories(&tvBlueprints);
  };
  pageSteps[psUpdateTechPage] = [this] { UpdateTechPage(); };
  pageSteps[psUpdateInventionList] = [this] { UpdateInventionList(); };
  pageSteps[psFillClassList] = [this] { FillClassList(); };
  pageSteps[psUpdateClassList] = [this] { UpdateClassList(nullptr); };
  pageSteps[psUpdateModelControls] = [this] { UpdateModelControls(); };
  pageSteps[psFillUnitsOverview] = [this] { FillUnitsOverview(); };
  pageSteps[psFillOobTree] = [this] { FillOobTree(); };
  pageSteps[psUpdateDivisionControls] = [this] { UpdateDivisionControls(kNoControl); };
  InitOobTree();
  // The chart pictures stand at (64, 14) of their sheets.
  for (TChartSheet& sheet : charts) {
    sheet.ImageLeft = 64;
    sheet.ImageTop = 14;
  }
  // In a VCL string list Duplicates takes effect only while the list is sorted, so both settings
  // are needed for a repeated tech to be dropped.
  disabledTechs.Sorted = true;
  disabledTechs.Duplicates = vcl::dupIgnore;

  // These boxes only display what is selected or computed. The four modifier boxes among them are
  // unlocked by UpdateModelControls once a country and a class are selected.
  for (TScenEdit e : {seSelectable, sePrimary, seDefined, seRelSourceTag, seRelTargetTag, sePactType, sePactId,
                      seCumEnergy, seCumMetal, seCumOil, seCumRares, seCumSupplies, seCumMoney, seTradeType,
                      seTradeId, seSelTag, seMinisterPersonality, seMinisterYear, seBuildTime, seBuildCost, seOrg,
                      seMorale, seDivisionType, seDivisionId, seUnitType, seUnitId, seUnitLoc, seUnitLocName, seLocTag,
                      seBased, seBasedName, seBaseTag})
    edits[e].ReadOnly = true;
  // The scenario name and the include folder can be typed before anything is loaded; the name is
  // what enables the load button.
  edits[seScenario].ReadOnly = false;
  edits[seIncFolder].ReadOnly = false;
  for (TScenCheck c : {scProvinceWithTag, scDefinedTags, scIncludeObsolete, scIncludePrototype, scIncludeMilAccess,
                       scHonorNonCore, scHonorPeaceMod, scIncludePrereq, scTagNames, scAllModels})
    checks[c].Enabled = true;
  checks[scIncludePrereq].Checked = true;
  checks[scTagNames].Checked = true;
  // ButtonClick ignores a button whose entry is false, so this list decides which commands work
  // without a loaded scenario or a selection. The others are switched on by the handlers that find
  // their preconditions met.
  for (TScenButton b : {sbBrowse, sbRegenTreatyIds, sbNewFlag, sbAddAlliance, sbCheck, sbClipboard, sbClear,
                        sbCheckRelations, sbCheckProvinces, sbCheckCabinets, sbCheckTech, sbCheckOOB,
                        sbRegenerateIds})
    buttons[b] = true;
  vcl::TStringList months;
  MonthGetNames(&months);
  for (TScenCombo c : {ccStart, ccEnd, ccGuarantee, ccPactFrom, ccPactTo, ccTradeFrom, ccTradeTo, ccDipMonth,
                       ccDivMonth})
    for (int i = 0; i < months.Count(); ++i) combos[c].Items.push_back(months.Get(i));
  vcl::TStringList terrains;
  TerrainGetNames(&terrains, false);
  for (int i = 0; i < terrains.Count(); ++i) combos[ccTerrain].Items.push_back(terrains.Get(i));
  combos[ccAiAggr].Items = {"Coward", "Weakling", "Normal", "Aggressive", "Furious"};
  combos[ccDifficulty].Items = {"Very easy", "Easy", "Normal", "Hard", "Very hard"};
  combos[ccGameSpeed].Items = {"Very slow", "Slow",  "Below normal", "Normal",
                               "Above normal", "Fast", "Very fast", "Extremely fast"};
  lvCountries.OnCompare = [this](const TListItem* a, const TListItem* b, int code) {
    return lvCompare(&lvCountries, a, b, code);
  };
  // The list pointer is captured by value, so each handler keeps its own list; a reference to the
  // loop variable would be dangling once the loop ends. lvCompare uses the pointer to pick the
  // special rules of the resource and cabinet lists.
  for (TListView* list : {&lvAllianceTags, &lvResources, &lvProvinces, &lvCabinet, &lvClasses, &lvUnits,
                          &lvDivisions})
    list->OnCompare = [this, list](const TListItem* a, const TListItem* b, int code) {
      return lvCompare(list, a, b, code);
    };

  // The box shows the inverse of the scenario's setting, as cbProvinceWithTagClick writes it. The
  // flag marks the change as the program's, not the user's.
  updating = true;
  checks[scProvinceWithTag].Checked = !scenario->GetBool();
  updating = false;
  // Nothing loaded: the pages show their empty, disabled state.
  RunSteps({psShowCountrySelection, psUpdateGlobalsPage, psUpdateFlagControls, psUpdateRelationControls,
            psUpdateTradeControls, psUpdateCountryPage, psUpdateProvinceControls, psUpdateCabinetControls,
            psInitTechCategories, psUpdateTechPage, psUpdateModelControls, psUpdateDivisionControls});
  // Called directly because it takes an argument and has no entry in the step table.
  UpdateAllianceControls(false);
}

// Ends the watch on each outside model, so that a model freed later does not call ModelFreed on a
// viewer that is gone. The pointers may be null here, since SetModels may not have set them.
TScenarioViewer::~TScenarioViewer() {
  for (vcl::TComponent* model : {static_cast<vcl::TComponent*>(tech), static_cast<vcl::TComponent*>(units),
                                 static_cast<vcl::TComponent*>(ministers), static_cast<vcl::TComponent*>(leaders),
                                 static_cast<vcl::TComponent*>(techTeams), static_cast<vcl::TComponent*>(world)})
    watch_.Watch(model, nullptr);
}

// Runs the steps strictly in the order given, skipping entries without a callable. Order matters
// to callers: ShowCountrySelection, for instance, sets currentTag and the stale flags that later
// steps read.
void TScenarioViewer::RunSteps(std::initializer_list<TPageStep> steps) {
  for (TPageStep step : steps)
    if (pageSteps[step]) pageSteps[step]();
}

// Keeps rootDir ending in a backslash, because paths are built by plain appending, as in rootDir +
// "scenarios". An empty folder becomes ".\", the current directory.
void TScenarioViewer::SetRootDir(const std::string& folder) {
  rootDir = folder.empty() ? std::string(".") : folder;
  if (rootDir.back() != '\\') rootDir += '\\';
  LoadChartBackgrounds(charts.data(), rootDir);
}

void TScenarioViewer::SetModels(TTech* newTech, TUnits* newUnits, TMinisters* newMinisters, TLeaders* newLeaders,
                                TTechTeams* newTechTeams, TWorld* newWorld) {
  // Swaps one held model and tells whether the pointer changed. The watch has to move before held
  // is overwritten, since it needs the old pointer as well as the new one. The same pointer with
  // reloaded contents counts as unchanged here; that case arrives through Dispatch.
  auto set = [this](auto*& held, auto* model) {
    if (held == model) return false;
    watch_.Watch(held, model);
    held = model;
    return true;
  };
  set(ministers, newMinisters);
  set(leaders, newLeaders);
  set(techTeams, newTechTeams);
  if (set(tech, newTech)) TechChanged();
  if (set(units, newUnits)) UnitsChanged();
  // The world comes last because its refresh runs the longest list of steps, cabinets and classes
  // included, and those should already find the other new models in place.
  if (set(world, newWorld)) ModelChanged(world);
  modelTechs->Initialize(units, tech);
}

void TScenarioViewer::ModelChanged(vcl::TObject* model) {
  // Without this test a null argument would match the first model that is not set and start its
  // refresh.
  if (model == nullptr) return;
  if (model == tech) {
    TechChanged();
  } else if (model == units) {
    UnitsChanged();
  } else if (model == world) {
    // The assignment is built up in layers: first the world's provinces, then the scenario on top.
    // Loading and deleting a country repeat the same pair of calls in the same order.
    provinceAssignment->Initialize(world);
    provinceAssignment->AddScenario(scenario);
    resourcesStale = true;
    RunSteps({psUpdateGlobalsPage, psFillFlagList, psUpdateFlagControls, psFillCountryList, psUpdateCountryList,
              psShowCountrySelection, psFillRelationList, psUpdateRelationControls, psFillTradeList,
              psUpdateTradeControls, psFillProvinceList, psUpdateProvinceControls, psUpdateCountryPage,
              psUpdateTechPage, psFillCabinetList, psUpdateCabinetControls, psUpdateDivisionControls,
              psUpdateClassList, psFillAllianceTagList, psFillAllianceList});
    UpdateAllianceControls(false);
    // The tree is only marked stale unless its page is showing; otherwise pcScenarioChange fills
    // it when the page is opened.
    oobStale = true;
    if (activePage == tpOOB) RunSteps({psFillOobTree});
  }
}

// Serves both a new or reloaded tech database and a freed one. In the second case ModelFreed has
// already set tech to null, so the steps run against no database rather than the old one.
void TScenarioViewer::TechChanged() {
  // The trees, rows and boxes showed the old database, or a freed one.
  modelTechs->Initialize(units, tech);
  RunSteps({psBuildTechCharts, psFillInventionTechs, psInitTechCategories, psUpdateTechPage, psUpdateInventionList});
  // The overview is only marked here; its rows are rebuilt at the next call of FillUnitsOverview.
  unitsOverviewStale = true;
}

void TScenarioViewer::UnitsChanged() {
  // The overview's rows and the model table named the old models.
  modelTechs->Initialize(units, tech);
  // The rows were added with pointers to the old model objects, so they are cleared at once
  // instead of waiting for the page to be opened again.
  lvUnits.Clear();
  unitsOverviewStale = true;
  RunSteps({psFillClassList, psUpdateClassList, psUpdateModelControls});
  if (activePage == tpUnitsOverview) RunSteps({psFillUnitsOverview});
}

void TScenarioViewer::ModelFreed(vcl::TComponent* model) {
  // The argument is only compared, not used, because the model is being freed. Each pointer is set
  // to null before anything is refreshed, so that the refresh sees an absent model instead of a
  // dying one.
  if (model == tech) {
    tech = nullptr;
    TechChanged();
  }
  if (model == units) {
    units = nullptr;
    UnitsChanged();
  }
  if (model == ministers) ministers = nullptr;
  if (model == leaders) leaders = nullptr;
  if (model == techTeams) techTeams = nullptr;
  if (model == ministers) {
    FillCabinetList(nullptr);
    UpdateCabinetControls();
  }
  if (model == world) {
    world = nullptr;
    // The lists named the freed world's tags and provinces: show them empty.
    provinceAssignment->Initialize(nullptr);
    FillProvinceList();
    UpdateProvinceControls(kNoControl);
    FillCountryList();
    ShowCountrySelection();
    FillRelationList();
    FillTradeList(true, nullptr);
    FillAllianceTagList();
    FillAllianceList(nullptr);
    UpdateAllianceControls(false);
    // The tree's province nodes were the freed world's.
    oobStale = true;
    if (activePage == tpOOB) FillOobTree();
  }
}

void TScenarioViewer::Dispatch(TMessage& message) {
  // A model reloaded or losing records elsewhere: refresh what shows it, so that no list
  // keeps a pointer into what was freed.
  if (message.Msg != UM_RELOADED && message.Msg != UM_LISTCHANGED && message.Msg != UM_DELETING) return;
  // All three messages are handled alike, with the affected model as their first parameter.
  // Messages about models this viewer does not hold fall through without effect.
  vcl::TObject* model = message.WParam;
  if (model && (model == tech || model == units || model == world)) ModelChanged(model);
  // The cabinet rows are the minister tables' own rows.
  if (model && model == ministers) {
    // ModelChanged has no case for the ministers, so their list and controls are refreshed here.
    FillCabinetList(nullptr);
    UpdateCabinetControls();
  }
}

// ---------------------------------------------------------------- load, save, browse

void TScenarioViewer::btnLoadClick() {
  THourGlass wait;
  // The tree and the rows point into the documents the load frees.
  ClearOobNodes();
  // The tree and the order of battle let go of the old country before Load runs, since they refer
  // to objects that the load replaces. oobStale then forces a rebuild the next time the tree is
  // filled.
  oob->SetCountry(nullptr);
  oobStale = true;
  try {
    scenario->Load(rootDir, edits[seScenario].Text);
  } catch (...) {
    // What was read so far is shown, never what the failed load freed; no save over it.
    provinceAssignment->Initialize(world);
    provinceAssignment->AddScenario(scenario);
    // This is a shorter list than after a successful load; it brings the lists in line with what
    // the scenario now holds.
    RunSteps({psUpdateCountryList, psShowCountrySelection, psUpdateGlobalsPage, psFillFlagList,
              psUpdateFlagControls, psFillAllianceTagList, psFillAllianceList, psFillRelationList, psFillTradeList,
              psUpdateCountryPage, psUpdateRelationControls, psUpdateTradeControls, psUpdateTechPage,
              psUpdateInventionList});
    UpdateAllianceControls(false);
    // Saving is switched off even if an earlier load had enabled it, so a partly read scenario
    // cannot be written back. The exception is then passed on to the caller.
    buttons[sbSave] = false;
    checks[scSingleFile].Enabled = false;
    throw;
  }
  provinceAssignment->Initialize(world);
  provinceAssignment->AddScenario(scenario);
  panelFile.clear();
  // Going through EditChange also sets the single-file box: an empty folder ticks it, any other
  // text clears it. This has to come before the lines below, because it changes the box's Enabled
  // state, which they then set by whether any country is defined.
  EditChange(seIncFolder, scenario->GetString(0));
  const bool defines = DefinedCountries() > 0;
  buttons[sbSave] = defines;
  checks[scSingleFile].Enabled = defines;
  // The country list and the selection come first: ShowCountrySelection settles currentTag and
  // marks the country-dependent lists stale before the later steps fill them.
  RunSteps({psUpdateCountryList, psShowCountrySelection, psUpdateGlobalsPage, psFillFlagList, psUpdateFlagControls,
            psFillAllianceTagList, psFillAllianceList, psFillProvinceList, psFillRelationList, psFillTradeList,
            psUpdateCountryPage, psUpdateTechPage, psUpdateInventionList, psFillCabinetList,
            psUpdateRelationControls, psUpdateTradeControls, psUpdateProvinceControls, psUpdateCabinetControls,
            psUpdateDivisionControls, psUpdateClassList, psUpdateModelControls});
  UpdateAllianceControls(false);
  resourcesStale = true;
  // Pages that are costly or seldom seen are filled only when showing. The stale flags set above
  // make the others refresh when they are opened.
  if (activePage == tpUnitsOverview) RunSteps({psFillUnitsOverview});
  if (activePage == tpResOverview) RunSteps({psFillResourceOverview});
  if (activePage == tpOOB) RunSteps({psFillOobTree});
}

void TScenarioViewer::btnSaveClick() {
  THourGlass wait;
  scenario->SaveEdited(edits[seScenario].Text, edits[seIncFolder].Text, checks[scSingleFile].Checked, world);
}

void TScenarioViewer::btnBrowseClick() {
  const std::string initial = rootDir + "scenarios";
  std::string chosen;
  if (!view_->OpenScenarioFile(initial, chosen)) return;
  const std::string folder = ExpandFolder(initial);
  // The length test comes first, so that the index folder.size() exists. With the folder
  // C:\game\scenarios, 17 characters long, the file C:\game\scenarios\a.txt has its separator at
  // index 17 and is entered as "a.txt". A file elsewhere keeps its full path.
  bool inside = chosen.size() > folder.size() && IsSeparator(chosen[folder.size()]);
  for (size_t i = 0; inside && i < folder.size(); ++i) inside = SamePathChar(chosen[i], folder[i]);
  // Only a separator after the folder makes it the scenarios folder: "scenarios2" is another.
  EditChange(seScenario, inside ? chosen.substr(folder.size() + 1) : chosen);
}

void TScenarioViewer::cbProvinceWithTagClick(bool checked) {
  // The box and the scenario hold opposite values, so the setting is negated here just as it is
  // when the constructor reads it.
  checks[scProvinceWithTag].Checked = checked;
  scenario->SetBool(!checked);
}

// ---------------------------------------------------------------- countries

bool TScenarioViewer::Defined(const std::string& tag) const {
  // An empty tag, which is what currentTag holds when no row is selected, counts as not defined
  // without a lookup.
  return !tag.empty() && scenario->IndexOfCountryTag(tag) >= 0;
}

// Adds one row per tag of the world, or none without a world. The three blank columns are filled
// by UpdateCountryList, which has to run afterwards for the marks to appear.
void TScenarioViewer::FillCountryList() {
  TLvUpdater lv(&lvCountries, true, true, false);
  const int n = world ? world->GetInt(0) : 0;
  for (int i = 0; i < n; ++i) {
    lv.Add(world->GetTag(i), nullptr);
    for (int c = 0; c < 3; ++c) lv.AddColumn("");
  }
}

int TScenarioViewer::DefinedCountries() const {
  // The model's entries include one for the global data, which is no country.
  int n = 0;
  for (int i = 0; i < scenario->GetInt(0); ++i)
    if (scenario->GetCountry(i)) ++n;
  return n;
}

// The three counts are worked out anew from the scenario, not adjusted by one, so they stay right
// whatever was changed. It has to be called after the change.
void TScenarioViewer::RefreshCounts() {
  edits[seSelectable].Text = std::to_string(scenario->SelectedTags());
  edits[sePrimary].Text = std::to_string(scenario->PrimaryTags(world));
  edits[seDefined].Text = std::to_string(DefinedCountries());
}

// Columns 1, 2 and 3 show selectable, primary and defined. Only the marks change, so the rows and
// the selection stay as they are.
void TScenarioViewer::UpdateCountryList() {
  TLvUpdater lv(&lvCountries, false, false, false);
  for (int i = 0; i < lv.GetCount(); ++i) {
    TListItem* row = lv.GetItem(i);
    lv.SetColumn(row, 1, scenario->IsTagSelectable(row->Caption), true);
    lv.SetColumn(row, 2, scenario->IsTagPrimary(row->Caption), true);
    lv.SetColumn(row, 3, Defined(row->Caption), true);
  }
  RefreshCounts();
}

void TScenarioViewer::ShowCountrySelection() {
  const TListItem* row = lvCountries.Selected();
  if (row) {
    currentTag = row->Caption;
    const bool defined = Defined(currentTag);
    updating = true;
    checks[scSelectable].Checked = scenario->IsTagSelectable(currentTag);
    checks[scPrimary].Checked = scenario->IsTagPrimary(currentTag);
    updating = false;
    checks[scSelectable].Enabled = true;
    checks[scPrimary].Enabled = checks[scPrimary].Checked || scenario->PrimaryTags(world) < kMaxPrimaries;
    // The match viewer has nothing to show for a country without research teams.
    buttons[sbTechTeams] = techTeams && techTeams->FindCountryTeams(currentTag);
    buttons[sbAddCountry] = !defined;
    buttons[sbDelCountry] = defined;
    buttons[sbTradeAdd] = defined && lvTradeTargetsIndex >= 0;
    buttons[sbTradeClear] = defined;
  } else {
    currentTag.clear();
    updating = true;
    checks[scSelectable].Checked = false;
    checks[scPrimary].Checked = false;
    updating = false;
    checks[scSelectable].Enabled = false;
    checks[scPrimary].Enabled = false;
    for (TScenButton b : {sbTechTeams, sbTechPaste, sbAddCountry, sbDelCountry, sbTradeAdd, sbTradeClear})
      buttons[b] = false;
  }
  edits[seRelSourceTag].Text = currentTag;
  edits[seSelTag].Text = currentTag;
  unitsOverviewStale = oobStale = relationsStale = tradeStale = true;
}

void TScenarioViewer::cbSelectableClick(TScenCheck sender, bool checked) {
  checks[sender].Checked = checked;
  TListItem* row = lvCountries.Selected();
  if (updating || !row) return;
  TLvUpdater lv(&lvCountries, false, false, false);
  if (sender == scSelectable) {
    scenario->UpdateSelectables(row->Caption, checked);
    // The mark is read back from the scenario instead of taken from the click, so the list shows
    // what was really stored.
    lv.SetColumn(row, 1, scenario->IsTagSelectable(row->Caption), true);
  } else {
    // The 21st primary is refused even if the box was reached some other way.
    if (checked && !scenario->IsTagPrimary(row->Caption) && scenario->PrimaryTags(world) >= kMaxPrimaries) {
      checks[scPrimary].Checked = false;
      checks[scPrimary].Enabled = false;
      return;
    }
    scenario->UpdatePrimaries(row->Caption, checked);
    lv.SetColumn(row, 2, scenario->IsTagPrimary(row->Caption), true);
  }
  RefreshCounts();
  // Changing the number of primaries can open or close the primary box, so the selection's
  // controls are worked out again. Going from 20 to 19 frees a place.
  ShowCountrySelection();
}

void TScenarioViewer::btnAddCountryClick() {
  TListItem* row = lvCountries.Selected();
  if (!row) return;
  // A negative index means that the country was not created; the "defined" column then stays
  // unmarked.
  const int index = scenario->CreateCountry(row->Caption);
  {
    TLvUpdater lv(&lvCountries, false, false, false);
    lv.SetColumn(row, 3, index >= 0, true);
  }
  RefreshCounts();
  FillAllianceTagList();
  // Selecting the row again swaps the add and delete buttons and fills the pages from the new
  // definition.
  lvCountriesSelectItem(row);
}

void TScenarioViewer::btnDelCountryClick() {
  TListItem* row = lvCountries.Selected();
  if (!row) return;
  const std::string tag = row->Caption;
  if (!view_->AskYesNo("Deleting country definition", "You are about to delete the definition\nfor country tag " +
                                                           tag +
                                                           " and all it contains.\n\nAre you sure you want to do that?"))
    return;
  // As before a load, the tree and the order of battle are detached first, because they may point
  // into the country about to be deleted. This runs only after the user has agreed, so a refusal
  // leaves everything as it was.
  ClearOobNodes();
  oob->SetCountry(nullptr);
  oobStale = true;
  scenario->DeleteCountry(tag);
  // The deleted country's claims are removed by starting again from the world and adding what is
  // left of the scenario.
  provinceAssignment->Initialize(world);
  provinceAssignment->AddScenario(scenario);
  {
    TLvUpdater lv(&lvCountries, false, false, false);
    for (int c = 1; c <= 3; ++c) lv.SetColumn(row, c, "");
  }
  resourcesStale = true;
  RefreshCounts();
  lvCountriesSelectItem(row);
  FillAllianceTagList();
  FillAllianceList(nullptr);
  UpdateAllianceControls(false);
  // The deleted country's deals and relations are gone from the lists too.
  FillRelationList();
  FillTradeList(true, nullptr);
}

// Every change of country comes through here, also after one is added or deleted.
// ShowCountrySelection must run before the steps, because they work on currentTag.
void TScenarioViewer::lvCountriesSelectItem(TListItem* item) {
  if (item != lvCountries.Selected()) lvCountries.Select(item);
  ShowCountrySelection();
  RunSteps({psUpdateCountryPage, psUpdateTechPage, psUpdateInventionList, psFillCabinetList, psUpdateClassList,
            psUpdateModelControls, psUpdateProvinceControls});
  // The relation and trade lists are refreshed at once only if their page is showing; otherwise
  // pcCountryChange does it when that page is opened.
  if (activePage == tpCountry) {
    if (activeCountry == cpForeign)
      UpdateRelationList(nullptr);
    else if (activeCountry == cpTrade)
      FillTradeList(true, nullptr);
  }
  if (activePage == tpUnitsOverview) RunSteps({psFillUnitsOverview});
  if (activePage == tpOOB) RunSteps({psFillOobTree});
  // The relation box and the deal box show the new country's side.
  UpdateRelationControls(kNoControl);
  UpdateTradeControls(kNoControl);
}

void TScenarioViewer::ebTagFilenameChange(const std::string& text) {
  edits[seTagFilename].Text = text;
  if (updating) return;
  // Without a definition there is no place to store the file name, so the text then stays in the
  // box only.
  const int index = scenario->IndexOfCountryTag(currentTag);
  if (index >= 0) scenario->SetInclude(index, text);
}

// ---------------------------------------------------------------- pages

void TScenarioViewer::pcScenarioChange(TScenPage page) {
  // The page is recorded before anything is filled, because fill methods such as FillUnitsOverview
  // test activePage. For the pages with tabs of their own, the tab last used is then refreshed.
  activePage = page;
  if (page == tpUnitsOverview) RunSteps({psFillUnitsOverview});
  if (page == tpResOverview) RunSteps({psFillResourceOverview});
  if (page == tpOOB) RunSteps({psFillOobTree});
  if (page == tpCountry) pcCountryChange(activeCountry);
  if (page == tpScenario) pcGlobalChange(activeGlobal);
}

void TScenarioViewer::pcCountryChange(TCountryPage page) {
  activeCountry = page;
  if (page == cpForeign) UpdateRelationList(nullptr);
  if (page == cpTrade) FillTradeList(true, nullptr);
}

void TScenarioViewer::pcGlobalChange(TGlobalPage page) {
  activeGlobal = page;
  if (page == gpAlliances) FillAllianceList(nullptr);
}

// ---------------------------------------------------------------- sorting

void TScenarioViewer::lvColumnClick(TListView* list, int column) { ToggleColumnSort(list, column); }

int TScenarioViewer::lvCompare(const TListView* list, const TListItem* a, const TListItem* b, int sortCode) const {
  if (list == &lvResources) {
    // "Total" stays last ascending and first descending.
    const bool totalA = a->Caption == "Total", totalB = b->Caption == "Total";
    if (totalA != totalB) return (totalA ? 1 : -1) * (sortCode > 0 ? 1 : -1);
  }
  if (list == &lvCabinet && (sortCode == 3 || sortCode == -3)) {
    auto status = [](const TListItem* item) { return item->SubItems.size() > 1 ? item->SubItems[1] : std::string(); };
    const std::string sa = status(a), sb = status(b);
    const bool inA = sa == "In cabinet", inB = sb == "In cabinet";
    if (inA && inB) {
      auto post = [](const TListItem* item) {
        return MinisterFunctionIndex(item->SubItems.size() > 2 ? item->SubItems[2] : std::string(), false);
      };
      return post(a) - post(b);
    }
    if (inA != inB) return inA ? -1 : 1;
    auto rank = [](const std::string& st) { return st == "Available" ? 0 : st == "Dormant" ? 2 : 1; };
    return (rank(sa) - rank(sb)) * (sortCode > 0 ? 1 : -1);
  }
  // Equal model classes are ordered by the second column, in the same direction.
  if (list == &lvUnits && (sortCode == 1 || sortCode == -1) && a->Caption == b->Caption) sortCode *= 2;
  return CompareListItems(a, b, sortCode, false);
}

// ---------------------------------------------------------------- keys and changes

bool TScenarioViewer::numKeyPress(int tag, char key, const std::string& text, bool allSelected) {
  if ((key >= '0' && key <= '9') || key == '\b') return true;
  // A sign is accepted only where it would come first: in an empty box, or when the whole text is
  // selected and will be replaced. With tag 5, "-" and "+" are accepted there and "." is refused.
  if (key == '-') return (tag & 1) && (text.empty() || allSelected);
  if (key == '+') return (tag & 4) && (text.empty() || allSelected);
  if (key == '.') return (tag & 2) && text.find('.') == std::string::npos;
  return false;
}

bool TScenarioViewer::nameKeyPress(int tag, char key) {
  // The double quote is refused whatever the tag, because it would end the quoted text in the
  // document.
  if (key == '"') return false;
  if (key == '\b') return true;
  if (tag & 1)
    return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == '_';
  return true;
}

bool TScenarioViewer::ebTagFilenamePress(char key) { return key != '\\' && key != '/' && key != ':'; }

bool TScenarioViewer::KeyPress(TScenEdit edit, char key, bool allSelected) const {
  // The test is for 0 or more, not for non-zero, because tag 0 is a real filter and only -1 means
  // that the edit has none. Edits without a filter accept every key.
  if (const int tag = NumericTag(edit); tag >= 0) return numKeyPress(tag, key, edits[edit].Text, allSelected);
  if (const int tag = NameTag(edit); tag >= 0) return nameKeyPress(tag, key);
  if (edit == seTagFilename) return ebTagFilenamePress(key) && key != '"';
  return true;
}

void TScenarioViewer::SetEdit(TScenEdit e, const std::string& text, int changed) {
  // The box that caused a change is left alone, so its text and cursor are not disturbed while the
  // user types. With kNoControl every box is rewritten, which is how EditExit tidies the text
  // afterwards.
  if (changed != Token(e)) edits[e].Text = text;
}

void TScenarioViewer::EditChange(TScenEdit edit, const std::string& typed) {
  std::string text = typed;
  // Pasted text passes no key filter: what the documents cannot hold is dropped here.
  if (edit == seScenName || edit == sePanel || edit == seDivisionName || edit == seUnitName) text = ScenarioText(text);
  if (edit == seFlagName || edit == seFlagValue) {
    // Flags are written unquoted: a name of letters, digits and "_", a value of digits.
    std::string kept;
    // nameKeyPress lets backspace through as a key, but in pasted text it is an unwanted
    // character, hence the extra test. "my flag-1" is kept as "myflag1".
    for (char c : text)
      if (edit == seFlagName ? nameKeyPress(1, c) && c != '\b' : c >= '0' && c <= '9') kept += c;
    text = kept;
  }
  if (edit == seTagFilename) {
    std::string name;
    // Only the separators and the colon are dropped, not the folder names, so "inc\a.inc" becomes
    // "inca.inc".
    for (char c : ScenarioText(text))
      if (ebTagFilenamePress(c)) name += c;
    text = name;
  }
  // The cleaned text is stored before the dispatch, since handlers such as ModelChange read it
  // from edits and do not receive it as an argument.
  edits[edit].Text = text;
  switch (edit) {
    case seScenario:
      buttons[sbLoad] = !edits[seScenario].Text.empty();
      break;
    case seIncFolder:
      buttons[sbLoad] = !edits[seScenario].Text.empty();
      // Without an include folder there is nowhere to put separate files, so the single-file box
      // is ticked and locked. Any folder clears and unlocks it.
      checks[scSingleFile].Checked = text.empty();
      checks[scSingleFile].Enabled = !text.empty();
      break;
    case seTagFilename:
      ebTagFilenameChange(text);
      break;
    case seFlagName:
    case seFlagValue:
      FlagChange(edit);
      break;
    case seSpies:
      SpiesChange();
      break;
    case seBuildTime:
    case seBuildCost:
    case seOrg:
    case seMorale:
      ModelChange(edit);
      break;
    default:
      PageChange(Token(edit));
      break;
  }
}

void TScenarioViewer::EditExit(TScenEdit edit) {
  // The ranges follow the declaration order of TScenEdit, so an edit inserted between these ends
  // is treated as part of that page.
  if (edit >= seStartDay && edit <= sePanel) UpdateGlobalsPage(kNoControl);
  if (edit >= seRelation && edit <= seSpies) UpdateRelationControls(kNoControl);
  if (edit >= seTradeSupplies && edit <= seTradeId) UpdateTradeControls(kNoControl);
}

void TScenarioViewer::CheckClick(TScenCheck check, bool checked) {
  // Handlers that take no value read it from checks, so the state is stored before they are
  // called. The first three groups pass the new value along and leave storing it to the handler.
  switch (check) {
    case scProvinceWithTag:
      cbProvinceWithTagClick(checked);
      return;
    case scSelectable:
    case scPrimary:
      cbSelectableClick(check, checked);
      return;
    case scDefinedTags:
      cbDefinedTagsClick(checked);
      return;
    case scCapitol:
    case scNational:
    case scOwned:
    case scControlled:
      checks[check].Checked = checked;
      ChangeOwnership(check);
      return;
    case scInCabinet:
      checks[check].Checked = checked;
      cbInCabinetClick();
      return;
    case scDormant:
      checks[check].Checked = checked;
      cbDormantClick();
      return;
    case scHonorNonCore:
    case scHonorPeaceMod:
      checks[check].Checked = checked;
      cbHonorNonCoreClick();
      return;
    case scTagNames:
    case scAllModels:
      checks[check].Checked = checked;
      cbTagNamesClick();
      return;
    case scIncludePrereq:
      // This box starts nothing by itself; its state is only stored.
      checks[check].Checked = checked;
      return;
    case scDivisionLocked:
    case scDivisionDormant:
      checks[check].Checked = checked;
      // The two division boxes go straight to DivisionChange because the route table of PageChange
      // has no range for them.
      DivisionChange(Token(check));
      return;
    default:
      break;
  }
  checks[check].Checked = checked;
  PageChange(Token(check));
}

void TScenarioViewer::ComboChange(TScenCombo combo, int index) {
  combos[combo].Select(index);
  // The terrain box has its own handler and does not go on to PageChange.
  if (combo == ccTerrain) return cmbTerrainChange();
  PageChange(Token(combo));
}

void TScenarioViewer::PageChange(int token) {
  // The controls of each page's change handler, as ranges of their tokens.
  struct Route {
    int first, last;
    void (TScenarioViewer::*handler)(int);
  };
  // Both ends of a range are included, and the ranges rest on the order in which the controls are
  // declared. A control added or moved there may land in another page's range. The tokens of
  // edits, checks and combos must not overlap, since one number alone decides the handler.
  static constexpr Route kRoutes[] = {
      {Token(seStartDay), Token(sePanel), &TScenarioViewer::GlobalsChange},
      {Token(scTutorial), Token(scMpSharing), &TScenarioViewer::GlobalsChange},
      {Token(ccStart), Token(ccGameSpeed), &TScenarioViewer::GlobalsChange},
      {Token(seRelation), Token(sePactToYear), &TScenarioViewer::RelationChange},
      {Token(scPuppet), Token(scPact), &TScenarioViewer::RelationChange},
      {Token(ccGuarantee), Token(ccPactTo), &TScenarioViewer::RelationChange},
      {Token(seTradeSupplies), Token(seTradeToYear), &TScenarioViewer::TradeChange},
      {Token(scTradeCancel), Token(scTradeCancel), &TScenarioViewer::TradeChange},
      {Token(ccTradeFrom), Token(ccTradeTo), &TScenarioViewer::TradeChange},
      {Token(seEnergy), Token(seBreakthrough), &TScenarioViewer::CountryChange},
      {Token(ccDipMonth), Token(ccDipMonth), &TScenarioViewer::CountryChange},
      {Token(seNavalCur), Token(seVP), &TScenarioViewer::ProvinceChange},
      {Token(seDivisionModel), Token(seDivProdDays), &TScenarioViewer::DivisionChange},
      {Token(ccDivision), Token(ccDivMonth), &TScenarioViewer::DivisionChange},
      {Token(seUnitName), Token(seUnitName), &TScenarioViewer::UnitChange},
  };
  // The first matching range gets the token and ends the search; a token outside all ranges is
  // ignored.
  for (const Route& route : kRoutes)
    if (token >= route.first && token <= route.last) return (this->*route.handler)(token);
}

void TScenarioViewer::ButtonClick(TScenButton button) {
  // A disabled button does nothing even if a click reaches it, so the flags in buttons act as the
  // precondition of each command.
  if (!buttons[button]) return;
  switch (button) {
    case sbBrowse: btnBrowseClick(); break;
    case sbLoad: btnLoadClick(); break;
    case sbSave: btnSaveClick(); break;
    case sbAddCountry: btnAddCountryClick(); break;
    case sbDelCountry: btnDelCountryClick(); break;
    case sbRegenTreatyIds: btnRegenTreatyIdsClick(); break;
    case sbNewFlag: btnNewFlagClick(); break;
    case sbDelFlag: btnDelFlagClick(); break;
    case sbAddAlliance: btnAddAllianceClick(); break;
    case sbDelAlliance: btnDelAllianceClick(); break;
    case sbClearAlliance: btnClearAllianceClick(); break;
    case sbAddAllianceMember: btnAddAllianceMemberClick(); break;
    case sbDelAllianceMember: btnDelAllianceMemberClick(); break;
    case sbTradeAdd: btnTradeAddClick(); break;
    case sbTradeDel: btnTradeDelClick(); break;
    case sbTradeClear: btnTradeClearClick(); break;
    case sbCheck: btnCheckClick(); break;
    case sbClipboard: CopyLog(); break;
    case sbClear: ClearLog(); break;
    case sbCheckRelations: btnCheckRelationsClick(); break;
    case sbCheckProvinces: btnCheckProvincesClick(); break;
    case sbCheckCabinets: btnCheckCabinetsClick(); break;
    case sbCheckTech: btnCheckTechClick(); break;
    case sbCheckOOB: btnCheckOOBClick(); break;
    // The three clear buttons share one handler, which tells them apart by the button passed in;
    // the new-division and new-unit buttons work the same way.
    case sbClearTech:
    case sbClearBlueprints:
    case sbClearInventions: btnClearTechClick(button); break;
    case sbDelTech: btnDelTechClick(); break;
    case sbDelBlueprint: btnDelBlueprintClick(); break;
    case sbTechTeams: btnTechTeamsClick(false); break;
    case sbTechCopy: btnTechCopyClick(); break;
    case sbTechPaste: btnTechPasteClick(); break;
    case sbGrantModel: btnGrantModelClick(); break;
    case sbRevokeModel: btnRevokeModelClick(); break;
    case sbNewLand:
    case sbNewAir:
    case sbNewNaval: NewDivision(button); break;
    case sbDelDivision: btnDelDivisionClick(); break;
    case sbNewLandUnit:
    case sbNewAirUnit:
    case sbNewNavalUnit: NewUnit(button); break;
    case sbDelUnit: btnDelUnitClick(); break;
    case sbRegenerateIds: btnRegenerateIdsClick(); break;
    default: break;
  }
}

}  // namespace forms
