#pragma once
// One line of a province panel's neighbour list: the neighbour's name, the kind of border
// and a battle icon while the neighbour is fought over. A click selects the neighbour.
#include <cstdint>
#include <memory>

#include "engine/Widget.h"

class Drawable;

class AdjacencyListItem : public Widget {
 public:
  static constexpr int32_t kSeaProvincePanel = 1;

  AdjacencyListItem(int32_t province, int32_t kind);
  ~AdjacencyListItem() override;
  AdjacencyListItem(const AdjacencyListItem&) = delete;
  AdjacencyListItem& operator=(const AdjacencyListItem&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 14; }
  // 196 while the sea province panel is shown, else 76.
  int32_t GetWidth() override;
  // The border in a sentence, names filled in; null for an unknown kind.
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }

  int32_t province = 0;
  int32_t kind = 0;
  std::unique_ptr<Drawable> adjacencyIcon;
  std::unique_ptr<Drawable> battleIcon;
};

// The name of a province id 1..2607; empty for any other id or a record without a name.
const char* ProvinceNameOf(int32_t id);
