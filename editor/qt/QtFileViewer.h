#pragma once
// The widgets of the raw file viewer over its logic.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <map>

#include "forms/FileViewer.h"

namespace forms {

class QtFileViewer : public QWidget {
 public:
  // showError puts a handler's error in front of the user.
  explicit QtFileViewer(std::function<void(const std::string&)> showError);
  TFileViewer& Logic() { return logic_; }
  void Show();  // shows the logic's state

  QLineEdit* ebFileName;
  QPushButton* btnLoad;
  QPushButton* btnSave;
  QTreeWidget* tvContents;
  QTreeWidget* lvObject;
  QLineEdit* ebValue;
  QLineEdit* ebComment;
  QPlainTextEdit* mComments;
  QListWidget* lbItems;
  QLineEdit* ebItemValue;
  QPushButton* btnItemAdd;

 private:
  void Run(const std::function<void()>& handler);
  void BuildTree();
  TFileViewer logic_;
  std::function<void(const std::string&)> showError_;
  std::map<QTreeWidgetItem*, TTreeNode*> nodes_;
  bool showing_ = false;
};

}  // namespace forms
