#pragma once
// A one-shot animation over a province in the map's drawing list (a nuclear blast, the guns
// firing at bombers): it plays its frames once and asks to be closed at its last one, or at
// once whenever the front end is shown.
#include <cstdint>

#include "world/Sprite.h"

class CKQEvent;

class ProvinceEffectSprite : public Sprite {
 public:
  static constexpr int32_t kTicksPerFrame = 5;
  static constexpr int32_t kDrawPriority = 501;

  // On frame 0 of frames pictures side by side, drawn through the named palette.
  ProvinceEffectSprite(const char* picture, const char* palette, int32_t frames, uint32_t provinceId);
  int HandleEvent(CKQEvent* event) override;

  uint32_t province;
};

// The guns of a province firing: "gfx\map\flak.bmp" over the province's centre, raised by half
// its height; half bright over a province out of sight, and drawn while the province is.
class FlakSprite : public ProvinceEffectSprite {
 public:
  static constexpr int32_t kFrames = 20;
  explicit FlakSprite(uint32_t provinceId);
  int Draw(uint32_t mode) override;
};

// Flak over the province in the map's drawing list; false when there is no list.
bool ShowFlak(uint32_t provinceId);

// Takes every effect still playing over the map (flak, blasts, the figures of lost units) out
// of the map's drawing list and deletes it: a game that ends leaves none behind.
void EndMapEffects();
