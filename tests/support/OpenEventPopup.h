#pragma once
// The scripted event's sheet among the game screen's open windows, as a test looks for it
// before it clicks one of its buttons.
#include "engine/GenericButton.h"
#include "support/PlayerInput.h"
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

// While an event pop-up is open the player answers it: once it has settled for a few frames,
// a click on its first option. True while one is open, so that the caller lets the clock stand.
inline bool AnswerOpenEventPopup(int& framesSeen) {
  EventPopup* popup = OpenEventPopup();
  if (!popup) {
    framesSeen = 0;
    return false;
  }
  if (++framesSeen < 4 || popup->buttons.empty()) return true;
  const GenericButton& first = *popup->buttons.front();
  PlayerInput::Click(first.x + first.GetWidth() / 2, first.y + first.GetHeight() / 2);
  framesSeen = 0;
  return true;
}

}  // namespace qortest
