/*
 * Shows one mission target as a line on a plate button and answers which province it stands for.
 * The field province doubles as the tag: above 0 it is the target itself, otherwise it tells
 * whether area or region holds a valid index. Areas and regions also draw a swatch, which is
 * restored from an unfilled picture and then flooded with the map colour at each drawing. Matches
 * tests a province against the line, while GetProvinceId turns the line into one province.
 */
#include "ui/military/MissionTargetItem.h"

#include <algorithm>
#include <cstring>

#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/SharedImage.h"
#include "engine/Font.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kSwatch = "gfx\\interface\\color.bmp";
// The ramp row of a province at the map's default colour level.
constexpr int32_t kDefaultRampRow = 32 + 15;
constexpr int32_t kRampColumns = 64;

// Province ids start at 1; 0, negative ids and ids past the table give null instead of a read
// outside it.
const Province* ProvinceOf(int32_t id) {
  return id >= 1 && static_cast<uint32_t>(id) < kProvinceCount ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
}

// Deleted nodes stay linked in the list, so they have to be skipped by hand, as do null entries.
int32_t FirstOf(const List<Province*>& provinces) {
  for (const ListNode<Province*>* n = provinces.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) return static_cast<int32_t>(n->value->GetId());
  return 0;
}

// Every pixel of the clean picture, the transparent ones too (a keyed blit would keep the fill).
void RestoreFrom(CImage& to, CImage* from) {
  // Rows are copied as raw bytes, so both pictures must have the same pixel size. Only the part
  // that both cover is copied, row by row, because their pitches may differ.
  if (!from || from == &to || from->bytesPerPixel != to.bytesPerPixel) return;
  const int32_t rows = std::min(to.height, from->height);
  const size_t bytes = static_cast<size_t>(std::min(to.width, from->width)) * static_cast<size_t>(to.bytesPerPixel);
  uint8_t* dst = to.Lock();
  // The source is locked only once the target lock has succeeded, and each is unlocked only if its
  // own lock gave memory.
  const uint8_t* src = dst ? from->Lock() : nullptr;
  for (int32_t row = 0; src && row < rows; ++row)
    std::memcpy(dst + static_cast<size_t>(row) * to.pitch, src + static_cast<size_t>(row) * from->pitch, bytes);
  if (src) from->Unlock();
  if (dst) to.Unlock();
}

}  // namespace

uint16_t GeographyScreenColour(bool region, uint32_t index) {
  const int32_t limit = region ? kRegionCount : kAreaCount;
  // The comparison is made in 64 bits so that a huge unsigned index stays huge and gives 0,
  // instead of turning negative and passing the test.
  if (static_cast<int64_t>(index) >= limit) return 0;
  const int32_t colour = region ? RegionColours[index] : AreaColours[index];
  // Only colours in the first half of a 64-column ramp row are accepted. Colour 5 reads entry 47 *
  // 64 + 5 = 3013.
  if (TheMap && TheMap->GetColorRamp() && colour >= 0 && colour < kRampColumns / 2)
    return TheMap->GetColorRamp()[kDefaultRampRow * kRampColumns + colour];
  return 0;
}

MissionTargetItem::MissionTargetItem(int32_t id) : province(id) { MakePictures(); }

MissionTargetItem::MissionTargetItem(bool isRegion, uint32_t index) : province(isRegion ? -1 : 0) {
  if (isRegion) region = index;
  else area = index;
  MakePictures();
}

void MissionTargetItem::MakePictures() {
  plate = std::make_unique<Button>("gfx\\interface\\plate_task.bmp", 0, static_cast<char>(-1));
  swatch = std::make_unique<Drawable>(kSwatch);
  // Its own copy, so that the fill does not recolour every swatch.
  swatch->ReloadImage();
  // This one is never filled; it is the source from which Draw restores the other.
  cleanSwatch = std::make_unique<Drawable>(kSwatch);
  flag = true;
}

MissionTargetItem::~MissionTargetItem() = default;

int MissionTargetItem::HandleEvent(CKQEvent* event) {
  plate->SetPosition(x, y);
  plate->HandleEvent(event);
  return 0;
}

int32_t MissionTargetItem::GetProvinceId() const {
  if (province > 0) return province;
  if (IsRegion()) return static_cast<int64_t>(region) < kRegionCount ? FirstOf(RegionProvinces[region]) : 0;
  return static_cast<int64_t>(area) < kAreaCount ? FirstOf(AreaProvinces[area]) : 0;
}

// For areas and regions the sign is tested before the cast, since a province with -1 there would
// otherwise compare as 4294967295.
bool MissionTargetItem::Matches(int32_t id) const {
  if (province > 0) return id == province;
  const Province* p = ProvinceOf(id);
  if (!p) return false;
  if (IsRegion()) return p->region >= 0 && static_cast<uint32_t>(p->region) == region;
  return p->area >= 0 && static_cast<uint32_t>(p->area) == area;
}

int MissionTargetItem::Draw(uint32_t arg) {
  plate->SetPosition(x, y);
  plate->Draw(arg);
  Font* font = GetFont(kPlainFont);
  CImage* target = Display::backBuffer;
  const uint16_t black = RgbTo16(0, 0, 0);
  if (province > 0) {
    const Province* p = ProvinceOf(province);
    const char* name = p && p->GetName() ? p->GetName() : "";
    if (font && target) font->DrawText(name, x + 4, y + 3, target, black);
    return 0;
  }
  // The swatch is cleaned before every fill, so it keeps its own colour however often drawn.
  if (CImage* own = swatch->image) {
    // The fill starts at pixel 2, 2 and spreads from there, so the old colour has to be gone
    // before the new one is poured in.
    RestoreFrom(*own, cleanSwatch->image);
    own->FloodFill16(2, 2, GeographyScreenColour(IsRegion(), IsRegion() ? region : area));
  }
  swatch->MoveToAndDraw(x + 4, y + 5);
  const char* name = IsRegion() ? GetRegionText(static_cast<int32_t>(region)) : GetAreaText(static_cast<int32_t>(area));
  if (font && target) font->DrawText(name ? name : "", x + 14, y + 3, target, black);
  return 0;
}

int32_t MissionTargetItem::GetHeight() { return plate->GetHeight(); }

int32_t MissionTargetItem::GetWidth() { return plate->GetWidth(); }

const char* MissionTargetItem::GetTooltip(int32_t /*px*/, int32_t /*py*/) { return ""; }

const char* MissionTargetItem::GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) { return ""; }
