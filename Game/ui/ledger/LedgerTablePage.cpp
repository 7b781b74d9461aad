/*
 * Lays out a table of rows under clickable column titles, with sorting, tooltips, a frame and an
 * optional totals row. Columns must be added before rows, because NewRow takes its capacity from
 * them. A derived page appends its rows and then calls FillRows here, which sorts them, sums them
 * and restores the scroll position that Clear remembered. The column edges are shared by the
 * header, rows, tooltips and frame, so they all line up.
 */
#include "ui/ledger/LedgerTablePage.h"

#include <algorithm>
#include <cstdio>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/CImage.h"
#include "engine/CImageBase.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/DrawableList.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"

namespace {

constexpr int32_t kShadeLevel = 6;
constexpr int32_t kPageRows = 20;
constexpr const char* kFramePieces[11] = {
    "gfx\\interface\\eyr\\eyr_tablet_uleft.bmp",  "gfx\\interface\\eyr\\eyr_tablet_ucent.bmp",
    "gfx\\interface\\eyr\\eyr_tablet_uright.bmp", "gfx\\interface\\eyr\\eyr_tablet_lleft.bmp",
    "gfx\\interface\\eyr\\eyr_tablet_lcenter.bmp", "gfx\\interface\\eyr\\eyr_tablet_lright.bmp",
    "gfx\\interface\\eyr\\eyr_tablet_mleft.bmp",  "gfx\\interface\\eyr\\eyr_tablet_mright.bmp",
    "gfx\\interface\\eyr\\eyr_tablet_linev.bmp",  "gfx\\interface\\eyr\\eyr_tablet_lineh.bmp",
    "gfx\\interface\\eyr\\eyr_tablet_center.bmp"};
enum FramePiece { kULeft, kUCent, kURight, kLLeft, kLCenter, kLRight, kMLeft, kMRight, kLineV, kLineH, kCenter };

// The cast relies on AppendRow being the way in: the list holds nothing but ledger rows.
LedgerRow* RowOf(const ListNode<Widget*>* node) { return node ? static_cast<LedgerRow*>(node->value) : nullptr; }

}  // namespace

int LedgerColumnHeader::Draw(uint32_t arg) {
  if (CImage* target = Display::backBuffer)
    target->RecolorRect(Rect{rect.left + 2, rect.top + 1, rect.right, rect.bottom}, kShadeLevel);
  return RadioGroup::Draw(arg);
}

LedgerTablePage::LedgerTablePage(const char* pageTitle, int32_t height) : LedgerPage(pageTitle), visibleHeight(height) {
  rows = std::make_unique<WidgetList>(944, visibleHeight, 0, 0);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = std::make_unique<Drawable>(kFramePieces[i]);
  header.current = 0;
  rowFont = GetFont("gfx\\fonts\\eurostilecond14.bmp");
}

LedgerTablePage::~LedgerTablePage() {
  // The rows belong to the page, not to the list.
  if (rows) rows->DeleteItems();
}

// Set header.font before the first call, since the title is measured and drawn with it here. A
// width of 0 fits the title, and a width too small for it is raised: a title 50 pixels wide needs
// 62, so 0 becomes 62 while 120 stays. Columns past the limit are dropped.
void LedgerTablePage::AddColumn(const char* titleText, bool centred, int32_t width, const char* tooltipText) {
  if (columnCount >= kMaxColumns) return;
  const char* text = titleText ? titleText : "";
  Font* font = header.font;
  const int32_t textWidth = font ? font->GetTextWidth(text) : 0;
  const int32_t fitted = textWidth + 12;
  if (width == 0 || width < fitted) width = fitted;
  const int32_t n = columnCount;
  // Edges accumulate: columns of 120 and 62 end 120 and 182 pixels after the first edge.
  const int32_t right = columnEdges[static_cast<size_t>(n)] + width;

  // Rounded down to a multiple of 4, plus 6: a column of 62 gives a frame of 66. The button's
  // image holds four such frames side by side.
  const int32_t frameWidth = width / 4 * 4 + 6;
  const int32_t frameHeight = (font ? font->cellHeight : 14) + 8;
  auto* button = new RadioButton(4 * frameWidth, frameHeight, kMemoryKeyed, n);
  button->solid = true;
  if (font && button->image) {
    // For a frame of 66 and a title of 50, centring gives 9 + (33 - 25 - 5) = 12; the inner
    // maximum stops a wide title from moving left of 9.
    const int32_t textX = centred ? 9 + std::max(0, frameWidth / 2 - textWidth / 2 - 5) : 11;
    const int32_t textY = std::max(0, (frameHeight - font->cellHeight) / 2);
    const char* formats[4] = {"%000", "%067", "%067", "%555"};
    // The same title goes into each of the four frames, differing only in its colour code.
    for (int32_t f = 0; f < 4; ++f) {
      const std::string coloured = std::string(formats[f]) + text;
      font->DrawText(coloured.c_str(), f * frameWidth + textX, textY, button->image, RgbTo16(0, 0, 0));
    }
  }
  (void)tooltipText;  // every page passes none: a title shows only the sort tooltip
  header.AddButton(button);
  header.titles.emplace_back(text);
  columns.push_back(button);
  // The first column is selected as soon as it exists, so a page has a sort column from the start.
  if (n == 0) header.Select(0);

  columnEdges[static_cast<size_t>(n + 1)] = right;
  totalWidth = right;
  ++columnCount;
  const int32_t left = GetLeft(), top = GetTop();
  // Places the earlier buttons again along with the new one, each centred over its column.
  for (int32_t i = 0; i < columnCount; ++i) {
    Button* b = columns[static_cast<size_t>(i)];
    auto* radio = static_cast<RadioButton*>(b);
    radio->offsetX = left + (columnEdges[static_cast<size_t>(i)] + columnEdges[static_cast<size_t>(i + 1)]) / 2 -
                     b->GetWidth() / 2;
    radio->offsetY = top + 2;
    b->SetPosition(radio->offsetX, radio->offsetY);
  }
  header.rect = Rect{left + columnEdges[0] + 1, top + 1, left + totalWidth, top + 23};
}

// The caller owns the row until AppendRow hands it to the list. The owner pointer gives the row
// access to the column edges.
LedgerRow* LedgerTablePage::NewRow() const {
  auto* row = new LedgerRow(columnCount);
  row->font = rowFont;
  row->owner = const_cast<LedgerTablePage*>(this);
  return row;
}

void LedgerTablePage::AppendRow(LedgerRow* row) {
  if (row) rows->AddTail(row);
}

// An insertion sort on the cell of the given column; a row without that cell is compared by its
// first one.
void LedgerTablePage::SortRows(int32_t column) {
  std::vector<LedgerRow*> order;
  for (const ListNode<Widget*>* n = rows->GetHead(); n; n = n->next) {
    LedgerRow* row = RowOf(n);
    const LedgerCell* cell = row->GetSortCell(column);
    // Before the first row it sorts ahead of; equal rows keep their order.
    auto at = order.begin();
    for (; at != order.end(); ++at)
      if (cell && cell->IsLess((*at)->GetSortCell(column))) break;
    order.insert(at, row);
  }
  // Only detaches the rows: the same objects are put back below, so deleting them here would leave
  // the order full of dead pointers.
  rows->RemoveAll();
  for (LedgerRow* row : order) {
    // Descending adds each row at the head and so reverses the whole order, ties included. Number
    // cells 10, 30, 20 come out as 30, 20, 10 ascending and 10, 20, 30 descending.
    if (ascending)
      rows->AddTail(row);
    else
      rows->AddHead(row);
  }
  rows->ScrollToTop();
}

void LedgerTablePage::FillRows() {
  SortRows(GetSortColumn());
  if (HasTotals()) AddTotalsRow();
  // Has to follow SortRows, which scrolls to the top. Both text and id must match, as two rows may
  // share a name. The string includes the colour code, so a country whose colour has changed is
  // not found and the list stays at the top.
  if (rememberedText[0] != '\0') {
    for (ListNode<Widget*>* n = rows->GetHead(); n; n = n->next) {
      const LedgerRow* row = RowOf(n);
      if (row->GetCellCount() > 0 && CompareNoCase(row->GetCell(0)->GetString(), rememberedText) == 0 &&
          row->subject.id == rememberedId) {
        rows->SetFirstVisible(n);
        break;
      }
    }
  }
  // The remembered position serves one fill only.
  rememberedText[0] = '\0';
  rememberedId = 0;
}

void LedgerTablePage::Clear() {
  rememberedText[0] = '\0';
  rememberedId = 0;
  // Copied before DeleteItems frees the row it comes from.
  if (const LedgerRow* first = RowOf(rows->firstVisible); first && first->GetCellCount() > 0) {
    CopyString(first->GetCell(0)->GetString(), rememberedText);
    rememberedId = first->subject.id;
  }
  rows->DeleteItems();
  rows->ClearCurrent();
  rows->ScrollToTop();
  totalsRow.reset();
}

void LedgerTablePage::AddTotalsRow() {
  totalsRow.reset(NewRow());
  totalsRow->font = header.font;
  std::vector<double> sums(static_cast<size_t>(columnCount), 0.0);
  const double count = static_cast<double>(rows->GetCount());
  for (const ListNode<Widget*>* n = rows->GetHead(); n; n = n->next) {
    const LedgerRow* row = RowOf(n);
    for (int32_t i = 0; i < std::min(row->GetCellCount(), columnCount); ++i) {
      const LedgerCell* cell = row->GetCell(i);
      const double value = cell->GetValue();
      // Dividing each percentage by the row count makes the sum an average: 20 and 40 in two rows
      // add 10 + 20 = 30. The count cannot be 0 inside this loop.
      sums[static_cast<size_t>(i)] += cell->IsPercent() ? value / count : value;
    }
  }
  // The first row's cells decide how each column is totalled, so all rows need the same kinds in
  // the same order. An empty table leaves the totals row without cells.
  const LedgerRow* first = RowOf(rows->GetHead());
  if (!first) return;
  for (int32_t i = 0; i < columnCount; ++i) {
    const LedgerCell* cell = first->GetCell(i);
    const auto sum = static_cast<float>(sums[static_cast<size_t>(i)]);
    if (!cell || !cell->IsNumeric())
      totalsRow->AddCell(new LedgerTextCell(i == 0 ? GetText("EYRTOTAL") : ""));
    else if (cell->IsPercent())
      totalsRow->AddCell(new LedgerPercentCell(sum));
    else
      totalsRow->AddCell(new LedgerOneDecimalCell(sum));
  }
}

void LedgerTablePage::PlaceList() {
  const int32_t left = GetLeft();
  rows->SetPosition(left, GetTop() + 24);
  const int32_t barLeft = left + totalWidth + 16;
  // ShiftScrollBar takes a distance, hence the subtraction of the bar's present right edge. This
  // brings the bar beside the table, which may be narrower than the list.
  rows->ShiftScrollBar(barLeft + rows->upButton->GetWidth() - rows->scrollBarRight);
}

int LedgerTablePage::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  // Positions are refreshed before any hit test, since input may arrive before the page is next
  // drawn.
  PlaceList();
  const uint16_t type = event->GetType();
  // Noted before the header sees the press, which could already change the selection.
  if (type == CKQEVT_MOUSELBDOWN) columnAtPress = GetSortColumn();
  if (header.HandleEvent(event) == kConsumed) {
    if (type == CKQEVT_MOUSELBUP) {
      // Releasing on the column already sorted by flips the direction; another column is sorted in
      // the current direction. With column 2 active, clicking 2 reverses it and clicking 3 just
      // switches.
      if (GetSortColumn() == columnAtPress) ascending = ascending ? 0 : 1;
      columnAtPress = -1;
      SortRows(GetSortColumn());
    }
    return kConsumed;
  }
  if (type == CKQEVT_KEYUP) {
    const int32_t key = EventKeyCode(event);
    if (key == kKeyPageUp || key == kKeyPageDown) {
      for (int32_t i = 0; i < kPageRows; ++i) key == kKeyPageUp ? rows->ScrollUp() : rows->ScrollDown();
      return kConsumed;
    }
  }
  return rows->HandleEvent(event);
}

void LedgerTablePage::OnDoubleClick(int32_t px, int32_t py) {
  if (!rows->HitTest(px, py)) return;
  for (const ListNode<Widget*>* n = rows->GetHead(); n; n = n->next)
    if (n->value->HitTest(px, py)) {
      OnRowClicked(RowOf(n));
      // Leave at once: the action may have emptied the page and freed this node.
      return;
    }
}

void LedgerTablePage::OnRightClick(int32_t px, int32_t py) {
  if (!rows->HitTest(px, py)) return;
  // Rows do not overlap: one row at the most, and its action may empty the page.
  for (const ListNode<Widget*>* n = rows->GetHead(); n; n = n->next)
    if (n->value->HitTest(px, py)) {
      OnRowRightClicked(RowOf(n));
      return;
    }
}

// A header tooltip is written to the page's own buffer, so the next one overwrites it. Anything
// below the row area has no tooltip.
const char* LedgerTablePage::GetTooltip(int32_t px, int32_t py) {
  const int32_t top = GetTop();
  if (py >= top + visibleHeight + 24) return nullptr;
  for (const ListNode<Widget*>* n = rows->firstVisible; n; n = n->next) {
    LedgerRow* row = RowOf(n);
    // Rows run downwards, so the first one below the visible area ends the search.
    if (row->y >= top + 24 + visibleHeight) break;
    if (py < row->y || py >= row->y + 24) continue;
    for (int32_t i = 0; i < row->GetCellCount(); ++i)
      if (px >= row->x + columnEdges[static_cast<size_t>(i)] &&
          px <= row->x + columnEdges[static_cast<size_t>(i + 1)] - 3)
        return GetCellTooltip(row, i);
  }
  for (int32_t i = 0; i < columnCount; ++i)
    if (columns[static_cast<size_t>(i)]->HitTestBox(px, py)) {
      std::snprintf(tooltip, sizeof tooltip, "%s %s", GetText("EYRSORTBY"),
                    header.titles[static_cast<size_t>(i)].c_str());
      return tooltip;
    }
  return nullptr;
}

int LedgerTablePage::Draw(uint32_t arg) {
  PlaceList();
  LedgerPage::Draw(arg);
  // Makes the first row drawn plain. The totals row is drawn after the list and carries on the
  // alternation.
  LedgerRow::ResetShading();
  rows->Draw(arg);
  header.Draw(arg);
  DrawFrame(arg);
  if (HasTotals() && totalsRow) {
    // Must agree with the bottom in DrawFrame. With top 128 and height 500 it is 672, and the
    // totals row starts at 653.
    const int32_t bottom = GetTop() + visibleHeight + 24 + 20;
    totalsRow->SetPosition(GetLeft(), bottom - 20 + 1);
    totalsRow->Draw(arg);
  }
  return 0;
}

void LedgerTablePage::DrawFrame(uint32_t /*arg*/) {
  const int32_t left = GetLeft(), top = GetTop(), right = left + totalWidth;
  const bool totals = HasTotals();
  const int32_t bottom = top + visibleHeight + 24 + (totals ? 20 : 0);
  // The height is a loop step below; at least 1 keeps the tiling from running forever.
  const int32_t h = std::max(1, frame[kLineV]->GetHeight());
  const int32_t headerLine = top + 5 * h, totalsLine = bottom - 20;
  // Tiles from the start up to, but not including, the end. The last piece may run past it, so
  // corners and junctions are drawn afterwards, on top.
  auto tileDown = [&](int32_t x, int32_t from, int32_t to) {
    for (int32_t y = from; y < to; y += h) frame[kLineV]->MoveToAndDraw(x, y);
  };
  for (int32_t x : {left, right}) {
    tileDown(x, top + h, headerLine);
    tileDown(x, top + 6 * h, totals ? bottom - 20 : bottom);
    if (totals) tileDown(x, totalsLine + h, bottom);
  }
  frame[kULeft]->MoveToAndDraw(left, top);
  frame[kURight]->MoveToAndDraw(right, top);
  frame[kLLeft]->MoveToAndDraw(left, bottom);
  frame[kLRight]->MoveToAndDraw(right, bottom);
  // Here -1 stands for a table without totals and is skipped.
  for (int32_t y : {headerLine, totals ? totalsLine : -1}) {
    if (y < 0) continue;
    frame[kMLeft]->MoveToAndDraw(left, y);
    frame[kMRight]->MoveToAndDraw(right, y);
  }
  const int32_t lineWidth = std::max(1, frame[kLineH]->GetWidth());
  for (int32_t i = 0; i < columnCount; ++i) {
    // Starts one piece to the right of the edge, leaving room for the vertical line.
    const int32_t from = left + columnEdges[static_cast<size_t>(i)] + lineWidth;
    const int32_t to = left + columnEdges[static_cast<size_t>(i + 1)];
    for (int32_t y : {top, headerLine, bottom, totals ? totalsLine : -1}) {
      if (y < 0) continue;
      for (int32_t x = from; x < to; x += lineWidth) frame[kLineH]->MoveToAndDraw(x, y);
    }
  }
  // Inner dividers only: the first and last edges are the outer sides already drawn.
  for (int32_t i = 1; i < columnCount; ++i) {
    const int32_t x = left + columnEdges[static_cast<size_t>(i)];
    tileDown(x, top + h, bottom);
    frame[kUCent]->MoveToAndDraw(x, top);
    frame[kLCenter]->MoveToAndDraw(x, bottom);
    frame[kCenter]->MoveToAndDraw(x, headerLine);
    if (totals) frame[kCenter]->MoveToAndDraw(x, totalsLine);
  }
}
