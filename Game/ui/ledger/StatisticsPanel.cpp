#include "ui/ledger/StatisticsPanel.h"

#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerWindow.h"

StatisticsPanel::StatisticsPanel(LocalPlayer* panelOwner)
    : PlayerPanel(panelOwner), ledger(std::make_unique<LedgerWindow>()) {}

StatisticsPanel::~StatisticsPanel() {
  // A pause still held goes with the panel.
  if (!pauseNotTaken && owner) owner->SetPause(false);
}

int StatisticsPanel::HandleEvent(CKQEvent* event) { return ledger->HandleEvent(event); }

int StatisticsPanel::Draw(uint32_t arg) {
  ledger->Draw(arg);
  return 0;
}

void StatisticsPanel::Update() {
  // A second show without a leave keeps the pause it holds.
  if (pauseNotTaken) {
    // A game already paused is left alone, so that leaving the panel does not end a pause it did
    // not take.
    const bool clockRuns = TheGameTimer && TheGameTimer->IsRunning() && (!owner || !owner->IsPaused());
    if (owner && clockRuns && !IsMultiplayerGame()) {
      owner->SetPause(true);
      pauseNotTaken = 0;
    }
  }
  ledger->RefreshCurrentPage();
}

void StatisticsPanel::Rebuild() {
  ledger->ClearCurrentPage();
  if (!pauseNotTaken && owner) owner->SetPause(false);
  pauseNotTaken = 1;
}

const char* StatisticsPanel::GetTooltip(int32_t px, int32_t py) { return ledger->GetTooltip(px, py); }

const char* StatisticsPanel::GetTooltipDetail(int32_t px, int32_t py) { return ledger->GetTooltipDetail(px, py); }
