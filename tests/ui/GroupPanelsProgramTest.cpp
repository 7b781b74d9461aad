// The reorganisation and multi-unit panels in a running game, through input only: the 1936
// scenario as Germany, the 1st Army Corps split with its reorganise button, two divisions
// moved, then both corps in the capital boxed and merged with g. Screenshots under the build
// tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/CorpsInView.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "events/EventTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/GameHarness.h"
#include "support/RecordingSink.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

// Plays one scripted session of the whole program: a list of steps goes to RunGameSteps together
// with the walk through the menus. A step pushes mouse or keyboard input, and a later step checks
// what came of it. Game objects are read only to find where to click and to compare results. The
// steps share the corps, both corps' ids, the click point and the last picture through the test's
// locals, so their order cannot be changed freely. The recording sink is cleared before each
// counted action, so that only its events are seen.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The sample's flat colours: the division plate, the divider, the unit plates by speed.
const Rgb kDivisionPlate{188, 178, 140}, kDivider{120, 100, 70};
const Rgb kUnitPlates[] = {{200, 200, 190}, {196, 206, 150}, {206, 190, 140}, {190, 170, 130}};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

// Gives the first live unit of that name, or null when the country or the unit is not there. List
// nodes marked deleted may still be linked, so they are passed over.
Unit* FindNamed(const char* name) {
  Country* germany = Germany();
  if (!germany) return nullptr;
  for (auto* n = germany->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && std::string(n->value->GetName()) == name) return n->value;
  return nullptr;
}

// Asks by id, not by pointer: a merge removes a unit, and a pointer kept from before could dangle,
// while the lookup just finds nothing.
bool Exists(const TypedId& id) { return !id.IsNull() && FindObject(id) != nullptr; }

void ClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// Leaves the pixels and the width with the caller, who needs both to probe single points; the
// height serves only the PNG.
void Shot(const char* name, std::vector<uint16_t>& pixels, int& w) {
  int h = 0;
  pixels = GameHarness::BackBuffer(&w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, pixels, w, h)) << name;
}

// Any of the four plate colours will do, so the check does not depend on how fast the corps is.
bool IsUnitPlate(Rgb c) {
  return std::any_of(std::begin(kUnitPlates), std::end(kUnitPlates),
                     [&](Rgb p) { return qortest::Near(c, p); });
}

std::vector<Unit*> Selection() {
  std::vector<Unit*> out;
  if (!TheLocalPlayer) return out;
  for (auto* n = TheLocalPlayer->selectedUnits->GetHead(); n; n = n->next)
    if (!n->deleted && n->value) out.push_back(n->value);
  return out;
}

// The plus button of the first row of the upper list: rows from (16, 160), the button 40
// right and 16 down on its row.
constexpr int kPlusX = 16 + 40 + 10, kPlusY = 160 + 16 + 10;

TEST(GroupPanelsProgram, TheCorpsSplitsGivesTwoDivisionsAndMergesBackWithG) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("grouppanels"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  RecordingSink sink;
  Unit* corps = nullptr;
  TypedId corpsId, madeId;
  uint32_t corpsDivisions = 0;
  int fx = 0, fy = 0;
  std::vector<uint16_t> pixels;
  int w = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    corps = FindNamed("1st Army Corps");
    ASSERT_NE(corps, nullptr);
    corpsId = *corps->GetTypedId();
    corpsDivisions = corps->divisions.GetCount();
    ASSERT_GE(corpsDivisions, 3u);
    ASSERT_TRUE(qortest::ClickPointOf(*corps, &fx, &fy)) << "the corps is not in view";
    ClickAt(fx, fy);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 5) << "one corps selected shows the unit panel";
    auto* unitPanel = dynamic_cast<UnitInfoPanel*>(TheLocalPlayer->panels[5].get());
    ASSERT_NE(unitPanel, nullptr);
    // The player clicks the reorganise button where the panel shows it.
    const Point at = unitPanel->reorganiseButton->GetPosition();
    GameHarness::MovePointer(at.x + 18, at.y + 18);
    GameHarness::PushMouseButton(at.x + 18, at.y + 18, true);
  });
  steps.push_back([&] {
    auto* unitPanel = dynamic_cast<UnitInfoPanel*>(TheLocalPlayer->panels[5].get());
    const Point at = unitPanel->reorganiseButton->GetPosition();
    GameHarness::PushMouseButton(at.x + 18, at.y + 18, false);
  });
  steps.push_back([&] {
    ASSERT_EQ(TheLocalPlayer->currentPanel, 7) << "the reorganise button shows the reorganisation";
    const std::vector<Unit*> chosen = Selection();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], corps);
    EXPECT_TRUE(chosen[1]->IsLand());
    EXPECT_TRUE(chosen[1]->divisions.IsEmpty()) << "a new empty corps";
    EXPECT_EQ(chosen[1]->location, corps->location);
    madeId = *chosen[1]->GetTypedId();
    sink.Clear();
    ClickAt(kPlusX, kPlusY);
  });
  steps.push_back([&] { ClickAt(kPlusX, kPlusY); });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    auto* made = dynamic_cast<Unit*>(FindObject(madeId));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->divisions.GetCount(), 2u) << "two clicks, two divisions";
    EXPECT_EQ(corps->divisions.GetCount(), corpsDivisions - 2);
    size_t transfers = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_ADD_DIVISION) {
        ++transfers;
        EXPECT_EQ(e.Id(14), madeId);
      }
    EXPECT_EQ(transfers, 2u);
  });
  steps.push_back([&] {
    Shot("reorganise_panel.png", pixels, w);
    EXPECT_TRUE(IsUnitPlate(qortest::PixelAt(pixels, w, 16 + 4, 400 + 2))) << "unit B's plate at (16, 400)";
    for (int y : {432, 480})
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 16 + 150, y + 46), kDivisionPlate))
          << "lower row at " << y;
    EXPECT_FALSE(qortest::Near(qortest::PixelAt(pixels, w, 16 + 150, 528 + 46), kDivisionPlate))
        << "two rows only";
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 100, 377), kDivider)) << "the divider at y 376";
    EXPECT_FALSE(qortest::Near(qortest::PixelAt(pixels, w, 100, 376), kDivider)) << "a thin line, the panel above it";
    // Both corps in the capital boxed: from below right to above left of the figure.
    GameHarness::MovePointer(fx + 30, fy + 30);
    GameHarness::PushMouseButton(fx + 30, fy + 30, true);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(fx - 30, fy - 30);
    GameHarness::PushMouseButton(fx - 30, fy - 30, false);
  });
  steps.push_back([&] {
    const std::vector<Unit*> chosen = Selection();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_TRUE(std::find(chosen.begin(), chosen.end(), corps) != chosen.end());
    EXPECT_TRUE(
        std::any_of(chosen.begin(), chosen.end(), [&](Unit* u) { return *u->GetTypedId() == madeId; }));
    EXPECT_EQ(TheLocalPlayer->currentPanel, 6) << "two corps show the multi-unit panel";
    Shot("multi_unit_panel.png", pixels, w);
    sink.Clear();
    GameHarness::MovePointer(128, 300);
    // The letter as the keyboard types it.
    GameHarness::TypeText("g");
  });
  steps.push_back([&] {
    size_t merges = 0;
    for (const RecordedEvent& e : sink.events) merges += e.type == CKQEVT_REQUEST_MERGE;
    EXPECT_EQ(merges, 1u);
    const std::vector<Unit*> chosen = Selection();
    ASSERT_EQ(chosen.size(), 1u) << "the survivor alone is selected";
    const TypedId survivor = *chosen[0]->GetTypedId();
    EXPECT_TRUE(survivor == corpsId || survivor == madeId);
    EXPECT_EQ(Exists(corpsId) + Exists(madeId), 1) << "one corps is left";
    EXPECT_EQ(chosen[0]->divisions.GetCount(), corpsDivisions) << "with every division";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 5);
  });
  steps.push_back([&] { Shot("merged_corps.png", pixels, w); });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(done, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
