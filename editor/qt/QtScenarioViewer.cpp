#include "qt/QtScenarioViewer.h"

#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QSignalBlocker>
#include <tuple>

#include "qt/QtViewerParts.h"
#include "vcl/FileSystem.h"

namespace forms {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A page whose widgets sit in a grid.
QGridLayout* Grid(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(4);
  return grid;
}

}  // namespace

QTreeWidget* QtScenarioViewer::NewList(QWidget* parent, const QStringList& headers) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(headers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  return list;
}

void QtScenarioViewer::ConnectList(QTreeWidget* widget, TListView* list,
                                   const std::function<void(TListItem*)>& select) {
  connect(widget, &QTreeWidget::currentItemChanged, this, [this, widget, list, select](QTreeWidgetItem*, QTreeWidgetItem*) {
    TListItem* item = CurrentItem(widget, *list);
    Run([&] { select(item); });
  });
}

QtScenarioViewer::QtScenarioViewer(std::function<void(const std::string&)> showError)
    : logic_(this), showError_(std::move(showError)) {
  setWindowTitle(kScenarioViewerCaption);
  resize(1000, 720);
  setMinimumSize(1000, 720);
  QLocale locale;
  for (int m = 0; m < 12; ++m)
    logic_.ShortMonthNames[static_cast<size_t>(m)] = locale.monthName(m + 1, QLocale::ShortFormat).toStdString();

  auto edit = [this](TScenEdit e, QWidget* parent) {
    edits[e] = new QLineEdit(parent);
    edits[e]->installEventFilter(new KeyFilter(edits[e], [this, e](char key) {
      QLineEdit* w = edits[e];
      const bool all = w->hasSelectedText() && w->selectedText() == w->text();
      return logic_.KeyPress(e, key, all);
    }));
    connect(edits[e], &QLineEdit::textEdited, this,
            [this, e](const QString& text) { Run([&] { logic_.EditChange(e, text.toStdString()); }); });
    connect(edits[e], &QLineEdit::editingFinished, this, [this, e] { Run([&] { logic_.EditExit(e); }); });
    return edits[e];
  };
  auto check = [this](TScenCheck c, const char* caption, QWidget* parent) {
    checks[c] = new QCheckBox(caption, parent);
    connect(checks[c], &QCheckBox::clicked, this, [this, c](bool on) { Run([&] { logic_.CheckClick(c, on); }); });
    return checks[c];
  };
  auto combo = [this](TScenCombo c, QWidget* parent) {
    combos[c] = new QComboBox(parent);
    connect(combos[c], QOverload<int>::of(&QComboBox::activated), this,
            [this, c](int index) { Run([&] { logic_.ComboChange(c, index); }); });
    return combos[c];
  };
  auto button = [this](TScenButton b, const char* caption, QWidget* parent) {
    buttons[b] = new QPushButton(caption, parent);
    connect(buttons[b], &QPushButton::clicked, this, [this, b] { Run([&] { logic_.ButtonClick(b); }); });
    return buttons[b];
  };
  auto label = [](const char* text, QWidget* parent) { return new QLabel(text, parent); };

  auto* layout = new QHBoxLayout(this);
  // The scenario box, the country list and the country box.
  auto* left = new QWidget(this);
  left->setFixedWidth(300);
  layout->addWidget(left);
  QGridLayout* g = Grid(left);
  g->addWidget(label("Scenario", left), 0, 0);
  g->addWidget(edit(seScenario, left), 0, 1, 1, 3);
  g->addWidget(label("Include folder", left), 1, 0);
  g->addWidget(edit(seIncFolder, left), 1, 1, 1, 3);
  g->addWidget(check(scSingleFile, "Save without using include files", left), 2, 0, 1, 4);
  g->addWidget(check(scProvinceWithTag, "Keep owned provinces with country", left), 3, 0, 1, 4);
  g->addWidget(button(sbBrowse, "Browse", left), 4, 1);
  g->addWidget(button(sbLoad, "Load", left), 4, 2);
  g->addWidget(button(sbSave, "Save", left), 4, 3);
  lvCountries = NewList(left, {"Tag", "Selectable", "Primary", "Defined"});
  lvCountries->header()->setSectionsClickable(true);
  g->addWidget(lvCountries, 5, 0, 1, 4);
  g->setRowStretch(5, 1);
  g->addWidget(check(scSelectable, "Set selectable", left), 6, 0, 1, 2);
  g->addWidget(check(scPrimary, "Set as primary", left), 6, 2, 1, 2);
  g->addWidget(button(sbAddCountry, "Add", left), 7, 0, 1, 2);
  g->addWidget(button(sbDelCountry, "Remove", left), 7, 2, 1, 2);
  g->addWidget(label("Selectables", left), 8, 0);
  g->addWidget(edit(seSelectable, left), 8, 1);
  g->addWidget(label("Primaries", left), 9, 0);
  g->addWidget(edit(sePrimary, left), 9, 1);
  g->addWidget(label("Defined", left), 10, 0);
  g->addWidget(edit(seDefined, left), 10, 1);

  pcScenario = new QTabWidget(this);
  layout->addWidget(pcScenario, 1);
  auto page = [this](const char* caption) {
    auto* w = new QWidget(pcScenario);
    pcScenario->addTab(w, caption);
    return w;
  };
  QWidget* tsScenario = page("Scenario");
  QWidget* tsProvinces = page("Provinces");
  QWidget* tsCountry = page("Country");
  QWidget* tsCabinet = page("Cabinet");
  for (const char* caption : {"Technology", "OOB", "Units overview"}) page(caption);
  QWidget* tsResOverview = page("Resource overview");
  QWidget* tsCheck = page("Check");
  // Captioned edits in a box, columns pairs of label and edit.
  auto fields = [&](QGroupBox* box, std::initializer_list<std::pair<TScenEdit, const char*>> list, int columns) {
    QGridLayout* grid = Grid(box);
    int i = 0;
    for (auto [e, caption] : list) {
      grid->addWidget(label(caption, box), i / columns, (i % columns) * 2);
      grid->addWidget(edit(e, box), i / columns, (i % columns) * 2 + 1);
      ++i;
    }
    return grid;
  };

  // Scenario: global data and alliances.
  pcGlobal = new QTabWidget(tsScenario);
  (new QHBoxLayout(tsScenario))->addWidget(pcGlobal);
  auto* tsGlobal = new QWidget(pcGlobal);
  auto* tsAlliances = new QWidget(pcGlobal);
  pcGlobal->addTab(tsGlobal, "Global data");
  pcGlobal->addTab(tsAlliances, "Alliances");
  g = Grid(tsGlobal);
  auto dateRow = [&](int row, const char* caption, TScenEdit day, TScenCombo month, TScenEdit year, TScenEdit hour,
                     QWidget* parent, QGridLayout* grid) {
    grid->addWidget(label(caption, parent), row, 0);
    grid->addWidget(edit(day, parent), row, 1);
    grid->addWidget(combo(month, parent), row, 2);
    grid->addWidget(edit(year, parent), row, 3);
    if (hour != kScenEditCount) grid->addWidget(edit(hour, parent), row, 4);
  };
  dateRow(0, "Start date", seStartDay, ccStart, seStartYear, seStartHour, tsGlobal, g);
  dateRow(1, "End date", seEndDay, ccEnd, seEndYear, seEndHour, tsGlobal, g);
  g->addWidget(label("Name", tsGlobal), 2, 0);
  g->addWidget(edit(seScenName, tsGlobal), 2, 1, 1, 4);
  iPanel = new QLabel(tsGlobal);
  iPanel->setFixedSize(192, 48);
  g->addWidget(iPanel, 3, 1, 1, 3);
  g->addWidget(label("Panel", tsGlobal), 4, 0);
  g->addWidget(edit(sePanel, tsGlobal), 4, 1, 1, 4);
  auto* options = new QGroupBox("Options", tsGlobal);
  g->addWidget(options, 0, 5, 8, 2);
  QGridLayout* og = Grid(options);
  int r = 0;
  for (auto [c, caption] : {std::pair{scTutorial, "Scenario is a tutorial"},
                            std::pair{scSaveGame, "Scenario is a save game"},
                            std::pair{scBattle, "Scenario is a battle scenario"},
                            std::pair{scFreeTags, "Allow players to select other nations than the preset primaries"},
                            std::pair{scDiploFree, "Allow free diplomacy"},
                            std::pair{scProductionFree, "Allow free production"},
                            std::pair{scTechFree, "Allow free technology research"},
                            std::pair{scConvoyFree, "Allow free convoying"},
                            std::pair{scMpSharing, "Share countries in multi player"}})
    og->addWidget(check(c, caption, options), r++, 0, 1, 2);
  for (auto [c, caption] : {std::pair{ccAiAggr, "Aggressiveness of the AI"},
                            std::pair{ccDifficulty, "Difficulty level for human players"},
                            std::pair{ccGameSpeed, "Game speed setting"}}) {
    og->addWidget(label(caption, options), r, 0);
    og->addWidget(combo(c, options), r++, 1);
  }
  g->addWidget(button(sbRegenTreatyIds, "Regenerate treaty Ids", tsGlobal), 5, 1, 1, 2);
  lvFlags = NewList(tsGlobal, {"Global flag name", "Value"});
  g->addWidget(lvFlags, 8, 0, 1, 5);
  g->setRowStretch(8, 1);
  g->addWidget(label("Flag name", tsGlobal), 9, 0);
  g->addWidget(edit(seFlagName, tsGlobal), 9, 1, 1, 2);
  g->addWidget(label("Flag value", tsGlobal), 9, 3);
  g->addWidget(edit(seFlagValue, tsGlobal), 9, 4);
  g->addWidget(button(sbNewFlag, "New flag", tsGlobal), 10, 1);
  g->addWidget(button(sbDelFlag, "Delete flag", tsGlobal), 10, 2);

  g = Grid(tsAlliances);
  lvAlliances = NewList(tsAlliances, {"Alliance type", "Leader tag", "Members"});
  g->addWidget(lvAlliances, 0, 0, 1, 3);
  g->addWidget(label("Alliance member list", tsAlliances), 1, 0);
  lvAllianceMembers = NewCountryList(tsAlliances);
  g->addWidget(lvAllianceMembers, 2, 0, 1, 3);
  lvAllianceTags = NewList(tsAlliances, {"Tag", "In alliance", "Leader", "At war"});
  lvAllianceTags->header()->setSectionsClickable(true);
  g->addWidget(lvAllianceTags, 0, 3, 4, 2);
  g->addWidget(button(sbAddAlliance, "Add alliance", tsAlliances), 3, 0);
  g->addWidget(button(sbDelAlliance, "Delete alliance", tsAlliances), 3, 1);
  g->addWidget(button(sbClearAlliance, "Clear alliance", tsAlliances), 3, 2);
  g->addWidget(button(sbAddAllianceMember, "Add member", tsAlliances), 4, 3);
  g->addWidget(button(sbDelAllianceMember, "Delete member", tsAlliances), 4, 4);

  // Country: the include file name and the inner pages.
  g = Grid(tsCountry);
  g->addWidget(label("Include filename for country tag", tsCountry), 0, 0);
  g->addWidget(edit(seTagFilename, tsCountry), 0, 1);
  pcCountry = new QTabWidget(tsCountry);
  g->addWidget(pcCountry, 1, 0, 1, 3);
  g->setRowStretch(1, 1);
  auto* tsEconomy = new QWidget(pcCountry);
  auto* tsMilitary = new QWidget(pcCountry);
  auto* tsForeign = new QWidget(pcCountry);
  auto* tsTrade = new QWidget(pcCountry);
  pcCountry->addTab(tsEconomy, "Economical and political");
  pcCountry->addTab(tsMilitary, "Military");
  pcCountry->addTab(tsForeign, "Foreign affairs");
  pcCountry->addTab(tsTrade, "Trade deals");

  // Economical and political.
  g = Grid(tsEconomy);
  auto* stockBox = new QGroupBox("Starting stockpiles", tsEconomy);
  g->addWidget(stockBox, 0, 0);
  fields(stockBox,
         {{seEnergy, "Energy"}, {seMetal, "Steel"}, {seRares, "Rares"}, {seOil, "Oil"}, {seMoney, "Money"},
          {seSupplies, "Supplies"}, {seManpower, "Manpower"}, {seTransports, "Transports"}, {seEscorts, "Escorts"},
          {seNukes, "Nukes"}, {seExtraTC, "Extra TC"}},
         2);
  auto* freeBox = new QGroupBox("Free (off map) daily production", tsEconomy);
  g->addWidget(freeBox, 1, 0);
  fields(freeBox,
         {{seFreeEnergy, "Energy"}, {seFreeMetal, "Steel"}, {seFreeRares, "Rares"}, {seFreeOil, "Oil"},
          {seFreeMoney, "Money"}, {seFreeManpower, "Manpower"}, {seFreeIC, "IC"}, {seFreeTransports, "Transports"},
          {seFreeEscorts, "Escorts"}},
         2);
  auto* policyBox = new QGroupBox("Domestic policy", tsEconomy);
  g->addWidget(policyBox, 0, 1, 2, 1);
  QGridLayout* pog = Grid(policyBox);
  r = 0;
  for (auto [t, left, right] : {std::tuple{tbDemocracy, "Democracy", "Dictatorship"},
                                std::tuple{tbLeftwing, "Political left", "Political right"},
                                std::tuple{tbFree, "Open society", "Closed society"},
                                std::tuple{tbFreeMarket, "Free market", "Planned economy"},
                                std::tuple{tbProfArmy, "Prof. army", "Drafted army"},
                                std::tuple{tbHawk, "Hawk", "Dove"},
                                std::tuple{tbInterventionism, "Interventionism", "Isolationalism"}}) {
    pog->addWidget(label(left, policyBox), r, 0);
    tbPolicy[t] = new QSlider(Qt::Horizontal, policyBox);
    tbPolicy[t]->setRange(1, 10);
    tbPolicy[t]->setPageStep(1);
    tbPolicy[t]->setTickPosition(QSlider::TicksBelow);
    connect(tbPolicy[t], &QSlider::valueChanged, this,
            [this, t = t](int position) { Run([&] { logic_.SliderChange(t, position); }); });
    pog->addWidget(tbPolicy[t], r, 1, 1, 3);
    pog->addWidget(label(right, policyBox), r++, 4);
  }
  pog->addWidget(label("Next change at", policyBox), r, 0);
  pog->addWidget(edit(seDipDay, policyBox), r, 1);
  pog->addWidget(combo(ccDipMonth, policyBox), r, 2);
  pog->addWidget(edit(seDipYear, policyBox), r, 3);
  pog->addWidget(edit(seDipHour, policyBox), r++, 4);
  pog->addWidget(label("Dissent", policyBox), r, 0);
  pog->addWidget(edit(seDissent, policyBox), r, 1);
  pog->addWidget(label("Belligerence", policyBox), r, 2);
  pog->addWidget(edit(seBelligerence, policyBox), r++, 3);
  pog->addWidget(label("Peace time production %", policyBox), r, 0, 1, 2);
  pog->addWidget(edit(sePeaceMod, policyBox), r++, 2);
  auto* buildBox = new QGroupBox("Build time modifiers (overrules effects of starting tech)", tsEconomy);
  g->addWidget(buildBox, 2, 0);
  fields(buildBox,
         {{seIcBuildMod, "IC"}, {seRadarBuildMod, "Radar"}, {seAaBuildMod, "AA"}, {seAirbaseBuildMod, "Airbase"},
          {seNuclearBuildMod, "Nuclear"}, {seInfraBuildMod, "Infrastructure"}, {seLandBuildMod, "Land fort"},
          {seCoastalBuildMod, "Coastal fort"}, {seNavalbaseBuildMod, "Naval base"}, {seRocketBuildMod, "Rocket test"},
          {seEscortBuildMod, "Escort"}, {seTransportBuildMod, "Transport"}},
         3);
  auto* startBox = new QGroupBox("Starting modifiers (overrules effects of starting tech)", tsEconomy);
  g->addWidget(startBox, 2, 1);
  fields(startBox,
         {{seTcMod, "IC to TC eff."}, {seOccupiedTcMod, "Occupied TC"}, {seAttritionMod, "Attrition efficiency"},
          {seSupplyDistMod, "Supply distance"}, {seRepairMod, "Repair"}, {seResearchMod, "Research"},
          {seRadarMod, "Radar efficiency"}, {seManpowerMod, "Manpower growth"}, {seIcToSuppliesMod, "IC to supplies"},
          {seIcMod, "IC efficiency"}, {seEnergyToOil, "Energy to oil eff."},
          {seOilToRares, "Oil to rares efficiency"}, {seAaMod, "Static Anti Air"},
          {seLandfortDef, "Land fort defense"}, {seCoastalFortDef, "Coastal fort defense"},
          {seGroundDef, "Ground defense"}, {seConvoyDef, "Convoy defense"}, {seIntel, "Intelligence"},
          {seCounterIntel, "Counter intelligence"}, {seMilIntel, "Military intelligence"},
          {seMilCounterIntel, "Military counter intel"}},
         3);
  // Military: the combat event modifiers.
  g = Grid(tsMilitary);
  auto* combatBox = new QGroupBox("Combat events (overrules effects of starting tech)", tsMilitary);
  g->addWidget(combatBox, 0, 0);
  g->setRowStretch(1, 1);
  fields(combatBox,
         {{seArmySurprise, "Army surprise"}, {seNavySurprise, "Naval surprise"}, {seAirSurprise, "Airforce surprise"},
          {seCounterAttack, "Counter attack event"}, {seAssault, "Assault event"},
          {seEncirclement, "Encirclement event"}, {seAmbush, "Ambush event"}, {seDelay, "Delay event"},
          {seHqSupply, "HQ supply efficiency"}, {seCombatEvent, "Combat event freq"},
          {seWithdrawal, "Tac. Withdrawal event"}, {seBreakthrough, "Breakthrough event"}},
         3);

  // Provinces.
  g = Grid(tsProvinces);
  tvWorld = new QTreeWidget(tsProvinces);
  tvWorld->setHeaderHidden(true);
  auto* all = new QTreeWidgetItem(tvWorld, QStringList{"All land provinces"});
  for (const char* caption : {"Owned provinces", "Controlled provinces", "National provinces", "Unowned provinces",
                              "Uncontrolled provinces"})
    new QTreeWidgetItem(all, QStringList{caption});
  all->setExpanded(true);
  tvWorld->setCurrentItem(all);
  tvWorld->setFixedWidth(180);
  g->addWidget(tvWorld, 0, 0);
  lvProvinces = NewList(tsProvinces, {"Province", "Id", "Port", "Beach", "VP", "IC", "Naval base", "Air base",
                                      "Owner", "Controller", "Capital"});
  lvProvinces->header()->setSectionsClickable(true);
  g->addWidget(lvProvinces, 0, 1);
  g->setRowStretch(0, 1);
  auto* provinceBox = new QWidget(tsProvinces);
  g->addWidget(provinceBox, 1, 0, 1, 2);
  QGridLayout* vg = Grid(provinceBox);
  for (int block : {0, 6}) {
    int column = block + 1;
    for (const char* caption : {"Current", "Size", "Default", "Relative", "Pool"})
      vg->addWidget(label(caption, provinceBox), 0, column++);
  }
  struct ProvinceRow {
    const char* caption;
    std::array<TScenEdit, 5> cells;  // Current, Size, Default, Relative, Pool; kScenEditCount for none
  };
  constexpr TScenEdit no = kScenEditCount;
  const ProvinceRow provinceRows[] = {
      {"Naval base", {seNavalCur, seNavalSize, no, no, no}},
      {"Air base", {seAirCur, seAirSize, no, no, no}},
      {"Radar installations", {seRadarCur, seRadarSize, no, no, no}},
      {"Nuclear reactors", {seNukeCur, seNukeSize, no, no, no}},
      {"Rocket test site", {seRocketCur, seRocketSize, no, no, no}},
      {"Coastal fort", {seCoastalCur, seCoastalSize, no, no, no}},
      {"Land fort", {seLandCur, seLandSize, no, no, no}},
      {"AA batteries", {seAaCur, seAaSize, no, no, no}},
      {"Infrastructure", {seInfraCur, seInfraSize, seInfraDef, seInfraRel, no}},
      {"IC", {seIcCur, seIcSize, seIcDef, seIcRel, no}},
      {"Coal", {seCoalCur, seCoalSize, seCoalDef, seCoalRel, seCoalPool}},
      {"Steel", {seSteelCur, seSteelSize, seSteelDef, seSteelRel, seSteelPool}},
      {"Rares", {seRaresCur, seRaresSize, seRaresDef, seRaresRel, seRaresPool}},
      {"Oil", {seOilCur, seOilSize, seOilDef, seOilRel, seOilPool}},
      {"Revolt risk", {no, seRevolt, no, no, no}},
      {"Manpower", {no, seManpowerSize, seManpowerDef, no, no}},
      {"Supply pool", {no, no, no, no, seSupplyPool}},
      {"Victory points", {no, seVP, no, no, no}},
  };
  // Two blocks of rows side by side.
  const int half = 9;
  for (int i = 0; i < static_cast<int>(std::size(provinceRows)); ++i) {
    const int row = 1 + i % half, offset = i < half ? 0 : 6;
    vg->addWidget(label(provinceRows[i].caption, provinceBox), row, offset);
    for (int c = 0; c < 5; ++c)
      if (provinceRows[i].cells[c] != no) vg->addWidget(edit(provinceRows[i].cells[c], provinceBox), row, offset + 1 + c);
  }
  vg->addWidget(label("Selected nation tag", provinceBox), half + 1, 0);
  vg->addWidget(edit(seSelTag, provinceBox), half + 1, 1);
  vg->addWidget(label("Province terrain", provinceBox), half + 1, 2);
  vg->addWidget(combo(ccTerrain, provinceBox), half + 1, 3, 1, 2);
  vg->addWidget(check(scCapitol, "Capitol", provinceBox), half + 1, 6);
  vg->addWidget(check(scNational, "National", provinceBox), half + 1, 7);
  vg->addWidget(check(scOwned, "Owned", provinceBox), half + 1, 8);
  vg->addWidget(check(scControlled, "Controlled", provinceBox), half + 1, 9);

  // Cabinet.
  g = Grid(tsCabinet);
  lvCabinet = NewList(tsCabinet, {"Minister", "Id", "Status", "Position", "Ideology"});
  lvCabinet->header()->setSectionsClickable(true);
  g->addWidget(lvCabinet, 0, 0, 1, 4);
  g->setRowStretch(0, 1);
  g->addWidget(check(scInCabinet, "Minister is in cabinet", tsCabinet), 1, 0);
  g->addWidget(check(scDormant, "Minister is dormant", tsCabinet), 1, 1);
  g->addWidget(label("Personality", tsCabinet), 2, 0);
  g->addWidget(edit(seMinisterPersonality, tsCabinet), 2, 1);
  g->addWidget(label("Availability start year", tsCabinet), 2, 2);
  g->addWidget(edit(seMinisterYear, tsCabinet), 2, 3);

  // Resource overview.
  g = Grid(tsResOverview);
  lvResources = NewList(tsResOverview, {"Nation", "Provinces", "Manpower", "Oil", "Steel", "Coal", "Rare", "IC",
                                        "IC act", "s Steel", "s Coal", "s Rare"});
  lvResources->header()->setSectionsClickable(true);
  g->addWidget(lvResources, 0, 0, 1, 2);
  g->setRowStretch(0, 1);
  g->addWidget(check(scHonorNonCore, "Honor non core reduction", tsResOverview), 1, 0);
  g->addWidget(check(scHonorPeaceMod, "Honor peacetime modifier", tsResOverview), 1, 1);

  g = Grid(tsForeign);
  lvRelations = NewList(tsForeign, {"With tag", "Relation", "Mil. access", "Guarantee", "Puppet from", "Has puppet",
                                    "Control by", "Controls", "Regular tag", "Pact", "Deals"});
  g->addWidget(lvRelations, 0, 0, 1, 6);
  g->setRowStretch(0, 1);
  g->addWidget(check(scDefinedTags, "Show only defined nation tags", tsForeign), 1, 0, 1, 2);
  auto* relationBox = new QGroupBox(tsForeign);
  g->addWidget(relationBox, 2, 0, 1, 4);
  g->setColumnStretch(0, 1);
  QGridLayout* rg = Grid(relationBox);
  rg->setColumnStretch(1, 1);
  rg->setColumnStretch(3, 1);
  rg->addWidget(label("Selected country", relationBox), 0, 0);
  rg->addWidget(edit(seRelSourceTag, relationBox), 0, 1);
  rg->addWidget(label("Relation with", relationBox), 0, 2);
  rg->addWidget(edit(seRelTargetTag, relationBox), 0, 3);
  rg->addWidget(label("Relation value", relationBox), 1, 0);
  rg->addWidget(edit(seRelation, relationBox), 1, 1);
  rg->addWidget(label("Frustration", relationBox), 1, 2);
  rg->addWidget(edit(seFrustration, relationBox), 1, 3);
  rg->addWidget(check(scPuppet, "Is puppet from", relationBox), 2, 0, 1, 2);
  rg->addWidget(check(scControl, "Is under mil. control from", relationBox), 2, 2, 1, 2);
  rg->addWidget(check(scAsRegular, "Has as regular tag", relationBox), 3, 0, 1, 2);
  rg->addWidget(check(scAccess, "Granted military access by", relationBox), 3, 2, 1, 2);
  rg->addWidget(check(scGuarantee, "Guarantee from", relationBox), 4, 0);
  rg->addWidget(edit(seGuaranteeDay, relationBox), 4, 1);
  rg->addWidget(combo(ccGuarantee, relationBox), 4, 2);
  rg->addWidget(edit(seGuaranteeYear, relationBox), 4, 3);
  rg->addWidget(check(scPact, "Pact from", relationBox), 5, 0);
  rg->addWidget(edit(sePactFromDay, relationBox), 5, 1);
  rg->addWidget(combo(ccPactFrom, relationBox), 5, 2);
  rg->addWidget(edit(sePactFromYear, relationBox), 5, 3);
  rg->addWidget(label("Expiring at", relationBox), 6, 0);
  rg->addWidget(edit(sePactToDay, relationBox), 6, 1);
  rg->addWidget(combo(ccPactTo, relationBox), 6, 2);
  rg->addWidget(edit(sePactToYear, relationBox), 6, 3);
  rg->addWidget(edit(sePactType, relationBox), 7, 1);
  rg->addWidget(label("Pact global Id", relationBox), 7, 2);
  rg->addWidget(edit(sePactId, relationBox), 7, 3);
  auto* cumBox = new QGroupBox("Cumulative effects of trade deals", tsForeign);
  g->addWidget(cumBox, 2, 4);
  QGridLayout* cg = Grid(cumBox);
  r = 0;
  for (auto [e, caption] : {std::pair{seCumEnergy, "Energy"}, std::pair{seCumMetal, "Steel"},
                            std::pair{seCumOil, "Oil"}, std::pair{seCumRares, "Rares"},
                            std::pair{seCumSupplies, "Supplies"}, std::pair{seCumMoney, "Money"}}) {
    cg->addWidget(label(caption, cumBox), r, 0);
    cg->addWidget(edit(e, cumBox), r++, 1);
  }
  auto* gbKelvast = new QGroupBox("Spies", tsForeign);
  g->addWidget(gbKelvast, 2, 5);
  QGridLayout* sg = Grid(gbKelvast);
  sg->addWidget(label("Amount of spies", gbKelvast), 0, 0);
  sg->addWidget(edit(seSpies, gbKelvast), 0, 1);

  g = Grid(tsTrade);
  lvTrade = NewList(tsTrade, {"With tag", "Start date", "Expires at", "Can cancel", "Supplies", "Money", "Energy",
                              "Steel", "Oil", "Rares"});
  g->addWidget(lvTrade, 0, 0, 1, 6);
  g->setRowStretch(0, 1);
  auto* tradeBox = new QGroupBox("Trade deal composition", tsTrade);
  g->addWidget(tradeBox, 1, 0, 1, 4);
  QGridLayout* tg = Grid(tradeBox);
  r = 0;
  for (auto [e, caption] : {std::pair{seTradeSupplies, "Supplies"}, std::pair{seTradeMoney, "Money"},
                            std::pair{seTradeEnergy, "Energy"}, std::pair{seTradeMetal, "Steel"},
                            std::pair{seTradeOil, "Oil"}, std::pair{seTradeRares, "Rares"}}) {
    tg->addWidget(label(caption, tradeBox), r / 3, (r % 3) * 2);
    tg->addWidget(edit(e, tradeBox), r / 3, (r % 3) * 2 + 1);
    ++r;
  }
  tg->addWidget(check(scTradeCancel, "Player can cancel", tradeBox), 2, 0, 1, 2);
  tg->addWidget(label("Start at", tradeBox), 3, 0);
  tg->addWidget(edit(seTradeFromDay, tradeBox), 3, 1);
  tg->addWidget(combo(ccTradeFrom, tradeBox), 3, 2);
  tg->addWidget(edit(seTradeFromYear, tradeBox), 3, 3);
  tg->addWidget(label("Expires at", tradeBox), 4, 0);
  tg->addWidget(edit(seTradeToDay, tradeBox), 4, 1);
  tg->addWidget(combo(ccTradeTo, tradeBox), 4, 2);
  tg->addWidget(edit(seTradeToYear, tradeBox), 4, 3);
  tg->addWidget(edit(seTradeType, tradeBox), 5, 1);
  tg->addWidget(label("Global Id", tradeBox), 5, 2);
  tg->addWidget(edit(seTradeId, tradeBox), 5, 3);
  lvTradeTargets = NewCountryList(tsTrade);
  g->addWidget(lvTradeTargets, 1, 4, 1, 2);
  g->addWidget(button(sbTradeAdd, "Add", tsTrade), 2, 3);
  g->addWidget(button(sbTradeDel, "Delete", tsTrade), 2, 4);
  g->addWidget(button(sbTradeClear, "Clear", tsTrade), 2, 5);

  // Check.
  g = Grid(tsCheck);
  mLog = new QPlainTextEdit(tsCheck);
  QFont courier("Courier New");
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(8);
  mLog->setFont(courier);
  mLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  g->addWidget(mLog, 0, 0, 1, 4);
  g->setRowStretch(0, 1);
  g->addWidget(button(sbCheck, "Check country", tsCheck), 1, 0);
  g->addWidget(button(sbClipboard, "To clipboard", tsCheck), 1, 2);
  g->addWidget(button(sbClear, "Clear", tsCheck), 1, 3);
  auto* checkBox = new QGroupBox("Check scenario", tsCheck);
  g->addWidget(checkBox, 2, 0, 1, 2);
  QGridLayout* kg = Grid(checkBox);
  kg->addWidget(button(sbCheckProvinces, "Check provinces", checkBox), 0, 0);
  kg->addWidget(button(sbCheckCabinets, "Check ministers", checkBox), 0, 1);
  kg->addWidget(button(sbCheckOOB, "Check OOBs", checkBox), 1, 0);
  kg->addWidget(button(sbCheckTech, "Check technology", checkBox), 1, 1);
  kg->addWidget(button(sbCheckRelations, "Check relations", checkBox), 2, 0);
  auto* optionBox = new QGroupBox("Check options", tsCheck);
  g->addWidget(optionBox, 2, 2, 1, 2);
  QGridLayout* pg = Grid(optionBox);
  pg->addWidget(check(scIncludeObsolete, "Include obsolete model check", optionBox), 0, 0);
  pg->addWidget(check(scIncludePrototype, "Include prototype model check", optionBox), 1, 0);
  pg->addWidget(check(scIncludeMilAccess, "Include warnings for mil. access", optionBox), 2, 0);


  ConnectList(lvCountries, &logic_.lvCountries, [this](TListItem* item) { logic_.lvCountriesSelectItem(item); });
  ConnectList(lvFlags, &logic_.lvFlags, [this](TListItem* item) { logic_.lvFlagsSelectItem(item); });
  ConnectList(lvAlliances, &logic_.lvAlliances, [this](TListItem* item) { logic_.lvAlliancesSelectItem(item); });
  ConnectList(lvAllianceTags, &logic_.lvAllianceTags,
              [this](TListItem* item) { logic_.lvAllianceTagsSelectItem(item); });
  ConnectList(lvRelations, &logic_.lvRelations, [this](TListItem* item) { logic_.lvRelationsSelectItem(item); });
  ConnectList(lvTrade, &logic_.lvTrade, [this](TListItem* item) { logic_.lvTradeSelectItem(item); });
  ConnectList(lvProvinces, &logic_.lvProvinces, [this](TListItem* item) { logic_.lvProvincesSelectItem(item); });
  ConnectList(lvCabinet, &logic_.lvCabinet, [this](TListItem* item) { logic_.lvCabinetSelectItem(item); });
  connect(tvWorld, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    const int node = !item ? -1 : item->parent() ? item->parent()->indexOfChild(item) + 1 : 0;
    Run([&] { logic_.tvWorldChange(static_cast<TWorldNode>(node)); });
  });
  for (auto [widget, list] : {std::pair{lvResources, &logic_.lvResources}, std::pair{lvProvinces, &logic_.lvProvinces},
                              std::pair{lvCabinet, &logic_.lvCabinet}})
    connect(widget->header(), &QHeaderView::sectionClicked, this,
            [this, list = list](int column) { Run([&] { logic_.lvColumnClick(list, column); }); });
  connect(lvCountries->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvColumnClick(&logic_.lvCountries, column); }); });
  connect(lvAllianceTags->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvColumnClick(&logic_.lvAllianceTags, column); }); });
  connect(lvAllianceMembers, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([&] { logic_.lvAllianceMembersClick(row); }); });
  connect(lvTradeTargets, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([&] { logic_.lvTradeTargetsClick(row); }); });
  connect(pcScenario, &QTabWidget::currentChanged, this,
          [this](int index) { Run([&] { logic_.pcScenarioChange(static_cast<TScenPage>(index)); }); });
  connect(pcGlobal, &QTabWidget::currentChanged, this,
          [this](int index) { Run([&] { logic_.pcGlobalChange(static_cast<TGlobalPage>(index)); }); });
  connect(pcCountry, &QTabWidget::currentChanged, this,
          [this](int index) { Run([&] { logic_.pcCountryChange(static_cast<TCountryPage>(index)); }); });
  Show();
}

void QtScenarioViewer::Run(const std::function<void()>& handler) { RunHandler(handler, showError_, [this] { Show(); }); }

void QtScenarioViewer::Show() {
  for (int e = 0; e < kScenEditCount; ++e) {
    ShowEdit(edits[e], logic_.edits[e]);
    // Edits that only show a value stay enabled; the others are disabled with their read-only state.
    const bool display = e == seSelectable || e == sePrimary || e == seDefined || e == seRelSourceTag ||
                         e == seRelTargetTag || (e >= seCumEnergy && e <= seCumMoney) || e == seSelTag ||
                         e == seMinisterPersonality || e == seMinisterYear || e == seInfraDef || e == seIcDef ||
                         e == seCoalDef || e == seSteelDef || e == seRaresDef || e == seOilDef || e == seManpowerDef;
    edits[e]->setReadOnly(logic_.edits[e].ReadOnly);
    edits[e]->setEnabled(!logic_.edits[e].ReadOnly || display);
  }
  for (int c = 0; c < kScenCheckCount; ++c) ShowCheck(checks[c], logic_.checks[c]);
  for (int c = 0; c < kScenComboCount; ++c) ShowCombo(combos[c], logic_.combos[c]);
  for (int b = 0; b < kScenButtonCount; ++b) buttons[b]->setEnabled(logic_.buttons[b]);
  ShowList(lvCountries, logic_.lvCountries);
  ShowList(lvFlags, logic_.lvFlags);
  ShowList(lvAlliances, logic_.lvAlliances);
  ShowList(lvAllianceTags, logic_.lvAllianceTags);
  ShowList(lvRelations, logic_.lvRelations);
  ShowList(lvTrade, logic_.lvTrade);
  ShowList(lvResources, logic_.lvResources);
  ShowList(lvProvinces, logic_.lvProvinces);
  ShowList(lvCabinet, logic_.lvCabinet);
  for (int t = 0; t < kPolicyCount; ++t) {
    const QSignalBlocker quiet(tbPolicy[t]);
    tbPolicy[t]->setValue(logic_.policy[t]);
    tbPolicy[t]->setEnabled(logic_.policyEnabled);
  }
  ShowCountries(lvAllianceMembers, logic_.lvAllianceMembers, logic_.lvAllianceMembersIndex, 5);
  ShowCountries(lvTradeTargets, logic_.lvTradeTargets, logic_.lvTradeTargetsIndex, 8);
  ShowPicture(iPanel, logic_.iPanel);
}

void QtScenarioViewer::AppendLine(const std::string& line) { AppendLogLine(mLog, line); }

int QtScenarioViewer::LineCount() const { return LogLineCount(mLog); }

std::string QtScenarioViewer::LogText() const { return LogTextOf(mLog); }

void QtScenarioViewer::ClearLog() { mLog->clear(); }

void QtScenarioViewer::SetClipboardText(const std::string& text) { SetClipboard(text); }

bool QtScenarioViewer::AskYesNo(const std::string& title, const std::string& text) {
  if (askYesNo) return askYesNo(title, text);
  return QMessageBox::question(this, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

bool QtScenarioViewer::OpenScenarioFile(const std::string& initialDir, std::string& chosen) {
  if (openFile) return openFile(initialDir, chosen);
  QFileDialog dialog(this, QString(), Q(vcl::TFileSystem::HostPath(initialDir)), "Scenario files (*.kqg)");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("kqg");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().front().toStdString();
  return true;
}

}  // namespace forms
