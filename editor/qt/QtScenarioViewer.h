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
#include <QMenu>
#include <QMimeData>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "forms/ScenarioViewer.h"
#include "forms/TechCharts.h"
#include "qt/QtChartParts.h"

namespace forms {

class QtScenarioViewer;

// A box of a scenario chart: paints the country's state picture, opens its context menu.
class QtScenarioBox : public QWidget {
 public:
  QtScenarioBox(QtScenarioViewer* viewer, QWidget* parent, uint64_t serial);
  uint64_t Serial() const { return serial_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QtScenarioViewer* viewer_;
  uint64_t serial_;
};

// The OOB page's division list as a drag source: what it drags names the viewer it belongs
// to, so that only that viewer's tree takes the drop.
class QtDivisionList : public QTreeWidget {
 public:
  static constexpr const char* kMimeType = "application/x-qor2edit-oob-division";
  QtDivisionList(QWidget* parent, QByteArray owner) : QTreeWidget(parent), owner_(std::move(owner)) {}
  const QByteArray& Owner() const { return owner_; }

 protected:
  QStringList mimeTypes() const override { return {kMimeType}; }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

 private:
  QByteArray owner_;
};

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
  std::array<QPlainTextEdit*, kScenMemoCount> memos{};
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

  // Technology page.
  QTabWidget* pcTechTrees;
  QTreeWidget* tvCurrentTech;
  QTreeWidget* tvBlueprints;
  QTreeWidget* tvTechs;
  QTreeWidget* lvInventions;
  std::array<QWidget*, kTechChartCount> chartSheets{};
  std::array<QLabel*, kTechChartCount> iCharts{};
  QMenu* pmTech;
  QMenu* pmInventions;
  std::array<QAction*, 8> menuItems{};  // by TTechMenuItem
  // Order of battle.
  QTreeWidget* tvOOB;
  QtDivisionList* lvDivisions;
  // Units overview and model classes.
  QTreeWidget* lvUnits;
  QTreeWidget* lvClasses;

  // The logic's box with the serial, on any chart; null when gone.
  TOverlayImage* FindBox(uint64_t serial);
  const QPixmap& StatePixmap(const TOverlayImage* box) const;
  // The box's context menu, as a right click opens it.
  void PopupBox(uint64_t serial, const QPoint& global);
  QWidget* BoxWidget(int chart, const std::string& id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A report-style list; list: one made already, else a plain one.
  QTreeWidget* NewList(QWidget* parent, const QStringList& headers, QTreeWidget* list = nullptr);
  // A division dragged over or dropped on the OOB tree.
  bool OobDragEvent(QEvent* event);
  void ConnectList(QTreeWidget* widget, TListView* list, const std::function<void(TListItem*)>& select);
  TScenarioViewer logic_;
  std::function<void(const std::string&)> showError_;
  std::unique_ptr<TreeMirror> currentTechTree_, blueprintTree_, techTree_, oobTree_;
  std::array<std::map<uint64_t, QWidget*>, kTechChartCount> overlays_{};
  std::map<const TPicture*, QPixmap> pixmaps_;
  uint64_t popupSerial_ = 0;
};

}  // namespace forms
