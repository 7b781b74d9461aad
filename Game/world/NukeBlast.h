#pragma once
// The picture of a nuclear explosion over a province: a one-shot map sprite in the map's
// drawing list that asks to be closed once it shows its last frame.
#include <cstdint>

#include "world/Sprite.h"

class CKQEvent;

class NukeBlast : public Sprite {
 public:
  static constexpr int32_t kFrames = 116;
  static constexpr int32_t kTicksPerFrame = 5;
  static constexpr int32_t kDrawPriority = 501;

  // At the province's map point, on frame 0.
  explicit NukeBlast(uint32_t provinceId);
  // Closes at its last frame, and whenever the front end is shown.
  int HandleEvent(CKQEvent* event) override;
  // Only while the province is marked visible on the map.
  int Draw(uint32_t mode) override;

  uint32_t province;
};

// A blast over the province in the map's drawing list; false when there is no list.
bool ShowNukeBlast(uint32_t provinceId);
