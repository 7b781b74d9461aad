#pragma once
// A private X server (Xvfb, 1280 x 1024, no window manager) for one test, and what it shows of
// the program's window, read back from the server itself. Tests that open a window on it run in
// a child process: the X11 driver's libraries keep memory past the window's end that the leak
// check would count.
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qortest {

class Xvfb {
 public:
  static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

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

// A window as the X server shows it: its place on the screen, its size, and the screen's pixels
// over it (0x00RRGGBB, row by row; the part off the screen is left out of the size).
struct ShownWindow {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int px, int py) const { return pixels[static_cast<size_t>(py) * width + px]; }
};

// What the server shows of the SDL window; false when it is not on an X server. (Xvfb.cpp: the X
// headers' names would clash with the game's own.)
bool ReadShownWindow(SDL_Window* window, ShownWindow& out);

// Presses and releases the keys of these symbols one after the other on the window, as sent
// events, with the window given the keyboard's focus first. A symbol the keyboard lacks (a dead
// key, say) is given to an unused key, as a keyboard with it would have. False when the window
// is not on an X server or no key was free.
bool PressKeys(SDL_Window* window, const std::vector<unsigned long>& symbols);

// A 5-6-5 pixel as the screen shows it at its own size (each channel widened by repeating its
// bits).
inline uint32_t Widened565(uint16_t p) {
  const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

}  // namespace qortest
