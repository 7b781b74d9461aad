#pragma once
// The pause indicator the player country makes with itself as owner. It sees every event of
// its owner first.
#include "engine/UIElement.h"

class PlayerCountry;

// PENDING(pause window): the indicator's picture, the network time-out and its answer to
// the game clock; until then it takes no event.
class PauseWindow : public UIElement {
 public:
  explicit PauseWindow(PlayerCountry* windowOwner) : owner(windowOwner) {}
  int HandleEvent(CKQEvent* /*event*/) override { return kNotHandled; }

  PlayerCountry* owner = nullptr;  // not owned
};
