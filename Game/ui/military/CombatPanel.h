#pragma once
// Sidebar panel 3: one battle while it is fought: its province, the kind or the current
// combat event, both sides' shields, leaders and division counts, the battle modifiers in
// force, the balance bar and each side's divisions. Panel 2 is the same with a header line.
// The panel changes nothing in the game; its battle's sound plays while it is shown.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypedId.h"
#include "ui/SelectionPanel.h"

class BattleProgressBar;
class Button;
class Combat;
class Drawable;
class ProvinceListItem;
class UnitList;
class WidgetList;

class CombatPanel : public SelectionPanel {
 public:
  static constexpr int32_t kModifierIcons = 49;
  static constexpr int32_t kShownModifiers = 10;
  static constexpr int32_t kCombatEvents = 7;

  explicit CombatPanel(LocalPlayer* owner);
  ~CombatPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t /*px*/, int32_t /*py*/) override { return nullptr; }

  // The battle shown; null when none or gone.
  Combat* GetCombat() const;
  // Empties the list and fills it with a plate per division of the side's units, ships of a
  // higher class first; in strikes on ports and air bases the attackers show only carriers.
  void FillUnitList(WidgetList& list, const UnitList& units, bool attacking);
  // The icons of the modifiers in force, in table order; the first ten placed in the row.
  void BuildModifierIcons(const Combat& battle);
  // The plates a side should have now: for the attackers of strikes on ports and air bases
  // only the carriers.
  static uint32_t ExpectedPlates(const Combat& battle, bool attacking);
  // The modifier id of table entry 0..48, and the entry's text key.
  static uint32_t ModifierIdAt(int32_t entry);
  static const char* ModifierTextAt(int32_t entry);
  // Where entry i of the icon row stands: alternately right and left of x 128.
  static int32_t ModifierIconX(int32_t index);

  struct ShownModifier {
    Drawable* icon;
    const char* textKey;
  };

  TypedId shownCombat;
  std::unique_ptr<ProvinceListItem> provinceItem;
  std::unique_ptr<BattleProgressBar> balanceBar;
  std::unique_ptr<Drawable> kindPicture;
  std::unique_ptr<Drawable> unitBackground;
  std::unique_ptr<Drawable> eventBackground;
  std::array<std::unique_ptr<Drawable>, kCombatEvents> eventPictures;
  std::unique_ptr<Drawable> attackerShield;
  std::unique_ptr<Drawable> defenderShield;
  std::unique_ptr<Button> attackerLeader;
  std::unique_ptr<Button> defenderLeader;
  std::unique_ptr<WidgetList> attackerList;
  std::unique_ptr<WidgetList> defenderList;
  std::array<std::unique_ptr<Drawable>, kModifierIcons> modifierIcons;
  std::unique_ptr<Drawable> unusedBattleBar;
  std::vector<ShownModifier> shownModifiers;

 protected:
  // The battle to show: the first selected unit's, else the one the player chose.
  Combat* ChooseCombat() const;
};

// Sidebar panel 2: the combat panel for a land battle, with the header naming the province
// where the first selected unit stands.
class LandCombatPanel : public CombatPanel {
 public:
  using CombatPanel::CombatPanel;
  void Update() override;
};
