#include "world/ProvinceEffectSprite.h"

#include <vector>

#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "events/SessionState.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

ProvinceEffectSprite::ProvinceEffectSprite(const char* picture, const char* palette, int32_t frames,
                                           uint32_t provinceId)
    : Sprite(picture), province(provinceId) {
  SetFrameCount(frames);
  SetImagePalette(GetPalette(palette));
  SetFrame(0);
  ticksPerFrame = kTicksPerFrame;
  tickCounter = 0;
  finished = false;
}

int ProvinceEffectSprite::HandleEvent(CKQEvent* event) {
  if (currentFrame >= frameCount - 1 || IsFrontEndActive()) return kCloseMe;
  return Sprite::HandleEvent(event);
}

FlakSprite::FlakSprite(uint32_t provinceId)
    : ProvinceEffectSprite("gfx\\map\\flak.bmp", "flak_palette.bmp", kFrames, provinceId) {
  const MapPoint centre = GetProvinceCenter(static_cast<int32_t>(provinceId));
  SetPosition(centre.x, centre.y - GetHeight() / 2);
}

int FlakSprite::Draw(uint32_t mode) {
  const Province* p = GetProvince(province);
  if (!p) return 0;
  shade = p->visible ? 0 : 1;
  if (!p->on_map) return 0;
  return Sprite::Draw(mode);
}

bool ShowFlak(uint32_t provinceId) {
  if (!AnimationList || !GetProvince(provinceId)) return false;
  AnimationList->Insert(new FlakSprite(provinceId), FlakSprite::kDrawPriority, 0);
  return true;
}

void EndMapEffects() {
  if (!AnimationList) return;
  std::vector<UIElement*> playing;
  for (auto* n = AnimationList->GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    UIElement* element = n->value->value;
    if (dynamic_cast<ProvinceEffectSprite*>(element) || dynamic_cast<ProvinceUnitMarker*>(element))
      playing.push_back(element);
  }
  for (UIElement* element : playing) {
    AnimationList->RemoveValue(element);
    delete element;
  }
}
