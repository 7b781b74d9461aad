// The unit information panel in a running game, through input only: the 1936 scenario as
// Germany, a click on the 1st Army Corps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/TextInput.h"
#include "events/EventTypes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/GameHarness.h"
#include "support/RecordingSink.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/CorpsInView.h"
#include "military/MissionWindowLines.h"
#include "ui/LocalPlayer.h"
#include "ui/military/MissionWindow.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The sample's flat colours: the supply symbol's in-supply frame, the province and division plates.
const Rgb kInSupply{40, 170, 220}, kProvincePlate{214, 196, 150}, kDivisionPlate{188, 178, 140};

// Tests skip, and do not fail, when the sample scenario is absent.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

UnitInfoPanel* Panel() {
  return TheLocalPlayer ? dynamic_cast<UnitInfoPanel*>(TheLocalPlayer->panels[5].get()) : nullptr;
}

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

// Returns the first live unit with exactly this name, or null. Tests keep the pointer across
// steps, because a renamed unit is no longer found under its old name.
Unit* FindNamed(const char* name) {
  Country* germany = Germany();
  if (!germany) return nullptr;
  for (auto* n = germany->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && std::string(n->value->GetName()) == name) return n->value;
  return nullptr;
}

// A screen point where the player sees the unit's figure and nothing above it.
bool FigurePoint(Unit* unit, int& x, int& y) { return unit && qortest::ClickPointOf(*unit, &x, &y); }

// Half the size is added to the corner: a button at x 100 with width 40 is clicked at 120. The
// pointer is moved there before the click.
void ClickCentreOf(Drawable& d) {
  const Point at = d.GetPosition();
  const int x = at.x + d.GetWidth() / 2, y = at.y + d.GetHeight() / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

// The unit that follows in Germany's list, the first after the last.
Unit* NextOf(Unit* unit) {
  Country* germany = Germany();
  auto* n = germany->units.GetHead();
  while (n && n->value != unit) n = n->next;
  if (!n) return nullptr;
  // Nodes that are deleted or empty are passed over, and past the end the search returns to the
  // head. With A, a deleted B and C, the unit after A is C and the one after C is A.
  for (auto* m = n->next; m; m = m->next)
    if (!m->deleted && m->value) return m->value;
  return germany->units.GetHead()->value;
}

TEST(UnitPanelProgram, AClickOnTheCorpsShowsItAndTheNameAndForwardButtonsWork) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("unitpanel"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  RecordingSink sink;
  Unit* corps = nullptr;
  Unit* next = nullptr;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    corps = FindNamed("1st Army Corps");
    ASSERT_NE(corps, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(FigurePoint(corps, x, y)) << "the corps is not in view";
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    ASSERT_EQ(TheLocalPlayer->currentPanel, 5) << "one unit selected shows the unit panel";
    ASSERT_EQ(Panel()->GetUnit(), corps);
  });
  steps.push_back([&] {
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "unit_panel.png", pixels, w, h));
    ASSERT_TRUE(corps->IsInSupply());
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 72 + 6, 192 + 6), kInSupply)) << "the in-supply frame";
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 24 + 210, 232 + 21), kProvincePlate)) << "the province";
    for (int y : {280, 328})
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 16 + 150, y + 46), kDivisionPlate)) << "plate at " << y;
    // A click into the name field, the old name away, the new one typed.
    GameHarness::MovePointer(72 + 40, 128 + 6);
    GameHarness::Click(72 + 40, 128 + 6);
  });
  steps.push_back([&] {
    EXPECT_TRUE(Panel()->nameField->focused);
    GameHarness::PressKey(SDLK_END);
    for (int i = 0; i < 20; ++i) GameHarness::PressKey(SDLK_BACKSPACE);
    GameHarness::TypeText("Iron Corps");
  });
  steps.push_back([&] {
    EXPECT_STREQ(Panel()->nameField->text.get(), "Iron Corps");
    // Beside the field: the supply efficiency line.
    GameHarness::MovePointer(200, 266);
    GameHarness::Click(200, 266);
  });
  steps.push_back([&] {
    EXPECT_FALSE(Panel()->nameField->focused);
    next = NextOf(corps);
    ASSERT_NE(next, nullptr);
    sink.Clear();
    ClickCentreOf(*Panel()->forwardButton);
  });
  steps.push_back([&] {
    size_t renames = 0;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_RENAME_OBJECT) {
        ++renames;
        EXPECT_EQ(e.Id(14), *corps->GetTypedId());
      }
    EXPECT_EQ(renames, 1u) << "one rename posted";
    EXPECT_STREQ(corps->GetName(), "Iron Corps");
    EXPECT_EQ(TheLocalPlayer->currentPanel, 5);
    EXPECT_EQ(Panel()->GetUnit(), next) << "the next unit is shown";
    ClickCentreOf(*Panel()->taskButton);
  });
  steps.push_back([&] { EXPECT_NE(Panel()->landWindow, nullptr) << "the task button opens the land mission window"; });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(done, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// The sample's guard corps has more divisions than its general may command: the division
// line shows it in red.
TEST(UnitPanelProgram, TheCorpsOverItsGeneralsLimitShowsItsDivisionLineInRed) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("unitpanellimit"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Unit* corps = nullptr;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    corps = FindNamed("Guard Corps");
    ASSERT_NE(corps, nullptr) << "the sample has no guard corps";
    const Province* at = GetProvince(corps->location);
    ASSERT_TRUE(at && GameHarness::ClickMinimapAt(at->army_point.x, at->army_point.y));
  });
  steps.push_back([&] {
    int x = 0, y = 0;
    ASSERT_TRUE(FigurePoint(corps, x, y)) << "the corps is not in view";
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    ASSERT_EQ(TheLocalPlayer->currentPanel, 5);
    ASSERT_EQ(Panel()->GetUnit(), corps);
  });
  steps.push_back([&] {
    int w = 0, h = 0;
    const auto pixels = GameHarness::BackBuffer(&w, &h);
    EXPECT_TRUE(qortest::WritePng565(kShotDir / "unit_panel_over_limit.png", pixels, w, h));
    int reds = 0;
    for (int y = 154; y < 168; ++y)
      for (int x = 72; x < 232; ++x) reds += qortest::Near(qortest::PixelAt(pixels, w, x, y), Rgb{240, 0, 0});
    EXPECT_GT(reds, 0) << "the division line is red";
  });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_EQ(done, steps.size()) << "every step ran";
}

using qortest::ClickLine;

// Leads the mission window through its stages by clicks alone: the kind of mission, then the
// target, then OK. The window is fetched from the panel again in every step and checked for null,
// because OK closes it.
TEST(UnitPanelProgram, TheTaskButtonsWindowOrdersTheCorpsToItsTarget) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("unitpanelmission"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  // Records the events, so the order sent by OK can be compared with the line that was clicked.
  RecordingSink sink;
  Unit* corps = nullptr;
  int32_t chosen = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    corps = FindNamed("1st Army Corps");
    int x = 0, y = 0;
    ASSERT_TRUE(FigurePoint(corps, x, y));
    GameHarness::MovePointer(x, y);
    GameHarness::Click(x, y);
  });
  steps.push_back([&] {
    ASSERT_EQ(Panel()->GetUnit(), corps);
    ClickCentreOf(*Panel()->taskButton);
  });
  steps.push_back([&] {
    MissionWindow* window = Panel()->landWindow.get();
    ASSERT_NE(window, nullptr);
    // Null when the window offers no attack line for this corps.
    Widget* attack = qortest::KindLine(*window, MISSION_ATTACK);
    ASSERT_NE(attack, nullptr) << "the corps may attack";
    ClickLine(*attack);
  });
  steps.push_back([&] {
    MissionWindow* window = Panel()->landWindow.get();
    // Stage 2 lists the target provinces and stage 3 shows the details with the OK button; a wrong
    // stage means the click before it did not take.
    ASSERT_TRUE(window && window->GetStep() == 2u);
    // The corps's own province is left out, so the order is for somewhere it does not already
    // stand.
    MissionTargetItem* line = qortest::TargetLineOtherThan(*window, static_cast<int32_t>(corps->location));
    ASSERT_NE(line, nullptr) << "no neighbour shown";
    // Copied before the click, which moves the window on to the next stage; the last step needs
    // the number after the window has closed.
    chosen = line->province;
    ClickLine(*line);
  });
  steps.push_back([&] {
    MissionWindow* window = Panel()->landWindow.get();
    ASSERT_TRUE(window && window->GetStep() == 3u);
    // From here on the sink holds only what follows the click on OK.
    sink.Clear();
    ClickCentreOf(*window->details.ok);
  });
  steps.push_back([&] {
    EXPECT_EQ(Panel()->landWindow, nullptr) << "OK closes the window";
    // The order must be addressed to this corps and carry the mission type at offset 14 and the
    // province at offset 16. If several mission events match the corps, the last one decides.
    bool ordered = false;
    for (const RecordedEvent& e : sink.events)
      if (e.receiver == *corps->GetTypedId() && e.type == CKQEVT_SET_MISSION)
        ordered = e.At<uint16_t>(14) == MISSION_ATTACK && e.At<uint16_t>(16) == chosen;
    EXPECT_TRUE(ordered) << "the attack on the chosen province went out";
    EXPECT_EQ(corps->mission.type, static_cast<uint32_t>(MISSION_ATTACK)) << "the corps took the mission";
  });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_EQ(done, steps.size()) << "every step ran";
}

}  // namespace
