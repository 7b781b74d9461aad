// The local player's interface-button commands.
#include "core/Identity.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/Construction.h"
#include "rules/RequestHelpers.h"
#include "ui/DotLayer.h"
#include "ui/InGameMenu.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitPathOverlay.h"
#include "ui/ledger/LedgerWindow.h"

namespace {

constexpr int32_t kProvincePanel = 4;
constexpr int32_t kDiplomacyPanel = 21;

// The map-mode buttons and the mode each selects.
struct ModeButton {
  int32_t button, mode;
};
constexpr ModeButton kModeButtons[] = {{32, 2},  {33, 0}, {34, 1},  {35, 6},  {36, 9},
                                       {37, 11}, {38, 14}, {39, 12}, {40, 3}, {41, 10}};

// The panel each plain panel button shows.
struct PanelButton {
  int32_t button, panel;
};
constexpr PanelButton kPanelButtons[] = {{2, 15},  {3, 14},  {25, 19}, {26, 9},  {27, 11}, {28, 12},
                                         {29, 13}, {30, 10}, {31, 17}, {44, 9},  {52, 21}, {63, 22}};

}  // namespace

// The mode is coloured as this country sees it; the map keeps no viewing country apart from
// its map-mode country.
void LocalPlayer::ApplyMapModeCommand(int32_t mode) {
  if (TheMap) TheMap->ApplyMapMode(mode, static_cast<int32_t>(GetCountry()->GetIndex()));
  HideAllButtons();
  LayoutButtons();
  OnInterfaceRefresh();
}

void LocalPlayer::OnInterfaceButton(int32_t buttonId) {
  for (const ModeButton& b : kModeButtons)
    if (b.button == buttonId) {
      ApplyMapModeCommand(b.mode);
      // The unit map mode starts from an empty selection.
      if (buttonId == 35 && selectedUnits && !selectedUnits->IsEmpty()) {
        selectedUnits->DeselectAll();
        ShowSelectionPanel();
      }
      return;
    }
  for (const PanelButton& b : kPanelButtons)
    if (b.button == buttonId) {
      ShowPanel(b.panel);
      return;
    }
  switch (buttonId) {
    case 0:
    case 1:
      if (DotLayer* layer = GetDotLayer()) {
        layer->Show(buttonId + 1);
        layer->CancelLater();
      }
      return;
    case 4:
      if (const Province* capital = GetCountry()->GetCapitalProvince(); capital && TheMap)
        TheMap->SelectProvince(static_cast<int32_t>(capital->GetId()));
      ShowPanel(kDiplomacyPanel);
      return;
    case 5:
      if (TheMap) TheMap->ZoomIn();
      return;
    case 6:
      if (TheMap) TheMap->ZoomOut();
      return;
    case 23:
      OpenInGameMenu();
      return;
    case 45:
      // Only a construction that still exists: the hover site is held by its id.
      if (Construction* site = GetHoverConstruction()) PostCancelConstructionRequest(*site->GetTypedId());
      return;
    case 48: {
      // A copy first: the menu's units may be the selection itself.
      UnitList chosen;
      if (menuUnits)
        for (const ListNode<Unit*>* n = menuUnits->GetHead(); n; n = n->next)
          if (!n->deleted && n->value && CanCommandUnit(n->value)) chosen.AddTail(n->value);
      selectedUnits->DeselectAll();
      for (const ListNode<Unit*>* n = chosen.GetHead(); n; n = n->next) SelectUnit(n->value);
      chosen.RemoveAll();
      ShowSelectionPanel();
      return;
    }
    case 50:
    case 51:
    case 54:
      if (TheMap) TheMap->SelectProvince(menuProvince);
      ShowPanel(kProvincePanel);
      return;
    case 55: {
      LedgerWindow* ledger = GetLedgerWindow();
      const InterfaceButton* page = buttons ? buttons->GetButton(55) : nullptr;
      if (!ledger || !page) return;
      if (!LedgerOpen) ledger->RefreshCurrentPage();
      // The button's number comes from the interface script: only a page of the book.
      if (page->value >= 0 && page->value < LedgerWindow::kPageCount) ledger->ShowPage(page->value);
      return;
    }
    case 56: {
      auto* pause = new PauseEvent(CKQEVT_PAUSE, kBroadcastId);
      const NetworkFacts* net = GetNetworkFacts();
      pause->Record().playerSlot = net ? static_cast<uint32_t>(net->ownSlot) : 0;
      PostEventNetLocal(pause);
      return;
    }
    case 64:
      pathsShown = pathsShown ? 0 : 1;
      for (const ListNode<Unit*>* n = GetCountry()->units.GetHead(); n; n = n->next) {
        Unit* unit = n->deleted ? nullptr : n->value;
        if (!unit) continue;
        if (pathsShown) {
          unit->RefreshPathOverlay();
          if (unit->IsMoving() && unit->GetPathOverlay()) unit->GetPathOverlay()->Show(true);
        } else if (!unit->isSelected && unit->GetPathOverlay()) {
          unit->GetPathOverlay()->Hide();
        }
      }
      return;
    default:
      return;
  }
}
