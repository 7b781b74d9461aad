#pragma once
// The 200 x 48 plate of one division fighting in a battle: its model picture, strength and
// organisation meters, its brigade, and for a ship in a naval battle whether it is in range
// and firing. The tooltip explains its values in this battle.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "engine/Widget.h"

class Button;
class Combat;
class Division;
class Drawable;

class CombatUnitPlate : public Widget {
 public:
  static constexpr int32_t kWidth = 200;
  static constexpr int32_t kHeight = 48;
  static constexpr int32_t kTransportType = 30;

  CombatUnitPlate(const Division* division, const Combat* battle);
  ~CombatUnitPlate() override;
  CombatUnitPlate(const CombatUnitPlate&) = delete;
  CombatUnitPlate& operator=(const CombatUnitPlate&) = delete;

  // Each null once its object is gone.
  Division* GetDivision() const;
  Combat* GetCombat() const;

  int HandleEvent(CKQEvent* /*event*/) override { return 0; }
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }

  // The fire-status frame of a ship in a naval battle: 0 out of range, 3 without a target or
  // unable to fight, 2 at a target of a country it is not at war with, else 1.
  static int32_t FireStatus(const Division& ship, const Combat& battle);
  // One applied modifier's line: its text, "+" above 0, the value in percent with its own
  // sign below 0 and none at 0.
  static std::string ModifierLine(const char* text, float value);

  TypedId division;
  TypedId combat;
  std::unique_ptr<Drawable> modelPicture;
  std::unique_ptr<Drawable> brigadePicture;
  std::unique_ptr<Drawable> fireStatus;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Drawable> organisationMeter;
  std::unique_ptr<Drawable> unusedStrengthMeter;
  std::unique_ptr<Drawable> strengthMeter;
};
