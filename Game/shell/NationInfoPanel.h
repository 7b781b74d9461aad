#pragma once
// The chosen nation's picture and description on the set-up screens, and the message box
// that tells a player the host banned him.
#include <cstdint>
#include <memory>

#include "engine/MessageDialog.h"

class Button;
class CKQEvent;
class Drawable;
class ScenarioHeader;
class WidgetList;

class NationInfoPanel {
 public:
  // The button is the screen's; it is kept off screen here and never deleted.
  NationInfoPanel(ScenarioHeader* header, int32_t nation, Button* lentButton);
  virtual ~NationInfoPanel();
  NationInfoPanel(const NationInfoPanel&) = delete;
  NationInfoPanel& operator=(const NationInfoPanel&) = delete;

  // The lent button's result, else 0.
  virtual uint32_t Update(CKQEvent* event);
  virtual int Draw(uint32_t arg);

  std::unique_ptr<WidgetList> history;
  std::unique_ptr<Drawable> picture;
  Button* lentButton = nullptr;
  ScenarioHeader* header = nullptr;
  int32_t nation = -1;
  uint32_t country = 0;
};

class BanDialog : public MessageDialog {
 public:
  BanDialog();
  ~BanDialog() override;
};
