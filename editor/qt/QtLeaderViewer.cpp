/*
 * Builds the window for browsing, filtering and editing leaders, and ties its widgets to logic_,
 * which holds the state they display. The constructor creates, places and connects the widgets but
 * leaves the lists and edit boxes empty. A user's action goes through Run() to a handler of
 * logic_, with Show() passed along as the step that copies the logic's state back into the
 * widgets. While that copy runs, showing_ is set, so that selection changes it causes in the two
 * lists are not taken for the user's.
 */
#include "qt/QtLeaderViewer.h"

#include <algorithm>

#include <QGroupBox>
#include <QHeaderView>

#include "qt/QtViewerParts.h"

namespace forms {

// Every widget gets the window or one of its group boxes as parent, so Qt deletes them with the
// window and the raw pointer members own nothing.
QtLeaderViewer::QtLeaderViewer(std::function<void(const std::string&)> showError)
    : showError_(std::move(showError)) {
  setWindowTitle("Leader Viewer");
  resize(1000, 747);
  setMinimumSize(1000, 677);
  lvLeaders = new QTreeWidget(this);
  lvLeaders->setRootIsDecorated(false);
  lvLeaders->setHeaderLabels(
      {"Leader name", "Service", "Id", "Start year", "End year", "Skill", "Max skill", "Ideal rank", "Traits"});
  // One width for each header label above; the loop's bound of 9 has to change together with both
  // lists.
  const int widths[] = {170, 60, 70, 60, 60, 60, 60, 100, 300};
  for (int c = 0; c < 9; ++c) lvLeaders->setColumnWidth(c, widths[c]);
  lvLeaders->setGeometry(16, 16, 961, 247);

  auto* services = new QGroupBox("Filter on service", this);
  services->setGeometry(16, 273, 145, 124);
  const char* serviceNames[3] = {"Show land leaders", "Show naval leaders", "Show air leaders"};
  for (int s = 0; s < 3; ++s) {
    cbShow[s] = new QCheckBox(serviceNames[s], services);
    cbShow[s]->setGeometry(8, 20 + s * 24, 135, 20);
  }
  auto* filter = new QGroupBox("Filter on leader traits", this);
  filter->setGeometry(176, 273, 801, 124);
  // The filter boxes run five to a row: b = 7 gives column 2, row 1, so x = 278 and y = 38. The
  // index b is also what the click handler passes to the logic, while TraitBit(b) is used to look
  // up the caption.
  for (int b = 0; b < TLeaderViewer::kTraitCount; ++b) {
    cbFilter[b] = new QCheckBox(QString::fromStdString(GetLeaderTraitDescr(TLeaderViewer::TraitBit(b))), filter);
    cbFilter[b]->setGeometry(8 + (b % 5) * 135, 18 + (b / 5) * 20, 133, 18);
  }
  const char* optionNames[kFilterOptionCount] = {"All selected traits instead of any selected traits",
                                                 "Only selected traits", "Disable filter", "Invert selection"};
  // Indexed by TLeaderFilterOption like the captions, not from left to right: the last option
  // stands at 470, before the third at 690.
  const int optionX[kFilterOptionCount] = {8, 330, 690, 470};
  for (int o = 0; o < kFilterOptionCount; ++o) {
    options[o] = new QCheckBox(optionNames[o], filter);
    options[o]->setGeometry(optionX[o], 100, o == foAnd ? 320 : 140, 18);
  }
  lvCountries = NewCountryList(this);
  lvCountries->setGeometry(16, 412, 409, 289);

  auto* props = new QGroupBox("Leader properties", this);
  struct E { int column; const char* label; int x, y, w; };
  // Each entry gives the logic's column, the caption and the place of one edit box. The y is that
  // of the caption, and the box sits 16 below it.
  const E layout[] = {{lcName, "Name", 8, 18, 170},          {lcId, "Id", 8, 60, 60},
                      {lcExperience, "Experience", 76, 60, 60}, {lcPhotoId, "", 190, 76, 80},
                      {lcSkill, "Start skill", 8, 102, 60},  {lcMaxSkill, "Max skill", 76, 102, 60},
                      {lcStartYear, "Start year", 8, 144, 60}, {lcEndYear, "End year", 76, 144, 60},
                      {lcRank3Year, "Year mj. Gen.", 8, 186, 60}, {lcRank2Year, "Year lt. Gen.", 76, 186, 60},
                      {lcRank1Year, "Year Gen.", 144, 186, 60}, {lcRank0Year, "Year Mrshl.", 212, 186, 60}};
  // The columns 68 apart as designed, or as far apart as the widest caption above them needs in
  // the desktop's font; the boxes right of them move over as much.
  constexpr int kPitch = 68;
  // The pitch only grows. A widest caption of 74 pixels gives 74 + 6 = 80, while captions of up to
  // 62 leave the designed 68. The name's caption does not count, as its wide box has no neighbour
  // in the next columns.
  int pitch = kPitch;
  for (const E& l : layout)
    if (l.column != lcName && *l.label) pitch = std::max(pitch, CaptionWidth(l.label, props) + 6);
  // The integer division finds the column an x belongs to, and each column moves by its number
  // times the extra pitch. With a pitch of 80, x = 144 is column 2 and becomes 168; x = 190 lies
  // between columns, counts as column 2 too and becomes 214.
  const auto columnX = [&](int x) { return x + (x - 8) / kPitch * (pitch - kPitch); };
  // Three times the extra pitch, which is how far the last column, at 212, moves. The group box
  // grows by this and what stands to its right moves by it, so the gaps between them stay as
  // designed.
  const int shift = 3 * (pitch - kPitch);
  props->setGeometry(436, 406, 281 + shift, 265);
  for (const E& l : layout) {
    if (*l.label) NewCaption(l.label, props, columnX(l.x), l.y, 16);
    edits[l.column] = new QLineEdit(props);
    edits[l.column]->setGeometry(columnX(l.x), l.y + 16, l.w, 21);
  }
  NewCaption("Service", props, columnX(144), 126, 16);
  cbService = new QComboBox(props);
  cbService->setGeometry(columnX(144), 144, 128, 21);
  QLabel* rank = NewCaption("Ideal rank", props, 8, 228, 16);
  cbRank = new QComboBox(props);
  // The list starts at 76 unless the caption is too wide for that: a caption of 80 pixels pushes
  // it to 8 + 80 + 6 = 94.
  cbRank->setGeometry(std::max(76, 8 + rank->width() + 6), 228, 140, 21);
  iPhoto = new QLabel(props);
  iPhoto->setGeometry(columnX(212), 18, 36, 50);
  auto* traits = new QGroupBox("Leader traits", this);
  traits->setGeometry(728 + shift, 406, 249, 265);
  // The window and its minimum width grow by the same amount, or the moved trait box and buttons
  // would be cut off at the right edge.
  if (shift > 0) {
    resize(1000 + shift, 747);
    setMinimumSize(1000 + shift, 677);
  }
  // These boxes run down the columns, ten in each, unlike the filter boxes: b = 13 gives column 1,
  // row 3, so x = 128 and y = 90.
  for (int b = 0; b < TLeaderViewer::kTraitCount; ++b) {
    cbTrait[b] = new QCheckBox(QString::fromStdString(GetLeaderTraitDescr(TLeaderViewer::TraitBit(b))), traits);
    cbTrait[b]->setGeometry(8 + (b / 10) * 120, 18 + (b % 10) * 24, 118, 20);
  }
  auto button = [this](const char* text, int x, int w) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, 680, w, 21);
    return b;
  };
  btnSave = button("Save changes", 437, 105);
  btnReload = button("Reload", 551, 105);
  btnNew = button("New", 728 + shift, 89);
  btnDelete = button("Delete", 824 + shift, 89);

  // The filters are children of the window, so they live as long as the edit boxes they watch.
  auto* numeric = new KeyFilter(this, &TPeopleViewer::NumKey);
  auto* alpha = new KeyFilter(this, &TPeopleViewer::AlphaKey);
  for (auto& [column, edit] : edits) {
    // Name and photo id share the alphanumeric filter and the other boxes take the numeric one,
    // except the start skill, which gets no key filter at all.
    if (column == lcName || column == lcPhotoId) edit->installEventFilter(alpha);
    else if (column != lcSkill) edit->installEventFilter(numeric);
    // The handler runs long after this loop, so it needs its own copy of the column number. The id
    // box is left unconnected: typing in it is not reported to the logic.
    const int c = column;
    if (column != lcId)
      connect(edit, &QLineEdit::textEdited, this,
              [this, c](const QString& t) { Run([&] { logic_.OnChange(c, t.toStdString()); }); });
  }
  // activated, like textEdited and clicked on the other inputs, is raised by the user and not by a
  // value set from code. Show() can therefore fill these widgets without calling the change
  // handlers, and they need no showing_ test.
  connect(cbService, &QComboBox::activated, this,
          [this](int) { Run([this] { logic_.OnChange(lcService, cbService->currentText().toStdString()); }); });
  connect(cbRank, &QComboBox::activated, this,
          [this](int) { Run([this] { logic_.OnChange(lcIdealRank, cbRank->currentText().toStdString()); }); });
  for (int s = 0; s < 3; ++s)
    connect(cbShow[s], &QCheckBox::clicked, this, [this, s](bool on) { Run([&] { logic_.ServiceFilterClick(s, on); }); });
  for (int o = 0; o < kFilterOptionCount; ++o)
    connect(options[o], &QCheckBox::clicked, this, [this, o](bool on) {
      Run([&] { logic_.OptionClick(static_cast<TLeaderFilterOption>(o), on); });
    });
  for (int b = 0; b < TLeaderViewer::kTraitCount; ++b) {
    connect(cbFilter[b], &QCheckBox::clicked, this, [this, b](bool on) { Run([&] { logic_.TraitFilterClick(b, on); }); });
    connect(cbTrait[b], &QCheckBox::clicked, this, [this, b](bool on) { Run([&] { logic_.OnChangeTraits(b, on); }); });
  }
  // This signal also comes when code changes the current row, hence the test of showing_; without
  // it a refresh would call the selection handler again. The second argument is false when the
  // list is left with no current row.
  connect(lvLeaders, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    TListItem* item = CurrentItem(lvLeaders, logic_.lvLeaders);
    Run([&] { logic_.lvLeadersSelectItem(item, current != nullptr); });
  });
  connect(lvLeaders->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvLeadersColumnClick(column); }); });
  // The row is -1 when no country is current, and it is passed on as it is.
  connect(lvCountries, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) Run([&] { logic_.lvCountriesClick(row); });
  });
  connect(btnNew, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnNewClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnDeleteClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnSaveClick(); }); });
  connect(btnReload, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnReloadClick(); }); });
}

// The logic prepares itself each time the window is shown, before the base class handles the
// event.
void QtLeaderViewer::showEvent(QShowEvent* event) {
  Run([this] { logic_.FormShow(); });
  QWidget::showEvent(event);
}

// Called straight on the logic and not through Run(), so no refresh follows: what the logic
// changes here appears at the next Show(). Qt holds back the resize event of a hidden window until
// it is about to be shown, so lvCountries exists by then.
void QtLeaderViewer::resizeEvent(QResizeEvent* event) {
  logic_.FormResize(lvCountries->width());
  QWidget::resizeEvent(event);
}

// Handlers capture their arguments by reference, so they must be run before this returns and not
// be stored for later.
void QtLeaderViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [this] { Show(); });
}

// Copies state one way, from the logic to the widgets. Unlike QWidget::show(), it does not make
// the window visible.
void QtLeaderViewer::Show() {
  showing_ = true;
  ShowCountries(lvCountries, logic_.lvCountries, logic_.lvCountriesIndex, logic_.lvCountriesColumns);
  ShowList(lvLeaders, logic_.lvLeaders);
  // For the service, option and filter boxes the logic keeps a plain flag, so the rest of the
  // TCheckState is fixed here. The trait boxes of the leader have a full TCheckState in the logic.
  for (int s = 0; s < 3; ++s) ShowCheck(cbShow[s], TCheckState{logic_.cbShow[s], true, false});
  for (int o = 0; o < kFilterOptionCount; ++o) ShowCheck(options[o], TCheckState{logic_.options[o], true, false});
  for (int b = 0; b < TLeaderViewer::kTraitCount; ++b) {
    ShowCheck(cbFilter[b], TCheckState{logic_.cbFilter[b], true, false});
    ShowCheck(cbTrait[b], logic_.cbTrait[b]);
  }
  for (auto& [column, edit] : edits) ShowEdit(edit, logic_.edits[column]);
  ShowCombo(cbService, logic_.cbService);
  ShowCombo(cbRank, logic_.cbRank);
  ShowPicture(iPhoto, logic_.iPhoto);
  btnNew->setEnabled(logic_.btnNewEnabled);
  btnDelete->setEnabled(logic_.btnDeleteEnabled);
  // Cleared only after all widgets are filled; from here on selection changes count as the user's
  // again.
  showing_ = false;
}

}  // namespace forms
