#pragma once
// The end of a game in the front end: the summary screen (8) for the winning side and the
// end-of-game screen (9) for every other end. Both show the end-game picture, the text of
// how the game ended (unless a scripted event decided it) and an OK button back to the
// main menu.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/UIElement.h"
#include "shell/FrontEndScreen.h"

class Button;
class Drawable;
class ProgressBar;

// The full-screen picture of the end: the deciding scripted event with its country's shield,
// or the three alliances' victory points as bars under the winning side's picture.
class EndGamePicture : public UIElement {
 public:
  // The deciding object is the winner id the session receiver kept; the end code chooses
  // the picture otherwise.
  EndGamePicture(uint32_t endCode);
  ~EndGamePicture() override;

  int Update(CKQEvent* /*event*/) { return 0; }
  int Draw(uint32_t arg) override;

  // The picture of an end code: 0-1 quit, 3-4 axis, 5-6 allies, 7-8 comintern, else none.
  static const char* PicturePath(uint32_t endCode);
  // The bar's share of the total, 0..100; 0 for a total of 0.
  static int32_t Percentage(int32_t points, int32_t total);

  int32_t axisPoints = 0, alliesPoints = 0, cominternPoints = 0, totalPoints = 0;
  std::unique_ptr<Drawable> picture;
  std::string eventName;
  std::string eventDescription;
  uint8_t eventMode = 0;
  std::unique_ptr<Drawable> axisLedger, alliesLedger, cominternLedger;
  std::unique_ptr<Drawable> shield;
  std::unique_ptr<ProgressBar> bar;
};

class EndScreenBase : public FrontEndScreen {
 public:
  explicit EndScreenBase(const char* backgroundPath);
  ~EndScreenBase() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetNextScreen() override { return kMainMenuScreenId; }

  void SetText(const char* text) { endText = text ? text : ""; }
  // The picture of the game just ended; the country is not used.
  void SetCountry(uint32_t country);

  std::unique_ptr<Button> okButton;
  std::string endText;
  std::unique_ptr<EndGamePicture> picture;
};

class EndOfGameSummaryScreen : public EndScreenBase {
 public:
  static constexpr int32_t kScreenId = 8;
  using EndScreenBase::EndScreenBase;
  int32_t GetScreenId() override { return kScreenId; }
};

class EndOfGameScreen : public EndScreenBase {
 public:
  static constexpr int32_t kScreenId = 9;
  using EndScreenBase::EndScreenBase;
  int32_t GetScreenId() override { return kScreenId; }
};
