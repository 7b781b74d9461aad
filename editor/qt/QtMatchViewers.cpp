/*
 * Implements two dialogs: a table of average research performance, and a viewer that matches tech
 * teams with techs. Each copies its logic's state into widgets in Show(). In the match viewer,
 * user actions go through Run() to the logic, with Show() passed along as the refresh, and
 * showing_ keeps selection changes made by that refresh from coming back as user actions. The
 * match viewer also gives its logic access to the averages dialog and the clipboard through a
 * pointer and callbacks, so the averages dialog has to outlive it.
 */
#include "qt/QtMatchViewers.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>

#include "qt/QtSkillIcons.h"
#include "qt/QtViewerParts.h"

namespace forms {

namespace {
// Makes a flat list with room for 24-pixel icons. A width of 0 leaves that column at Qt's default,
// as for the last column of the team list.
QTreeWidget* NewList(QWidget* parent, const QStringList& titles, const std::vector<int>& widths) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setIconSize(QSize(24, 24));
  list->setHeaderLabels(titles);
  for (size_t c = 0; c < widths.size(); ++c)
    if (widths[c] > 0) list->setColumnWidth(static_cast<int>(c), widths[c]);
  return list;
}

// The logic's items keep the first column's image apart from the others, so the index shifts by
// one: column 3 reads SubItemImage(2).
QIcon CellIcon(const TListItem* item, int column) {
  return TechSkillIcon(column == 0 ? item->ImageIndex : item->SubItemImage(static_cast<size_t>(column - 1)));
}

// Alignment is stored in each row's item and not in the column, so this has to run after
// ShowList() has put the rows in place.
void AlignRight(QTreeWidget* list, std::initializer_list<int> columns) {
  for (int r = 0; r < list->topLevelItemCount(); ++r)
    for (int c : columns) list->topLevelItem(r)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}
}  // namespace

QtAvgResearchViewer::QtAvgResearchViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Average research performance per tech field");
  resize(770, 300);
  // The titles are provisional; Show() replaces them with those of the logic.
  lvResearch = NewList(this, {"Tech tree", "", "", "", "", "", ""}, {150, 100, 100, 100, 100, 100, 100});
  lvResearch->setGeometry(8, 8, 754, 284);
}

// Must be called before the dialog is opened, since neither the constructor nor a show event fills
// it.
void QtAvgResearchViewer::Show() {
  QStringList titles;
  for (const std::string& t : logic_.columnTitles) titles << QString::fromStdString(t);
  lvResearch->setHeaderLabels(titles);
  ShowList(lvResearch, logic_.lvResearch, CellIcon);
  AlignRight(lvResearch, {1, 2, 3, 4, 5, 6});
}

// avgResearch is dereferenced here and its address kept in the logic and in a callback, so it must
// not be null and must outlive this dialog. QtQorMain ensures the order by declaring the averages
// dialog before this one, as members are destroyed in reverse.
QtTechTeamMatchViewer::QtTechTeamMatchViewer(QtAvgResearchViewer* avgResearch,
                                             std::function<void(const std::string&)> showError, QWidget* parent)
    : QDialog(parent), showError_(std::move(showError)) {
  setWindowTitle("Tech team - tech tree best match viewer");
  setMinimumSize(1020, 719);
  resize(1020, 719);
  lvTree = NewList(this,
                   {"Techology", "Id", "Year", "Comp 1", "Comp 2", "Comp 3", "Comp 4", "Comp 5",
                    "Best fitting tech team", "Avg.", "Second best fit", "Avg.", "Sel."},
                   {180, 36, 36, 68, 68, 68, 68, 68, 130, 40, 130, 40, 40});
  lvTree->setGeometry(8, 8, 1004, 380);
  lvTeams = NewList(this,
                    {"Tech team", "Id", "First y", "Last y", "Skill", "", "", "", "", "", "Best match",
                     "Second best", "Sel."},
                    {200, 48, 45, 45, 45, 40, 40, 40, 40, 40, 80, 80, 0});
  lvTeams->setGeometry(8, 396, 700, 315);
  auto* trees = new QGroupBox("Include tech trees", this);
  trees->setGeometry(716, 396, 296, 150);
  // The order is that of the tree index passed to cbTreeClick() and used for logic_.cbTrees. The
  // doubled ampersand displays as a single one; a lone one would be taken as a shortcut mark.
  const char* captions[TTechTeamMatchViewer::kTrees] = {"Infantry",       "Armor && Artillery", "Aircraft",
                                                        "Navy",           "Industrry",          "Secret Weapons",
                                                        "Land doctrines", "Air doctrines",      "Naval doctrines"};
  // Two boxes to a row: i = 5 gives column 1, row 2, so x = 152 and y = 72.
  for (int i = 0; i < TTechTeamMatchViewer::kTrees; ++i) {
    cbTrees[static_cast<size_t>(i)] = new QCheckBox(captions[i], trees);
    cbTrees[static_cast<size_t>(i)]->setGeometry(8 + (i % 2) * 144, 20 + (i / 2) * 26, 140, 22);
  }
  btnAllTrees = new QPushButton("Include all tech trees", this);
  btnAllTrees->setGeometry(716, 550, 296, 22);
  btnNoTrees = new QPushButton("Include none of the tech trees", this);
  btnNoTrees->setGeometry(716, 574, 296, 22);
  cbHistoricalYear = new QCheckBox("Use tech historical year", this);
  cbHistoricalYear->setGeometry(716, 600, 170, 22);
  cbSpecificYear = new QCheckBox("Use specified year", this);
  cbSpecificYear->setGeometry(716, 622, 150, 22);
  ebYear = new QLineEdit(this);
  // The length limits cap what can be typed at 9999 for the year and at 99 for each of the two
  // site counts.
  ebYear->setMaxLength(4);
  ebYear->setGeometry(870, 622, 50, 21);
  (new QLabel("Nuclear reactors", this))->setGeometry(716, 646, 110, 21);
  ebNukes = new QLineEdit(this);
  ebNukes->setMaxLength(2);
  ebNukes->setGeometry(830, 646, 30, 21);
  (new QLabel("Rocket test sites", this))->setGeometry(870, 646, 100, 21);
  ebRockets = new QLineEdit(this);
  ebRockets->setMaxLength(2);
  ebRockets->setGeometry(975, 646, 30, 21);
  cbDays = new QCheckBox("Show days instead of fit index", this);
  cbDays->setGeometry(716, 672, 200, 22);
  btnToClipboard = new QPushButton("To clipboard", this);
  btnToClipboard->setGeometry(716, 694, 140, 22);
  Button1 = new QPushButton("Avg. research", this);
  Button1->setGeometry(866, 694, 140, 22);

  logic_.avgResearch = &avgResearch->Logic();
  // The table is filled before the dialog opens. exec() returns only when the user closes it, so
  // the handler that made the call waits until then.
  logic_.ShowAvgResearch = [avgResearch] {
    avgResearch->Show();
    avgResearch->exec();
  };
  // The logic hands over a standard string and leaves the clipboard to this callback, so it needs
  // no Qt types for it.
  logic_.SetClipboardText = [](const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  };

  // The year's key handler serves all three number boxes.
  auto* digits = new KeyFilter(this, &TTechTeamMatchViewer::ebYearKeyPress);
  for (QLineEdit* e : {ebYear, ebNukes, ebRockets}) e->installEventFilter(digits);
  // Filling the list can change its current row too, so the handler ignores the signal while
  // showing_ is set. Otherwise it finds the logic's own item for the current row, since the
  // handlers work on TListItem and not on Qt items.
  connect(lvTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    if (showing_) return;
    TListItem* item = CurrentItem(lvTree, logic_.lvTree);
    Run([&] { logic_.lvTreeSelect(item); });
  });
  connect(lvTeams, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    if (showing_) return;
    TListItem* item = CurrentItem(lvTeams, logic_.lvTeams);
    Run([&] { logic_.lvTeamsSelect(item); });
  });
  connect(lvTree->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvTreeColumnClick(&logic_.lvTree, column); }); });
  connect(lvTeams->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvTreeColumnClick(&logic_.lvTeams, column); }); });
  // clicked, unlike toggled, is not raised by setChecked(), so Show() can set the boxes without
  // running these handlers.
  connect(cbDays, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.cbDaysClick(on); }); });
  for (int i = 0; i < TTechTeamMatchViewer::kTrees; ++i)
    connect(cbTrees[static_cast<size_t>(i)], &QCheckBox::clicked, this,
            [this, i](bool on) { Run([&] { logic_.cbTreeClick(i, on); }); });
  // Both buttons share one handler; the flag tells whether to include all the trees or none.
  connect(btnAllTrees, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnAllTreesClick(true); }); });
  connect(btnNoTrees, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnAllTreesClick(false); }); });
  // The first argument says which of the two year boxes was clicked, true for the historical year,
  // and the second is its new state.
  connect(cbHistoricalYear, &QCheckBox::clicked, this,
          [this](bool on) { Run([&] { logic_.cbHistoricalYearClick(true, on); }); });
  connect(cbSpecificYear, &QCheckBox::clicked, this,
          [this](bool on) { Run([&] { logic_.cbHistoricalYearClick(false, on); }); });
  connect(ebYear, &QLineEdit::textEdited, this,
          [this](const QString& t) { Run([&] { logic_.ebYearChange(t.toStdString()); }); });
  // One handler serves both counts: true stands for the reactors, false for the rocket sites.
  connect(ebNukes, &QLineEdit::textEdited, this,
          [this](const QString& t) { Run([&] { logic_.ebNukesChange(true, t.toStdString()); }); });
  connect(ebRockets, &QLineEdit::textEdited, this,
          [this](const QString& t) { Run([&] { logic_.ebNukesChange(false, t.toStdString()); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { Run([this] { logic_.Button1Click(); }); });
  connect(btnToClipboard, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnToClipboardClick(); }); });
  // The dialog's show event does not refresh the widgets, so they are filled here. The signals are
  // already connected by now, which makes the showing_ guard matter even for this first call.
  Show();
}

// Together with hideEvent() this keeps logic_.visible in step with the window, so the logic can
// tell whether it is on screen without asking a widget. The flag is set before the base class
// handles the event.
void QtTechTeamMatchViewer::showEvent(QShowEvent* event) {
  logic_.visible = true;
  QDialog::showEvent(event);
}

void QtTechTeamMatchViewer::hideEvent(QHideEvent* event) {
  logic_.visible = false;
  QDialog::hideEvent(event);
}

// Handlers refer to the caller's locals, so they must finish before this returns.
void QtTechTeamMatchViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [this] { Show(); });
}

void QtTechTeamMatchViewer::Show() {
  showing_ = true;
  ShowList(lvTree, logic_.lvTree, CellIcon);
  // Column numbers count from 0 at the title: here id, year, the two averages and the selection
  // column.
  AlignRight(lvTree, {1, 2, 9, 11, 12});
  ShowList(lvTeams, logic_.lvTeams, CellIcon);
  AlignRight(lvTeams, {1, 2, 3, 4, 10, 11, 12});
  cbDays->setVisible(logic_.cbDaysVisible);
  cbDays->setChecked(logic_.cbDays);
  for (int i = 0; i < TTechTeamMatchViewer::kTrees; ++i)
    cbTrees[static_cast<size_t>(i)]->setChecked(logic_.cbTrees[static_cast<size_t>(i)]);
  cbHistoricalYear->setChecked(logic_.cbHistoricalYear);
  cbSpecificYear->setChecked(logic_.cbSpecificYear);
  // setText() moves the cursor to the end, so a box whose text already matches is left alone. If
  // the user inserts a digit in the middle of the year and the logic keeps the text as typed, the
  // cursor stays where it was.
  for (auto [edit, text] : {std::pair{ebYear, &logic_.ebYear}, std::pair{ebNukes, &logic_.ebNukes},
                            std::pair{ebRockets, &logic_.ebRockets}})
    if (edit->text().toStdString() != *text) edit->setText(QString::fromStdString(*text));
  showing_ = false;
}

}  // namespace forms
