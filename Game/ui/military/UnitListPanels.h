#pragma once
// Sidebar panels 11, 12 and 13: the player's land units by the province they stand in, the
// fleets by their naval base and the air units by their air base, each group under a header
// and apart from the next by a blank line.
#include <cstdint>
#include <memory>

#include "ui/PlayerPanel.h"

class WidgetList;

class UnitListPanel : public PlayerPanel {
 public:
  UnitListPanel(LocalPlayer* owner, const char* titleKey);
  ~UnitListPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  void Rebuild() override { BuildList(); }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // Rebuilds the list, keeping its scroll position as a share of its height.
  void BuildList();

  std::unique_ptr<WidgetList> list;

 protected:
  // Appends the groups to the emptied list.
  virtual void FillList() = 0;

 private:
  const char* titleKey;
};

class ArmyListPanel : public UnitListPanel {
 public:
  explicit ArmyListPanel(LocalPlayer* owner) : UnitListPanel(owner, "MIL_ARMYLIST") {}

 protected:
  void FillList() override;
};

class NavyListPanel : public UnitListPanel {
 public:
  explicit NavyListPanel(LocalPlayer* owner) : UnitListPanel(owner, "MIL_NAVYLIST") {}

 protected:
  void FillList() override;
};

class AirListPanel : public UnitListPanel {
 public:
  explicit AirListPanel(LocalPlayer* owner) : UnitListPanel(owner, "MIL_AIRLIST") {}

 protected:
  void FillList() override;
};
