/*
 * Builds the editor's main window, its read-only prompt and the wait cursor, and ties them to
 * their logic. QtQorMain is the view that TQorMain writes to: clicks go through Guarded into the
 * logic, which opens viewers through the Open callbacks set in the constructor. Those callbacks
 * create the viewers, hand them the root folder and the models, and show them. File and scenario
 * viewers are made anew for each call, while the others are made once and reused. The team match
 * viewer is shared by the team viewer and the scenario viewers, which makes the order of
 * destruction matter.
 */
#include "qt/QtForms.h"

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QMessageBox>
#include <QMouseEvent>

namespace forms {

// Qt stacks override cursors, so each push needs its own pop; nested waits keep the wait cursor
// until the last one ends.
void QtCursorSink::PushWait() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void QtCursorSink::PopWait() { QApplication::restoreOverrideCursor(); }

QtHandleRO::QtHandleRO(QWidget* parent) : QDialog(parent) {
  setWindowTitle(kHandleROCaption);
  setFixedSize(491, 186);
  auto* label1 = new QLabel("File", this);
  label1->move(16, 24);
  ebName = new QLineEdit(this);
  ebName->setReadOnly(true);
  ebName->setGeometry(64, 24, 401, 21);
  (new QLabel(kHandleROText, this))->move(64, 56);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setGeometry(16, 88, 449, 2);
  struct B {
    const char* caption;
    int left;
    int result;
  };
  // Tab order as the buttons are made: Yes, No, Abort, No to all, Yes to all.
  for (const B& b : {B{"Yes", 16, mrYes}, B{"No", 98, mrNo}, B{"Abort", 205, mrAbort},
                     B{"No to all", 390, mrNoToAll}, B{"Yes to all", 308, mrYesToAll}}) {
    auto* button = new QPushButton(b.caption, this);
    button->setGeometry(b.left, 112, 75, 25);
    // Copied out because b refers to a temporary list that is gone by the time a button is
    // clicked.
    const int result = b.result;
    connect(button, &QPushButton::clicked, this, [this, result] {
      result_ = result;
      accept();
    });
  }
}

// Blocks until the dialog closes. The result is preset on each call, so an answer from an earlier
// question cannot leak into this one; a button overwrites it before accept() ends exec().
int QtHandleRO::Ask(const std::string& fileName) {
  ebName->setText(QString::fromStdString(fileName));
  result_ = mrCancel;  // the close box and Esc
  exec();
  return result_;
}

// Works in a fixed order: the controls first, since the logic is given this form as its view, then
// the logic, then its Open callbacks, and last the click connections.
QtQorMain::QtQorMain(TReadOnlyPrompt* prompt) {
  setWindowTitle(kQorMainCaption);
  // The form as designed; a label wider in the desktop's font than its place pushes what stands
  // to its right over, and the boxes and the form grow with it.
  constexpr int kGap = 8;
  lblRootDir = new QLabel("Qor 2 root directory", this);
  lblRootDir->move(16, 24);
  lblRootDir->adjustSize();
  // How far the label overruns the space before x = 120. A label 100 wide gives 16 + 100 + 8 - 120
  // = 4, so the field starts at 124; one 90 wide gives -6, which becomes 0.
  const int rootShift = std::max(0, 16 + lblRootDir->width() + kGap - 120);
  ebRootDir = new QLineEdit(this);
  ebRootDir->setGeometry(120 + rootShift, 24, 225, 21);
  // Records the button under its id, through which the connections, EnableButton and the event
  // filter find it later.
  auto button = [this](TMainButton id, const char* caption, QWidget* parent, int x, int y, int w, int h) {
    buttons[id] = new QPushButton(caption, parent);
    buttons[id]->setGeometry(x, y, w, h);
  };
  button(btnBrowse, "Browse", this, 368 + rootShift, 24, 73, 21);
  button(btnLoad, "Load", this, 448 + rootShift, 24, 73, 21);
  gbStatistics = new QGroupBox("Statistics", this);
  struct S {
    TMainStat id;
    const char* caption;
    int column;
    int y;
  };
  const S rows[] = {S{stProvinces, "Provinces", 0, 20},        S{stModels, "Models", 0, 48},
                    S{stTechs, "Techology applications", 0, 76}, S{stSecret, "Secret weapons events", 0, 104},
                    S{stTeams, "Tech teams", 1, 20},             S{stMinisters, "Ministers", 1, 48},
                    S{stLeaders, "Leaders", 1, 76}};
  // Each column's labels as wide as its widest; its fields just after them.
  QLabel* labels[std::size(rows)];
  // 112 is the least label width; the first loop widens it to the widest label of each column, so
  // fields can be placed only in a second loop.
  int labelWidth[2] = {120 - kGap, 120 - kGap};
  for (size_t i = 0; i < std::size(rows); ++i) {
    labels[i] = new QLabel(rows[i].caption, gbStatistics);
    labels[i]->adjustSize();
    labelWidth[rows[i].column] = std::max(labelWidth[rows[i].column], labels[i]->width());
  }
  // The second column starts after the first one's label, gap, 49-pixel field and gap: at the
  // least width, 8 + 112 + 8 + 49 + 8 = 185.
  const int columnX[2] = {8, 8 + labelWidth[0] + kGap + 49 + kGap};
  for (size_t i = 0; i < std::size(rows); ++i) {
    const int x = columnX[rows[i].column];
    labels[i]->move(x, rows[i].y);
    stats[rows[i].id] = new QLineEdit(gbStatistics);
    stats[rows[i].id]->setReadOnly(true);
    stats[rows[i].id]->setGeometry(x + labelWidth[rows[i].column] + kGap, rows[i].y, 49, 21);
  }
  // With both columns at 112 this is 185 + 112 + 8 + 49 + 8 = 362.
  const int statisticsWidth = std::max(329, columnX[1] + labelWidth[1] + kGap + 49 + 8);
  gbStatistics->setGeometry(16, 64, statisticsWidth, 137);
  // What stands right of the statistics moves with their right edge.
  const int shift = std::max(rootShift, statisticsWidth - 329);
  resize(560 + shift, 408);
  setMinimumSize(560 + shift, 408);
  gbEditors = new QGroupBox("Database editors", this);
  gbEditors->setGeometry(352 + shift, 64, 185, 137);
  button(btnProvinceViewer, "Provinces", gbEditors, 8, 20, 73, 25);
  button(btnTeamsViewer, "Tech teams", gbEditors, 96, 20, 73, 25);
  button(btnTechViewer, "Tech tree", gbEditors, 8, 56, 73, 25);
  button(btnMinisterViewer, "Ministers", gbEditors, 96, 56, 73, 25);
  button(btnModelsViewer, "Models", gbEditors, 8, 92, 73, 25);
  button(btnLeaderViewer, "Leaders", gbEditors, 96, 92, 73, 25);
  button(btnScenario, "Scenarios", this, 24, 224, 75, 25);
  button(btnCheck, "Check", this, 368 + shift, 224, 73, 25);
  button(btnParse, "Parse", this, 448 + shift, 224, 73, 25);
  memo = new QPlainTextEdit(this);
  memo->setReadOnly(true);
  memo->setGeometry(16, 272, 521 + shift, 89);
  memo->setPlainText(
      "Qor 2 Edit is a viewer / editor for the database files of Valdrake 2, the Kelvast expansion\n\n"
      "Free software without warranty of any kind.");
  // Needs the fields, buttons and memo in place, since the logic may reach them through the view's
  // methods.
  logic_ = std::make_unique<TQorMain>(this, prompt);
  // Made before the match viewer, which keeps a pointer to it.
  avgResearchViewer_ = std::make_unique<QtAvgResearchViewer>();
  teamMatchViewer_ = std::make_unique<QtTechTeamMatchViewer>(avgResearchViewer_.get(),
                                                             [this](const std::string& e) { ShowError(e); });
  logic_->OpenFileViewer = [this](const std::string& rootDir) {
    // Each call adds another window, so several files can be open side by side; the vector owns
    // them until the main window goes.
    fileViewers_.push_back(std::make_unique<QtFileViewer>([this](const std::string& e) { ShowError(e); }));
    fileViewers_.back()->Logic().SetRootFolder(rootDir);
    fileViewers_.back()->show();
  };
  logic_->OpenProvinceViewer = [this](const std::string& rootDir, TWorld* world) {
    // Made on first use and then kept. FormShow runs just this once, while the folder and the
    // world are set again at each opening.
    if (!provinceViewer_) {
      provinceViewer_ = std::make_unique<QtProvinceViewer>([this](const std::string& e) { ShowError(e); });
      provinceViewer_->Logic().FormShow();
    }
    provinceViewer_->Logic().SetRootFolder(rootDir);
    provinceViewer_->Logic().SetWorld(world);
    // Show and show are two methods: the viewer's own comes first, after the models are set, and
    // then QWidget's puts the window up.
    provinceViewer_->Show();
    provinceViewer_->show();
  };
  logic_->OpenMinisterViewer = [this](const std::string& rootDir, TMinisters* ministers, TWorld* world) {
    if (!ministerViewer_)
      ministerViewer_ = std::make_unique<QtMinisterViewer>([this](const std::string& e) { ShowError(e); });
    ministerViewer_->Logic().SetRootDir(rootDir);
    ministerViewer_->Logic().SetModels(ministers, world);
    ministerViewer_->Show();
    ministerViewer_->show();
  };
  logic_->OpenTeamViewer = [this](const std::string& rootDir, TTech* tech, TTechTeams* teams, TWorld* world) {
    if (!teamViewer_) {
      teamViewer_ = std::make_unique<QtTeamViewer>([this](const std::string& e) { ShowError(e); });
      teamViewer_->Logic().teamMatchViewer = &teamMatchViewer_->Logic();
      // exec blocks until the match window is closed, so the team viewer's handler resumes only
      // then.
      teamViewer_->Logic().ShowTeamMatchViewer = [this] {
        teamMatchViewer_->Show();
        teamMatchViewer_->exec();
      };
    }
    teamViewer_->Logic().SetRootDir(rootDir);
    teamViewer_->Logic().SetModels(tech, teams, world);
    teamViewer_->Show();
    teamViewer_->show();
  };
  logic_->OpenLeaderViewer = [this](const std::string& rootDir, TLeaders* leaders, TWorld* world) {
    if (!leaderViewer_)
      leaderViewer_ = std::make_unique<QtLeaderViewer>([this](const std::string& e) { ShowError(e); });
    leaderViewer_->Logic().SetRootDir(rootDir);
    leaderViewer_->Logic().SetModels(leaders, world);
    leaderViewer_->Show();
    leaderViewer_->show();
  };
  logic_->OpenTechViewer = [this](const std::string& rootDir, TTech* tech, TUnits* units, TWorld* world,
                                  bool extended) {
    if (!techViewer_) techViewer_ = std::make_unique<QtTechViewer>([this](const std::string& e) { ShowError(e); });
    // The folder, the models and the mode are set inside one call of the viewer's own Run, in this
    // order, where the viewers above take them directly.
    techViewer_->Run([&] {
      techViewer_->Logic().SetRootDir(rootDir);
      techViewer_->Logic().SetModels(tech, units, world);
      techViewer_->Logic().SetExtendedMode(extended);
    });
    techViewer_->show();
  };
  logic_->OpenModelViewer = [this](const std::string& rootDir, TTech* tech, TUnits* units, TWorld* world) {
    if (!modelViewer_) modelViewer_ = std::make_unique<QtModelViewer>([this](const std::string& e) { ShowError(e); });
    modelViewer_->Logic().SetRootDir(rootDir);
    modelViewer_->Logic().SetModels(tech, units, world);
    modelViewer_->Show();
    modelViewer_->show();
  };
  logic_->OpenCheckViewer = [this](const std::string& rootDir, TTech* tech, TUnits* units, TMinisters* ministers,
                                   TLeaders* leaders, TTechTeams* techTeams, TWorld* world) {
    if (!checkViewer_) checkViewer_ = std::make_unique<QtCheckViewer>([this](const std::string& e) { ShowError(e); });
    checkViewer_->Logic().SetRootDir(rootDir);
    checkViewer_->Logic().SetModels(tech, units, ministers, leaders, techTeams, world);
    checkViewer_->show();
  };
  logic_->OpenScenarioViewer = [this](const std::string& rootDir, TTech* tech, TUnits* units, TMinisters* ministers,
                                      TLeaders* leaders, TTechTeams* techTeams, TWorld* world) {
    scenarioViewers_.push_back(std::make_unique<QtScenarioViewer>([this](const std::string& e) { ShowError(e); }));
    // The vector may move its unique_ptrs as it grows, but the viewer itself stays at this
    // address.
    QtScenarioViewer* viewer = scenarioViewers_.back().get();
    viewer->Logic().ShowTeamMatches = [this](TTech* matchTech, TCsvComponent* teams, TTechTeams* allTeams,
                                             const vcl::TStrings* granted, const vcl::TStrings* disabled,
                                             bool showDays) {
      TTechTeamMatchViewer& match = teamMatchViewer_->Logic();
      // The days option is set before the matches are computed and shown; the dialog is shared, so
      // each opening has to set it again.
      match.ShowDaysOption(showDays);
      match.ShowTeamMatches(matchTech, teams, allTeams, granted, disabled);
      teamMatchViewer_->Show();
      teamMatchViewer_->exec();
    };
    viewer->Run([&] {
      viewer->Logic().SetRootDir(rootDir);
      viewer->Logic().SetModels(tech, units, ministers, leaders, techTeams, world);
    });
    viewer->show();
  };
  // Handlers run guarded: no exception crosses the event loop.
  connect(buttons[btnLoad], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnLoadClick(); }); });
  connect(buttons[btnBrowse], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnBrowseClick(); }); });
  connect(buttons[btnProvinceViewer], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnProvinceViewerClick(); }); });
  connect(buttons[btnParse], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnParseClick(); }); });
  connect(buttons[btnTechViewer], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnTechViewerClick(); }); });
  // clicked reports the left button alone, so right clicks on this button are picked up in
  // eventFilter.
  buttons[btnTechViewer]->installEventFilter(this);
  connect(buttons[btnMinisterViewer], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnMinisterViewerClick(); }); });
  connect(buttons[btnTeamsViewer], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnTeamsViewerClick(); }); });
  connect(buttons[btnLeaderViewer], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnLeaderViewerClick(); }); });
  connect(buttons[btnModelsViewer], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnModelsViewerClick(); }); });
  connect(buttons[btnCheck], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnCheckClick(); }); });
  connect(buttons[btnScenario], &QPushButton::clicked, this,
          [this] { logic_->Guarded([this] { logic_->btnScenarioClick(); }); });
}

// Passes a right-button release on the tech button to the logic with the state of Ctrl, and
// swallows it. Other events go on unchanged, so a left click still arrives as clicked. Guarded is
// needed here as well, since the event loop is the caller.
bool QtQorMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buttons[btnTechViewer] && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const bool ctrl = (mouse->modifiers() & Qt::ControlModifier) != 0;
      logic_->Guarded([this, ctrl] { logic_->btnTechViewerMouseUp(TQorMain::mbRight, ctrl); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The viewers are separate windows, and one left open would keep the application running after
// this form closes. Those made on first use may still be null.
void QtQorMain::closeEvent(QCloseEvent* event) {
  for (auto& viewer : fileViewers_) viewer->close();
  if (provinceViewer_) provinceViewer_->close();
  if (ministerViewer_) ministerViewer_->close();
  if (teamViewer_) teamViewer_->close();
  if (leaderViewer_) leaderViewer_->close();
  if (techViewer_) techViewer_->close();
  if (modelViewer_) modelViewer_->close();
  if (checkViewer_) checkViewer_->close();
  for (auto& viewer : scenarioViewers_) viewer->close();
  QWidget::closeEvent(event);
}

// Users go before what they use: the team and scenario viewers call into the match viewer, which
// in turn points to the average research viewer. The logic goes last, after the viewers that
// received their models through its callbacks. Spelling the order out keeps it independent of how
// the members are declared.
QtQorMain::~QtQorMain() {
  fileViewers_.clear();
  provinceViewer_.reset();
  ministerViewer_.reset();
  teamViewer_.reset();
  leaderViewer_.reset();
  techViewer_.reset();
  modelViewer_.reset();
  checkViewer_.reset();
  scenarioViewers_.clear();
  teamMatchViewer_.reset();
  avgResearchViewer_.reset();
  logic_.reset();
}

std::string QtQorMain::RootDir() const { return ebRootDir->text().toStdString(); }
void QtQorMain::SetRootDir(const std::string& text) { ebRootDir->setText(QString::fromStdString(text)); }
// isVisible would be false as long as the form itself is not shown; isHidden tells whether the
// field was hidden on its own.
bool QtQorMain::RootRowVisible() const { return !ebRootDir->isHidden(); }

void QtQorMain::SetRootRowVisible(bool visible) {
  // The casts give the list a single element type, which the range loop needs to deduce it.
  for (QWidget* w : {static_cast<QWidget*>(lblRootDir), static_cast<QWidget*>(ebRootDir),
                     static_cast<QWidget*>(buttons[btnBrowse]), static_cast<QWidget*>(buttons[btnLoad])})
    w->setVisible(visible);
}

// Moves what stands below the root row and changes the form's height by the same amount. With dy =
// -40 the statistics go from y = 64 to 24 and the height from 408 to 368.
void QtQorMain::ShiftBelowRootRow(int dy) {
  for (QWidget* w : {static_cast<QWidget*>(gbStatistics), static_cast<QWidget*>(gbEditors),
                     static_cast<QWidget*>(memo), static_cast<QWidget*>(buttons[btnScenario]),
                     static_cast<QWidget*>(buttons[btnCheck]), static_cast<QWidget*>(buttons[btnParse])})
    w->move(w->x(), w->y() + dy);
  // Lowered before the resize, because the old minimum would stop the form from shrinking.
  setMinimumHeight(minimumHeight() + dy);
  resize(width(), height() + dy);
}

// The distance from the label to the statistics, 64 - 24 = 40 as designed. It has to be read
// before ShiftBelowRootRow, which moves the statistics and so changes the result.
int QtQorMain::RootRowHeight() const { return gbStatistics->y() - lblRootDir->y(); }

void QtQorMain::SetStatistic(TMainStat which, const std::string& text) {
  stats[which]->setText(QString::fromStdString(text));
}

void QtQorMain::EnableButton(TMainButton which, bool enabled) { buttons[which]->setEnabled(enabled); }

// Returns false on cancel or an empty selection and leaves chosen as it was, so the caller may use
// it only after true.
bool QtQorMain::OpenFile(const std::string& initialDir, const std::string& fileName, std::string& chosen) {
  QFileDialog dialog(this, "Specify Valdrake 2 root folder", QString::fromStdString(initialDir));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.selectFile(QString::fromStdString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  chosen = dialog.selectedFiles().front().toStdString();
  return true;
}

// The viewers created here report their errors through this method too. When errorBox is set it
// replaces the message box, so no modal dialog opens.
void QtQorMain::ShowError(const std::string& text) {
  if (errorBox) {
    errorBox(text);
    return;
  }
  QMessageBox::critical(this, "qor2edit", QString::fromStdString(text));
}

}  // namespace forms
