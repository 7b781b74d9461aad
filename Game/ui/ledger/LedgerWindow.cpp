#include "ui/ledger/LedgerWindow.h"

#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/DropDown.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/BattlePages.h"
#include "ui/ledger/DivisionPages.h"
#include "ui/ledger/EconomyPages.h"
#include "ui/ledger/HistoryPage.h"
#include "ui/ledger/LeaderPages.h"
#include "ui/ledger/LedgerPage.h"
#include "ui/ledger/MaintenancePages.h"
#include "ui/ledger/UnitCountPages.h"
#include "ui/ledger/UnitModifierPages.h"
#include "ui/ledger/VictoryPointPages.h"

uint8_t LedgerOpen = 0;

namespace {

// The pages in book order.
std::unique_ptr<LedgerPage> MakePage(int32_t index) {
  switch (index) {
    case 0: return std::make_unique<CountryVictoryPointsPage>();
    case 1: return std::make_unique<VictoryPointsPage>();
    case 2: return std::make_unique<ProductionPage>();
    case 3: return std::make_unique<ResourcesPage>();
    case 4: return std::make_unique<ConvoysPage>();
    case 5: return std::make_unique<LandValuesPage>();
    case 6: return std::make_unique<NavyValuesPage>();
    case 7: return std::make_unique<AirValuesPage>();
    case 8: return std::make_unique<ArmyStatisticsPage>();
    case 9: return std::make_unique<FleetStatisticsPage>();
    case 10: return std::make_unique<AirStatisticsPage>();
    case 11: return std::make_unique<ArmyLeadersPage>();
    case 12: return std::make_unique<NavyLeadersPage>();
    case 13: return std::make_unique<AirLeadersPage>();
    case 14: return std::make_unique<ArmiesPage>();
    case 15: return std::make_unique<FleetsPage>();
    case 16: return std::make_unique<AirFleetsPage>();
    case 17: return std::make_unique<MaintenancePage>();
    case 18: return std::make_unique<ArmyMaintenancePage>();
    case 19: return std::make_unique<NavyMaintenancePage>();
    case 20: return std::make_unique<AirMaintenancePage>();
    case 21: return std::make_unique<ArmyCountsPage>();
    case 22: return std::make_unique<NavyCountsPage>();
    case 23: return std::make_unique<AirCountsPage>();
    case 24: return std::make_unique<SunkShipsPage>();
    case 25: return std::make_unique<LandBattlesPage>();
    case 26: return std::make_unique<NavalBattlesPage>();
    default: return std::make_unique<HistoryPage>();
  }
}

}  // namespace

LedgerWindow::LedgerWindow() {
  chooser = std::make_unique<DropDown>(178, 200, 0);
  background = std::make_unique<Drawable>("gfx\\interface\\eyr\\eyr.bmp");
  backButton = std::make_unique<Button>("gfx\\interface\\eyr\\eyr_btn_back.bmp", 3, static_cast<char>(-1));
  forwardButton = std::make_unique<Button>("gfx\\interface\\eyr\\eyr_btn_forward.bmp", 4, static_cast<char>(-1));
}

// No page is shown once the book is gone.
LedgerWindow::~LedgerWindow() { LedgerOpen = 0; }

void LedgerWindow::BuildPages() {
  // The chooser's old entries go first, while pages still tells how many there are; on the first
  // build there are none.
  for (int32_t i = 0; i < static_cast<int32_t>(pages.size()); ++i) chooser->RemoveByValue(i);
  pages.clear();
  for (int32_t i = 0; i < kPageCount; ++i) pages.push_back(MakePage(i));
  pagesBuilt = 1;
  // A rebuilt book is closed until RefreshCurrentPage fills its page; current itself survives the
  // rebuild.
  ClearCurrentPage();
  // Each entry's value is its page index, so HandleEvent can pass the selected value straight to
  // ShowPage.
  for (int32_t i = 0; i < kPageCount; ++i) chooser->AddItem(pages[static_cast<size_t>(i)]->GetTitle(), i, true);
  chooser->SelectByValue(current);
}

LedgerPage* LedgerWindow::GetPage(int32_t n) const {
  if (n < 0 || n >= static_cast<int32_t>(pages.size())) return nullptr;
  return pages[static_cast<size_t>(n)].get();
}

// Null before the pages are built, so callers must test the result.
LedgerListPage* LedgerWindow::GetHistoryPage() const { return dynamic_cast<LedgerListPage*>(GetPage(kHistoryPage)); }

void LedgerWindow::ShowPage(int32_t n) {
  // Tested before anything is cleared, so a bad index leaves the shown page as it was.
  if (!GetPage(n)) return;
  ClearCurrentPage();
  current = n;
  // The new page is emptied too, so that FillRows starts from nothing.
  ClearCurrentPage();
  RefreshCurrentPage();
}

void LedgerWindow::RefreshCurrentPage() {
  if (LedgerPage* page = GetPage(current)) page->FillRows();
  LedgerOpen = 1;
}

void LedgerWindow::ClearCurrentPage() {
  if (LedgerPage* page = GetPage(current)) page->Clear();
  LedgerOpen = 0;
}

void LedgerWindow::UpdateButtons() {
  if (current >= kPageCount - 1)
    forwardButton->Disable();
  else
    forwardButton->Enable();
  if (current <= 0)
    backButton->Disable();
  else
    backButton->Enable();
}

int LedgerWindow::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();
  // Consumed even while the book is closed, hence ahead of the LedgerOpen test.
  if (type == CKQEVT_EYR_ADD_ANOTHER_YEAR) return kConsumed;
  if (!LedgerOpen) return kNotHandled;
  // Must precede the buttons' turn, so that on the first or last page the one leading out of the
  // book is already disabled for this event.
  UpdateButtons();
  int r = chooser->HandleEvent(event);
  // The chooser was last set to current, so a different value means that a page was picked in it,
  // whatever its result says.
  if (const int32_t chosen = chooser->GetSelectedValue(); chosen >= 0 && chosen != current) ShowPage(chosen);
  if (r == kNotHandled) {
    r = backButton->HandleEvent(event);
    if (backButton->clicked) ShowPage(current - 1);
  }
  if (r == kNotHandled) {
    r = forwardButton->HandleEvent(event);
    if (forwardButton->clicked) ShowPage(current + 1);
  }
  // The chooser follows a turn made by a button. Without this, going forward from page 4 to 5
  // would leave 4 selected, and the next event would turn the book back.
  chooser->SelectByValue(current);
  if (r == kNotHandled)
    if (LedgerPage* page = GetPage(current)) r = page->HandleEvent(event);
  // An open book keeps these mouse and key events to itself; other unhandled types are left to the
  // caller.
  if (r == kNotHandled && (type == CKQEVT_MOUSEMOVE || type == CKQEVT_MOUSELBUP || type == CKQEVT_MOUSELBDOWN ||
                           type == CKQEVT_MOUSELBHELD || type == CKQEVT_KEYUP))
    r = kConsumed;
  return r;
}

int LedgerWindow::Draw(uint32_t arg) {
  if (!LedgerOpen) return 0;
  background->MoveToAndDraw(0, 80);
  if (LedgerPage* page = GetPage(current)) page->Draw(arg);
  backButton->SetPosition(404, 92);
  forwardButton->SetPosition(608, 92);
  // The chooser is drawn last, so it lies over the page and the buttons.
  chooser->SetPosition(428, 92);
  backButton->Draw(arg);
  forwardButton->Draw(arg);
  chooser->Draw(arg);
  return 0;
}

void LedgerWindow::OnDoubleClick(int32_t px, int32_t py) {
  if (LedgerPage* page = GetPage(current)) page->OnDoubleClick(px, py);
}

void LedgerWindow::OnRightClick(int32_t px, int32_t py) {
  if (LedgerPage* page = GetPage(current)) page->OnRightClick(px, py);
}

const char* LedgerWindow::GetTooltip(int32_t px, int32_t py) {
  LedgerPage* page = GetPage(current);
  return page ? page->GetTooltip(px, py) : nullptr;
}

const char* LedgerWindow::GetTooltipDetail(int32_t px, int32_t py) {
  LedgerPage* page = GetPage(current);
  return page ? page->GetTooltipDetail(px, py) : nullptr;
}

void LedgerWindow::AddHistoryEntry(const char* text) {
  if (!IsGameRunning() || !TheLocalPlayer || !pagesBuilt) return;
  if (LedgerListPage* history = GetHistoryPage()) history->AddLine(text);
}

void LedgerCheckList::Load(ScriptReader& reader) {
  const int32_t r = reader.ReadBlock(CutBlock::Fail, [&] {
    if (FindCountryByTag(reader.key.text) == 0) reader.ReportParseError("unknown country tag");
    // The numbers of the entry, and whatever else it holds, are passed over.
    if (reader.value.id == TOK_OPEN_BRACE && !reader.SkipBlock())
      reader.ReportParseError("unexpected end of file in eyr");
  });
  if (r != 0) reader.ReportParseError("unexpected end of file in eyr");
}
