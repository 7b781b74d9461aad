#pragma once
// One battle that concerns the local player, as a 224 x 52 row: kind, both sides' leaders,
// flags, counts, strength and organisation, the balance and the province. A click opens the
// battle in the combat panel and centres the map on it.
#include <cstdint>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Combat;

class CombatListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 224;
  static constexpr int32_t kHeight = 52;
  static constexpr int kKind = 4712;

  explicit CombatListItem(const Combat* combat);
  ~CombatListItem() override;

  // The battle, or null once it is gone.
  Combat* GetCombat() const;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  int GetKind() override { return kKind; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }

 private:
  TypedId combat;
};
