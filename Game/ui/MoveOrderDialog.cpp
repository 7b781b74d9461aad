#include "ui/MoveOrderDialog.h"

#include "ui/GameScreen.h"
#include "ui/PlayerCountry.h"

GameDate SyncArrivalDate;

// PENDING(move order dialog): mission choice, start date and synchronised arrival.
MoveOrderDialog::MoveOrderDialog(uint32_t targetProvince) : target(targetProvince) {
  if (TheGameScreen) TheGameScreen->AddWindow(this);
}

MoveOrderDialog::~MoveOrderDialog() {
  if (LocalPlayerCountry && LocalPlayerCountry->orderDialog == this) LocalPlayerCountry->orderDialog = nullptr;
}

int MoveOrderDialog::HandleEvent(CKQEvent* /*event*/) { return kNotHandled; }

int MoveOrderDialog::Draw(uint32_t /*arg*/) { return 0; }
