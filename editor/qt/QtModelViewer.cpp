/*
 * Builds the unit model window: a model list on top, countries and options at the lower left, and
 * three tabbed pages beside them. The logic object holds the state; widgets forward user actions
 * to it through Run, and Show copies the state back. The two page builders create widgets that
 * Show needs, so they must run before the first Show at the end of the constructor. While Show
 * runs, showing_ silences handlers whose signals also fire on changes made by code.
 */
#include "qt/QtModelViewer.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cstring>
#include <map>
#include <string>

#include "qt/QtViewerParts.h"

namespace forms {

namespace {
// The description memo holds one paragraph: Enter inserts no line break.
class EnterFilter : public QObject {
 public:
  using QObject::QObject;
  // Returning true ends the event here, so the watched widget doesn't see the key. Both the main
  // Return key and the keypad's Enter have to be tested, as Qt gives them different codes.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// A width of 0 keeps Qt's default for that column: {150, 0, 60, ...} sets columns 0 and 2 and
// leaves column 1 alone. The parent may be null when the list is about to be handed to a tab
// widget.
QTreeWidget* NewList(QWidget* parent, const QStringList& titles, const std::vector<int>& widths) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setHeaderLabels(titles);
  for (size_t c = 0; c < widths.size(); ++c)
    if (widths[c] > 0) list->setColumnWidth(static_cast<int>(c), widths[c]);
  return list;
}

// Alignment belongs to each item rather than to the column, so this has to run after the list has
// been filled.
void AlignRight(QTreeWidget* list, std::initializer_list<int> columns) {
  for (int r = 0; r < list->topLevelItemCount(); ++r)
    for (int c : columns) list->topLevelItem(r)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void ShowField(QLineEdit* edit, const TFieldState& state) {
  const QSignalBlocker block(edit);
  const QString want = QString::fromStdString(state.Text);
  // setText moves the cursor to the end, so equal text is left alone. Otherwise a refresh after
  // each keystroke would throw the user out of the middle of a word.
  if (edit->text() != want) edit->setText(want);
  edit->setEnabled(state.Enabled);
}
}  // namespace

QtModelViewer::QtModelViewer(std::function<void(const std::string&)> showError) : showError_(std::move(showError)) {
  setWindowTitle("Model viewer");
  setMinimumSize(1000, 648);
  resize(1180, 820);
  auto* layout = new QVBoxLayout(this);
  lvModels = NewList(this,
                     {"Model class", "Model", "Service", "Enabled by", "Disabled by", "Days", "IC", "IC * days",
                      "Manpwr", "Supply", "Fuel", "Name"},
                     {120, 50, 70, 70, 70, 60, 60, 60, 60, 60, 60, 200});
  layout->addWidget(lvModels, 1);
  auto* bottom = new QHBoxLayout();
  layout->addLayout(bottom, 2);
  auto* left = new QVBoxLayout();
  bottom->addLayout(left);
  lvCountries = NewCountryList(this);
  lvCountries->setFixedWidth(250);
  left->addWidget(lvCountries, 1);
  cbLanguage = new QComboBox(this);
  for (const char* language : TModelViewer::kLanguages) cbLanguage->addItem(language);
  left->addWidget(cbLanguage);
  cbEnglish = new QCheckBox("Force english", this);
  cbGeneric = new QCheckBox("Force generic", this);
  cbCheckTech = new QCheckBox("Check tech", this);
  for (QCheckBox* box : {cbEnglish, cbGeneric, cbCheckTech}) left->addWidget(box);
  btnDeselect = new QPushButton("Deselect", this);
  btnSave = new QPushButton("Save", this);
  btnReload = new QPushButton("Reload", this);
  for (QPushButton* b : {btnDeselect, btnSave, btnReload}) left->addWidget(b);
  pcSpecs = new QTabWidget(this);
  // The tab order is a contract: positions 0, 1 and 2 are cast to TModelPage in the handler below
  // and set from activePage in Show. Adding the first tab already emits currentChanged, which goes
  // unheard because the signal is connected later.
  pcSpecs->addTab(SpecsPage(), "Model specifications");
  // Made without a parent because addTab takes ownership of the page.
  lvBrigadeOverview = NewList(nullptr,
                              {"Brigade class", "Model", "IC * days", "IC / day", "Manpwr", "Speed", "Supply", "Fuel",
                               "Name"},
                              {150, 0, 60, 60, 0, 0, 0, 0, 167});
  pcSpecs->addTab(lvBrigadeOverview, "Brigade overview");
  pcSpecs->addTab(ClassesPage(), "Model classes");
  bottom->addWidget(pcSpecs, 1);

  connect(lvModels, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    // Filling the list in Show moves the current item too, and that must not count as the user's
    // selection.
    if (showing_) return;
    TListItem* item = CurrentItem(lvModels, logic_.lvModels);
    // The logic gets both the list item and whether a row is current at all, as the signal also
    // comes with null when the current row goes away.
    Run([&] { logic_.lvModelsSelectItem(item, current != nullptr); });
  });
  connect(lvModels->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Run([&] { logic_.lvModelsColumnClick(column); }); });
  connect(lvCountries, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) Run([&] { logic_.lvCountriesClick(row); });
  });
  connect(pcSpecs, &QTabWidget::currentChanged, this, [this](int page) {
    if (showing_) return;
    // A brigade model keeps the page where it is.
    if (!logic_.pcSpecsChanging()) {
      Show();
      return;
    }
    Run([&] { logic_.pcSpecsChange(static_cast<TModelPage>(page)); });
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnSaveClick(); }); });
  connect(btnReload, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnReloadClick(); }); });
  connect(btnDeselect, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnDeselectClick(); }); });
  // activated reports the user's choice but not setCurrentIndex, so no showing_ check is needed;
  // the same holds for clicked and setChecked on the boxes below.
  connect(cbLanguage, &QComboBox::activated, this, [this](int index) { Run([&] { logic_.cbLanguageSelect(index); }); });
  connect(cbEnglish, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.cbEnglishClick(on); }); });
  connect(cbGeneric, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.cbGenericClick(on); }); });
  connect(cbCheckTech, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.cbCheckTechClick(on); }); });
  connect(lvClasses, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem*) {
    if (showing_) return;
    TListItem* item = CurrentItem(lvClasses, logic_.lvClasses);
    Run([&] { logic_.lvClassesSelectItem(item); });
  });
  // Puts the logic's starting state into the widgets; by now the members that Show touches have
  // all been created by the code above.
  Show();
}

// Builds the specifications page and connects its widgets. The page has no parent of its own; the
// caller's addTab takes it over.
QWidget* QtModelViewer::SpecsPage() {
  auto* page = new QWidget();
  auto* row = new QHBoxLayout(page);
  auto* id = new QVBoxLayout();
  row->addLayout(id);
  auto* form = new QFormLayout();
  ebName = new QLineEdit(page);
  ebModel = new QLineEdit(page);
  ebModel->setReadOnly(true);
  form->addRow("Name", ebName);
  form->addRow("Model", ebModel);
  id->addLayout(form);
  iDivisionPhoto = new QLabel(page);
  iDivisionPhoto->setFixedSize(192, 104);
  id->addWidget(iDivisionPhoto);
  auto* icon = new QLabel(page);  // the fixed background of the icon
  icon->setFixedSize(44, 44);
  icon->setStyleSheet("background-color: #7a7a6a");
  // Picture and question mark cover the same square. The question mark is created later, so it
  // lies on top, and Show switches it on or off.
  iModel = new QLabel(icon);
  iModel->setGeometry(0, 0, 44, 44);
  iNoModel = new QLabel("?", icon);
  iNoModel->setAlignment(Qt::AlignCenter);
  iNoModel->setGeometry(0, 0, 44, 44);
  id->addWidget(icon);
  btnNew = new QPushButton("New", page);
  btnDelete = new QPushButton("Delete", page);
  id->addWidget(btnNew);
  id->addWidget(btnDelete);
  id->addStretch(1);

  // Maps each group name to its form, so fields of one group share a box even if they are not
  // neighbours in the table. Boxes appear in the order in which their groups are first met.
  std::map<std::string, QFormLayout*> groups;
  QVBoxLayout* column = nullptr;
  for (int f = 0; f < kModelFieldCount; ++f) {
    const TModelFieldDef& def = kModelFields[f];
    // Must stay a reference: a new group comes back as null, and the assignment below then stores
    // its form in the map.
    QFormLayout*& group = groups[def.group];
    if (!group) {
      // Speed caps stand under the additional stats.
      if (!column || std::strcmp(def.group, "Speed caps") != 0) {
        column = new QVBoxLayout();
        row->addLayout(column);
      }
      auto* box = new QGroupBox(def.group, page);
      group = new QFormLayout(box);
      group->setVerticalSpacing(2);
      column->addWidget(box);
      // The stretch comes right after this box, so a box added to the column later is pushed to
      // the bottom.
      if (std::strcmp(def.group, "Unit additional stats") == 0) column->addStretch(1);
    }
    fields[static_cast<size_t>(f)] = new QLineEdit(page);
    fields[static_cast<size_t>(f)]->setFixedWidth(64);
    group->addRow(def.label, fields[static_cast<size_t>(f)]);
    // The table position is also the enum value, so kModelFields, fields and TModelField must keep
    // the same order.
    const auto field = static_cast<TModelField>(f);
    fields[static_cast<size_t>(f)]->installEventFilter(
        new KeyFilter(page, [this, field](char key) { return logic_.ebNumKeyPress(field, key); }));
    // This field has its own handlers instead of OnDataChange. Typing is reported at once, and
    // editingFinished reports a second time when the user presses Enter or leaves the edit.
    if (field == mfIcDays) {
      connect(fields[static_cast<size_t>(f)], &QLineEdit::textEdited, this,
              [this](const QString& t) { Run([&] { logic_.ebIcDaysChange(t.toStdString()); }); });
      connect(fields[static_cast<size_t>(f)], &QLineEdit::editingFinished, this,
              [this] { Run([this] { logic_.ebIcDaysExit(); }); });
    } else {
      connect(fields[static_cast<size_t>(f)], &QLineEdit::textEdited, this,
              [this, field](const QString& t) { Run([&] { logic_.OnDataChange(field, t.toStdString()); }); });
    }
    // The box is placed directly below the weight field. The connect after the loop and Show both
    // use cbTransport, so this field must be in the table.
    if (field == mfTcWeight) {
      cbTransport = new QCheckBox("Transport capability", page);
      group->addRow(cbTransport);
    }
  }
  connect(cbTransport, &QCheckBox::clicked, this, [this](bool on) { Run([&] { logic_.cbTransportClick(on); }); });
  ebName->installEventFilter(new KeyFilter(page, &TModelViewer::ebAlphaKeyPress));
  connect(ebName, &QLineEdit::textEdited, this,
          [this](const QString& t) { Run([&] { logic_.ebNameChange(t.toStdString()); }); });
  connect(btnNew, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnNewClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnDeleteClick(); }); });
  return page;
}

// Builds the page of model classes with their texts and allowable brigades. lvClasses is created
// here but connected in the constructor, so this must run before that connect.
QWidget* QtModelViewer::ClassesPage() {
  auto* page = new QWidget();
  auto* row = new QHBoxLayout(page);
  lvClasses = NewList(page, {"Model class", "Service", "Short"}, {150, 70, 56});
  row->addWidget(lvClasses, 1);
  auto* texts = new QFormLayout();
  row->addLayout(texts, 1);
  const char* labels[] = {"Class name", "Class abbreviation", "Short description"};
  auto* alpha = new KeyFilter(page, &TModelViewer::ebAlphaKeyPress);
  for (size_t i = 0; i < classEdits.size(); ++i) {
    classEdits[i] = new QLineEdit(page);
    classEdits[i]->installEventFilter(alpha);
    texts->addRow(labels[i], classEdits[i]);
    // The edits stand in the order of TClassText: edit 0, the class name, becomes value 0, and so
    // on. The long description is a text of its own, edited in the memo below.
    const auto which = static_cast<TClassText>(i);
    connect(classEdits[i], &QLineEdit::textEdited, this,
            [this, which](const QString& t) { Run([&] { logic_.ebClassNameChange(which, t.toStdString()); }); });
  }
  mDescr = new QPlainTextEdit(page);
  mDescr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mDescr->installEventFilter(alpha);
  mDescr->installEventFilter(new EnterFilter(page));
  texts->addRow("Description of the model class", mDescr);
  // A plain text edit has no signal for typing alone; textChanged also fires when Show sets the
  // text, hence the check.
  connect(mDescr, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_) Run([this] { logic_.ebClassNameChange(ctLongDescr, mDescr->toPlainText().toStdString()); });
  });
  auto* brigades = new QGroupBox("Allowable brigades", page);
  auto* boxes = new QVBoxLayout(brigades);
  boxes->setSpacing(0);
  for (int b = 0; b < TModelViewer::kBrigadeBoxes; ++b) {
    cbBrigades[static_cast<size_t>(b)] = new QCheckBox(TModelViewer::kBrigadeBoxCaptions[b], brigades);
    boxes->addWidget(cbBrigades[static_cast<size_t>(b)]);
    // b is copied, so each box keeps reporting its own index after the loop has ended.
    connect(cbBrigades[static_cast<size_t>(b)], &QCheckBox::clicked, this,
            [this, b](bool on) { Run([&] { logic_.cbBrigadeClick(b, on); }); });
  }
  row->addWidget(brigades);
  return page;
}

void QtModelViewer::showEvent(QShowEvent* event) {
  // Set first, so that the logic already counts as visible while FormShow runs.
  logic_.visible = true;
  Run([this] { logic_.FormShow(); });
  QWidget::showEvent(event);
}

void QtModelViewer::hideEvent(QHideEvent* event) {
  logic_.visible = false;
  QWidget::hideEvent(event);
}

// Called directly rather than through Run, so resizing doesn't refresh the widgets. Qt holds back
// resize events until a hidden window is shown, so the resize at the start of the constructor
// doesn't get here before lvCountries exists.
void QtModelViewer::resizeEvent(QResizeEvent* event) {
  logic_.FormResize(lvCountries->width());
  QWidget::resizeEvent(event);
}

void QtModelViewer::Run(const std::function<void()>& handler) {
  RunHandler(handler, showError_, [this] { Show(); });
}

// Copies the whole state of the logic into the widgets. It can be called at any time after
// construction, and with unchanged state it leaves the text being typed alone.
void QtModelViewer::Show() {
  showing_ = true;
  ShowCountries(lvCountries, logic_.lvCountries, logic_.lvCountriesIndex, logic_.lvCountriesColumns);
  ShowList(lvModels, logic_.lvModels);
  AlignRight(lvModels, {1, 5, 6, 7, 8, 9, 10});
  ShowList(lvClasses, logic_.lvClasses);
  ShowList(lvBrigadeOverview, logic_.lvBrigadeOverview);
  AlignRight(lvBrigadeOverview, {1, 2, 3, 4, 5, 6, 7});
  {
    // The braces end the block right after the index is set, so later page changes by the user are
    // heard again.
    const QSignalBlocker block(pcSpecs);
    pcSpecs->setCurrentIndex(logic_.activePage);
  }
  {
    const QSignalBlocker block(cbLanguage);
    cbLanguage->setCurrentIndex(logic_.cbLanguage);
  }
  cbEnglish->setChecked(logic_.cbEnglish);
  cbGeneric->setChecked(logic_.cbGeneric);
  cbCheckTech->setChecked(logic_.cbCheckTech);
  btnDeselect->setEnabled(logic_.btnDeselectEnabled);
  // Widget f shows the logic's field f; both arrays follow kModelFields.
  for (int f = 0; f < kModelFieldCount; ++f)
    ShowField(fields[static_cast<size_t>(f)], logic_.fields[static_cast<size_t>(f)]);
  ShowCheck(cbTransport, logic_.cbTransport);
  ShowField(ebName, logic_.ebName);
  ebName->setReadOnly(logic_.ebNameReadOnly);
  ebModel->setText(QString::fromStdString(logic_.ebModel));
  btnNew->setText(QString::fromStdString(logic_.btnNewCaption));
  btnNew->setEnabled(logic_.btnNewEnabled);
  btnDelete->setEnabled(logic_.btnDeleteEnabled);
  ShowPicture(iDivisionPhoto, logic_.iDivisionPhoto);
  ShowPicture(iModel, logic_.iModel);
  iNoModel->setVisible(logic_.iNoModelVisible);
  for (size_t i = 0; i < classEdits.size(); ++i) ShowEdit(classEdits[i], logic_.classTexts[i]);
  // setPlainText puts the cursor at the start and drops the undo history, so it is called only
  // when the text really differs, as after choosing another class.
  if (mDescr->toPlainText().toStdString() != logic_.classTexts[ctLongDescr].Text)
    mDescr->setPlainText(QString::fromStdString(logic_.classTexts[ctLongDescr].Text));
  mDescr->setReadOnly(logic_.classTexts[ctLongDescr].ReadOnly);
  for (size_t b = 0; b < cbBrigades.size(); ++b) ShowCheck(cbBrigades[b], logic_.cbBrigades[b]);
  // From here on signals count as user actions again, so a new widget has to be filled above this
  // line.
  showing_ = false;
}

}  // namespace forms
