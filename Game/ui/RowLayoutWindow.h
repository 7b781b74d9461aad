#pragma once
// The framed window of eight text rows that the scenario goal window and the end-of-game
// window share: the player's shield twice at the top, the rows one under another, row 6 the
// scrollable list of winning conditions, one button 16 pixels above the lower edge.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "engine/Dialog.h"

class Drawable;
class GenericButton;
class WidgetList;

// The row fonts of each window.
enum class RowLayoutKind { Goal, Info, End };

class RowLayoutWindow : public Dialog {
 public:
  static constexpr int32_t kRowCount = 8;
  static constexpr int32_t kRowHeightLimit = 320;
  static constexpr int32_t kWidth = 320;
  static constexpr int32_t kConditionsRow = 6;

  RowLayoutWindow(uint32_t countryIndex, RowLayoutKind kind);
  ~RowLayoutWindow() override;

  // Piece i of the text cut at ';' goes word-wrapped into row i (eight at most); the pieces
  // named in upper are upper-cased first.
  void SetRowTexts(const std::string& text, std::initializer_list<int32_t> upper);
  // The scripted events that can end the game, into row 6; NO_END_POSSIBLE when none.
  void AddWinningConditions();
  void SetShield(uint32_t country);

  // The window's height for these rows and the extra height below them, its place left of the
  // sidebar, the rows and shields drawn into the image; row 6 only when asked.
  void LayoutRows(int32_t extraHeight, bool capRows, bool drawConditions);
  // The button with the key's text, Enter its hotkey, drawing into the image.
  void MakeButton(const char* textKey);
  // The button drawn inside the image, then moved to the same place on the screen.
  void DrawButton(uint32_t arg);
  // The button's answer to the event (0 when it did not take it); clicked tells a click.
  int OfferToButton(CKQEvent* event, bool* clicked);
  // Row 6 at its screen place takes the event, for scrolling.
  int OfferToConditions(CKQEvent* event);
  // A copy of the finished image, put back before each frame's drawing.
  void SaveImage();
  void RestoreImage();

  uint32_t countryIndex = 0;
  RowLayoutKind kind;
  std::unique_ptr<WidgetList> rows[kRowCount];
  std::unique_ptr<Drawable> shield;
  std::unique_ptr<GenericButton> button;
  std::vector<uint8_t> savedImage;

 private:
  void SetRowFont(int32_t row, const char* font, uint16_t colour);
  int32_t RowHeight(int32_t row, bool capped) const;
  // The row's height past its first line; 0 for an empty row.
  int32_t HeightBeyondFirstLine(int32_t row, bool capped) const;
};

// The texts of key_HEADER and key_1, then key_2 .. key_<last> while none so far is empty, joined
// with ';'. Complete is set when all of them were present.
std::string JoinKeyTexts(const char* key, int32_t last, bool* complete = nullptr);
// The text cut at every ';', at most eight pieces.
std::vector<std::string> SplitRowTexts(const std::string& text);

// The scenario's end date as the goal texts name it: one day before the end.
GameDate GoalEndDate();
