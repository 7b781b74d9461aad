#pragma once
// The ledger's economy pages: the output and buildings of every province the player's
// country owns, the daily flow of each resource by source, and the convoys.
#include "ui/ledger/LedgerTablePage.h"

class ProductionPage : public LedgerTablePage {
 public:
  ProductionPage();
  void FillRows() override;
  bool HasTotals() override { return true; }
  // The row's province selected and shown, the map centred on it.
  void OnRowClicked(LedgerRow* row) override;
};

class ResourcesPage : public LedgerTablePage {
 public:
  ResourcesPage();
  void FillRows() override;
  bool HasTotals() override { return true; }
};

class ConvoysPage : public LedgerTablePage {
 public:
  ConvoysPage();
  void FillRows() override;
  bool HasTotals() override { return true; }
  // The convoy's dialog in the production screen; a convoy gone does nothing.
  void OnRowClicked(LedgerRow* row) override;
};
