/*
 * Shows a file's contents as a tree with a key and value list, and passes the user's input to a
 * TFileViewer. Input handlers go through Run, which calls the logic, reports an exception and then
 * has Show copy the logic's whole state back into the widgets. The contents tree is the exception:
 * BuildTree remakes it only after a load, filling nodes_ so that an item leads back to its logic
 * node. While either method refills widgets, showing_ keeps the selection handlers from treating
 * the changes as the user's.
 */
#include "qt/QtFileViewer.h"

#include <QLabel>
#include <exception>

namespace forms {

QtFileViewer::QtFileViewer(std::function<void(const std::string&)> showError) : showError_(std::move(showError)) {
  setWindowTitle("FileViewer");
  resize(778, 514);
  (new QLabel("File", this))->setGeometry(8, 12, 40, 21);
  ebFileName = new QLineEdit(this);
  ebFileName->setGeometry(48, 12, 450, 21);
  btnLoad = new QPushButton("Load", this);
  btnLoad->setGeometry(510, 10, 75, 25);
  btnSave = new QPushButton("Save", this);
  btnSave->setGeometry(590, 10, 75, 25);
  auto* btnExit = new QPushButton("Done", this);
  btnExit->setGeometry(670, 10, 75, 25);
  tvContents = new QTreeWidget(this);
  tvContents->setHeaderHidden(true);
  tvContents->setGeometry(8, 44, 300, 340);
  lvObject = new QTreeWidget(this);
  lvObject->setRootIsDecorated(false);
  lvObject->setHeaderLabels({"Key", "Value"});
  lvObject->setGeometry(316, 44, 450, 340);
  // Shares its place with lvObject; Show makes one of the two visible, depending on itemsShown.
  lbItems = new QListWidget(this);
  lbItems->setGeometry(316, 44, 450, 300);
  ebItemValue = new QLineEdit(this);
  ebItemValue->setGeometry(316, 352, 300, 21);
  btnItemAdd = new QPushButton("Add", this);
  btnItemAdd->setGeometry(624, 350, 75, 25);
  (new QLabel("Value", this))->setGeometry(8, 392, 60, 21);
  ebValue = new QLineEdit(this);
  ebValue->setGeometry(70, 392, 300, 21);
  (new QLabel("Comment", this))->setGeometry(380, 392, 60, 21);
  ebComment = new QLineEdit(this);
  ebComment->setGeometry(446, 392, 320, 21);
  ebComment->setReadOnly(true);  // shown, not edited: a typed comment would not be kept
  mComments = new QPlainTextEdit(this);
  mComments->setReadOnly(true);
  mComments->setGeometry(8, 420, 758, 86);

  // textChanged is enough here because Show does not write to this field, so it cannot set off its
  // own handler.
  connect(ebFileName, &QLineEdit::textChanged, this,
          [this](const QString& t) { Run([&] { logic_.ebFileNameChange(t.toStdString()); }); });
  connect(btnLoad, &QPushButton::clicked, this, [this] {
    Run([this] { logic_.btnLoadClick(); });
    // Run returns even when the load throws a standard exception, so the tree is remade from
    // whatever the logic now holds and nodes_ does not keep pointers from before the load.
    BuildTree();
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnSaveClick(); }); });
  connect(btnExit, &QPushButton::clicked, this, [this] { hide(); });
  connect(tvContents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    // Looked up with find, so a null or unknown item reaches the logic as a null node and adds no
    // entry to the map.
    auto it = nodes_.find(current);
    Run([&] { logic_.tvContentsChange(it == nodes_.end() ? nullptr : it->second); });
  });
  connect(lvObject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (showing_) return;
    // Rows are made in the order of the logic's items, so the row number doubles as the logic's
    // index; no current row gives -1.
    const int row = current ? lvObject->indexOfTopLevelItem(current) : -1;
    Run([&] { logic_.lvObjectSelectItem(logic_.lvObject.Item(row)); });
  });
  // textEdited fires for typing but not for setText, so the value Show writes does not come back
  // as an edit.
  connect(ebValue, &QLineEdit::textEdited, this,
          [this](const QString& t) { Run([&] { logic_.ebValueChange(t.toStdString()); }); });
  connect(ebItemValue, &QLineEdit::textChanged, this,
          [this](const QString& t) { Run([&] { logic_.ebItemValueChange(t.toStdString()); }); });
  connect(btnItemAdd, &QPushButton::clicked, this, [this] { Run([this] { logic_.btnItemAddClick(); }); });
  Show();
}

// Show runs after a failed handler too, so the widgets match whatever state the logic was left in.
void QtFileViewer::Run(const std::function<void()>& handler) {
  // No exception crosses the event loop: it becomes the error box.
  try {
    handler();
  } catch (const std::exception& e) {
    if (showError_) showError_(e.what());
  }
  Show();
}

void QtFileViewer::BuildTree() {
  showing_ = true;
  tvContents->clear();
  nodes_.clear();
  // Held in a std::function because the lambda calls itself for the children; each level records
  // its item before going deeper.
  std::function<void(QTreeWidgetItem*, TTreeNode*)> add = [&](QTreeWidgetItem* item, TTreeNode* node) {
    nodes_[item] = node;
    for (auto& child : node->Children) add(new QTreeWidgetItem(item, {QString::fromStdString(child->Caption)}), child.get());
  };
  // Without a loaded tree the widget and the map simply stay empty.
  if (TTreeNode* root = logic_.tree.get()) {
    auto* top = new QTreeWidgetItem(tvContents, {QString::fromStdString(root->Caption)});
    add(top, root);
    top->setExpanded(root->Expanded);
  }
  showing_ = false;
}

// Rebuilds the lists from scratch, so rows and their pointers do not outlast a call. It does not
// touch tvContents, whose items and nodes_ must stay paired.
void QtFileViewer::Show() {
  showing_ = true;
  btnLoad->setEnabled(logic_.loadEnabled);
  btnSave->setEnabled(logic_.saveEnabled);
  lvObject->clear();
  for (int i = 0; i < logic_.lvObject.Count(); ++i) {
    const TListItem* item = logic_.lvObject.Item(i);
    QStringList cells{QString::fromStdString(item->Caption)};
    for (const auto& s : item->SubItems) cells << QString::fromStdString(s);
    auto* row = new QTreeWidgetItem(lvObject, cells);
    // Compared by address: the logic's selected item is one of those listed, and its new row
    // becomes current again after the clear.
    if (item == logic_.lvObject.Selected()) lvObject->setCurrentItem(row);
  }
  // The value being typed already holds the logic's text: setting it again would move the cursor.
  if (ebValue->text().toStdString() != logic_.value) ebValue->setText(QString::fromStdString(logic_.value));
  ebValue->setEnabled(logic_.valueEnabled);
  ebComment->setText(QString::fromStdString(logic_.comment));
  ebComment->setEnabled(logic_.commentEnabled);
  QStringList lines;
  for (const auto& l : logic_.comments) lines << QString::fromStdString(l);
  mComments->setPlainText(lines.join('\n'));
  lbItems->clear();
  for (const auto& v : logic_.items) lbItems->addItem(QString::fromStdString(v));
  lbItems->setVisible(logic_.itemsShown);
  ebItemValue->setVisible(logic_.itemsShown);
  btnItemAdd->setVisible(logic_.itemsShown);
  btnItemAdd->setEnabled(logic_.itemAddEnabled);
  lvObject->setVisible(!logic_.itemsShown);
  showing_ = false;
}

}  // namespace forms
