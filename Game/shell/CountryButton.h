#pragma once
// The shield of one country in the country selection: its name below it and, in a
// multiplayer game, the lag of the player who plays that country above it.
#include <cstdint>

#include "engine/Button.h"

class CountryButton : public Button {
 public:
  static constexpr int32_t kLagDotFrames = 5;

  CountryButton(const char* picturePath, uint32_t country);
  ~CountryButton() override;

  int Draw(uint32_t arg) override;
  const char* GetCountryName() const;

  // The country cannot be chosen: the shield is drawn disabled.
  uint8_t unavailable = 0;
  uint32_t country = 0;
  Drawable* lagDots = nullptr;  // owned
};

// The lag shown over a shield, from a player's lag in 15 ms timer ticks: the number of dots
// (5 down to 0), or kLagging for the text "Lagging". With authority it is always 5.
inline constexpr int32_t kLagging = -1;
int32_t LagDotCount(uint32_t lagTicks, bool authority);
