#include "platform/DisplayBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/PictureFit.h"
#include "platform/SdlMessages.h"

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

// The one window SDL has open.
SDL_Window* OpenWindow() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Where a click at a window point lands in the picture, as the game's messages carry it.
std::pair<int, int> ClickAt(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  platform::WindowMessage m[platform::kMaxMessagesPerEvent];
  if (platform::TranslateSdlEvent(e, m) != 1) return {-1, -1};
  return {static_cast<int>(m[0].lParam & 0xFFFF), static_cast<int>(m[0].lParam >> 16)};
}

TEST(PictureFit, ThePictureFillsTheOutputWithItsProportionsKept) {
  struct Case {
    int outW, outH;
    platform::DisplayRect expected;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},      // its own size
      {1280, 1024, {0, 32, 1280, 992}},    // 1.25 times, bars above and below
      {1920, 1080, {240, 0, 1680, 1080}},  // wide screen: bars left and right
      {800, 600, {0, 0, 800, 600}},        // smaller
      {2048, 768, {512, 0, 1536, 768}},    // a wide window keeps the picture's size
      {0, 768, {}},
  };
  for (const Case& c : cases) {
    const platform::DisplayRect r = platform::FitPicture(c.outW, c.outH, 1024, 768);
    EXPECT_EQ(r.left, c.expected.left) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.top, c.expected.top) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.right, c.expected.right) << c.outW << "x" << c.outH;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.outW << "x" << c.outH;
  }
}

TEST(PictureFit, WindowPointsMapThroughThePictureRectangle) {
  struct Case {
    int winW, winH, outW, outH, x, y, px, py;
  } cases[] = {
      {1024, 768, 1024, 768, 300, 200, 300, 200},
      {1280, 1024, 1280, 1024, 640, 512, 512, 384},    // centre to centre
      {1280, 1024, 1280, 1024, 0, 32, 0, 0},           // the picture's corner
      {1280, 1024, 1280, 1024, 1279, 991, 1023, 767},  // the other corner
      {1280, 1024, 1280, 1024, 100, 5, 80, 0},         // on the bar above: held at the top row
      {1920, 1080, 1920, 1080, 100, 540, 0, 384},      // on the bar to the left
      {960, 540, 1920, 1080, 480, 270, 512, 384},      // a desktop scaled two to one
      {2048, 768, 2048, 768, 512 + 512, 350 + 56, 512, 406},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    platform::WindowPointToPicture(x, y, c.winW, c.winH, c.outW, c.outH, 1024, 768);
    EXPECT_EQ(x, c.px) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.py) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
  }
}

TEST(DisplayBackend, AResizedWindowShowsTheWholePictureAndMapsClicksIntoIt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_TRUE(window->SetMode(1024, 768, false));
  EXPECT_EQ(ClickAt(300, 200), (std::pair{300, 200}));
  SDL_Window* sdl = OpenWindow();
  ASSERT_NE(sdl, nullptr);
  SDL_SetWindowSize(sdl, 1600, 900);
  std::vector<uint16_t> picture(1024 * 768, 0x07E0);
  EXPECT_TRUE(window->Present(picture.data(), 2048, 1024, 768));
  const platform::DisplayRect r = window->PictureRect();
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 1400);
  EXPECT_EQ(r.bottom, 900);
  // The picture's centre and a point a quarter in.
  EXPECT_EQ(ClickAt(800, 450), (std::pair{512, 384}));
  EXPECT_EQ(ClickAt(200 + 300, 225), (std::pair{256, 192}));
  window.reset();
  // With the window gone, positions pass as they are.
  EXPECT_EQ(ClickAt(800, 450), (std::pair{800, 450}));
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

// What the window shows, read back from its surface.
std::vector<uint32_t> WindowPixels() {
  SDL_Window* sdl = OpenWindow();
  SDL_Surface* surface = sdl ? SDL_GetWindowSurface(sdl) : nullptr;
  if (!surface) return {};
  std::vector<uint32_t> pixels;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      uint32_t p = 0;
      std::memcpy(&p, row + static_cast<size_t>(x) * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
      pixels.push_back(p);
    }
  }
  SDL_UnlockSurface(surface);
  return pixels;
}

// A picture presented as changed in one rectangle shows exactly as the whole picture would.
TEST(DisplayBackend, APresentOfTheChangedPartShowsTheWholePicture) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_TRUE(window->SetMode(1024, 768, false));
  std::vector<uint16_t> picture(1024 * 768);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 2654435761u >> 13);
  ASSERT_TRUE(window->Present(picture.data(), 2048, 1024, 768));
  const std::vector<uint32_t> first = WindowPixels();
  ASSERT_FALSE(first.empty());
  struct Case {
    platform::DisplayRect box;
    uint16_t colour;
  } cases[] = {{{10, 20, 30, 40}, 0xF800}, {{0, 0, 1024, 1}, 0x001F}, {{1023, 0, 1024, 768}, 0x07E0},
               {{500, 700, 777, 768}, 0xFFFF}};
  for (const Case& c : cases) {
    for (int y = c.box.top; y < c.box.bottom; ++y)
      for (int x = c.box.left; x < c.box.right; ++x) picture[static_cast<size_t>(y) * 1024 + x] = c.colour;
    ASSERT_TRUE(window->PresentChanged(picture.data(), 2048, 1024, 768, c.box));
    const std::vector<uint32_t> part = WindowPixels();
    ASSERT_TRUE(window->Present(picture.data(), 2048, 1024, 768));
    EXPECT_TRUE(part == WindowPixels()) << c.box.left << "," << c.box.top;
  }
  EXPECT_FALSE(first == WindowPixels());
  // Nothing changed: the window keeps what it shows.
  const std::vector<uint32_t> shown = WindowPixels();
  ASSERT_TRUE(window->PresentChanged(picture.data(), 2048, 1024, 768, {0, 0, 0, 0}));
  EXPECT_TRUE(shown == WindowPixels());
}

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
    // Full screen on a 1280 x 1024 desktop: the picture 1.25 times as large, whole, centred,
    // and a click where it shows a point finds that point.
    bool fits = window->SetMode(1024, 768, true);
    std::vector<uint16_t> picture(1024 * 768, 0x001F);
    for (int i = 0; i < 50 && fits; ++i) {
      SDL_PumpEvents();
      window->Present(picture.data(), 2048, 1024, 768);
      const platform::DisplayRect r = window->PictureRect();
      if (r.right - r.left == 1280) break;
      SDL_Delay(20);
    }
    const platform::DisplayRect r = window->PictureRect();
    if (r.left != 0 || r.top != 32 || r.right != 1280 || r.bottom != 992) {
      std::fprintf(stderr, "full screen picture at %d,%d-%d,%d\n", r.left, r.top, r.right, r.bottom);
      fits = false;
    }
    const auto centre = ClickAt(640, 512), corner = ClickAt(1279, 991);
    if (centre != std::pair{512, 384} || corner != std::pair{1023, 767}) {
      std::fprintf(stderr, "clicks land at %d,%d and %d,%d\n", centre.first, centre.second, corner.first,
                   corner.second);
      fits = false;
    }
    window.reset();
    _exit(::testing::Test::HasFailure() || !fits ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the window could not be opened or used (see the output above)";
}

}  // namespace
