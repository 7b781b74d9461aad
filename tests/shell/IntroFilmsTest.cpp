/*
 * Runs RunIntroFilms on a shell script put in the film player's place in the test's data folder,
 * which shows whether the player was started, with which arguments, and how long the call waited
 * for it.
 */
#include "shell/IntroFilms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/DataDirFixture.h"

namespace {

class IntroFilmsTest : public qortest::DataDirTest {
 protected:
  // Without executable the owner may only read the file, so it exists but cannot be started.
  void PutPlayer(const std::string& script, bool executable = true) {
    Put("avi/binkplay.exe", "#!/bin/sh\n" + script + "\n");
    std::filesystem::permissions(root / "avi" / "binkplay.exe",
                                 executable ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_read);
  }
};

TEST_F(IntroFilmsTest, NoPlayerNoWait) {
  EXPECT_FALSE(RunIntroFilms(10, 1000));
  PutPlayer("exit 0", false);
  EXPECT_FALSE(RunIntroFilms(10, 1000));  // not a program: not started
}

TEST_F(IntroFilmsTest, PlayerGetsTheFilmsAndIsWaitedFor) {
  PutPlayer("sleep 0.2\necho \"$*\" > played.txt");
  EXPECT_TRUE(RunIntroFilms(10, 10000));
  // The player has finished (and written its line) before the call returns.
  EXPECT_EQ(Get("played.txt"),
            "avi\\publisher.bik avi\\morvane.bik avi\\game.bik /C /I2 /R /D508 /B2\n");
}

TEST_F(IntroFilmsTest, APlayerThatNeverEndsIsEndedAfterTheTimeOut) {
  // exec turns the shell itself into the sleeper, so ending the started process leaves no child
  // behind.
  PutPlayer("exec sleep 60");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunIntroFilms(10, 300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
