#include "platform/DisplayBackend.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Opens the window, switches modes and shows two pictures.
void ExerciseWindow(platform::DisplayBackend& window) {
  EXPECT_EQ(window.ScreenWidth(), 1024);
  EXPECT_EQ(window.ScreenHeight(), 768);
  EXPECT_EQ(window.Masks().green, 0x07E0u);
  std::vector<uint16_t> picture(1024 * 768, 0xF800);
  EXPECT_TRUE(window.Present(picture.data(), 2048, 1024, 768));
  EXPECT_FALSE(window.Present(picture.data(), 2048, 640, 480)) << "only pictures of the window's size";
  EXPECT_TRUE(window.SetMode(1024, 768, true));
  EXPECT_TRUE(window.Present(picture.data(), 2048, 1024, 768));
  EXPECT_TRUE(window.SetMode(1024, 768, false));
  const platform::DisplayRect r = window.WindowRect();
  EXPECT_EQ(r.left + 4, 0) << "the picture starts at the window's inside";
  int x = -1, y = -1;
  window.CursorPos(x, y);
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
}

TEST(DisplayBackend, NullBackendKeepsTheLastPicture) {
  platform::NullDisplayBackend window(4, 2, platform::kMasks555);
  std::vector<uint16_t> picture = {1, 2, 3, 4, 0xEE, 0xEE, 5, 6, 7, 8, 0xEE, 0xEE};
  EXPECT_TRUE(window.Present(picture.data(), 12, 4, 2));
  EXPECT_EQ(window.lastFrame, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(window.presentCount, 1);
  EXPECT_EQ(window.Masks().green, 0x03E0u);
  EXPECT_FALSE(window.Present(picture.data(), 4, 4, 2));
  EXPECT_TRUE(window.SetMode(8, 8, true));
  EXPECT_EQ(window.ScreenWidth(), 8);
}

TEST(DisplayBackend, SdlWindowUnderTheDummyDriver) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  ASSERT_NE(window, nullptr) << error;
  ExerciseWindow(*window);
}

// A private X server for one test.
class Xvfb {
 public:
  bool Start() {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    const char* program = nullptr;
    for (const char* c : candidates)
      if (access(c, X_OK) == 0) program = c;
    if (!program) return false;
    for (int n = 100 + getpid() % 400; n < 1000; n += 7) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      display_ = ":" + std::to_string(n);
      std::vector<std::string> args = {program, display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      if (posix_spawn(&pid_, program, nullptr, nullptr, argv.data(), environ) != 0) return false;
      const auto socket = "/tmp/.X11-unix/X" + std::to_string(n);
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists(socket)) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }
  ~Xvfb() { Stop(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(DisplayBackend, SdlWindowUnderARealXServer) {
  Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  // The X11 driver's helper threads and libraries outlive the window and would be
  // counted as leaks at exit; the window is opened in a child that ends without that check.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
    if (!window) {
      std::fprintf(stderr, "no window: %s\n", error.c_str());
      _exit(2);
    }
    ExerciseWindow(*window);
    window.reset();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the window could not be opened or used (see the output above)";
}

}  // namespace
