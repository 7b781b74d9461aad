#include "world/MapPlayer.h"

#include "world/ProvinceMarkers.h"
#include "world/Sprite.h"

namespace {
MapPlayerLookup g_lookup = nullptr;
}

void InstallMapPlayerLookup(MapPlayerLookup lookup) { g_lookup = lookup; }

MapPlayer* GetMapPlayer() { return g_lookup ? g_lookup() : nullptr; }

MapPlayer::~MapPlayer() { delete resourceIcon; }

Sprite* MapPlayer::GetResourceIcon() {
  if (!resourceIcon) {
    resourceIcon = new Sprite(kResourceIconBitmap);
    resourceIcon->SetFrameCount(kResourceIconFrames);
    resourceIcon->SetFrame(0);
  }
  return resourceIcon;
}
