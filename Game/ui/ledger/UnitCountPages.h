#pragma once
// The ledger's comparison pages: the land divisions, ships or air wings of every country the
// player may look at (his own, allies, puppets, and everyone with the fog of war off), one
// column per division type and the country's total of the page's arm.
#include <cstdint>
#include <vector>

#include "ui/ledger/LedgerForces.h"
#include "ui/ledger/LedgerTablePage.h"

class UnitCountsPage : public LedgerTablePage {
 public:
  struct Column {
    const char* titleKey;
    int32_t type;
  };
  UnitCountsPage(const char* titleKey, int32_t index, LedgerArm arm, std::vector<Column> columns);
  void FillRows() override;

  const LedgerArm arm;
  const std::vector<Column> typeColumns;
};

class ArmyCountsPage : public UnitCountsPage {
 public:
  ArmyCountsPage();
};

class NavyCountsPage : public UnitCountsPage {
 public:
  NavyCountsPage();
};

class AirCountsPage : public UnitCountsPage {
 public:
  AirCountsPage();
};
