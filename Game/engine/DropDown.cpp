/*
 * Implements a drop-down selector built from a framed label, a framed list box, two buttons and a
 * scrolling list of text entries. One flag, collapsed, decides which set of parts is in place:
 * SetPosition puts that set at the control's position and parks the other far off the screen.
 * HandleEvent offers input to the list first, then to the buttons, and opens, collapses or changes
 * the selection accordingly. The selected entry is a bare pointer into the list, so removing
 * entries has to clear it.
 */
#include "engine/DropDown.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Font.h"
#include "engine/TextRecord.h"
#include "engine/UIEventTypes.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"

namespace {

inline constexpr const char* kDropDownFont = "gfx\\fonts\\eurostilecond14.bmp";
inline constexpr const char* kDropDownButton = "gfx\\interface\\btn_dropdown.bmp";
inline constexpr const char* kDropDownButtonDark = "gfx\\interface\\btn_dropdown_dark.bmp";
inline constexpr int32_t kDarkKind = 1;
// Parked parts are out of the mouse's reach as long as they are less than 1000 pixels wide and
// high.
inline constexpr int32_t kHidden = -1000;

}  // namespace

FramedBox::FramedBox(int32_t w, int32_t h, const char* caption, int32_t frameColour, int32_t fillColour)
    : Drawable(w, h, kMemoryInterface) {
  auto* img = static_cast<CImage*>(image);
  if (!img || img->width <= 0 || img->height <= 0) return;
  // kDefaultBoxColour is a marker for the standard colour, not a pixel value; anything else is cut
  // to 16 bits and used as a pixel of the display format.
  const uint16_t frame =
      frameColour == kDefaultBoxColour ? RgbTo16(116, 101, 94) : static_cast<uint16_t>(frameColour);
  const uint16_t fill = fillColour == kDefaultBoxColour ? RgbTo16(208, 200, 160) : static_cast<uint16_t>(fillColour);
  img->ClearToColorKey();
  img->penColor = frame;
  if (!caption) {
    img->DrawLine(w - 1, 0, w - 1, h - 1);
    img->DrawLine(0, h - 1, w - 1, h - 1);
    img->DrawLine(0, 0, 0, h - 1);
    img->DrawLine(0, 0, w - 1, 0);
  } else {
    Font* captionFont = GetFont(kDropDownFont);
    img->DrawLine(w - 1, 6, w - 1, h - 1);
    img->DrawLine(0, h - 1, w - 1, h - 1);
    img->DrawLine(0, 6, 0, h - 1);
    int32_t captionWidth = 0;
    if (captionFont) {
      captionFont->DrawText(caption, 5, 0, img, frame);
      captionWidth = captionFont->GetTextWidth(caption);
    }
    // The top edge runs at row 6, level with the caption, and leaves a gap for it. A caption 40
    // wide fills columns 5 to 44, and the line goes on at 45.
    img->DrawLine(0, 6, 4, 6);
    img->DrawLine(captionWidth + 5, 6, w - 1, 6);
  }
  // The outline has to be drawn before this, as it is what stops the fill spreading from the
  // middle.
  img->FloodFill16(w / 2, h / 2, fill);
  img->hasTransparentPixels = true;
}

DropDown::DropDown(int32_t width, int32_t height, int32_t dropKind)
    : destination(backBuffer), font(GetFont(kDropDownFont)), kind(dropKind) {
  const bool dark = kind == kDarkKind;
  const int32_t fontHeight = font ? font->cellHeight : 0;
  const int32_t frame = dark ? RgbTo16(192, 168, 0) : kDefaultBoxColour;
  const int32_t fill = dark ? RgbTo16(0, 0, 0) : kDefaultBoxColour;
  labelBox = std::make_unique<FramedBox>(width, fontHeight + 4, nullptr, frame, fill);
  listBox = std::make_unique<FramedBox>(width, height, nullptr, frame, fill);
  const char* buttonPath = dark ? kDropDownButtonDark : kDropDownButton;
  openButton = std::make_unique<Button>(buttonPath, 0, static_cast<char>(-1));
  closeButton = std::make_unique<Button>(buttonPath, 0, static_cast<char>(-1));

  if (auto* img = static_cast<CImage*>(listBox->image)) {
    img->penColor = dark ? RgbTo16(192, 168, 0) : RgbTo16(116, 101, 94);
    // Draws the label's bottom edge inside the open box, so the selected text keeps its own
    // compartment. With a font 14 high the label is 18 high and the line lies on row 17.
    const int32_t lineY = labelBox->GetHeight() - 1;
    img->DrawLine(0, lineY, width - 1, lineY);
  }
  // A font that failed to load has no height; the list then shows no rows rather than
  // dividing by it.
  const int32_t rows = fontHeight > 0 ? height / fontHeight : 0;
  // Whole rows only, less the label compartment and a margin. For height 200 and a font of 14 that
  // is 14 rows, so 196 - 18 - 10 = 168.
  list = std::make_unique<WidgetList>(width - 24, rows * fontHeight - labelBox->GetHeight() - 10, 0, 0);
  noSelectionText = GetText("DROPDOWN_NO_SELECTION");

  labelBox->SetTarget(backBuffer);
  listBox->SetTarget(backBuffer);
  openButton->SetTarget(backBuffer);
  closeButton->SetTarget(backBuffer);
  list->SetDestination(backBuffer);
  // Comes last because SetPosition uses the boxes, both buttons and the list, whatever the state.
  SetPosition(0, 0);
}

DropDown::~DropDown() = default;

void DropDown::SetPosition(int32_t newX, int32_t newY) {
  x = newX;
  y = newY;
  if (collapsed) {
    // Aligns the button with the label's right edge: x 100, label width 150 and button width 18
    // put it at 232.
    openButton->SetPosition(x - openButton->GetWidth() + labelBox->GetWidth(), y);
    labelBox->SetPosition(x, y);
    closeButton->SetPosition(kHidden, kHidden);
    listBox->SetPosition(kHidden, kHidden);
    list->SetPosition(kHidden, kHidden);
  } else {
    closeButton->SetPosition(x - closeButton->GetWidth() + labelBox->GetWidth(), y);
    listBox->SetPosition(x, y);
    list->SetPosition(x + 4, y + 23);
    openButton->SetPosition(kHidden, kHidden);
    labelBox->SetPosition(kHidden, kHidden);
  }
}

// Changing the flag alone would leave the parts where they were; SetPosition swaps the two sets.
void DropDown::Open() {
  collapsed = false;
  SetPosition(x, y);
}

void DropDown::Collapse() {
  collapsed = true;
  SetPosition(x, y);
}

// The comparison ignores case because entries are stored in upper case while callers pass text as
// it comes.
bool DropDown::HasEntry(const char* text) const {
  for (auto it = list->Begin(); it.IsValid();) {
    auto* entry = static_cast<TextLabel*>(it.Next().GetNode()->value);
    if (entry && CompareNoCase(entry->fullText, text) == 0) return true;
  }
  return false;
}

// A text already in the list is ignored, even when it comes with another value.
void DropDown::AddItem(const char* text, int32_t value, bool enabled) {
  if (!text || HasEntry(text)) return;
  char upper[kLabelTextSize];
  ToUpperText(text, upper);
  auto* entry = new SelectableTextLabel(font, upper, labelBox->GetWidth() - 20, value, TypedId());
  entry->shadowed = false;
  // This flag is what HandleEvent tests before it accepts an entry as the new selection.
  entry->SetFlag(enabled);
  entry->enabled = enabled;
  entry->colour = kind == kDarkKind ? RgbTo16(160, 160, 160) : RgbTo16(0, 0, 0);
  entry->destination = list->destination;
  // Tested before the entry is added, so just the first one becomes the default selection. If
  // AddText put a line in earlier, the list is not empty and nothing is selected by default.
  if (list->IsEmpty()) selected = entry;
  list->AddTail(entry);
  list->SetCurrentItem(entry);
}

// Adds a grey line without a value; SelectByValue and RemoveByValue pass over it, since their
// casts give null for a plain label.
void DropDown::AddText(const char* text) {
  if (!text || HasEntry(text)) return;
  char upper[kLabelTextSize];
  ToUpperText(text, upper);
  auto* entry = new TextLabel(font, upper, labelBox->GetWidth() - 20, RgbTo16(128, 128, 128), false, false);
  entry->destination = list->destination;
  list->AddTail(entry);
}

// Without a match the selection ends up empty, and Draw then shows the no-selection text. Among
// several entries with the same value the last one wins.
void DropDown::SelectByValue(int32_t value) {
  selected = nullptr;
  for (auto it = list->Begin(); it.IsValid();) {
    auto* entry = dynamic_cast<SelectableTextLabel*>(it.Next().GetNode()->value);
    if (entry && entry->value == value) selected = entry;
  }
}

void DropDown::RemoveByValue(int32_t value) {
  // Matches are collected first, because deleting an entry during the walk would pull its node
  // from under the iterator.
  std::vector<SelectableTextLabel*> doomed;
  for (auto it = list->Begin(); it.IsValid();) {
    auto* entry = dynamic_cast<SelectableTextLabel*>(it.Next().GetNode()->value);
    if (entry && entry->value == value) doomed.push_back(entry);
  }
  if (doomed.empty()) return;
  for (SelectableTextLabel* entry : doomed) {
    // Each pointer to the entry has to be dropped before it is deleted, or the next draw or event
    // would reach freed memory.
    if (entry == selected) selected = nullptr;
    if (entry == list->currentItem) list->ClearCurrentItem();
    if (entry == list->tooltipOwner) list->tooltipOwner = nullptr;
    list->RemoveAndDelete(entry);
  }
  // The first visible row may have been one of them.
  list->ScrollToTop();
}

// An entry whose own value is -1 cannot be told from no selection.
int32_t DropDown::GetSelectedValue() const { return selected ? selected->value : -1; }

// Points into the entry itself, so the text is valid only until that entry is removed; null when
// nothing is selected.
const char* DropDown::GetSelectedText() const { return selected ? selected->fullText : nullptr; }

int DropDown::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  int r = list->HandleEvent(event);
  if (r != kNotHandled) {
    Widget* item = list->currentItem;
    // Reacts only when the list's current item differs from the selection, so events such as
    // scrolling leave the control open.
    if (item && item != selected && item->GetFlag()) {
      // Only selectable entries carry the flag.
      selected = static_cast<SelectableTextLabel*>(item);
      Collapse();
    }
    return r;
  }
  r = openButton->HandleEvent(event);
  if (r != kNotHandled) {
    if (openButton->clicked) Open();
    return r;
  }
  r = closeButton->HandleEvent(event);
  if (r != kNotHandled) {
    if (closeButton->clicked) Collapse();
    return r;
  }
  if (!collapsed) {
    switch (event->GetType()) {
      case CKQEVT_MOUSEMOVE:
      case CKQEVT_MOUSELBUP:
      case CKQEVT_MOUSERBUP:
      case 16:
      case CKQEVT_MOUSELBDOWN:
      case CKQEVT_MOUSELBHELD:
      case CKQEVT_MOUSELBDOUBLECLICK:
        // Even a plain mouse move outside the open box closes it. The event is still reported as
        // not handled, so other elements get to see it.
        if (!listBox->HitTest(EventX(event), EventY(event))) Collapse();
        break;
      default:
        break;
    }
  }
  return kNotHandled;
}

int DropDown::Draw(uint32_t arg) {
  // Placing the parts again at each draw makes them follow changes to x, y or collapsed made
  // directly.
  SetPosition(x, y);
  // The open list lies over what stands below it.
  std::optional<TextLayer> over;
  if (!collapsed) over.emplace();
  if (collapsed) {
    labelBox->Draw(arg);
    openButton->Draw(arg);
  } else {
    listBox->Draw(arg);
    closeButton->Draw(arg);
    list->Draw(arg);
  }
  // Drawn after the boxes, which would otherwise cover it. Both boxes stand at the same x and y,
  // so the text stays put when the control opens, and the list begins below it at y + 23.
  if (font) {
    if (selected) font->DrawText(selected->fullText, x + 4, y + 2, destination, RgbTo16(128, 128, 128));
    else if (!noSelectionText.empty()) font->DrawText(noSelectionText.c_str(), x + 4, y + 2, destination, RgbTo16(255, 0, 0));
  }
  return 0;
}
