#pragma once
// A row of a ledger table: one cell per column of its page, drawn with every other row
// shaded and each text cut at its column's right edge. The row names its subject by id,
// never by pointer.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Font;
class LedgerCell;
class LedgerTablePage;

class LedgerRow : public Widget {
 public:
  explicit LedgerRow(int32_t capacity);
  ~LedgerRow() override;

  // Takes the cell: 0 when appended, -1 when the row is full (the cell is then deleted).
  int32_t AddCell(LedgerCell* cell);
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 20; }
  int32_t GetWidth() override;
  void Highlight(int32_t /*arg*/) override {}
  void Unhighlight() override {}
  void SetSubject(const TypedId& id) { subject = id; }

  int32_t GetCellCount() const { return static_cast<int32_t>(cells.size()); }
  LedgerCell* GetCell(int32_t i) const;
  // Cell i, or the first cell for a row without it; none for a row without cells.
  LedgerCell* GetSortCell(int32_t i) const;

  // The shading alternates over the rows drawn: the table starts each list plain.
  static void ResetShading();

  std::vector<std::unique_ptr<LedgerCell>> cells;
  int32_t cellCapacity = 0;
  int32_t cursor = 0;
  Font* font = nullptr;
  LedgerTablePage* owner = nullptr;
  uint32_t value = 0;
  TypedId subject;
};
