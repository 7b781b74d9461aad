#pragma once
// Sidebar panel 6: two or more selected units, grouped by the province they stand in, with
// the group commands merge, reorganise (two units, panel 7) and offensive. Leaving the panel
// folds units left without divisions at the selection's province into others of their kind.
#include <cstdint>
#include <memory>
#include <string>

#include "core/List.h"
#include "ui/SelectionPanel.h"

class Button;
class Drawable;
class Unit;
class WidgetList;

// Why the group may not start an offensive now, or when it would start; empty when none of
// the reasons applies (a stock that covers the need but not the margin, a foreign unit).
std::string DescribeOffensiveChances(const Country& country, const List<Unit*>& group);

class MultiUnitPanel : public SelectionPanel {
 public:
  static constexpr int32_t kButtonRowY = 592;

  explicit MultiUnitPanel(LocalPlayer* owner);
  ~MultiUnitPanel() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  // Leaving the panel: the empty units at the selection's province are cleaned up.
  void Rebuild() override;
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;

  // Province plates, spacers and the selected units of each province.
  void BuildList();
  // The count of units and of their divisions of the first unit's kind; empty with none.
  std::string GetTitle() const;

  std::unique_ptr<WidgetList> unitList;
  std::unique_ptr<Drawable> divider;
  std::unique_ptr<Button> offensiveButton;
  std::unique_ptr<Button> reorganiseButton;
  std::unique_ptr<Button> mergeButton;

 private:
  // The selection may merge: all in one province and the first unit's owner allows it.
  bool MergeRuleHolds() const;
  // A listed unit is gone, or the list no longer has one row per selected unit.
  bool ListIsStale();
  void Merge();
};
