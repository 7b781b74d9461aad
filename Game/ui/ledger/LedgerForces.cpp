#include "ui/ledger/LedgerForces.h"

#include "core/Identity.h"
#include "events/SessionState.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "world/Province.h"

namespace {

constexpr int32_t kDeployPanel = 18, kDivisionPanel = 20;

}  // namespace

void ShowDivisionFromLedger(TypedId id) {
  LocalPlayer* player = TheLocalPlayer;
  auto* division = dynamic_cast<Division*>(FindObject(id));
  if (!player || !division) return;
  if (const Unit* unit = division->GetUnit()) {
    // An army aboard is found where its fleet is.
    const Unit* shown = unit->IsLand() && unit->GetCarrier() ? unit->GetCarrier() : unit;
    if (const Province* p = shown->GetProvince()) CentreMapOn(static_cast<int32_t>(p->GetId()));
    player->SetCurrentDivision(division);
    player->ShowPanel(kDivisionPanel);
    return;
  }
  if (division->redeployTarget != 0 && !division->date.IsAfter(GetGameDate())) {
    player->SetDeployItem(nullptr);
    player->SetCurrentDivision(division);
    player->ShowPanel(kDeployPanel);
  }
}
