// A move order in the running program, as a player gives it: the 1936 game as Germany, a
// left click on a German corps, a right click on a neighbouring German province; the order's
// marker shows, and once the game hours have passed the corps stands in that province.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/CorpsInView.h"
#include "core/GameDate.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitStack.h"
#include "rules/UnitServer.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// The German corps in view and the German neighbour it reaches soonest, by the unit server's
// own hours; the neighbour's army point is on screen and lies in that province.
struct Move {
  qortest::CorpsInView corps;
  uint32_t to = 0;
  int32_t hours = 0;
};
Move ChooseMove() {
  Move move;
  const Country* germany = LocalPlayerCountry();
  if (!germany || !TheMap) return move;
  const auto reachable = [&](Unit& unit, const Province& next) {
    MapPoint s{};
    const GamePoint at = next.army_point;
    return next.owner == germany && next.controller == germany && unit.CanReach(next.GetId()) &&
           TheMap->MapToScreen(at.x, at.y, &s) && qortest::InMapArea(s.x, s.y) &&
           TheMap->GetProvinceAt(at.x, at.y) == next.GetId();
  };
  for (const qortest::CorpsInView& c : qortest::FindCorpsInView(*germany, reachable)) {
    const int32_t hours = UnitServer::GetMoveTime(c.unit, c.unit->location, c.neighbour);
    if (!move.to || hours < move.hours) move = {c, c.neighbour, hours};
  }
  return move;
}

// Pixels of the marker's yellow in a box around the point.
int MarkerPixels(const std::vector<uint16_t>& pixels, int w, int h, int x, int y) {
  int found = 0;
  for (int j = y - 20; j < y + 20; ++j)
    for (int i = x - 20; i < x + 20; ++i)
      if (i >= 0 && j >= 0 && i < w && j < h && qortest::Near(qortest::PixelAt(pixels, w, i, j), Rgb{255, 255, 0}))
        ++found;
  return found;
}

bool Contains(UnitStack* stack, const Unit* unit) {
  if (!stack) return false;
  for (auto* n = stack->GetHead(); n; n = n->next)
    if (!n->deleted && n->value == unit) return true;
  return false;
}

TEST(MoveOrderProgram, ACorpsOrderedIntoANeighbouringProvinceArrivesThere) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir());
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Scroll, Select, Order, Marching, Centred, Clicked, Done } step = Step::Starting;
  int waited = 0, popupSeen = 0;
  Move move;
  MapPoint target{};
  GameDate due{};
  int before = 0, marked = 0;
  size_t selectedCount = 0;
  bool selected = false, arrived = false, listed = false, underPoint = false, onMap = false;
  const auto finish = [&] {
    step = Step::Done;
    GameHarness::PushQuit();
  };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting: {
        game.ticks.Tick(2);
        if (!start.Step()) return;
        // The player centres the map on the capital with a click on the minimap.
        const Province* capital = TheLocalPlayer ? TheLocalPlayer->GetCountry()->GetCapitalProvince() : nullptr;
        ASSERT_NE(capital, nullptr);
        ASSERT_TRUE(GameHarness::ClickMinimapAt(capital->army_point.x, capital->army_point.y));
        step = Step::Scroll, waited = 0;
        return;
      }
      case Step::Scroll:
        game.ticks.Tick(2);
        if (waited < 6) return;
        move = ChooseMove();
        if (!move.to) {
          ADD_FAILURE() << "no German corps in view with a German neighbour to walk to";
          return finish();
        }
        GameHarness::MovePointer(move.corps.x, move.corps.y);
        GameHarness::Click(move.corps.x, move.corps.y);
        step = Step::Select, waited = 0;
        return;
      case Step::Select: {
        game.ticks.Tick(2);
        if (waited < 6) return;
        selectedCount = TheLocalPlayer->selectedUnits->GetCount();
        selected = TheLocalPlayer->selectedUnits->Contains(move.corps.unit);
        if (!selected) return finish();
        const GamePoint to = GetProvince(move.to)->army_point;
        ASSERT_TRUE(TheMap->MapToScreen(to.x, to.y, &target));
        int w = 0, h = 0;
        before = MarkerPixels(GameHarness::BackBuffer(&w, &h), w, h, target.x, target.y);
        GameHarness::MovePointer(target.x, target.y);
        GameHarness::PushMouseButton(target.x, target.y, true, SDL_BUTTON_RIGHT);
        GameHarness::PushMouseButton(target.x, target.y, false, SDL_BUTTON_RIGHT);
        step = Step::Order, waited = 0;
        return;
      }
      case Step::Order: {
        // The marker plays over some frames: look while it does.
        game.ticks.Tick(1);
        if (waited < 3) return;
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        marked = MarkerPixels(pixels, w, h, target.x, target.y);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "move_order_given.png", pixels, w, h));
        // The march takes the unit server's hours; a day more covers the hour it sets out in
        // and the steps' own dates.
        due = GetGameDate();
        due.AddHours(move.hours + 24);
        step = Step::Marching, waited = 0;
        return;
      }
      case Step::Marching: {
        if (qortest::AnswerOpenEventPopup(popupSeen)) return;
        if (move.corps.unit->location != move.to || move.corps.unit->IsMoving()) {
          if (GetGameDate().IsAfter(due)) {
            ADD_FAILURE() << "the corps did not arrive within " << move.hours << " hours and a day; it stands in "
                          << move.corps.unit->location << (move.corps.unit->IsMoving() ? ", moving" : "");
            return finish();
          }
          // The clock gives at most one game hour a frame: enough ticks for one at any speed.
          game.ticks.Tick(500);
          return;
        }
        // Arrived: a few frames to draw it there.
        if (waited < 1000) waited = 1000;
        game.ticks.Tick(2);
        if (waited < 1006) return;
        arrived = true;
        Province* there = GetProvince(move.to);
        listed = Contains(there->GetUnits(), move.corps.unit);
        int w = 0, h = 0;
        const auto pixels = GameHarness::BackBuffer(&w, &h);
        EXPECT_TRUE(qortest::WritePng565(kShotDir / "move_order_arrived.png", pixels, w, h));
        // The player looks there: the minimap centres the map on the province.
        ASSERT_TRUE(GameHarness::ClickMinimapAt(there->army_point.x, there->army_point.y));
        step = Step::Centred, waited = 0;
        return;
      }
      case Step::Centred: {
        game.ticks.Tick(2);
        if (waited < 6) return;
        // The corps's figure stands in the province, and a click there picks a unit of it.
        int x = 0, y = 0;
        if (!qortest::ClickPointOf(*move.corps.unit, &x, &y)) {
          ADD_FAILURE() << "the corps's figure is not in view";
          return finish();
        }
        const MapPoint at = TheMap->ScreenToMap(x, y);
        underPoint = TheMap->GetProvinceAt(at.x, at.y) == move.to;
        GameHarness::MovePointer(x, y);
        GameHarness::Click(x, y);
        step = Step::Clicked, waited = 0;
        return;
      }
      case Step::Clicked:
        game.ticks.Tick(2);
        if (waited < 6) return;
        for (auto* n = TheLocalPlayer->selectedUnits->GetHead(); n; n = n->next)
          if (!n->deleted && n->value && n->value->location == move.to) onMap = true;
        return finish();
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 20000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  ASSERT_TRUE(selected) << "a left click on the corps selects it; selected: " << selectedCount;
  EXPECT_GT(marked, before) << "the order marker shows where the player clicked";
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(listed) << "the province's unit list holds the corps";
  EXPECT_TRUE(underPoint) << "the corps is drawn in its new province";
  EXPECT_TRUE(onMap) << "a click on its figure there picks a unit of that province";
}

}  // namespace
