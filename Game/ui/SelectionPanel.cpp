#include "ui/SelectionPanel.h"

#include "ui/LocalPlayer.h"

int SelectionPanel::HandleEvent(CKQEvent* event) {
  if (owner)
    if (const int32_t taken = owner->HandleMoveOrder(event)) return taken;
  return PlayerPanel::HandleEvent(event);
}
