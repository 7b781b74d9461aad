/*
 * Edits one line of text in a fixed, zero-filled buffer and draws the part around the caret. A
 * mouse release sets or drops the focus, key events reach HandleKey while focused, and ticks blink
 * the caret. Editing keeps caret within the text and firstVisible at or before caret; Scroll moves
 * firstVisible forward until the caret fits the field, and Draw starts from there.
 */
#include "engine/TextInput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ChangeCount.h"
#include "engine/CImageBase.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"

namespace {

inline constexpr int32_t kBlinkTicks = 10;
inline constexpr int32_t kKeyBackspace = 8;
inline constexpr int32_t kKeyLineFeed = 10;
inline constexpr int32_t kKeyEnter = 13;
inline constexpr int32_t kKeyTab = 267;

bool IsIgnoredKey(int32_t code) {
  switch (code) {
    case 1: case 2: case 5: case 9: case 14: case 18: case 27:
    case '"': case '%': case '\\': case '|':
    // 167 and -89 are the same byte read as unsigned and as signed: 167 - 256 = -89.
    case 167: case -89: case kKeyTab:
      return true;
    default:
      return false;
  }
}

bool IsFileNameSeparator(int32_t code) {
  return code == ',' || code == '.' || code == '/' || code == ':' || code == ';' || code == '\\';
}

}  // namespace

TextInput::TextInput(int32_t x, int32_t y, int32_t fieldWidth, int32_t maxLength, Font* textFont,
                     CImageBase* target, const char* initialText)
    : destination(target), font(textFont), width(fieldWidth) {
  maxLength = std::max(maxLength, 0);
  // A maxLength of 20 gives a capacity of 22 and 24 bytes of storage. Editing stops at capacity -
  // 2, which is 20 characters, so a closing zero remains behind the text.
  capacity = maxLength + 2;
  text = std::make_unique<char[]>(static_cast<size_t>(maxLength) + 4);
  std::memset(text.get(), 0, static_cast<size_t>(maxLength) + 4);
  SetPosition(x, y);
  // The caret stays at 0, in front of the initial text, until MoveCaretToEnd or a key moves it.
  if (initialText) SetText(initialText);
}

int32_t TextInput::GlyphWidth(uint8_t c) const { return font ? font->CharWidth(c) : 0; }

int32_t TextInput::GetLength() const { return text ? static_cast<int32_t>(std::strlen(text.get())) : 0; }

void TextInput::SetPosition(int32_t x, int32_t y) {
  left = x;
  top = y;
  right = x + width;
  bottom = y + (font ? font->cellHeight : 0);
}

void TextInput::Clear() {
  if (text) std::memset(text.get(), 0, static_cast<size_t>(capacity));
  entered = false;
  firstVisible = 0;
  caret = 0;
}

void TextInput::SetText(const char* newText) {
  if (!text) return;
  // The buffer is cleared before the copy, so newText must not point into this field's own text.
  std::memset(text.get(), 0, static_cast<size_t>(capacity));
  if (!newText) return;
  const size_t n = std::min(std::strlen(newText), static_cast<size_t>(capacity - 2));
  std::memcpy(text.get(), newText, n);
  // The caret stays where it was, but never past the end of the new text.
  caret = std::min(caret, static_cast<int32_t>(n));
  firstVisible = std::min(firstVisible, caret);
}

void TextInput::MoveCaretToEnd() {
  caret = GetLength();
  firstVisible = 0;
  Scroll();
}

// The digits stand for blue, green and red in that order, each times 32. "%057" gives blue 0,
// green 160 and red 224. A code that is not four characters long leaves the colour unchanged.
void TextInput::SetColorCode(const char* code) {
  if (!code || std::strlen(code) != 4) return;
  const int32_t blue = (code[1] & 0x0F) * 32;
  const int32_t green = (code[2] & 0x0F) * 32;
  const int32_t red = (code[3] & 0x0F) * 32;
  colour = RgbTo16(red, green, blue);
}

// Counts one extra pixel per glyph. In a 50 pixel field with glyphs 9 wide, a caret at 8 needs 80,
// so firstVisible goes to 3, where five glyphs take exactly 50. It never moves the view back, so
// callers that want the smallest offset reset firstVisible to 0 first.
void TextInput::Scroll() {
  auto visibleWidth = [&] {
    int32_t sum = 0;
    for (int32_t i = firstVisible; i < caret; ++i) sum += GlyphWidth(ShownChar(i)) + 1;
    return sum;
  };
  while (firstVisible < caret && visibleWidth() > right - left) ++firstVisible;
}

void TextInput::HandleKey(int32_t code) {
  char* t = text.get();
  const int32_t length = GetLength();
  switch (code) {
    case kKeyHome:
      caret = 0;
      firstVisible = 0;
      return;
    case kKeyEnd:
      MoveCaretToEnd();
      return;
    case kKeyLeft:
      if (caret > 0) --caret;
      firstVisible = std::min(firstVisible, caret);
      return;
    case kKeyRight:
      if (caret < length) ++caret;
      firstVisible = 0;
      Scroll();
      return;
    case kKeyDelete:
      // The count includes the closing zero: in "abc" with the caret at 1, two bytes move down and
      // "ac" is left.
      if (caret < length) std::memmove(t + caret, t + caret + 1, static_cast<size_t>(length - caret));
      return;
    case kKeyBackspace:
      if (caret > 0) {
        --caret;
        std::memmove(t + caret, t + caret + 1, static_cast<size_t>(length - caret));
        firstVisible = std::min(firstVisible, caret);
      }
      return;
    case kKeyLineFeed:
    case kKeyEnter:
      // Enter has no effect while the caret is at the start. The flag stays up until Clear or the
      // owner lowers it.
      if (caret != 0) entered = true;
      return;
    default:
      break;
  }
  if (IsIgnoredKey(code)) return;
  // Special keys beyond the character range have no character to insert.
  if (code < 0 || code > 255) return;
  if (fileNameMode && IsFileNameSeparator(code)) return;
  if (digitsOnly && (code < '0' || code > '9')) return;
  const int32_t limit = capacity - 2;
  if (length >= limit || caret >= limit) return;
  // The closing zero is overwritten, not moved. The byte after it is zero already, because the
  // buffer starts zeroed and deleting pulls zeros down behind the text.
  std::memmove(t + caret + 1, t + caret, static_cast<size_t>(length - caret));
  t[caret] = static_cast<char>(code);
  ++caret;
  Scroll();
}

int TextInput::HandleEvent(CKQEvent* event) {
  if (!text || !event) return kNotHandled;
  switch (event->GetType()) {
    case CKQEVT_MOUSELBUP: {
      const int32_t px = EventX(event), py = EventY(event);
      if (left < px && px < right && top < py && py < bottom) {
        blinkCounter = 0;
        focused = true;
        caretShown = true;
        return kConsumed;
      }
      // A release outside drops the focus but is not consumed, so other elements can still react
      // to it.
      focused = false;
      caretShown = false;
      return kNotHandled;
    }
    case CKQEVT_KEYUP:
      if (!focused) return kNotHandled;
      HandleKey(EventKeyCode(event));
      // While focused, the field consumes every key, even one that HandleKey ignores.
      return kConsumed;
    case CKQEVT_TICK_ANIMATIONS:
      if (focused && ++blinkCounter >= kBlinkTicks) {
        caretShown = !caretShown;
        blinkCounter = 0;
        MarkChanged();
      }
      return kNotHandled;
    default:
      return kNotHandled;
  }
}

int TextInput::Draw(uint32_t /*arg*/) {
  if (!text || !destination) return 0;
  destination->Lock();
  const int32_t fieldWidth = right - left;
  std::string shown;
  int32_t sum = 0;
  int32_t caretX = 0;
  for (int32_t i = firstVisible; i < capacity && text[i]; ++i) {
    const int32_t w = GlyphWidth(ShownChar(i));
    if (sum + w >= fieldWidth) break;
    // Ends up as the right edge of the last drawn glyph before the caret, or 0 when the caret
    // stands at firstVisible.
    if (i < caret) caretX = sum + w;
    sum += w;
    shown.push_back(static_cast<char>(ShownChar(i)));
  }
  if (font) {
    if (shadowed) font->DrawTextShadowed(shown.c_str(), left, top, destination, colour);
    else font->DrawText(shown.c_str(), left, top, destination, colour);
  }
  if (focused && caretShown && destination->surface && destination->bytesPerPixel == 2) {
    const uint16_t white = RgbTo16(255, 255, 255);
    for (int32_t row = top; row <= bottom - 3; ++row) {
      if (row < 0 || row >= destination->height) continue;
      auto* line = reinterpret_cast<uint16_t*>(destination->surface + static_cast<size_t>(row) * destination->pitch);
      for (int32_t col = left + caretX; col < left + caretX + 2; ++col)
        if (col >= 0 && col < destination->width) line[col] = white;
    }
  }
  destination->Unlock();
  return 0;
}
