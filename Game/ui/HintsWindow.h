#pragma once
// One gameplay hint at a time from the texts HINT_1, HINT_2, ..., with next, previous and
// close, and the box that decides whether the window opens by itself when a game starts.
// Where the player stopped reading is kept in the settings' hint cursor.
#include <cstdint>
#include <memory>

#include "engine/Dialog.h"

class Button;
class GenericButton;
class WidgetList;

class HintsWindow : public Dialog {
 public:
  static constexpr int32_t kWidth = 400;
  static constexpr int32_t kHeight = 200;
  // The search for a hint below the cursor starts here.
  static constexpr int32_t kHighestHint = 100;

  // Shows the hint after the cursor and joins the game screen's windows.
  HintsWindow();
  // Keeps the box's choice in the settings and saves them.
  ~HintsWindow() override;

  void ShowNext();
  void ShowPrevious();
  // 1 on close (the button or Enter); a button's answer; else the dialog's own.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  std::unique_ptr<Button> showHintsBox;
  std::unique_ptr<GenericButton> closeButton, nextButton, previousButton;
  std::unique_ptr<WidgetList> textList;
  int32_t hintNumber = 0;
  bool lastStepForward = true;

 private:
  void NewTextList();
  void PlaceControls();
};

// A hint text is usable when it is neither empty nor the text of a missing key.
bool IsUsableHint(const char* text);
// Opens the hints window when the settings ask for it at the start of a game.
void OpenHintsAtGameStart();
