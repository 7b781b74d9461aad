#pragma once
// The widgets of the scenario viewer: the scenario box, the country list and the pages.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "forms/ScenarioViewer.h"

namespace forms {

class QtScenarioViewer : public QWidget, public TScenarioView {
 public:
  explicit QtScenarioViewer(std::function<void(const std::string&)> showError);
  TScenarioViewer& Logic() { return logic_; }
  // Shows the logic's state in the widgets.
  void Show();
  // Runs a handler as a click does: errors go to the error box, then the state is shown.
  void Run(const std::function<void()>& handler);

  void AppendLine(const std::string& line) override;
  int LineCount() const override;
  std::string LogText() const override;
  void ClearLog() override;
  void SetClipboardText(const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  bool OpenScenarioFile(const std::string& initialDir, std::string& chosen) override;

  // Tests answer the question and the dialog in place of the modal windows.
  std::function<bool(const std::string& title, const std::string& text)> askYesNo;
  std::function<bool(const std::string& initialDir, std::string& chosen)> openFile;

  std::array<QLineEdit*, kScenEditCount> edits{};
  std::array<QCheckBox*, kScenCheckCount> checks{};
  std::array<QComboBox*, kScenComboCount> combos{};
  std::array<QPushButton*, kScenButtonCount> buttons{};
  QTreeWidget* lvCountries;
  QTreeWidget* lvFlags;
  QTreeWidget* lvAlliances;
  QTreeWidget* lvAllianceTags;
  QTreeWidget* lvRelations;
  QTreeWidget* lvTrade;
  QTreeWidget* lvResources;
  QTreeWidget* lvProvinces;
  QTreeWidget* lvCabinet;
  QTreeWidget* tvWorld;
  std::array<QSlider*, kPolicyCount> tbPolicy{};
  QListWidget* lvAllianceMembers;
  QListWidget* lvTradeTargets;
  QLabel* iPanel;
  QPlainTextEdit* mLog;
  QTabWidget* pcScenario;
  QTabWidget* pcGlobal;
  QTabWidget* pcCountry;

 private:
  QTreeWidget* NewList(QWidget* parent, const QStringList& headers);
  void ConnectList(QTreeWidget* widget, TListView* list, const std::function<void(TListItem*)>& select);
  TScenarioViewer logic_;
  std::function<void(const std::string&)> showError_;
};

}  // namespace forms
