#pragma once
// The base of the markers that draw the player's eye to something on the game screen and
// decide on every event whether they have served their purpose.
#include <cstdint>

#include "core/GameDate.h"
#include "engine/UIElement.h"

class InfoMarker : public UIElement {
 public:
  explicit InfoMarker(const GameDate& duration = GameDate());

  // 1 when the marker is to be removed; the base never asks.
  int HandleEvent(CKQEvent* event) override;
  // The base draws nothing.
  int Draw(uint32_t arg) override;
  // A tick limit of n units of 70 timer ticks from now.
  void SetTimeout(uint32_t n);

  uint32_t dueTick = 0;
  uint8_t noTickLimit = 1;
  GameDate expiry;
};
