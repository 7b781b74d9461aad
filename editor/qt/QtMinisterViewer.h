/*
 * Declares the minister window, which owns its logic by value and shows it through child widgets.
 * Signals from the widgets reach the logic through Run, and Show writes the logic's state back.
 */
#pragma once
// The widgets of the minister viewer over its logic.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

#include "forms/MinisterViewer.h"

namespace forms {

class QtMinisterViewer : public QWidget {
 public:
  explicit QtMinisterViewer(std::function<void(const std::string&)> showError);
  // Changes made through this reference don't reach the widgets until Show() runs.
  TMinisterViewer& Logic() { return logic_; }
  void Show();  // shows the logic's state

  QTreeWidget* lvMinisters;
  QListWidget* lvCountries;
  QLineEdit* ebName;
  QLineEdit* ebId;
  QLineEdit* ebYear;
  QLineEdit* ebPhotoId;
  QComboBox* cbFunction;
  QComboBox* cbPersonality;
  QComboBox* cbIdeology;
  QComboBox* cbLoyalty;
  QCheckBox* cbInCabinet;
  QLabel* iPhoto;
  QPushButton* btnSave;
  QPushButton* btnReload;
  QPushButton* btnNew;
  QPushButton* btnDelete;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  TMinisterViewer logic_;
  std::function<void(const std::string&)> showError_;
  // True while Show() fills the widgets; handlers of signals that code can also trigger return at
  // once then.
  bool showing_ = false;
};

}  // namespace forms
