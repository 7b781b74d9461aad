#pragma once
// The sheet of paper that shows a scripted event to the local player: its picture and a paper
// clip, the title, the description, a line of help or of the single option's effects, and a
// button per option. A click sends the choice to every machine and closes the sheet.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/GameMessagePopup.h"

class GameEvent;
class GenericButton;

class EventPopup : public PicturePopup {
 public:
  // Holds a single-player game paused (unless hands-off) until it closes.
  explicit EventPopup(GameEvent* event);
  ~EventPopup() override;

  // Rows, paper height, picture and buttons.
  void Build();
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  // Options 0..3 post the local player's choice: 1 (close); anything else 0.
  int OnButton(int32_t index);
  // The effects of the option's commands, a line each; empty for other indices. The text
  // lives until the next call.
  const char* GetButtonTooltip(int32_t index);

  // The first paper height that holds the content height.
  static int32_t PaperHeight(int32_t contentHeight);

  GameEvent* event;
  std::vector<std::unique_ptr<GenericButton>> buttons;  // A topmost
  int32_t paperHeight = 0;

 private:
  bool holdsPause = false;
  std::string tooltip;
};
