#pragma once
// The lines of an open mission window where the player sees them, and the click on one.
#include <cstdint>

#include "support/GameHarness.h"
#include "ui/military/MissionKindItem.h"
#include "ui/military/MissionTargetItem.h"
#include "ui/military/MissionWindow.h"
#include "engine/WidgetList.h"

namespace qortest {

// The shown line that names the kind, or null.
inline Widget* KindLine(MissionWindow& window, uint32_t kind) {
  for (auto* n = window.list->GetHead(); n; n = n->next)
    if (auto* k = dynamic_cast<MissionKindItem*>(n->value); k && k->kind == kind && k->y > 0) return k;
  return nullptr;
}

// The first shown target line of another province than the one given, or null.
inline MissionTargetItem* TargetLineOtherThan(MissionWindow& window, int32_t avoid) {
  for (auto* n = window.list->GetHead(); n; n = n->next)
    if (auto* t = dynamic_cast<MissionTargetItem*>(n->value); t && t->province != avoid && t->y > 0) return t;
  return nullptr;
}

inline void ClickLine(Widget& line) {
  const int x = line.x + 30, y = line.y + line.GetHeight() / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

}  // namespace qortest
