/*
 * Builds the minister window at fixed positions and ties its widgets to the logic object, which
 * holds the real state. A user action becomes a signal, the signal calls a logic handler through
 * Run, and Show copies the logic's state back into the widgets. Show changes widgets that send
 * signals of their own, so showing_ marks that phase and the affected handlers return early during
 * it.
 */
#include "qt/QtMinisterViewer.h"

#include <QGroupBox>
#include <QHeaderView>

#include "qt/QtViewerParts.h"

namespace forms {

QtMinisterViewer::QtMinisterViewer(std::function<void(const std::string&)> showError)
    : showError_(std::move(showError)) {
  setWindowTitle("Minister viewer");
  resize(1000, 642);
  setMinimumSize(1000, 642);
  lvMinisters = new QTreeWidget(this);
  lvMinisters->setRootIsDecorated(false);
  lvMinisters->setHeaderLabels({"Minister name", "Id", "Loyalty", "Start year", "Position", "Personality", "Ideology"});
  // The seven widths add up to 940, which fits the 961 pixel wide list without a horizontal scroll
  // bar. A new column needs an entry here, a header label and a higher loop bound.
  const int widths[] = {210, 60, 80, 80, 150, 210, 150};
  for (int c = 0; c < 7; ++c) lvMinisters->setColumnWidth(c, widths[c]);
  lvMinisters->header()->setSectionsClickable(true);
  lvMinisters->setGeometry(16, 16, 961, 317);
  lvCountries = NewCountryList(this);
  lvCountries->setGeometry(16, 354, 521, 241);
  auto* group = new QGroupBox("Minister properties", this);
  group->setGeometry(560, 349, 417, 176);
  auto label = [group](const char* text, int x, int y) { (new QLabel(text, group))->setGeometry(x, y, 70, 21); };
  label("Name", 8, 20);
  label("Function", 8, 46);
  label("Personality", 8, 72);
  label("Ideology", 8, 98);
  label("Loyalty", 8, 124);
  label("Id", 300, 20);
  label("Start year", 300, 46);
  ebName = new QLineEdit(group);
  ebName->setGeometry(80, 20, 210, 21);
  cbFunction = new QComboBox(group);
  cbFunction->setGeometry(80, 46, 210, 21);
  cbPersonality = new QComboBox(group);
  cbIdeology = new QComboBox(group);
  cbLoyalty = new QComboBox(group);
  // The three boxes land at 72, 98 and 124, the same heights as their labels above; the step of 26
  // has to match the label spacing.
  int y = 72;
  for (QComboBox* box : {cbPersonality, cbIdeology, cbLoyalty}) {
    box->setEditable(true);
    // Pressing Enter on typed text must not add it to the drop-down list, whose entries come from
    // the logic.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(80, y, 210, 21);
    y += 26;
  }
  ebId = new QLineEdit(group);
  ebId->setGeometry(360, 20, 50, 21);
  ebYear = new QLineEdit(group);
  ebYear->setMaxLength(4);
  ebYear->setGeometry(360, 46, 50, 21);
  ebPhotoId = new QLineEdit(group);
  ebPhotoId->setGeometry(300, 150, 110, 21);
  iPhoto = new QLabel(group);
  iPhoto->setGeometry(330, 76, 36, 50);
  cbInCabinet = new QCheckBox("In cabinet", group);
  cbInCabinet->setGeometry(80, 150, 120, 21);
  auto button = [this](const char* text, int x, int yy, int w) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, yy, w, 25);
    return b;
  };
  btnSave = button("Save changes", 560, 538, 105);
  btnReload = button("Reload", 560, 570, 105);
  btnNew = button("New", 888, 537, 89);
  btnDelete = button("Delete", 888, 570, 89);

  // One filter object serves several edits; its parent is the window, so it lives as long as they
  // do.
  auto* numeric = new KeyFilter(this, &TPeopleViewer::NumKey);
  auto* alpha = new KeyFilter(this, &TPeopleViewer::AlphaKey);
  ebYear->installEventFilter(numeric);
  ebId->installEventFilter(numeric);
  ebName->installEventFilter(alpha);
  ebPhotoId->installEventFilter(alpha);

  connect(lvMinisters, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    // This signal also fires when Show changes the list, not just on a click. Without the check
    // the refresh would come back as a new selection.
    if (showing_) return;
    TListItem* item = CurrentItem(lvMinisters, logic_.lvMinisters);
    // current is null when the list loses its current row, so the logic is told whether this is a
    // selection or a deselection.
    Run([&] { logic_.lvMinistersSelectItem(item, current != nullptr); });
  });
  connect(lvMinisters->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvMinistersColumnClick(column); }); });
  connect(lvCountries, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) Run([&] { logic_.lvCountriesClick(row); });
  });
  // textEdited fires for typing but not for setText, so these three need no showing_ check.
  const std::pair<QLineEdit*, int> edits[] = {{ebName, mcName}, {ebYear, mcYear}, {ebPhotoId, mcPhotoId}};
  for (const auto& [edit, field] : edits)
    connect(edit, &QLineEdit::textEdited, this,
            [this, column = field](const QString& t) { Run([&] { logic_.ebChange(column, t.toStdString()); }); });
  // activated is sent when the user picks an entry, not when the index is set by code, so this box
  // needs no check either.
  connect(cbFunction, &QComboBox::activated, this, [this](int) {
    Run([this] { logic_.ebChange(mcFunction, cbFunction->currentText().toStdString()); });
  });
  const std::pair<QComboBox*, int> combos[] = {
      {cbPersonality, mcPersonality}, {cbIdeology, mcIdeology}, {cbLoyalty, mcLoyalty}};
  // These boxes accept free text, so each keystroke is reported. editTextChanged also fires when
  // code changes the text, hence the check.
  for (const auto& [box, field] : combos)
    connect(box, &QComboBox::editTextChanged, this, [this, column = field](const QString& t) {
      if (!showing_) Run([&] { logic_.ebChange(column, t.toStdString()); });
    });
  connect(cbInCabinet, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.cbInCabinetClick(on); }); });
  connect(btnNew, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnNewClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnDeleteClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnSaveClick(); }); });
  connect(btnReload, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnReloadClick(); }); });
}

// The logic is refreshed before the base class sees the event. Qt also sends a show event when a
// minimised window is restored, so FormShow can run many times.
void QtMinisterViewer::showEvent(QShowEvent* event) {
  Run([this] { logic_.FormShow(); });
  QWidget::showEvent(event);
}

void QtMinisterViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [this] { Show(); });
}

void QtMinisterViewer::Show() {
  // Stays set until the last widget is written; a widget filled after it is cleared would report
  // its new content as user input.
  showing_ = true;
  ShowCountries(lvCountries, logic_.lvCountries, logic_.lvCountriesIndex, logic_.lvCountriesColumns);
  ShowList(lvMinisters, logic_.lvMinisters);
  ShowEdit(ebName, logic_.ebName);
  ShowEdit(ebId, logic_.ebId);
  ShowEdit(ebYear, logic_.ebYear);
  ShowEdit(ebPhotoId, logic_.ebPhotoId);
  ShowCombo(cbFunction, logic_.cbFunction);
  ShowCombo(cbPersonality, logic_.cbPersonality);
  ShowCombo(cbIdeology, logic_.cbIdeology);
  ShowCombo(cbLoyalty, logic_.cbLoyalty);
  ShowCheck(cbInCabinet, logic_.cbInCabinet);
  ShowPicture(iPhoto, logic_.iPhoto);
  btnNew->setEnabled(logic_.btnNewEnabled);
  btnDelete->setEnabled(logic_.btnDeleteEnabled);
  showing_ = false;
}

}  // namespace forms
