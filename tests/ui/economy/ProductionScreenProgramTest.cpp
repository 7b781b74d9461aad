// The production screen in a running game, through input only: the 1936 scenario as
// Germany, the top bar's production button, the economy sliders, the queue's priority
// buttons, orders from the unit and installation panes, the trade agreements' menu, and the
// same scenario with the rules' production switch off. Screenshots under the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "military/Division.h"
#include "events/GameClock.h"
#include "events/GameTimer.h"
#include "rules/Development.h"
#include "rules/Treaty.h"
#include "ui/ContextMenu.h"
#include "support/GameHarness.h"
#include "support/ScreenSteps.h"
#include "support/OpenEventPopup.h"
#include "support/RuleOffScenario.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProductionListItems.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/ResourceLineItem.h"
#include "ui/military/ForcePoolItem.h"
#include "ui/military/ForcePoolPanel.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kProductionButton = 3, kMapButton = 44, kForcePoolButton = 31;
// The sample's flat colours: the screen's background, a plate's disabled frame, the overlay.
const Rgb kBackground{58, 66, 60}, kPlateDisabled{150, 150, 146}, kOverlay{90, 40, 40};
const Rgb kUnitPane{64, 80, 92}, kInstallationPane{96, 84, 70}, kRed{255, 136, 128};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

// The country is looked up by its tag at each call, so a step holds no pointer from an earlier
// one. The callers use the result without a check, so this belongs in steps that run once the game
// has started.
Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

ProductionScreen* Screen() {
  return TheLocalPlayer ? dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[14].get()) : nullptr;
}

// Saves the picture under the given name and hands back its pixels; w receives the row width that
// PixelAt needs to find a point.
std::vector<uint16_t> Shot(const char* name, int* w) { return qortest::Shot(kShotDir, name, w); }

using Steps = qortest::ScreenSteps;
using qortest::ClickCentre;
using qortest::ClickTopBar;

// The sliders hold shares in thousandths, so a full split adds up to 1000.
float SliderSum(const ProductionScreen& screen) {
  float sum = 0.0f;
  for (const auto& s : screen.sliders) sum += s->value;
  return sum;
}

TEST(ProductionScreenProgram, SlidersQueueAndPriorityAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("production-screen"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  qortest::ScreenSteps steps;
  float before[kShareSliders] = {}, after[kShareSliders] = {};
  GameDate left;
  TypedId guardId;
  int shotWidth = 0;
  steps.list.push_back([&] {
    qortest::ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 14) << "the production button shows the production screen";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no production screen", true;
    int w = 0;
    const auto shot = Shot("production_screen.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 56 + 4, 96 + 4), kBackground))
        << "the screen's background";
    for (int32_t i = 0; i < kShareSliders; ++i) {
      const Slider& s = *screen->sliders[i];
      EXPECT_EQ(s.x, 808) << "slider " << i;
      EXPECT_EQ(s.y, 164 + 42 * i) << "slider " << i;
      // The knob stands over the track where the value puts it, drawn there.
      const int32_t kx = s.knob->x + s.knob->GetWidth() / 2, ky = s.knob->y + s.knob->GetHeight() / 2;
      EXPECT_NEAR(kx, 808 + s.value / 1000.0f * static_cast<float>(s.GetWidth()), 1.5f) << "slider " << i;
      EXPECT_FALSE(qortest::Near(qortest::PixelAt(shot, w, kx, ky), kBackground))
          << "knob " << i << " is drawn";
      before[i] = s.value;
      // Both step buttons stand whole on the screen, the plus one too, drawn there.
      const Button& plus = *s.increaseButton;
      EXPECT_LE(plus.x + plus.GetWidth(), 1024) << "slider " << i << "'s plus button";
      EXPECT_GE(s.decreaseButton->x, 0) << "slider " << i;
      EXPECT_FALSE(qortest::Near(qortest::PixelAt(shot, w, plus.x + plus.GetWidth() / 2, plus.y + plus.GetHeight() / 2),
                                 kBackground))
          << "plus " << i << " is drawn";
    }
    EXPECT_NEAR(SliderSum(*screen), 1000.0f, 0.5f);
    EXPECT_GE(screen->queueList->GetCount(), 2u) << "the series and the named division are queued";
    // Shift held and a click on consumer goods' plus button: ten steps up, the others give way.
    GameHarness::PushKey(SDLK_LSHIFT, true);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no production screen", true;
    qortest::ClickCentre(*screen->sliders[0]->increaseButton);
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::PushKey(SDLK_LSHIFT, false);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no production screen", true;
    for (int32_t i = 0; i < kShareSliders; ++i) after[i] = screen->sliders[i]->value;
    // Ten steps up, then all five (consumer goods too) give back a fifth of the excess: far
    // more than the one step a plain press makes.
    const float step = screen->sliders[0]->step;
    EXPECT_GT(after[0] - before[0], 2.0f * step) << "Shift moves ten steps";
    EXPECT_LE(after[0] - before[0], 10.0f * step + 0.01f);
    for (int32_t i = 1; i < kShareSliders; ++i)
      if (before[i] > 0.0f) {
        EXPECT_LT(after[i], before[i]) << "slider " << i << " gives way";
      }
    EXPECT_NEAR(SliderSum(*screen), 1000.0f, 0.5f);
    Shot("production_screen_shifted.png", &shotWidth);
    // Leaving the screen posts the new split.
    qortest::ClickTopBar(kMapButton);
    left = GetGameDate();
    return true;
  });
  steps.list.push_back([&] {
    // A game day later.
    game.ticks.Tick(200);
    const GameDate now = GetGameDate();
    return now.day != left.day || now.month != left.month;
  });
  steps.list.push_back([&] {
    EXPECT_NEAR(Germany()->consumer * 1000.0f, after[0], 0.5f) << "the country holds the new share";
    qortest::ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no production screen", true;
    EXPECT_NEAR(screen->sliders[0]->value, after[0], 0.5f) << "reopening shows the new share";
    // The named division's priority-top button.
    for (auto* n = screen->queueList->GetHead(); n; n = n->next) {
      auto* entry = dynamic_cast<ProductionQueueEntry*>(n->value);
      Development* d = entry ? entry->GetDevelopment() : nullptr;
      if (!d || std::string(d->name) != "Feldherrnhalle Guard") continue;
      guardId = entry->developmentId;
      EXPECT_NE(Germany()->developments.GetHead()->value, d) << "not first before the click";
      qortest::ClickCentre(*entry->priorityTop);
    }
    EXPECT_FALSE(guardId.IsNull()) << "the named division is queued";
    return true;
  });
  steps.list.push_back([&] {
    const auto* head = Germany()->developments.GetHead();
    while (head && head->deleted) head = head->next;
    if (!head) return ADD_FAILURE() << "Germany has no order", true;
    EXPECT_EQ(*head->value->GetTypedId(), guardId) << "priority-top puts the order first";
    ProductionScreen* screen = Screen();
    const auto* first = screen ? screen->queueList->GetHead() : nullptr;
    auto* entry = first ? dynamic_cast<ProductionQueueEntry*>(first->value) : nullptr;
    EXPECT_TRUE(entry && entry->developmentId == guardId) << "and first in the list";
    Shot("production_screen_reordered.png", &shotWidth);
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

TEST(ProductionScreenProgram, WithProductionOffThePlatesAreDisabledUnderTheOverlay) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("production-off"));
  ASSERT_TRUE(qortest::WriteRuleOffScenario(game.root(), "1936 no production", "production"));
  game.manualClock = true;
  auto start = qortest::StartAsGermany::InScenario("1936 no production");
  qortest::ScreenSteps steps;
  steps.list.push_back([&] {
    qortest::ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 14) << "the convoys keep the screen open";
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    const auto shot = Shot("production_screen_off.png", &w);
    // The divisions plate at (72, 112): its disabled face shows between the overlay's dots.
    int plate = 0, overlay = 0;
    for (int x = 200; x < 210; ++x) {
      plate += qortest::Near(qortest::PixelAt(shot, w, x, 150), kPlateDisabled);
      overlay += qortest::Near(qortest::PixelAt(shot, w, x, 150), kOverlay);
    }
    EXPECT_EQ(plate, 5) << "every other pixel: the disabled plate";
    EXPECT_EQ(overlay, 5) << "the others: the overlay";
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 900, 200), kOverlay)) << "the sliders are covered";
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

// Ids are copied instead of pointers, so the snapshot can still be compared after orders have come
// or gone. Orders marked deleted are left out.
std::vector<TypedId> GermanOrderIds() {
  std::vector<TypedId> out;
  for (const auto* n = Germany()->developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) out.push_back(*n->value->GetTypedId());
  return out;
}

// The steps from the divisions plate to a started series of two infantry divisions put first
// in the queue; series gets the new order's id. The production screen is shown before.
void OrderInfantrySeries(Steps& steps, TypedId& series) {
  // This function only queues the steps and returns before they run, so the snapshot is shared by
  // the lambdas that use it; a plain local would be gone by then. The series argument is held by
  // reference and must outlive the run, as it does in both callers.
  auto before = std::make_shared<std::vector<TypedId>>();
  steps.list.push_back([] {
    ClickCentre(*Screen()->createPlates[0]);
    return true;
  });
  steps.list.push_back([] {
    ProductionScreen* screen = Screen();
    EXPECT_EQ(screen->queueShown, 0) << "the divisions plate opens the unit pane";
    ProductionLineItem* infantry = nullptr;
    // Takes the first row of type 0, infantry; the loop ends as soon as one is found.
    for (auto* n = screen->modelList->GetHead(); n && !infantry; n = n->next)
      if (auto* item = dynamic_cast<ProductionLineItem*>(n->value); item && item->type == 0) infantry = item;
    if (!infantry) return ADD_FAILURE() << "no infantry model listed", true;
    GameHarness::MovePointer(infantry->x + 60, infantry->y + 8);
    GameHarness::Click(infantry->x + 60, infantry->y + 8);
    return true;
  });
  // The counter stands at 1 when a model is chosen, so one press without Shift makes the series of
  // two that the next step expects.
  steps.list.push_back([] {
    ClickCentre(*Screen()->countPlus);
    return true;
  });
  steps.list.push_back([] {
    ProductionScreen* screen = Screen();
    EXPECT_EQ(screen->divisionType, 0) << "infantry chosen";
    EXPECT_EQ(screen->count, 2);
    GameHarness::MovePointer(600, 740);
    return true;
  });
  // The snapshot is taken right before START is clicked, so an order missing from it in the next
  // step must be the one START made.
  steps.list.push_back([before] {
    int w = 0;
    const auto shot = Shot("production_unit_pane.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 74, 524), kUnitPane)) << "the unit pane is drawn";
    *before = GermanOrderIds();
    ClickCentre(*Screen()->startButton);
    return true;
  });
  steps.list.push_back([before, &series] {
    ProductionScreen* screen = Screen();
    Development* order = nullptr;
    for (const auto* n = Germany()->developments.GetHead(); n && !order; n = n->next)
      if (!n->deleted && n->value && std::find(before->begin(), before->end(), *n->value->GetTypedId()) == before->end())
        order = n->value;
    if (!order) return ADD_FAILURE() << "START ordered nothing", true;
    // The id is what the caller's later steps use to find the series again, in the queue or among
    // the game's objects.
    series = *order->GetTypedId();
    EXPECT_TRUE(order->IsDivisionDevelopment());
    EXPECT_EQ(order->type, 0);
    EXPECT_EQ(order->size, 2) << "a series of two";
    EXPECT_EQ(order->name[0], '\0') << "a series is named as its divisions come";
    // Ordering brings the queue back in place of the unit pane, and the row looked for below is on
    // that list.
    EXPECT_EQ(screen->queueShown, 1);
    ProductionQueueEntry* entry = nullptr;
    for (auto* n = screen->queueList->GetHead(); n; n = n->next)
      if (auto* e = dynamic_cast<ProductionQueueEntry*>(n->value); e && e->developmentId == series) entry = e;
    if (!entry) return ADD_FAILURE() << "the queue does not show the series", true;
    // First in the queue, so that it is funded before the others.
    ClickCentre(*entry->priorityTop);
    return true;
  });
  steps.list.push_back([] {
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&series] {
    int w = 0;
    Shot("production_queue_series.png", &w);
    ProductionQueueEntry* first = dynamic_cast<ProductionQueueEntry*>(Screen()->queueList->GetHead()->value);
    EXPECT_TRUE(first && first->developmentId == series) << "the series heads the queue";
    return true;
  });
}

// The same start orders a series of two infantry divisions and sees it queued, orders a naval
// base, and cancels the agreement with Romania from its row's menu.
TEST(ProductionScreenProgram, OrdersAndTradeAgreementsAsGermanyIn1936) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("production-orders"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
  std::vector<TypedId> before;
  TypedId series, navalBase;
  const uint32_t romania = FindCountryByTag("ROM");
  auto newOrder = [&]() -> Development* {
    for (const auto* n = Germany()->developments.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && std::find(before.begin(), before.end(), *n->value->GetTypedId()) == before.end())
        return n->value;
    return nullptr;
  };
  auto romanianRow = []() -> ResourceLineItem* {
    for (auto* n = Screen()->tradeList->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<ResourceLineItem*>(n->value); row && row->GetTreaty() &&
                                                                   (row->GetTreaty()->first == FindCountryByTag("ROM") ||
                                                                    row->GetTreaty()->second == FindCountryByTag("ROM")))
        return row;
    return nullptr;
  };
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Screen();
    if (!screen) return ADD_FAILURE() << "no production screen", true;
    EXPECT_EQ(screen->tradeList->GetCount(), 3u) << "Germany's three agreements, the inactive one too";
    // The partner's name is red on the agreement not in force only.
    int w = 0;
    const auto shot = Shot("production_trade_agreements.png", &w);
    for (auto* n = screen->tradeList->GetHead(); n; n = n->next) {
      auto* row = dynamic_cast<ResourceLineItem*>(n->value);
      const Treaty* treaty = row ? row->GetTreaty() : nullptr;
      if (!treaty) continue;
      int red = 0;
      for (int y = row->y; y < row->y + 14; ++y)
        for (int x = row->x + 32; x < row->x + 120; ++x) red += qortest::Near(qortest::PixelAt(shot, w, x, y), kRed);
      EXPECT_EQ(red > 0, treaty->active == 0) << "agreement " << treaty->GetTypedId()->id;
    }
    return true;
  });
  OrderInfantrySeries(steps, series);
  steps.list.push_back([&] {
    ClickCentre(*Screen()->createPlates[5]);
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::MovePointer(600, 740);
    return true;
  });
  steps.list.push_back([&] {
    ProductionScreen* screen = Screen();
    EXPECT_EQ(screen->installationShown, 1) << "the naval-base plate opens the installation pane";
    EXPECT_EQ(screen->installationKind, 3);
    int w = 0;
    const auto shot = Shot("production_installation_pane.png", &w);
    EXPECT_TRUE(qortest::Near(qortest::PixelAt(shot, w, 74, 440), kInstallationPane)) << "the pane is drawn";
    before = GermanOrderIds();
    ClickCentre(*screen->startButton);
    return true;
  });
  steps.list.push_back([&] {
    Development* order = newOrder();
    if (!order) return ADD_FAILURE() << "the naval base was not ordered", true;
    navalBase = *order->GetTypedId();
    EXPECT_TRUE(order->IsProvinceDevelopment());
    EXPECT_EQ(order->type, 7);
    bool queued = false;
    for (auto* n = Screen()->queueList->GetHead(); n; n = n->next)
      if (auto* e = dynamic_cast<ProductionQueueEntry*>(n->value); e && e->developmentId == navalBase) queued = true;
    EXPECT_TRUE(queued) << "the queue shows the naval base";
    ResourceLineItem* row = romanianRow();
    if (!row) return ADD_FAILURE() << "no row for the Romanian agreement", true;
    GameHarness::MovePointer(row->x + 60, row->y + 8);
    GameHarness::RightClick(row->x + 60, row->y + 8);
    return true;
  });
  steps.list.push_back([&] {
    const ContextMenu* menu = TheLocalPlayer->contextMenu;
    if (!menu) return ADD_FAILURE() << "the right click opened no menu", true;
    EXPECT_EQ(menu->GetCount(), 3u) << "cancel, merge with Romania, merge all";
    EXPECT_EQ(TheLocalPlayer->menuTarget, *romanianRow()->GetTreaty()->GetTypedId());
    const int px = menu->frame->x + ContextMenu::kListX + 4;
    const int py = menu->frame->y + ContextMenu::kListY + 6;
    GameHarness::MovePointer(px, py);
    GameHarness::Click(px, py);
    return true;
  });
  steps.list.push_back([&] {
    // The answer ends the agreement; the list lets its row go.
    if (romanianRow()) return false;
    EXPECT_EQ(FindTreatyBetween(FindCountryByTag("GER"), romania, Treaty::kTrade), nullptr);
    EXPECT_EQ(Screen()->tradeList->GetCount(), 2u) << "the Swedish two stay";
    int w = 0;
    Shot("production_trade_cancelled.png", &w);
    return true;
  });
  EXPECT_EQ(steps.Run(game, start), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

// The series runs its build days (a game hour a frame, so a long case of its own) and its
// first division waits in the force pool, where the pool panel lists it.
TEST(ProductionForcePoolProgram, TheFirstDivisionOfTheSeriesReachesTheForcePool) {
  if (!HasSampleGame()) GTEST_SKIP() << "the sample data has no 1936 scenario";
  GameHarness game(qortest::FreshDir("production-pool"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  Steps steps;
  TypedId series;
  std::vector<const Division*> poolBefore;
  const Division* built = nullptr;
  steps.list.push_back([&] {
    for (auto* n = Germany()->division_pool.GetHead(); n; n = n->next)
      if (!n->deleted) poolBefore.push_back(n->value);
    ClickTopBar(kProductionButton);
    return true;
  });
  OrderInfantrySeries(steps, series);
  steps.list.push_back([&] {
    ClickTopBar(kMapButton);
    return true;
  });
  steps.list.push_back([&] {
    game.ticks.Tick(200);
    for (auto* n = Germany()->division_pool.GetHead(); n && !built; n = n->next)
      if (!n->deleted && n->value && std::find(poolBefore.begin(), poolBefore.end(), n->value) == poolBefore.end())
        built = n->value;
    if (!built) return false;
    const auto* order = dynamic_cast<const Development*>(FindObject(series));
    if (!order) return ADD_FAILURE() << "the series left the queue after one division", true;
    // Which division came, and when, says whether the series or something else filled the pool.
    const GameDate& now = TheGameTimer->date;
    const std::string came = std::string(built->GetName()) + " of type " + std::to_string(built->type) + " on " +
                             std::to_string(now.year) + "-" + std::to_string(now.month + 1) + "-" +
                             std::to_string(now.day + 1) + " " + std::to_string(now.hour) + "h";
    EXPECT_EQ(order->done, 1) << "one of two delivered; the pool's new division: " << came;
    EXPECT_EQ(built->type, 0) << "an infantry division: " << came;
    ClickTopBar(kForcePoolButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(TheLocalPlayer->currentPanel, 17) << "the force-pool button shows the force pool";
    GameHarness::MovePointer(600, 700);
    return true;
  });
  steps.list.push_back([&] {
    int w = 0;
    Shot("production_force_pool.png", &w);
    auto* panel = dynamic_cast<ForcePoolPanel*>(TheLocalPlayer->panels[17].get());
    if (!panel) return ADD_FAILURE() << "no force-pool panel", true;
    bool listed = false;
    for (auto* n = panel->list->GetHead(); n; n = n->next)
      if (auto* row = dynamic_cast<ForcePoolItem*>(n->value); row && row->GetEntry() == built) listed = true;
    EXPECT_TRUE(listed) << "the pool panel lists the finished division";
    return true;
  });
  EXPECT_EQ(steps.Run(game, start, 12000), 0);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  EXPECT_EQ(steps.next, steps.list.size()) << "every step ran";
}

}  // namespace
