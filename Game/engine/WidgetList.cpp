/*
 * Shows a column of owned widgets from firstVisible downwards and scrolls by whole items, never by
 * pixels. Scrolling moves firstVisible and then places the thumb from the height of the items
 * above it. HandleEvent passes an event to the tooltip owner, the scroll bar and the visible items
 * in that order, stopping at the first nonzero answer, while Draw gives the items the positions
 * that hit tests rely on. Text is added by wrapping it into one label per line.
 */
#include "engine/WidgetList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/Button.h"
#include "engine/CImageBase.h"
#include "engine/Font.h"
#include "engine/Input.h"

namespace {

struct ListStyle {
  const char* up;
  const char* down;
  const char* thumb;
};

// Any style outside 1 to 4 gets the default bitmaps; StyleColours uses the same numbers, so a new
// style needs a case in both.
ListStyle StyleBitmaps(int32_t style) {
  switch (style) {
    case 1:
      return {"GFX\\interface\\menu\\scrollbar_top.bmp", "GFX\\interface\\menu\\scrollbar_bottom.bmp",
              "GFX\\interface\\menu\\scrollbar_bar.bmp"};
    case 2:
      return {"GFX\\interface\\frontend\\scrollbar_top.bmp", "GFX\\interface\\frontend\\scrollbar_bottom.bmp",
              "GFX\\interface\\frontend\\scrollbar_bar.bmp"};
    case 3:
      return {"gfx\\interface\\eyr\\scrollbar_dark_pilupp.bmp", "gfx\\interface\\eyr\\scrollbar_dark_pilner.bmp",
              "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp"};
    case 4:
      return {"gfx\\empty.bmp", "gfx\\empty.bmp", "gfx\\empty.bmp"};
    default:
      return {"gfx\\interface\\btn_pil_up.bmp", "gfx\\interface\\btn_pil_down.bmp", "gfx\\interface\\btn_slider.bmp"};
  }
}

void StyleColours(int32_t style, uint16_t out[10]) {
  // Pure green marks a column as unpainted. It is converted like the other colours, so PaintTrack
  // can compare the 16-bit values.
  const uint16_t none = RgbTo16(0, 255, 0);
  std::fill(out, out + 10, none);
  switch (style) {
    case 1:
    case 2:
      out[1] = RgbTo16(255, 255, 222);
      break;
    case 3:
      out[0] = RgbTo16(247, 251, 255);
      break;
    case 4:
      break;
    default: {
      static constexpr int32_t kParchment[10][3] = {{0, 255, 0},       {0, 0, 0},       {230, 210, 157},
                                                    {0, 0, 0},         {241, 232, 205}, {181, 166, 127},
                                                    {181, 166, 127},   {0, 0, 0},       {230, 210, 157},
                                                    {0, 0, 0}};
      for (int i = 0; i < 10; ++i) out[i] = RgbTo16(kParchment[i][0], kParchment[i][1], kParchment[i][2]);
      break;
    }
  }
}

// Copies at most what fits a label buffer, terminator included.
void AppendBounded(char* buffer, size_t& length, const char* text, size_t count) {
  // The length must not exceed 255 on entry, or this unsigned subtraction wraps. At 255 the room
  // is 0 and nothing is added.
  const size_t room = kLabelTextSize - 1 - length;
  const size_t n = std::min(count, room);
  std::memcpy(buffer + length, text, n);
  length += n;
  buffer[length] = '\0';
}

}  // namespace

WidgetList::WidgetList(int32_t listWidth, int32_t listHeight, int32_t style, int32_t limit)
    : height(listHeight), width(listWidth), itemLimit(limit) {
  colors = std::make_unique<WidgetListColors>();
  StyleColours(style, colors->colours);
  const ListStyle bitmaps = StyleBitmaps(style);
  upButton = std::make_unique<Button>(bitmaps.up, 0, static_cast<char>(-1));
  downButton = std::make_unique<Button>(bitmaps.down, 0, static_cast<char>(-1));
  thumb = std::make_unique<Button>(bitmaps.thumb, 0, static_cast<char>(-1));
  destination = backBuffer;
  upButton->SetTarget(backBuffer);
  downButton->SetTarget(backBuffer);
  thumb->SetTarget(backBuffer);
  font = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  // The layout reads the button sizes and the colours, so it comes after all of them exist. The
  // bar starts at x + width, just right of the items.
  LayOut(x + width + upButton->GetWidth());
}

WidgetList::~WidgetList() {
  // The nodes are still read after their values are deleted, so only the widgets are freed here.
  for (Node* n = head; n; n = n->next) delete n->value;
}

void WidgetList::LayOut(int32_t right) {
  scrollBarRight = right;
  upButton->SetPosition(right - upButton->GetWidth(), y);
  downButton->SetPosition(right - downButton->GetWidth(), y + height - downButton->GetHeight());
  // The ten painted columns run from trackX - 4 to trackX + 5: a 16-wide button at 100 gives
  // trackX 106 and columns 102 to 111.
  colors->trackX = upButton->x + upButton->GetWidth() / 2 - 2;
  colors->trackTop = upButton->y + upButton->GetHeight();
  colors->trackLength = downButton->y - colors->trackTop;
  PlaceThumb();
}

int32_t WidgetList::ThumbRange() const { return colors->trackLength - thumb->GetHeight(); }

void WidgetList::PlaceThumb() {
  // With a track of 150, a thumb of 30 and a fraction of 0.5, the thumb lies 0.5 * 120 = 60 below
  // the track's top.
  const int32_t thumbY = colors->trackTop + static_cast<int32_t>(GetScrollFraction() * ThumbRange());
  thumb->SetPosition(scrollBarRight - thumb->GetWidth(), thumbY);
}

void WidgetList::SelectItem(Widget* item) { SetCurrentItem(item); }

void WidgetList::SetPosition(int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
  // Recomputes the bar from the list's own edge, which discards an earlier ShiftScrollBar.
  LayOut(x + width + upButton->GetWidth());
}

// The flag on the item and the pointer here change together, so at most one item is marked through
// this list. The old item must still be alive.
void WidgetList::SetCurrentItem(Widget* item) {
  if (currentItem) currentItem->current = false;
  currentItem = item;
  if (currentItem) currentItem->current = true;
}

const char* WidgetList::GetTooltip(int32_t px, int32_t py) {
  if (tooltipOwner)
    if (const char* text = tooltipOwner->GetTooltip(px, py)) return text;
  // An owner without a text falls through to the items. The first item hit inside the band
  // decides, even if its answer is null.
  for (Node* n = head; n; n = n->next)
    if (n->value->y >= y && n->value->y < y + height && n->value->HitTest(px, py)) return n->value->GetTooltip(px, py);
  return nullptr;
}

const char* WidgetList::GetTooltipDetail(int32_t px, int32_t py) {
  if (tooltipOwner)
    if (const char* text = tooltipOwner->GetTooltipDetail(px, py)) return text;
  for (Node* n = head; n; n = n->next)
    if (n->value->y >= y && n->value->y < y + height && n->value->HitTest(px, py))
      return n->value->GetTooltipDetail(px, py);
  return nullptr;
}

void WidgetList::SetDestination(CImageBase* image) {
  destination = image;
  upButton->SetTarget(image);
  downButton->SetTarget(image);
  thumb->SetTarget(image);
  // Reaches only the items already in the list; AddTextItem and the wrapped lines copy the
  // destination when they are made.
  for (Node* n = head; n; n = n->next) n->value->destination = image;
}

bool WidgetList::RemoveAndDelete(Widget* item) {
  if (!item || !Remove(item)) return false;
  if (item == tooltipOwner) tooltipOwner = nullptr;
  if (item == currentItem) currentItem = nullptr;
  delete item;
  return true;
}

void WidgetList::DeleteItems() {
  for (Node* n = head; n; n = n->next) delete n->value;
  RemoveAll();
  // Assigned directly, because SetCurrentItem would write to the item that has just been deleted.
  currentItem = nullptr;
  firstVisible = nullptr;
  tooltipOwner = nullptr;
}

void WidgetList::ScrollToTop() {
  firstVisible = head;
  tooltipOwner = nullptr;
}

void WidgetList::SetFirstVisible(Node* node) {
  if (!node) return;
  firstVisible = node;
  FillView();
  PlaceThumb();
}

void WidgetList::ReleaseTooltipOwner() {
  if (tooltipOwner) tooltipOwner->Update();
  tooltipOwner = nullptr;
}

void WidgetList::GrowItems(int32_t dh) {
  // Has an effect only on widgets that override SetHeight, since the base version ignores it.
  for (Node* n = head; n; n = n->next) n->value->SetHeight(n->value->GetHeight() + dh);
}

void WidgetList::ShiftScrollBar(int32_t dx) { LayOut(scrollBarRight + dx); }

bool WidgetList::HitTest(int32_t px, int32_t py) const {
  return px - x >= 0 && px - x < width && py - y >= 0 && py - y < height;
}

bool WidgetList::HitTestItems(int32_t px, int32_t py) {
  if (!HitTest(px, py)) return false;
  for (Node* n = head; n; n = n->next)
    if (n->value->HitTest(px, py)) return true;
  return false;
}

int32_t WidgetList::GetTotalHeight() const {
  int32_t total = 0;
  for (Node* n = head; n; n = n->next) total += n->value->GetHeight();
  return total;
}

// The height of the items above the view over the height that does not fit: five items of 40 in a
// band of 100 with two above give 80 / 100 = 0.8.
double WidgetList::GetScrollFraction() const {
  const int32_t scrollable = GetTotalHeight() - height;
  if (scrollable <= 0) return 0;
  int32_t before = 0;
  for (Node* n = head; n && n != firstVisible; n = n->next) before += n->value->GetHeight();
  return static_cast<double>(before) / scrollable;
}

// Asks whether an item starts at or below the bottom edge; one that is merely cut by it does not
// count. In a band of 100, three items of 40 do not overflow, but a fourth would start at 120 and
// does.
bool WidgetList::Overflows() const {
  int32_t sum = 0;
  for (Node* n = firstVisible; n; n = n->next) {
    if (sum >= height) return true;
    sum += n->value->GetHeight();
  }
  return false;
}

void WidgetList::ScrollUp() {
  if (firstVisible && firstVisible->prev) firstVisible = firstVisible->prev;
  PlaceThumb();
}

// Finds the item that contains the given distance from the top of the list. With items of 40 a
// target of 60 leaves 20, then -20, so the second item becomes the first visible. A target past
// the end changes nothing.
void WidgetList::SnapTo(int32_t target) {
  if (target <= 0) return;
  int32_t remainder = target;
  for (Node* n = head; n; n = n->next) {
    remainder -= n->value->GetHeight();
    if (remainder < 0) {
      firstVisible = n;
      return;
    }
  }
}

void WidgetList::ScrollDown() {
  // One item further while others still start below the band; otherwise the view is fitted to the
  // end of the list.
  if (Overflows()) {
    if (firstVisible) firstVisible = firstVisible->next;
  } else {
    SnapTo(GetTotalHeight() - height);
  }
  PlaceThumb();
}

void WidgetList::ScrollToFraction(double fraction) {
  SnapTo(static_cast<int32_t>(std::trunc(fraction * (GetTotalHeight() - height))));
  PlaceThumb();
}

void WidgetList::FillView() {
  // Moves back until one item too many is below, then one step forward. With five items of 40 in a
  // band of 100 and only the last shown, it goes back to the second, which overflows, and settles
  // on the third.
  if (Overflows() || !IsScrolled()) return;
  while (IsScrolled() && !Overflows()) ScrollUp();
  if (Overflows()) ScrollDown();
}

void WidgetList::PaintTrack() {
  if (!destination) return;
  uint8_t* base = destination->Lock();
  if (!base) return;
  if (destination->bytesPerPixel == 2) {
    const uint16_t none = RgbTo16(0, 255, 0);
    // Rows and columns are clipped to the surface, as a list may lie partly outside it.
    const int32_t lastRow = std::min({colors->trackTop + colors->trackLength, GetScreenHeight(), destination->height});
    for (int32_t row = std::max(colors->trackTop, 0); row < lastRow; ++row) {
      auto* line = reinterpret_cast<uint16_t*>(base + static_cast<size_t>(row) * destination->pitch);
      for (int32_t i = 0; i < 10; ++i) {
        const int32_t col = colors->trackX - 4 + i;
        if (colors->colours[i] != none && col >= 0 && col < destination->width) line[col] = colors->colours[i];
      }
    }
  }
  destination->Unlock();
}

int WidgetList::Draw(uint32_t arg) {
  // A list scrolled to its end no longer overflows but still needs its bar, hence both tests.
  if (IsScrolled() || Overflows()) {
    upButton->Draw(arg);
    downButton->Draw(arg);
    PaintTrack();
    thumb->Draw(arg);
  }
  // Items above the view are parked far outside, so that their old positions cannot answer hit
  // tests or tooltips.
  for (Node* n = head; n; n = n->next) n->value->SetPosition(-1000, -1000);
  int32_t cy = y;
  for (Node* n = firstVisible; n; n = n->next) {
    Widget* item = n->value;
    item->SetPosition(x, itemYOffset + cy);
    // The clip rectangle is set before drawing, so a row cut by the bottom edge can know the band.
    // Rows starting below it are positioned but not drawn.
    item->clipRect = {x, y, x + width, y + height};
    if (item->y < y + height) item->Draw(arg);
    cy += item->GetHeight();
  }
  if (tooltipOwner) tooltipOwner->Draw(arg);
  return 0;
}

int WidgetList::HandleEvent(CKQEvent* event) {
  // AddTextItem does not set the first visible item, so after a fresh fill the first call here,
  // even with a null event, makes the items appear.
  if (!firstVisible) {
    firstVisible = head;
    tooltipOwner = nullptr;
  }
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  const int32_t px = EventX(event), py = EventY(event);
  int r = 0;
  // The owner's window lies over the other items: it answers first, and only once.
  Widget* owner = tooltipOwner;
  if (owner) {
    r = owner->HandleEvent(event);
    if (r != 0) return r;
  }
  if (type == CKQEVT_MOUSELBUP) {
    // Clearing comes before the items are asked, so a click on an item marks it afresh below,
    // while a release elsewhere leaves none current.
    if (clearCurrentOnRelease) ClearCurrentItem();
    thumb->Release();
  }
  if (!IsScrolled() && !Overflows()) {
    if (r != 0) return r;
  } else {
    if (r != 0) return r;
    r = thumb->HandleEvent(event);
    if (thumb->IsDown() && type == CKQEVT_MOUSELBDOWN) {
      // Keeps the grip point: a thumb at 200 pressed at 210 gives -10, so with the pointer at 250
      // its top goes to 240.
      dragOffset = thumb->y - py;
      r = kConsumed;
    }
    if (thumb->IsDown() && type == CKQEVT_MOUSELBHELD) {
      const int32_t range = ThumbRange();
      const int32_t moved = std::clamp(py + dragOffset - colors->trackTop, 0, std::max(range, 0));
      ScrollToFraction(range > 0 ? static_cast<double>(moved) / range : 0.0);
      // ScrollToFraction has just moved the thumb to match a whole item; this puts it back under
      // the pointer so that the drag stays smooth.
      thumb->SetPosition(scrollBarRight - thumb->GetWidth(), colors->trackTop + moved);
      dragging = true;
      r = kConsumed;
    }
    // The release that ends a drag is consumed, so it neither pages the track nor selects an item
    // under the pointer.
    if (type == CKQEVT_MOUSELBUP && dragging) {
      dragging = false;
      return kConsumed;
    }
    if (r != 0) return r;
    r = upButton->HandleEvent(event);
    // The scroll comes before the answer is tested, since a consumed press must still move the
    // list.
    if (upButton->firing) ScrollUp();
    if (r != 0) return r;
    r = downButton->HandleEvent(event);
    if (downButton->firing) ScrollDown();
    if (r != 0) return r;
    // The wheel counts only over the item band, as HitTest leaves out the scroll bar.
    if (type == CKQEVT_MOUSEWHEEL && HitTest(px, py)) {
      if (EventField32(event, kInputParamOffset) > 0) ScrollUp();
      else ScrollDown();
      return kConsumed;
    }
    const int32_t dx = px - colors->trackX, dy = py - colors->trackTop;
    if (type == CKQEVT_MOUSELBUP && -5 < dx && dx < 14 && 0 <= dy && dy < colors->trackLength) {
      const bool up = py < thumb->y;
      const bool down = py >= thumb->y + thumb->GetHeight();
      if (up || down) {
        // Pages by whole items until the new first items add up to the band's height: with items
        // of 40 and a band of 100 that is three steps, 40, 80 and 120. It stops early when the
        // view no longer moves.
        int32_t paged = 0;
        while (paged < height) {
          Node* before = firstVisible;
          if (up) ScrollUp();
          else ScrollDown();
          if (firstVisible == before || !firstVisible) break;
          paged += firstVisible->value->GetHeight();
        }
      }
      r = 0;
    }
  }
  int32_t cy = y;
  for (Node* n = firstVisible; n && cy < y + height; n = n->next) {
    Widget* item = n->value;
    item->SetPosition(x, itemYOffset + cy);
    // The owner has already seen this event, so it is skipped here, even if its handler changed
    // tooltipOwner meanwhile.
    const int ir = item == owner ? 0 : item->HandleEvent(event);
    if (ir != 0) return ir;
    if (type == CKQEVT_MOUSELBUP && item->HitTest(px, py)) {
      SelectItem(item);
      return kConsumed;
    }
    if (type == CKQEVT_TIMER_TICK_LOOP) {
      item->Unhighlight();
      const Point mouse = GetMousePosition();
      // The token is taken only after a hit; the other order would let an item away from the
      // pointer use it up.
      if (item->HitTest(mouse.x, mouse.y) && TakeHoverToken()) item->Highlight(width);
    }
    cy += item->GetHeight();
  }
  return r;
}

void WidgetList::AddTextItem(const char* text, int32_t value, bool enabled, const TypedId& object) {
  // The item copies the list's font, colour and shadow as they are now; later changes to the list
  // do not reach it.
  auto* item = new SelectableTextLabel(font, text, width, value, object);
  item->enabled = enabled;
  item->shadowed = shadowed;
  item->colour = textColour;
  item->destination = destination;
  AddTail(item);
}

void WidgetList::EmitLine(char* line, bool chat) {
  // Empty lines make no item, so blank lines in a text vanish and "\r\n" counts as a single break.
  if (line[0] == '\0') return;
  auto* item = new TextLabel(font, line, width, textColour, centred, shadowed);
  item->destination = destination;
  AddTail(item);
  line[0] = '\0';
  if (chat) {
    // A chat line moves the view one item on, and ScrollDown then advances again or fits the view
    // to the end.
    if (!firstVisible) firstVisible = head;
    else if (firstVisible->next) firstVisible = firstVisible->next;
    ScrollDown();
  }
}

// Collects a word, then joins it to the line or ends the line first when both together are too
// wide. Without a font only line breaks and the buffer size end a line.
void WidgetList::Wrap(const char* text, bool chat) {
  char line[kLabelTextSize] = {};
  char word[kLabelTextSize] = {};
  size_t lineLength = 0, wordLength = 0;
  auto lineWithWordOverflows = [&] {
    if (!font) return false;
    // The space belongs to the word before it and counts: in a width of 100, a line of 60 and a
    // word of 45 with its space give 105, so the line ends first.
    return font->GetTextWidth(line) + font->GetTextWidth(word) >= width;
  };
  auto joinWord = [&] {
    // A line that cannot hold the word in its buffer is ended first.
    if (lineLength + wordLength > kLabelTextSize - 1) {
      EmitLine(line, chat);
      lineLength = 0;
    }
    AppendBounded(line, lineLength, word, wordLength);
    word[0] = '\0';
    wordLength = 0;
  };
  const char* p = text ? text : "";
  for (;; ++p) {
    const char c = *p;
    if (c == ' ') {
      AppendBounded(word, wordLength, p, 1);
      if (lineWithWordOverflows()) {
        EmitLine(line, chat);
        lineLength = 0;
      }
      joinWord();
    } else if (c == '\n' || c == '\r' || c == '\0') {
      if (lineWithWordOverflows()) {
        EmitLine(line, chat);
        lineLength = 0;
      }
      joinWord();
      EmitLine(line, chat);
      lineLength = 0;
      // The terminator is handled as a line break first, so the last word is not lost.
      if (c == '\0') break;
    } else {
      // A word longer than its buffer is cut.
      AppendBounded(word, wordLength, p, 1);
    }
  }
}

void WidgetList::AddWrappedText(const char* text, uint16_t colour) {
  textColour = colour;
  Wrap(text, false);
  // Starts the view at the top of the whole list, including items that were there before this
  // text.
  firstVisible = head;
  tooltipOwner = nullptr;
}

void WidgetList::AddWrappedTextDefault(const char* text) { AddWrappedText(text, textColour); }

void WidgetList::AddWrappedTextChat(const char* text, uint16_t colour) {
  textColour = colour;
  Wrap(text, true);
  // Up to itemLimit items the view returns to the top; beyond that it stays where the new lines
  // scrolled it. No items are removed. A negative limit counts as 0, since the unsigned cast would
  // make it huge.
  if (GetCount() <= static_cast<uint32_t>(std::max(itemLimit, 0))) {
    firstVisible = head;
    tooltipOwner = nullptr;
  }
}

void WidgetList::AddWrappedTextChatDefault(const char* text) { AddWrappedTextChat(text, textColour); }
