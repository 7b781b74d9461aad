#pragma once
// The message boxes open on the game screen, oldest first: a test waits for the one it
// expects, as the computer's countries raise boxes of their own (caught spies) meanwhile.
#include <cstdint>
#include <vector>

#include "support/GameHarness.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"

namespace qortest {

inline std::vector<MessageBoxPopup*> MessageBoxesOfType(int32_t type) {
  std::vector<MessageBoxPopup*> boxes;
  if (!TheGameScreen) return boxes;
  for (ListNode<UIElement*>* n = TheGameScreen->windows.GetHead(); n; n = n->next)
    if (auto* box = n->deleted ? nullptr : dynamic_cast<MessageBoxPopup*>(n->value); box && box->type() == type)
      boxes.push_back(box);
  return boxes;
}

// The message box on top of the screen's windows, or null when the top one is none.
inline MessageBoxPopup* TopMessageBox() {
  ListNode<UIElement*>* tail = TheGameScreen ? TheGameScreen->windows.GetTail() : nullptr;
  return tail ? dynamic_cast<MessageBoxPopup*>(tail->value) : nullptr;
}

// The top message box answered with Return, as a player closes it: true when there was one.
inline bool CloseTopMessageBox() {
  if (!TopMessageBox()) return false;
  GameHarness::PressKey(SDLK_RETURN);
  return true;
}

}  // namespace qortest
