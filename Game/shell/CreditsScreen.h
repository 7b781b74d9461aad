#pragma once
// The credits (screen 12): the rows of db\credits.txt scrolling up one pixel a frame,
// over and over, until a click or a key ends the screen.
#include <cstdint>
#include <memory>

#include "shell/FrontEndScreen.h"

class Drawable;
class TextLabel;
class Widget;
class WidgetList;

class CreditsScreen : public FrontEndScreen {
 public:
  static constexpr int32_t kWindowRows = 55;
  static constexpr int32_t kRowWidth = 620;
  static constexpr int32_t kFontCount = 9;
  // Fonts a line may choose with '#' and a digit.
  static const char* const CreditFontTable[kFontCount];

  explicit CreditsScreen(const char* backgroundPath);
  ~CreditsScreen() override;

  int Update(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetScreenId() override { return kCreditsScreenId; }
  // It always finishes backwards.
  int32_t GetNextScreen() override { return 0; }

  // The rows read from the file, in order; never drawn as a list.
  std::unique_ptr<WidgetList> rows;
  Font* defaultFont = nullptr;
  // The rows on screen, top to bottom.
  Widget* window[kWindowRows] = {};
  std::unique_ptr<TextLabel> blankRow;
  uint32_t pixelsLeft = 0;
  int32_t nextRow = 0;
  std::unique_ptr<Drawable> topPicture;
  std::unique_ptr<Drawable> bottomPicture;
  std::unique_ptr<Drawable> pagePicture;
  std::unique_ptr<Drawable> logoPicture;

 private:
  void ReadCredits();
  void AddLine(const char* line);
  void ScrollOneRow();
  Widget* RowAt(int32_t index) const;
};
