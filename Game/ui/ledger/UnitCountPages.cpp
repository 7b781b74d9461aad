#include "ui/ledger/UnitCountPages.h"

#include <array>
#include <utility>

#include "core/TextDatabase.h"
#include "engine/Font.h"
#include "events/ConsoleSwitches.h"
#include "military/DivisionTypes.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"

namespace {

constexpr int32_t kRowBandHeight = 540;

// The countries the player may compare himself with.
bool IsListed(const Country& player, const Country& other) {
  // The relation flag is looked up by the other country's index, while the puppet test compares
  // that country's master with the player's own index.
  const uint32_t index = other.GetIndex();
  return &other == &player || player.GetRelationFlag37(index) || other.GetMasterIndex() == player.GetIndex() ||
         ConsoleSwitches.noFog != 0;
}

}  // namespace

UnitCountsPage::UnitCountsPage(const char* titleKey, int32_t index, LedgerArm kind, std::vector<Column> columnList)
    : LedgerTablePage(GetText(titleKey), kRowBandHeight), arm(kind), typeColumns(std::move(columnList)) {
  header.font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  AddColumn(GetText("EYRCOUNTRY"), false, 120, nullptr);
  // The loop reads the member, because the columnList parameter has already been moved from and no
  // longer holds the columns.
  for (const Column& c : typeColumns) AddColumn(GetText(c.titleKey), true, 0, nullptr);
  AddColumn(GetText("EYRTOTAL"), true, 0, nullptr);
  pageNumber = index;
}

void UnitCountsPage::FillRows() {
  const LocalPlayer* player = TheLocalPlayer;
  for (uint32_t index = 0; player && index < kCountryCount; ++index) {
    const Country* country = CountryTable[index];
    if (!country || !IsListed(*player->GetCountry(), *country)) continue;
    std::array<int32_t, kDivisionTypeCount> counts{};
    int32_t total = 0;
    ForEachCountryDivision(*country, [&](const Division& d, const Unit* unit) {
      // A dormant pool division and one without a type stay out of every count.
      if (!unit && (d.type == kNoDivisionType || d.dormant)) return;
      if (d.type >= 0 && d.type < kDivisionTypeCount) ++counts[static_cast<size_t>(d.type)];
      if (IsOfArm(d, arm)) ++total;
    });
    LedgerRow* row = NewRow();
    row->AddCell(new LedgerCountryCell(index));
    for (const Column& c : typeColumns) row->AddCell(new LedgerNumberCell(static_cast<float>(counts[static_cast<size_t>(c.type)])));
    row->AddCell(new LedgerNumberCell(static_cast<float>(total)));
    AppendRow(row);
  }
  LedgerTablePage::FillRows();
}

ArmyCountsPage::ArmyCountsPage()
    : UnitCountsPage("EYRCOMARMIES", 21, LedgerArm::kArmy,
                     {{"EYR_INF", 0}, {"EYR_CAV", 1}, {"EYR_MOT", 2}, {"EYR_MEC", 3}, {"EYR_LARM", 4}, {"EYR_ARM", 5},
                      {"EYR_PAR", 6}, {"EYR_MAR", 7}, {"EYR_BER", 8}, {"EYR_GAR", 9}, {"EYR_HQ", 10}, {"EYR_MIL", 11}}) {}

NavyCountsPage::NavyCountsPage()
    : UnitCountsPage("EYRCOMNAVIES", 22, LedgerArm::kNavy,
                     {{"EYR_CAR", 26}, {"EYR_ECAR", 27}, {"EYR_BAT", 21}, {"EYR_BCRU", 24}, {"EYR_HCRU", 23},
                      {"EYR_LCRU", 22}, {"EYR_DES", 25}, {"EYR_SUB", 28}, {"EYR_NSUB", 29}, {"EYR_TRA", 30}}) {}

AirCountsPage::AirCountsPage()
    : UnitCountsPage("EYRCOMAIR", 23, LedgerArm::kAirForce,
                     {{"EYR_MUL", 12}, {"EYR_INT", 13}, {"EYR_CAS", 17}, {"EYR_STR", 14}, {"EYR_TAC", 15},
                      {"EYR_NAV", 16}, {"EYR_TPL", 18}, {"EYR_FBO", 19}, {"EYR_ROC", 20}}) {}
