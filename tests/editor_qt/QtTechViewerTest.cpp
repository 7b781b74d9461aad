// The technology viewer as the user reaches it: the main form loads a copy of the sample and
// the viewer opens from its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <map>

#include "editor/SampleFolder.h"
#include "qt/QtForms.h"
#include "support/TestDir.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;

using qtest::App;
using qtest::TypeOver;

using edtest::ReadFile;

// The model files, the chart backgrounds and the technology pictures.
fs::path TechCopy() {
  const fs::path dir = edtest::CopySample("techviewer-qt");
  const fs::path sample = QOR_TEST_DATA_DIR;
  fs::create_directories(dir / "gfx/interface/tech");
  for (const auto& entry : fs::directory_iterator(sample / "gfx/interface"))
    if (entry.path().filename().string().rfind("techtree_", 0) == 0)
      fs::copy_file(entry.path(), dir / "gfx/interface" / entry.path().filename());
  fs::copy(sample / "gfx/interface/tech", dir / "gfx/interface/tech", fs::copy_options::recursive);
  return dir;
}

QTreeWidgetItem* Node(QTreeWidget* tree, int category, const QString& prefix) {
  QTreeWidgetItem* top = tree->topLevelItem(category);
  for (int i = 0; top && i < top->childCount(); ++i)
    if (top->child(i)->text(0).startsWith(prefix)) return top->child(i);
  return nullptr;
}

void RightClick(QWidget* w, Qt::KeyboardModifiers modifiers) {
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton, modifiers);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::RightButton, Qt::NoButton, modifiers);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

// The effect row of 1010's timed command, chosen as the user does; its timing buttons' state.
bool TimingEnabled(forms::QtTechViewer* v) {
  v->tvTechs->setCurrentItem(Node(v->tvTechs, 0, "1010 "));
  v->pcTechApp->setCurrentIndex(forms::tpEffects);
  for (int i = 0; i < v->lvEffects->topLevelItemCount(); ++i)
    if (!v->lvEffects->topLevelItem(i)->text(4).isEmpty()) v->lvEffects->setCurrentItem(v->lvEffects->topLevelItem(i));
  EXPECT_TRUE(v->rbOnUpgrade->isChecked() || v->rbImmediate->isChecked());
  return v->rbOnUpgrade->isEnabled();
}

TEST(QtTechViewer, OpensFromTheMainFormAndSavesOneChangedYear) {
  App();
  const fs::path dir = TechCopy();
  std::vector<std::string> errors;
  forms::QtQorMain main(nullptr);
  main.errorBox = [&](const std::string& e) { errors.push_back(e); };
  main.SetRootDir(dir.string());
  main.buttons[forms::btnLoad]->click();
  ASSERT_TRUE(main.buttons[forms::btnTechViewer]->isEnabled());

  // Ctrl + right click: the extended mode, where the timing of an effect may change.
  RightClick(main.buttons[forms::btnTechViewer], Qt::ControlModifier);
  forms::QtTechViewer* v = main.TechViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  ASSERT_EQ(v->tvTechs->topLevelItemCount(), 9);
  EXPECT_TRUE(TimingEnabled(v));
  // A plain click opens it again in the normal mode.
  main.buttons[forms::btnTechViewer]->click();
  EXPECT_FALSE(TimingEnabled(v));

  std::map<std::string, std::string> before;
  for (const char* f : edtest::kModelFiles) before[f] = ReadFile(dir / f);
  QTreeWidgetItem* node = Node(v->tvTechs, 0, "1020 ");
  ASSERT_NE(node, nullptr);
  v->tvTechs->setCurrentItem(node);
  EXPECT_EQ(v->pcTechApp->currentIndex(), forms::tpEffects);  // the page stays
  v->pcTechApp->setCurrentIndex(forms::tpTechApp);
  QLineEdit* year = v->appEdits[forms::taYear];
  ASSERT_EQ(year->text(), "1940");
  TypeOver(year, "19a41");  // the letter never gets in
  EXPECT_EQ(year->text(), "1941");
  v->btnSave->click();
  EXPECT_TRUE(errors.empty());

  const std::string infantry = "db/tech/infantry_tech.txt";
  std::string expected = before[infantry];
  const size_t app = expected.find("id        = 1020");
  ASSERT_NE(app, std::string::npos);
  const size_t at = expected.find("= 1940", app);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, 6, "= 1941");
  for (const char* f : edtest::kModelFiles) EXPECT_EQ(ReadFile(dir / f), f == infantry ? expected : before[f]) << f;

  // The infantry chart with its background, boxes and labels.
  v->pcTechTrees->setCurrentIndex(0);
  v->rbDescriptions->click();
  EXPECT_FALSE(v->iCharts[0]->pixmap().isNull());
  EXPECT_GT(v->sheets[0]->findChildren<forms::QtOverlayImage*>().size(), 8);
  const fs::path shots = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
  fs::create_directories(shots);
  EXPECT_TRUE(v->grab().save(QString::fromStdString((shots / "tech_viewer.png").string())));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
