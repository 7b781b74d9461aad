#pragma once
// Asks whether the player's country gives up the doctrine selected on the technology screen;
// confirming removes it from the country on every machine. The game screen owns the dialog.
#include <cstdint>
#include <memory>

#include "engine/Dialog.h"

class GenericButton;
class TechApplication;

class AbandonDoctrineDialog : public Dialog {
 public:
  explicit AbandonDoctrineDialog(TechApplication* technology);
  ~AbandonDoctrineDialog() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  // The width asked of the dialog base for a question of this width.
  static int32_t WidthFor(int32_t questionWidth) { return questionWidth + 64; }

  TechApplication* technology = nullptr;
  std::unique_ptr<GenericButton> confirmButton;
  std::unique_ptr<GenericButton> cancelButton;
};
