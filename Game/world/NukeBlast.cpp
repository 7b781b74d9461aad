#include "world/NukeBlast.h"

#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "events/SessionState.h"
#include "world/Province.h"

NukeBlast::NukeBlast(uint32_t provinceId)
    : ProvinceEffectSprite("gfx\\map\\nuke_blast.bmp", "nuke_blast_palette.bmp", kFrames, provinceId) {
  if (const Province* p = GetProvince(provinceId)) SetPosition(p->army_point.x, p->army_point.y);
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
