#pragma once
// Sidebar panel 16: a ship and, below it, every ship it sank in the game, in the order they
// went down, each on a division plate. The list is made when the panel is shown.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "ui/PlayerPanel.h"

class Division;
class DivisionPlate;
class Drawable;
class WidgetList;

class ShipsSunkPanel : public PlayerPanel {
 public:
  static constexpr int32_t kListWidth = 224;
  static constexpr int32_t kListHeight = 282;

  explicit ShipsSunkPanel(LocalPlayer* owner);
  ~ShipsSunkPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Takes the player's current division; without one, or for one outside a unit, panel 0.
  void Update() override;
  // The plates of the shown ship's victims, in the order of the list of sunk ships.
  void BuildList();
  // The shown ship; null when none is shown or it is gone.
  Division* GetShip() const;

  TypedId ship;
  std::unique_ptr<Drawable> rule;
  std::unique_ptr<DivisionPlate> shipPlate;
  std::unique_ptr<WidgetList> list;

 protected:
  // The panel keeps its commands to itself.
  int PassCommand(int32_t /*commandId*/) override { return 0; }
};
