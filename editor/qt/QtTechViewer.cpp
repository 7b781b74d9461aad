/*
 * Builds the tech viewer's widgets at fixed positions and ties them to `logic_`, which holds the
 * editing state. A user action raises a Qt signal, its lambda calls a logic handler through `Run`,
 * and `Show` then copies the logic's state back into the widgets. `showing_` is raised during that
 * copy so that signals caused by the copy itself do not start handlers again. The chart boxes hold
 * just a serial number and look their logic object up through `FindBox` at each use, so a box that
 * has gone is found as null. Drags carry the same serial, and `eventFilter` turns it back into a
 * box on drop.
 */
#include "qt/QtTechViewer.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <set>

#include "qt/QtChartParts.h"
#include "qt/QtSkillIcons.h"
#include "qt/QtViewerParts.h"

namespace forms {

namespace {

constexpr int kGrow = 52;  // the form grows by this at construction, as its layout was drawn smaller
// Private drag format whose payload is the box serial as decimal text. `StartDrag` writes it and
// `eventFilter` reads it, so drags without this format are passed over.
const char* const kBoxMime = "application/x-qor2edit-techbox";

// The label gets a position but no size, so Qt fits it to its text when it is first shown.
QLabel* Caption(const char* text, QWidget* parent, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  return label;
}

// A tree widget without root decoration serves as a flat table. `widths` is matched to the columns
// by index and may be shorter than `headers`; columns past its end keep Qt's default width.
QTreeWidget* NewList(QWidget* parent, const QStringList& headers, const std::vector<int>& widths, int x, int y, int w,
                     int h) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(headers);
  for (size_t c = 0; c < widths.size(); ++c) list->setColumnWidth(static_cast<int>(c), widths[c]);
  list->setGeometry(x, y, w, h);
  return list;
}

QPushButton* NewButton(const char* text, QWidget* parent, int x, int y, int w = 75) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(x, y, w, 25);
  return button;
}

QLineEdit* NewEdit(QWidget* parent, int x, int y, int w) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(x, y, w, 21);
  return edit;
}

}  // namespace

// ---------------------------------------------------------------- chart box

QtOverlayImage::QtOverlayImage(QtTechViewer* viewer, QWidget* parent, uint64_t serial)
    : QWidget(parent), viewer_(viewer), serial_(serial) {}

// The lookup gives null when the logic no longer has this box, and then nothing is drawn. The bar
// picture follows the box's current `dragImages`, so a changed box needs just a repaint.
void QtOverlayImage::paintEvent(QPaintEvent*) {
  TOverlayImage* box = viewer_->FindBox(serial_);
  if (box) PaintOverlayBox(this, box, viewer_->BarPixmap(box->dragImages));
}

// The logic hears of each button, but just the left one arms a click or a drag. Its answer in
// `atOnce` starts the drag on the press itself; otherwise the drag waits for movement. `pressed_`
// must be stored before `StartDrag`, which uses it as the hot spot.
void QtOverlayImage::mousePressEvent(QMouseEvent* event) {
  TOverlayImage* box = viewer_->FindBox(serial_);
  const bool left = event->button() == Qt::LeftButton;
  bool atOnce = false;
  viewer_->Run([&] { atOnce = viewer_->Logic().OverlayMouseDown(box, left, event->pos().x(), event->pos().y()); });
  if (!left) return;
  down_ = true;
  pressed_ = event->pos();
  if (atOnce) StartDrag();
}

// The distance is the sum of the horizontal and vertical travel. With a start distance of 10
// pixels, moving 6 right and 4 down starts the drag, while 5 and 4 still count as a click.
void QtOverlayImage::mouseMoveEvent(QMouseEvent* event) {
  if (down_ && (event->pos() - pressed_).manhattanLength() >= QApplication::startDragDistance()) StartDrag();
}

// A click is reported on release, and only if `down_` survived: a drag clears it, so a dragged box
// is not also clicked.
void QtOverlayImage::mouseReleaseEvent(QMouseEvent*) {
  if (!down_) return;
  down_ = false;
  TOverlayImage* box = viewer_->FindBox(serial_);
  viewer_->Run([&] { viewer_->Logic().TechOverlayClick(box); });
}

void QtOverlayImage::StartDrag() {
  // Cleared before anything else, so that later moves do not start a second drag and a release is
  // not taken as a click.
  down_ = false;
  TOverlayImage* box = viewer_->FindBox(serial_);
  if (!box) return;
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(kBoxMime, QByteArray::number(static_cast<qulonglong>(serial_)));
  drag->setMimeData(mime);
  drag->setPixmap(viewer_->BarPixmap(box->GetDragImages()));
  drag->setHotSpot(pressed_);
  // `exec` runs its own event loop until the drop, and the drop handler refreshes the form inside
  // it. This widget or the whole viewer may be gone afterwards, so the code after `exec` touches
  // nothing but the guarded local pointer. The final `Show` also runs when the drag was cancelled.
  QPointer<QtTechViewer> viewer(viewer_);
  drag->exec(Qt::MoveAction);
  if (viewer) viewer->Show();
}

// ---------------------------------------------------------------- form

QtTechViewer::QtTechViewer(std::function<void(const std::string&)> showError) : showError_(std::move(showError)) {
  setWindowTitle("Tech viewer");
  resize(1000, 720 + kGrow);
  // The minimum equals the starting size because the children have absolute positions: the window
  // may grow, but shrinking it would cut them off.
  setMinimumSize(1000, 720 + kGrow);
  techBar_ = DrawBar(114, 16, QColor(120, 140, 170), 1);
  swBar_ = DrawBar(112, 24, QColor(170, 110, 90), 0);
  // Errors the logic reports itself reach the same callback that `Run` uses for its handlers.
  logic_.OnError = [this](const std::string& e) { showError_(e); };

  pcTechTrees = new QTabWidget(this);
  pcTechTrees->setGeometry(8, 8, 579, 399 + kGrow);
  for (int i = 0; i < kTechChartCount; ++i) {
    // The page is created without a parent because `addTab` takes ownership. It accepts drops and
    // sends its events to this viewer's `eventFilter`, which recognises the chart by comparing the
    // watched object with `sheets[i]`.
    sheets[i] = new QWidget;
    sheets[i]->setAcceptDrops(true);
    sheets[i]->installEventFilter(this);
    iCharts[i] = new QLabel(sheets[i]);
    iCharts[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    iCharts[i]->setGeometry(4, 0, 560, 368 + kGrow);
    pcTechTrees->addTab(sheets[i], kTechCharts[i].Tab);
  }

  cbLanguage = new QComboBox(this);
  cbLanguage->setGeometry(596, 8, 150, 22);
  cbEnglish = new QCheckBox("Force english", this);
  cbEnglish->setGeometry(760, 8, 120, 22);
  rbShowIds = new QRadioButton("Show Id's", this);
  rbShowIds->setGeometry(596, 34, 100, 20);
  // Checked before its signal is connected, so this initial state does not call the logic.
  rbShowIds->setChecked(true);
  rbDescriptions = new QRadioButton("Descriptions", this);
  rbDescriptions->setGeometry(700, 34, 110, 20);
  tvTechs = new QTreeWidget(this);
  tvTechs->setHeaderHidden(true);
  tvTechs->setIndentation(27);
  tvTechs->setIconSize(QSize(24, 24));
  tvTechs->setGeometry(596, 60, 393, 369 + kGrow);
  // Links tree items with logic nodes. It has to exist before the first `Show` and before the tree
  // handlers, which all go through it.
  tree_ = std::make_unique<TreeMirror>(tvTechs);

  iTechPicture = new QLabel(this);
  iTechPicture->setGeometry(8, 416 + kGrow, 344, 266);
  pcTechApp = new QTabWidget(this);
  pcTechApp->setGeometry(360, 440 + kGrow, 632, 272);
  // The names are in the order of the page constants, since `pages[tpTechTree]` and the others
  // index the same array.
  const char* pageNames[kTechPageCount] = {"Tech tree", "Tech application", "Prerequisites", "Components", "Effects"};
  for (int p = 0; p < kTechPageCount; ++p) {
    pages[p] = new QWidget;
    pcTechApp->addTab(pages[p], pageNames[p]);
  }
  btnSave = NewButton("Save", this, 8, 688 + kGrow);
  btnReload = NewButton("Reload", this, 96, 688 + kGrow);

  // "Tech tree" page.
  QWidget* page = pages[tpTechTree];
  Caption("Name", page, 8, 8);
  ebTreeName = NewEdit(page, 8, 24, 250);
  Caption("Description", page, 8, 52);
  mTreeDescr = new QPlainTextEdit(page);
  mTreeDescr->setGeometry(8, 68, 250, 80);
  mTreeDescr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Caption("Label text", page, 8, 156);
  ebTreeLabel = NewEdit(page, 8, 172, 250);
  lvLblPos = NewList(page, {"Label", "X pos", "Y pos"}, {158, 60, 60}, 270, 8, 300, 150);

  // "Tech application" page.
  page = pages[tpTechApp];
  struct E {
    TTechAppEdit e;
    const char* label;
    int y, w;
  };
  // Each row places its caption 2 pixels below the top of its edit to line up the text: the year
  // row has its edit at y 64 and its caption at y 66.
  for (const E& e : {E{taName, "Name", 8, 250}, E{taShortName, "Short name", 36, 250}, E{taYear, "Historical year", 64, 60},
                     E{taTechId, "Tech Id", 92, 60}}) {
    Caption(e.label, page, 8, e.y + 2);
    appEdits[e.e] = NewEdit(page, 110, e.y, e.w);
  }
  // The caption is kept in a member, unlike the ones above, because `Show` hides and shows it.
  lblEventId = Caption("Secret weapons event Id", page, 8, 122);
  appEdits[taEventId] = NewEdit(page, 170, 120, 60);
  lvPositions = NewList(page, {"X pos", "Y pos"}, {70, 70}, 380, 8, 160, 110);
  btnNewPos = NewButton("New", page, 548, 8);
  btnDelPos = NewButton("Delete", page, 548, 40);

  // The four coordinate edits with their up/down buttons.
  struct C {
    TCoordEdit e;
    QWidget* parent;
    int x, y;
  };
  // Two edits go on the application page, which `page` still points to here, and two on the tree
  // page. Their order in this table is free, as each row names its own index.
  for (const C& c : {C{ceXPos, page, 380, 124}, C{ceYPos, page, 460, 124}, C{ceTreeXPos, pages[tpTechTree], 270, 166},
                     C{ceTreeYPos, pages[tpTechTree], 350, 166}}) {
    coordEdits[c.e] = NewEdit(c.parent, c.x, c.y, 50);
    coordEdits[c.e]->installEventFilter(this);
    // The first pass makes the up button, which adds 1, and the second the down button below it,
    // which subtracts 1. For the edit at (460, 124) they stand at (511, 124) and (511, 135).
    for (int d = 0; d < 2; ++d) {
      auto* b = new QToolButton(c.parent);
      b->setArrowType(d == 0 ? Qt::UpArrow : Qt::DownArrow);
      b->setGeometry(c.x + 51, c.y + d * 11, 16, 11);
      upDowns[c.e][static_cast<size_t>(d)] = b;
      // Copied into locals because the loop variables are gone by the time a click runs the
      // lambda.
      const TCoordEdit which = c.e;
      const int delta = d == 0 ? 1 : -1;
      connect(b, &QToolButton::clicked, this, [this, which, delta] { Run([&] { logic_.OnUpDownClick(which, delta); }); });
    }
  }
  btnNewLabel = NewButton("New", pages[tpTechTree], 430, 166);
  btnDelLabel = NewButton("Delete", pages[tpTechTree], 510, 166);
  btnNewTech = NewButton("New tech application", page, 8, 200, 150);
  btnDelTech = NewButton("Delete tech application", page, 166, 200, 150);
  btnNewSW = NewButton("New secret weapon", page, 324, 200, 150);

  // "Prerequisites" page.
  page = pages[tpPrerequisites];
  lvAndPrereq = NewList(page, {"Id", "Name - All techs are required"}, {60, 300}, 8, 8, 300, 150);
  lvOrPrereq = NewList(page, {"Id", "Name - Any of these techs is only required"}, {60, 300}, 316, 8, 300, 150);
  ebAndId = NewEdit(page, 8, 166, 60);
  btnAndId = NewButton("Add Id", page, 72, 164, 70);
  btnAndDel = NewButton("Delete", page, 150, 164, 70);
  btnAndClear = NewButton("Clear", page, 228, 164, 70);
  ebOrId = NewEdit(page, 316, 166, 60);
  btnOrId = NewButton("Add Id", page, 380, 164, 70);
  btnOrDel = NewButton("Delete", page, 458, 164, 70);
  btnOrClear = NewButton("Clear", page, 536, 164, 70);
  cbDefinePrerequisites = new QCheckBox("Define prerequistes using drag and drop", page);
  cbDefinePrerequisites->setGeometry(8, 200, 300, 20);
  // Qt delivers drops on an item view to its viewport, so that is the widget that must accept them
  // and be filtered. `eventFilter` compares against `viewport()` for the same reason.
  for (QTreeWidget* list : {lvAndPrereq, lvOrPrereq}) {
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
  }

  // "Components" page.
  page = pages[tpComponents];
  lvComponents = NewList(page, {"Type", "Id", "Difficulty", "Double time", "Name"}, {150, 50, 70, 70, 257}, 8, 8, 612, 140);
  lvComponents->setIconSize(QSize(16, 16));
  Caption("Description", page, 8, 154);
  ebComponentName = NewEdit(page, 8, 170, 250);
  Caption("Difficulty", page, 270, 154);
  ebComponentDiff = NewEdit(page, 270, 170, 40);
  ebComponentDiff->setMaxLength(2);
  cbDoubleTime = new QCheckBox("Double time", page);
  cbDoubleTime->setGeometry(320, 170, 100, 20);
  cbComponentSkills = new QComboBox(page);
  cbComponentSkills->setIconSize(QSize(24, 24));
  cbComponentSkills->setGeometry(420, 164, 200, 30);

  // "Effects" page.
  page = pages[tpEffects];
  lvEffects = NewList(page, {"Command", "Which", "Value", "Where", "When"}, {160, 160, 98, 90, 71}, 8, 8, 612, 110);
  Caption("Command", page, 8, 124);
  cbCommand = new QComboBox(page);
  cbCommand->setGeometry(8, 140, 200, 22);
  Caption("Which", page, 216, 124);
  cbWhich = new QComboBox(page);
  cbWhich->setGeometry(216, 140, 160, 22);
  // Shares its place with `cbWhich`; `Show` makes exactly one of the two visible. The Model and
  // Where captions, and the Value and Percentage captions, also share a place, with visibility set
  // by the logic.
  ebWhich = NewEdit(page, 216, 140, 160);
  lblModel = Caption("Model", page, 384, 124);
  lblWhere = Caption("Where", page, 384, 124);
  cbModel = new QComboBox(page);
  cbModel->setGeometry(384, 140, 200, 22);
  rbImmediate = new QRadioButton("Immediate effect", page);
  rbImmediate->setGeometry(8, 176, 130, 20);
  rbOnUpgrade = new QRadioButton("Effect on upgrade", page);
  rbOnUpgrade->setGeometry(140, 176, 130, 20);
  // Qt refuses to uncheck the checked button of an exclusive group. With exclusivity off, `Show`
  // can set both buttons from the logic, including the state where neither is checked.
  for (QRadioButton* rb : {rbImmediate, rbOnUpgrade}) rb->setAutoExclusive(false);
  cbRelative = new QCheckBox("Relative modifier", page);
  cbRelative->setGeometry(280, 176, 130, 20);
  lblValue = Caption("Value", page, 420, 162);
  lblPercentage = Caption("Percentage", page, 420, 162);
  ebValue = NewEdit(page, 420, 178, 80);
  btnNewEffect = NewButton("New", page, 8, 210);
  btnDelEffect = NewButton("Delete", page, 96, 210);

  // Key filters.
  auto* numeric = new KeyFilter(this, &TPeopleViewer::NumKey);
  auto* alpha = new KeyFilter(this, &TPeopleViewer::AlphaKey);
  for (QLineEdit* e : {appEdits[taYear], appEdits[taTechId], appEdits[taEventId], ebComponentDiff, ebAndId, ebOrId})
    e->installEventFilter(numeric);
  for (QWidget* e : {static_cast<QWidget*>(appEdits[taName]), static_cast<QWidget*>(appEdits[taShortName]),
                     static_cast<QWidget*>(ebTreeName), static_cast<QWidget*>(mTreeDescr),
                     static_cast<QWidget*>(ebComponentName), static_cast<QWidget*>(ebTreeLabel),
                     static_cast<QWidget*>(ebWhich)})
    e->installEventFilter(alpha);
  // Qt calls the filter installed last first, so this viewer swallows Return before the letter
  // filter sees the key.
  mTreeDescr->installEventFilter(this);
  ebValue->installEventFilter(new KeyFilter(this, [this](char key) { return logic_.ebValueKeyPress(key); }));

  // Handlers.
  connect(pcTechTrees, &QTabWidget::currentChanged, this, [this](int i) {
    if (!showing_) Run([&] { logic_.pcTechTreesChange(i); });
  });
  connect(pcTechApp, &QTabWidget::currentChanged, this, [this](int i) {
    if (!showing_) Run([&] { logic_.pcTechAppChange(i); });
  });
  // `activated` is raised by the user's choice and not by setting the index in code, so it needs
  // no guard. The same holds for `textEdited` on the edits below.
  connect(cbLanguage, &QComboBox::activated, this, [this](int i) { Run([&] { logic_.cbLanguageChange(i); }); });
  connect(cbEnglish, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) Run([&] { logic_.cbEnglishClick(on); });
  });
  // Connecting one radio button covers both: picking Descriptions unchecks this one and calls the
  // handler with false. No guard is needed, as `Show` does not set these buttons.
  connect(rbShowIds, &QRadioButton::toggled, this, [this](bool on) { Run([&] { logic_.rbShowIdsClick(on); }); });
  connect(tvTechs, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    if (TTreeNode* node = tree_->NodeOf(current)) Run([&] { logic_.tvTechsChange(node); });
  });
  // The state goes straight into the node without `Run`, so opening or closing a branch does not
  // refresh the whole form.
  auto expand = [this](QTreeWidgetItem* item, bool on) {
    if (TTreeNode* node = tree_->NodeOf(item)) node->Expanded = on;
  };
  connect(tvTechs, &QTreeWidget::itemExpanded, this, [expand](QTreeWidgetItem* item) { expand(item, true); });
  connect(tvTechs, &QTreeWidget::itemCollapsed, this, [expand](QTreeWidgetItem* item) { expand(item, false); });
  for (int e = 0; e < kTechAppEditCount; ++e)
    connect(appEdits[e], &QLineEdit::textEdited, this, [this, e](const QString& t) {
      Run([&] { logic_.ebTechAppChange(static_cast<TTechAppEdit>(e), t.toStdString()); });
    });
  for (int e = 0; e < kCoordEditCount; ++e)
    connect(coordEdits[e], &QLineEdit::textEdited, this, [this, e](const QString& t) {
      Run([&] { logic_.ebCoorChange(static_cast<TCoordEdit>(e), t.toStdString()); });
    });
  // Connects a list widget with its counterpart in the logic. The handler gets the logic's item
  // and a flag that is false when no row is current. `list` is captured by reference, so it must
  // be a member of `logic_`, not a temporary.
  auto select = [this](QTreeWidget* widget, TListView& list, std::function<void(TListItem*, bool)> handler) {
    connect(widget, &QTreeWidget::currentItemChanged, this, [this, widget, &list, handler](QTreeWidgetItem* c, QTreeWidgetItem*) {
      if (showing_) return;
      TListItem* item = CurrentItem(widget, list);
      Run([&] { handler(item, c != nullptr); });
    });
  };
  select(lvPositions, logic_.lvPositions, [this](TListItem* i, bool s) { logic_.lvPositionsSelectItem(i, s); });
  // In the prerequisite handlers, here and for the buttons and edits below, false stands for the
  // list that requires all techs and true for the list where any one is enough.
  select(lvAndPrereq, logic_.lvAndPrereq, [this](TListItem* i, bool s) { logic_.lvPrereqSelectItem(false, i, s); });
  select(lvOrPrereq, logic_.lvOrPrereq, [this](TListItem* i, bool s) { logic_.lvPrereqSelectItem(true, i, s); });
  select(lvComponents, logic_.lvComponents, [this](TListItem* i, bool s) { logic_.lvComponentsSelectItem(i, s); });
  select(lvEffects, logic_.lvEffects, [this](TListItem* i, bool s) { logic_.lvEffectsSelectItem(i, s); });
  select(lvLblPos, logic_.lvLblPos, [this](TListItem* i, bool s) { logic_.lvLblPosSelectItem(i, s); });
  // `Run` takes a plain function, so the checked flag that `clicked` sends is dropped here.
  auto click = [this](QPushButton* b, std::function<void()> handler) {
    connect(b, &QPushButton::clicked, this, [this, handler] { Run(handler); });
  };
  click(btnSave, [this] { logic_.btnSaveClick(); });
  click(btnReload, [this] { logic_.btnReloadClick(); });
  click(btnNewPos, [this] { logic_.btnNewPosClick(); });
  click(btnDelPos, [this] { logic_.btnDelPosClick(); });
  click(btnNewTech, [this] { logic_.btnNewTechClick(); });
  click(btnDelTech, [this] { logic_.btnDelTechClick(); });
  click(btnNewSW, [this] { logic_.btnNewSWClick(); });
  click(btnAndId, [this] { logic_.btnPrereqIdClick(false); });
  click(btnOrId, [this] { logic_.btnPrereqIdClick(true); });
  click(btnAndDel, [this] { logic_.btnPrereqDeleteClick(false); });
  click(btnOrDel, [this] { logic_.btnPrereqDeleteClick(true); });
  click(btnAndClear, [this] { logic_.btnPrereqClearClick(false); });
  click(btnOrClear, [this] { logic_.btnPrereqClearClick(true); });
  click(btnNewEffect, [this] { logic_.btnNewEffectClick(); });
  click(btnDelEffect, [this] { logic_.btnDelEffectClick(); });
  click(btnNewLabel, [this] { logic_.btnNewLabelClick(); });
  click(btnDelLabel, [this] { logic_.btnDelLabelClick(); });
  connect(ebAndId, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebPrereqIdChange(false, t.toStdString()); }); });
  connect(ebOrId, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebPrereqIdChange(true, t.toStdString()); }); });
  connect(cbDefinePrerequisites, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) Run([&] { logic_.cbDefinePrerequisitesClick(on); });
  });
  connect(ebComponentName, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebComponentNameChange(t.toStdString()); }); });
  connect(ebComponentDiff, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebComponentDiffChange(t.toStdString()); }); });
  connect(cbDoubleTime, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) Run([&] { logic_.cbDoubleTimeClick(on); });
  });
  connect(cbComponentSkills, &QComboBox::activated, this, [this](int i) { Run([&] { logic_.cbComponentSkillsChange(i); }); });
  connect(cbCommand, &QComboBox::activated, this, [this](int i) { Run([&] { logic_.cbCommandChange(i); }); });
  // The logic takes the text rather than the index, because typed text from `ebWhich` goes to the
  // same handler. The first argument tells them apart: true for the combo box, false for the edit.
  connect(cbWhich, &QComboBox::activated, this, [this](int i) {
    Run([&] { logic_.cbWhichChange(true, cbWhich->itemText(i).toStdString()); });
  });
  connect(ebWhich, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.cbWhichChange(false, t.toStdString()); }); });
  connect(cbModel, &QComboBox::activated, this, [this](int i) { Run([&] { logic_.cbModelChange(i); }); });
  connect(ebValue, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebValueChange(t.toStdString()); }); });
  connect(cbRelative, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) Run([&] { logic_.cbRelativeClick(on); });
  });
  // With exclusivity off, clicking a checked button would uncheck it on screen. The handler gets a
  // fixed value instead of the button's state, and the following `Show` puts both buttons back to
  // what the logic holds.
  connect(rbImmediate, &QRadioButton::clicked, this, [this] { Run([&] { logic_.OnChangeWhen(true); }); });
  connect(rbOnUpgrade, &QRadioButton::clicked, this, [this] { Run([&] { logic_.OnChangeWhen(false); }); });
  connect(ebTreeName, &QLineEdit::textEdited, this, [this](const QString& t) { Run([&] { logic_.ebTechTreeChange(false, t.toStdString()); }); });
  // This widget has no signal limited to user edits: `textChanged` also fires on the
  // `setPlainText` in `Show`, hence the guard.
  connect(mTreeDescr, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) Run([&] { logic_.ebTechTreeChange(true, mTreeDescr->toPlainText().toStdString()); });
  });
  // Just stores the converted text; no handler and no refresh run. `Show` does not write this
  // edit, so what the user typed stays there.
  connect(ebTreeLabel, &QLineEdit::textEdited, this, [this](const QString& t) { logic_.ebTreeLabel = TPeopleViewer::CellText(t.toStdString()); });
  Show();
}

// Qt deletes child widgets in the base destructor, which runs after `logic_` is destroyed. The
// chart pages, whose boxes read the logic when painting, are therefore deleted in this body.
QtTechViewer::~QtTechViewer() {
  // The widgets go first: none may paint a box of the logic while it is freed, and no handler
  // runs while they go.
  showing_ = true;
  // Deleting a page removes its tab and can change the current one, which would raise
  // `currentChanged`.
  pcTechTrees->blockSignals(true);
  for (QWidget* sheet : sheets) delete sheet;
}

// An image count of 1 selects the secret weapon bar; any other count, 0 included, gives the tech
// bar.
const QPixmap& QtTechViewer::BarPixmap(int images) const { return images == 1 ? swBar_ : techBar_; }

// Searches the components of all charts. The result is null if no component has the serial or if
// the one that has it is not a box, such as a label. Use the pointer at once and do not store it:
// a logic handler may remove the box.
TOverlayImage* QtTechViewer::FindBox(uint64_t serial) {
  for (TChartSheet& sheet : logic_.charts)
    for (const auto& control : sheet.Components)
      if (control->Serial == serial) return dynamic_cast<TOverlayImage*>(control.get());
  return nullptr;
}

// Qt also sends this event when a minimised window is restored, so `FormShow` can run more than
// once in the viewer's life.
void QtTechViewer::showEvent(QShowEvent* event) {
  Run([this] { logic_.FormShow(); });
  QWidget::showEvent(event);
}

// Returning true swallows the event, false lets the watched widget handle it. The tests run from
// single widgets to general event types, and an event that matches none of them goes to the base
// class.
bool QtTechViewer::eventFilter(QObject* watched, QEvent* event) {
  // The coordinate edits: '+' and '-' step, Return applies.
  for (int e = 0; e < kCoordEditCount; ++e)
    if (watched == coordEdits[e] && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Both Enter keys become a carriage return and a printable key becomes its Latin-1
      // character, or 0 if it has none. Other keys, such as arrows and Backspace, leave the filter
      // early and work in the edit as usual.
      char c = 0;
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        c = '\r';
      else if (key->text().size() == 1 && key->text()[0].isPrint())
        c = key->text()[0].toLatin1();
      else
        return false;
      // The logic answers whether the character may reach the edit, so a key it has used up itself
      // is not typed as well. Starting from false means that a handler which ends early also
      // swallows the key.
      bool pass = false;
      Run([&] { pass = logic_.ebCoorNumKey(static_cast<TCoordEdit>(e), c); });
      return !pass;
    }
  // Swallowing Return keeps the user from typing line breaks into the description; other keys
  // pass.
  if (watched == mTreeDescr && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }
  // Chart labels answer clicks.
  if (event->type() == QEvent::MouseButtonRelease && watched->property("labelSerial").isValid()) {
    const uint64_t serial = watched->property("labelSerial").toULongLong();
    for (TChartSheet& sheet : logic_.charts)
      for (const auto& control : sheet.Components)
        if (control->Serial == serial)
          if (auto* label = dynamic_cast<TOverlayLabel*>(control.get())) {
            // The return right after the handler matters: the handler may change the component
            // list that these loops are walking.
            Run([&] { logic_.LabelOverlayClick(label); });
            return true;
          }
    return false;
  }
  // Drops of chart boxes: on the chart pages and on the prerequisite lists.
  const bool enter = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
  const bool drop = event->type() == QEvent::Drop;
  if (enter || drop) {
    // The enter and move events derive from the drop event in Qt, so one cast serves all three.
    auto* dropEvent = static_cast<QDropEvent*>(event);
    const QMimeData* mime = dropEvent->mimeData();
    if (!mime->hasFormat(kBoxMime)) return false;
    TOverlayImage* box = FindBox(mime->data(kBoxMime).toULongLong());
    int chart = -1;
    for (int i = 0; i < kTechChartCount; ++i)
      if (watched == sheets[i]) chart = i;
    const bool orList = watched == lvOrPrereq->viewport();
    const bool list = orList || watched == lvAndPrereq->viewport();
    if (chart < 0 && !list) return false;
    // The same question is asked on enter, on each move and again on the drop itself. A null box,
    // whose serial no longer exists, is refused before the logic is asked.
    const bool accepted = box && (list ? logic_.lvDragOver(orList, box) : logic_.iChartDragOver());
    if (!accepted) {
      // Ignored yet returned as handled, so that the widget's own drag code cannot accept it after
      // all.
      dropEvent->ignore();
      return true;
    }
    dropEvent->acceptProposedAction();
    if (drop) {
      // The position is relative to the page, while the logic expects it relative to the chart
      // picture, whose corner is at (4, 0). A drop at (104, 60) on the page thus becomes (100,
      // 60). `chart` is -1 for a list, and that branch does not use it.
      const QPoint at = dropEvent->position().toPoint();
      Run([&] {
        if (list)
          logic_.lvDragDrop(orList, box);
        else
          logic_.iChartDragDrop(box, chart, at.x() - iCharts[chart]->x(), at.y() - iCharts[chart]->y());
      });
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The one way from widget events to logic handlers that need a refresh: it supplies the error
// callback and `Show`. Handlers connected without it change the logic but leave the widgets as
// they are.
void QtTechViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [this] { Show(); });
}

void QtTechViewer::ShowEditState(QLineEdit* edit, const TTechEdit& state) {
  ShowEdit(edit, state);
  edit->setEnabled(state.Enabled);
  edit->setVisible(state.Visible);
}

void QtTechViewer::ShowTree() {
  tree_->Show(logic_.tvTechs, [](const TTreeNode* n) { return TechSkillIcon(n->ImageIndex); });
}

// The factory gives a new box widget its serial and no pointer to the logic's object. `overlays_`
// holds the widgets of each chart separately.
void QtTechViewer::ShowOverlays(int chart) {
  ShowOverlayWidgets(logic_.charts[static_cast<size_t>(chart)], sheets[chart], overlays_[static_cast<size_t>(chart)],
                     [this, chart](uint64_t serial) { return new QtOverlayImage(this, sheets[chart], serial); }, this);
}

// `showing_` stays raised from the first line to the last, so any early exit added here would
// leave the guarded handlers switched off.
void QtTechViewer::Show() {
  showing_ = true;
  const TTechViewer& l = logic_;
  pcTechTrees->setCurrentIndex(l.activeChart);
  for (int i = 0; i < kTechChartCount; ++i) {
    ShowPicture(iCharts[i], l.charts[i].Background);
    ShowOverlays(i);
  }
  ShowCombo(cbLanguage, l.cbLanguage);
  cbEnglish->setChecked(l.cbEnglish.Checked);
  ShowTree();
  ShowPicture(iTechPicture, l.iTechPicture);
  // Visibility is set before the current page, because hiding the current tab makes Qt move to
  // another one; the index set afterwards has the last word.
  for (int p = 0; p < kTechPageCount; ++p) pcTechApp->setTabVisible(p, l.pageVisible[p]);
  pcTechApp->setCurrentIndex(l.activePage);

  for (int e = 0; e < kTechAppEditCount; ++e) ShowEditState(appEdits[e], l.appEdits[e]);
  lblEventId->setVisible(l.lblEventIdVisible);
  ShowList(lvPositions, l.lvPositions);
  for (int e = 0; e < kCoordEditCount; ++e) {
    // Read through `logic_` because `CoordEdit` hands out a modifiable reference, which the const
    // `l` does not offer. The arrow buttons follow the edit's `ReadOnly`, so a locked value cannot
    // be stepped either.
    TTechEdit& state = logic_.CoordEdit(static_cast<TCoordEdit>(e));
    ShowEditState(coordEdits[e], state);
    for (QToolButton* b : upDowns[e]) b->setEnabled(!state.ReadOnly);
  }
  btnNewPos->setEnabled(l.btnNewPosEnabled);
  btnDelPos->setEnabled(l.btnDelPosEnabled);
  btnNewTech->setEnabled(l.btnNewTechEnabled);
  btnDelTech->setEnabled(l.btnDelTechEnabled);
  btnNewSW->setEnabled(l.btnNewSWEnabled);

  ShowList(lvAndPrereq, l.lvAndPrereq);
  ShowList(lvOrPrereq, l.lvOrPrereq);
  ShowEditState(ebAndId, l.ebAndId);
  ShowEditState(ebOrId, l.ebOrId);
  btnAndId->setEnabled(l.btnAndIdEnabled);
  btnOrId->setEnabled(l.btnOrIdEnabled);
  btnAndDel->setEnabled(l.btnAndDelEnabled);
  btnOrDel->setEnabled(l.btnOrDelEnabled);
  ShowCheck(cbDefinePrerequisites, l.cbDefinePrerequisites);

  // Just the first column carries an icon; the others get an empty one.
  ShowList(lvComponents, l.lvComponents, [](const TListItem* item, int column) {
    return column == 0 ? TechSkillIcon(item->ImageIndex) : QIcon();
  });
  ShowEditState(ebComponentName, l.ebComponentName);
  ShowEditState(ebComponentDiff, l.ebComponentDiff);
  ShowCheck(cbDoubleTime, l.cbDoubleTime);
  ShowCombo(cbComponentSkills, l.cbComponentSkills);
  // The entry's position is also its icon number. Entries that already have an icon are skipped,
  // so repeated refreshes do not set it again.
  for (int i = 0; i < cbComponentSkills->count(); ++i)
    if (cbComponentSkills->itemIcon(i).isNull()) cbComponentSkills->setItemIcon(i, TechSkillIcon(i));

  ShowList(lvEffects, l.lvEffects);
  ShowCombo(cbCommand, l.cbCommand);
  ShowCombo(cbWhich, l.cbWhich);
  ShowCombo(cbModel, l.cbModel);
  ShowEditState(ebWhich, l.ebWhich);
  cbWhich->setVisible(!l.ebWhich.Visible);
  ShowEditState(ebValue, l.ebValue);
  // The blocker lasts for one pass of the loop and silences the button while its state is copied.
  for (auto [rb, state] : {std::pair{rbImmediate, &l.rbImmediate}, std::pair{rbOnUpgrade, &l.rbOnUpgrade}}) {
    const QSignalBlocker block(rb);
    rb->setChecked(state->Checked);
    rb->setEnabled(state->Enabled);
  }
  ShowCheck(cbRelative, l.cbRelative);
  lblValue->setVisible(l.lblValueVisible);
  lblPercentage->setVisible(l.lblPercentageVisible);
  lblModel->setVisible(l.lblModelVisible);
  lblWhere->setVisible(l.lblWhereVisible);
  btnDelEffect->setEnabled(l.btnDelEffectEnabled);

  ShowEditState(ebTreeName, l.ebTreeName);
  // `setPlainText` resets the cursor and the undo history. As each typed character leads to a
  // refresh, the text is replaced only when it differs from the logic's.
  if (mTreeDescr->toPlainText().toStdString() != l.mTreeDescr.Text)
    mTreeDescr->setPlainText(QString::fromStdString(l.mTreeDescr.Text));
  mTreeDescr->setReadOnly(l.mTreeDescr.ReadOnly);
  ShowList(lvLblPos, l.lvLblPos);
  btnNewLabel->setEnabled(l.btnNewLabelEnabled);
  btnDelLabel->setEnabled(l.btnDelLabelEnabled);
  // The boxes paint straight from the logic, so a change that sets no widget property shows up
  // only after this repaint request.
  for (int i = 0; i < kTechChartCount; ++i) sheets[i]->update();
  showing_ = false;
}

}  // namespace forms
