#pragma once
// Sidebar panel 17: what the country holds off the map. Finished orders waiting to be placed
// come first, then the pool entries that may be deployed now (the newest first), then those
// still on their way; dormant entries and convoy orders are never listed. The list is built
// afresh when the panel is shown and whenever a listed object has gone.
#include <cstdint>
#include <memory>

#include "ui/PlayerPanel.h"

class WidgetList;

class ForcePoolPanel : public PlayerPanel {
 public:
  explicit ForcePoolPanel(LocalPlayer* owner);
  ~ForcePoolPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  void Rebuild() override {}
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // Refills the list, keeping its first visible object and its scroll position.
  void BuildList();

  std::unique_ptr<WidgetList> list;
};
