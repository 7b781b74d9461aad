#pragma once
// Sidebar panel 10: every battle under way that concerns the local player, one row each,
// sorted by province name or with land, air, naval or bombardment battles first. The list
// refills itself whenever the set of battles changes.
#include <array>
#include <cstdint>
#include <memory>

#include "ui/PlayerPanel.h"

class Button;
class Combat;
class WidgetList;

class CombatListPanel : public PlayerPanel {
 public:
  enum SortKey : uint32_t { kByName = 0, kLandFirst = 1, kAirFirst = 2, kNavalFirst = 3, kBombardmentFirst = 4 };
  static constexpr int32_t kSortButtons = 5;

  explicit CombatListPanel(LocalPlayer* owner);
  ~CombatListPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Refills the list.
  void Update() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // Whether the new battle goes before the listed one under the key.
  static bool Precedes(uint32_t key, const Combat& added, const Combat& listed);
  // A battle the list shows: under way and of the player's side or his reporting countries.
  static bool IsListed(const Combat& battle);
  // The listed battles over every province.
  static uint32_t CountListed();

  uint32_t sortKey = kByName;
  std::array<std::unique_ptr<Button>, kSortButtons> sortButtons;
  std::unique_ptr<WidgetList> list;
};
