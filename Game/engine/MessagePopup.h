#pragma once
// The framed notice window: an optional header picture, up to eight centred rows of text
// in fixed fonts and colours, and a shield picture in both top corners. Subclasses choose
// the shield (DrawShield) and where the window is shown.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Dialog.h"

class Drawable;
class Font;
class WidgetList;

inline constexpr int32_t kPopupRowCount = 8;
inline constexpr int32_t kPopupWidth = 320;
inline constexpr int32_t kPopupMaxHeight = 736;
// The longest text part a row takes; longer parts are cut.
inline constexpr size_t kPopupPartLength = 16383;

class MessagePopup : public Dialog {
 public:
  MessagePopup();
  ~MessagePopup() override;

  virtual void Layout(uint16_t tint);

  void SetHeader(const char* path);
  void SetRowStyle(int32_t row, Font* font, uint16_t colour);
  void ReplaceRow(int32_t row, Font* font, uint16_t colour, int32_t rowWidth);
  void UpperCaseRow(int32_t row);
  // Parts separated by ';' go to rows 0 to 6; rows 3 and 5 in upper case.
  void SetRowsText(const char* text);
  // Draws the shield picture into both top corners of the background; none without a path.
  void ShowShield(const char* path);

  std::string headerPath;  // empty when there is no header picture
  std::unique_ptr<UIElement> attachment;
  std::unique_ptr<Drawable> shield;
  std::unique_ptr<WidgetList> rows[kPopupRowCount];

 protected:
  // Layout calls it once the background is made, before the rows are drawn: the place to
  // show a shield. The plain pop-up has none.
  virtual void DrawShield() {}

 private:
  static std::unique_ptr<WidgetList> MakeRow(Font* font, uint16_t colour, int32_t rowWidth);
};
