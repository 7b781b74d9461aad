#pragma once
// The framed notice windows of the game: an optional header picture, up to eight centred
// rows of text in fixed fonts and colours, and a country's shield in both top corners.
// A pausing pop-up holds a single-player game paused while it is open; a picture pop-up
// carries a row of picture buttons that its subclasses answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/List.h"
#include "engine/Dialog.h"

class Button;
class Country;
class Drawable;
class DrawableList;
class Font;
class WidgetList;

inline constexpr int32_t kPopupRowCount = 8;
inline constexpr int32_t kPopupWidth = 320;
inline constexpr int32_t kPopupMaxHeight = 736;
// The longest text part a row takes; longer parts are cut.
inline constexpr size_t kPopupPartLength = 16383;

class MessagePopup : public Dialog {
 public:
  // Appended to the game screen's windows when append is set, else put at their head.
  MessagePopup(Country* country, bool append);
  ~MessagePopup() override;

  virtual void Layout(uint16_t tint);
  virtual void SetShield(Country* country);

  void SetHeader(const char* path);
  void SetRowStyle(int32_t row, Font* font, uint16_t colour);
  void ReplaceRow(int32_t row, Font* font, uint16_t colour, int32_t rowWidth);
  void UpperCaseRow(int32_t row);
  // Parts separated by ';' go to rows 0 to 6; rows 3 and 5 in upper case.
  void SetRowsText(const char* text);

  std::string headerPath;  // empty when there is no header picture
  UIElement* attachment = nullptr;
  Drawable* shield = nullptr;
  Country* shieldCountry = nullptr;
  WidgetList* rows[kPopupRowCount] = {};

 private:
  static WidgetList* MakeRow(Font* font, uint16_t colour, int32_t rowWidth);
};

class PausingPopup : public MessagePopup {
 public:
  PausingPopup(int32_t messageType, Country* country);
  ~PausingPopup() override;

  int32_t messageType = 0;
  // Set when this pop-up took a pause; only such a pop-up gives one back.
  bool holdsPause = false;
};

class PicturePopup : public MessagePopup {
 public:
  PicturePopup(uint8_t flag, Country* country);
  ~PicturePopup() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;

  virtual void LayoutDefault() { Layout(0); }
  virtual int OnPictureClicked(int32_t /*value*/) { return 0; }
  virtual bool IsPictureSelected(int32_t /*value*/) { return false; }
  virtual const char* GetPictureTooltip(int32_t /*value*/) { return nullptr; }
  // The pictures' heights with 4 pixels each.
  virtual int32_t PicturesHeight();
  virtual int32_t PicturesHeightWithText() { return PicturesHeight() + 120; }

  // Hit-tested by rectangle from now on.
  void AddPicture(Button* button);

  DrawableList* pictureList = nullptr;
  uint8_t flag = 0;
};

// Appends the names of the listed countries to out as running text ("A, B and C"), leaving
// out the two excepted ones and countries no longer in play. Never writes more than
// outSize bytes, terminator included. True when the list holds either excepted country.
bool JoinCountryNames(char* out, size_t outSize, const List<uint32_t>& countries, uint32_t exceptA,
                      uint32_t exceptB);
