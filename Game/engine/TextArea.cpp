/*
 * Keeps a list of text lines, draws a window of them below a title, and turns mouse input into
 * scrolling and line clicks. WrapText cuts a text into lines and feeds them to AddLine, which
 * switches scrolling on once they outgrow the visible rows. The parts share firstVisible: buttons,
 * wheel and thumb change it in HandleEvent, PlaceScrollParts derives the thumb's place from it,
 * and Draw and LineAt use it to match rows with lines. A click is stored in clickedLine, from
 * which the GetClicked calls answer.
 */
#include "engine/TextArea.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/PriorityList.h"
#include "engine/Button.h"
#include "engine/CImageBase.h"
#include "engine/DrawableList.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/SoundInterface.h"
#include "engine/UIEventTypes.h"

namespace {

inline constexpr const char* kThumbBitmap = "gfx\\interface\\menu\\scrollbar_bar.bmp";
inline constexpr int32_t kAnimationPriority = 8999;
// The lead character and the three after it, as in "%777".
inline constexpr size_t kColourCodeLength = 4;

bool IsColourLead(uint8_t c) { return c == '%' || c == kTextEscape; }

// The text without a leading colour code.
const char* SkipColourCode(const std::string& text) {
  if (text.size() >= kColourCodeLength && IsColourLead(static_cast<uint8_t>(text[0])))
    return text.c_str() + kColourCodeLength;
  return text.c_str();
}

}  // namespace

TextArea::TextArea(int32_t px, int32_t py, int32_t areaWidth, int32_t lineRows, const char* titleText,
                   Font* titleTextFont, Font* lineFont, const char* downBitmap, const char* upBitmap,
                   bool registerForAnimation)
    : y(py), width(areaWidth), target(backBuffer), titleFont(titleTextFont), font(lineFont),
      visibleLines(std::max(lineRows, 0)) {
  title = std::string("%777") + (titleText ? titleText : "");
  left = px;
  // Init computes right from left, so left has to be set before this call.
  Init(kThumbBitmap, downBitmap, upBitmap);
  if (registerForAnimation && AnimationList) AnimationList->Insert(this, kAnimationPriority, 0);
  pictures = std::make_unique<DrawableList>();
  trackStyle = 0;
}

TextArea::~TextArea() {
  if (AnimationList) AnimationList->RemoveValue(this);
}

void TextArea::Init(const char* thumbBitmap, const char* downBitmap, const char* upBitmap) {
  const int32_t fontHeight = font ? font->cellHeight : 0;
  // Top lies one text row below y, while bottom is counted from y itself. With y 100, a 16 pixel
  // font and 10 rows, top is 116 and bottom 270.
  top = y + fontHeight;
  right = left + width;
  bottom = y + fontHeight * visibleLines + 10;
  linePitch = fontHeight;
  const char noHotkey = static_cast<char>(-1);
  if (upBitmap) upButton = std::make_unique<Button>(upBitmap, 0, noHotkey);
  if (downBitmap) downButton = std::make_unique<Button>(downBitmap, 0, noHotkey);
  thumb = std::make_unique<Button>(thumbBitmap, 0, noHotkey);
  for (Button* b : {upButton.get(), downButton.get(), thumb.get()}) {
    if (!b) continue;
    if (b->image) b->image->hasTransparentPixels = true;
    b->SetTarget(backBuffer);
  }
  // One blank entry stands in while lineCount is 0; AddLine overwrites it with the first line and
  // appends from the second on. Count lines with lineCount, since lines.size() is 1 for an empty
  // area.
  lines.assign(1, TextLine{});
  lineCount = 0;
  firstVisible = 0;
  linesCentred = true;
  clickable = true;
  scrollable = false;
  clickedLine = previousClickedLine = hoveredLine = -1;
}

void TextArea::SetTarget(CImageBase* image) {
  target = image;
  // Init started the buttons on the back buffer, so they have to follow or they would be drawn on
  // a different image than the text.
  for (Button* b : {upButton.get(), downButton.get(), thumb.get()})
    if (b) b->SetTarget(image);
}

void TextArea::SetOrigin(int32_t px, int32_t py) {
  originX = px;
  originY = py;
}

void TextArea::AddLine(const char* text, int32_t value, bool lineClickable, const TypedId& id, const char* altText) {
  TextLine line;
  line.value = value;
  line.id = id;
  line.clickable = lineClickable;
  line.text = text ? text : "";
  // Without an alternative text the line's own text serves, so GetClickedAltText still has
  // something to return.
  line.altText = altText ? altText : line.text;
  if (lineCount == 0) lines[0] = std::move(line);
  else lines.push_back(std::move(line));
  ++lineCount;
  if (lineCount > visibleLines) {
    scrollable = true;
    // Adding a line past the visible rows jumps to the end: the 12th line in a 10 row area sets
    // firstVisible to 2.
    firstVisible = lineCount - visibleLines;
  }
}

// Splits the text greedily: word collects characters until a space moves it into line, and line
// goes to AddLine when the next word does not fit. The prefix starts every line and counts toward
// the character limit, but not toward lineWidth. The new lines are added after existing ones, and
// line clicks are switched off for the whole area.
void TextArea::WrapText(const char* text, const char* prefix, bool keepScroll) {
  clickable = false;
  linesCentred = false;
  const std::string start = prefix ? prefix : "";
  std::string line = start;
  std::string word;
  int32_t lineWidth = 0;
  int32_t wordsInLine = 0;
  auto glyph = [&](uint8_t c) { return font ? font->CharWidth(c) : 0; };
  auto emit = [&](const std::string& l) { AddLine(l.c_str(), 0, true, TypedId(), nullptr); };
  auto newLine = [&] {
    line = start;
    lineWidth = 0;
    wordsInLine = 0;
  };
  // Lines and words stay within the wrap buffers: a line that would outgrow them (a long
  // run of colour codes, which have no width) is ended early.
  auto keepBounded = [&](size_t adding) {
    // With 200 characters in line, 50 in word and 6 to add, the sum is 256 and the line is ended.
    // Whole words already in line go out first; the pending word is emitted too if the prefix and
    // the word alone are still too long.
    if (line.size() + word.size() + adding < kWrapBufferSize) return;
    if (wordsInLine > 0) {
      emit(line);
      newLine();
    }
    if (line.size() + word.size() + adding >= kWrapBufferSize) {
      emit(line + word);
      newLine();
      word.clear();
    }
  };

  const auto* p = reinterpret_cast<const uint8_t*>(text ? text : "");
  const size_t n = std::strlen(reinterpret_cast<const char*>(p));
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    // A line ends at a real line feed, at a carriage return, or at a backslash followed by the
    // letter n. For the two-character form the extra step skips the n.
    if (c == '\n' || c == '\r' || (c == '\\' && i + 1 < n && p[i + 1] == 'n')) {
      if (c == '\\') ++i;
      line += word;
      word.clear();
      emit(line);
      newLine();
    } else if (c == ' ') {
      keepBounded(1);
      line += word;
      line += ' ';
      word.clear();
      lineWidth += glyph(' ');
      ++wordsInLine;
    } else if (IsColourLead(c) || c == '\\') {
      // A colour code (or an escaped character and the three after it) has no width.
      const size_t from = c == '\\' ? i + 1 : i;
      // The count is cut at the end of the text, so an incomplete code is taken as far as it goes.
      // A backslash as the last character gives a count of 0 and is dropped.
      const size_t count = std::min<size_t>(4, n - from);
      keepBounded(count);
      word.append(reinterpret_cast<const char*>(p + from), count);
      // Stops on the last character taken, because the loop's own increment moves past it.
      i = from + count - 1;
    } else {
      keepBounded(1);
      word.push_back(static_cast<char>(c));
      lineWidth += glyph(c);
      if (lineWidth > width) {
        // The line goes out without the pending word, which opens the next line and is measured
        // again. In a 100 pixel area, a line of 50 and a word that has grown to 51 make 101, so
        // the word moves down.
        if (wordsInLine > 0) {
          emit(line);
          line = start;
          wordsInLine = 0;
          lineWidth = 0;
          for (uint8_t w : word) lineWidth += IsColourLead(w) ? 0 : glyph(w);
        } else {
          // One word wider than the area: break it at the character that overflows.
          word.pop_back();
          emit(line + word);
          newLine();
          word.assign(1, static_cast<char>(c));
          lineWidth = glyph(c);
        }
      }
    }
  }
  if (!word.empty()) {
    line += word;
    line += ' ';
  }
  // An empty text, or one ending in a line break, leaves nothing but the prefix here and adds no
  // further line.
  if (line.size() > start.size()) emit(line);
  // AddLine may have scrolled to the end. With keepScroll the view stays there; otherwise it
  // returns to the first line.
  if (!keepScroll) firstVisible = 0;
}

int32_t TextArea::TitleHeight() const { return titleFont ? titleFont->cellHeight : 0; }

int32_t TextArea::ThumbYFor(int32_t first) const {
  const int32_t upY = upButton ? upButton->y : top;
  const int32_t thumbH = thumb ? thumb->GetHeight() : 0;
  const int32_t span = lineCount - visibleLines;
  if (span <= 0) return upY + thumbH / 2;
  return upY + thumbH / 2 + first * ((trackLength * 65536) / span) / 65536;
}

// The order matters: the buttons' positions give trackLength, and ThumbYFor needs trackLength to
// place the thumb. During a drag the thumb keeps thumbY, so it can rest between the positions that
// belong to whole lines.
void TextArea::PlaceScrollParts() {
  const int32_t upW = upButton ? upButton->GetWidth() : 0;
  if (upButton) upButton->SetPosition(right - upW + buttonShift, top);
  if (downButton) downButton->SetPosition(right - downButton->GetWidth() + buttonShift, bottom + 8);
  const int32_t upY = upButton ? upButton->y : top;
  const int32_t downY = downButton ? downButton->y : bottom + 8;
  const int32_t thumbH = thumb->GetHeight();
  trackLength = downY - upY - thumbH;
  const int32_t middle = right - upW / 2 + buttonShift;
  const int32_t ty = thumbDragged ? thumbY : ThumbYFor(firstVisible);
  thumb->SetPosition(middle - thumb->GetWidth() / 2, ty);
}

int32_t TextArea::LineAt(int32_t px, int32_t py) const {
  if (px < left + originX || px >= right + originX || linePitch <= 0) return -1;
  const int32_t first = top + TitleHeight() + 10 + originY;
  if (py < first) return -1;
  const int32_t row = (py - first) / linePitch;
  if (row >= visibleLines || firstVisible + row >= lineCount) return -1;
  return firstVisible + row;
}

// The scroll parts see the event before the lines do. An event consumed on the way returns early
// and leaves hoveredLine as it was.
int TextArea::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  const int32_t px = EventX(event), py = EventY(event);

  if (scrollable) {
    PlaceScrollParts();
    if (upButton) upButton->HandleEvent(event);
    if (downButton) downButton->HandleEvent(event);
    thumb->HandleEvent(event);
    const int32_t upY = upButton ? upButton->y : top;
    const int32_t thumbH = thumb->GetHeight();
    const int32_t trackTop = upY + thumbH / 2;
    auto followThumb = [&](int32_t wanted) {
      // The upper bound may not fall below the lower one, as std::clamp requires, hence the zero
      // floor for trackLength.
      thumbY = std::clamp(wanted, trackTop, trackTop + std::max(trackLength, 0));
      thumbDragged = true;
      thumb->SetPosition(thumb->x, thumbY);
      int32_t first = 0;
      for (int32_t i = 0; i <= MaxFirstVisible(); ++i)
        if (ThumbYFor(i) <= thumbY) first = i;
      firstVisible = first;
    };
    if (type == CKQEVT_MOUSELBDOWN) {
      if (thumb->HitTest(px, py)) {
        // Remembers where the thumb was gripped, so it does not jump: gripped 10 pixels below its
        // top, it sits at 160 when the mouse reaches 170.
        grabOffset = py - thumb->y;
        return kConsumed;
      }
      const int32_t thumbW = thumb->GetWidth();
      const int32_t columnLeft = thumb->x + thumbW / 4;
      const int32_t downY = downButton ? downButton->y : bottom + 8;
      const int32_t upBottom = upY + (upButton ? upButton->GetHeight() : 0);
      // Accepts the middle half of the thumb's width: a 16 pixel thumb at x 200 takes 204 to 211.
      // The click centres the thumb on the mouse, and Press is called because the held branch
      // below asks IsDown.
      if (px >= columnLeft && px < columnLeft + thumbW / 2 && py >= upBottom && py < downY) {
        grabOffset = thumbH / 2;
        thumb->Press();
        followThumb(py - grabOffset);
        return kConsumed;
      }
    }
    if (type == CKQEVT_MOUSEWHEEL && px >= left + originX && px < right + originX && py >= top + originY &&
        py < bottom + originY) {
      firstVisible = std::clamp(firstVisible - EventField32(event, kInputParamOffset), 0, MaxFirstVisible());
      return kConsumed;
    }
    if (type == CKQEVT_MOUSELBHELD && thumb->IsDown()) {
      followThumb(GetMousePosition().y - grabOffset);
      dragging = true;
      return kConsumed;
    }
    // There is no return here, so the release that ends a drag can still count as a click on a
    // line below.
    if (type == CKQEVT_MOUSELBUP || type == CKQEVT_KEYUP) {
      dragging = false;
      thumbDragged = false;
      thumb->Release();
    }
    // Tested for whatever event gets this far, so a firing button scrolls by one line per event,
    // not per unit of time.
    if (upButton && upButton->firing) firstVisible = std::max(firstVisible - 1, 0);
    if (downButton && downButton->firing) firstVisible = std::min(firstVisible + 1, MaxFirstVisible());
  }

  if (clickable && lineCount > 0 && (type == CKQEVT_MOUSELBUP || type == CKQEVT_MOUSELBDOUBLECLICK)) {
    const int32_t line = LineAt(px, py);
    if (line >= 0 && lines[static_cast<size_t>(line)].clickable) {
      doubleClicked = type == CKQEVT_MOUSELBDOUBLECLICK;
      PlaySoundEffect(kButtonPressSound);
      previousClickedLine = clickedLine;
      clickedLine = line;
      return kConsumed;
    }
  }
  const Point mouse = GetMousePosition();
  hoveredLine = LineAt(mouse.x, mouse.y);
  return kNotHandled;
}

int TextArea::Draw(uint32_t arg) {
  if (!visible || !shown) return 0;
  // The scroll bar needs a 16-bit surface because the track is written directly as pixels. On
  // other targets the track, buttons and thumb are left out, while title and lines are still
  // drawn.
  if (scrollable && target && target->surface && target->bytesPerPixel == 2) {
    PlaceScrollParts();
    const int32_t upW = upButton ? upButton->GetWidth() : 0;
    const int32_t middle = right - upW / 2 + buttonShift;
    const int32_t fromY = (upButton ? upButton->y + upButton->GetHeight() : top);
    const int32_t toY = std::min(downButton ? downButton->y : bottom + 8, target->height);
    const uint16_t style0[4] = {RgbTo16(255, 255, 255), RgbTo16(78, 78, 78), RgbTo16(162, 162, 162),
                                RgbTo16(35, 35, 35)};
    const uint16_t style1 = RgbTo16(255, 255, 222);
    uint8_t* base = target->Lock();
    // Rows are clipped to the target, and a null pointer from Lock skips the loop.
    for (int32_t row = std::max(fromY, 0); base && row < toY; ++row) {
      auto* line = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(row) * target->pitch);
      if (trackStyle == 0) {
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t col = middle - 2 + k;
          if (col >= 0 && col < target->width) line[col] = style0[k];
        }
      } else if (middle >= 0 && middle < target->width) {
        line[middle] = style1;
      }
    }
    target->Unlock();
    if (upButton) upButton->Draw(arg);
    if (downButton) downButton->Draw(arg);
    thumb->Draw(arg);
  }

  // Despite its name, titleOnTarget moves centred lines as well as the title, since both use
  // centreX.
  const int32_t centreX = titleOnTarget && target ? target->width / 2 : (left + right) / 2;
  if (titleFont) {
    const std::string shownTitle = "%000" + title;
    if (titleCentred) titleFont->DrawTextCentered(shownTitle.c_str(), centreX, top, target, 0xFFFF);
    else titleFont->DrawText(shownTitle.c_str(), left, top, target, 0xFFFF);
  }
  if (!font) return 0;
  const uint16_t white = RgbTo16(255, 255, 255);
  for (int32_t i = 0; i < visibleLines && firstVisible + i < lineCount; ++i) {
    const int32_t index = firstVisible + i;
    const TextLine& line = lines[static_cast<size_t>(index)];
    std::string shownLine;
    // A highlighted line loses its own leading colour code, which would otherwise follow "%777".
    // Other lines keep theirs behind the default colour.
    if (clickable && line.clickable && (index == clickedLine || index == hoveredLine))
      shownLine = std::string("%777") + SkipColourCode(line.text);
    else if (clickable && line.clickable)
      shownLine = linkColour + line.text;
    else
      shownLine = plainColour + line.text;
    // This has to agree with the row arithmetic in LineAt, or clicks would pick a different line
    // than the one drawn there. LineAt also adds the origin, because it works on mouse positions.
    const int32_t ly = top + TitleHeight() + 10 + i * linePitch;
    if (linesCentred) font->DrawTextCentered(shownLine.c_str(), centreX, ly, target, white);
    else font->DrawText(shownLine.c_str(), left, ly, target, white);
  }
  return 0;
}

// Returns 0 when no line was clicked, which a clicked line holding the value 0 returns too.
int32_t TextArea::GetClickedValue() const {
  return clickedLine >= 0 && clickedLine < lineCount ? lines[static_cast<size_t>(clickedLine)].value : 0;
}

// The pointer leads into the stored line, so it must not be kept across AddLine, which can move
// the lines. It is null when no line was clicked.
const char* TextArea::GetClickedText() const {
  return clickedLine >= 0 && clickedLine < lineCount ? lines[static_cast<size_t>(clickedLine)].text.c_str() : nullptr;
}

const char* TextArea::GetClickedAltText() const {
  return clickedLine >= 0 && clickedLine < lineCount ? lines[static_cast<size_t>(clickedLine)].altText.c_str()
                                                      : nullptr;
}

TypedId TextArea::GetClickedId() const {
  return clickedLine >= 0 && clickedLine < lineCount ? lines[static_cast<size_t>(clickedLine)].id : TypedId();
}
