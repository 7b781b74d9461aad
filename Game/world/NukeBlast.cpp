/*
 * Plays an explosion as a sprite handed to AnimationList, which ends by answering an event with
 * kCloseMe.
 */
#include "world/NukeBlast.h"

#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "events/SessionState.h"
#include "world/Province.h"

NukeBlast::NukeBlast(uint32_t provinceId) : Sprite("gfx\\map\\nuke_blast.bmp"), province(provinceId) {
  SetFrameCount(kFrames);
  SetImagePalette(GetPalette("nuke_blast_palette.bmp"));
  SetFrame(0);
  ticksPerFrame = kTicksPerFrame;
  tickCounter = 0;
  finished = false;
  if (const Province* p = GetProvince(provinceId)) SetPosition(p->army_point.x, p->army_point.y);
}

int NukeBlast::HandleEvent(CKQEvent* event) {
  // Frames count from 0, so with 116 of them this holds from frame 115.
  if (currentFrame >= frameCount - 1 || IsFrontEndActive()) return kCloseMe;
  return Sprite::HandleEvent(event);
}

int NukeBlast::Draw(uint32_t mode) {
  const Province* p = GetProvince(province);
  // An id without a province, for which the constructor set no position, is not drawn.
  if (!p || !p->visible) return 0;
  return Sprite::Draw(mode);
}

bool ShowNukeBlast(uint32_t provinceId) {
  // Tested before the allocation, so no sprite is made without a list to take it.
  if (!AnimationList) return false;
  AnimationList->Insert(new NukeBlast(provinceId), NukeBlast::kDrawPriority, 0);
  return true;
}
