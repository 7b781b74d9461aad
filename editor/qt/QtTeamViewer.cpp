/*
 * Lays out the tech team window at fixed positions and ties its widgets to logic_, which holds the
 * state and makes the decisions. User actions go through Run, which calls a handler of logic_ and
 * passes Show along to copy the state back into the widgets. While Show fills the lists, showing_
 * keeps their selection signals from reaching logic_ as if the user had clicked.
 */
#include "qt/QtTeamViewer.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>

#include "qt/QtSkillIcons.h"
#include "qt/QtViewerParts.h"

namespace forms {

QtTeamViewer::QtTeamViewer(std::function<void(const std::string&)> showError) : showError_(std::move(showError)) {
  setWindowTitle("Tech team viewer");
  resize(1000, 660);
  setMinimumSize(1000, 660);
  lvTeams = new QTreeWidget(this);
  lvTeams->setRootIsDecorated(false);
  lvTeams->setIconSize(QSize(24, 24));
  lvTeams->setHeaderLabels({"", "Team name", "Id", "Skill", "Specialty 1", "Specialty 2", "Specialty 3", "Specialty 4",
                            "Specialty 5"});
  // One width per header label, so a new column needs an entry here and a higher loop bound.
  const int widths[] = {0, 186, 45, 35, 135, 135, 135, 135, 135};
  for (int c = 0; c < 9; ++c) lvTeams->setColumnWidth(c, widths[c]);
  lvTeams->setColumnHidden(0, true);  // the photo id, kept for the selection only
  lvTeams->setGeometry(16, 16, 961, 248);
  lvCountries = NewCountryList(this);
  lvCountries->setGeometry(16, 280, 361, 332);
  lvAvail = new QTableWidget(2, 14, this);
  lvAvail->horizontalHeader()->hide();
  lvAvail->verticalHeader()->hide();
  lvAvail->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The columns take 61 + 13 * 40 = 581 of the 585 pixels and the rows 2 * 16 = 32 of 36, so the
  // table fits without its scroll bars.
  lvAvail->setColumnWidth(0, 61);
  for (int c = 1; c < 14; ++c) lvAvail->setColumnWidth(c, 40);
  for (int r = 0; r < 2; ++r) lvAvail->setRowHeight(r, 16);
  lvAvail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvAvail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvAvail->setGeometry(392, 279, 585, 36);
  lvAvail->setItem(0, 0, new QTableWidgetItem("Year"));
  lvAvail->setItem(1, 0, new QTableWidgetItem("Available"));
  for (int c = 1; c < 14; ++c) {
    // Columns 1 to 13 stand for the years 1936 to 1948. The cells below them are created empty
    // here, since Show only sets the text of existing items.
    lvAvail->setItem(0, c, new QTableWidgetItem(QString::number(1935 + c)));
    lvAvail->setItem(1, c, new QTableWidgetItem());
    for (int r = 0; r < 2; ++r) lvAvail->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  auto* data = new QGroupBox("Team data", this);
  data->setGeometry(392, 334, 329, 233);
  // A length of 0 leaves the edit at Qt's default limit. The loops over kTeamEditCount use each
  // slot of edits, so a new TTeamEdit value needs a row in this table.
  struct E { TTeamEdit e; const char* label; int x, y, w, length; };
  const E layout[] = {{teName, "Name", 8, 20, 200, 0},  {teFrom, "from", 8, 72, 50, 4},  {teTo, "until", 120, 72, 50, 4},
                      {teId, "Id", 8, 124, 60, 6},      {tePhotoId, "Photo Id", 8, 176, 120, 0},
                      {teSkill, "Skill", 120, 124, 30, 2}};
  for (const E& l : layout) {
    (new QLabel(l.label, data))->setGeometry(l.x, l.y, 60, 18);
    edits[l.e] = new QLineEdit(data);
    // The edit sits 18 pixels below its label: "Name" at y 20 has its edit from 38 to 59.
    edits[l.e]->setGeometry(l.x, l.y + 18, l.w, 21);
    if (l.length) edits[l.e]->setMaxLength(l.length);
  }
  // Just below the name's edit: its tall capitals would touch the edit's frame higher up.
  (new QLabel("Available", data))->setGeometry(8, 59, 80, 16);
  iPhoto = new QLabel(data);
  iPhoto->setGeometry(224, 20, 96, 96);
  btnNewTeam = new QPushButton("New", data);
  btnNewTeam->setGeometry(144, 200, 81, 21);
  btnDelTeam = new QPushButton("Delete", data);
  btnDelTeam->setGeometry(236, 200, 81, 21);
  auto* specialties = new QGroupBox("Team specialties", this);
  specialties->setGeometry(736, 334, 241, 233);
  for (int k = 0; k < TTeamViewer::kBoxes; ++k) {
    cbTeamSkill[k] = new QComboBox(specialties);
    cbTeamSkill[k]->setIconSize(QSize(24, 24));
    cbTeamSkill[k]->setGeometry(8, 20 + k * 40, 225, 30);
  }
  auto button = [this](const char* text, int x) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, 587, 105, 25);
    return b;
  };
  btnSave = button("Save changes", 392);
  btnReload = button("Reload", 504);
  btnTeamMatch = button("Best matches", 736);

  auto* numeric = new KeyFilter(this, &TPeopleViewer::NumKey);
  auto* alpha = new KeyFilter(this, &TPeopleViewer::AlphaKey);
  for (TTeamEdit e : {teFrom, teTo, teId, teSkill}) edits[e]->installEventFilter(numeric);
  for (TTeamEdit e : {teName, tePhotoId}) edits[e]->installEventFilter(alpha);

  // This signal also fires when code changes the current row, hence the showing_ test. Without it,
  // filling the list in Show would call back into logic_ and start another Show. A null current
  // item is passed on as "not selected".
  connect(lvTeams, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    TListItem* item = CurrentItem(lvTeams, logic_.lvTeams);
    Run([&] { logic_.lvTeamsSelectItem(item, current != nullptr); });
  });
  connect(lvTeams->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvTechsColumnClick(column); }); });
  connect(lvCountries, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) Run([&] { logic_.lvCountriesClick(row); });
  });
  for (int e = 0; e < kTeamEditCount; ++e)
    connect(edits[e], &QLineEdit::textEdited, this, [this, e](const QString& t) {
      Run([&] { logic_.ebValueChange(static_cast<TTeamEdit>(e), t.toStdString()); });
    });
  for (int k = 0; k < TTeamViewer::kBoxes; ++k)
    connect(cbTeamSkill[k], &QComboBox::activated, this,
            [this, k](int index) { Run([&] { logic_.cbTeamSkillChange(k, index); }); });
  connect(btnNewTeam, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnNewTeamClick(); }); });
  connect(btnDelTeam, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnDelTeamClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnSaveClick(); }); });
  connect(btnReload, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnReloadClick(); }); });
  connect(btnTeamMatch, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnTeamMatchClick(); }); });
  // clicked reports only the left button, so a right click has to be caught in eventFilter.
  btnTeamMatch->installEventFilter(this);
}

// Turns a right-button release on btnTeamMatch into its own logic_ call, with the Ctrl state read
// from the event. Returning true ends the event there; everything else goes on to the base class.
bool QtTeamViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == btnTeamMatch && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const bool ctrl = (mouse->modifiers() & Qt::ControlModifier) != 0;
      Run([this, ctrl] { logic_.btnTeamMatchMouseUp(true, ctrl); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Runs for each show event, so FormShow is called again when a hidden window reappears, not just
// the first time.
void QtTeamViewer::showEvent(QShowEvent* event) {
  Run([this] { logic_.FormShow(); });
  QWidget::showEvent(event);
}

// Calls logic_ directly instead of through Run, so the widgets are not refilled here; column
// widths changed by FormResize reach the country list with the next Show.
void QtTeamViewer::resizeEvent(QResizeEvent* event) {
  logic_.FormResize(lvCountries->width());
  QWidget::resizeEvent(event);
}

// The common path for user actions: RunHandler gets the handler, the error callback and Show as
// the refresh step.
void QtTeamViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [this] { Show(); });
}

// Copies the whole state of logic_ into the widgets, whichever part changed. Code added here that
// sets a list's selection belongs between the two showing_ assignments.
void QtTeamViewer::Show() {
  showing_ = true;
  ShowCountries(lvCountries, logic_.lvCountries, logic_.lvCountriesIndex, logic_.lvCountriesColumns);
  ShowList(lvTeams, logic_.lvTeams, [](const TListItem* item, int column) {
    // Column 0 is the item's own caption, so column 1 takes the image of subitem 0. An image index
    // outside the icon list gives an empty icon.
    return column > 0 ? TechSkillIcon(item->SubItemImage(static_cast<size_t>(column - 1))) : QIcon();
  });
  for (int c = 0; c < TTeamViewer::kYears; ++c)
    lvAvail->item(1, c + 1)->setText(QString::fromStdString(logic_.lvAvail[static_cast<size_t>(c)]));
  for (int e = 0; e < kTeamEditCount; ++e) ShowEdit(edits[e], logic_.edits[e]);
  for (int k = 0; k < TTeamViewer::kBoxes; ++k) {
    ShowCombo(cbTeamSkill[k], logic_.cbTeamSkill[k]);
    // Entry 0 has no skill icon, so entry i shows skill i - 1: entry 1 gets icon 0. Entries that
    // already have an icon are left alone, which saves setting them again at each Show.
    for (int i = 1; i < cbTeamSkill[k]->count(); ++i)
      if (cbTeamSkill[k]->itemIcon(i).isNull()) cbTeamSkill[k]->setItemIcon(i, TechSkillIcon(i - 1));
  }
  ShowPicture(iPhoto, logic_.iPhoto);
  btnNewTeam->setEnabled(logic_.btnNewEnabled);
  btnDelTeam->setEnabled(logic_.btnDeleteEnabled);
  btnTeamMatch->setEnabled(logic_.btnTeamMatchEnabled);
  showing_ = false;
}

}  // namespace forms
