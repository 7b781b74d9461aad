// The orders the player confirms first: disbanding a division and boarding paratroopers.
#include <cstdint>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/RequestHelpers.h"
#include "ui/DeclareWarConfirm.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr int32_t kDisband = 0;
constexpr int32_t kLoadParatroopers = 1;
constexpr int32_t kEmptyPanel = 0;
constexpr int32_t kUnitPanel = 5;

// The text the confirmation shows; a kind without a text of its own keeps the last one.
char ConfirmationText[1024] = {};

Unit* FirstSelected(const UnitList& list) {
  for (const ListNode<Unit*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return n->value;
  return nullptr;
}

}  // namespace

void LocalPlayer::OpenConfirmation(int32_t kind) {
  tooltipText[0] = '\0';
  delayedTooltipText[0] = '\0';
  if (kind == kDisband) CopyString(GetText("CONFIRMDISBAND"), ConfirmationText);
  if (kind == kLoadParatroopers) CopyString(GetText("CONFIRMLOADPARA"), ConfirmationText);
  // The one still open goes first: never two at once, never one lost.
  confirmDialog.reset();
  confirmDialog = std::make_unique<DeclareWarConfirm>(ConfirmationText, kind, this);
}

void LocalPlayer::ExecuteConfirmation(int32_t kind) {
  if (!selectedUnits) return;
  if (kind == kLoadParatroopers) {
    Unit* troops = FirstSelected(*selectedUnits);
    if (!troops) return;
    Unit* planes = GetCountry()->PostLoadParatroopers(troops);
    selectedUnits->DeselectAll();
    if (planes) SelectUnit(planes);
    ShowSelectionPanel();
    return;
  }
  if (kind != kDisband) return;
  Division* division = GetCurrentDivision();
  if (!division) return;
  Unit* unit = division->unit;
  bool lastDivision = false;
  if (unit) {
    if (selectedUnits->IsEmpty()) SelectUnit(unit);
    ShowPanel(kUnitPanel);
    lastDivision = unit->divisions.GetCount() == 1;
  }
  PostKillDivision(*GetCountry()->GetTypedId(), division, nullptr, 1);
  if (lastDivision) {
    PostDisbandUnitRequest(unit);
    ShowPanel(kEmptyPanel);
  }
}
