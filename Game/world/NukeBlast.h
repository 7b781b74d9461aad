#pragma once
// The picture of a nuclear explosion over a province: a one-shot map sprite in the map's
// drawing list that asks to be closed once it shows its last frame.
#include <cstdint>

#include "world/ProvinceEffectSprite.h"

class NukeBlast : public ProvinceEffectSprite {
 public:
  static constexpr int32_t kFrames = 116;

  // At the province's map point, on frame 0.
  explicit NukeBlast(uint32_t provinceId);
  // Only while the province is marked visible on the map.
  int Draw(uint32_t mode) override;
};

// A blast over the province in the map's drawing list; false when there is no list.
bool ShowNukeBlast(uint32_t provinceId);
