/*
 * Ties a window of widgets to the logic object it holds by value in logic_. The chart boxes refer
 * to the logic by serial number and not by pointer, so a box widget can find out through FindBox
 * that its counterpart is gone. Show and the private Show helpers bring the logic's state to the
 * widgets, and Run takes the handlers. The per-chart arrays are all sized by one constant, so one
 * chart index selects the page, the picture and the map of boxes.
 */
#pragma once
// The widgets of the technology viewer over its logic: the chart pages with their boxes and
// labels, the tree, and the application pages.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/TechViewer.h"
#include "qt/QtChartParts.h"

namespace forms {

class QtTechViewer;

// One box of a chart: paints what the logic's box describes, reports presses, clicks and drags.
class QtOverlayImage : public QWidget {
 public:
  // The serial stays valid as a key even when the logic has dropped its box, so code that uses it
  // must be ready for a null from FindBox.
  QtOverlayImage(QtTechViewer* viewer, QWidget* parent, uint64_t serial);
  uint64_t Serial() const { return serial_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void StartDrag();
  // A plain pointer beside the Qt parent: it does not keep the viewer alive, so the viewer has to
  // outlive its boxes.
  QtTechViewer* viewer_;
  uint64_t serial_;
  QPoint pressed_;
  bool down_ = false;
};

class QtTechViewer : public QWidget {
 public:
  explicit QtTechViewer(std::function<void(const std::string&)> showError);
  ~QtTechViewer() override;
  TTechViewer& Logic() { return logic_; }
  void Show();
  void Run(const std::function<void()>& handler);
  // The logic's box with the serial, on any chart; null when gone.
  TOverlayImage* FindBox(uint64_t serial);
  const QPixmap& BarPixmap(int images) const;

  // The single widget pointers have no initial value, unlike the arrays, which start as nulls;
  // none may be read before it has been assigned.
  QTabWidget* pcTechTrees;
  std::array<QWidget*, kTechChartCount> sheets{};
  std::array<QLabel*, kTechChartCount> iCharts{};
  QComboBox* cbLanguage;
  QCheckBox* cbEnglish;
  QRadioButton* rbShowIds;
  QRadioButton* rbDescriptions;
  QTreeWidget* tvTechs;
  QLabel* iTechPicture;
  QTabWidget* pcTechApp;
  std::array<QWidget*, kTechPageCount> pages{};
  QPushButton* btnSave;
  QPushButton* btnReload;

  std::array<QLineEdit*, kTechAppEditCount> appEdits{};
  QLabel* lblEventId;
  QTreeWidget* lvPositions;
  std::array<QLineEdit*, kCoordEditCount> coordEdits{};
  // Two buttons for each coordinate edit: upDowns[i] has the same index range as coordEdits.
  std::array<std::array<QToolButton*, 2>, kCoordEditCount> upDowns{};
  QPushButton* btnNewPos;
  QPushButton* btnDelPos;
  QPushButton* btnNewTech;
  QPushButton* btnDelTech;
  QPushButton* btnNewSW;

  QTreeWidget* lvAndPrereq;
  QTreeWidget* lvOrPrereq;
  QLineEdit* ebAndId;
  QLineEdit* ebOrId;
  QPushButton* btnAndId;
  QPushButton* btnOrId;
  QPushButton* btnAndDel;
  QPushButton* btnOrDel;
  QPushButton* btnAndClear;
  QPushButton* btnOrClear;
  QCheckBox* cbDefinePrerequisites;

  QTreeWidget* lvComponents;
  QLineEdit* ebComponentName;
  QLineEdit* ebComponentDiff;
  QCheckBox* cbDoubleTime;
  QComboBox* cbComponentSkills;

  QTreeWidget* lvEffects;
  QComboBox* cbCommand;
  QComboBox* cbWhich;
  QLineEdit* ebWhich;
  QComboBox* cbModel;
  QLabel* lblModel;
  QLabel* lblWhere;
  QRadioButton* rbImmediate;
  QRadioButton* rbOnUpgrade;
  QCheckBox* cbRelative;
  QLineEdit* ebValue;
  QLabel* lblValue;
  QLabel* lblPercentage;
  QPushButton* btnNewEffect;
  QPushButton* btnDelEffect;

  QLineEdit* ebTreeName;
  QPlainTextEdit* mTreeDescr;
  QTreeWidget* lvLblPos;
  QPushButton* btnNewLabel;
  QPushButton* btnDelLabel;
  QLineEdit* ebTreeLabel;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTree();
  void ShowOverlays(int chart);
  void ShowEditState(QLineEdit* edit, const TTechEdit& state);
  TTechViewer logic_;
  std::function<void(const std::string&)> showError_;
  bool showing_ = false;
  std::unique_ptr<TreeMirror> tree_;
  // The maps hold plain pointers, so erasing an entry does not destroy its widget.
  std::array<std::map<uint64_t, QWidget*>, kTechChartCount> overlays_{};
  QPixmap techBar_;
  QPixmap swBar_;
};

}  // namespace forms
