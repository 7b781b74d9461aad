#pragma once
// A ledger table's rows as the texts of their cells, colour codes left out.
#include <string>
#include <vector>

#include "engine/WidgetList.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/LedgerTablePage.h"

namespace ledgertest {

using Table = std::vector<std::vector<std::string>>;

inline Table Texts(const LedgerTablePage& page) {
  Table out;
  for (auto* n = page.rows->GetHead(); n; n = n->next) {
    const auto* row = static_cast<const LedgerRow*>(n->value);
    std::vector<std::string> cells;
    for (int32_t i = 0; i < row->GetCellCount(); ++i) cells.emplace_back(row->GetCell(i)->GetText());
    out.push_back(cells);
  }
  return out;
}

}  // namespace ledgertest
