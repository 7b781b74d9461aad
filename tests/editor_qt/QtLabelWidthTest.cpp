// Every label of the main form and of every page of the viewers it opens is as wide as its text
// in the desktop's font: offscreen, each window shown with every page of its tab boxes in turn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/ScenarioTestUtil.h"
#include "qt/QtForms.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;
using qtest::App;
using qtest::TypeOver;

// The tab pages on the way from the window down to w brought to the front.
void ShowPagesAbove(QWidget* w) {
  for (QWidget* page = w; page && !page->isWindow(); page = page->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) tabs->setCurrentIndex(tabs->indexOf(page));
  }
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The ink of a caption's text where the label draws it, in its parent's coordinates.
QRect Ink(const QLabel* label) {
  const QFontMetrics metrics = label->fontMetrics();
  const QRect inner = label->contentsRect();
  const int needed = metrics.horizontalAdvance(label->text());
  int left = inner.left();
  if (label->alignment() & Qt::AlignRight) left = inner.right() + 1 - needed;
  else if (label->alignment() & Qt::AlignHCenter) left = inner.left() + (inner.width() - needed) / 2;
  const int baseline = inner.top() + (inner.height() - metrics.height()) / 2 + metrics.ascent();
  const QRect ink = metrics.tightBoundingRect(label->text());
  return QRect(label->mapToParent(QPoint(left + ink.left(), baseline + ink.top())), ink.size());
}

// The labels shown now whose text is wider than they are, with the page they stand on.
void CollectCut(QWidget* window, const QString& where, std::vector<std::string>& cut) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
      continue;
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    const int room = label->contentsRect().width() - 2 * label->margin();
    if (needed > room) {
      cut.push_back((where + ": \"" + label->text() + "\" needs " + QString::number(needed) + " px, has " +
                     QString::number(room))
                        .toStdString());
      continue;
    }
    // Nor may a control beside it, or another caption's text, cover its text.
    const QRect text = Ink(label);
    for (QObject* o : label->parentWidget()->children()) {
      auto* other = qobject_cast<QWidget*>(o);
      if (!other || other == label || !other->isVisible() || other->isWindow()) continue;
      auto* caption = qobject_cast<QLabel*>(other);
      // A caption may lie on a picture.
      if (caption && caption->text().isEmpty()) continue;
      if ((caption ? Ink(caption) : other->geometry()).intersects(text))
        cut.push_back((where + ": \"" + label->text() + "\" meets " + other->metaObject()->className() +
                       (caption ? " \"" + caption->text() + "\"" : QString()) + " at " +
                       QString::number(other->x()) + "," + QString::number(other->y()))
                          .toStdString());
    }
  }
}

// The window shown on each page of each of its tab boxes.
std::vector<std::string> CutLabels(QWidget* window) {
  std::vector<std::string> cut;
  window->show();
  Settle();
  CollectCut(window, window->windowTitle(), cut);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) {
      ShowPagesAbove(tabs);
      tabs->setCurrentIndex(i);
      Settle();
      CollectCut(window, window->windowTitle() + " / " + tabs->tabText(i), cut);
    }
  // A label is named once, on the first page that cut it.
  std::vector<std::string> unique;
  for (const std::string& c : cut) {
    const std::string text = c.substr(c.find(": "));
    bool seen = false;
    for (const std::string& u : unique) seen = seen || u.substr(u.find(": ")) == text;
    if (!seen) unique.push_back(c);
  }
  return unique;
}

QTreeWidgetItem* Row(QTreeWidget* list, const QString& caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == caption) return list->topLevelItem(i);
  return nullptr;
}

TEST(QtLabelWidth, NoLabelOfTheMainFormOrItsViewersIsCut) {
  App();
  const fs::path dir = edtest::CopySample("qt_label_width");
  const fs::path sample = QOR_TEST_DATA_DIR;
  fs::create_directories(dir / "scenarios");
  fs::copy_file(sample / "scenarios" / "1936.kqg", dir / "scenarios" / "1936.kqg");
  fs::copy(sample / "scenarios" / "1936", dir / "scenarios" / "1936", fs::copy_options::recursive);
  std::vector<std::string> errors;
  forms::QtQorMain main(nullptr);
  main.errorBox = [&](const std::string& e) { errors.push_back(e); };
  main.SetRootDir(dir.string());
  EXPECT_EQ(CutLabels(&main), std::vector<std::string>{}) << "the main form before loading";
  main.buttons[forms::btnLoad]->click();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(CutLabels(&main), std::vector<std::string>{}) << "the main form";

  const struct {
    forms::TMainButton button;
    std::function<QWidget*()> viewer;
  } viewers[] = {
      {forms::btnProvinceViewer, [&] { return static_cast<QWidget*>(main.ProvinceViewer()); }},
      {forms::btnTeamsViewer, [&] { return static_cast<QWidget*>(main.TeamViewer()); }},
      {forms::btnTechViewer, [&] { return static_cast<QWidget*>(main.TechViewer()); }},
      {forms::btnMinisterViewer, [&] { return static_cast<QWidget*>(main.MinisterViewer()); }},
      {forms::btnModelsViewer, [&] { return static_cast<QWidget*>(main.ModelViewer()); }},
      {forms::btnLeaderViewer, [&] { return static_cast<QWidget*>(main.LeaderViewer()); }},
      {forms::btnCheck, [&] { return static_cast<QWidget*>(main.CheckViewer()); }},
      {forms::btnParse,
       [&] { return main.FileViewers().empty() ? nullptr : static_cast<QWidget*>(main.FileViewers().back().get()); }},
  };
  for (const auto& v : viewers) {
    ASSERT_TRUE(main.buttons[v.button]->isEnabled()) << main.buttons[v.button]->text().toStdString();
    main.buttons[v.button]->click();
    QWidget* window = v.viewer();
    ASSERT_NE(window, nullptr) << main.buttons[v.button]->text().toStdString();
    EXPECT_EQ(CutLabels(window), std::vector<std::string>{}) << main.buttons[v.button]->text().toStdString();
    window->close();
  }
  for (QWidget* window : {static_cast<QWidget*>(main.TechTeamMatchViewer()),
                          static_cast<QWidget*>(main.AvgResearchViewer())}) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CutLabels(window), std::vector<std::string>{}) << window->windowTitle().toStdString();
    window->close();
  }

  // The scenario viewer with the 1936 game loaded and Germany chosen, so that its country pages
  // show their fields.
  main.buttons[forms::btnScenario]->click();
  ASSERT_FALSE(main.ScenarioViewers().empty());
  forms::QtScenarioViewer* scenario = main.ScenarioViewers().back().get();
  EXPECT_EQ(CutLabels(scenario), std::vector<std::string>{}) << "the scenario viewer, empty";
  TypeOver(scenario->edits[forms::seScenario], "1936");
  scenario->buttons[forms::sbLoad]->click();
  ASSERT_TRUE(errors.empty()) << errors.front();
  QTreeWidgetItem* ger = Row(scenario->lvCountries, "GER");
  ASSERT_NE(ger, nullptr);
  scenario->lvCountries->setCurrentItem(ger);
  EXPECT_EQ(CutLabels(scenario), std::vector<std::string>{}) << "the scenario viewer with Germany";
  qtest::Screenshot(scenario, "label_width_scenario.png");
  qtest::Screenshot(&main, "label_width_main.png");
  scenario->close();
}

}  // namespace
