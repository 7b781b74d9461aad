#pragma once
// One battle that concerns the local player, as a 224 x 52 row: kind, both sides' leaders,
// flags, counts, strength and organisation, the balance and the province. A click opens the
// battle in the combat panel and centres the map on it.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Widget.h"

class BattleProgressBar;
class Button;
class Combat;
class CombatSide;
class Drawable;

// One side of a row: leader, meters, flag and division count, laid out left (attackers) or
// right (defenders).
class CombatSideSummary {
 public:
  CombatSideSummary(const CombatSide& side, const Combat& battle);
  ~CombatSideSummary();
  CombatSideSummary(const CombatSideSummary&) = delete;
  CombatSideSummary& operator=(const CombatSideSummary&) = delete;

  // (x, y) is the row's position.
  void Draw(const CombatSide& side, int32_t x, int32_t y, bool left);
  const char* GetTooltip(const CombatSide& side, int32_t px, int32_t py);
  const char* GetTooltipDetail(const CombatSide& /*side*/, int32_t /*px*/, int32_t /*py*/) { return nullptr; }

  // The strength meter's frame: the side's mean strength per division.
  static int32_t StrengthFrame(const CombatSide& side);

  std::unique_ptr<Button> leaderPicture;
  std::unique_ptr<Drawable> organisationMeter;
  std::unique_ptr<Drawable> unusedStrengthMeter;
  std::unique_ptr<Drawable> strengthMeter;
  std::unique_ptr<Drawable> flag;
};

class CombatListItem : public Widget {
 public:
  static constexpr int32_t kWidth = 224;
  static constexpr int32_t kHeight = 52;
  static constexpr int kKind = 4712;

  explicit CombatListItem(const Combat* combat);
  ~CombatListItem() override;
  CombatListItem(const CombatListItem&) = delete;
  CombatListItem& operator=(const CombatListItem&) = delete;

  // The battle, or null once it is gone.
  Combat* GetCombat() const;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return kHeight; }
  int32_t GetWidth() override { return kWidth; }
  int GetKind() override { return kKind; }
  // The plate goes with the row, so that a row scrolled away takes no click.
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }

  // The plate picture of a battle kind.
  static const char* PlateFile(uint32_t kind);

  std::unique_ptr<BattleProgressBar> balanceBar;
  std::unique_ptr<Button> plate;
  std::unique_ptr<Button> missionButton;  // strikes of kinds 4 to 6 only
  std::unique_ptr<CombatSideSummary> attackerSummary;
  std::unique_ptr<CombatSideSummary> defenderSummary;
  std::unique_ptr<Drawable> eventIndicator;

 private:
  // The battle while it is under way; null otherwise.
  Combat* GetActiveCombat() const;

  TypedId combat;
};
