#include "world/MapPlayer.h"

#include "world/LocalPlayerSide.h"
#include "world/ProvinceMarkers.h"
#include "world/Sprite.h"

MapPlayer* GetMapPlayer() {
  LocalPlayerSide* side = GetLocalPlayerSide();
  return side ? side->GetMapPlayer() : nullptr;
}

MapPlayer::~MapPlayer() { delete resourceIcon; }

Sprite* MapPlayer::GetResourceIcon() {
  if (!resourceIcon) {
    resourceIcon = new Sprite(kResourceIconBitmap);
    resourceIcon->SetFrameCount(kResourceIconFrames);
    resourceIcon->SetFrame(0);
  }
  return resourceIcon;
}
