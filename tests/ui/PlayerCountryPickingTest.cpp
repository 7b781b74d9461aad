// Picks, the command test, the selection services and left clicks of the local player on
// the sample world, with counters drawn at the units' places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "MapPickingFixture.h"
#include "engine/Input.h"
#include "events/EventTypes.h"
#include "military/UnitList.h"
#include "military/UnitMarker.h"

namespace {

using dialogtest::Mouse;
using playertest::PlayerWorldFixture;

using Picking = playertest::MapPicking;

TEST_F(Picking, EveryResultOnTheFixtureOfUnits) {
  EXPECT_EQ(PickAt(own), LocalPlayer::kPickOwnProvince);
  EXPECT_EQ(player->hoverProvince, static_cast<int32_t>(own));
  EXPECT_EQ(PickAt(beside), LocalPlayer::kPickOtherProvince);
  Unit* army = Placed(kPlayer, kArmy, own);
  Unit* enemy = Placed(kEnemy, kArmy, beside);
  Unit* hidden = Placed(kEnemy, kArmy, far);
  struct Case {
    uint32_t province;
    int32_t result;
    Unit* hover;
  };
  for (const Case& c : {Case{own, LocalPlayer::kPickUnit, army}, Case{beside, LocalPlayer::kPickForeignUnit, enemy},
                        Case{far, LocalPlayer::kPickOtherProvince, nullptr}}) {
    player->hoverUnit = nullptr;
    EXPECT_EQ(PickAt(c.province), c.result) << c.province;
    if (c.hover) {
      EXPECT_EQ(player->hoverUnit, c.hover) << c.province;
    }
  }
  EXPECT_EQ(player->hoverUnit, hidden) << "a fogged unit is hit, but the pick gives its province";
  // A unit of a country under the player's control may join: result 1.
  Unit* puppet = Placed(kPuppet, kArmy, beside);
  EXPECT_EQ(PickAt(beside), LocalPlayer::kPickUnit);
  EXPECT_EQ(player->hoverUnit, puppet);
  // Without the counters layer the map mode picks provinces.
  map.SetDrawFlags(map.GetDrawFlags() & ~1u);
  EXPECT_EQ(PickAt(own), LocalPlayer::kPickOwnProvince);
}

TEST_F(Picking, AnAirGroupRestingAtItsBaseIsNotPickedASubmarineFleetIs) {
  Unit* air = Placed(kPlayer, kAirGroup, own, 14);
  air->base = own;
  ASSERT_TRUE(air->AsAirUnit()->IsAtBaseAndIdle());
  EXPECT_EQ(PickAt(own), LocalPlayer::kPickOwnProvince);
  const uint32_t sea = Find([](const Province& p) { return IsOcean(p); });
  EXPECT_EQ(PickAt(sea), LocalPlayer::kPickSeaZone);
  Unit* submarines = Placed(kPlayer, kFleet, sea, kSubmarine);
  EXPECT_EQ(PickAt(sea), LocalPlayer::kPickUnit);
  EXPECT_EQ(player->hoverUnit, submarines);
}

TEST_F(Picking, IdsOutsideTheMapGiveNothingTheLastProvinceIsPicked) {
  GetProvince(own)->hidden = 1;  // the map answers 0 for an excluded province
  EXPECT_EQ(PickAt(own), LocalPlayer::kPickNothing);
  EXPECT_EQ(player->hoverProvince, 0);
  const uint32_t last = kProvinceCount - 1;
  const GamePoint point = GetProvince(last)->army_point;
  if (map.GetProvinceAt(point.x, point.y) != last) GTEST_SKIP() << "province 2607 is not under its army point";
  EXPECT_NE(PickAt(last), LocalPlayer::kPickNothing);
  EXPECT_EQ(player->hoverProvince, static_cast<int32_t>(last));
}

// Being aboard a plane is tested before anything else: full control opens up enemy units, but not
// an army that is being carried.
TEST_F(Picking, TroopsOnTransportPlanesAreNeverCommandable) {
  Unit* army = Add(kPlayer, kArmy, own, kInfantry);
  Unit* planes = Add(kPlayer, kAirGroup, own, 14);
  EXPECT_TRUE(player->CanCommandUnit(army));
  planes->AsAirUnit()->LoadUnit(army);
  EXPECT_FALSE(player->CanCommandUnit(army));
  ConsoleSwitches.fullControl = 1;
  EXPECT_FALSE(player->CanCommandUnit(army));
  EXPECT_TRUE(player->CanCommandUnit(Add(kEnemy, kArmy, beside, kInfantry))) << "full control commands any other";
  ConsoleSwitches.fullControl = 0;
  // This is the enemy army added two lines above, now refused because full control is off. No
  // other unit may be added in between.
  EXPECT_FALSE(player->CanCommandUnit(units.back().get()));
  EXPECT_TRUE(player->CanCommandUnit(Add(kPuppet, kArmy, beside, kInfantry)));
}

// A pop without a push leaves mode and flags as they are. After a push, the pop brings back both
// the mode and the draw flags and leaves the stack empty.
TEST_F(Picking, TheMapModeStackRestoresAndAnEmptyOneChangesNothing) {
  map.ApplyMapMode(1, static_cast<int32_t>(kPlayer));
  const uint32_t flags = map.GetDrawFlags();
  player->PopMapMode();
  EXPECT_EQ(map.GetMapMode(), 1);
  EXPECT_EQ(map.GetDrawFlags(), flags);
  player->PushMapMode();
  map.ApplyMapMode(7, static_cast<int32_t>(kPlayer));
  player->PopMapMode();
  EXPECT_EQ(map.GetMapMode(), 1);
  EXPECT_EQ(map.GetDrawFlags(), flags);
  EXPECT_TRUE(player->mapModeStack.empty());
}

TEST_F(Picking, HeadersAndTooltipOverridesAreBoundedOwnedCopies) {
  const std::string longText(400, 'x');
  player->SetPanelHeader(longText.c_str(), "b");
  // 400 characters are cut to 255, which leaves one place for the terminator in a buffer of 256.
  EXPECT_EQ(std::strlen(player->panelHeader1), 255u);
  EXPECT_STREQ(player->panelHeader2, "b");
  std::string text = "first";
  player->SetTooltipOverride(text.c_str(), nullptr);
  // Changing the caller's string must not show through, which proves that the override was copied.
  text = "changed";
  ASSERT_TRUE(player->tooltipOverride1.has_value());
  EXPECT_EQ(*player->tooltipOverride1, "first");
  EXPECT_FALSE(player->tooltipOverride2.has_value());
  // Both overrides are replaced by each call: passing null clears the first one and does not keep
  // its old text.
  player->SetTooltipOverride(nullptr, "second");
  EXPECT_FALSE(player->tooltipOverride1.has_value());
  EXPECT_EQ(*player->tooltipOverride2, "second");
}

TEST_F(Picking, ARemovedUnitLeavesTheRestOfTheSelectionAndNothingDangles) {
  Unit* first = Placed(kPlayer, kArmy, own);
  Unit* second = Placed(kPlayer, kArmy, own);
  player->SelectUnit(first);
  player->SelectUnit(second);
  player->ShowSelectionPanel();
  EXPECT_EQ(player->currentPanel, 6);
  // Two units were selected, so the panel was 6. With one left it changes to 5, and the removed
  // unit loses its selected mark.
  player->OnUnitRemoved(first);
  EXPECT_EQ(player->currentPanel, 5);
  EXPECT_EQ(first->isSelected, 0);
  player->hoverUnit = second;
  player->menuUnitList->AddTail(second);
  // Destroying the unit must be enough by itself to clear the hover pointer, the selection and the
  // menu's list; the test does not call OnUnitRemoved for it.
  std::erase_if(units, [&](const std::unique_ptr<Unit>& u) { return u.get() == second; });
  EXPECT_EQ(player->hoverUnit, nullptr);
  EXPECT_TRUE(player->selectedUnits->IsEmpty());
  EXPECT_TRUE(player->menuUnitList->IsEmpty());
}

// A drag that ends where it began counts as a click. Repeating it on a stack moves on to the other
// counter, so both own armies can be reached.
TEST_F(Picking, AClickSelectsAUnitASecondTheOneBeneathAForeignArmyOpensTheProvince) {
  Unit* lower = Placed(kPlayer, kArmy, own);
  Unit* upper = Placed(kPlayer, kArmy, own);
  Placed(kEnemy, kArmy, beside);
  const MapPoint s = At(own);
  EXPECT_EQ(Drag(s, s), kConsumed);
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  Unit* chosen = player->selectedUnits->GetHead()->value;
  EXPECT_EQ(player->currentPanel, 5);
  // The distance is the sum of both axes, 8 + 8 = 16, and is still within the limit for a click.
  EXPECT_EQ(Drag(s, {s.x + 8, s.y + 8}), kConsumed) << "16 pixels off is still a click";
  ASSERT_EQ(player->selectedUnits->GetCount(), 1u);
  EXPECT_NE(player->selectedUnits->GetHead()->value, chosen) << "the second click reaches the unit beneath";
  EXPECT_TRUE(chosen == lower || chosen == upper);
  const MapPoint e = At(beside);
  // The event is reported as not handled although the click did open the province panel, so the
  // return value says nothing about whether something changed.
  EXPECT_EQ(Drag(e, e), kNotHandled);
  EXPECT_EQ(player->currentPanel, 4);
  EXPECT_EQ(map.GetSelectedProvince(), beside);
}

TEST_F(Picking, ABoxSelectsTheSameUnitsEitherWayShiftAdds) {
  Unit* a = Placed(kPlayer, kArmy, own);
  Unit* b = Placed(kPlayer, kArmy, beside);
  const MapPoint pa = At(own);
  const MapPoint pb = At(beside);
  // Both points in the view of the same scroll position.
  MapPoint sa{}, sb{};
  // Scrolling to the midpoint brings both counters into one view. The screen points are then taken
  // again with MapToScreen, since points from an earlier scroll position would be out of date.
  map.ScrollTo((GetProvince(own)->army_point.x + GetProvince(beside)->army_point.x) / 2,
               (GetProvince(own)->army_point.y + GetProvince(beside)->army_point.y) / 2);
  ASSERT_TRUE(map.MapToScreen(GetProvince(own)->army_point.x, GetProvince(own)->army_point.y, &sa));
  ASSERT_TRUE(map.MapToScreen(GetProvince(beside)->army_point.x, GetProvince(beside)->army_point.y, &sb));
  static_cast<void>(pa), static_cast<void>(pb);
  // A margin of 40 pixels on each side keeps both counters well inside the box.
  const MapPoint low{std::min(sa.x, sb.x) - 40, std::min(sa.y, sb.y) - 40};
  const MapPoint high{std::max(sa.x, sb.x) + 40, std::max(sa.y, sb.y) + 40};
  // Dragging from the lower right to the upper left must give the same result as the other way, so
  // the box has to be put in order before units are tested against it.
  for (auto [from, to] : {std::pair{high, low}, std::pair{low, high}}) {
    player->selectedUnits->DeselectAll();
    EXPECT_EQ(Drag(from, to), kConsumed);
    EXPECT_EQ(player->selectedUnits->GetCount(), 2u);
    EXPECT_TRUE(a->isSelected && b->isSelected);
    EXPECT_EQ(player->currentPanel, 6);
    EXPECT_EQ(player->dragStarted, 0);
  }
  // Shift adds a box to what is selected; without it the box replaces.
  player->selectedUnits->DeselectAll();
  player->SelectUnit(a);
  ScopedValue<bool> shift(TheInputState.shiftDown, true);
  // This box is 40 pixels wide and surrounds only the second army. The first one stays selected
  // because shift is held.
  EXPECT_EQ(Drag({sb.x - 20, sb.y - 20}, {sb.x + 20, sb.y + 20}), kConsumed);
  EXPECT_TRUE(a->isSelected && b->isSelected);
  // Changed directly while the scoped value is still alive; the scoped value puts the original
  // state back at the end of the test.
  TheInputState.shiftDown = false;
  EXPECT_EQ(Drag({sb.x - 20, sb.y - 20}, {sb.x + 20, sb.y + 20}), kConsumed);
  EXPECT_FALSE(a->isSelected);
  EXPECT_TRUE(b->isSelected);
}

}  // namespace
