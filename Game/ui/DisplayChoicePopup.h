#pragma once
// The small window in which the player changes how one message type is shown, opened by a
// right click on a message pop-up or a log line. A choice takes effect when its radio
// button is clicked; CANCEL takes it back, DEFAULT puts the built-in choice in force.
#include <cstdint>
#include <memory>

#include "engine/Dialog.h"

class GenericButton;
class RadioButton;
class RadioGroup;
class WidgetList;
struct MessageSetting;

class MessageDisplayChoice : public Dialog {
 public:
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 155;

  // Opens at the point and joins the game screen's windows, which own it from then on.
  MessageDisplayChoice(int32_t type, const Point& position);
  ~MessageDisplayChoice() override;

  // 3 when used here, 1 to close (OK, CANCEL), else the dialog's own answer.
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // The selected radio button's choice into the type's current flags.
  void ApplyChoice();

  std::unique_ptr<RadioGroup> radioGroup;
  std::unique_ptr<GenericButton> okButton, cancelButton, defaultButton;
  std::unique_ptr<WidgetList> nameList;
  RadioButton* radios[4] = {};  // radios[0] is absent for a proposal type
  MessageSetting* setting = nullptr;
  int32_t type = -1;

 private:
  void SelectCurrent();
  void PlaceControls();
};
