/*
 * Builds the province window: an area tree, a province list and a panel of edits and boxes over
 * one logic object. User actions run through Run, which calls the logic, reports an exception and
 * then refreshes everything with Show. The tree needs a map from its items to the logic's nodes,
 * which BuildTree renews together with the items. While Show works, showing_ keeps the tree and
 * the list from reporting selections that the user didn't make.
 */
#include "qt/QtProvinceViewer.h"

#include <algorithm>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <exception>

#include "qt/QtViewerParts.h"

namespace forms {

namespace {
// In the order of TProvField: index f picks the label, the edit and the logic's field alike, so a
// new entry has to go in the same place in each.
const char* const kFieldLabels[kProvFieldCount] = {
    "City X", "City Y", "Army X", "Army Y", "Counter X", "Counter Y", "Port X", "Port Y", "Beach X", "Beach Y",
    "Fort X", "Fort Y", "AA X", "AA Y", "Port sea", "Beach icon", "IC", "Manpower", "Oil", "Steel", "Coal",
    "Rare materials", "Infra", "Size modifier", "Air capacity", "City modifier", "Province #"};
}  // namespace

QtProvinceViewer::QtProvinceViewer(std::function<void(const std::string&)> showError)
    : showError_(std::move(showError)) {
  setWindowTitle("Viewing / editing province global data");
  resize(899, 740);
  setMinimumSize(899, 740);
  tvAreas = new QTreeWidget(this);
  tvAreas->setHeaderHidden(true);
  tvAreas->setGeometry(8, 8, 200, 380);
  lvProvinces = new QTreeWidget(this);
  lvProvinces->setRootIsDecorated(false);
  lvProvinces->setHeaderLabels({"Province name", "Id #", "Is sea", "Has port", "Has beach", "Sea zone Id", "Sea zone",
                                "IC", "Steel", "Coal", "Rares", "Oil"});
  lvProvinces->setGeometry(216, 8, 675, 380);
  auto* panel = new QWidget(this);
  panel->setGeometry(8, 396, 883, 300);
  auto* grid = new QGridLayout(panel);
  auto* numeric = new KeyFilter(this, &TProvinceViewer::NumKey);
  for (int f = 0; f < kProvFieldCount; ++f) {
    edits[f] = new QLineEdit(panel);
    edits[f]->installEventFilter(numeric);
    // Five label and edit pairs fill a row. Field 16, "IC", gets row 3 (16 / 5) with its label in
    // column 2 and its edit in column 3. Rows 0 to 5 have room for 30 fields before they would run
    // into the name in row 6.
    grid->addWidget(new QLabel(kFieldLabels[f], panel), f / 5, (f % 5) * 2);
    grid->addWidget(edits[f], f / 5, (f % 5) * 2 + 1);
  }
  ebName = new QLineEdit(panel);
  ebName->installEventFilter(new KeyFilter(this, &TProvinceViewer::AlphaKey));
  grid->addWidget(new QLabel("Name", panel), 6, 0);
  grid->addWidget(ebName, 6, 1, 1, 3);
  const char* boxLabels[6] = {"Left", "Top", "Right", "Bottom", "Width", "Height"};
  for (int i = 0; i < 6; ++i) {
    mapBox[i] = new QLineEdit(panel);
    mapBox[i]->setReadOnly(true);
    // Three pairs to a row from row 7 on: box 4, "Width", goes to row 8, columns 2 and 3.
    grid->addWidget(new QLabel(boxLabels[i], panel), 7 + i / 3, (i % 3) * 2);
    grid->addWidget(mapBox[i], 7 + i / 3, (i % 3) * 2 + 1);
  }
  cbPort = new QCheckBox("Port connected to ", panel);
  cbBeach = new QCheckBox("Beach with icon", panel);
  grid->addWidget(cbPort, 6, 4, 1, 2);
  grid->addWidget(cbBeach, 6, 6, 1, 2);
  const char* comboLabels[kProvComboCount] = {"Continent", "Region", "Area", "Climate", "Terrain"};
  for (int c = 0; c < kProvComboCount; ++c) {
    combos[c] = new QComboBox(panel);
    // Only the continent accepts typed text; Show relies on this when the continent is not in the
    // list.
    combos[c]->setEditable(c == pcContinent);
    grid->addWidget(new QLabel(comboLabels[c], panel), 9, c * 2);
    grid->addWidget(combos[c], 9, c * 2 + 1);
  }
  // The field box as wide as its captions need in the desktop's font, the form with it.
  const int panelWidth = std::max(883, grid->totalMinimumSize().width());
  panel->setGeometry(8, 396, panelWidth, 300);
  setMinimumSize(899 + panelWidth - 883, 740);
  resize(899 + panelWidth - 883, 740);
  btnCopySprite = new QPushButton("Copy sprite position", this);
  btnCopySprite->setGeometry(8, 704, 150, 25);
  btnSave = new QPushButton("Save", this);
  btnSave->setGeometry(560, 704, 75, 25);
  btnReload = new QPushButton("Reload", this);
  btnReload->setGeometry(640, 704, 75, 25);
  cbEnglish = new QCheckBox("Force english", this);
  cbEnglish->setGeometry(170, 704, 110, 25);
  cbLanguage = new QComboBox(this);
  cbLanguage->setEditable(true);
  // The position in this list is what the logic receives as the language, so the order matters.
  // The items are added before the signal is connected, so the first index change stays unheard.
  cbLanguage->addItems({"Internal Ids", "English", "French", "Italian", "Spanish", "German", "Polish", "Portugese",
                        "Russian", "Spare 1", "Spare 2"});
  cbLanguage->setGeometry(290, 704, 150, 25);

  connect(tvAreas, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    // A null or unknown item is not in the map, and the logic then gets a null node.
    auto it = nodes_.find(current);
    Run([&] { logic_.tvAreasChange(it == nodes_.end() ? nullptr : it->second); });
  });
  connect(lvProvinces, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    // The row number serves as the index into the logic's list, which works because Show adds the
    // rows in that same order; the widget must not sort them itself. Without a current item the
    // row is -1.
    const int row = current ? lvProvinces->indexOfTopLevelItem(current) : -1;
    Run([&] { logic_.lvProvincesSelectItem(logic_.lvProvinces.Item(row)); });
  });
  for (int f = 0; f < kProvFieldCount; ++f)
    connect(edits[f], &QLineEdit::textEdited, this, [this, f](const QString& t) {
      Run([&] { logic_.EditChange(static_cast<TProvField>(f), t.toStdString()); });
    });
  // The province number reports each keystroke like the other fields, and once more when the user
  // presses Enter or leaves the edit.
  connect(edits[pfProvinceId], &QLineEdit::editingFinished, this, [this] { Run([this] { logic_.ebProvinceIdExit(); }); });
  connect(ebName, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebNameChange(t.toStdString()); }); });
  // The first argument tells the two boxes apart: true is the port, false the beach.
  connect(cbPort, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.CheckClick(true, on); }); });
  connect(cbBeach, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.CheckClick(false, on); }); });
  for (TProvCombo c : {pcClimate, pcTerrain})
    connect(combos[c], &QComboBox::activated, this, [this, c](int i) { Run([&] { logic_.ComboChange(c, i); }); });
  // Continent, region and area are written when the user is done with the box.
  for (TProvCombo c : {pcContinent, pcRegion, pcArea})
    connect(combos[c], &QComboBox::activated, this, [this, c](int i) {
      // Both calls share one Run, so the widgets are refreshed once, after the second. If the
      // first throws, the second is skipped.
      Run([&] {
        logic_.ComboChange(c, i);
        logic_.ComboExit(c, combos[c]->currentText().toStdString());
      });
    });
  // Takes no argument, so it fits both signals below, and reads both widgets because the logic
  // wants the pair whichever one changed.
  auto language = [this] {
    Run([this] { logic_.cbLanguageChange(cbLanguage->currentIndex(), cbEnglish->isChecked()); });
  };
  // This signal also fires on changes made by code, but Show doesn't touch the language box, so no
  // check is needed.
  connect(cbLanguage, &QComboBox::currentIndexChanged, this, language);
  connect(cbEnglish, &QCheckBox::clicked, this, language);
  connect(btnCopySprite, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnCopySpriteClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnSaveClick(); }); });
  connect(btnReload, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnReloadClick(); }); });
}

void QtProvinceViewer::Run(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    showError_(e.what());
  }
  // Also runs after a failure, so the widgets fall back to what the logic really holds.
  Show();
}

// Renews the tree and its map together, since clearing the tree deletes the items that serve as
// keys. Show calls it with showing_ set, so the selection changes caused by clearing are ignored.
void QtProvinceViewer::BuildTree() {
  tvAreas->clear();
  nodes_.clear();
  // A std::function because the lambda has to call itself for the children; the depth follows the
  // logic's tree.
  std::function<void(QTreeWidgetItem*, TAreaNode*)> add = [&](QTreeWidgetItem* item, TAreaNode* node) {
    nodes_[item] = node;
    item->setText(0, QString::fromStdString(node->Caption));
    for (auto& child : node->Children) add(new QTreeWidgetItem(item), child.get());
  };
  auto* top = new QTreeWidgetItem(tvAreas);
  add(top, &logic_.root);
  top->setExpanded(true);
}

void QtProvinceViewer::Show() {
  showing_ = true;
  // At the first call the map is empty, so 0 differs from 1 plus the number of children and the
  // tree is built. It is also rebuilt whenever the root is selected.
  if (nodes_.size() != 1 + logic_.root.Children.size() || logic_.selectedNode == &logic_.root) BuildTree();
  for (auto& [item, node] : nodes_)
    if (node == logic_.selectedNode) tvAreas->setCurrentItem(item);
  lvProvinces->clear();
  for (int i = 0; i < logic_.lvProvinces.Count(); ++i) {
    const TListItem* li = logic_.lvProvinces.Item(i);
    auto* item = new QTreeWidgetItem(lvProvinces);
    item->setText(0, QString::fromStdString(li->Caption));
    // Column 0 holds the caption, so sub-item 0 goes to column 1, and so on.
    for (size_t s = 0; s < li->SubItems.size(); ++s)
      item->setText(static_cast<int>(s) + 1, QString::fromStdString(li->SubItems[s]));
    if (li == logic_.lvProvinces.Selected()) lvProvinces->setCurrentItem(item);
  }
  // An edit being typed in already holds the logic's text; one that differs (a reload, another
  // province) is refilled even when it has the focus.
  auto refill = [](QLineEdit* edit, const std::string& text) {
    const QString want = QString::fromStdString(text);
    // Setting equal text would still move the cursor to the end while the user types.
    if (edit->text() != want) edit->setText(want);
  };
  for (int f = 0; f < kProvFieldCount; ++f) {
    refill(edits[f], logic_.fields[f]);
    // The province number stays editable even when the other fields are locked.
    edits[f]->setReadOnly(f != pfProvinceId && logic_.fieldsReadOnly);
  }
  refill(ebName, logic_.name);
  for (int i = 0; i < 6; ++i) mapBox[i]->setText(QString::fromStdString(logic_.mapBox[i]));
  cbPort->setChecked(logic_.cbPort);
  cbBeach->setChecked(logic_.cbBeach);
  cbPort->setEnabled(logic_.checksEnabled);
  cbBeach->setEnabled(logic_.checksEnabled);
  for (int c = 0; c < kProvComboCount; ++c) {
    if (combos[c]->count() != static_cast<int>(logic_.comboItems[c].size())) {
      combos[c]->clear();
      for (const std::string& s : logic_.comboItems[c]) combos[c]->addItem(QString::fromStdString(s));
    }
    // An index of -1 leaves the box without a selection; for the continent the next line then puts
    // in the logic's own text.
    combos[c]->setCurrentIndex(logic_.comboIndex[c]);
    if (c == pcContinent && logic_.comboIndex[c] < 0) combos[c]->setEditText(QString::fromStdString(logic_.continentText));
    combos[c]->setEnabled(logic_.combosEnabled);
  }
  // Cleared last, after the tree and the list have their current items.
  showing_ = false;
}

}  // namespace forms
