#pragma once
// A ledger page holding a table: a bar of column titles that sort the rows, a scrolling
// band of rows, an optional totals row and a frame. A concrete page adds its columns in its
// constructor and its rows in FillRows, which ends with this base's FillRows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/RadioGroup.h"
#include "engine/Rect.h"
#include "ui/ledger/LedgerPage.h"

class Drawable;
class Font;
class LedgerRow;
class WidgetList;

// The column titles: one is chosen, the sort column.
class LedgerColumnHeader : public RadioGroup {
 public:
  // Shades the band, then draws the titles.
  int Draw(uint32_t arg) override;
  int32_t GetSortColumn() const { return current; }

  Font* font = nullptr;
  Rect rect;
  std::vector<std::string> titles;
};

class LedgerTablePage : public LedgerPage {
 public:
  static constexpr int32_t kMaxColumns = 255;
  static constexpr int32_t kRowHeight = 20;

  LedgerTablePage(const char* title, int32_t visibleHeight);
  ~LedgerTablePage() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // The finishing step of a concrete page's fill: sorted, totals added, the remembered row
  // first again.
  void FillRows() override;
  void Clear() override;
  int32_t GetLeft() override { return x - totalWidth / 2; }
  int32_t GetTop() override { return y; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  void OnDoubleClick(int32_t px, int32_t py) override;
  void OnRightClick(int32_t px, int32_t py) override;

  virtual bool HasTotals() { return false; }
  virtual void AddTotalsRow();
  virtual void OnRowClicked(LedgerRow* /*row*/) {}
  virtual void OnRowRightClicked(LedgerRow* /*row*/) {}
  virtual const char* GetCellTooltip(LedgerRow* /*row*/, int32_t /*column*/) { return nullptr; }

  // A column with its title button; width 0 fits the title. At most 255 columns.
  void AddColumn(const char* titleText, bool centred, int32_t width, const char* tooltip);
  void SortRows(int32_t column);
  // A row for this page: its owner, font and capacity set; the caller appends it.
  LedgerRow* NewRow() const;
  void AppendRow(LedgerRow* row);
  int32_t GetColumnCount() const { return columnCount; }
  int32_t GetSortColumn() const { return header.GetSortColumn(); }
  // The list placed under the titles with its scroll bar right of the table.
  void PlaceList();

  LedgerColumnHeader header;
  std::unique_ptr<LedgerRow> totalsRow;
  std::unique_ptr<WidgetList> rows;
  int32_t totalWidth = 0;
  int32_t visibleHeight = 0;
  uint8_t ascending = 1;
  std::array<int32_t, kMaxColumns + 1> columnEdges = {};
  char rememberedText[256] = {};
  uint32_t rememberedId = 0;
  // uleft, ucent, uright, lleft, lcenter, lright, mleft, mright, linev, lineh, center.
  std::array<std::unique_ptr<Drawable>, 11> frame;
  std::vector<Button*> columns;  // the header's buttons, in column order
  Font* rowFont = nullptr;

 private:
  void DrawFrame(uint32_t arg);
  int32_t columnCount = 0;
  // The sort column before the press that may choose another: a release that chose the
  // same title again reverses the order.
  int32_t columnAtPress = -1;
  mutable char tooltip[256] = {};
};
