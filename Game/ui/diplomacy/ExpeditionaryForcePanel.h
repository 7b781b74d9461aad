#pragma once
// The panel of an expeditionary force: the player's land and air units under his own control,
// one of which he puts under the target country's command.
#include <cstdint>
#include <memory>

#include "ui/diplomacy/DiplomaticActionPanel.h"

class WidgetList;

class ExpeditionaryForcePanel : public DiplomaticActionPanel {
 public:
  ExpeditionaryForcePanel(uint32_t action, uint32_t target, const char* bitmap);
  ~ExpeditionaryForcePanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  bool CanSend() override { return GetSelectedUnit() != nullptr; }
  // The unit of the list's current row; none when no row is current or its unit is gone.
  Unit* GetSelectedUnit() override;
  void FillUnitList();

  std::unique_ptr<WidgetList> unitList;
};
