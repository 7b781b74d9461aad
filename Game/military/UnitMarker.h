#pragma once
// The pictures a unit shows on the map besides its figure: the counter with its size, facing
// and dig-in marks, the animated flag, and the marker bar with its HQ and leader pictures.
#include <cstdint>
#include <string>

#include "military/ProgressBarSprite.h"
#include "world/Sprite.h"

class Unit;

// The counter's bar (strength and organisation) with the HQ picture and, for a fleet with
// armies aboard, the leader picture that picks the armies.
class UnitMarker : public ProgressBarSprite {
 public:
  explicit UnitMarker(Unit* owner);
  // The bar, then the leader and HQ pictures at its right.
  int Draw(uint32_t value) override;
  // A fleet with armies aboard: the leader picture is hit.
  bool HitTestCarried(int32_t x, int32_t y);

  Unit* unit;
  Sprite hq{"gfx\\interface\\hq.bmp"};
  Sprite profile{"gfx\\interface\\profsmall.bmp"};

 private:
  void PlacePictures();
};

struct UnitPictures {
  explicit UnitPictures(Unit* unit);

  Sprite counterStrip{"gfx\\map\\qor_counter_strip.bmp"};      // 31 frames
  Sprite sizeSprite{"gfx\\map\\qor_counter_size.bmp"};          // 4 frames
  Sprite directionSprite{"gfx\\map\\direction_counter.bmp"};    // 8 frames
  Sprite battleDirectionSprite{"gfx\\map\\direction_counter_battle.bmp"};
  Sprite defenseSprite{"gfx\\map\\defense.bmp"};
  Sprite flagSprite;  // the picture of Unit::flagPicture, 25 frames
  std::string flagShown;
  uint8_t flagInPort = 0;  // a fleet's flag stands at its province's harbour
  UnitMarker hqMarker;

  // Shows the unit's flag picture when it changed: frame 0, 10 ticks a frame.
  Sprite& Flag(const std::string& picture);
};
