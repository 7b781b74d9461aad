#pragma once
// Sidebar panel 7: two selected units one above the other, each with its divisions; the
// button of a division row moves it into the other unit, one division a click. The two units
// stay the same while the panel is open; leaving it removes units left without divisions.
#include <cstdint>
#include <memory>

#include "core/TypedId.h"
#include "ui/SelectionPanel.h"
#include "ui/military/DivisionPlate.h"

class Button;
class Drawable;
class Unit;
class UnitListItem;
class WidgetList;

// A division row with the button that moves the division into the target unit.
class ReorganiseItem : public DivisionPlate {
 public:
  // Answered by HandleEvent once a transfer went out: the panel builds its lists again.
  static constexpr int kTransferred = 2;

  // plus: a row of the upper list (its button adds to the lower unit).
  ReorganiseItem(Division* division, const TypedId& target, bool plus, void* owner);
  ~ReorganiseItem() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // The transfer button goes with the row, so that a row scrolled away takes no click.
  void SetPosition(int32_t newX, int32_t newY) override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  Unit* GetTarget() const;

  TypedId target;
  uint8_t plus = 0;
  std::unique_ptr<Button> transferButton;
};

class ReorganisePanel : public SelectionPanel {
 public:
  static constexpr int32_t kListHeight = 191;

  explicit ReorganisePanel(LocalPlayer* owner);
  ~ReorganisePanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  // Shown: the first two selected units become A (above) and B (below).
  void Update() override;
  // Left: the units of the first selected unit's owner without divisions there are removed.
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // Both lists afresh, each keeping the division of its first visible row at the top.
  void BuildLists();
  Unit* GetUnitA() const;
  Unit* GetUnitB() const;

  std::unique_ptr<WidgetList> upperList;
  std::unique_ptr<WidgetList> lowerList;
  TypedId unitA;
  TypedId unitB;
  std::unique_ptr<Drawable> divider;
  std::unique_ptr<UnitListItem> unitAItem;
  std::unique_ptr<UnitListItem> unitBItem;

 private:
  // A row lost its division, or the list no longer shows exactly the unit's divisions.
  static bool IsStale(WidgetList& list, const Unit* unit);
};
