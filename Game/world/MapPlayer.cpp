/*
 * Keeps the local player's chosen item and division as typed identities instead of pointers and
 * looks them up anew on each request. A choice whose object has left the registry therefore reads
 * as none, with no need to clear it.
 */
#include "world/MapPlayer.h"

#include "core/Identity.h"
#include "military/Division.h"
#include "rules/Development.h"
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

namespace {
template <class T>
T* FindRegistered(const TypedId& id) {
  // The cast also turns an identity that now belongs to another type of object into null.
  return id.IsNull() ? nullptr : dynamic_cast<T*>(FindObject(id));
}
}  // namespace

void MapPlayer::SetDeployItem(Development* item) { deployItemId = item ? *item->GetTypedId() : kNullId; }
Development* MapPlayer::GetDeployItem() const { return FindRegistered<Development>(deployItemId); }
void MapPlayer::SetCurrentDivision(Division* division) {
  currentDivisionId = division ? *division->GetTypedId() : kNullId;
}
Division* MapPlayer::GetCurrentDivision() const { return FindRegistered<Division>(currentDivisionId); }
