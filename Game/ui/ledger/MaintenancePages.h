#pragma once
// The ledger's upkeep pages: pie charts of what the player's forces cost to keep (the number
// of divisions, their daily supplies and oil and their models' manpower), by arm on the
// overview page and by division type on the army, navy and air pages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ledger/LedgerForces.h"
#include "ui/ledger/LedgerPage.h"

class PieChart;

struct PieLegendEntry {
  PieLegendEntry(const char* text, uint16_t colour);
  ~PieLegendEntry();
  std::string text;  // at most 255 characters
  uint16_t colour = 0;
  std::unique_ptr<PieChart> swatch;  // one full slice of the colour
};

struct PieGroup {
  explicit PieGroup(const char* title);
  ~PieGroup();
  std::string title;  // at most 255 characters
  std::unique_ptr<PieChart> chart;
  std::vector<std::unique_ptr<PieLegendEntry>> entries;
};

// A ledger page of titled pie charts with their legends, two by two.
class PieChartPage : public LedgerPage {
 public:
  explicit PieChartPage(const char* title);
  ~PieChartPage() override;

  int HandleEvent(CKQEvent* /*event*/) override { return kNotHandled; }
  int Draw(uint32_t arg) override;
  void FillRows() override { RenderCharts(); }
  void Clear() override { groups.clear(); }

  int32_t AddGroup(const char* title);
  // A slice of the value in the group's chart and its legend line; a group index outside the
  // page adds nothing.
  void AddEntry(int32_t group, const char* text, float value, uint16_t colour);
  void RenderCharts();

  std::vector<std::unique_ptr<PieGroup>> groups;
};

// The divisions by arm: army, navy and air force, always all three.
class MaintenancePage : public PieChartPage {
 public:
  MaintenancePage();
  void FillRows() override;
};

// The divisions of one arm by type; a type without divisions has no legend line.
class ArmTypeMaintenancePage : public PieChartPage {
 public:
  struct TypeName {
    int32_t type;
    const char* key;
  };
  ArmTypeMaintenancePage(const char* titleKey, int32_t index, LedgerArm arm, std::vector<TypeName> types);
  void FillRows() override;

  const LedgerArm arm;
  const std::vector<TypeName> types;
};

class ArmyMaintenancePage : public ArmTypeMaintenancePage {
 public:
  ArmyMaintenancePage();
};

class NavyMaintenancePage : public ArmTypeMaintenancePage {
 public:
  NavyMaintenancePage();
};

class AirMaintenancePage : public ArmTypeMaintenancePage {
 public:
  AirMaintenancePage();
};
