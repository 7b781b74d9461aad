/*
 * Implements the shared widget geometry and the two text items. A label fits its text to its width
 * once, at construction, and both kinds draw through DrawShown, which picks the font routine; they
 * differ in how they choose the colour.
 */
#include "engine/Widget.h"

#include <cstdio>
#include <cstring>

#include "engine/CImage.h"
#include "engine/Font.h"
#include "engine/WindowHost.h"

bool TakeHoverToken() {
  WindowHost* host = GetWindowHost();
  return host ? host->TakeHoverToken() : true;
}

Widget::Widget() { destination = backBuffer; }

// At x = 10 and width 20 the columns 11 to 29 hit. The base size of 0 by 0 can never be hit.
bool Widget::HitTest(int32_t px, int32_t py) {
  return x < px && px < x + GetWidth() && y < py && py < y + GetHeight();
}

void Widget::SetPosition(int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
}

void Widget::DrawMidLine() { DrawMidLineTo(GetWidth()); }

// Draws only when the destination is a CImage, and leaves that image's pen colour changed.
void Widget::DrawMidLineTo(int32_t length) {
  auto* image = dynamic_cast<CImage*>(destination);
  if (!image) return;
  image->penColor = colour;
  const int32_t lineY = y + GetHeight() / 2;
  image->DrawLine(x, lineY, x + length, lineY);
}

TextLabel::TextLabel(Font* labelFont, const char* text, int32_t width, uint16_t textColour, bool isCentred,
                     bool isShadowed)
    : shadowed(isShadowed), font(labelFont), maxWidth(width), centred(isCentred) {
  colour = textColour;
  if (!text) text = "";
  height = font ? font->cellHeight : 0;
  std::snprintf(fullText, sizeof fullText, "%s", text);
  if (!font) {
    std::snprintf(shownText, sizeof shownText, "%s", text);
    return;
  }
  // The cut text is not refitted later, so a new font or maxWidth does not change shownText.
  font->FitToWidth(text, maxWidth, shownText, sizeof shownText);
}

void TextLabel::DrawShown(uint16_t drawColour, int32_t centreX) {
  if (!font) return;
  if (!shadowed) font->DrawText(shownText, x, y, destination, drawColour);
  else if (centred) font->DrawTextCenteredShadowed(shownText, centreX, y, destination, drawColour);
  else font->DrawTextShadowed(shownText, x, y, destination, drawColour);
}

int TextLabel::Draw(uint32_t /*arg*/) {
  DrawShown(colour, x + maxWidth / 2);
  return 0;
}

SelectableTextLabel::SelectableTextLabel(Font* labelFont, const char* text, int32_t width, int32_t itemValue,
                                         const TypedId& itemObject)
    : TextLabel(labelFont, text, width, 0, false, true), value(itemValue), object(itemObject) {
  highlightColour = RgbTo16(255, 255, 255);
}

int SelectableTextLabel::Draw(uint32_t /*arg*/) {
  uint16_t c = highlighted ? highlightColour : colour;
  // Disabled is tested last, so grey wins over the highlight. Items start disabled until the owner
  // sets enabled.
  if (!enabled) c = RgbTo16(127, 127, 127);
  DrawShown(c, x);
  return 0;
}
