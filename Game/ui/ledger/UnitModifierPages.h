#pragma once
// The ledger's modifier pages: for each land, naval or air division type of the player's
// country, the percentage by which each weather, terrain and night modifier changes it.
// The rows stay in modifier order after every fill.
#include <cstdint>
#include <vector>

#include "ui/ledger/LedgerTablePage.h"

class UnitValuesPage : public LedgerTablePage {
 public:
  // The division types are the page's columns after the first, in order; the modifiers its
  // rows, in index order.
  UnitValuesPage(const char* titleKey, int32_t index, std::vector<int32_t> types, std::vector<int32_t> modifiers);
  void FillRows() override;

  const std::vector<int32_t> types;
  const std::vector<int32_t> modifiers;
};

class LandValuesPage : public UnitValuesPage {
 public:
  LandValuesPage();
};

class NavyValuesPage : public UnitValuesPage {
 public:
  NavyValuesPage();
};

class AirValuesPage : public UnitValuesPage {
 public:
  AirValuesPage();
};
