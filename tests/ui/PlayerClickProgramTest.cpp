// Left clicks and boxes on the map of the running program: the sample 1936 game as Germany,
// the map centred on Berlin with a click on the minimap, then clicks and drags at the
// figures of German corps and of a foreign army. Screenshots under the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";

struct Target {
  Unit* unit = nullptr;
  int x = 0, y = 0;
};

// Where the player sees the unit's figure: a point of it inside the map area, away from the
// log band; none when it is not drawn there.
bool FigurePoint(Unit& unit, Target& out) {
  if (!TheMap || !unit.GetFigure()) return false;
  const Point at = unit.GetFigure()->GetPosition();
  MapPoint s{};
  if (!TheMap->MapToScreen(at.x, at.y, &s)) return false;
  for (int r = 0; r <= 10; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int x = s.x + dx, y = s.y + dy;
        if (x < 280 || x > 1000 || y < 90 || y > 620) continue;
        if (unit.GetFigure()->HitTest(x, y)) {
          out = {&unit, x, y};
          return true;
        }
      }
  return false;
}

// The drawn top units of land stacks whose figures the player sees, of Germany or of others.
std::vector<Target> Stacks(bool german) {
  std::vector<Target> out;
  const uint32_t ger = FindCountryByTag("GER");
  std::vector<uint32_t> seen;
  for (Country* country : CountryTable) {
    if (!country || (country->GetIndex() == ger) != german) continue;
    for (auto* n = country->units.GetHead(); n; n = n->next) {
      Unit* unit = n->deleted ? nullptr : n->value;
      Province* p = unit && unit->IsLand() ? GetProvince(unit->location) : nullptr;
      if (!p || !p->visible || !p->GetUnits() || std::find(seen.begin(), seen.end(), unit->location) != seen.end())
        continue;
      Unit* top = p->GetUnits()->GetTopUnit(unit->counterPlacement);
      Target t;
      if (top == unit && FigurePoint(*unit, t)) {
        seen.push_back(unit->location);
        out.push_back(t);
      }
    }
  }
  return out;
}

// Two German stacks in different provinces, apart.
bool NearPair(const std::vector<Target>& stacks, Target& a, Target& b) {
  for (size_t i = 0; i < stacks.size(); ++i)
    for (size_t j = i + 1; j < stacks.size(); ++j) {
      const int dx = std::abs(stacks[i].x - stacks[j].x), dy = std::abs(stacks[i].y - stacks[j].y);
      if (dx + dy < 40) continue;
      a = stacks[i], b = stacks[j];
      return true;
    }
  return false;
}

void Shot(const char* name) {
  int w = 0, h = 0;
  const std::vector<uint16_t> shot = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, w, h)) << name;
}

// A land unit of another country whose province Germany sees, alone in its province's
// stack group with no German unit.
const Unit* ForeignArmyInSight() {
  const uint32_t ger = FindCountryByTag("GER");
  for (Country* country : CountryTable) {
    if (!country || country->GetIndex() == ger) continue;
    for (auto* n = country->units.GetHead(); n; n = n->next) {
      const Unit* unit = n->deleted ? nullptr : n->value;
      Province* p = unit && unit->IsLand() ? GetProvince(unit->location) : nullptr;
      if (!p || !p->visible || !p->GetUnits()) continue;
      bool german = false;
      for (auto* u = p->GetUnits()->GetHead(); u; u = u->next)
        german = german || (!u->deleted && u->value && u->value->owner && u->value->owner->GetIndex() == ger);
      if (!german) return unit;
    }
  }
  return nullptr;
}

bool Selected(const Unit* unit) {
  return TheLocalPlayer && unit && TheLocalPlayer->selectedUnits->Contains(const_cast<Unit*>(unit));
}

TEST(PlayerClickProgram, ClicksAndBoxesSelectGermanCorpsAForeignArmyOpensItsProvince) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("clicks"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Target a, b, foreign;
  const Unit* army = nullptr;
  bool found = false;
  // The player's actions, each after the frames before it have been drawn.
  std::vector<std::function<void()>> steps;
  auto press = [](int x, int y) {
    GameHarness::MovePointer(x, y);
    GameHarness::PushMouseButton(x, y, true);
  };
  auto release = [](int x, int y) {
    GameHarness::MovePointer(x, y);
    GameHarness::PushMouseButton(x, y, false);
  };
  auto click = [&](const Target& t) {
    GameHarness::MovePointer(t.x, t.y);
    GameHarness::Click(t.x, t.y);
  };
  const auto low = [&] { return Target{nullptr, std::min(a.x, b.x) - 30, std::min(a.y, b.y) - 30}; };
  const auto high = [&] { return Target{nullptr, std::max(a.x, b.x) + 30, std::max(a.y, b.y) + 30}; };
  steps.push_back([&] {
    // The player centres the map on Berlin with a click on the minimap.
    const Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
    const Province* berlin = germany ? germany->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    const std::vector<Target> german = Stacks(true);
    found = NearPair(german, a, b);
    ASSERT_TRUE(found) << german.size() << " German stacks in view";
    click(a);
  });
  steps.push_back([&] {
    Shot("click_selects_corps.png");
    ASSERT_TRUE(TheLocalPlayer);
    EXPECT_EQ(TheLocalPlayer->selectedUnits->GetCount(), 1u);
    const Unit* chosen = TheLocalPlayer->selectedUnits->IsEmpty() ? nullptr
                                                                        : TheLocalPlayer->selectedUnits->GetHead()->value;
    EXPECT_TRUE(chosen && chosen->location == a.unit->location) << "the corps clicked is selected";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 5);
    // A box from bottom right to top left over both corps.
    press(high().x, high().y);
  });
  steps.push_back([&] { release(low().x, low().y); });
  steps.push_back([&] {
    Shot("box_selects_both.png");
    EXPECT_TRUE(Selected(a.unit) && Selected(b.unit)) << "bottom right to top left";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 6);
    press(low().x, low().y);
  });
  steps.push_back([&] { release(high().x, high().y); });
  steps.push_back([&] {
    EXPECT_TRUE(Selected(a.unit) && Selected(b.unit)) << "top left to bottom right";
    click(a);
  });
  steps.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->selectedUnits->GetCount(), 1u);
    // Shift and a box round the other corps add it.
    GameHarness::PushKey(SDLK_LSHIFT, true);
    press(b.x - 20, b.y - 20);
  });
  steps.push_back([&] { release(b.x + 20, b.y + 20); });
  steps.push_back([&] {
    GameHarness::PushKey(SDLK_LSHIFT, false);
    EXPECT_GE(TheLocalPlayer->selectedUnits->GetCount(), 2u) << "Shift adds";
    EXPECT_TRUE(Selected(b.unit));
    // Let go 16 pixels (|dx| + |dy|) from the press: a click on the corps.
    press(a.x, a.y);
  });
  steps.push_back([&] { release(a.x + 8, a.y + 8); });
  steps.push_back([&] {
    Shot("sixteen_pixels_is_a_click.png");
    EXPECT_EQ(TheLocalPlayer->selectedUnits->GetCount(), 1u) << "a release 16 pixels off is a click";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 5);
    // The player looks for a foreign army he sees and centres the map on it.
    army = ForeignArmyInSight();
    ASSERT_TRUE(army) << "no foreign army stands in a province Germany sees";
    const Province* p = army->GetProvince();
    ASSERT_TRUE(GameHarness::ClickMinimapAt(p->army_point.x, p->army_point.y));
  });
  steps.push_back([&] {
    const std::vector<Target> others = Stacks(false);
    ASSERT_FALSE(others.empty()) << "the foreign army is not drawn in view";
    const auto at = std::find_if(others.begin(), others.end(),
                                 [&](const Target& t) { return t.unit->location == army->location; });
    ASSERT_NE(at, others.end()) << "the foreign army's stack is not in view";
    foreign = *at;
    click(foreign);
  });
  steps.push_back([&] {
    Shot("click_on_foreign_army.png");
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4) << "a foreign army opens its province's panel";
    EXPECT_EQ(TheMap->GetSelectedProvince(), foreign.unit->location);
    EXPECT_TRUE(TheLocalPlayer->selectedUnits->IsEmpty());
  });
  size_t next = 0;
  int waited = 0;
  game.everyPass = [&] {
    game.ticks.Tick(2);
    if (!start.Step()) return;
    if (++waited < 8) return;
    waited = 0;
    if (next < steps.size() && (next < 2 || found)) {
      steps[next++]();
      return;
    }
    GameHarness::PushQuit();
  };
  EXPECT_EQ(game.Run("", 6000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
}

}  // namespace
