/*
 * Copies state from the logic's plain structures into Qt widgets, and reads a little back. The
 * Show functions for lists, edits, boxes and checks block the widget's signals while they write,
 * so a refresh is not mistaken for user input. RunHandler joins the two directions: a handler
 * changes the logic, then the show callback brings the widgets in line. CurrentItem depends on
 * ShowList, which puts item i of the logic in row i.
 */
#include "qt/QtViewerParts.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QTextDocument>
#include <QPixmap>
#include <exception>

#include "vcl/FileSystem.h"

namespace forms {

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Returning true swallows the key. Keys without a single printable character, such as arrows
    // or Backspace, pass unasked, and a character outside Latin-1 reaches allow_ as 0.
    if (text.size() == 1 && text[0].isPrint() && !allow_(text[0].toLatin1())) return true;
  }
  return QObject::eventFilter(watched, event);
}

void RunHandler(const std::function<void()>& handler, const std::function<void(const std::string&)>& showError,
                const std::function<void()>& show) {
  try {
    handler();
  } catch (const std::exception& e) {
    showError(e.what());
  }
  // Runs after a failure too, since the handler may have changed part of the state before it
  // threw.
  show();
}

void ShowList(QTreeWidget* widget, const TListView& list,
              const std::function<QIcon(const TListItem*, int)>& icon) {
  const QSignalBlocker block(widget);
  widget->clear();
  for (int i = 0; i < list.Count(); ++i) {
    const TListItem* li = list.Item(i);
    auto* item = new QTreeWidgetItem(widget);
    item->setText(0, QString::fromStdString(li->Caption));
    for (size_t s = 0; s < li->SubItems.size(); ++s)
      item->setText(static_cast<int>(s) + 1, QString::fromStdString(li->SubItems[s]));
    if (icon)
      for (int c = 0; c <= static_cast<int>(li->SubItems.size()); ++c) item->setIcon(c, icon(li, c));
    // Compared by address, so rows with equal captions cannot be confused.
    if (li == list.Selected()) widget->setCurrentItem(item);
  }
  if (!list.Selected()) widget->setCurrentItem(nullptr);
}

TListItem* CurrentItem(QTreeWidget* widget, const TListView& list) {
  QTreeWidgetItem* current = widget->currentItem();
  return current ? list.Item(widget->indexOfTopLevelItem(current)) : nullptr;
}

void ShowEdit(QLineEdit* edit, const TEditState& state) {
  const QSignalBlocker block(edit);
  const QString want = QString::fromStdString(state.Text);
  // setText moves the cursor to the end, so an equal text is left alone and typing in the middle
  // of it is not disturbed.
  if (edit->text() != want) edit->setText(want);
  edit->setReadOnly(state.ReadOnly);
}

void ShowCombo(QComboBox* box, const TComboState& state) {
  const QSignalBlocker block(box);
  bool same = box->count() == static_cast<int>(state.Items.size());
  // Stops at the first difference; an unchanged list is not refilled on each refresh.
  for (int i = 0; same && i < box->count(); ++i) same = box->itemText(i).toStdString() == state.Items[i];
  if (!same) {
    box->clear();
    for (const std::string& s : state.Items) box->addItem(QString::fromStdString(s));
  }
  box->setCurrentIndex(state.ItemIndex);
  // Has to follow setCurrentIndex, which puts the chosen item's text into an editable box and
  // would overwrite free text set earlier.
  if (box->isEditable() && box->currentText().toStdString() != state.Text)
    box->setEditText(QString::fromStdString(state.Text));
  box->setEnabled(state.Enabled);
}

void ShowCheck(QCheckBox* box, const TCheckState& state) {
  const QSignalBlocker block(box);
  box->setChecked(state.Checked);
  box->setEnabled(state.Enabled);
  box->setStyleSheet(state.Red ? "color: red" : "");
}

void ShowPicture(QLabel* label, const TPicture& picture) {
  // The label remembers its file name in a property, so the same name is not loaded again. A new
  // label has no such property and reads as an empty name.
  if (label->property("file").toString().toStdString() == picture.FileName) return;
  label->setProperty("file", QString::fromStdString(picture.FileName));
  if (picture.FileName.empty()) {
    label->clear();
    return;
  }
  label->setPixmap(QPixmap(QString::fromStdString(vcl::TFileSystem::HostPath(picture.FileName))));
}

void ShowCountries(QListWidget* widget, const std::vector<std::string>& tags, int index, int columns) {
  const QSignalBlocker block(widget);
  bool same = widget->count() == static_cast<int>(tags.size());
  for (int i = 0; same && i < widget->count(); ++i) same = widget->item(i)->text().toStdString() == tags[i];
  if (!same) {
    widget->clear();
    for (const std::string& t : tags) widget->addItem(QString::fromStdString(t));
  }
  widget->setCurrentRow(index);
  if (columns > 0) widget->setGridSize(QSize(45, 16));
}

void AppendLogLine(QPlainTextEdit* memo, const std::string& line) {
  memo->appendPlainText(QString::fromStdString(line));
}

int LogLineCount(const QPlainTextEdit* memo) {
  // An empty document still has one block, so blockCount alone would report one line for an empty
  // log.
  return memo->document()->isEmpty() ? 0 : memo->document()->blockCount();
}

std::string LogTextOf(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  text.replace('\n', "\r\n");
  return text.toStdString();
}

void SetClipboard(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

QListWidget* NewCountryList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setGridSize(QSize(45, 16));
  return list;
}

}  // namespace forms

namespace forms {

int CaptionWidth(const QString& text, const QWidget* parent) {
  QLabel probe(text);
  // The probe has no parent and would otherwise measure in the default font.
  if (parent) probe.setFont(parent->font());
  return probe.sizeHint().width();
}

QLabel* NewCaption(const QString& text, QWidget* parent, int x, int y, int h, int minWidth) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, std::max(minWidth, label->sizeHint().width()), h);
  return label;
}

void GrowToLayout(QWidget* window) {
  if (!window->layout()) return;
  // Makes the layout recompute first, so that the minimum read next reflects the current captions.
  window->layout()->activate();
  const QSize need = window->layout()->totalMinimumSize();
  // Width and height are taken separately: a minimum of 300x200 and a need of 340x180 give
  // 340x200. A window of 320x260 then becomes 340x260.
  const QSize least(std::max(window->minimumWidth(), need.width()), std::max(window->minimumHeight(), need.height()));
  window->setMinimumSize(least);
  window->resize(window->size().expandedTo(least));
}

}  // namespace forms
