#pragma once
// The widgets behind the forms' view interfaces.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "forms/QorMain.h"
#include "qt/QtCheckViewer.h"
#include "qt/QtFileViewer.h"
#include "qt/QtLeaderViewer.h"
#include "qt/QtMatchViewers.h"
#include "qt/QtMinisterViewer.h"
#include "qt/QtModelViewer.h"
#include "qt/QtProvinceViewer.h"
#include "qt/QtScenarioViewer.h"
#include "qt/QtTeamViewer.h"
#include "qt/QtTechViewer.h"

namespace forms {

class QtCursorSink : public TCursorSink {
 public:
  void PushWait() override;
  void PopWait() override;
};

class QtHandleRO : public QDialog, public TReadOnlyPrompt {
 public:
  explicit QtHandleRO(QWidget* parent = nullptr);
  int Ask(const std::string& fileName) override;
  QLineEdit* ebName;

 private:
  int result_ = mrCancel;
};

class QtQorMain : public QWidget, public TQorMainView {
 public:
  explicit QtQorMain(TReadOnlyPrompt* prompt);
  ~QtQorMain() override;
  TQorMain& Logic() { return *logic_; }

  std::string RootDir() const override;
  void SetRootDir(const std::string& text) override;
  bool RootRowVisible() const override;
  void SetRootRowVisible(bool visible) override;
  void ShiftBelowRootRow(int dy) override;
  int RootRowHeight() const override;
  void SetStatistic(TMainStat which, const std::string& text) override;
  void EnableButton(TMainButton which, bool enabled) override;
  bool OpenFile(const std::string& initialDir, const std::string& fileName, std::string& chosen) override;
  void ShowError(const std::string& text) override;

  // The error box; tests put a recorder in place of the modal message box.
  std::function<void(const std::string&)> errorBox;
  QLabel* lblRootDir;
  QLineEdit* ebRootDir;
  QGroupBox* gbStatistics;
  QGroupBox* gbEditors;
  QPlainTextEdit* memo;
  std::array<QLineEdit*, kMainStatCount> stats{};
  std::array<QPushButton*, kMainButtonCount> buttons{};
  const std::vector<std::unique_ptr<QtFileViewer>>& FileViewers() const { return fileViewers_; }
  QtProvinceViewer* ProvinceViewer() const { return provinceViewer_.get(); }
  QtMinisterViewer* MinisterViewer() const { return ministerViewer_.get(); }
  QtTeamViewer* TeamViewer() const { return teamViewer_.get(); }
  QtLeaderViewer* LeaderViewer() const { return leaderViewer_.get(); }
  QtTechViewer* TechViewer() const { return techViewer_.get(); }
  QtTechTeamMatchViewer* TechTeamMatchViewer() const { return teamMatchViewer_.get(); }
  QtAvgResearchViewer* AvgResearchViewer() const { return avgResearchViewer_.get(); }
  QtModelViewer* ModelViewer() const { return modelViewer_.get(); }
  QtCheckViewer* CheckViewer() const { return checkViewer_.get(); }
  const std::vector<std::unique_ptr<QtScenarioViewer>>& ScenarioViewers() const { return scenarioViewers_; }

 protected:
  // The "Tech tree" button's right-button release, which a push button does not signal.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The viewers are windows of their own: closing the main form closes them, and the program ends.
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<TQorMain> logic_;
  // Every Parse click makes another one; they live until the program ends.
  std::vector<std::unique_ptr<QtFileViewer>> fileViewers_;
  std::unique_ptr<QtProvinceViewer> provinceViewer_;  // created at the first click
  // The people viewers, each created at its button's first click.
  std::unique_ptr<QtMinisterViewer> ministerViewer_;
  std::unique_ptr<QtTeamViewer> teamViewer_;
  std::unique_ptr<QtLeaderViewer> leaderViewer_;
  std::unique_ptr<QtTechViewer> techViewer_;  // created at the first click of "Tech tree"
  // The research analyses, made at start-up; the model viewer at its button's first click.
  std::unique_ptr<QtAvgResearchViewer> avgResearchViewer_;
  std::unique_ptr<QtTechTeamMatchViewer> teamMatchViewer_;
  std::unique_ptr<QtModelViewer> modelViewer_;
  std::unique_ptr<QtCheckViewer> checkViewer_;  // created at the first click of "Check"
  // Every "Scenarios" click makes another one; they live until the program ends.
  std::vector<std::unique_ptr<QtScenarioViewer>> scenarioViewers_;
};

}  // namespace forms
