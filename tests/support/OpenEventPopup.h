#pragma once
// The scripted event's sheet among the game screen's open windows, as a test looks for it
// before it clicks one of its buttons.
#include "ui/EventPopup.h"
#include "ui/GameScreen.h"

namespace qortest {

// The first event pop-up open on the game screen; null when none is.
inline EventPopup* OpenEventPopup() {
  if (!TheGameScreen) return nullptr;
  for (ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (auto* popup = dynamic_cast<EventPopup*>(n->deleted ? nullptr : n->value)) return popup;
  return nullptr;
}

}  // namespace qortest
