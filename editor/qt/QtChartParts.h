#pragma once
// What the technology viewer and the scenario viewer show alike: a logic tree mirrored in a
// tree widget, and the boxes and labels of a chart sheet as widgets over its picture.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "forms/Overlay.h"
#include "forms/TreeView.h"

namespace forms {

// Arial 8, the charts' font.
QFont ChartFont();
// A chart bar: a gradient face with a darker frame, inset pixels in from each side.
QPixmap DrawBar(int width, int height, QColor face, int inset);
// Paints a box as its logic describes it: the bar, then its texts.
void PaintOverlayBox(QWidget* widget, TOverlayImage* box, const QPixmap& bar);

// A tree widget showing a logic tree: rebuilt when the logic's nodes change; captions,
// icons, expansion and the selection follow on every show.
class TreeMirror {
 public:
  explicit TreeMirror(QTreeWidget* widget) : widget_(widget) {}
  void Show(const TTreeView& tree, const std::function<QIcon(const TTreeNode*)>& icon);
  // The logic's node of an item; null for none.
  TTreeNode* NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(const TTreeNode* node) const;

 private:
  QTreeWidget* widget_;
  std::vector<TTreeNode*> nodes_;  // the logic's nodes, in the order the items were made
  std::vector<QTreeWidgetItem*> items_;
};

// One widget per overlay of a sheet, keyed by its serial: the missing ones are made (boxes by
// newBox, labels here with labelFilter watching them), all are placed, the gone ones dropped.
void ShowOverlayWidgets(const TChartSheet& sheet, QWidget* parent, std::map<uint64_t, QWidget*>& widgets,
                        const std::function<QWidget*(uint64_t serial)>& newBox, QObject* labelFilter);

}  // namespace forms
