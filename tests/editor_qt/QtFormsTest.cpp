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
}

TEST(QtForms, ManualModeKeepsTheDesignedForm) {
  App();
  forms::QtQorMain main(nullptr);
  main.Logic().ApplyStartMode(forms::AutoLoadFromCommandLine("-a"));
  EXPECT_TRUE(main.RootRowVisible());
  EXPECT_EQ(main.height(), 408);
  EXPECT_FALSE(main.buttons[forms::btnProvinceViewer]->isEnabled());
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
