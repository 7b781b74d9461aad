#pragma once
// The strip of the combat panels that shows how a battle stands: picture A on the left,
// picture B over the right-hand part from the attacker's share on, the marker at the split.
#include "engine/Drawable.h"

class BattleProgressBar : public Drawable {
 public:
  // A private 16-bit picture as large as picture A.
  BattleProgressBar();
  ~BattleProgressBar() override;

  // share: the attacker's part of the battle, 0 .. below 1.
  void Draw(float share);
  using Drawable::Draw;

  // The three shared pictures, at start-up and shutdown.
  static void LoadImages();
  static void FreeImages();
  static bool AreImagesLoaded();

  static constexpr const char* kPictureA = "gfx\\interface\\battle_progress A.bmp";
  static constexpr const char* kPictureB = "gfx\\interface\\battle_progress B.bmp";
  static constexpr const char* kMarker = "gfx\\interface\\battle_progress marker.bmp";
};
