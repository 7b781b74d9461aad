#pragma once
// The production screen's automation window: check boxes that hand the economy sliders (and
// under them three production priorities), trade agreements and naval units to the computer.
// Every box is a switch of the user settings record, read again on every event, so the
// window keeps nothing of its own beyond its controls.
#include <cstdint>
#include <memory>

#include "engine/Drawable.h"

class Button;
class GenericButton;
class LocalPlayer;
class ProductionScreen;

class AutomationWindow : public Drawable {
 public:
  // The screen's slider knobs are unlocked when the automatic sliders are switched.
  AutomationWindow(LocalPlayer* country, ProductionScreen* screen);
  ~AutomationWindow() override;

  // 1: close the window; else what the last control given the event answered.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  virtual const char* GetTooltip(int32_t px, int32_t py);
  virtual const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return nullptr; }

  std::unique_ptr<Button> tradeReplyBox;
  std::unique_ptr<Button> tradeCreateBox;
  std::unique_ptr<Button> slidersBox;
  std::unique_ptr<Button> priorityProductionBox;
  std::unique_ptr<Button> priorityUpgradeBox;
  std::unique_ptr<Button> priorityReinforcementBox;
  std::unique_ptr<Button> navalUnitsBox;
  std::unique_ptr<GenericButton> closeButton;

 private:
  void PlaceControls();
  LocalPlayer* country = nullptr;
  ProductionScreen* screen = nullptr;
};
