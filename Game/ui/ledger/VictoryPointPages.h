#pragma once
// The first two pages of the ledger: victory points by country (held, base and total) and
// the provinces worth victory points with their split among the standing alliances.
#include <cstdint>

#include "ui/ledger/LedgerTablePage.h"

class CountryVictoryPointsPage : public LedgerTablePage {
 public:
  CountryVictoryPointsPage();
  void FillRows() override;
  bool HasTotals() override { return true; }
};

class VictoryPointsPage : public LedgerTablePage {
 public:
  VictoryPointsPage();
  void FillRows() override;
  bool HasTotals() override { return true; }
  // The row's province selected and shown in the province panel, the map centred on it.
  void OnRowClicked(LedgerRow* row) override;
};

// What a double click on a province row of the ledger does: the province selected, the
// province panel shown and the map centred on it. A province id outside the map does nothing.
void ShowProvinceFromLedger(uint32_t province);
