// Right-click orders of the local player on the sample world: where a click gives no order,
// what the order is (move, attack, the order dialog) and why one is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MapPickingFixture.h"
#include "engine/Input.h"
#include "engine/PriorityList.h"
#include "engine/RecordingSounds.h"
#include "engine/SoundInterface.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/UnitList.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/MoveOrderDialog.h"
#include "ui/military/MissionWindow.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Minimap.h"

namespace {

using dialogtest::Mouse;

// One order as the unit server and the units receive it.
struct Order {
  // Mission 0 stands for no order: Posted leaves it so when no mission event was recorded.
  uint16_t mission = 0;
  uint16_t target = 0;
  std::vector<std::pair<uint16_t, uint8_t>> moves;  // destination and route flag of each move
};

class MoveOrders : public playertest::MapPicking {
 protected:
  void SetUp() override {
    MapPicking::SetUp();
    schedulerService.emplace(TheScheduler, &scheduler);
    soundService.emplace(TheSoundInterface, &sounds);
    animationService.emplace(AnimationList, &animations);
    local.emplace(CountryControllerTable[kPlayer], 1u);
    player->ShowPanel(5);
  }
  void TearDown() override {
    if (player->orderDialog) {
      screen->RemoveWindow(player->orderDialog);
      delete player->orderDialog;
    }
    local.reset();
    while (ListNode<PriorityRecord*>* n = animations.GetHead()) {
      UIElement* marker = n->value->value;
      animations.RemoveValue(marker);
      delete marker;
    }
    animationService.reset();
    soundService.reset();
    scheduler.Clear();
    schedulerService.reset();
    MapPicking::TearDown();
  }
  Unit* Selected(Kind kind, uint32_t province, int32_t type = kInfantry) {
    Unit* unit = Placed(kPlayer, kind, province, type);
    player->SelectUnit(unit);
    // The unit panel shows only a selection; without one it gave way to panel 0.
    if (player->currentPanel != 5) player->ShowPanel(5);
    return unit;
  }
  // A right release at the province's army point, with the keys held as given.
  int RightClick(uint32_t province, bool shift = false, bool ctrl = false) {
    const MapPoint s = At(province);
    return RightClickAt(s.x, s.y, shift, ctrl);
  }
  int RightClickAt(int32_t x, int32_t y, bool shift = false, bool ctrl = false) {
    TheInputState.shiftDown = shift;
    TheInputState.ctrlDown = ctrl;
    TheInputState.pointerX = x, TheInputState.pointerY = y;
    const int result = player->GetCountry()->HandleEvent(Mouse(CKQEVT_MOUSERBUP, x, y).get());
    TheInputState.shiftDown = TheInputState.ctrlDown = false;
    return result;
  }
  // What the click posted, once the events ran.
  Order Posted() {
    scheduler.RunAll();
    Order order;
    for (const RecordedEvent& e : sink.events) {
      if (e.type == CKQEVT_SET_MISSION) {
        order.mission = e.At<uint16_t>(14);
        order.target = e.At<uint16_t>(16);
      }
      if (e.type == CKQEVT_UNITMOVE_ADD_DEST) order.moves.emplace_back(e.At<uint16_t>(20), e.U8(22));
    }
    return order;
  }
  size_t Markers() const { return animations.GetCount(); }

  Scheduler scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  RecordingSounds sounds;
  std::optional<ScopedService<SoundInterface>> soundService;
  PriorityList animations;
  std::optional<ScopedService<PriorityList>> animationService;
  std::optional<ScopedValue<uint32_t>> local;
  RecordingSink sink;
};

TEST_F(MoveOrders, NoOrderFromTheSidebarOrTheTopBarButFromTheMinimap) {
  Selected(kArmy, own);
  for (const MapPoint s : {MapPoint{120, 400}, MapPoint{600, 30}}) {
    EXPECT_EQ(player->HandleMoveOrder(Mouse(CKQEVT_MOUSERBUP, s.x, s.y).get()), 0) << s.x << "," << s.y;
  }
  EXPECT_EQ(Posted().mission, 0);
  EXPECT_EQ(Markers(), 0u);

  const Minimap* minimap = map.GetMinimap();
  if (!minimap) GTEST_SKIP() << "the map has no minimap";
  const GamePoint to = GetProvince(beside)->army_point;
  // The point is converted to the minimap and back because the click goes through the same
  // rounding; the province expected is the one under the point that comes back, which need not be
  // the army point's.
  const MapPoint m = minimap->MapToMinimap(to.x, to.y);
  const MapPoint back = minimap->MinimapToMap(m.x, m.y);
  const uint32_t expected = map.GetProvinceAt(back.x, back.y);
  ASSERT_GT(expected, 0u);
  // Cleared so that the target can only come from the click, not from a province hovered earlier.
  player->hoverProvince = 0;
  EXPECT_EQ(RightClickAt(m.x, m.y), 3);
  EXPECT_EQ(Markers(), 1u) << "the marker stands at the minimap's map point";
  // No enemy stands there: the army is sent at once to the province under the map point.
  const Order order = Posted();
  EXPECT_EQ(player->orderDialog, nullptr);
  EXPECT_EQ(order.mission, MISSION_ATTACK);
  EXPECT_EQ(order.target, expected);
}

TEST_F(MoveOrders, AnArmyIntoItsOwnProvinceOpensTheDialogOrReplacesItsRoute) {
  Unit* army = Selected(kArmy, own);
  EXPECT_EQ(RightClick(own), 3);
  ASSERT_NE(player->orderDialog, nullptr);
  EXPECT_EQ(player->orderDialog->target, own);
  EXPECT_EQ(Posted().mission, 0) << "the dialog completes the order";
  EXPECT_EQ(sounds.played, std::vector<int32_t>{}) << "no order sound yet";

  // An open dialog blocks further orders.
  EXPECT_EQ(player->HandleMoveOrder(Mouse(CKQEVT_MOUSERBUP, 600, 400).get()), 0);
  screen->RemoveWindow(player->orderDialog);
  // Deleting the dialog also clears the player's pointer to it, as the next check confirms;
  // otherwise the following click would be taken as blocked.
  delete player->orderDialog;
  ASSERT_EQ(player->orderDialog, nullptr);

  // A route already laid changes the answer: the same click into the own province now opens no
  // dialog and posts an attack there at once, with the order sound 28.
  army->movePath.AddTail(static_cast<uint16_t>(beside));
  EXPECT_EQ(RightClick(own), 3);
  EXPECT_EQ(player->orderDialog, nullptr);
  const Order order = Posted();
  EXPECT_EQ(order.mission, MISSION_ATTACK);
  EXPECT_EQ(order.target, own);
  EXPECT_EQ(sounds.played, std::vector<int32_t>{28});
}

TEST_F(MoveOrders, AVisibleEnemyOpensTheDialogShiftAppendsAnAttackAFoggedOneIsAttacked) {
  Selected(kArmy, own);
  Placed(kEnemy, kArmy, beside);
  EXPECT_EQ(RightClick(beside), 3);
  ASSERT_NE(player->orderDialog, nullptr);
  EXPECT_EQ(player->orderDialog->target, beside);
  EXPECT_EQ(Posted().mission, 0);
  screen->RemoveWindow(player->orderDialog);
  delete player->orderDialog;

  EXPECT_EQ(RightClick(beside, true), 3);
  EXPECT_EQ(player->orderDialog, nullptr);
  Order order = Posted();
  EXPECT_EQ(order.mission, MISSION_ATTACK);
  EXPECT_EQ(order.target, beside);
  ASSERT_EQ(order.moves.size(), 1u);
  EXPECT_EQ(order.moves[0], (std::pair<uint16_t, uint8_t>{static_cast<uint16_t>(beside), 0}));
  // Without this, moves[0] below would still be the appended move with flag 0 from the Shift
  // click, and the check for flag 1 would fail.
  sink.events.clear();

  // Fogged: the enemy there is not known, the army simply attacks.
  GetProvince(beside)->visible = 0;
  EXPECT_EQ(RightClick(beside), 3);
  EXPECT_EQ(player->orderDialog, nullptr);
  order = Posted();
  EXPECT_EQ(order.mission, MISSION_ATTACK);
  EXPECT_EQ(order.target, beside);
  ASSERT_FALSE(order.moves.empty());
  EXPECT_EQ(order.moves[0].second, 1) << "route flag 1 replaces the route";
}

TEST_F(MoveOrders, RefusalsLeaveTheUnitsAloneWithTheirReason) {
  struct Case {
    const char* name;
    void (*prepare)(Unit& unit, Country& owner);
    bool besideTarget;  // else the unit's own province
    bool shift;
    const char* refusal;  // null: the illegal marker only
    int32_t marker;       // markers made
  };
  const Case cases[] = {
      {"retreating", [](Unit& u, Country&) { u.retreat = 1; }, true, false, nullptr, 1},
      {"locked", [](Unit& u, Country&) { u.divisions.GetHead()->value->locked = 1; }, false, false, "UNITISLOCKED", 1},
      {"garrison", [](Unit& u, Country& c) {
         u.divisions.GetHead()->value->type = kGarrison;
         c.enabled_tasks[MISSION_STRAT_REDEPLOY] = 0;
       }, true, false, "NOSTRATREDEP", 1},
      {"not ready", [](Unit& u, Country&) { u.lastActivity = GameDate(0, 0, 0, 1990); }, true, true, "MAYNOTATTACK", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->selectedUnits->DeselectAll();
    player->lastOrderRefusal = nullptr;
    sounds.played.clear();
    Unit* army = Selected(kArmy, own);
    c.prepare(*army, *player->GetCountry());
    const size_t before = Markers();
    const size_t windows = screen->windows.GetCount();
    EXPECT_EQ(RightClick(c.besideTarget ? beside : own, c.shift), 3);
    EXPECT_EQ(Markers() - before, static_cast<size_t>(c.marker));
    EXPECT_EQ(Posted().mission, 0);
    EXPECT_EQ(player->orderDialog, nullptr);
    if (c.refusal) {
      ASSERT_NE(player->lastOrderRefusal, nullptr);
      EXPECT_STREQ(player->lastOrderRefusal, c.refusal);
      EXPECT_EQ(screen->windows.GetCount(), windows + 1);
    } else {
      EXPECT_EQ(player->lastOrderRefusal, nullptr);
      EXPECT_EQ(sounds.played, std::vector<int32_t>{21}) << "the illegal marker's sound";
    }
    player->selectedUnits->DeselectAll();
    army->PlaceIn(0);
  }
}

TEST_F(MoveOrders, AnAirTargetOutOfRangeIsRefusedWithoutAMissionWindow) {
  Unit* group = Selected(kAirGroup, own);
  group->base = own;
  auto* panel = dynamic_cast<UnitInfoPanel*>(player->panels[5].get());
  ASSERT_NE(panel, nullptr);
  // Both conditions have to hold for the refusal to be the right answer: the target is neither
  // within range nor a place with an air base.
  ASSERT_FALSE(group->AsAirUnit()->IsProvinceInRange(far)) << "the group reaches only its own base";
  ASSERT_EQ(GetProvince(far)->GetAirBase(), nullptr);
  struct Case {
    uint32_t target;
    const char* refusal;  // null: the mission window opens
  } cases[] = {{far, "OUTOFRANGE"}, {own, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    player->lastOrderRefusal = nullptr;
    panel->airWindow.reset();
    EXPECT_EQ(RightClick(c.target), 3);
    // No mission is posted in either case: within range the click opens the window and stops
    // there.
    EXPECT_EQ(Posted().mission, 0);
    if (c.refusal) {
      ASSERT_NE(player->lastOrderRefusal, nullptr);
      EXPECT_STREQ(player->lastOrderRefusal, c.refusal);
      EXPECT_EQ(panel->airWindow, nullptr) << "the refusal alone is shown";
    } else {
      EXPECT_EQ(player->lastOrderRefusal, nullptr);
      EXPECT_NE(panel->airWindow, nullptr);
    }
  }
  panel->airWindow.reset();
  player->selectedUnits->DeselectAll();
}

TEST_F(MoveOrders, AFleetInPortClickedMeansItsPort) {
  const uint32_t port = Find([&](const Province& p) {
    return p.IsLand() && p.GetPort() && p.port_sea_zone > 0 && p.GetId() != own && p.GetId() != beside;
  });
  ASSERT_GT(port, 0u);
  Hold(port, kPlayer);
  Build(port, kNavalBase);
  const auto sea = static_cast<uint32_t>(GetProvince(port)->port_sea_zone);
  // The selected fleet waits one sea zone further out, its counter away from the click.
  const uint32_t offshore = Neighbour(sea, [&](const Province& n) { return IsOcean(n); });
  ASSERT_GT(offshore, 0u);
  Unit* fleet = Selected(kFleet, offshore, kDestroyer);
  Unit* docked = Placed(kPlayer, kFleet, port, kDestroyer);
  player->UpdateVisibility();
  ASSERT_TRUE(GetProvince(port)->GetPort()->units.Contains(docked));
  ASSERT_TRUE(fleet->CanReach(port)) << "the selected fleet can sail into the port";

  // The docked fleet's counter drawn out on the water: the map under the click is the sea.
  const GamePoint water = GetProvince(sea)->army_point;
  // The province map alone would give the sea zone here. A port as the result can therefore only
  // come from the docked fleet's counter lying under the click.
  ASSERT_EQ(map.GetProvinceAt(water.x, water.y), sea);
  docked->GetPictures().counterStrip.SetPosition(water.x, water.y);
  map.ScrollTo(water.x, water.y);
  MapPoint s{};
  ASSERT_TRUE(map.MapToScreen(water.x, water.y, &s));
  EXPECT_EQ(RightClickAt(s.x, s.y), 3);
  EXPECT_EQ(player->hoverProvince, static_cast<int32_t>(port));
  // Sent there at once, or asked in the dialog: either way the port is the target.
  const Order order = Posted();
  if (player->orderDialog) {
    EXPECT_EQ(player->orderDialog->target, port);
  } else {
    EXPECT_EQ(order.target, port);
    EXPECT_NE(order.mission, 0);
  }
  EXPECT_EQ(player->lastOrderRefusal, nullptr);
}

TEST_F(MoveOrders, ATargetWithoutAProvinceIsRefusedNeverIndexed) {
  Selected(kArmy, own);
  // A stale hover value the order must not fall back on: the click itself finds province 0, which
  // is refused with the illegal marker's sound and posts nothing.
  player->hoverProvince = 5000;
  // A release over the frame's edge far off the map's provinces: the pick gives nothing.
  GetProvince(beside)->hidden = 1;  // the map answers 0 there
  EXPECT_EQ(RightClick(beside), 3);
  EXPECT_EQ(Posted().mission, 0);
  EXPECT_EQ(sounds.played, std::vector<int32_t>{21});
}

}  // namespace
