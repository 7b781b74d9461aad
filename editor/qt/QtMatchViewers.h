/*
 * Declares two dialogs that each hold their logic object by value and hand it out by reference
 * through Logic(), so outside code works on the state while the widgets present it. The match
 * viewer takes the research viewer as a plain pointer, so the research viewer has to be built
 * first.
 */
#pragma once
// The widgets of the tech-team match viewer and the average research viewer: modal windows
// made at start-up and kept until the program ends.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <string>

#include "forms/AvgResearchViewer.h"
#include "forms/TechTeamMatchViewer.h"

namespace forms {

class QtAvgResearchViewer : public QDialog {
 public:
  explicit QtAvgResearchViewer(QWidget* parent = nullptr);
  // The reference points into the dialog itself, so it must not be kept longer than the dialog
  // lives.
  TAvgResearchViewer& Logic() { return logic_; }
  void Show();

  QTreeWidget* lvResearch;

 private:
  TAvgResearchViewer logic_;
};

class QtTechTeamMatchViewer : public QDialog {
 public:
  QtTechTeamMatchViewer(QtAvgResearchViewer* avgResearch, std::function<void(const std::string&)> showError,
                        QWidget* parent = nullptr);
  TTechTeamMatchViewer& Logic() { return logic_; }
  void Show();

  QTreeWidget* lvTree;
  QTreeWidget* lvTeams;
  QPushButton* btnToClipboard;
  QPushButton* Button1;
  QCheckBox* cbDays;
  // Sized by the logic's own kTrees, so the boxes follow its tree count; the braces start each
  // slot as null.
  std::array<QCheckBox*, TTechTeamMatchViewer::kTrees> cbTrees{};
  QPushButton* btnAllTrees;
  QPushButton* btnNoTrees;
  QCheckBox* cbHistoricalYear;
  QCheckBox* cbSpecificYear;
  QLineEdit* ebYear;
  QLineEdit* ebNukes;
  QLineEdit* ebRockets;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Run(const std::function<void()>& handler);
  TTechTeamMatchViewer logic_;
  std::function<void(const std::string&)> showError_;
  bool showing_ = false;
};

}  // namespace forms
