// The check form as the user reaches it from the main form, on a copy of the sample.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <filesystem>
#include <map>
#include <string>

#include "editor/SampleFolder.h"
#include "qt/QtForms.h"
#include "QtTestApp.h"

namespace {

namespace fs = std::filesystem;
using qtest::App;
using qtest::Files;
using qtest::Screenshot;

// CopySample lays down the base folder and this adds further folders and two config files from the
// sample. A file that is already there is overwritten, where a plain copy would throw.
fs::path CheckCopy() {
  const fs::path dir = edtest::CopySample("check");
  const fs::path sample = QOR_TEST_DATA_DIR;
  for (const char* folder : {"db/ministers", "db/leaders", "db/tech/teams", "db/units", "gfx/interface/pics",
                             "gfx/interface/tech", "gfx/interface/models"}) {
    fs::create_directories(dir / folder);
    fs::copy(sample / folder, dir / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // copy_file creates no directories, and the loop above makes none for config, so that folder has
  // to come from CopySample.
  for (const char* file : {"config/unit_names.csv", "config/models.csv"})
    fs::copy_file(sample / file, dir / file, fs::copy_options::overwrite_existing);
  return dir;
}

TEST(QtCheckViewer, RunsFromTheMainFormChangeNoFile) {
  App();
  const fs::path dir = CheckCopy();
  std::vector<std::string> errors;
  forms::QtQorMain main{nullptr};
  // Messages are collected instead of shown. The vector is declared before the form, so it
  // outlives the callback that refers to it.
  main.errorBox = [&](const std::string& e) { errors.push_back(e); };
  main.SetRootDir(dir.string());
  main.buttons[forms::btnLoad]->click();
  ASSERT_TRUE(errors.empty());
  ASSERT_TRUE(main.buttons[forms::btnCheck]->isEnabled());
  // Taken after loading and before the check form opens, so the comparison at the end covers just
  // the checks and the log actions.
  const auto before = Files(dir);

  main.buttons[forms::btnCheck]->click();
  forms::QtCheckViewer* v = main.CheckViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->windowTitle(), "CheckViewer");
  EXPECT_TRUE(v->cbCheckPhotos->isChecked());
  EXPECT_EQ(v->mLog->toPlainText(), "");

  struct Run {
    QPushButton* button;
    const char* start;
    const char* finish;
  } runs[] = {{v->btnCheckMinisters, "Start checking minister database", "Finished checking minister database"},
              {v->btnCheckLeaders, "Start checking leader database", "Finished checking leader database"},
              {v->btnCheckTeams, "Start checking tech team database", "Finished checking tech team database"},
              {v->btnCheckTech, "Start checking techology database", "Finished checking techology database"},
              {v->btnCheckModels, "Start checking unit model database", "Finished checking unit model database"}};
  for (const Run& run : runs) {
    // The block count before a run is the index of the first line the run adds: with 5 lines in
    // the log, the new one is lines[5]. An empty document still counts one block, hence the
    // special case below.
    const int from = v->mLog->document()->blockCount();
    run.button->click();
    const QStringList lines = v->mLog->toPlainText().split('\n');
    // A fresh log starts with an empty block that the first line fills.
    const int first = from == 1 && lines.size() > 0 && lines.front().contains(run.start) ? 0 : from;
    // A run that logs nothing would leave the index past the end, so this stops before lines is
    // read.
    ASSERT_LT(first, lines.size());
    EXPECT_TRUE(lines[first].startsWith('[') && lines[first].endsWith(QString(run.start))) << lines[first].toStdString();
    EXPECT_TRUE(lines.back().endsWith(QString(run.finish))) << lines.back().toStdString();
  }
  EXPECT_TRUE(errors.empty());
  Screenshot(v, "check_viewer.png");

  v->mLog->appendPlainText("typed by hand");
  v->btnClipboard->click();
  QString expected = v->mLog->toPlainText();
  // The log separates lines with \n and the clipboard must hold \r\n, so "a\nb" is expected as
  // "a\r\nb".
  expected.replace('\n', "\r\n");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith("\r\ntyped by hand"));

  const QString log = v->mLog->toPlainText();
  v->btnDone->click();
  EXPECT_FALSE(v->isVisible());
  main.buttons[forms::btnCheck]->click();
  EXPECT_EQ(main.CheckViewer(), v);  // one form for the whole run
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->mLog->toPlainText(), log);
  v->btnClear->click();
  EXPECT_EQ(v->mLog->toPlainText(), "");
  // Copying an empty log has to replace the text left on the clipboard by the earlier copy.
  v->btnClipboard->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "");

  EXPECT_EQ(Files(dir), before);  // the runs only read
}

}  // namespace
