#include "ui/ledger/VictoryPointPages.h"

#include <cmath>

#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/Globals.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr int32_t kRowBandHeight = 520;
constexpr int32_t kProvincePanel = 4;
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond14bold.bmp";

// Walks the list of controlled provinces, passing over nodes marked deleted and ids that give no
// province. A country without provinces holds 0.
float HeldVictoryPoints(const Country& country) {
  float held = 0.0f;
  for (const ListNode<uint32_t>* n = country.controlled_provinces.GetHead(); n; n = n->next)
    if (const Province* p = n->deleted ? nullptr : GetProvince(n->value)) held += static_cast<float>(p->points);
  return held;
}

}  // namespace

CountryVictoryPointsPage::CountryVictoryPointsPage() : LedgerTablePage(GetText("EYR_VPCOUNTRY"), kRowBandHeight) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYR_WHO"), false, 200, nullptr);
  AddColumn(GetText("EYR_VP_HELD"), true, 0, nullptr);
  AddColumn(GetText("EYR_VP_OFF"), true, 0, nullptr);
  AddColumn(GetText("EYR_VP_TOTAL"), true, 0, nullptr);
  pageNumber = 0;
}

void CountryVictoryPointsPage::FillRows() {
  for (uint32_t index = 0; index < kCountryCount; ++index) {
    const Country* country = CountryTable[index];
    if (!country) continue;
    const float held = HeldVictoryPoints(*country);
    // The fraction is dropped before the sum, so that the three numbers shown agree: 30 held and
    // 12.7 base appear as 30, 12 and 42.
    const float base = std::trunc(country->victory_points);
    LedgerRow* row = NewRow();
    row->AddCell(new LedgerCountryCell(index));
    row->AddCell(new LedgerNumberCell(held));
    row->AddCell(new LedgerNumberCell(base));
    row->AddCell(new LedgerNumberCell(held + base));
    AppendRow(row);
  }
  LedgerTablePage::FillRows();
}

VictoryPointsPage::VictoryPointsPage() : LedgerTablePage(GetText("EYR_VPPROVS"), kRowBandHeight) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYR_V_PROV"), false, 80, nullptr);
  AddColumn(GetText("EYR_V_VALUE"), true, 0, nullptr);
  AddColumn(GetText("EYR_WHO"), false, 200, nullptr);
  AddColumn(GetText("EYR_AXIS"), true, 0, nullptr);
  AddColumn(GetText("EYR_ALLIES"), true, 0, nullptr);
  AddColumn(GetText("EYR_COM"), true, 0, nullptr);
  AddColumn(GetText("EYR_NEUTRAL"), true, 0, nullptr);
  pageNumber = 1;
}

void VictoryPointsPage::FillRows() {
  const CountryGroup* axis = TheGlobals ? TheGlobals->axis : nullptr;
  const CountryGroup* allies = TheGlobals ? TheGlobals->allies : nullptr;
  const CountryGroup* comintern = TheGlobals ? TheGlobals->comintern : nullptr;
  // Starts at 1, since id 0 stands for no province in ShowProvinceFromLedger.
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    // Provinces without a controller are left out, which lets the code below dereference it
    // freely.
    if (!p || p->points <= 0 || !p->controller) continue;
    const Country& controller = *p->controller;
    const CountryGroup* alliance = controller.alliance;
    const auto value = static_cast<float>(p->points);
    // The test for a null alliance matters: without globals all three sides are null, and a
    // country outside any alliance would otherwise match each of them.
    auto share = [&](const CountryGroup* side) { return alliance && alliance == side ? value : 0.0f; };
    LedgerRow* row = NewRow();
    // OnRowClicked reads the province back from here.
    row->value = id;
    row->AddCell(new LedgerTextCell(p->GetName()));
    row->AddCell(new LedgerNumberCell(value));
    row->AddCell(new LedgerCountryCell(controller.GetIndex()));
    row->AddCell(new LedgerNumberCell(share(axis)));
    row->AddCell(new LedgerNumberCell(share(allies)));
    row->AddCell(new LedgerNumberCell(share(comintern)));
    // A 10 point province held by a member of the allies gives 0, 10, 0, 0 across the four
    // columns, and one held by a country without an alliance gives 0, 0, 0, 10. A controller in
    // some other alliance gives four zeros.
    row->AddCell(new LedgerNumberCell(alliance ? 0.0f : value));
    AppendRow(row);
  }
  LedgerTablePage::FillRows();
}

void VictoryPointsPage::OnRowClicked(LedgerRow* row) { ShowProvinceRowFromLedger(*this, row); }

void ShowProvinceRowFromLedger(LedgerTablePage& page, const LedgerRow* row) {
  if (!row) return;
  // Showing the panel leaves the ledger, which frees the rows: the id is taken first.
  const uint32_t province = row->value;
  ShowProvinceFromLedger(province);
  page.Clear();
}

const char* LedgerProvinceName(int64_t province) {
  const Province* p = province > 0 && province < kProvinceCount ? GetProvince(static_cast<uint32_t>(province)) : nullptr;
  return p ? p->GetName() : nullptr;
}

void ShowProvinceFromLedger(uint32_t province) {
  if (province == 0 || !GetProvince(province)) return;
  if (TheMap) TheMap->SelectProvince(static_cast<int32_t>(province));
  if (TheLocalPlayer) TheLocalPlayer->ShowPanel(kProvincePanel);
  CentreMapOn(static_cast<int32_t>(province));
}
