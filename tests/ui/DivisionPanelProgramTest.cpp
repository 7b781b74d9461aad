// The division panel in a running game, through input only: the 1936 scenario as Germany,
// a division plate of the 1st Army Corps, and the corps artillery brigade attached from the
// pool through the brigade pop-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/CorpsInView.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "support/GameHarness.h"
#include "support/ScreenClicks.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/LocalPlayer.h"
#include "ui/military/BrigadePopup.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/DivisionPanel.h"
#include "ui/military/DivisionPlate.h"
#include "ui/military/UnitInfoPanel.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The sample's flat colour of the division panel's background.
const Rgb kPanelBackground{172, 160, 128};
constexpr const char* kBrigadeName = "Pool Artillery Brigade";

// Guards the test: without the scenario file it is skipped rather than failed.
bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

// Walks the country's unit list, passing over nodes marked deleted or without a unit, and returns
// the first unit of that exact name. Null means no country or no match, so the caller must test
// the result.
Unit* FindNamed(const char* name) {
  Country* germany = Germany();
  if (!germany) return nullptr;
  for (auto* n = germany->units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && std::string(n->value->GetName()) == name) return n->value;
  return nullptr;
}

DivisionPanel* Panel() {
  return TheLocalPlayer ? dynamic_cast<DivisionPanel*>(TheLocalPlayer->panels[20].get()) : nullptr;
}
UnitInfoPanel* UnitPanel() {
  return TheLocalPlayer ? dynamic_cast<UnitInfoPanel*>(TheLocalPlayer->panels[5].get()) : nullptr;
}

using qortest::ClickAt;
using qortest::ClickCentreOf;

// Hands back the pixels with their width in w, which PixelAt needs to find a row. A failed write
// is reported, but the step goes on with the pixels.
std::vector<uint16_t> Shot(const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, *w, h)) << name;
  return shot;
}

// Dark text pixels on the row's band from x 192 on: the value drawn there.
bool HasTextOnRow(const std::vector<uint16_t>& pixels, int w, int y) {
  for (int yy = y; yy < y + 12; ++yy)
    for (int x = 192; x < 236; ++x) {
      const Rgb p = qortest::PixelAt(pixels, w, x, yy);
      // The three channels are summed: kPanelBackground gives 172 + 160 + 128 = 460, far above
      // 120, so bare background never counts as text. One dark pixel is enough.
      if (p.r + p.g + p.b < 120) return true;
    }
  return false;
}

TEST(DivisionPanelProgram, ADivisionPlateOpensThePanelAndThePopupAttachesTheArtilleryBrigade) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("divisionpanel"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Unit* corps = nullptr;
  Division* shown = nullptr;
  Rgb brigadeSpotBefore{};
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Province* berlin = Germany() ? Germany()->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    corps = FindNamed("1st Army Corps");
    ASSERT_NE(corps, nullptr);
    int x = 0, y = 0;
    ASSERT_TRUE(qortest::ClickPointOf(*corps, &x, &y)) << "the corps is not in view";
    ClickAt(x, y);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    ASSERT_EQ(TheLocalPlayer->currentPanel, 5) << "the corps' unit panel";
    // The plate of the corps' first infantry division (its armour takes no artillery).
    DivisionPlate* plate = nullptr;
    for (auto* n = UnitPanel()->divisionList->GetHead(); n && !plate; n = n->next) {
      auto* p = static_cast<DivisionPlate*>(n->value);
      if (p->GetDivision() && p->GetDivision()->type == kInfantry) plate = p;
    }
    ASSERT_NE(plate, nullptr);
    shown = plate->GetDivision();
    ASSERT_LE(plate->y + DivisionPlate::kHeight, UnitPanel()->divisionList->y + UnitPanel()->divisionList->height)
        << "the plate is in view";
    ClickAt(plate->x + 150, plate->y + 24);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    ASSERT_EQ(TheLocalPlayer->currentPanel, 20) << "a division plate opens the division panel";
    ASSERT_EQ(Panel()->GetDivision(), shown);
    ASSERT_EQ(shown->GetBrigadeType(), 0) << "the sample's corps divisions have no brigade yet";
  });
  steps.push_back([&] {
    int w = 0;
    const auto pixels = Shot("division_panel.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 20, 500), kPanelBackground)) << "the panel's background";
    EXPECT_TRUE(HasTextOnRow(pixels, w, 360)) << "the first value row";
    brigadeSpotBefore = qortest::PixelAt(pixels, w, 132, 194);
    ASSERT_FALSE(Panel()->attachButton->disabled) << "the pool holds a brigade for it";
    ClickCentreOf(*Panel()->attachButton);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    ASSERT_NE(Panel()->popup, nullptr) << "attach opens the brigade pop-up";
    int w = 0;
    Shot("brigade_popup.png", &w);
    ForcePoolItem* row = nullptr;
    for (auto* n = Panel()->popup->list->GetHead(); n; n = n->next) {
      auto* r = static_cast<ForcePoolItem*>(n->value);
      if (r->GetEntry() && std::string(r->GetEntry()->GetName()) == kBrigadeName) row = r;
    }
    ASSERT_NE(row, nullptr) << "the pool's artillery brigade is offered";
    ClickAt(row->x + 110, row->y + 24);
  });
  steps.push_back([&] {
    GameHarness::MovePointer(600, 700);
    EXPECT_EQ(Panel()->popup, nullptr) << "attaching closes the pop-up";
    EXPECT_EQ(TheLocalPlayer->currentPanel, 20);
    EXPECT_EQ(shown->GetBrigadeType(), kArtilleryBrigade);
  });
  steps.push_back([&] {
    int w = 0;
    const auto pixels = Shot("division_panel_brigade.png", &w);
    // The brigade's picture now stands at (128, 192), over the division's illustration.
    const Rgb spot = qortest::PixelAt(pixels, w, 132, 194);
    EXPECT_FALSE(qortest::Near(spot, brigadeSpotBefore)) << "the brigade picture at (128, 192)";
    EXPECT_TRUE(HasTextOnRow(pixels, w, 360)) << "the first value row";
    EXPECT_GE(Panel()->detachButton->GetPosition().x, 0) << "the detach button replaces attach";
  });
  size_t done = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, done), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(done, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

}  // namespace
