#pragma once
// The base of controls and list items, and the text items: a plain label that cuts a
// text too wide for it, and a selectable label that stands for a value or an object.
#include <cstdint>

#include "core/TypedId.h"
#include "engine/Rect.h"
#include "engine/UIElement.h"

class CImageBase;
class Font;

// Texts of labels and wrapped lines are kept in buffers of this size, terminator included.
inline constexpr int32_t kLabelTextSize = 256;

// Takes the hover token for a highlight: only the first element under the pointer on a
// tick highlights. The token is the window host's; without a host every element may
// highlight.
bool TakeHoverToken();

class Widget : public UIElement {
 public:
  Widget();

  virtual void SetHeight(int32_t /*h*/) {}
  virtual int32_t GetHeight() { return 0; }
  virtual int32_t GetWidth() { return 0; }
  virtual void Highlight(int32_t /*arg*/) { highlighted = true; }
  virtual void Unhighlight() { highlighted = false; }
  virtual bool IsHighlighted() { return highlighted; }
  // Inside, all four edges excluded.
  virtual bool HitTest(int32_t px, int32_t py);
  virtual bool GetFlag() { return flag; }
  virtual void SetFlag(bool b) { flag = b; }
  virtual void SetPosition(int32_t newX, int32_t newY);
  virtual int GetKind() { return 0; }
  virtual void Update() {}
  virtual const char* GetTooltip(int32_t /*px*/, int32_t /*py*/) { return nullptr; }
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }

  // A horizontal line through the middle of the widget, across its width or the given length.
  void DrawMidLine();
  void DrawMidLineTo(int32_t length);

  uint16_t colour = 0;
  int32_t x = 0, y = 0;
  CImageBase* destination = nullptr;
  bool highlighted = false;
  Rect clipRect;
  bool flag = false;
  bool current = false;
};

class TextLabel : public Widget {
 public:
  TextLabel(Font* font, const char* text, int32_t maxWidth, uint16_t colour, bool centred, bool shadowed);

  int Draw(uint32_t arg) override;
  void SetHeight(int32_t h) override { height = h; }
  int32_t GetHeight() override { return height; }
  int32_t GetWidth() override { return maxWidth; }

  bool shadowed = false;
  Font* font = nullptr;
  char shownText[kLabelTextSize] = {};
  int32_t height = 0;
  char fullText[kLabelTextSize] = {};
  int32_t maxWidth = 0;
  bool centred = false;

 protected:
  // Draws the shown text in a colour; the shadowed centred form is centred on centreX.
  void DrawShown(uint16_t drawColour, int32_t centreX);
};

class SelectableTextLabel : public TextLabel {
 public:
  SelectableTextLabel(Font* font, const char* text, int32_t maxWidth, int32_t value, const TypedId& object);

  int Draw(uint32_t arg) override;

  int32_t value = 0;
  TypedId object;
  bool enabled = false;
  uint16_t highlightColour = 0;
};
