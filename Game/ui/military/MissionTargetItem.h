#pragma once
// A line of the mission window's second step: one target of the chosen kind, a province, an
// area or a region; areas and regions show a swatch in their map colour.
#include <cstdint>
#include <memory>

#include "engine/Widget.h"

class Button;
class Drawable;

class MissionTargetItem : public Widget {
 public:
  // A province target.
  explicit MissionTargetItem(int32_t province);
  // An area (region false) or region target by index.
  MissionTargetItem(bool region, uint32_t index);
  ~MissionTargetItem() override;
  MissionTargetItem(const MissionTargetItem&) = delete;
  MissionTargetItem& operator=(const MissionTargetItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override;
  int32_t GetWidth() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // The province itself, or the first province of the area's or region's list; 0 for an
  // empty one.
  int32_t GetProvinceId() const;
  // The province is the target, or lies in its area or region.
  bool Matches(int32_t provinceId) const;
  bool IsArea() const { return province == 0; }
  bool IsRegion() const { return province == -1; }

  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> swatch;
  std::unique_ptr<Drawable> cleanSwatch;
  int32_t province = 0;  // > 0 a province, 0 an area, -1 a region
  uint32_t area = 0;
  uint32_t region = 0;

 private:
  void MakePictures();
};

// The map's colour of an area (region false) or region, as the map modes paint it.
uint16_t GeographyScreenColour(bool region, uint32_t index);
