/*
 * Drives the main form's logic through an in-memory view and a scripted prompt, with no window
 * involved. A test sets fields of the view, calls a handler of the form and reads the outcome from
 * the view, the models or the files on disk. The form works on the view and prompt it was given by
 * address, so both are declared ahead of it. Start-mode tests also depend on the process's working
 * folder, which a scope guard switches and restores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "forms/MemoryViews.h"
#include "support/TestDir.h"
#include "vcl/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using forms::TMemoryMainView;
using forms::TQorMain;

// Runs in dir and comes back, however the scope ends.
struct InDir {
  // Initialised before the constructor's body runs, so it holds the folder in force before the
  // switch.
  fs::path old = fs::current_path();
  explicit InDir(const fs::path& dir) { fs::current_path(dir); }
  ~InDir() { fs::current_path(old); }
};

TEST(QorMain, SwitchReading) {
  struct Case {
    const char* line;
    bool autoLoad;
  } cases[] = {{"", true},  {"-a", false}, {"-A", false}, {"-abc", false},
               {"a", true}, {"--a", true}, {"-", true}};
  for (const Case& c : cases) EXPECT_EQ(forms::AutoLoadFromCommandLine(c.line), c.autoLoad) << c.line;
}

TEST(QorMain, AutoLoadHidesRowShortensFormAndCounts) {
  TMemoryMainView view;
  TQorMain main(&view, nullptr);
  // The province viewer is the one opener assigned here, and after the load its button is expected
  // to be enabled; the minister viewer has none and its button stays off.
  main.OpenProvinceViewer = [](const std::string&, TWorld*) {};
  {
    InDir in(QOR_TEST_DATA_DIR);
    main.ApplyStartMode(true);
  }
  EXPECT_FALSE(view.rootRowVisible);
  // The designed height is 408; with the row hidden the form loses 40, which gives 368.
  EXPECT_EQ(view.height, 368);
  EXPECT_EQ(view.minHeight, 368);
  EXPECT_TRUE(view.errors.empty());
  EXPECT_EQ(view.stats[forms::stProvinces], std::to_string(main.world()->GetInt(1)));
  // Without this, a load that read nothing would pass as well, with zeros on both sides of the
  // comparisons.
  EXPECT_GT(main.world()->GetInt(1), 0);
  EXPECT_EQ(view.stats[forms::stModels], std::to_string(main.units()->GetInt(3)));
  EXPECT_EQ(view.stats[forms::stTechs], std::to_string(main.tech()->GetInt(0)));
  EXPECT_EQ(view.stats[forms::stSecret], std::to_string(main.tech()->GetInt(1)));
  EXPECT_EQ(view.stats[forms::stTeams], std::to_string(main.techTeams()->GetInt(1)));
  EXPECT_EQ(view.stats[forms::stMinisters], std::to_string(main.ministers()->GetInt(1)));
  EXPECT_EQ(view.stats[forms::stLeaders], std::to_string(main.leaders()->GetInt(1)));
  EXPECT_TRUE(view.enabled[forms::btnProvinceViewer]);
  // Viewers not built yet stay disabled.
  EXPECT_FALSE(view.enabled[forms::btnMinisterViewer]);
  EXPECT_FALSE(view.enabled[forms::btnCheck]);

  // 1026 of one model refreshes only its count.
  view.statWrites.clear();
  forms::NotifyForms(forms::UM_RELOADED, nullptr, main.ministers(), nullptr);
  EXPECT_EQ(view.statWrites, (std::vector<forms::TMainStat>{forms::stMinisters}));
}

TEST(QorMain, ManualModesAndFailedLoadKeepTheRow) {
  for (const char* line : {"-a", "-A", "-abc"}) {
    TMemoryMainView view;
    TQorMain main(&view, nullptr);
    InDir in(QOR_TEST_DATA_DIR);
    main.ApplyStartMode(forms::AutoLoadFromCommandLine(line));
    EXPECT_TRUE(view.rootRowVisible) << line;
    EXPECT_EQ(view.height, 408) << line;
    EXPECT_EQ(view.stats[forms::stProvinces], "") << line;
    EXPECT_FALSE(view.enabled[forms::btnProvinceViewer]) << line;
  }
  // A working folder that does not load: no error, the row back, the designed height.
  const fs::path empty = qortest::FreshDir("qormain-empty");
  TMemoryMainView view;
  TQorMain main(&view, nullptr);
  InDir in(empty);
  main.ApplyStartMode(true);
  EXPECT_TRUE(view.errors.empty());
  EXPECT_TRUE(view.rootRowVisible);
  EXPECT_EQ(view.height, 408);
  EXPECT_FALSE(view.enabled[forms::btnProvinceViewer]);
}

TEST(QorMain, GuardedShowsErrorsAndBrowseSetsFolder) {
  TMemoryMainView view;
  TQorMain main(&view, nullptr);
  // The exception's text goes to the view, and false tells the caller that the action failed.
  EXPECT_FALSE(main.Guarded([] { throw std::runtime_error("bad file"); }));
  EXPECT_EQ(view.errors, (std::vector<std::string>{"bad file"}));
  view.rootDir = "C:\\games\\";
  main.btnBrowseClick();  // cancelled
  EXPECT_EQ(view.rootDir, "C:\\games\\");
  // The dialog opens on the folder without its trailing backslash.
  EXPECT_EQ(view.dialogInitialDir, "C:\\games");
  view.dialogConfirms = true;
  view.dialogFile = "/data/v2/qor2.exe";
  main.btnBrowseClick();
  // The folder of the chosen file is taken: /data/v2/qor2.exe gives /data/v2.
  EXPECT_EQ(view.rootDir, "/data/v2");
}

TEST(QorMain, TechTreeButtonModes) {
  TMemoryMainView view;
  TQorMain main(&view, nullptr);
  std::vector<bool> opened;
  main.OpenTechViewer = [&](const std::string&, TTech* tech, TUnits* units, TWorld* world, bool extended) {
    EXPECT_EQ(tech, main.tech());
    EXPECT_EQ(units, main.units());
    EXPECT_EQ(world, main.world());
    opened.push_back(extended);
  };
  main.btnTechViewerMouseUp(TQorMain::mbRight, true);   // Ctrl + right: extended
  main.btnTechViewerMouseUp(TQorMain::mbRight, false);  // no Ctrl: nothing
  main.btnTechViewerMouseUp(TQorMain::mbLeft, true);    // the left button clicks instead
  main.btnTechViewerClick();                            // a later plain click switches back
  EXPECT_EQ(opened, (std::vector<bool>{true, false}));
}

// Three read-only minister tables saved through the main form's prompt.
class ReadOnlyPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir("qormain-ro");
    fs::create_directories(dir / "db" / "ministers");
    for (const char* tag : {"eng", "fra", "ger"}) {
      const std::string name = std::string("ministers_") + tag + ".csv";
      fs::copy_file(fs::path(QOR_TEST_DATA_DIR) / "db" / "ministers" / name, dir / "db" / "ministers" / name);
      files.push_back((dir / "db" / "ministers" / name).string());
    }
    // Loading comes before the markers are written: the tables must be parsed from the real files,
    // and the marker then shows which files a save has replaced.
    main.ministers()->Load(dir.string());
    ASSERT_EQ(main.ministers()->GetInt(0), 3);
    for (const auto& f : files) {
      std::ofstream(f, std::ios::binary) << "marker";
      ASSERT_EQ(vcl::FileSystem().Chmod(f, vcl::kPermRead), 0);
    }
  }
  // One character per file, in the order of files: '-' still holds the marker, 'R' was rewritten
  // and is read-only again, 'W' was rewritten and left writable.
  std::string Written() {
    std::string s;
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), {});
      s += text == "marker" ? '-' : (vcl::FileSystem().IsReadOnly(f) ? 'R' : 'W');
    }
    return s;
  }
  fs::path dir;
  std::vector<std::string> files;
  TMemoryMainView view;
  forms::TScriptedPrompt prompt;
  TQorMain main{&view, &prompt};
};

// Cancel skips one file, as No does, while Abort ends the run: with Yes then Abort the first table
// is written, the second is not and the third is not asked about, giving 2 prompts and "R--".
TEST_F(ReadOnlyPrompt, AnswersOverThreeFiles) {
  struct Case {
    std::vector<int> answers;
    size_t prompts;
    const char* written;
  } cases[] = {
      {{forms::mrYesToAll}, 1, "RRR"},
      {{forms::mrNo, forms::mrNo, forms::mrNo}, 3, "---"},
      {{forms::mrNoToAll}, 1, "---"},
      {{forms::mrYes, forms::mrAbort}, 2, "R--"},
      {{forms::mrCancel, forms::mrYes, forms::mrCancel}, 3, "-R-"},
  };
  for (const Case& c : cases) {
    for (const auto& f : files) {
      // The file may be read-only from the setup or the previous case; opening it for writing
      // would then fail and leave the old content in place.
      vcl::FileSystem().Chmod(f, vcl::kPermRead | vcl::kPermWrite);
      std::ofstream(f, std::ios::binary) << "marker";
      vcl::FileSystem().Chmod(f, vcl::kPermRead);
    }
    prompt.asked.clear();
    prompt.answers = c.answers;
    main.ministers()->Save();
    EXPECT_EQ(prompt.asked.size(), c.prompts) << c.written;
    EXPECT_EQ(Written(), c.written);
  }
  // After "No to all" the next save asks again.
  prompt.asked.clear();
  prompt.answers = {forms::mrNoToAll};
  main.ministers()->Save();
  // Drops the prompt of the first save, so the 3 counted below belong to the second.
  prompt.asked.clear();
  prompt.answers = {forms::mrNo, forms::mrNo, forms::mrNo};
  main.ministers()->Save();
  EXPECT_EQ(prompt.asked.size(), 3u);
}

}  // namespace
