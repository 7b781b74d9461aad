/*
 * Builds a notice window out of eight text rows that are filled first and then drawn once. The
 * constructor gives each row its font and colour, and SetRowsText fills the first seven. Layout
 * measures the rows, makes the background with Init, and draws header, shield and rows into it.
 * Changes to rows or header therefore belong before Layout, while ShowShield needs the background
 * and belongs in the DrawShield hook.
 */
#include "engine/MessagePopup.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/TextHelpers.h"
#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"

namespace {

inline constexpr int32_t kRowWidth = 160;
inline constexpr int32_t kRowHeight = 320;
inline constexpr int32_t kInvisibleStyle = 4;
inline constexpr int32_t kRowGap = 5;
inline constexpr int32_t kRowsTop = 17;
inline constexpr int32_t kHeaderTop = 16;
inline constexpr int32_t kBaseHeight = 86;
inline constexpr int32_t kTextRows = 7;
inline constexpr int32_t kShieldFrames = 4;
inline constexpr int32_t kShieldY = 14;
inline constexpr int32_t kShieldLeftX = 12;
inline constexpr int32_t kShieldRightX = 254;

struct RowStyle {
  const char* font;
  bool pale;
};
// Pale rows are (208, 232, 248), the others white.
const RowStyle kRowStyles[kPopupRowCount] = {
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond20bold.bmp", false},
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond14bold.bmp", false},
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond14bold.bmp", false},
    {"gfx\\fonts\\eurostilecond14.bmp", true},      {"gfx\\fonts\\eurostilecond14.bmp", true},
};

bool IsRow(int32_t row) { return row >= 0 && row < kPopupRowCount; }

// A missing list or font counts as height 0; three entries in a font 14 high give 42.
int32_t RowTextHeight(const WidgetList* list) {
  if (!list) return 0;
  const int32_t fontHeight = list->font ? list->font->cellHeight : 0;
  return static_cast<int32_t>(list->GetCount()) * fontHeight;
}

}  // namespace

MessagePopup::MessagePopup() {
  for (int32_t i = 0; i < kPopupRowCount; ++i) {
    const uint16_t colour = kRowStyles[i].pale ? RgbTo16(208, 232, 248) : RgbTo16(255, 255, 255);
    // All rows are made here and ReplaceRow only swaps in new ones, so the other methods use them
    // without a null test.
    rows[i] = MakeRow(GetFont(kRowStyles[i].font), colour, kRowWidth);
  }
}

// Defined here because the header only declares Drawable and WidgetList, and unique_ptr needs the
// full types to delete them.
MessagePopup::~MessagePopup() = default;

std::unique_ptr<WidgetList> MessagePopup::MakeRow(Font* font, uint16_t colour, int32_t rowWidth) {
  auto list = std::make_unique<WidgetList>(rowWidth, kRowHeight, kInvisibleStyle, 0);
  list->centred = true;
  list->font = font;
  list->textColour = colour;
  return list;
}

void MessagePopup::SetHeader(const char* path) { headerPath = path ? path : ""; }

void MessagePopup::SetRowStyle(int32_t row, Font* font, uint16_t colour) {
  if (!IsRow(row)) return;
  rows[row]->font = font;
  rows[row]->textColour = colour;
}

void MessagePopup::ReplaceRow(int32_t row, Font* font, uint16_t colour, int32_t rowWidth) {
  if (!IsRow(row)) return;
  // The old list goes with its texts, so a row has to be replaced before it is filled; SetRowStyle
  // keeps them.
  rows[row] = MakeRow(font, colour, rowWidth);
}

void MessagePopup::UpperCaseRow(int32_t row) {
  if (!IsRow(row)) return;
  char copy[kLabelTextSize];
  for (auto* n = rows[row]->GetHead(); n; n = n->next) {
    // Entries that are not text labels are left alone.
    auto* label = dynamic_cast<TextLabel*>(n->value);
    if (!label) continue;
    CopyString(label->fullText, copy, sizeof copy);
    ToUpperText(copy, label->fullText);
    CopyString(label->shownText, copy, sizeof copy);
    ToUpperText(copy, label->shownText);
  }
}

void MessagePopup::SetRowsText(const char* text) {
  if (!text) return;
  auto part = std::make_unique<char[]>(kPopupPartLength + 1);
  const char* p = text;
  for (int32_t row = 0; row < kTextRows; ++row) {
    const char* end = std::strchr(p, ';');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    // Only the copy is cut: p still moves past the whole part, so the surplus is dropped and does
    // not spill into the next row.
    const size_t kept = std::min(length, kPopupPartLength);
    std::memcpy(part.get(), p, kept);
    part[kept] = '\0';
    if (row == 3 || row == 5) {
      auto upper = std::make_unique<char[]>(kPopupPartLength + 1);
      ToUpperText(part.get(), upper.get(), kPopupPartLength + 1);
      rows[row]->AddWrappedTextDefault(upper.get());
    } else {
      rows[row]->AddWrappedTextDefault(part.get());
    }
    // "A;;B" gives A to row 0, an empty text to row 1 and B to row 2, then stops here. Anything
    // after a seventh part is ignored.
    if (!end) break;
    p = end + 1;
  }
}

void MessagePopup::Layout(uint16_t tint) {
  std::unique_ptr<Drawable> header;
  int32_t headerHeight = 0;
  if (!headerPath.empty()) {
    // Loaded before Init because its height goes into the window's, but drawn only once there is a
    // background.
    header = std::make_unique<Drawable>(headerPath.c_str());
    header->SetPosition(kPopupWidth / 2 - header->GetWidth() / 2, kHeaderTop);
    headerHeight = header->GetHeight();
  }

  int32_t h = kBaseHeight + headerHeight;
  // Row 0 is not counted. Each other row adds its text and a gap of 5, even when empty, so without
  // header and text the height is 86 + 7 * 5 = 121.
  for (int32_t i = 1; i < kPopupRowCount; ++i) h += RowTextHeight(rows[i].get()) + kRowGap;
  h = std::min(h, kPopupMaxHeight);
  Init(nullptr, kPopupWidth, h, kFrameKind16, tint, tint != 0);

  for (auto& row : rows) row->SetDestination(background);
  if (header) {
    header->SetTarget(background);
    header->Draw(0);
  }
  DrawShield();

  int32_t rowY = headerHeight + kRowsTop;
  for (auto& row : rows) {
    row->SetPosition((kPopupWidth - row->width) / 2, rowY);
    row->Draw(0);
    // With a header 40 high, row 0 starts at 57; if it holds two lines of 14, row 1 starts at 57 +
    // 28 + 5 = 90.
    rowY += RowTextHeight(row.get()) + kRowGap;
  }
}

void MessagePopup::ShowShield(const char* path) {
  // Dropped before the path is checked, so a call without a path leaves no shield object behind.
  shield.reset();
  if (!path || !*path) return;
  shield = std::make_unique<Drawable>(path);
  shield->SetFrameCount(kShieldFrames);
  shield->SetFrame(0);
  shield->SetImagePalette(GetPalette("shield palette.bmp"));
  shield->SetTarget(background);
  shield->MoveToAndDraw(kShieldLeftX, kShieldY);
  shield->MoveToAndDraw(kShieldRightX, kShieldY);
}
