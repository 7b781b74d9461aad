/*
 * Builds the scenario editor's window from Qt widgets and keeps it in step with logic_, which
 * holds the state and makes the decisions. The constructor lays out the pages and then connects
 * the signals; a user's action goes through Run to a logic handler, with Show passed along as the
 * refresh that copies the logic's state back into the widgets. Widget arrays and logic arrays
 * share the same enums as indices, tree items are matched to logic nodes by mirrors, and chart
 * boxes are found again by serial number. Drops onto the trees are decided in eventFilter, which
 * asks the logic before it accepts them.
 */
#include "qt/QtScenarioViewer.h"

#include <QFileDialog>
#include <algorithm>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <tuple>

#include "qt/QtSkillIcons.h"
#include "qt/QtViewerParts.h"
#include "vcl/FileSystem.h"

namespace forms {

namespace {

// fromStdString reads the bytes as UTF-8 and toStdString, used in the signal handlers, writes
// UTF-8, so names with accents survive the trip from logic to widget and back.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A page whose widgets sit in a grid.
QGridLayout* Grid(QWidget* page) {
  // Giving the page to the layout's constructor installs the layout there and makes the page its
  // owner. A widget takes one layout, so call this once for a page.
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setSpacing(4);
  return grid;
}

}  // namespace

// Qt asks for this when a drag starts, and a null result means that no drag begins. The rows
// themselves are not encoded: the drop side works from the logic's own division list, so the data
// has to prove just which list the drag came from. Whoever asked takes over the returned object.
QMimeData* QtDivisionList::mimeData(const QList<QTreeWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  auto* mime = new QMimeData;
  // OobDragEvent compares these bytes with the Owner() of its own list, so both sides must keep
  // using the same type string and the same token.
  mime->setData(kMimeType, owner_);
  return mime;
}

// A caller can pass in a list it has already built, as the order of battle page does with its
// QtDivisionList, to get the same setup; parent is then not used. Without one, a plain tree widget
// is created under parent. Rows are meant to be top-level items, hence no space for expand signs.
QTreeWidget* QtScenarioViewer::NewList(QWidget* parent, const QStringList& headers, QTreeWidget* list) {
  if (!list) list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(headers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  return list;
}

// Ties the current row of a list widget to a select handler of the logic. The outer lambda copies
// widget, list and select because it lives on in the connection long after this method's
// parameters are gone.
void QtScenarioViewer::ConnectList(QTreeWidget* widget, TListView* list,
                                   const std::function<void(TListItem*)>& select) {
  // The signal's own arguments are ignored; the row is looked up in the logic's list through
  // CurrentItem. The handler must cope with a null item, which is why the lvUnits connection tests
  // for it.
  connect(widget, &QTreeWidget::currentItemChanged, this, [this, widget, list, select](QTreeWidgetItem*, QTreeWidgetItem*) {
    TListItem* item = CurrentItem(widget, *list);
    Run([&] { select(item); });
  });
}

// The logic is constructed with a pointer to this viewer before the body creates a single widget,
// so it must not call back into the log or other widgets from its own constructor. The body then
// works in a fixed order: widgets, mirrors and pixmaps first, then the connections for selection
// and page changes, and finally the first Show.
QtScenarioViewer::QtScenarioViewer(std::function<void(const std::string&)> showError)
    : logic_(this), showError_(std::move(showError)) {
  setWindowTitle(kScenarioViewerCaption);
  resize(1000, 720);
  setMinimumSize(1000, 720);
  QLocale locale;
  // monthName counts from 1 and the logic's array from 0: for m = 0 the name of month 1, January,
  // lands in slot 0. The names come from the default locale, so they follow the user's language.
  for (int m = 0; m < 12; ++m)
    logic_.ShortMonthNames[static_cast<size_t>(m)] = locale.monthName(m + 1, QLocale::ShortFormat).toStdString();

  // Creates the edit for one enum value, files it in edits under that value and returns it for the
  // layout. Call it once per value: a second call would replace the pointer, and Show would then
  // refresh just the newer widget.
  auto edit = [this](TScenEdit e, QWidget* parent) {
    edits[e] = new QLineEdit(parent);
    // Typed characters are put to the logic, which knows what each field takes, and its answer
    // goes back to the filter.
    edits[e]->installEventFilter(new KeyFilter(edits[e], [this, e](char key) {
      QLineEdit* w = edits[e];
      // Tells the logic whether the key would replace the whole text instead of adding to it. The
      // hasSelectedText test matters for an empty edit: there the selection and the text are both
      // "", so the comparison alone would report a full selection.
      const bool all = w->hasSelectedText() && w->selectedText() == w->text();
      return logic_.KeyPress(e, key, all);
    }));
    // textEdited reports the user's typing but not setText, so a refresh that writes into the edit
    // does not come back as an edit.
    connect(edits[e], &QLineEdit::textEdited, this,
            [this, e](const QString& text) { Run([&] { logic_.EditChange(e, text.toStdString()); }); });
    // Sent on Return or when the focus leaves, so the logic gets a second call once the entry is
    // complete, after the EditChange calls made during typing.
    connect(edits[e], &QLineEdit::editingFinished, this, [this, e] { Run([&] { logic_.EditExit(e); }); });
    return edits[e];
  };
  auto check = [this](TScenCheck c, const char* caption, QWidget* parent) {
    checks[c] = new QCheckBox(caption, parent);
    // clicked is sent for the user's action and not for setChecked, unlike toggled, so restoring a
    // box in Show does not run CheckClick.
    connect(checks[c], &QCheckBox::clicked, this, [this, c](bool on) { Run([&] { logic_.CheckClick(c, on); }); });
    return checks[c];
  };
  auto combo = [this](TScenCombo c, QWidget* parent) {
    combos[c] = new QComboBox(parent);
    // activated is sent when the user picks an entry, also when it is the one already shown, and
    // not for setCurrentIndex. currentIndexChanged would also react to a refresh.
    connect(combos[c], QOverload<int>::of(&QComboBox::activated), this,
            [this, c](int index) { Run([&] { logic_.ComboChange(c, index); }); });
    return combos[c];
  };
  auto button = [this](TScenButton b, const char* caption, QWidget* parent) {
    buttons[b] = new QPushButton(caption, parent);
    // The buttons share ButtonClick and are told apart by their enum value, so a new button needs
    // a case in the logic but no connection of its own.
    connect(buttons[b], &QPushButton::clicked, this, [this, b] { Run([&] { logic_.ButtonClick(b); }); });
    return buttons[b];
  };
  auto label = [](const char* text, QWidget* parent) { return new QLabel(text, parent); };

  auto* layout = new QHBoxLayout(this);
  // The scenario box, the country list and the country box.
  auto* left = new QWidget(this);
  left->setFixedWidth(300);
  layout->addWidget(left);
  // g is used again for one page after another; a row or column number below belongs to the grid
  // assigned last. Code moved between pages must move together with its assignment.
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
  // A header sends sectionClicked only when its sections are clickable. The lists whose headers
  // are connected to lvColumnClick further down therefore switch this on when they are built.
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
  // As wide as its captions need in the desktop's font, never narrower than designed.
  left->setFixedWidth(std::max(300, g->totalMinimumSize().width()));

  pcScenario = new QTabWidget(this);
  layout->addWidget(pcScenario, 1);
  auto page = [this](const char* caption) {
    auto* w = new QWidget(pcScenario);
    pcScenario->addTab(w, caption);
    return w;
  };
  // The tab index is cast to TScenPage when the page changes, so these calls must keep the order
  // of that enum: Scenario is 0, Provinces 1, Country 2, and so on to Check at 8. A page put in
  // between shifts the numbers after it.
  QWidget* tsScenario = page("Scenario");
  QWidget* tsProvinces = page("Provinces");
  QWidget* tsCountry = page("Country");
  QWidget* tsCabinet = page("Cabinet");
  QWidget* tsTechnology = page("Technology");
  QWidget* tsOOB = page("OOB");
  QWidget* tsUnitsOverview = page("Units overview");
  QWidget* tsResOverview = page("Resource overview");
  QWidget* tsCheck = page("Check");
  // Captioned edits in a box, columns pairs of label and edit.
  auto fields = [&](QGroupBox* box, std::initializer_list<std::pair<TScenEdit, const char*>> list, int columns) {
    QGridLayout* grid = Grid(box);
    int i = 0;
    for (auto [e, caption] : list) {
      // Pair i takes two neighbouring grid columns. With columns = 3, the fifth pair (i = 4) goes
      // to row 4 / 3 = 1, its label to column (4 % 3) * 2 = 2 and its edit to column 3.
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
  // Here too the order is part of the contract: the tab index is cast to TGlobalPage, with 0 for
  // the global data and 1 for the alliances.
  pcGlobal->addTab(tsGlobal, "Global data");
  pcGlobal->addTab(tsAlliances, "Alliances");
  g = Grid(tsGlobal);
  auto dateRow = [&](int row, const char* caption, TScenEdit day, TScenCombo month, TScenEdit year, TScenEdit hour,
                     QWidget* parent, QGridLayout* grid) {
    grid->addWidget(label(caption, parent), row, 0);
    grid->addWidget(edit(day, parent), row, 1);
    grid->addWidget(combo(month, parent), row, 2);
    grid->addWidget(edit(year, parent), row, 3);
    // kScenEditCount is one past the last real edit and serves as "no hour field". It must be
    // caught here, since edit would use it as an array index.
    if (hour != kScenEditCount) grid->addWidget(edit(hour, parent), row, 4);
  };
  dateRow(0, "Start date", seStartDay, ccStart, seStartYear, seStartHour, tsGlobal, g);
  dateRow(1, "End date", seEndDay, ccEnd, seEndYear, seEndHour, tsGlobal, g);
  g->addWidget(label("Name", tsGlobal), 2, 0);
  g->addWidget(edit(seScenName, tsGlobal), 2, 1, 1, 4);
  iPanel = new QLabel(tsGlobal);
  // The label keeps this size whatever picture Show puts in it, so a change of panel does not move
  // the fields around it.
  iPanel->setFixedSize(192, 48);
  g->addWidget(iPanel, 3, 1, 1, 3);
  g->addWidget(label("Panel", tsGlobal), 4, 0);
  g->addWidget(edit(sePanel, tsGlobal), 4, 1, 1, 4);
  auto* options = new QGroupBox("Options", tsGlobal);
  g->addWidget(options, 0, 5, 8, 2);
  QGridLayout* og = Grid(options);
  // One counter runs through both loops below: the nine checks take rows 0 to 8 and the three
  // combos rows 9 to 11, so adding a check pushes the combos down by itself.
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
    // Label and combo must share a row, so r is advanced in the second call and not in this one.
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
  // The index of these tabs is cast to TCountryPage, so their order is fixed as well: economy 0,
  // military 1, foreign affairs 2, trade 3.
  pcCountry->addTab(tsEconomy, "Economical and political");
  pcCountry->addTab(tsMilitary, "Military");
  pcCountry->addTab(tsForeign, "Foreign affairs");
  pcCountry->addTab(tsTrade, "Trade deals");

  // Economical and political.
  g = Grid(tsEconomy);
  auto* stockBox = new QGroupBox("Starting stockpiles", tsEconomy);
  g->addWidget(stockBox, 0, 0);
  // Captions and enum names differ in places: seMetal is shown as "Steel" here, and the free
  // production, trade and cumulative boxes do likewise. The province page has its own seSteel and
  // seCoal edits, which are different fields, so search by enum value and not by caption.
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
  // left and right are the captions at the slider's two ends; inside this loop left hides the
  // column widget of the same name. The seven sliders fill rows 0 to 6, and r then carries on at 7
  // for the date and the number fields.
  for (auto [t, left, right] : {std::tuple{tbDemocracy, "Democracy", "Dictatorship"},
                                std::tuple{tbLeftwing, "Political left", "Political right"},
                                std::tuple{tbFree, "Open society", "Closed society"},
                                std::tuple{tbFreeMarket, "Free market", "Planned economy"},
                                std::tuple{tbProfArmy, "Prof. army", "Drafted army"},
                                std::tuple{tbHawk, "Hawk", "Dove"},
                                std::tuple{tbInterventionism, "Interventionism", "Isolationalism"}}) {
    pog->addWidget(label(left, policyBox), r, 0);
    tbPolicy[t] = new QSlider(Qt::Horizontal, policyBox);
    // A new slider stands at 0, so a range starting at 1 moves it and sends valueChanged. Setting
    // the range before the connection below keeps that jump from reaching the logic in the middle
    // of construction.
    tbPolicy[t]->setRange(1, 10);
    tbPolicy[t]->setPageStep(1);
    tbPolicy[t]->setTickPosition(QSlider::TicksBelow);
    // valueChanged is also sent for setValue, which is why Show blocks the slider's signals. The
    // capture t = t makes a plain copy, as a structured binding could not be captured directly
    // before C++20.
    connect(tbPolicy[t], &QSlider::valueChanged, this,
            [this, t = t](int position) { Run([&] { logic_.SliderChange(t, position); }); });
    pog->addWidget(tbPolicy[t], r, 1, 1, 3);
    pog->addWidget(label(right, policyBox), r++, 4);
  }
  pog->addWidget(label("Next change at", policyBox), r, 0);
  // The date fields are spread over the columns that the slider spans above: day, month and year
  // in 1 to 3, with the hour under the right-hand captions in column 4.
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
  // Twenty-one pairs in three columns make seven full rows. The reading order is across and then
  // down, so a pair inserted in the middle moves those after it.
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
  // Military: the model classes with the country's upgrades.
  lvClasses = NewList(tsMilitary, {"Model class", "Service", "Short name", "Min cost", "Max cost", "Min time",
                                   "Max time", "Cost", "Time"});
  lvClasses->header()->setSectionsClickable(true);
  g->addWidget(lvClasses, 1, 0);
  auto* modelBox = new QGroupBox("Model class modifiers (overrules effects of starting tech)", tsMilitary);
  g->addWidget(modelBox, 2, 0);
  fields(modelBox,
         {{seBuildTime, "Build time"}, {seBuildCost, "Build cost"}, {seOrg, "Organisation"}, {seMorale, "Morale"}},
         4);

  // Order of battle: the division list above, the tree below.
  g = Grid(tsOOB);
  // The viewer's address in hexadecimal serves as the list's owner token. Two viewers alive at
  // once have different addresses, so a division dragged out of one window is not taken by the
  // tree of another.
  lvDivisions = new QtDivisionList(tsOOB, QByteArray::number(reinterpret_cast<quintptr>(this), 16));
  // The return value is dropped because it is the list just passed in; the call is made for the
  // headers and the common setup.
  NewList(tsOOB, {"Name", "Model", "Brigade", "Unit", "Id", "Province", "Base Id"}, lvDivisions);
  lvDivisions->header()->setSectionsClickable(true);
  // Dropping copies: a move would have the list take the dragged row out of the rows shown.
  lvDivisions->setDragEnabled(true);
  // The list is a drag source and no drop target, so rows cannot be rearranged inside it by the
  // mouse.
  lvDivisions->setDragDropMode(QAbstractItemView::DragOnly);
  lvDivisions->setDefaultDropAction(Qt::CopyAction);
  g->addWidget(lvDivisions, 0, 0, 1, 2);
  tvOOB = new QTreeWidget(tsOOB);
  tvOOB->setHeaderHidden(true);
  tvOOB->setIndentation(19);
  tvOOB->setMinimumWidth(220);
  tvOOB->setAcceptDrops(true);
  tvOOB->viewport()->setAcceptDrops(true);
  // Drag events of a scroll area arrive at its viewport, not at the tree itself. The filter has to
  // sit there so that eventFilter can decide before the tree's own drop handling does.
  tvOOB->viewport()->installEventFilter(this);
  g->addWidget(tvOOB, 1, 0);
  g->setRowStretch(0, 1);
  g->setRowStretch(1, 1);
  // The mirror ties the tree's items to the logic's nodes. It must exist before the connections
  // below can fire and before the first Show.
  oobTree_ = std::make_unique<TreeMirror>(tvOOB);
  auto* oobRight = new QWidget(tsOOB);
  g->addWidget(oobRight, 1, 1);
  auto* oobRightLayout = new QVBoxLayout(oobRight);
  oobRightLayout->setContentsMargins(0, 0, 0, 0);
  oobRightLayout->addWidget(button(sbRegenerateIds, "Regenerate unit/division Ids", oobRight), 0, Qt::AlignLeft);
  auto* pcDivision = new QTabWidget(oobRight);
  oobRightLayout->addWidget(pcDivision, 1);
  // Makes a notes field the way edit makes a line edit, one call per enum value.
  auto memo = [this](TScenMemo m, QWidget* parent) {
    memos[m] = new QPlainTextEdit(parent);
    // textChanged carries no text, so the handler reads it from the widget. It is also sent for
    // setPlainText, and Show therefore blocks the memo's signals while it writes.
    connect(memos[m], &QPlainTextEdit::textChanged, this, [this, m] {
      Run([&] { logic_.MemoChange(m, memos[m]->toPlainText().toStdString()); });
    });
    return memos[m];
  };
  auto* tsDivision = new QWidget(pcDivision);
  auto* tsUnit = new QWidget(pcDivision);
  pcDivision->addTab(tsDivision, "Division");
  pcDivision->addTab(tsUnit, "Unit");
  QGridLayout* dg = Grid(tsDivision);
  dg->addWidget(label("Type / Id", tsDivision), 0, 0);
  dg->addWidget(edit(seDivisionType, tsDivision), 0, 1);
  dg->addWidget(edit(seDivisionId, tsDivision), 0, 2);
  dg->addWidget(check(scDivisionLocked, "Locked", tsDivision), 0, 3);
  dg->addWidget(check(scDivisionDormant, "Dormant", tsDivision), 0, 4);
  dg->addWidget(label("Division", tsDivision), 1, 0);
  dg->addWidget(combo(ccDivision, tsDivision), 1, 1);
  dg->addWidget(edit(seDivisionModel, tsDivision), 1, 2);
  dg->addWidget(combo(ccDivisionName, tsDivision), 1, 3, 1, 2);
  dg->addWidget(label("Brigade", tsDivision), 2, 0);
  dg->addWidget(combo(ccBrigade, tsDivision), 2, 1);
  dg->addWidget(edit(seBrigadeModel, tsDivision), 2, 2);
  dg->addWidget(combo(ccBrigadeName, tsDivision), 2, 3, 1, 2);
  dg->addWidget(label("Name", tsDivision), 3, 0);
  dg->addWidget(edit(seDivisionName, tsDivision), 3, 1, 1, 4);
  dg->addWidget(label("Strength", tsDivision), 4, 0);
  dg->addWidget(edit(seStrength, tsDivision), 4, 1);
  dg->addWidget(label("Max", tsDivision), 4, 2);
  dg->addWidget(edit(seMaxStrength, tsDivision), 4, 3);
  dg->addWidget(label("Experience", tsDivision), 5, 0);
  dg->addWidget(edit(seExperience, tsDivision), 5, 1);
  dg->addWidget(label("Ready at", tsDivision), 6, 0);
  dg->addWidget(edit(seDivDay, tsDivision), 6, 1);
  dg->addWidget(combo(ccDivMonth, tsDivision), 6, 2);
  dg->addWidget(edit(seDivYear, tsDivision), 6, 3);
  dg->addWidget(label("Days remaining", tsDivision), 7, 0);
  dg->addWidget(edit(seDivDays, tsDivision), 7, 1);
  dg->addWidget(label("IC cost", tsDivision), 7, 2);
  dg->addWidget(edit(seDivIC, tsDivision), 7, 3);
  dg->addWidget(label("Production days", tsDivision), 8, 0);
  dg->addWidget(edit(seDivProdDays, tsDivision), 8, 1);
  // Below each page's fields: its notes, then its delete button and its three new buttons.
  auto notesAndButtons = [&](QGridLayout* grid, QWidget* parent, int row, TScenMemo m, const char* caption,
                             std::initializer_list<std::pair<TScenButton, const char*>> row2) {
    // Takes three rows from row on: caption, memo and buttons. The division page passes 9, so its
    // caption is in row 9, the memo in 10 and the buttons in 11 at columns 0 to 3. The memo's row
    // gets the stretch, so extra height goes to the notes and not to the fields above.
    grid->addWidget(label(caption, parent), row, 0, 1, 5);
    grid->addWidget(memo(m, parent), row + 1, 0, 1, 5);
    grid->setRowStretch(row + 1, 1);
    int column = 0;
    for (auto [b, text] : row2) grid->addWidget(button(b, text, parent), row + 2, column++);
  };
  // Nine rows of fields, 0 to 8, come before this. A further row of fields means raising the
  // number, or the caption would lie on top of it.
  notesAndButtons(dg, tsDivision, 9, smDivNotes, "Notes (stored as comment with the division)",
                  {{sbDelDivision, "Delete"},
                   {sbNewLand, "New army division"},
                   {sbNewAir, "New air wing"},
                   {sbNewNaval, "New naval vessel"}});
  QGridLayout* ug = Grid(tsUnit);
  ug->addWidget(label("Type / Id", tsUnit), 0, 0);
  ug->addWidget(edit(seUnitType, tsUnit), 0, 1);
  ug->addWidget(edit(seUnitId, tsUnit), 0, 2);
  ug->addWidget(label("Location", tsUnit), 1, 0);
  ug->addWidget(edit(seUnitLoc, tsUnit), 1, 1);
  ug->addWidget(edit(seUnitLocName, tsUnit), 1, 2);
  ug->addWidget(label("Controller", tsUnit), 1, 3);
  ug->addWidget(edit(seLocTag, tsUnit), 1, 4);
  ug->addWidget(label("Based at", tsUnit), 2, 0);
  ug->addWidget(edit(seBased, tsUnit), 2, 1);
  ug->addWidget(edit(seBasedName, tsUnit), 2, 2);
  ug->addWidget(label("Controller", tsUnit), 2, 3);
  ug->addWidget(edit(seBaseTag, tsUnit), 2, 4);
  ug->addWidget(label("Name", tsUnit), 3, 0);
  ug->addWidget(edit(seUnitName, tsUnit), 3, 1, 1, 4);
  notesAndButtons(ug, tsUnit, 4, smUnitNotes, "Notes (stored as comment with the unit)",
                  {{sbDelUnit, "Delete"},
                   {sbNewLandUnit, "New army unit"},
                   {sbNewAirUnit, "New air unit"},
                   {sbNewNavalUnit, "New naval unit"}});

  // Units overview.
  g = Grid(tsUnitsOverview);
  lvUnits = NewList(tsUnitsOverview, {"Model class", "Model", "Is brigade", "Model code", "# Units", "# Devel",
                                      "Tech status", "Model class name"});
  lvUnits->header()->setSectionsClickable(true);
  g->addWidget(lvUnits, 0, 0, 1, 2);
  g->setRowStretch(0, 1);
  g->addWidget(check(scTagNames, "Use nation specific model names when available", tsUnitsOverview), 1, 0);
  g->addWidget(check(scAllModels, "Show all models that are defined in the database", tsUnitsOverview), 2, 0);
  g->addWidget(button(sbGrantModel, "Grant techs leading to model", tsUnitsOverview), 1, 1);
  g->addWidget(button(sbRevokeModel, "Remove tech for this model", tsUnitsOverview), 2, 1);

  // Technology: the overview and the nine charts.
  pcTechTrees = new QTabWidget(tsTechnology);
  (new QHBoxLayout(tsTechnology))->addWidget(pcTechTrees);
  auto* tsOverview = new QWidget(pcTechTrees);
  // This tab comes first and takes index 0, so the chart with index i below ends up on tab i + 1.
  pcTechTrees->addTab(tsOverview, "Overview");
  g = Grid(tsOverview);
  // Gives the three technology trees the same look. The icon size concerns the skill icons that
  // Show hands to the mirrors.
  auto techTree = [&](QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setIndentation(27);
    tree->setIconSize(QSize(24, 24));
    return tree;
  };
  g->addWidget(label("Currently granted technologies", tsOverview), 0, 0, 1, 2);
  tvCurrentTech = techTree(tsOverview);
  g->addWidget(tvCurrentTech, 1, 0, 1, 2);
  g->addWidget(check(scIncludePrereq, "Include prerequistes when adding tech", tsOverview), 2, 0, 1, 2);
  g->addWidget(button(sbClearTech, "Clear", tsOverview), 3, 0);
  g->addWidget(button(sbDelTech, "Delete", tsOverview), 3, 1);
  g->addWidget(label("Blueprints granted", tsOverview), 0, 2);
  g->addWidget(button(sbClearBlueprints, "Clear", tsOverview), 0, 3);
  g->addWidget(button(sbDelBlueprint, "Delete", tsOverview), 0, 4);
  tvBlueprints = techTree(tsOverview);
  g->addWidget(tvBlueprints, 1, 2, 1, 3);
  g->addWidget(label("Tech tree", tsOverview), 0, 5, 1, 2);
  tvTechs = techTree(tsOverview);
  // This tree is the source for both targets set up below; eventFilter recognises its drags by
  // comparing the event's source with this pointer.
  tvTechs->setDragEnabled(true);
  tvTechs->setDragDropMode(QAbstractItemView::DragOnly);
  g->addWidget(tvTechs, 1, 5, 3, 2);
  g->setRowStretch(1, 1);
  // Both targets go through the same filter, which tells them apart by viewport and passes the
  // matching logic tree along.
  for (QTreeWidget* target : {tvCurrentTech, tvBlueprints}) {
    target->setAcceptDrops(true);
    target->viewport()->setAcceptDrops(true);
    target->viewport()->installEventFilter(this);
  }
  g->addWidget(label("Currently granted inventions", tsOverview), 4, 0, 1, 4);
  lvInventions = NewList(tsOverview, {"Event Id", "Tech Id", "Description"});
  lvInventions->setColumnWidth(0, 70);
  lvInventions->setColumnWidth(1, 60);
  lvInventions->setColumnWidth(2, 189);
  g->addWidget(lvInventions, 5, 0, 1, 7);
  g->addWidget(button(sbTechTeams, "Tech teams", tsOverview), 6, 0);
  // A push button sends clicked for the left button but not for the right one, so the combination
  // of Ctrl and the right button has to be caught as a raw mouse event. The plain click still goes
  // through ButtonClick.
  buttons[sbTechTeams]->installEventFilter(this);
  g->addWidget(button(sbTechCopy, "Copy", tsOverview), 6, 1);
  g->addWidget(button(sbTechPaste, "Paste", tsOverview), 6, 2);
  g->addWidget(button(sbClearInventions, "Clear", tsOverview), 6, 3);
  constexpr int kGrow = 52;  // the chart pictures grow by this at construction
  for (int i = 0; i < kTechChartCount; ++i) {
    chartSheets[i] = new QWidget(pcTechTrees);
    iCharts[i] = new QLabel(chartSheets[i]);
    iCharts[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The sheet has no layout, so the picture keeps this fixed place, 560 wide and 368 + 52 = 420
    // high. Alignment to the top left keeps a smaller picture's origin at the label's corner, so
    // it does not shift with its size.
    iCharts[i]->setGeometry(64, 14, 560, 368 + kGrow);
    pcTechTrees->addTab(chartSheets[i], kTechCharts[i].Tab);
  }
  // The three mirrors are made once and then kept: connections below hold plain pointers to them,
  // so replacing one of these objects later would leave those handlers with a dangling pointer.
  currentTechTree_ = std::make_unique<TreeMirror>(tvCurrentTech);
  blueprintTree_ = std::make_unique<TreeMirror>(tvBlueprints);
  techTree_ = std::make_unique<TreeMirror>(tvTechs);
  pmTech = new QMenu(this);
  pmInventions = new QMenu(this);
  for (auto [item, caption] : {std::pair{miAddTechPrereq, "Add as tech with prereqs"}, std::pair{miAddTech, "Add as tech"},
                               std::pair{miAddBlueprint, "Add as blueprint"}, std::pair{miDisable, "Set as disabled"},
                               std::pair{miRemovePrereq, "Remove with depenant techs"}, std::pair{miRemove, "Remove"},
                               std::pair{miAddInv, "Add invention"}, std::pair{miRemoveInv, "Remove invention"}}) {
    // The menu is chosen by enum order: values from miAddInv upward go to the inventions menu,
    // smaller ones to the technology menu. A new technology item must therefore be placed before
    // miAddInv in the enum.
    QAction* action = (item >= miAddInv ? pmInventions : pmTech)->addAction(caption);
    menuItems[item] = action;
    connect(action, &QAction::triggered, this, [this, item = item] {
      // The box is looked up again by serial when an entry is chosen, since the chart's controls
      // may have changed while the menu was open. The logic receives null if the box no longer
      // exists.
      TOverlayImage* box = FindBox(popupSerial_);
      Run([&] { logic_.ChartMenuClick(item, box); });
    });
  }
  // The keys are the addresses of the logic's picture objects, used purely as identities: a box
  // tells which picture it has, and StatePixmap finds the drawn bar for it. Technology bars are
  // 114 by 16 and invention bars 112 by 24. A further state picture in the logic needs an entry
  // here, or its boxes are painted as normal ones.
  pixmaps_[&logic_.picTechNormal] = DrawBar(114, 16, QColor(120, 140, 170), 1);
  pixmaps_[&logic_.picTechGranted] = DrawBar(114, 16, QColor(90, 170, 90), 1);
  pixmaps_[&logic_.picTechDeactivated] = DrawBar(114, 16, QColor(190, 80, 70), 1);
  pixmaps_[&logic_.picTechDisabled] = DrawBar(114, 16, QColor(110, 110, 110), 1);
  pixmaps_[&logic_.picTechBlueprint] = DrawBar(114, 16, QColor(80, 120, 210), 1);
  pixmaps_[&logic_.picSwInvented] = DrawBar(112, 24, QColor(210, 170, 60), 0);
  pixmaps_[&logic_.picSwNotInvented] = DrawBar(112, 24, QColor(150, 130, 110), 0);
  // Errors that the logic reports by itself go to the same callback that Run uses for the
  // handlers.
  logic_.OnError = [this](const std::string& e) { showError_(e); };

  // Provinces.
  g = Grid(tsProvinces);
  tvWorld = new QTreeWidget(tsProvinces);
  tvWorld->setHeaderHidden(true);
  auto* all = new QTreeWidgetItem(tvWorld, QStringList{"All land provinces"});
  // The position of these entries has a meaning: the selection handler turns it into a TWorldNode,
  // with 0 for the root, 1 for owned provinces and so on to 5 for uncontrolled ones. Change the
  // order only together with that enum.
  for (const char* caption : {"Owned provinces", "Controlled provinces", "National provinces", "Unowned provinces",
                              "Uncontrolled provinces"})
    new QTreeWidgetItem(all, QStringList{caption});
  all->setExpanded(true);
  // Done before currentItemChanged is connected, so the preselected root does not run the logic
  // while the window is still being built.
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
  // Each block is six grid columns wide, one for the row captions and five for the cells. The
  // headings therefore stand in columns 1 to 5 and 7 to 11, with columns 0 and 6 left for the
  // captions of the rows.
  for (int block : {0, 6}) {
    int column = block + 1;
    for (const char* caption : {"Current", "Size", "Default", "Relative", "Pool"})
      vg->addWidget(label(caption, provinceBox), 0, column++);
  }
  // One line of the province grid. The position in cells decides the heading an edit stands under,
  // so a line with a gap needs the filler value in that place.
  struct ProvinceRow {
    const char* caption;
    std::array<TScenEdit, 5> cells;  // Current, Size, Default, Relative, Pool; kScenEditCount for none
  };
  // A short name for the value that marks an empty cell; the loop below skips it, since edit must
  // not be called with it.
  constexpr TScenEdit no = kScenEditCount;
  // The first nine lines, up to Infrastructure, form the left block and the nine from IC on the
  // right one. The order of this table is thus the order on the page.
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
    // For Steel, i = 11: the row is 1 + 11 % 9 = 3 and the offset 6, so its caption is in column 6
    // and its edits in 7 to 11. There is room for two blocks of nine; a nineteenth line (i = 18)
    // would get row 1 and offset 6 and cover the IC line.
    const int row = 1 + i % half, offset = i < half ? 0 : 6;
    vg->addWidget(label(provinceRows[i].caption, provinceBox), row, offset);
    for (int c = 0; c < 5; ++c)
      if (provinceRows[i].cells[c] != no) vg->addWidget(edit(provinceRows[i].cells[c], provinceBox), row, offset + 1 + c);
  }
  // half + 1 is row 10, the first one below both blocks. These fields concern the province as a
  // whole and not one of the lines above.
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
  // Show treats the enum range from seCumEnergy to seCumMoney as display fields that stay enabled
  // while read-only. An edit added to this box has to lie inside that range to behave like its
  // neighbours.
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
    // Three pairs to a row: seTradeOil, the fifth (r = 4), gets row 1 with its label in column 2
    // and its edit in column 3. The six pairs fill rows 0 and 1, and the check box below relies on
    // row 2 being free.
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
  // If Courier New is not installed, the hint makes Qt look for another fixed-pitch font, so text
  // lined up with spaces keeps its columns.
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


  // The selection connections start here, after the widgets and mirrors they use have been
  // created. Filling and preselecting done above therefore does not reach these handlers.
  ConnectList(lvCountries, &logic_.lvCountries, [this](TListItem* item) { logic_.lvCountriesSelectItem(item); });
  ConnectList(lvFlags, &logic_.lvFlags, [this](TListItem* item) { logic_.lvFlagsSelectItem(item); });
  ConnectList(lvAlliances, &logic_.lvAlliances, [this](TListItem* item) { logic_.lvAlliancesSelectItem(item); });
  ConnectList(lvAllianceTags, &logic_.lvAllianceTags,
              [this](TListItem* item) { logic_.lvAllianceTagsSelectItem(item); });
  ConnectList(lvRelations, &logic_.lvRelations, [this](TListItem* item) { logic_.lvRelationsSelectItem(item); });
  ConnectList(lvTrade, &logic_.lvTrade, [this](TListItem* item) { logic_.lvTradeSelectItem(item); });
  ConnectList(lvProvinces, &logic_.lvProvinces, [this](TListItem* item) { logic_.lvProvincesSelectItem(item); });
  ConnectList(lvCabinet, &logic_.lvCabinet, [this](TListItem* item) { logic_.lvCabinetSelectItem(item); });
  ConnectList(lvDivisions, &logic_.lvDivisions, [this](TListItem* item) { logic_.lvDivisionsSelectItem(item); });
  // Trees cannot use ConnectList, as their items stand for nodes and not for numbered rows. The
  // mirror translates the item to its node, and the lookup is also made when no item is current.
  connect(tvOOB, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    TTreeNode* node = oobTree_->NodeOf(current);
    Run([&] { logic_.tvOOBChange(node); });
  });
  // Expansion is stored directly in the node and not through Run: it changes nothing else on the
  // screen, so no refresh is needed.
  connect(tvOOB, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    if (TTreeNode* node = oobTree_->NodeOf(item)) node->Expanded = true;
  });
  connect(tvOOB, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    if (TTreeNode* node = oobTree_->NodeOf(item)) node->Expanded = false;
  });
  ConnectList(lvClasses, &logic_.lvClasses, [this](TListItem* item) { logic_.lvClassesSelectItem(item); });
  // This handler takes a second argument that says whether a row is selected; it is derived from
  // the item being non-null.
  ConnectList(lvUnits, &logic_.lvUnits, [this](TListItem* item) { logic_.lvUnitsSelectItem(item, item != nullptr); });
  // The selection is just recorded in the logic, without a refresh. The drag handlers later pass
  // logic_.tvTechs as the source, so what gets dropped depends on this record being up to date.
  connect(tvTechs, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    logic_.tvTechs.Select(techTree_->NodeOf(current));
  });
  // Granted technologies and blueprints share one handler, which learns from the tree pointer
  // which of them changed. The mirrors are captured as plain pointers and stay owned by the
  // viewer.
  for (auto [widget, tree, mirror] : {std::tuple{tvCurrentTech, &logic_.tvCurrentTech, currentTechTree_.get()},
                                      std::tuple{tvBlueprints, &logic_.tvBlueprints, blueprintTree_.get()}})
    connect(widget, &QTreeWidget::currentItemChanged, this,
            [this, tree = tree, mirror = mirror](QTreeWidgetItem* current, QTreeWidgetItem*) {
              TTreeNode* node = mirror->NodeOf(current);
              Run([&] { logic_.tvTechChange(tree, node); });
            });
  for (auto [widget, mirror] : {std::pair{tvCurrentTech, currentTechTree_.get()},
                                std::pair{tvBlueprints, blueprintTree_.get()}, std::pair{tvTechs, techTree_.get()}}) {
    connect(widget, &QTreeWidget::itemExpanded, this, [mirror = mirror](QTreeWidgetItem* item) {
      if (TTreeNode* node = mirror->NodeOf(item)) node->Expanded = true;
    });
    connect(widget, &QTreeWidget::itemCollapsed, this, [mirror = mirror](QTreeWidgetItem* item) {
      if (TTreeNode* node = mirror->NodeOf(item)) node->Expanded = false;
    });
  }
  // itemChanged reports changes of text and icon as well as of the check mark, in whichever
  // column. The check box sits in column 0, so changes elsewhere are dropped. Show blocks this
  // signal while it sets the marks itself.
  connect(lvInventions, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column != 0) return;
    // Widget row and logic row are paired by position, so both lists must have the same order when
    // the signal arrives.
    TListItem* row = logic_.lvInventions.Item(lvInventions->indexOfTopLevelItem(item));
    const bool on = item->checkState(0) == Qt::Checked;
    Run([&] { logic_.lvInventionsChange(row, on); });
  });
  // Holds the tab index, not the chart index: 0 is the overview and chart i is i + 1. The value is
  // just noted, so no refresh follows.
  connect(pcTechTrees, &QTabWidget::currentChanged, this, [this](int index) { logic_.activeTechTree = index; });
  connect(tvWorld, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
    // Turns the item into a node number: -1 without a selection, 0 for the root, otherwise the
    // place among the children plus one. "Controlled provinces" is child 1 and so gives 2.
    const int node = !item ? -1 : item->parent() ? item->parent()->indexOfChild(item) + 1 : 0;
    Run([&] { logic_.tvWorldChange(static_cast<TWorldNode>(node)); });
  });
  // The last pair spells out its types because lvDivisions points to a derived class; a deduced
  // pair would have another type than the rest, and the list could not be formed. The column
  // number goes to the logic, which is told the list as well, so one handler serves them all.
  for (auto [widget, list] : {std::pair{lvResources, &logic_.lvResources}, std::pair{lvProvinces, &logic_.lvProvinces},
                              std::pair{lvCabinet, &logic_.lvCabinet}, std::pair{lvClasses, &logic_.lvClasses},
                              std::pair{lvUnits, &logic_.lvUnits},
                              std::pair<QTreeWidget*, TListView*>{lvDivisions, &logic_.lvDivisions}})
    connect(widget->header(), &QHeaderView::sectionClicked, this,
            [this, list = list](int column) { Run([&] { logic_.lvColumnClick(list, column); }); });
  connect(lvCountries->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvColumnClick(&logic_.lvCountries, column); }); });
  connect(lvAllianceTags->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvColumnClick(&logic_.lvAllianceTags, column); }); });
  // Qt sends -1 here when no row is current, for example in an emptied list, so the logic has to
  // accept that value.
  connect(lvAllianceMembers, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([&] { logic_.lvAllianceMembersClick(row); }); });
  connect(lvTradeTargets, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([&] { logic_.lvTradeTargetsClick(row); }); });
  // Adding the first tab already sends currentChanged. Connecting this late keeps the logic from
  // being called for pages that were still under construction.
  connect(pcScenario, &QTabWidget::currentChanged, this,
          [this](int index) { Run([&] { logic_.pcScenarioChange(static_cast<TScenPage>(index)); }); });
  connect(pcGlobal, &QTabWidget::currentChanged, this,
          [this](int index) { Run([&] { logic_.pcGlobalChange(static_cast<TGlobalPage>(index)); }); });
  connect(pcCountry, &QTabWidget::currentChanged, this,
          [this](int index) { Run([&] { logic_.pcCountryChange(static_cast<TCountryPage>(index)); }); });
  GrowToLayout(this);
  // The first refresh must come last, because Show walks the widget arrays up to their enum
  // counts. A new enum value without a widget created above would make it use a pointer that was
  // not set.
  Show();
}

// The common way from a signal into the logic: the handler is passed on with the error callback
// and Show as the refresh. Callers hand in lambdas that refer to their own local variables, so the
// handler must have finished before this returns and must not be stored.
void QtScenarioViewer::Run(const std::function<void()>& handler) { RunHandler(handler, showError_, [this] { Show(); }); }

// Copies the state in one direction, from the logic to the widgets. It must not set off the
// handlers again, so where it writes to a widget whose signal also answers to program changes, it
// blocks that widget's signals first.
void QtScenarioViewer::Show() {
  for (int e = 0; e < kScenEditCount; ++e) {
    ShowEdit(edits[e], logic_.edits[e]);
    // Edits that only show a value stay enabled; the others are disabled with their read-only state.
    const bool display = e == seSelectable || e == sePrimary || e == seDefined || e == seRelSourceTag ||
                         e == seRelTargetTag || (e >= seCumEnergy && e <= seCumMoney) || e == seSelTag ||
                         e == seMinisterPersonality || e == seMinisterYear || e == seInfraDef || e == seIcDef ||
                         e == seCoalDef || e == seSteelDef || e == seRaresDef || e == seOilDef || e == seManpowerDef;
    edits[e]->setReadOnly(logic_.edits[e].ReadOnly);
    // A read-only edit is normally greyed out, but the display fields listed above keep their
    // normal look. A read-only seStrength, for instance, is disabled, while a read-only seSelTag
    // remains enabled and its text can still be selected and copied.
    edits[e]->setEnabled(!logic_.edits[e].ReadOnly || display);
  }
  for (int c = 0; c < kScenCheckCount; ++c) ShowCheck(checks[c], logic_.checks[c]);
  for (int c = 0; c < kScenComboCount; ++c) ShowCombo(combos[c], logic_.combos[c]);
  // For buttons the logic keeps nothing but the enabled flag; their captions are fixed in the
  // constructor.
  for (int b = 0; b < kScenButtonCount; ++b) buttons[b]->setEnabled(logic_.buttons[b]);
  for (int m = 0; m < kScenMemoCount; ++m) {
    // The memo being typed in already holds the logic's text: its caret stays.
    const QSignalBlocker quiet(memos[m]);
    const QString want = Q(logic_.memos[m].Text);
    if (memos[m]->toPlainText() != want) memos[m]->setPlainText(want);
    memos[m]->setReadOnly(logic_.memos[m].ReadOnly);
    memos[m]->setEnabled(!logic_.memos[m].ReadOnly);
  }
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
    // setValue sends valueChanged when the position differs. Unblocked, the refresh would call
    // SliderChange as if the user had moved the slider, and Run would be entered again from within
    // Show.
    const QSignalBlocker quiet(tbPolicy[t]);
    tbPolicy[t]->setValue(logic_.policy[t]);
    tbPolicy[t]->setEnabled(logic_.policyEnabled);
  }
  ShowCountries(lvAllianceMembers, logic_.lvAllianceMembers, logic_.lvAllianceMembersIndex, 5);
  ShowCountries(lvTradeTargets, logic_.lvTradeTargets, logic_.lvTradeTargetsIndex, 8);
  ShowPicture(iPanel, logic_.iPanel);

  ShowList(lvClasses, logic_.lvClasses);
  ShowList(lvUnits, logic_.lvUnits);
  // The rows have to be in place before the check marks are set below, since those are applied to
  // the items by position.
  ShowList(lvInventions, logic_.lvInventions);
  {
    // Setting a check state sends itemChanged, which would look like the user ticking the
    // invention.
    const QSignalBlocker quiet(lvInventions);
    for (int i = 0; i < lvInventions->topLevelItemCount(); ++i) {
      const TListItem* row = logic_.lvInventions.Item(i);
      // A widget row without a counterpart in the logic's list is shown unchecked.
      lvInventions->topLevelItem(i)->setCheckState(0, row && row->Checked ? Qt::Checked : Qt::Unchecked);
    }
  }
  // Used for the three technology trees, which take the icon from the node's image index. The
  // order of battle tree gets an empty icon instead.
  auto icon = [](const TTreeNode* n) { return TechSkillIcon(n->ImageIndex); };
  currentTechTree_->Show(logic_.tvCurrentTech, icon);
  blueprintTree_->Show(logic_.tvBlueprints, icon);
  techTree_->Show(logic_.tvTechs, icon);
  oobTree_->Show(logic_.tvOOB, [](const TTreeNode*) { return QIcon(); });
  ShowList(lvDivisions, logic_.lvDivisions);
  for (int i = 0; i < kTechChartCount; ++i) {
    ShowPicture(iCharts[i], logic_.charts[static_cast<size_t>(i)].Background);
    // overlays_ keeps the box widgets of each chart by serial. The callback creates a
    // QtScenarioBox for a serial, as a child of the chart's own sheet, so that it is hidden and
    // destroyed together with that sheet.
    ShowOverlayWidgets(logic_.charts[static_cast<size_t>(i)], chartSheets[i], overlays_[static_cast<size_t>(i)],
                       [this, i](uint64_t serial) { return new QtScenarioBox(this, chartSheets[i], serial); },
                       nullptr);
  }
}

// Searches the charts in turn for a serial and gives null if there is none or if the control found
// is not a TOverlayImage. The search stops at the first match, so serials must be unique across
// the charts. The result belongs to its sheet: keep the serial and ask again instead of storing
// the pointer.
TOverlayImage* QtScenarioViewer::FindBox(uint64_t serial) {
  for (TChartSheet& sheet : logic_.charts)
    for (const auto& control : sheet.Components)
      if (control->Serial == serial) return dynamic_cast<TOverlayImage*>(control.get());
  return nullptr;
}

// A null box, or one with a picture that has no entry, gets the normal technology bar. That entry
// must therefore exist, as at() throws without it. The returned reference points into pixmaps_ and
// holds as long as its entry does.
const QPixmap& QtScenarioViewer::StatePixmap(const TOverlayImage* box) const {
  auto it = pixmaps_.find(box ? box->Picture() : nullptr);
  return it != pixmaps_.end() ? it->second : pixmaps_.at(&logic_.picTechNormal);
}

// popup returns at once and the choice arrives later through the action's signal. The serial is
// therefore kept in popupSerial_, where the menu handler picks it up. A box that has disappeared
// gets no menu.
void QtScenarioViewer::PopupBox(uint64_t serial, const QPoint& global) {
  const TOverlayImage* box = FindBox(serial);
  if (!box) return;
  popupSerial_ = serial;
  // The kind of box is read from its picture: the two invention pictures lead to the inventions
  // menu, anything else to the technology menu.
  const bool secretWeapon = box->Picture() == &logic_.picSwInvented || box->Picture() == &logic_.picSwNotInvented;
  (secretWeapon ? pmInventions : pmTech)->popup(global);
}

// Finds the widget that stands for a box with the given id. chart counts from 0 and is not a tab
// index, which is one higher, and it must be in range because it is not checked. The result is
// null when no box has the id or when the box has no widget in overlays_.
QWidget* QtScenarioViewer::BoxWidget(int chart, const std::string& id) const {
  for (const auto& control : logic_.charts[static_cast<size_t>(chart)].Components)
    if (auto* box = dynamic_cast<const TOverlayImage*>(control.get()); box && box->Id() == id) {
      auto it = overlays_[static_cast<size_t>(chart)].find(box->Serial);
      return it != overlays_[static_cast<size_t>(chart)].end() ? it->second : nullptr;
    }
  return nullptr;
}

// Sees the events of the "Tech teams" button and of the three drop trees' viewports before they
// do. Returning true ends the handling here; false, or the base class's answer, lets the widget go
// on with the event.
bool QtScenarioViewer::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl and the right button on "Tech teams" shows the days option too.
  if (watched == buttons[sbTechTeams] && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ControlModifier)) {
      Run([&] { logic_.btnTechTeamsClick(true); });
      return true;
    }
    // Other mouse presses must get through, or the button would never send its normal clicked
    // signal.
    return false;
  }
  // OobDragEvent returns false for events that are not drags or drops, and these then fall through
  // to the base class at the end.
  if (watched == tvOOB->viewport() && OobDragEvent(event)) return true;
  // Applications dragged from the tech tree onto the granted or the blueprint tree.
  const bool enter = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
  const bool drop = event->type() == QEvent::Drop;
  if (enter || drop) {
    // The viewport under the mouse decides which logic tree receives the drop. Drag events of
    // other watched objects are left to the base class.
    TTreeView* target = watched == tvCurrentTech->viewport()  ? &logic_.tvCurrentTech
                        : watched == tvBlueprints->viewport() ? &logic_.tvBlueprints
                                                              : nullptr;
    if (!target) return QWidget::eventFilter(watched, event);
    auto* dropEvent = static_cast<QDropEvent*>(event);
    // source() is null for a drag from another application, so comparing it with tvTechs turns
    // such drags away before the logic is asked. The question is put on entering, on each move and
    // once more at the drop.
    const bool accepted = dropEvent->source() == tvTechs && logic_.tvCurrentTechDragOver(target, &logic_.tvTechs);
    if (!accepted) {
      // Ignoring the event shows the user that a drop is not possible here. It still returns true,
      // so that the tree's own drag handling cannot accept it afterwards.
      dropEvent->ignore();
      return true;
    }
    // The drag must end as a copy: after a move, Qt's source view would remove the dragged rows
    // from the technology tree.
    dropEvent->setDropAction(Qt::CopyAction);
    dropEvent->accept();
    // Enter and move events just answer whether a drop is allowed; the change itself happens for
    // the final event, through Run so that the window is refreshed.
    if (drop) Run([&] { logic_.tvCurrentTechDragDrop(target, &logic_.tvTechs); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Handles drags over the order of battle tree and returns true for each drag or drop event,
// whether accepted or refused. Other event types return false and are left to eventFilter.
bool QtScenarioViewer::OobDragEvent(QEvent* event) {
  const bool enter = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
  const bool drop = event->type() == QEvent::Drop;
  if (!enter && !drop) return false;
  // Qt derives its enter and move events from QDropEvent, so after the type check above this cast
  // fits the three kinds.
  auto* dropEvent = static_cast<QDropEvent*>(event);
  // Only this viewer's division list is a source; the row it drags is its selected one.
  const QMimeData* mime = dropEvent->mimeData();
  // The token test accepts drags from this window's list and refuses those of another viewer,
  // whose list carries a different address.
  const bool ours = mime && mime->data(QtDivisionList::kMimeType) == lvDivisions->Owner();
  // Entering the tree is allowed for our drags, so that each move is asked about its node.
  if (ours && event->type() == QEvent::DragEnter) {
    dropEvent->acceptProposedAction();
    return true;
  }
  // The position is relative to the viewport, which is what itemAt expects. Over the empty area
  // below the last item there is no item, and the logic then has to judge a drop without a target
  // node.
  TTreeNode* node = oobTree_->NodeOf(tvOOB->itemAt(dropEvent->position().toPoint()));
  // The order of the two tests matters: for a foreign drag the logic is not asked, since its
  // answer would concern its own selected division and not what is being dragged.
  if (!ours || !logic_.tvOOBDragOver(&logic_.lvDivisions, node)) {
    dropEvent->ignore();
    return true;
  }
  // As with the technology trees, the result has to be a copy, so that the source list keeps its
  // row; the logic makes the real change and the refresh then shows it.
  dropEvent->setDropAction(Qt::CopyAction);
  dropEvent->accept();
  if (drop) Run([&] { logic_.tvOOBDragDrop(&logic_.lvDivisions, node); });
  return true;
}

// ---------------------------------------------------------------- chart box

QtScenarioBox::QtScenarioBox(QtScenarioViewer* viewer, QWidget* parent, uint64_t serial)
    : QWidget(parent), viewer_(viewer), serial_(serial) {}

// The box is looked up anew for each paint, since this widget keeps just a serial. If the control
// is gone, nothing is drawn, which covers the time until the widget is removed.
void QtScenarioBox::paintEvent(QPaintEvent*) {
  TOverlayImage* box = viewer_->FindBox(serial_);
  if (box) PaintOverlayBox(this, box, viewer_->StatePixmap(box));
}

// The menu is placed on the screen, so the global position is passed on and not the one inside the
// box.
void QtScenarioBox::contextMenuEvent(QContextMenuEvent* event) { viewer_->PopupBox(serial_, event->globalPos()); }

// The log's text is held in mLog and nowhere else in the viewer; this method and the three log
// methods after it work on that one widget, so they need the constructor to have reached the
// "Check" page.
void QtScenarioViewer::AppendLine(const std::string& line) { AppendLogLine(mLog, line); }

int QtScenarioViewer::LineCount() const { return LogLineCount(mLog); }

std::string QtScenarioViewer::LogText() const { return LogTextOf(mLog); }

void QtScenarioViewer::ClearLog() { mLog->clear(); }

void QtScenarioViewer::SetClipboardText(const std::string& text) { SetClipboard(text); }

bool QtScenarioViewer::AskYesNo(const std::string& title, const std::string& text) {
  // When this callback is set, it answers in place of the dialog, so the logic can run without a
  // window that waits for the user.
  if (askYesNo) return askYesNo(title, text);
  // "No" is the default button, so Return pressed by reflex declines. Closing the box also counts
  // as no, because the result is compared with Yes.
  return QMessageBox::question(this, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

// Returns true and fills chosen when a file was picked. On cancel it returns false and leaves
// chosen as it was, so the caller must test the result before using the name. As with the question
// above, a callback that has been set replaces the dialog.
bool QtScenarioViewer::OpenScenarioFile(const std::string& initialDir, std::string& chosen) {
  if (openFile) return openFile(initialDir, chosen);
  // The logic's folder name is turned into a path of the host system before the dialog gets it.
  // The chosen name goes back as the dialog reports it, without the reverse conversion.
  QFileDialog dialog(this, QString(), Q(vcl::TFileSystem::HostPath(initialDir)), "Scenario files (*.kqg)");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("kqg");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().front().toStdString();
  return true;
}

}  // namespace forms
