#pragma once
// The panel of the liberation of a nation: the nations not in play that the player's country
// may set free as vassals, each with its waving flag; the chosen one is the panel's target.
#include <cstdint>
#include <memory>

#include "engine/Widget.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"

class WidgetList;

class LiberationItem : public Widget {
 public:
  explicit LiberationItem(uint32_t country);
  ~LiberationItem() override;

  // The flag waves; the list chooses the row.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 22; }
  int32_t GetWidth() override { return 224; }
  // The nation's provinces the player's country controls, after the title.
  const char* GetTooltip(int32_t px, int32_t py) override;

  std::unique_ptr<Drawable> flag;
  uint32_t country = 0;
};

class LiberationPanel : public DiplomaticActionPanel {
 public:
  LiberationPanel(uint32_t action, uint32_t target, const char* bitmap);
  ~LiberationPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  // A nation chosen that is still not in play.
  bool CanSend() override;

  std::unique_ptr<WidgetList> nations;
};
