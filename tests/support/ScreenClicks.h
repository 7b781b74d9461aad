#pragma once
// A player's click on a point of the screen or on the middle of a control, the pointer moved
// there first so that hover states are what a player's hand leaves.
#include "engine/Drawable.h"
#include "support/GameHarness.h"

namespace qortest {

inline void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

inline void ClickCentreOf(Drawable& d) {
  const Point at = d.GetPosition();
  ClickAt(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
}

}  // namespace qortest
