/*
 * Declares the text area and the line record it stores. The scroll state, the last click and the
 * colours are public fields, read and written directly, while the layout helpers are private. The
 * geometry derived from position, font and row count is computed once in the constructor, so
 * changing y, width or font later does not update it.
 */
#pragma once
// A list of text lines word-wrapped to a width, with an optional scroll bar, optional
// clickable lines (reporting the line clicked, highlighting the one under the mouse)
// and a title line.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TypedId.h"
#include "engine/UIElement.h"

class Button;
class CImageBase;
class DrawableList;
class Font;

struct TextLine {
  int32_t value = 0;
  TypedId id;
  bool highlighted = false;
  bool clickable = false;
  std::string text;
  std::string altText;
};

// Lines and words of wrapped text keep within this many characters.
inline constexpr size_t kWrapBufferSize = 256;

class TextArea : public UIElement {
 public:
  TextArea(int32_t x, int32_t y, int32_t width, int32_t visibleLines, const char* title, Font* titleFont, Font* font,
           const char* downBitmap, const char* upBitmap, bool registerForAnimation);
  ~TextArea() override;
  TextArea(const TextArea&) = delete;
  TextArea& operator=(const TextArea&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  void SetTarget(CImageBase* image);
  void SetOrigin(int32_t x, int32_t y);
  void AddLine(const char* text, int32_t value, bool clickable, const TypedId& id, const char* altText);
  void WrapText(const char* text, const char* prefix, bool keepScroll);

  int32_t GetClickedValue() const;
  const char* GetClickedText() const;
  const char* GetClickedAltText() const;
  TypedId GetClickedId() const;
  // The highest value firstVisible may take: 2 for 12 lines in 10 rows, and 0 when all lines fit.
  int32_t MaxFirstVisible() const { return lineCount > visibleLines ? lineCount - visibleLines : 0; }

  bool titleCentred = false;
  bool titleOnTarget = false;
  bool doubleClicked = false;
  int32_t y = 0;
  bool dragging = false;
  // Moves the buttons, the thumb and the track sideways from the right edge; positive values go
  // right.
  int32_t buttonShift = 0;
  bool visible = true;
  int32_t width = 0;
  CImageBase* target = nullptr;
  bool shown = true;
  bool linesCentred = false;
  bool clickable = false;
  bool scrollable = false;
  std::string title;
  std::vector<TextLine> lines;
  Font* titleFont = nullptr;
  Font* font = nullptr;
  std::unique_ptr<DrawableList> pictures;
  int32_t visibleLines = 0, firstVisible = 0, lineCount = 0;
  int32_t clickedLine = -1, previousClickedLine = -1, hoveredLine = -1;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // Either arrow button is null if its bitmap name was null; the thumb is created in every case.
  std::unique_ptr<Button> upButton;
  std::unique_ptr<Button> downButton;
  std::unique_ptr<Button> thumb;
  int32_t originX = 0, originY = 0;
  int32_t linePitch = 0;
  // While set, the thumb is placed at thumbY instead of at the position computed from
  // firstVisible.
  bool thumbDragged = false;
  int32_t trackLength = 0, thumbY = 0, grabOffset = 0;
  // Four characters of colour code and the closing zero.
  char linkColour[5] = "%057";
  char selectedColour[5] = "%777";
  char plainColour[5] = "%333";
  char hoverColour[5] = "%000";
  // 0 draws a track four pixels wide in shades of grey; other values draw a single light column.
  int32_t trackStyle = 0;

 private:
  void Init(const char* thumbBitmap, const char* downBitmap, const char* upBitmap);
  void PlaceScrollParts();
  int32_t ThumbYFor(int32_t first) const;
  int32_t LineAt(int32_t px, int32_t py) const;
  int32_t TitleHeight() const;
};
