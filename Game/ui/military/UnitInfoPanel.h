#pragma once
// Sidebar panel 5: the one selected unit in detail (leader, editable name, divisions, speed,
// mission, state icons, supply, battles or province, a plate per division) and its commands
// (missions, prioritise, reinforce, upgrade, reorganise, return, carry troops, offensive).
// The unit is held by its id and looked up at every use; a unit that is gone leaves the
// panel inert until the selection changes.
#include <cstdint>
#include <memory>
#include <string>

#include "core/TypedId.h"
#include "ui/SelectionPanel.h"

class AirMissionWindow;
class Button;
class Drawable;
class Leader;
class LandMissionWindow;
class MissionWindow;
class NavalMissionWindow;
class PaletteButton;
class ProvinceListItem;
class TextInput;
class Unit;
class WidgetList;

class UnitInfoPanel : public SelectionPanel {
 public:
  static constexpr int32_t kNameLength = 63;
  static constexpr int32_t kDivisionListHeight = 282;
  static constexpr int32_t kShortDivisionListHeight = 234;
  static constexpr int32_t kButtonRowY = 592;

  explicit UnitInfoPanel(LocalPlayer* owner);
  ~UnitInfoPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  // Leaving the panel: an edited name is sent, the mission windows close.
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  bool HasNavigation() override { return true; }
  void ShowNext() override;
  void ShowPrevious() override;
  // While the name is being typed the forward and back buttons rest.
  bool IsNavigationBlocked() override;

  // The shown unit; null when none is shown or it is gone.
  Unit* GetUnit() const;
  // An open mission window (air, naval, land in turn) covers the point.
  bool IsOverMissionWindow(int32_t px, int32_t py);
  // The map order's target does not suit the unit's mission: its kind's window opens at
  // the pointer with the province preset.
  void OpenMissionWindow(int32_t targetProvince);
  void RebuildDivisionList();
  void RebuildBattleList();

  // Screen rectangles the tooltips test, set by every draw (left, top, right, bottom).
  int32_t supplyRect[4] = {-100, -100, -100, -100};
  int32_t transportRect[4] = {-100, -100, -100, -100};
  int32_t compositionRect[4] = {-100, -100, -100, -100};
  int32_t missionX = 72, missionY = 168;
  const Leader* cachedLeader = nullptr;
  std::unique_ptr<WidgetList> divisionList;
  TypedId unit;
  std::unique_ptr<Drawable> background;
  std::unique_ptr<Drawable> extraBackground;
  std::unique_ptr<ProvinceListItem> provincePlate;
  std::unique_ptr<Button> taskButton;
  std::unique_ptr<Button> prioritizedButton;
  std::unique_ptr<Button> offensiveButton;
  std::unique_ptr<AirMissionWindow> airWindow;
  std::unique_ptr<NavalMissionWindow> navalWindow;
  std::unique_ptr<LandMissionWindow> landWindow;
  std::unique_ptr<Button> unloadButton;
  std::unique_ptr<Button> reorganiseButton;
  std::unique_ptr<Button> returnButton;
  std::unique_ptr<Button> leaderPicture;
  std::unique_ptr<Button> paraLoadButton;
  std::unique_ptr<Button> paraDropButton;
  std::unique_ptr<Button> shipLoadButton;
  std::unique_ptr<Button> reinforceButton;
  std::unique_ptr<Button> upgradeButton;
  std::unique_ptr<Drawable> lockedIcon;
  std::unique_ptr<Drawable> hqIcon;
  std::unique_ptr<Drawable> supplyIcon;
  std::unique_ptr<Drawable> digInIcon;
  std::unique_ptr<Drawable> troopsAboardIcon;
  std::unique_ptr<Drawable> planesAboardIcon;
  std::unique_ptr<Drawable> oilIcon;
  std::unique_ptr<PaletteButton> attritionIcon;
  std::unique_ptr<Drawable> flag;
  std::unique_ptr<Drawable> prioritizedIcon;
  std::unique_ptr<Drawable> upgradeIcon;
  std::unique_ptr<Drawable> reinforceIcon;
  std::unique_ptr<Drawable> disorganisedIcon;
  std::unique_ptr<TextInput> nameField;
  std::unique_ptr<WidgetList> battleList;

 private:
  void CloseMissionWindows();
  // Opens the window of the unit's kind at the stored position, closing the old one.
  void OpenWindowFor(Unit& shown, int32_t target);
  // The refresh every event begins with: false when nothing is selected (the selection panel
  // was shown instead).
  bool Refresh();
  // The number of battle list items the unit calls for: its battles under way and its
  // bombardment.
  int32_t CountShownBattles(const Unit& shown) const;
  void DrawStateIcons(Unit& shown);
  void DrawButtonRow(Unit& shown);
  // The handling of the unit's own elements (steps of the leader picture through the
  // province plate); r is the answer so far. True when the handling ends with r.
  bool HandleUnitElements(Unit& shown, CKQEvent* event, int& r);
  // The first that applies of the paratrooper-load and ship-load reasons.
  const char* ParatrooperReason(Unit& shown) const;
  const char* ShipLoadReason(Unit& shown) const;
  // The offensive explanation; empty when no reason applies.
  std::string OffensiveDetail() const;
  // The unit may be commanded from here: the local player leads its owner.
  bool IsCommandable(const Unit& shown) const;
  // Sets the shared tooltip text and answers it.
  const char* Store(std::string text);
};
