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
#include <tuple>
#include <utility>
#include <vector>

#include "platform/PictureFit.h"
#include "platform/SdlMessages.h"
#include "support/Xvfb.h"

// After gtest: the X headers name a macro None.
#include <SDL_syswm.h>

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
// Both ways to the window: its own pixels (chosen where no graphics card draws) and SDL's
// renderer, as a player who names one gets it.
class PresentPaths : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam()); }
  void TearDown() override { SDL_SetHint(SDL_HINT_RENDER_DRIVER, ""); }
};

TEST_P(PresentPaths, APresentOfTheChangedPartShowsTheWholePicture) {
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

INSTANTIATE_TEST_SUITE_P(DisplayBackend, PresentPaths, ::testing::Values("", "software"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? "NamedRenderer" : "Chosen");
                         });

// Runs the check in a child process with a window on the X server; the child's exit code is the
// check's result (0 passed, 2 no window, 1 failed).
int InChildOnX(const qortest::Xvfb& server, bool (*check)(const qortest::Xvfb&)) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const bool ok = check(server);
    _exit(::testing::Test::HasFailure() || !ok ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool SameRect(const platform::DisplayRect& a, const platform::DisplayRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Presents a one-colour picture until the picture rectangle is the one expected (the display
// answers a change in its own time); false when it never is.
bool PresentUntil(platform::DisplayBackend& window, uint16_t colour, const platform::DisplayRect& expected) {
  std::vector<uint16_t> picture(1024 * 768, colour);
  platform::DisplayRect r;
  for (int i = 0; i < 100; ++i) {
    SDL_PumpEvents();
    window.Present(picture.data(), 2048, 1024, 768);
    r = window.PictureRect();
    if (SameRect(r, expected)) return true;
    SDL_Delay(20);
  }
  std::fprintf(stderr, "picture at %d,%d-%d,%d\n", r.left, r.top, r.right, r.bottom);
  return false;
}

// Full screen asked for on an X display with no window manager: nothing grants it, so the window
// keeps its size and place and shows the whole picture, where clicks find what they point at.
bool FullScreenWithoutAWindowManager(const qortest::Xvfb&) {
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    _exit(2);
  }
  ExerciseWindow(*window);
  bool ok = window->SetMode(1024, 768, true) && PresentUntil(*window, 0x001F, {0, 0, 1024, 768});
  qortest::ShownWindow shown;
  if (!qortest::ReadShownWindow(OpenWindow(), shown) || shown.width != 1024 || shown.height != 768) {
    std::fprintf(stderr, "the server shows %dx%d of the window\n", shown.width, shown.height);
    ok = false;
  } else {
    const uint32_t blue = qortest::Widened565(0x001F);
    for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 767}, {1023, 767}, {512, 384}})
      if (shown.At(x, y) != blue) {
        std::fprintf(stderr, "the screen at %d,%d of the window is %06x\n", x, y, shown.At(x, y));
        ok = false;
      }
  }
  const auto centre = ClickAt(512, 384), corner = ClickAt(1023, 767);
  if (centre != std::pair{512, 384} || corner != std::pair{1023, 767}) {
    std::fprintf(stderr, "clicks land at %d,%d and %d,%d\n", centre.first, centre.second, corner.first,
                 corner.second);
    ok = false;
  }
  window.reset();
  return ok;
}

TEST(DisplayBackend, SdlWindowUnderARealXServer) {
  qortest::Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  EXPECT_EQ(InChildOnX(server, FullScreenWithoutAWindowManager), 0)
      << "the window could not be opened or used (see the output above)";
}

// A small window manager: it takes requests for the full-screen state and gives the window the
// screen less a panel 24 pixels high at the bottom, and its old size back when asked.
[[noreturn]] void RunPanelWindowManager() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) _exit(3);
  const Window root = DefaultRootWindow(d);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  const Window self = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  XChangeProperty(d, self, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&self), 1);
  const Atom offered[] = {state, fullScreen};
  XChangeProperty(d, root, supported, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(offered),
                  2);
  XSelectInput(d, root, SubstructureNotifyMask);
  // Last, so that whoever sees the manager sees all it offers.
  XChangeProperty(d, root, check, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&self), 1);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || e.xclient.message_type != state) continue;
    const long add = e.xclient.data.l[0];
    if (static_cast<Atom>(e.xclient.data.l[1]) != fullScreen && static_cast<Atom>(e.xclient.data.l[2]) != fullScreen)
      continue;
    if (add == 1)
      XMoveResizeWindow(d, e.xclient.window, 0, 0, qortest::Xvfb::kScreenWidth, qortest::Xvfb::kScreenHeight - 24);
    else if (add == 0)
      XResizeWindow(d, e.xclient.window, 1024, 768);
    XFlush(d);
  }
}

// Full screen granted by a window manager, at the size it chooses: the picture fills what the
// window really got, whole and centred, and clicks go back through the same rectangle.
bool FullScreenAsTheWindowManagerGrantsIt(const qortest::Xvfb&) {
  const pid_t manager = fork();
  if (manager == 0) RunPanelWindowManager();
  // Its offer is up before the window asks.
  Display* d = XOpenDisplay(nullptr);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  bool up = false;
  for (int i = 0; i < 200 && !up; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    up = count == 1;
    if (data) XFree(data);
    if (!up) SDL_Delay(10);
  }
  bool ok = up;
  std::string error;
  auto window = platform::CreateSdlDisplayBackend("Qor2", 1024, 768, platform::kMasks565, &error);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    kill(manager, SIGKILL);
    _exit(2);
  }
  // 1280 x 1000: as wide as the screen, so the picture is 1280 x 960 with bars of 20 above and below.
  ok = ok && window->SetMode(1024, 768, true) && PresentUntil(*window, 0xF800, {0, 20, 1280, 980});
  qortest::ShownWindow shown;
  if (!qortest::ReadShownWindow(OpenWindow(), shown) || shown.x != 0 || shown.y != 0 || shown.width != 1280 ||
      shown.height != 1000) {
    std::fprintf(stderr, "the server shows %dx%d at %d,%d\n", shown.width, shown.height, shown.x, shown.y);
    ok = false;
  } else {
    const uint32_t red = qortest::Widened565(0xF800);
    for (const auto& [x, y, colour] : {std::tuple{640, 500, red}, {0, 20, red}, {1279, 979, red}, {640, 19, 0u},
                                       {640, 980, 0u}})
      if (shown.At(x, y) != colour) {
        std::fprintf(stderr, "the screen at %d,%d is %06x\n", x, y, shown.At(x, y));
        ok = false;
      }
  }
  const auto centre = ClickAt(640, 500), first = ClickAt(0, 20), last = ClickAt(1279, 979);
  if (centre != std::pair{512, 384} || first != std::pair{0, 0} || last != std::pair{1023, 767}) {
    std::fprintf(stderr, "clicks land at %d,%d, %d,%d and %d,%d\n", centre.first, centre.second, first.first,
                 first.second, last.first, last.second);
    ok = false;
  }
  // Back to a window of the picture's size, shown at its own size.
  ok = ok && window->SetMode(1024, 768, false) && PresentUntil(*window, 0x07E0, {0, 0, 1024, 768});
  window.reset();
  kill(manager, SIGKILL);
  waitpid(manager, nullptr, 0);
  return ok;
}

TEST(DisplayBackend, FullScreenFillsWhatTheWindowManagerGrants) {
  qortest::Xvfb server;
  if (!server.Start()) GTEST_SKIP() << "Xvfb is not available";
  EXPECT_EQ(InChildOnX(server, FullScreenAsTheWindowManagerGrantsIt), 0)
      << "the window could not be opened or used (see the output above)";
}

}  // namespace
