/*
 * Draws chart bars and boxes and keeps Qt widgets in step with logic objects. TreeMirror::Show
 * copies a logic tree into a tree widget, holding nodes and items in two parallel lists that
 * NodeOf and ItemOf search to translate between the sides. ShowOverlayWidgets does the like for a
 * sheet's controls, with the caller's map from serial to widget as the state carried from one call
 * to the next. Box texts are measured and painted with the same ChartFont, so the logic's layout
 * fits what is drawn.
 */
#include "qt/QtChartParts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalBlocker>
#include <set>

namespace forms {

namespace {

struct QtMeasurer : TTextMeasurer {
  QFontMetrics metrics{ChartFont()};
  int TextWidth(const std::string& text) const override {
    return metrics.horizontalAdvance(QString::fromStdString(text));
  }
};

}  // namespace

QFont ChartFont() {
  QFont font("Arial");
  font.setPointSize(8);
  return font;
}

QPixmap DrawBar(int width, int height, QColor face, int inset) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const QRect body(inset, 0, width - 2 * inset, height);
  QLinearGradient g(body.topLeft(), body.bottomLeft());
  g.setColorAt(0, face.lighter(150));
  g.setColorAt(1, face);
  p.fillRect(body, g);
  p.setPen(face.darker(180));
  // A one-pixel pen makes drawRect cover one pixel more than the rectangle each way, so a 100 by
  // 20 body is passed as 99 by 19 to keep the right and bottom frame inside.
  p.drawRect(body.adjusted(0, 0, -1, -1));
  return pixmap;
}

void PaintOverlayBox(QWidget* widget, TOverlayImage* box, const QPixmap& bar) {
  if (!box) return;
  // Made on the first paint, when the application object that font metrics need already exists,
  // and reused afterwards.
  static const QtMeasurer measurer;
  const TOverlayPaint paint = box->Paint(measurer);
  if (!paint.Picture) return;
  QPainter p(widget);
  p.drawPixmap(0, 0, bar);
  p.setFont(ChartFont());
  p.setPen(Qt::black);
  // The rectangle reaches 200 pixels past the widget, so long text is cut by the widget's edge and
  // not by the rectangle.
  for (const TOverlayPaint::Text& t : paint.Texts)
    p.drawText(QRect(t.X, t.Y, widget->width() + 200, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(t.Value));
}

void TreeMirror::Show(const TTreeView& tree, const std::function<QIcon(const TTreeNode*)>& icon) {
  std::vector<TTreeNode*> nodes;
  tree.ForEach([&](TTreeNode* n) {
    nodes.push_back(n);
    return true;
  });
  // Clearing and selecting below would otherwise be reported as if the user had changed the
  // current item.
  const QSignalBlocker block(widget_);
  if (nodes != nodes_) {
    widget_->clear();
    items_.clear();
    std::map<const TTreeNode*, QTreeWidgetItem*> made;
    for (TTreeNode* n : nodes) {
      // ForEach yields parents before children, so made already holds the parent's item here.
      QTreeWidgetItem* item = n->Parent ? new QTreeWidgetItem(made[n->Parent]) : new QTreeWidgetItem(widget_);
      made[n] = item;
      items_.push_back(item);
    }
    nodes_ = nodes;
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    QTreeWidgetItem* item = items_[i];
    const QString text = QString::fromStdString(nodes[i]->Caption);
    if (item->text(0) != text) item->setText(0, text);
    item->setIcon(0, icon(nodes[i]));
    item->setExpanded(nodes[i]->Expanded);
  }
  QTreeWidgetItem* current = ItemOf(tree.Selected());
  if (current) {
    // Has to follow the loop above, which folds any ancestor the logic holds as collapsed and
    // would hide the selected item again.
    for (QTreeWidgetItem* p = current->parent(); p; p = p->parent()) p->setExpanded(true);
    widget_->setCurrentItem(current);
  } else {
    widget_->setCurrentItem(nullptr);
  }
}

// The lists hold bare pointers from the last Show, so Show must run again after the logic's nodes
// change and before the result is used.
TTreeNode* TreeMirror::NodeOf(const QTreeWidgetItem* item) const {
  for (size_t i = 0; item && i < items_.size(); ++i)
    if (items_[i] == item) return nodes_[i];
  return nullptr;
}

QTreeWidgetItem* TreeMirror::ItemOf(const TTreeNode* node) const {
  for (size_t i = 0; node && i < nodes_.size(); ++i)
    if (nodes_[i] == node) return items_[i];
  return nullptr;
}

void ShowOverlayWidgets(const TChartSheet& sheet, QWidget* parent, std::map<uint64_t, QWidget*>& widgets,
                        const std::function<QWidget*(uint64_t)>& newBox, QObject* labelFilter) {
  std::set<uint64_t> alive;
  for (const auto& control : sheet.Components) {
    alive.insert(control->Serial);
    // A reference into the map: a new serial starts as null, and the widget made below is stored
    // through it.
    QWidget*& w = widgets[control->Serial];
    auto* box = dynamic_cast<TOverlayImage*>(control.get());
    if (!w) {
      if (box) {
        w = newBox(control->Serial);
      } else {
        auto* label = new QLabel(parent);
        label->setFont(ChartFont());
        label->setStyleSheet("color: rgb(255, 255, 255); background: transparent");
        label->setProperty("labelSerial", QVariant::fromValue<qulonglong>(control->Serial));
        if (labelFilter) label->installEventFilter(labelFilter);
        w = label;
      }
      w->show();
    }
    if (box) {
      w->setGeometry(box->Left, box->Top, box->Width, box->Height);
      w->setToolTip(QString::fromStdString(box->Hint));
      w->update();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setText(QString::fromStdString(control->Caption));
      label->adjustSize();
      label->move(control->Left, control->Top);
    }
  }
  for (auto it = widgets.begin(); it != widgets.end();) {
    if (alive.count(it->first)) {
      ++it;
      continue;
    }
    it->second->hide();
    // Deletion waits for the event loop, so a widget whose own event led here is not destroyed
    // while still handling it.
    it->second->deleteLater();
    it = widgets.erase(it);
  }
}

}  // namespace forms
