#include "ui/ledger/UnitModifierPages.h"

#include <utility>

#include "core/TextDatabase.h"
#include "core/Token.h"
#include "country/UnitModifiers.h"
#include "engine/Font.h"
#include "military/DivisionTypes.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"

namespace {

constexpr int32_t kRowBandHeight = 540;

// Both ends are included, for the range and for its gaps. Range(0, 37, {{7, 16}, {24, 30}}) gives
// 0 to 6, 17 to 23 and 31 to 37, which makes 21 rows on the naval page.
std::vector<int32_t> Range(int32_t first, int32_t last, std::initializer_list<std::pair<int32_t, int32_t>> gaps = {}) {
  std::vector<int32_t> out;
  for (int32_t i = first; i <= last; ++i) {
    bool skipped = false;
    for (const auto& [from, to] : gaps) skipped = skipped || (i >= from && i <= to);
    if (!skipped) out.push_back(i);
  }
  return out;
}

}  // namespace

UnitValuesPage::UnitValuesPage(const char* titleKey, int32_t index, std::vector<int32_t> columnTypes,
                               std::vector<int32_t> rowModifiers)
    : LedgerTablePage(GetText(titleKey), kRowBandHeight), types(std::move(columnTypes)), modifiers(std::move(rowModifiers)) {
  header.font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  AddColumn(GetText("EYRTYPE"), false, 100, nullptr);
  for (int32_t type : types) AddColumn(GetDivisionTypeShortName(type), false, 50, nullptr);
  pageNumber = index;
}

void UnitValuesPage::FillRows() {
  const LocalPlayer* country = TheLocalPlayer;
  if (!country) return;
  for (int32_t m : modifiers) {
    LedgerRow* row = NewRow();
    row->AddCell(new LedgerTextCell(TokenText(UnitModifierToKeyword(m))));
    for (int32_t type : types)
      row->AddCell(new LedgerPercentCell(static_cast<float>(country->GetCountry()->unit_values[type][m])));
    AppendRow(row);
  }
  // No finishing step: the rows keep modifier order after every fill.
}

LandValuesPage::LandValuesPage() : UnitValuesPage("EYRLANDVAL", 5, Range(0, 11), Range(0, 44)) {}

NavyValuesPage::NavyValuesPage()
    : UnitValuesPage("EYRNAVYVAL", 6, {26, 21, 24, 23, 22, 25, 28, 30, 27, 29}, Range(0, 37, {{7, 16}, {24, 30}})) {}

AirValuesPage::AirValuesPage() : UnitValuesPage("EYRAIRVAL", 7, Range(12, 20), Range(0, 44, {{14, 15}, {38, 44}})) {}
