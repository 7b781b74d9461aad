#pragma once
// Sidebar panel 20: one division in detail (editable name, picture and brigades, type and
// model, its province and unit, a value table of its kind) with its commands: disband,
// attach a brigade from the force pool, detach the brigade, the ships a ship sank, and
// loading or unloading a nuclear bomb. The division is held by its id and looked up at every
// use; one that is gone draws nothing and sends the player back to panel 0.
#include <array>
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "ui/PlayerPanel.h"

class BrigadePopup;
class Button;
class Division;
class Drawable;
class ProvinceListItem;
class TextInput;
class UnitListItem;

class DivisionPanel : public PlayerPanel {
 public:
  static constexpr int32_t kNameLength = 63;
  static constexpr int32_t kButtonRowY = 592;
  static constexpr int32_t kBrigadePictures = 5;

  explicit DivisionPanel(LocalPlayer* owner);
  ~DivisionPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Takes the player's current division; without one, or for one outside a unit, panel 0.
  void Update() override;
  // Leaving the panel: an edited name is sent once.
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  bool HasNavigation() override { return true; }
  void ShowNext() override;
  void ShowPrevious() override;
  // While the name is being typed the forward and back buttons rest.
  bool IsNavigationBlocked() override;

  // The shown division; null when none is shown or it is gone.
  Division* GetDivision() const;
  // The manpower disbanding the division returns: its model's and its brigade's best model's
  // share of its strength; 0 without a model record.
  float GetDisbandManpower(const Division& d) const;

  std::unique_ptr<Button> disbandButton;
  std::unique_ptr<Button> detachButton;
  std::unique_ptr<Button> attachButton;
  std::unique_ptr<Button> killsButton;
  TypedId division;
  std::unique_ptr<Button> loadNukeButton;
  std::unique_ptr<Button> unloadNukeButton;
  std::unique_ptr<Drawable> nukeIcon;
  std::unique_ptr<TextInput> nameField;
  std::unique_ptr<ProvinceListItem> provincePlate;
  std::unique_ptr<UnitListItem> unitItem;
  std::unique_ptr<BrigadePopup> popup;
  std::unique_ptr<Drawable> illustration;
  std::array<std::unique_ptr<Drawable>, kBrigadePictures> brigadePictures;
  std::unique_ptr<Drawable> background;

 private:
  // Enables the buttons by the rules of the shown division (steps of HandleEvent).
  void EnableButtons(Division& d);
  // The force pool holds a loose brigade the division may take.
  bool HasAttachableBrigade(const Division& d) const;
  void DrawValueTable(Division& d);
  void DrawButtons(Division& d);
  // The division before or after the shown one in its unit, wrapping round.
  void ShowNeighbour(bool next);
};
