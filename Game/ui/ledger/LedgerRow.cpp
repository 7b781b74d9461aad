/*
 * Holds the cells of one table line and draws them between the column edges of the owning page.
 * Rows share one shading flag that flips with each row drawn, so the page must call ResetShading
 * before it draws its list.
 */
#include "ui/ledger/LedgerRow.h"

#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerTablePage.h"

namespace {

bool g_shadeNext = false;
constexpr int32_t kShadeLevel = 6;

}  // namespace

LedgerRow::LedgerRow(int32_t capacity) : cellCapacity(capacity > 0 ? capacity : 0) {}

LedgerRow::~LedgerRow() = default;

void LedgerRow::ResetShading() { g_shadeNext = false; }

// Ownership passes at once, so a cell refused by a full row is freed on return and the caller must
// not use it again.
int32_t LedgerRow::AddCell(LedgerCell* cell) {
  std::unique_ptr<LedgerCell> owned(cell);
  if (!cell || GetCellCount() >= cellCapacity) return -1;
  cells.push_back(std::move(owned));
  return 0;
}

LedgerCell* LedgerRow::GetCell(int32_t i) const {
  return i >= 0 && i < GetCellCount() ? cells[static_cast<size_t>(i)].get() : nullptr;
}

LedgerCell* LedgerRow::GetSortCell(int32_t i) const {
  if (LedgerCell* cell = GetCell(i)) return cell;
  return GetCell(0);
}

int32_t LedgerRow::GetWidth() {
  if (!owner) return 0;
  // The page has one edge more than columns: index n is the right edge of the nth cell.
  return owner->columnEdges[static_cast<size_t>(GetCellCount())];
}

int LedgerRow::Draw(uint32_t arg) {
  CImage* target = Display::backBuffer;
  if (!owner || !target) return 0;
  const int32_t* edges = owner->columnEdges.data();
  const int32_t count = GetCellCount();
  if (g_shadeNext) target->RecolorRect(Rect{x + 4, y + 2, x + edges[count] + 1, y + 22}, kShadeLevel);
  g_shadeNext = !g_shadeNext;
  const uint16_t black = RgbTo16(0, 0, 0);
  for (cursor = 0; cursor < count; ++cursor) {
    LedgerCell& cell = *cells[static_cast<size_t>(cursor)];
    // Must run before the picture and string are read, or the cell would show its previous state.
    cell.Update();
    int32_t w = 0;
    if (Drawable* picture = cell.GetPicture()) {
      picture->SetPosition(x + edges[cursor] + 4, y + 2);
      picture->Draw(arg);
      w = picture->GetWidth();
    }
    if (!font) continue;
    if (cell.IsNumeric()) {
      // Numbers are centred between the column's edges; other text starts after the picture and is
      // clipped 3 pixels short of the next edge.
      font->DrawTextCentered(cell.GetString(), x + (edges[cursor] + edges[cursor + 1]) / 2, y + 5, target, black);
    } else {
      const Rect clip{x, y, x + edges[cursor + 1] - 3, y + 28};
      font->DrawText(cell.GetString(), x + edges[cursor] + w + 5, y + 6, target, black, &clip);
    }
  }
  return 0;
}
