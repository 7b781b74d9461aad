#include "ui/ledger/BattlePages.h"

#include <vector>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "engine/Font.h"
#include "military/BattleHistory.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "military/Unit.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/VictoryPointPages.h"
#include "world/Province.h"

class Country;

namespace {

constexpr int32_t kRowBandHeight = 540;
// Counted from 0 over the naval columns: result 0, country 1, province 2, sizes 3 and 4, dates 5
// and 6, then these two. A column added before them in the naval table means changing both
// numbers, or the tooltip looks at the wrong cells.
constexpr int32_t kOurLossesColumn = 7, kTheirLossesColumn = 8;
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond14bold.bmp";

// UpdateText runs once, after the last id is in, and also when nothing was sunk. The new cell goes
// to the caller, who has to put it into a row.
LedgerShipLossCell* Losses(const std::vector<TypedId>& sunk) {
  auto* cell = new LedgerShipLossCell();
  for (const TypedId& id : sunk) cell->AddShip(id);
  cell->UpdateText();
  return cell;
}

}  // namespace

SunkShipsPage::SunkShipsPage() : LedgerTablePage(GetText("EYRSUNKPAGE"), kRowBandHeight) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYRCOUNTRY"), false, 120, nullptr);
  AddColumn(GetText("EYRANAME"), false, 210, nullptr);
  AddColumn(GetText("EYRTYPE"), false, 100, nullptr);
  AddColumn(GetText("EYRSUNKNAME"), false, 210, nullptr);
  AddColumn(GetText("EYRTYPE"), false, 100, nullptr);
  AddColumn(GetText("EYRCOUNTRY"), false, 120, nullptr);
  pageNumber = 24;
}

void SunkShipsPage::FillRows() {
  for (const ListNode<SunkShip*>* n = SunkShipList().GetHead(); n; n = n->next) {
    // A node can be marked deleted or hold no record, and a record can lack its ship; such entries
    // give no row.
    const Division* ship = n->deleted || !n->value ? nullptr : n->value->ship;
    if (!ship) continue;
    LedgerRow* row = NewRow();
    row->AddCell(new LedgerCountryCell(ship->country));
    row->AddCell(new LedgerTextCell(ship->GetName()));
    row->AddCell(new LedgerTextCell(GetDivisionTypeShortName(ship->type)));
    // The last three cells come from the first source that answers: a division that sank the ship,
    // else a country whose bombers did, else blanks. The cast also fails when the sinker is null
    // or some other kind of object.
    if (const auto* sinker = dynamic_cast<const Division*>(ship->GetSunkBy())) {
      const Unit* unit = sinker->GetUnit();
      const Country* by = unit ? unit->GetController() : nullptr;
      row->AddCell(new LedgerTextCell(sinker->GetName()));
      row->AddCell(new LedgerTextCell(GetDivisionTypeShortName(sinker->type)));
      // The controller of the sinker's unit goes before the division's own country, which serves
      // only when there is no unit or the unit has no controller.
      row->AddCell(new LedgerCountryCell(by ? by->GetIndex() : sinker->country));
    } else if (const Country* bombers = ship->GetSunkByCountry()) {
      row->AddCell(new LedgerTextCell(GetText("EYRBOMBERSFROM")));
      row->AddCell(new LedgerTextCell(""));
      row->AddCell(new LedgerCountryCell(bombers->GetIndex()));
    } else {
      // Three blanks keep the row at six cells, like the other two branches.
      for (int i = 0; i < 3; ++i) row->AddCell(new LedgerTextCell(""));
    }
    AppendRow(row);
  }
  // No finishing step: the rows keep the order the ships went down in.
}

BattlesPage::BattlesPage(const char* titleKey, int32_t index, bool navalPage)
    : LedgerTablePage(GetText(titleKey), kRowBandHeight), naval(navalPage) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYR_RESULT"), false, 60, nullptr);
  if (!naval) AddColumn(GetText("EYR_ROLE"), false, 60, nullptr);
  AddColumn(GetText("EYRCOUNTRY"), false, 120, nullptr);
  AddColumn(GetText("EYR_PROVINCE"), false, 160, nullptr);
  AddColumn(GetText("EYR_OURSIZE"), true, 80, nullptr);
  AddColumn(GetText("EYR_THEIRSIZE"), true, 80, nullptr);
  AddColumn(GetText("EYR_STARTDATE"), false, 120, nullptr);
  AddColumn(GetText("EYR_ENDDATE"), false, 120, nullptr);
  if (naval) {
    AddColumn(GetText("EYR_OURLOSSES"), true, 80, nullptr);
    AddColumn(GetText("EYR_THEIRLOSSES"), true, 80, nullptr);
  }
  pageNumber = index;
}

void BattlesPage::FillRows() {
  // Finished first on the empty table: the battles then stay in log order until a title is
  // clicked.
  LedgerTablePage::FillRows();
  const LocalPlayer* player = TheLocalPlayer;
  if (!player || !TheBattleHistory) return;
  std::vector<const BattleSide*> sides;
  TheBattleHistory->CollectCountryBattles(static_cast<int32_t>(player->GetCountry()->GetIndex()), sides);
  for (const BattleSide* own : sides) {
    const RecordedBattle* battle = own ? own->battle : nullptr;
    if (!battle || (battle->isnaval != 0) != naval) continue;
    const bool attacked = own == &battle->attackers;
    const BattleSide& other = attacked ? battle->defenders : battle->attackers;
    LedgerRow* row = NewRow();
    row->AddCell(new LedgerTextCell(own->winner ? "Win" : "Loss"));
    if (!naval) row->AddCell(new LedgerTextCell(attacked ? "Attack" : "Defense"));
    row->AddCell(new LedgerCountryCell(static_cast<uint32_t>(other.nation)));
    row->AddCell(new LedgerTextCell(LedgerProvinceName(battle->province.IsNull() ? 0 : battle->province.id)));
    row->AddCell(new LedgerNumberCell(static_cast<float>(own->maxdivisions)));
    row->AddCell(new LedgerNumberCell(static_cast<float>(other.maxdivisions)));
    row->AddCell(new LedgerDateCell(battle->startdate));
    row->AddCell(new LedgerDateCell(battle->enddate));
    if (naval) {
      row->AddCell(Losses(own->sunk));
      row->AddCell(Losses(other.sunk));
    }
    AppendRow(row);
  }
}

const char* NavalBattlesPage::GetCellTooltip(LedgerRow* row, int32_t column) {
  if (!row || (column != kOurLossesColumn && column != kTheirLossesColumn)) return nullptr;
  const auto* losses = dynamic_cast<const LedgerShipLossCell*>(row->GetCell(column));
  if (!losses) return nullptr;
  // The text lives in the page because the caller gets a pointer into it; the next call for a
  // losses cell overwrites it.
  tooltipText.clear();
  auto name = [&](const TypedId& id, const char* end) {
    // Ids are looked up when the tooltip is asked for, so a ship that can no longer be found is
    // left out of the text.
    const auto* ship = dynamic_cast<const Division*>(FindObject(id));
    if (!ship) return;
    const char* type = GetDivisionTypeShortName(ship->type);
    tooltipText += std::string(ship->GetName() ? ship->GetName() : "") + " (" + (type ? type : "") + ")" + end;
  };
  for (const ListNode<TypedId>* n = losses->capitalShips.GetHead(); n; n = n->next) name(n->value, ", ");
  for (const ListNode<TypedId>* n = losses->screens.GetHead(); n; n = n->next) name(n->value, "\n");
  if (!tooltipText.empty()) tooltipText.pop_back();
  return tooltipText.c_str();
}
