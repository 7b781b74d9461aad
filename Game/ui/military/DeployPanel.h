#pragma once
// Sidebar panel 18: places what the force pool holds. The thing deployed is the player's
// deploy item (a finished production order) or his current division (a pool entry, a loose
// brigade being type 31). The panel lists the units, or for brigades the divisions, that
// can take it; OK puts it into the chosen one, and outside brigade mode a left click on the
// map makes a new unit there. Every deployment returns to the force pool panel. While the
// panel is shown the map is in map mode 5; the mode before comes back when it is left.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "ui/PlayerPanel.h"

class Button;
class Country;
class Development;
class Division;
class DivisionPlate;
class Drawable;
class GenericButton;
class Unit;
class UnitListItem;
class DevelopmentListItem;

// What a deployment by map click posts for a pool entry of the country: a new unit of the
// entry's kind in the province (under a fresh id), then the entry added to it. Only an entry
// of the country's own pool is sent; false for any other.
bool PostDeployEntryToProvince(Country& country, Division& entry, uint32_t province);

// One target: a unit, or a division for a brigade.
class DeployTargetItem : public Widget {
 public:
  explicit DeployTargetItem(Unit* unit);
  explicit DeployTargetItem(Division* division);
  ~DeployTargetItem() override;
  DeployTargetItem(const DeployTargetItem&) = delete;
  DeployTargetItem& operator=(const DeployTargetItem&) = delete;

  Unit* GetUnit() const;
  Division* GetDivision() const;
  bool IsGone() const { return isDivision ? GetDivision() == nullptr : GetUnit() == nullptr; }

  int Draw(uint32_t arg) override;
  int32_t GetHeight() override { return 50; }
  int32_t GetWidth() override { return 200; }
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  TypedId target;
  bool isDivision = false;
  std::unique_ptr<UnitListItem> unitItem;
  std::unique_ptr<DivisionPlate> divisionItem;
  bool selected = false;

 private:
  Widget* Inner() const;
};

class DeployTargetList : public WidgetList {
 public:
  DeployTargetList(int32_t width, int32_t height, int32_t style);
  // The clicked item becomes the chosen one; only one is marked selected.
  void SetCurrentItem(Widget* item) override;
  DeployTargetItem* chosen = nullptr;
};

class DeployPanel : public PlayerPanel {
 public:
  explicit DeployPanel(LocalPlayer* owner);
  ~DeployPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Map mode 5 after saving the old one; the targets afresh.
  void Update() override;
  // The saved map mode back.
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  void FillTargets();
  // The player's own deploy item and pool entry; a foreign or placed one counts as none.
  Development* GetDeployItem() const;
  Division* GetEntry() const;

  std::unique_ptr<GenericButton> ok;
  std::unique_ptr<GenericButton> cancel;
  bool divisionMode = false;
  std::unique_ptr<Drawable> rule;
  std::unique_ptr<DeployTargetList> targets;

 private:
  void ClearTargets();
  // Back to the force pool panel.
  void ReturnToPool();
  std::unique_ptr<DivisionPlate> shownEntry;
  std::unique_ptr<DevelopmentListItem> shownOrder;
};
