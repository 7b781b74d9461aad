#pragma once
// Small helpers the unit kinds share.
#include <cstdint>

#include "military/Division.h"
#include "military/Unit.h"
#include "world/UnitSprite.h"

template <typename U, typename F>
void ForEachLiveDivision(U& unit, F&& f) {
  for (auto* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

// The figure of a new unit of a kind: its sprite type, standing, facing nowhere, level 1.
inline void SetFigureKind(Unit& unit, int32_t spriteType) {
  if (UnitSprite* figure = unit.GetFigure())
    figure->SetKey(figure->GetKey().country, spriteType, kActionStand, kSpriteDirectionNone, 1);
}
