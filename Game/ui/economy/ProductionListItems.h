#pragma once
// The small rows of the production screen's lists: a buildable model, a convoy of the
// player's country (a click opens the convoy dialog) and one province's stockpiles. Rows keep
// ids, never pointers to game objects: a convoy or province gone meanwhile draws nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Convoy;
class Drawable;

class ProductionLineItem : public Widget {
 public:
  ProductionLineItem(int32_t type, int32_t model, bool brigade);
  ~ProductionLineItem() override;
  ProductionLineItem(const ProductionLineItem&) = delete;
  ProductionLineItem& operator=(const ProductionLineItem&) = delete;

  int HandleEvent(CKQEvent* /*event*/) override { return 0; }
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 16; }
  int32_t GetWidth() override { return 200; }
  // "name (short type - number)", the models numbered from 1.
  std::string GetLabel() const;

  int32_t type = 0;
  int32_t model = 0;
  bool brigade = false;
  std::unique_ptr<Drawable> highlight;
};

class ConvoyLineItem : public Widget {
 public:
  explicit ConvoyLineItem(const Convoy& convoy);

  // The convoy, or none once it is gone.
  Convoy* GetConvoy() const;
  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 32; }
  int32_t GetWidth() override { return 200; }
  const char* GetTooltip(int32_t px, int32_t py) override;

  TypedId convoyId;

 private:
  std::string tooltip;
};

class StockpileCell : public Widget {
 public:
  explicit StockpileCell(int32_t province) : province(province) {}

  int HandleEvent(CKQEvent* /*event*/) override { return 0; }
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 48; }
  int32_t GetWidth() override { return 200; }
  // Above 9999 in thousands ("12K"), else in full ("9999").
  static std::string FormatAmount(float value);

  int32_t province = 0;
};
