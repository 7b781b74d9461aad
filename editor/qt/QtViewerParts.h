#pragma once
// Widget helpers the viewers share: key filters, and showing the logic's list, edits,
// boxes and pictures in their widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "forms/ListView.h"
#include "forms/PeopleViewer.h"

namespace forms {

// Lets only the keys the logic allows reach an edit.
class KeyFilter : public QObject {
 public:
  KeyFilter(QObject* parent, std::function<bool(char)> allow) : QObject(parent), allow_(std::move(allow)) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool(char)> allow_;
};

// Runs a handler so that no exception leaves it (showError gets it), then shows the state.
void RunHandler(const std::function<void()>& handler, const std::function<void(const std::string&)>& showError,
                const std::function<void()>& show);

// Rebuilds the list's rows; icon gives a cell's image (column 0 = caption), null for none.
void ShowList(QTreeWidget* widget, const TListView& list,
              const std::function<QIcon(const TListItem*, int column)>& icon = nullptr);
// The data of the widget's current row as the logic knows it.
TListItem* CurrentItem(QTreeWidget* widget, const TListView& list);
// An edit being typed in already holds the logic's text; one that differs is refilled.
void ShowEdit(QLineEdit* edit, const TEditState& state);
void ShowCombo(QComboBox* box, const TComboState& state);
void ShowCheck(QCheckBox* box, const TCheckState& state);
void ShowPicture(QLabel* label, const TPicture& picture);
void ShowCountries(QListWidget* widget, const std::vector<std::string>& tags, int index, int columns);
// A check log in a memo: its lines, and its text joined with CR LF as the clipboard takes it.
void AppendLogLine(QPlainTextEdit* memo, const std::string& line);
int LogLineCount(const QPlainTextEdit* memo);
std::string LogTextOf(const QPlainTextEdit* memo);
void SetClipboard(const std::string& text);
// A list box whose items flow in columns, as the country lists do.
QListWidget* NewCountryList(QWidget* parent);
// A caption at (x, y), h high, as wide as its text in the desktop's font and at least minWidth.
QLabel* NewCaption(const QString& text, QWidget* parent, int x, int y, int h, int minWidth = 0);
// The width a caption's text takes in the desktop's font.
int CaptionWidth(const QString& text, const QWidget* parent);
// A window laid out by its layout grows to what the layout needs once its fields have their
// captions' widths: never smaller than it was designed.
void GrowToLayout(QWidget* window);

}  // namespace forms
