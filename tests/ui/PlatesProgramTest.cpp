// The province list and the move and attack order dialog in a running game, through input
// only: the 1936 scenario as Germany.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "support/CorpsInView.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/GameHarness.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProvinceListPanel.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

// Pictures go under the build tree, so a run leaves the source and the sample data alone.
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
// The colours expected at single points of a picture. They are compared with Near and not for
// equality, because the screen holds 16 bits a pixel: green 196 is kept in six bits as 49, which
// stands for 196 to 199 alike.
const Rgb kPlate{214, 196, 150}, kDay{250, 214, 60}, kNight{28, 36, 110};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// The pixels are returned as well as written, so that a step tests the very frame it saved. The
// width goes out through w because PixelAt needs it to find a row; the height serves the PNG
// alone. A failed write fails the test, yet the pixels still come back.
std::vector<uint16_t> Shot(const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, *w, h)) << name;
  return shot;
}

// The centre of what the player sees of an element.
void ClickCentreOf(Drawable& d) {
  const Point at = d.GetPosition();
  const int x = at.x + d.GetWidth() / 2, y = at.y + d.GetHeight() / 2;
  GameHarness::MovePointer(x, y);
  GameHarness::Click(x, y);
}

ProvinceListPanel* ListPanel() {
  return TheLocalPlayer ? dynamic_cast<ProvinceListPanel*>(TheLocalPlayer->panels[9].get()) : nullptr;
}

TEST(PlatesProgram, TheProvinceListShowsSortsAndOpensAProvince) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("provlist"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  double fraction = -1.0;
  int32_t first = 0;
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    ASSERT_TRUE(TheLocalPlayer && TheLocalPlayer->buttons);
    InterfaceButton* button = TheLocalPlayer->buttons->GetButton(26);
    ASSERT_NE(button, nullptr);
    ClickCentreOf(*button);
  });
  steps.push_back([&] {
    GameHarness::CentrePointer();
    ASSERT_EQ(TheLocalPlayer->currentPanel, 9) << "the province-list button shows the province list";
  });
  steps.push_back([&] {
    int w = 0;
    const auto pixels = Shot("province_list.png", &w);
    ProvinceListPanel* panel = ListPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(panel->list->GetCount(), 2u);
    // The first two plates, each 24 high from (16, 128): their lower band is plate only.
    for (int y : {128, 152})
      EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, 16 + 210, y + 21), kPlate)) << "plate at y " << y;
    // The player scrolls down a little when the list is longer than its window.
    if (panel->list->Overflows())
      for (int i = 0; i < 3; ++i) ClickCentreOf(*panel->list->downButton);
  });
  steps.push_back([&] {
    ProvinceListPanel* panel = ListPanel();
    ASSERT_NE(panel, nullptr);
    fraction = panel->list->GetScrollFraction();
    ClickCentreOf(*panel->sortIndustry);
  });
  steps.push_back([&] {
    ProvinceListPanel* panel = ListPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->list->firstVisible, nullptr);
    EXPECT_EQ(panel->sortMode, ProvinceListPanel::kByIndustry);
    EXPECT_DOUBLE_EQ(panel->list->GetScrollFraction(), fraction) << "the sort keeps the scroll fraction";
    // The list shows the most industrious province first.
    const auto* top = static_cast<ProvinceListItem*>(panel->list->GetHead()->value);
    for (auto* n = panel->list->GetHead(); n; n = n->next)
      EXPECT_GE(top->GetProvinceRecord()->GetIndustry(),
                static_cast<ProvinceListItem*>(n->value)->GetProvinceRecord()->GetIndustry());
    auto* shown = static_cast<ProvinceListItem*>(panel->list->firstVisible->value);
    first = shown->province;
    GameHarness::MovePointer(shown->x + 60, shown->y + 12);
    GameHarness::Click(shown->x + 60, shown->y + 12);
  });
  steps.push_back([&] {
    int w = 0;
    Shot("province_list_click.png", &w);
    EXPECT_EQ(TheLocalPlayer->currentPanel, 4) << "a click on a line opens the province panel";
    EXPECT_EQ(static_cast<int32_t>(TheMap->GetSelectedProvince()), first);
    const MapPoint centre = GetProvinceCenter(first);
    const MapPoint view = TheMap->GetCentre();
    EXPECT_LE(std::abs(view.x - centre.x) + std::abs(view.y - centre.y), 64) << "the map is centred on it";
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
  EXPECT_TRUE(game.prompts.empty()) << game.prompts.front();
}

// A German corps the player sees in the map area, with a German land neighbour.
bool FindCorps(qortest::CorpsInView& out) {
  const Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
  if (!germany) return false;
  // Both owner and controller must be Germany, so a German province held by another country is
  // refused and the order stays a move within its own land.
  const auto found = qortest::FindCorpsInView(*germany, [&](Unit&, const Province& next) {
    return next.owner == germany && next.controller == germany;
  });
  // On failure out is left as it was.
  if (found.empty()) return false;
  out = found.front();
  return true;
}

TEST(PlatesProgram, CtrlRightClickOpensTheOrderDialogAndOkSendsTheCorpsAtTheHourChosen) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("orderdialog"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::CorpsInView corps;
  MapPoint target{};
  std::vector<std::function<void()>> steps;
  steps.push_back([&] {
    const Country* germany = GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER")));
    const Province* berlin = germany ? germany->GetCapitalProvince() : nullptr;
    ASSERT_TRUE(berlin && GameHarness::ClickMinimapAt(berlin->army_point.x, berlin->army_point.y));
  });
  steps.push_back([&] {
    ASSERT_TRUE(FindCorps(corps)) << "no German corps in view";
    GameHarness::MovePointer(corps.x, corps.y);
    GameHarness::Click(corps.x, corps.y);
  });
  steps.push_back([&] {
    ASSERT_TRUE(TheLocalPlayer->selectedUnits->Contains(corps.unit)) << "the corps is selected";
    const GamePoint at = GetProvince(corps.neighbour)->army_point;
    ASSERT_TRUE(TheMap->MapToScreen(at.x, at.y, &target));
    GameHarness::PushKey(SDLK_LCTRL, true);
    GameHarness::MovePointer(target.x, target.y);
    GameHarness::PushMouseButton(target.x, target.y, true, SDL_BUTTON_RIGHT);
    GameHarness::PushMouseButton(target.x, target.y, false, SDL_BUTTON_RIGHT);
  });
  // Ctrl goes up a frame after the click, as a player's finger does.
  steps.push_back([&] { GameHarness::PushKey(SDLK_LCTRL, false); });
  steps.push_back([&] {
    int w = 0;
    const auto pixels = Shot("order_dialog_midnight.png", &w);
    MoveOrderDialog* d = TheLocalPlayer->orderDialog;
    ASSERT_NE(d, nullptr) << "Ctrl and a right click open the order dialog";
    EXPECT_EQ(d->target, corps.neighbour);
    EXPECT_EQ(d->x, target.x - MoveOrderDialog::kWidth / 2);
    EXPECT_EQ(d->y, std::max(target.y - MoveOrderDialog::kHeight / 2, 68));
    ASSERT_EQ(SyncArrivalDate.GetHour(), 0) << "the game starts at midnight";
    // The game's hour is the sun's hour at the map's left edge, the Greenwich meridian: at the
    // game's midnight it is night over Germany.
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, d->x + 148 + 10, d->y + 142 + 10), kNight));
    for (int i = 0; i < 12; ++i) ClickCentreOf(*d->plus[0]);
  });
  steps.push_back([&] {
    int w = 0;
    const auto pixels = Shot("order_dialog_noon.png", &w);
    MoveOrderDialog* d = TheLocalPlayer->orderDialog;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(SyncArrivalDate.GetHour(), 12);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(pixels, w, d->x + 148 + 10, d->y + 142 + 10), kDay));
    ClickCentreOf(*d->ok);
  });
  steps.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->orderDialog, nullptr) << "OK closes the dialog";
    EXPECT_EQ(corps.unit->mission.type, 1u);
    EXPECT_EQ(corps.unit->mission.target, corps.neighbour);
    EXPECT_EQ(corps.unit->mission.startdate.GetHour(), 12) << "the corps goes at the hour chosen";
  });
  size_t next = 0;
  EXPECT_EQ(qortest::RunGameSteps(game, start, steps, next), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(next, steps.size()) << "every step ran";
}

}  // namespace
