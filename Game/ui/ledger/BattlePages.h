#pragma once
// The ledger's pages of the war so far: every ship sunk in the game, and the finished land
// and naval battles the player's country fought, in the order of the battle log.
#include <cstdint>
#include <string>

#include "ui/ledger/LedgerTablePage.h"

class SunkShipsPage : public LedgerTablePage {
 public:
  SunkShipsPage();
  void FillRows() override;
};

class BattlesPage : public LedgerTablePage {
 public:
  BattlesPage(const char* titleKey, int32_t index, bool naval);
  void FillRows() override;

  const bool naval;
};

class LandBattlesPage : public BattlesPage {
 public:
  LandBattlesPage() : BattlesPage("EYR_LANDBATTLES", 25, false) {}
};

class NavalBattlesPage : public BattlesPage {
 public:
  NavalBattlesPage() : BattlesPage("EYR_NAVALBATTLES", 26, true) {}
  // The lost ships' names and types, for the two losses columns.
  const char* GetCellTooltip(LedgerRow* row, int32_t column) override;

 private:
  std::string tooltipText;
};
