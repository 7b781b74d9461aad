#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "forms/MemoryViews.h"
#include "qt/QtForms.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_editor_qt";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

struct InDir {
  std::filesystem::path old = std::filesystem::current_path();
  explicit InDir(const std::filesystem::path& dir) { std::filesystem::current_path(dir); }
  ~InDir() { std::filesystem::current_path(old); }
};

TEST(QtForms, MainFormAutoLoadsAndHidesTheRow) {
  App();
  forms::QtCursorSink cursor;
  forms::SetCursorSink(&cursor);
  forms::QtQorMain main(nullptr);
  EXPECT_EQ(main.windowTitle().toStdString(), forms::kQorMainCaption);
  EXPECT_EQ(main.RootRowHeight(), 40);
  {
    InDir in(QOR_TEST_DATA_DIR);
    main.Logic().ApplyStartMode(true);
  }
  forms::SetCursorSink(nullptr);
  EXPECT_FALSE(main.RootRowVisible());
  EXPECT_EQ(main.height(), 368);
  EXPECT_EQ(main.gbStatistics->y(), 24);
  EXPECT_EQ(main.stats[forms::stProvinces]->text().toStdString(), std::to_string(main.Logic().world()->GetInt(1)));
  EXPECT_FALSE(main.buttons[forms::btnLeaderViewer]->isEnabled());
  EXPECT_TRUE(main.buttons[forms::btnParse]->isEnabled());

  // Provinces loaded: the province viewer opens once, its list filled and nothing selected.
  ASSERT_TRUE(main.buttons[forms::btnProvinceViewer]->isEnabled());
  main.buttons[forms::btnProvinceViewer]->click();
  main.buttons[forms::btnProvinceViewer]->click();
  forms::QtProvinceViewer* pv = main.ProvinceViewer();
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(pv->lvProvinces->topLevelItemCount(), pv->Logic().lvProvinces.Count());
  EXPECT_GT(pv->lvProvinces->topLevelItemCount(), 0);
  EXPECT_TRUE(pv->edits[forms::pfIC]->isReadOnly());
  pv->lvProvinces->setCurrentItem(pv->lvProvinces->topLevelItem(0));
  EXPECT_FALSE(pv->edits[forms::pfIC]->isReadOnly());
  EXPECT_EQ(pv->edits[forms::pfProvinceId]->text().toStdString(), pv->Logic().fields[forms::pfProvinceId]);
}

TEST(QtForms, ManualModeKeepsTheDesignedForm) {
  App();
  forms::QtQorMain main(nullptr);
  main.Logic().ApplyStartMode(forms::AutoLoadFromCommandLine("-a"));
  EXPECT_TRUE(main.RootRowVisible());
  EXPECT_EQ(main.height(), 408);
  EXPECT_FALSE(main.buttons[forms::btnProvinceViewer]->isEnabled());
}

TEST(QtForms, ParseOpensAnotherFileViewerEachClick) {
  App();
  forms::QtQorMain main(nullptr);
  std::vector<std::string> errors;
  main.errorBox = [&](const std::string& e) { errors.push_back(e); };
  main.SetRootDir(QOR_TEST_DATA_DIR);
  main.buttons[forms::btnParse]->click();
  main.buttons[forms::btnParse]->click();
  ASSERT_EQ(main.FileViewers().size(), 2u);
  forms::QtFileViewer& v = *main.FileViewers()[0];
  EXPECT_FALSE(v.btnLoad->isEnabled());
  v.ebFileName->setText("db/tech/infantry_tech.txt");
  EXPECT_TRUE(v.btnLoad->isEnabled());
  v.btnLoad->click();
  ASSERT_EQ(v.tvContents->topLevelItemCount(), 1);
  EXPECT_GT(v.tvContents->topLevelItem(0)->childCount(), 0);
  v.tvContents->setCurrentItem(v.tvContents->topLevelItem(0));
  EXPECT_EQ(v.lvObject->topLevelItemCount(), v.tvContents->topLevelItem(0)->childCount());
  // A missing file becomes the error box's text, never an exception in the event loop.
  v.ebFileName->setText("none.txt");
  v.btnLoad->click();
  EXPECT_EQ(v.tvContents->topLevelItemCount(), 0);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(QtForms, ClosingTheMainFormClosesItsViewers) {
  App();
  forms::QtQorMain main(nullptr);
  {
    InDir in(QOR_TEST_DATA_DIR);
    main.Logic().ApplyStartMode(true);
  }
  main.show();
  main.buttons[forms::btnParse]->click();
  main.buttons[forms::btnParse]->click();
  main.buttons[forms::btnProvinceViewer]->click();
  ASSERT_NE(main.ProvinceViewer(), nullptr);
  EXPECT_TRUE(main.ProvinceViewer()->isVisible());
  for (auto& v : main.FileViewers()) EXPECT_TRUE(v->isVisible());
  EXPECT_TRUE(main.close());
  EXPECT_FALSE(main.isVisible());
  EXPECT_FALSE(main.ProvinceViewer()->isVisible());
  for (auto& v : main.FileViewers()) EXPECT_FALSE(v->isVisible());
}

TEST(QtForms, PromptButtonsAndCloseBox) {
  App();
  forms::QtHandleRO prompt;
  EXPECT_EQ(prompt.windowTitle().toStdString(), forms::kHandleROCaption);
  struct Case {
    const char* button;
    int result;
  } cases[] = {{"Yes", forms::mrYes},       {"No", forms::mrNo},           {"Abort", forms::mrAbort},
               {"Yes to all", forms::mrYesToAll}, {"No to all", forms::mrNoToAll}, {nullptr, forms::mrCancel}};
  for (const Case& c : cases) {
    QTimer::singleShot(0, &prompt, [&] {
      if (!c.button) {
        prompt.reject();  // the close box
        return;
      }
      for (QPushButton* b : prompt.findChildren<QPushButton*>())
        if (b->text() == c.button) b->click();
    });
    EXPECT_EQ(prompt.Ask("a/b.csv"), c.result) << (c.button ? c.button : "close");
    EXPECT_EQ(prompt.ebName->text().toStdString(), "a/b.csv");
  }
}

}  // namespace
