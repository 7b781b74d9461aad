// The army and air lists and the mission window in a running game, through input only: the
// 1936 scenario as Germany.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "military/Unit.h"
#include "events/EventTypes.h"
#include "support/GameHarness.h"
#include "support/ScreenClicks.h"
#include "MissionWindowLines.h"
#include "support/RecordingSink.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/MissionMarks.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProvinceListPanel.h"
#include "ui/military/DivisionPlate.h"
#include "ui/military/MissionKindItem.h"
#include "ui/military/MissionTargetItem.h"
#include "ui/military/MissionWindow.h"
#include "ui/military/UnitListItem.h"
#include "ui/military/UnitListPanels.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/PathSearch.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
const Rgb kStrengthMeter{200, 40, 40};

// The scenario file may be absent from the test data. Both tests ask here first and skip instead
// of failing.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// Saves the back buffer as a PNG and returns its pixels. The width goes out through w because the
// pixels are one flat array that PixelAt can index only with it. A failed write is reported, but
// the pixels are still returned.
std::vector<uint16_t> Shot(const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, *w, h)) << name;
  return shot;
}

using qortest::ClickAt;
using qortest::ClickCentreOf;

void ClickInterfaceButton(int32_t id) {
  ASSERT_TRUE(TheLocalPlayer && TheLocalPlayer->buttons);
  InterfaceButton* button = TheLocalPlayer->buttons->GetButton(id);
  ASSERT_NE(button, nullptr);
  ClickCentreOf(*button);
}

UnitListPanel* ShownList() {
  if (!TheLocalPlayer) return nullptr;
  return dynamic_cast<UnitListPanel*>(TheLocalPlayer->panels[static_cast<size_t>(TheLocalPlayer->currentPanel)].get());
}

// The first unit row of the shown list.
UnitListItem* FirstRow() {
  // Passes over the province and base plates that share the list with the units. The steps call
  // this again each time instead of keeping a row, since the list may have been rebuilt between
  // them.
  UnitListPanel* panel = ShownList();
  if (!panel) return nullptr;
  for (auto* n = panel->list->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<UnitListItem*>(n->value)) return row;
  return nullptr;
}

using qortest::ClickLine;
using qortest::KindLine;

TEST(MissionProgram, TheArmyListOrdersACorpsThroughItsMissionWindow) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("armylist"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  RecordingSink sink;
  Unit* corps = nullptr;
  int32_t chosen = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] { ClickInterfaceButton(27); });
  steps.push_back([&] {
    GameHarness::CentrePointer();
    ASSERT_EQ(TheLocalPlayer->currentPanel, 11) << "the army-list button shows the army list";
  });
  steps.push_back([&] {
    int w = 0;
    const auto pixels = Shot("army_list.png", &w);
    UnitListPanel* panel = ShownList();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->list->GetHead(), nullptr);
    // A compact province plate heads the corps standing there.
    auto* header = dynamic_cast<ProvinceListItem*>(panel->list->GetHead()->value);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->compact);
    UnitListItem* row = FirstRow();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(panel->list->GetHead()->next->value, row);
    corps = row->GetUnit();
    ASSERT_NE(corps, nullptr);
    EXPECT_TRUE(corps->IsLand());
    EXPECT_EQ(static_cast<uint32_t>(header->province), corps->location);
    EXPECT_EQ(row->y, 148);
    // The strength meter at (40, 152) lights the frame of the mean division strength.
    const float mean = corps->GetTotalStrength() / static_cast<float>(std::max(corps->divisions.GetCount(), 1u));
    const int frame = MeterFrame(mean);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 42, 152 + 25), kStrengthMeter)) << "the bottom row";
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 42, 152 + 25 - frame), kStrengthMeter)) << "frame " << frame;
    if (frame < 25) {
      EXPECT_FALSE(qortest::Near(qortest::PixelAt(pixels, w, 42, 152 + 24 - frame), kStrengthMeter)) << "frame " << frame;
    }
    ClickCentreOf(*row->missionButton);
  });
  steps.push_back([&] {
    int w = 0;
    Shot("army_mission_kinds.png", &w);
    UnitListItem* row = FirstRow();
    ASSERT_TRUE(row && row->GetMissionWindow()) << "the mission button opens the window";
    MissionWindow& window = *row->GetMissionWindow();
    EXPECT_EQ(window.GetStep(), 1u);
    Widget* attack = KindLine(window, MISSION_ATTACK);
    ASSERT_NE(attack, nullptr) << "a corps may attack";
    ClickLine(*attack);
  });
  steps.push_back([&] {
    int w = 0;
    Shot("army_mission_targets.png", &w);
    UnitListItem* row = FirstRow();
    ASSERT_TRUE(row && row->GetMissionWindow());
    MissionWindow& window = *row->GetMissionWindow();
    ASSERT_EQ(window.GetStep(), 2u);
    // Its province and its land neighbours, by name.
    std::set<int32_t> expected{static_cast<int32_t>(corps->location)};
    const Province& here = *corps->GetProvince();
    for (int32_t i = 0; i < here.neighbour_count; ++i)
      if (const Province* n = GetProvince(static_cast<uint32_t>(here.neighbours[i].id)); n && n->IsLand() && !n->hidden)
        expected.insert(here.neighbours[i].id);
    std::vector<int32_t> listed;
    for (auto* n = window.list->GetHead(); n; n = n->next)
      listed.push_back(static_cast<MissionTargetItem*>(n->value)->province);
    EXPECT_EQ(std::set<int32_t>(listed.begin(), listed.end()), expected);
    for (size_t i = 1; i < listed.size(); ++i)
      EXPECT_LE(CompareNoCase(GetProvince(static_cast<uint32_t>(listed[i - 1]))->GetName(),
                              GetProvince(static_cast<uint32_t>(listed[i]))->GetName()),
                0);
    // The player picks the first neighbour shown.
    for (auto* n = window.list->GetHead(); n && !chosen; n = n->next) {
      auto* line = static_cast<MissionTargetItem*>(n->value);
      if (line->province != static_cast<int32_t>(corps->location) && line->y > 0) {
        chosen = line->province;
        ClickLine(*line);
      }
    }
    ASSERT_NE(chosen, 0) << "no neighbour shown";
  });
  steps.push_back([&] {
    int w = 0;
    Shot("army_mission_details.png", &w);
    UnitListItem* row = FirstRow();
    ASSERT_TRUE(row && row->GetMissionWindow());
    MissionWindow& window = *row->GetMissionWindow();
    ASSERT_EQ(window.GetStep(), 3u);
    EXPECT_EQ(window.GetTarget(), chosen);
    sink.Clear();
    ClickCentreOf(*window.details.ok);
  });
  steps.push_back([&] {
    UnitListItem* row = FirstRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetMissionWindow(), nullptr) << "OK closes the window";
    // The order as it ran: the attack on the target, and the corps set off for it.
    bool ordered = false, moved = false;
    for (const RecordedEvent& e : sink.events) {
      if (e.receiver == *corps->GetTypedId() && e.type == CKQEVT_SET_MISSION)
        ordered = e.At<uint16_t>(14) == MISSION_ATTACK && e.At<uint16_t>(16) == chosen;
      if (e.type == CKQEVT_UNITMOVE_ADD_DEST && e.Id(14) == *corps->GetTypedId()) moved = true;
    }
    EXPECT_TRUE(ordered) << "the corps has its order";
    EXPECT_TRUE(moved) << "and goes";
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// A land province on screen, right of the window and in the map area, for which the test holds.
int32_t ProvinceOnScreen(const std::function<bool(const Province&)>& test, MapPoint* at) {
  // Ids start at 1, which leaves 0 free as the answer for nothing found. The first province that
  // passes every test is taken, and at is written only then.
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p || !p->IsLand() || p->hidden || !test(*p)) continue;
    MapPoint s{};
    if (!TheMap->MapToScreen(p->army_point.x, p->army_point.y, &s)) continue;
    if (s.x < 300 || s.x > 1000 || s.y < 90 || s.y > 620) continue;
    // The point lies inside the province itself.
    const MapPoint back = TheMap->ScreenToMap(s.x, s.y);
    // Converts the screen point back and asks which province lies there. Without this the pixel
    // sampled later could belong to a neighbour in another area.
    if (TheMap->GetProvinceAt(back.x, back.y) != id) continue;
    *at = s;
    return static_cast<int32_t>(id);
  }
  return 0;
}

TEST(MissionProgram, AirSuperiorityColoursTheAreasInRangeAndClosingRestoresTheMapMode) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("airlist"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Unit* group = nullptr;
  int32_t modeBefore = -1;
  MapPoint marked{}, unmarked{};
  int32_t markedId = 0, unmarkedId = 0;
  std::vector<uint16_t> before;
  int width = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] { ClickInterfaceButton(29); });
  steps.push_back([&] {
    GameHarness::CentrePointer();
    ASSERT_EQ(TheLocalPlayer->currentPanel, 13) << "the air-list button shows the air list";
  });
  steps.push_back([&] {
    before = Shot("air_list.png", &width);
    UnitListPanel* panel = ShownList();
    ASSERT_NE(panel, nullptr);
    UnitListItem* row = FirstRow();
    ASSERT_NE(row, nullptr);
    group = row->GetUnit();
    ASSERT_TRUE(group && group->IsAir());
    // The group stands under the plate of its base.
    Widget* above = nullptr;
    for (auto* n = panel->list->GetHead(); n && n->value != row; n = n->next) above = n->value;
    auto* plate = dynamic_cast<AirBasePlate*>(above);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(plate->province), group->base);
    // The view moves to the nearest land out of the group's reach, so that both show.
    AirUnit* air = group->AsAirUnit();
    ASSERT_NE(air, nullptr);
    auto reached = [&](int32_t area) {
      for (auto* n = AreaProvinces[area].GetHead(); n; n = n->next)
        if (!n->value->hidden && air->IsProvinceInRange(n->value->GetId())) return true;
      return false;
    };
    const Province* edge = nullptr;
    float nearest = 0;
    for (uint32_t id = 1; id < kProvinceCount; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->IsLand() || p->hidden || p->area <= 0 || p->area >= kAreaCount || reached(p->area)) continue;
      const float d = GetProvinceDistance(group->base, id);
      if (!edge || d < nearest) {
        edge = p;
        nearest = d;
      }
    }
    ASSERT_NE(edge, nullptr) << "every area is in reach";
    ASSERT_TRUE(GameHarness::ClickMinimapAt(edge->army_point.x, edge->army_point.y));
  });
  steps.push_back([&] {
    GameHarness::CentrePointer();
    before = Shot("air_list_view.png", &width);
    UnitListItem* row = FirstRow();
    ASSERT_NE(row, nullptr);
    modeBefore = TheMap->GetMapMode();
    ClickCentreOf(*row->missionButton);
  });
  steps.push_back([&] {
    UnitListItem* row = FirstRow();
    ASSERT_TRUE(row && row->GetMissionWindow());
    Widget* superiority = KindLine(*row->GetMissionWindow(), MISSION_AIR_SUPERIORITY);
    ASSERT_NE(superiority, nullptr) << "the fighters may fly air superiority";
    ClickLine(*superiority);
  });
  steps.push_back([&] {
    const auto pixels = Shot("air_superiority.png", &width);
    EXPECT_EQ(TheMap->GetMapMode(), 13);
    AirUnit* air = group->AsAirUnit();
    ASSERT_NE(air, nullptr);
    // Only the areas with a province in range are marked.
    for (int32_t a = 1; a < kAreaCount; ++a) {
      bool reached = false;
      for (auto* n = AreaProvinces[a].GetHead(); n && !reached; n = n->next)
        reached = !n->value->hidden && air->IsProvinceInRange(n->value->GetId());
      EXPECT_EQ(AreaMarks[a] != 0, reached && a != 441) << "area " << a;
    }
    markedId = ProvinceOnScreen([](const Province& p) { return AreaMarks[p.area] != 0; }, &marked);
    unmarkedId = ProvinceOnScreen([](const Province& p) { return AreaMarks[p.area] == 0; }, &unmarked);
    ASSERT_GT(markedId, 0) << "no marked province on screen";
    ASSERT_GT(unmarkedId, 0) << "no unmarked province on screen";
    const Rgb m = qortest::PixelAt(pixels, width, marked.x, marked.y);
    const Rgb u = qortest::PixelAt(pixels, width, unmarked.x, unmarked.y);
    EXPECT_FALSE(qortest::Near(m, u)) << "a marked area shows its colour, the others none";
    // The player closes the window with a click beside it.
    ClickAt(240, 100);
  });
  steps.push_back([&] {
    const auto pixels = Shot("air_superiority_closed.png", &width);
    UnitListItem* row = FirstRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetMissionWindow(), nullptr) << "the click beside the window closes it";
    EXPECT_EQ(TheMap->GetMapMode(), modeBefore) << "the map mode comes back";
    for (const MapPoint& p : {marked, unmarked})
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, width, p.x, p.y), qortest::PixelAt(before, width, p.x, p.y)))
          << p.x << "," << p.y;
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
