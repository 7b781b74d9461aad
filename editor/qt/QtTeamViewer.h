#pragma once
// The widgets of the research-team viewer over its logic.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "forms/TeamViewer.h"

namespace forms {

class QtTeamViewer : public QWidget {
 public:
  explicit QtTeamViewer(std::function<void(const std::string&)> showError);
  TTeamViewer& Logic() { return logic_; }
  void Show();

  QTreeWidget* lvTeams;
  QListWidget* lvCountries;
  QTableWidget* lvAvail;
  std::array<QLineEdit*, kTeamEditCount> edits{};
  std::array<QComboBox*, TTeamViewer::kBoxes> cbTeamSkill{};
  QLabel* iPhoto;
  QPushButton* btnNewTeam;
  QPushButton* btnDelTeam;
  QPushButton* btnSave;
  QPushButton* btnReload;
  QPushButton* btnTeamMatch;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The "Best matches" button's right-button release, which a push button does not signal.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  TTeamViewer logic_;
  std::function<void(const std::string&)> showError_;
  bool showing_ = false;
};

}  // namespace forms
