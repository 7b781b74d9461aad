/*
 * Draws a unit's bar on the map with its small pictures, and prepares the picture strips shown
 * with the unit. The pictures have no position of their own: they are placed from the bar's map
 * position before each draw and hit test.
 */
#include "military/UnitMarker.h"

#include <initializer_list>

#include "engine/Palette.h"
#include "military/Unit.h"

namespace {

constexpr int32_t kMarkerWidth = 44, kMarkerHeight = 7, kMarkerBorder = 2;
constexpr int32_t kFlagFrames = 25, kFlagTicks = 10;

void Frames(Sprite& sprite, int32_t frames, int32_t frame) {
  sprite.SetFrameCount(frames);
  sprite.SetFrame(frame);
  // Half a frame and half the height put the anchor in the picture's middle; frame count and frame
  // are set before the sizes are read.
  sprite.imageOffsetX = sprite.frameWidth / 2;
  sprite.imageOffsetY = sprite.GetHeight() / 2;
}

// Every unit of every game has them: decoded once for the program's run, not again with each
// game read.
void KeepDecoded(std::initializer_list<Sprite*> sprites) {
  for (Sprite* sprite : sprites) sprite->KeepImageLoaded();
}

bool CarriesArmies(Unit* unit) {
  NavalUnit* fleet = unit ? unit->AsNavalUnit() : nullptr;
  return fleet && fleet->HasCarriedLandUnits();
}

}  // namespace

UnitMarker::UnitMarker(Unit* owner) : ProgressBarSprite(kMarkerWidth, kMarkerHeight, kMarkerBorder), unit(owner) {
  Frames(profile, 3, 2);
  KeepDecoded({&hq, &profile});
}

void UnitMarker::PlacePictures() {
  hq.SetPosition(mapX + 6, mapY);
  profile.SetPosition(mapX + 6, mapY);
}

int UnitMarker::Draw(uint32_t value) {
  // The bar goes first, so the pictures lie on top of it.
  ProgressBarSprite::Draw(value);
  PlacePictures();
  if (unit && unit->leader && CarriesArmies(unit)) profile.Draw(value);
  if (unit && unit->IsCommandHQ()) hq.Draw(value);
  return 0;
}

bool UnitMarker::HitTestCarried(int32_t x, int32_t y) {
  if (!CarriesArmies(unit)) return false;
  // The bar may have moved since the last draw, so the picture is placed again before the test.
  PlacePictures();
  return profile.HitTest(x, y);
}

UnitPictures::UnitPictures(Unit* unit) : hqMarker(unit) {
  Frames(counterStrip, 31, 0);
  Frames(sizeSprite, 4, 1);
  Frames(directionSprite, 8, 0);
  Frames(battleDirectionSprite, 8, 0);
  Frames(defenseSprite, 1, 0);
  KeepDecoded({&counterStrip, &sizeSprite, &directionSprite, &battleDirectionSprite, &defenseSprite});
}

Sprite& UnitPictures::Flag(const std::string& picture) {
  // Loading only on a change lets the flag's animation run on; asking again with the same picture
  // does not restart it.
  if (picture != flagShown) {
    flagShown = picture;
    if (!picture.empty()) {
      flagSprite.SetImage(picture.c_str());
      Frames(flagSprite, kFlagFrames, 0);
      flagSprite.ticksPerFrame = kFlagTicks;
      flagSprite.tickCounter = 0;
      flagSprite.SetImagePalette(GetPalette("flag palette.bmp"));
    }
  }
  flagSprite.hidden = picture.empty();
  return flagSprite;
}
