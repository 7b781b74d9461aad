#pragma once
// The row of one trade agreement of the local player: the partner's flag and name, the
// agreement's efficiency and the resources flowing each way as small icons over count bars.
// It keeps only the agreement's id: once the agreement is gone it draws nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Drawable;
class Treaty;

class ResourceLineItem : public Widget {
 public:
  explicit ResourceLineItem(const Treaty& treaty);
  ~ResourceLineItem() override;
  ResourceLineItem(const ResourceLineItem&) = delete;
  ResourceLineItem& operator=(const ResourceLineItem&) = delete;

  // The agreement, or none once it has ended.
  Treaty* GetTreaty() const;
  int HandleEvent(CKQEvent* /*event*/) override { return 0; }
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 24; }
  int32_t GetWidth() override { return 300; }
  // What the agreement exchanges, as the player sees it; "NEG_TA_INACTIVE" while inactive.
  const char* GetTooltip(int32_t px, int32_t py) override;
  void DrawResourceBar(float amount, int32_t atX, int32_t atY);

  TypedId treatyId;
  std::unique_ptr<Drawable> arrow;
  std::unique_ptr<Drawable> cross;
  std::unique_ptr<Drawable> bar;
  std::unique_ptr<Drawable> flag;
  uint8_t selected = 0;

 private:
  uint32_t flagCountry = 0xFFFFFFFF;
  static std::string tooltip;
};
