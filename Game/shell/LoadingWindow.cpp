/*
 * Draws the loading bar and its caption over a saved copy of the bottom screen rows, so that a
 * redraw starts from the clean background and does not pile text on text. Open has to come before
 * Draw: it takes the copy and makes the bar, and without it Draw shows just the caption. The two
 * functions at the end hook the global window into the scenario loading, where a report stores the
 * new value and text and is drawn at once.
 */
#include "shell/LoadingWindow.h"

#include <algorithm>
#include <cstring>

#include "scenario/ScenarioReader.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "shell/ProgressBar.h"

LoadingWindow* GameLoadingWindow = nullptr;

LoadingWindow::LoadingWindow() = default;

LoadingWindow::~LoadingWindow() = default;

void LoadingWindow::Open() {
  savedStrip.clear();
  stripWidth_ = stripHeight_ = 0;
  CImage* screen = backBuffer;
  // Other pixel formats are not saved: the strip then stays empty and Draw restores nothing.
  if (screen && screen->bytesPerPixel == 2) {
    const int32_t w = screen->width, h = screen->height;
    const int32_t rows = std::min(kStripRows, h);
    if (uint8_t* base = screen->Lock()) {
      savedStrip.resize(static_cast<size_t>(w) * rows);
      // The pitch counts bytes while the copy is packed in pixels. With h = 768 and 250 rows, copy
      // row 0 is screen row 518.
      for (int32_t r = 0; r < rows; ++r)
        std::memcpy(&savedStrip[static_cast<size_t>(r) * w], base + static_cast<size_t>(h - rows + r) * screen->pitch,
                    static_cast<size_t>(w) * 2);
      screen->Unlock();
      stripWidth_ = w;
      stripHeight_ = rows;
    }
  }
  const int32_t w = GetScreenWidth();
  if (w == 1280) {
    bar = std::make_unique<ProgressBar>(100, 1280, 26, 101, 0);
    bar->height = 5;
  } else if (w == 1024) {
    bar = std::make_unique<ProgressBar>(100, 1024, 255, 255, 255);
    bar->height = 4;
    bar->solid = 1;
  } else {
    bar = std::make_unique<ProgressBar>(100, 800, 26, 101, 0);
    bar->height = 3;
  }
  bar->framed = 0;
  bar->labelled = 0;
}

void LoadingWindow::SetText(const char* newText) {
  if (newText) text = newText;
  else text.reset();
}

int LoadingWindow::Draw(uint32_t /*arg*/) {
  CImage* screen = backBuffer;
  if (!screen) return 0;
  const int32_t w = screen->width, h = screen->height;
  // The strip is put back only onto a screen of the size it was taken from.
  if (!savedStrip.empty() && stripWidth_ == w && stripHeight_ <= h) {
    if (uint8_t* base = screen->Lock()) {
      for (int32_t r = 0; r < stripHeight_; ++r)
        std::memcpy(base + static_cast<size_t>(h - stripHeight_ + r) * screen->pitch,
                    &savedStrip[static_cast<size_t>(r) * w], static_cast<size_t>(w) * 2);
      screen->Unlock();
    }
  }
  if (bar) {
    bar->target = screen;
    bar->x = 0;
    bar->y = w == 1280 ? 810 : w == 1024 ? 656 : 506;
    // The filled part stays within 0 to 100 even when the reported progress runs past it.
    bar->fill = std::clamp(progress, 0, 100);
    bar->value = progress;
    bar->Draw(0);
  }
  if (showText && text) {
    if (Font* font = GetFont("gfx\\fonts\\eurostilecond20bold.bmp"))
      font->DrawTextCenteredShadowed(text->c_str(), w / 2, h - 150, screen, RgbTo16(208, 232, 248));
  }
  const Rect strip{0, std::max(0, h - kStripRows), w, h - 1};
  Display::PresentRect(strip);
  Display::PresentRect(strip);
  return 0;
}

void InstallLoadingWindowProgress() {
  LoadingProgress progress;
  // Without a window this returns false and leaves the value untouched.
  progress.get = [](int32_t* value) {
    if (!GameLoadingWindow) return false;
    *value = GameLoadingWindow->progress;
    return true;
  };
  progress.show = [](int32_t value, const char* text) {
    if (!GameLoadingWindow) return;
    GameLoadingWindow->progress = value;
    GameLoadingWindow->SetText(text);
    if (Display::backBuffer) GameLoadingWindow->Draw(0);
  };
  InstallLoadingProgress(progress);
}

// An empty set of hooks replaces the lambdas above.
void RemoveLoadingWindowProgress() { InstallLoadingProgress({}); }
