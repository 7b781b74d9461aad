#pragma once
// The ledger's division pages: every land division, ship or air wing of the player's country
// in its map units, then those of its force pool on their way somewhere, one row each. The
// statistics pages show the values its model gives it; the army, fleet and air-fleet pages
// its unit, place, strength, upgrades and mission. A double click takes the player to the
// division.
#include "ui/ledger/LedgerForces.h"
#include "ui/ledger/LedgerTablePage.h"

class Division;

class DivisionListPage : public LedgerTablePage {
 public:
  DivisionListPage(const char* titleKey, int32_t index, LedgerArm arm);
  void FillRows() override;
  void OnRowClicked(LedgerRow* row) override;

  const LedgerArm arm;

 protected:
  // The row's cells after the common start, for a division of a unit or of the pool.
  virtual void AddCells(LedgerRow& row, const Division& division, const Unit* unit) = 0;
};

// Name, type and model, then the values of the arm.
class DivisionStatisticsPage : public DivisionListPage {
 public:
  DivisionStatisticsPage(const char* titleKey, int32_t index, LedgerArm arm);

 protected:
  void AddCells(LedgerRow& row, const Division& division, const Unit* unit) override;
};

class ArmyStatisticsPage : public DivisionStatisticsPage {
 public:
  ArmyStatisticsPage();
};

class FleetStatisticsPage : public DivisionStatisticsPage {
 public:
  FleetStatisticsPage();
};

class AirStatisticsPage : public DivisionStatisticsPage {
 public:
  AirStatisticsPage();
};

// Name and type, brigade or carrier air group, unit, province, strength, organisation,
// upgrades and mission.
class ForcesPage : public DivisionListPage {
 public:
  ForcesPage(const char* titleKey, int32_t index, LedgerArm arm);

 protected:
  void AddCells(LedgerRow& row, const Division& division, const Unit* unit) override;
};

class ArmiesPage : public ForcesPage {
 public:
  ArmiesPage();
};

class FleetsPage : public ForcesPage {
 public:
  FleetsPage();
};

class AirFleetsPage : public ForcesPage {
 public:
  AirFleetsPage();
};
