// Air supply as the player orders it, as Germany in the 1936 scenario, through input only: a
// transport group at Berlin (a data copy gives Germany one) is sent on air supply to East
// Prussia, cut off from the rest of Germany, and on its arrival there the province's pool rises by
// what the group carries, taken from Germany's supplies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "MissionWindowLines.h"
#include "country/Country.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "events/GameTimer.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/ScreenClicks.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/LocalPlayer.h"
#include "ui/military/MissionWindow.h"
#include "ui/military/UnitListItem.h"
#include "ui/military/UnitListPanels.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

constexpr const char* kGroupName = "1st Transport Group";

// Germany's scenario file with a group of two transport wings beside its air group, at the same
// base, under the air group's id types, and the air supply mission enabled.
std::string GermanyWithTransports() {
  std::string text = qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "GER.inc");
  const size_t group = text.find("\n  airunit =");
  if (group == std::string::npos) return text;
  const int unitType = qortest::IdTypeAfter(text, group);
  const int wingType = qortest::IdTypeAfter(text, text.find("division =", group));
  const size_t base = text.find("base", group);
  const int where = std::stoi(text.substr(text.find('=', base) + 1));
  std::ostringstream out;
  out << "  airunit =\r\n  { id          = { type = " << unitType << " id = 90 }\r\n"
      << "    name        = \"" << kGroupName << "\"\r\n    location    = " << where << "\r\n"
      << "    base        = " << where << "\r\n"
      << "    mission     = { type = none target = 0 percentage = 0.2500 night = no day = yes }\r\n"
      << "    date        = { year = 0 month = january day = 0 hour = 0 }\r\n"
      << "    development = no\r\n    morale      = 0.0000\r\n";
  for (int k = 0; k < 2; ++k)
    out << "    division =\r\n    { id                         = { type = " << wingType << " id = " << 90 + k
        << " }\r\n      name                       = \"" << k + 1 << ". Transport Wing\"\r\n"
        << "      model                      = 0\r\n      type                       = transport_plane\r\n"
        << "      location                   = " << where << "\r\n      strength                   = 100.0000\r\n"
        << "      country                    = \"GER\"\r\n      organisation               = 30.0000\r\n"
        << "      morale                     = 30.0000\r\n    }\r\n";
  out << "  }\r\n";
  text.insert(group + 1, out.str());
  // The mission comes with the transports, as their technology would bring it.
  const size_t task = text.find("\n  air_superiority ");
  if (task != std::string::npos) text.insert(task + 1, "  air_supply            = yes\r\n");
  return text;
}

using qortest::ClickAt;
using qortest::ClickCentreOf;

UnitListPanel* ShownList() {
  if (!TheLocalPlayer) return nullptr;
  return dynamic_cast<UnitListPanel*>(
      TheLocalPlayer->panels[static_cast<size_t>(TheLocalPlayer->currentPanel)].get());
}

// The shown row of the transport group in the air list.
UnitListItem* GroupRow() {
  UnitListPanel* panel = ShownList();
  if (!panel) return nullptr;
  for (auto* n = panel->list->GetHead(); n; n = n->next)
    if (auto* row = dynamic_cast<UnitListItem*>(n->value); row && row->GetUnit() && row->y > 0 &&
                                                           std::string(row->GetUnit()->GetName()) == kGroupName)
      return row;
  return nullptr;
}

// A German land province in an area of its own, apart from Berlin's, that the group reaches.
uint32_t CutOffProvince(const Country& germany, const AirUnit& group) {
  const Area* home = germany.GetCapitalArea();
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (p && p->IsLand() && !p->hidden && p->controller == &germany && p->area_object && p->area_object != home &&
        group.IsProvinceInRange(id))
      return id;
  }
  return 0;
}

// Where the province's own point lies on the screen, when it does, inside the map.
bool ProvinceOnScreen(uint32_t id, MapPoint* at) {
  const Province* p = GetProvince(id);
  if (!p || !TheMap->MapToScreen(p->army_point.x, p->army_point.y, at)) return false;
  if (at->x < 300 || at->x > 1000 || at->y < 90 || at->y > 620) return false;
  const MapPoint back = TheMap->ScreenToMap(at->x, at->y);
  return TheMap->GetProvinceAt(back.x, back.y) == id;
}

TEST(AirSupplyProgram, ATransportGroupOnAirSupplyFeedsACutOffProvinceFromGermanysSupplies) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  const fs::path root = qortest::FreshDir("airsupply");
  GameHarness game(root);
  const std::string germany = GermanyWithTransports();
  ASSERT_NE(germany.find(kGroupName), std::string::npos);
  std::ofstream(qortest::PrivateDataFile(root, fs::path("scenarios") / "1936" / "GER.inc"), std::ios::binary) << germany;
  game.manualClock = true;
  // The same game on every run: its weather lets the group fly or not.
  qortest::StartAsGermany start(true);
  AirUnit* group = nullptr;
  uint32_t target = 0;
  // What stood before the hour in which the group arrived.
  struct Reading {
    float pool = 0.0f, supplies = 0.0f, consumed = 0.0f;
    GameDate date;
    uint32_t location = 0;
  } before;
  bool arrived = false;
  float dropped = 0.0f, expected = 0.0f, taken = 0.0f;
  int hoursFlown = 0;
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  steps.push_back([&] {
    Country* ger = LocalPlayerCountry();
    ASSERT_NE(ger, nullptr);
    for (auto* n = ger->units.GetHead(); n && !group; n = n->next)
      if (AirUnit* air = n->value ? n->value->AsAirUnit() : nullptr; air && std::string(air->GetName()) == kGroupName)
        group = air;
    ASSERT_NE(group, nullptr) << "the data copy's transport group";
    ASSERT_GT(group->GetTransportCapacity(), 0.0f) << "its wings carry";
    target = CutOffProvince(*ger, *group);
    ASSERT_NE(target, 0u) << "no cut-off German province in the transports' reach";
    const Province* p = GetProvince(target);
    ASSERT_TRUE(GameHarness::ClickMinimapAt(p->army_point.x, p->army_point.y));
  });
  steps.push_back([&] {
    GameHarness::CentrePointer();
    ASSERT_TRUE(TheLocalPlayer && TheLocalPlayer->buttons);
    InterfaceButton* airList = TheLocalPlayer->buttons->GetButton(29);
    ASSERT_NE(airList, nullptr);
    ClickCentreOf(*airList);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 13) << "the air-list button shows the air list";
    UnitListItem* row = GroupRow();
    ASSERT_NE(row, nullptr) << "the transport group is listed";
    ClickCentreOf(*row->missionButton);
  });
  steps.push_back([&] {
    UnitListItem* row = GroupRow();
    ASSERT_TRUE(row && row->GetMissionWindow()) << "the mission button opens the window";
    Widget* supply = qortest::KindLine(*row->GetMissionWindow(), MISSION_AIR_SUPPLY);
    ASSERT_NE(supply, nullptr) << "transports may fly air supply";
    qortest::ClickLine(*supply);
  });
  steps.push_back([&] {
    UnitListItem* row = GroupRow();
    ASSERT_TRUE(row && row->GetMissionWindow());
    ASSERT_EQ(row->GetMissionWindow()->GetStep(), 2u);
    MapPoint at{};
    ASSERT_TRUE(ProvinceOnScreen(target, &at)) << "the cut-off province is not on the screen";
    ClickAt(at.x, at.y);
  });
  steps.push_back([&] {
    UnitListItem* row = GroupRow();
    ASSERT_TRUE(row && row->GetMissionWindow());
    MissionWindow& window = *row->GetMissionWindow();
    ASSERT_EQ(window.GetStep(), 3u) << "the click on the map chose the target";
    EXPECT_EQ(window.GetTarget(), static_cast<int32_t>(target));
    ClickCentreOf(*window.details.ok);
  });
  // Then the clock runs an hour a pass until the group is over its target, each hour read.
  uint32_t missionKind = 0;
  int waited = 0;
  game.everyPass = [&] {
    if (next < steps.size() || !group) {
      game.ticks.Tick(2);
      if (!start.Step() || ++waited < 8) return;
      waited = 0;
      if (next < steps.size())
        steps[next++]();
      else
        GameHarness::PushQuit();
      return;
    }
    const Country* ger = LocalPlayerCountry();
    const Province* p = GetProvince(target);
    const GameDate now = GetGameDate();
    if (now.ToHours() != before.date.ToHours()) {
      if (group->location == target && before.location != target && before.location != 0) {
        arrived = true;
        missionKind = group->mission.type;
        dropped = p->supplypool - before.pool;
        expected = std::min(group->GetTransportCapacity() * ger->task_efficiency[MISSION_AIR_SUPPLY], before.supplies);
        // The hour's own draws are booked as consumed; what else left the stock is the drop.
        taken = (before.supplies - ger->supplies) - (ger->supplies_consumed - before.consumed);
        EXPECT_EQ(now.ToHours() - before.date.ToHours(), 1) << "one hour between the readings";
        EXPECT_NE(now.hour, 0) << "the day's tallies began anew in between";
        GameHarness::PushQuit();
        return;
      }
      ++hoursFlown;
      before = {p->supplypool, ger->supplies, ger->supplies_consumed, now, group->location};
    }
    if (hoursFlown > 24 * 10) {
      GameHarness::PushQuit();
      return;
    }
    game.ticks.Tick(TheGameTimer ? TheGameTimer->ticksPerHour : 66);
  };
  EXPECT_EQ(game.Run("", 20000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  ASSERT_TRUE(arrived) << "the group never reached its target in ten days";
  std::printf("dropped %.3f over province %u after %d hours; Germany gave %.3f\n", dropped, target, hoursFlown, taken);
  EXPECT_EQ(missionKind, static_cast<uint32_t>(MISSION_AIR_SUPPLY));
  EXPECT_GT(expected, 0.0f);
  EXPECT_NEAR(dropped, expected, 1e-3f) << "the pool rose by the load";
  EXPECT_NEAR(taken, expected, 1e-2f) << "Germany's supplies fell by the same";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
