#pragma once
// Panel 19 of the local player: the statistics ledger over the whole screen. Showing it
// pauses a running single-player game; leaving it gives that pause back.
#include <cstdint>
#include <memory>

#include "ui/PlayerPanel.h"

class LedgerWindow;

class StatisticsPanel : public PlayerPanel {
 public:
  explicit StatisticsPanel(LocalPlayer* owner);
  ~StatisticsPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  std::unique_ptr<LedgerWindow> ledger;
  // 0 while the pause that showing the panel took is held.
  uint8_t pauseNotTaken = 1;
};
