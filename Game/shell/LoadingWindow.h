#pragma once
// The progress bar and line of text shown across the bottom of the screen while the
// program starts and while a game loads, when the main loop does not run. It draws
// straight into the back buffer and presents the bottom strip at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/UIElement.h"

class ProgressBar;

class LoadingWindow : public UIElement {
 public:
  // Rows at the bottom of the screen that the window draws over.
  static constexpr int32_t kStripRows = 250;

  LoadingWindow();
  ~LoadingWindow() override;

  // Keeps the bottom strip of the back buffer as it is now and makes the bar.
  void Open();
  void SetText(const char* newText);
  int Draw(uint32_t arg) override;

  std::vector<uint16_t> savedStrip;
  std::optional<std::string> text;
  int32_t progress = 0;
  uint8_t showText = 1;
  std::unique_ptr<ProgressBar> bar;

 private:
  int32_t stripWidth_ = 0, stripHeight_ = 0;
};

// The window of the game being started while it loads; none otherwise.
extern LoadingWindow* GameLoadingWindow;

// The scenario reader moves GameLoadingWindow on as it reads the countries.
void InstallLoadingWindowProgress();
void RemoveLoadingWindowProgress();
