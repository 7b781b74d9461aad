/*
 * Declares the leader window, which owns both its widgets and the logic they display, with the
 * widgets public so that other code can reach them directly.
 */
#pragma once
// The widgets of the leader viewer over its logic.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "forms/LeaderViewer.h"

namespace forms {

class QtLeaderViewer : public QWidget {
 public:
  explicit QtLeaderViewer(std::function<void(const std::string&)> showError);
  TLeaderViewer& Logic() { return logic_; }
  // Refreshes the widgets from the logic; a caller that changes state through Logic() has to call
  // it to make the change visible.
  void Show();

  QTreeWidget* lvLeaders;
  QListWidget* lvCountries;
  std::array<QCheckBox*, 3> cbShow{};  // land, naval, air
  std::array<QCheckBox*, kFilterOptionCount> options{};
  std::array<QCheckBox*, TLeaderViewer::kTraitCount> cbFilter{};
  std::array<QCheckBox*, TLeaderViewer::kTraitCount> cbTrait{};
  // Holds only the columns edited as text; service and ideal rank have combo boxes instead.
  std::map<int, QLineEdit*> edits;  // by column
  QComboBox* cbService;
  QComboBox* cbRank;
  QLabel* iPhoto;
  QPushButton* btnSave;
  QPushButton* btnReload;
  QPushButton* btnNew;
  QPushButton* btnDelete;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  TLeaderViewer logic_;
  std::function<void(const std::string&)> showError_;
  // True while Show() fills the widgets; the list selection handlers return early then.
  bool showing_ = false;
};

}  // namespace forms
