// The production screen on the sample world, through its own events: when the slider split
// is posted and in which order its shares travel, the queue entries' lamps, controls and
// requests, the column's figures and the automation window's switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../PlayerWorldFixture.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "data/Globals.h"
#include "engine/Button.h"
#include "engine/GenericButton.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "military/DivisionModel.h"
#include "rules/Development.h"
#include "rules/OrderTerms.h"
#include "rules/Treaty.h"
#include "support/ListedTreaty.h"
#include "support/RecordingSink.h"
#include "ui/economy/AutomationWindow.h"
#include "ui/economy/ProductionListItems.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/economy/ResourceLineItem.h"

namespace {

using dialogtest::Mouse;
using dialogtest::Tick;
using playertest::PlayerWorldFixture;

class ProductionScreenTest : public PlayerWorldFixture {
 protected:
  void SetUp() override {
    PlayerWorldFixture::SetUp();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    scheduler.emplace();
    schedulerService.emplace(TheScheduler, &*scheduler);
    settingsService.emplace(TheUserSettings, &settings);
    screen = dynamic_cast<ProductionScreen*>(player->panels[14].get());
    ASSERT_NE(screen, nullptr) << "panel 14 is the production screen";
    player->GetCountry()->ic = 100;
    player->GetCountry()->consumer = 0.5f;
    player->GetCountry()->production = player->GetCountry()->supply = player->GetCountry()->reinforcement = player->GetCountry()->upgrading = 0.125f;
  }
  void TearDown() override {
    GameRules.production = 1;
    TheInputState.leftButtonDown = false;
    for (Development* d : orders) {
      player->GetCountry()->developments.Remove(d);
      delete d;
    }
    settingsService.reset();
    schedulerService.reset();
    scheduler.reset();
    TheTextDatabase.ClearAll();
    PlayerWorldFixture::TearDown();
  }

  // The investment requests waiting in the scheduler, their payloads in order.
  std::vector<std::vector<uint8_t>> Investments() {
    std::vector<std::vector<uint8_t>> found;
    scheduler->ForEach([&](CKQEvent* e) {
      if (e->GetType() != CKQEVT_REQUEST_INVESTMENT_CHANGE) return;
      const auto* bytes = reinterpret_cast<const uint8_t*>(e->GetPayload());
      found.emplace_back(bytes, bytes + e->GetSize());
    });
    return found;
  }
  static float ShareAt(const std::vector<uint8_t>& payload, size_t offset) {
    uint32_t bits = 0;
    std::memcpy(&bits, payload.data() + offset, sizeof bits);
    return std::bit_cast<float>(bits);
  }
  void Send(uint16_t type, int32_t x = 0, int32_t y = 0) { screen->HandleEvent(Mouse(type, x, y).get()); }
  // The knob of a slider taken and moved along the track to the value; held until released.
  void DragTo(Slider& slider, float value) {
    const Point knob = slider.knob->GetPosition();
    const int32_t kx = knob.x + slider.knob->GetWidth() / 2, ky = knob.y + slider.knob->GetHeight() / 2;
    SetPointer(kx, ky);
    TheInputState.leftButtonDown = true;
    Send(CKQEVT_MOUSELBDOWN, kx, ky);
    const Point track = slider.GetPosition();
    SetPointer(track.x + static_cast<int32_t>(value / 1000.0f * static_cast<float>(slider.GetWidth())), ky);
    screen->HandleEvent(Tick().get());
  }
  void Release(Slider& slider) {
    const Point knob = slider.knob->GetPosition();
    TheInputState.leftButtonDown = false;
    Send(CKQEVT_MOUSELBUP, knob.x + 1, knob.y + 1);
  }
  float SliderSum() const {
    float sum = 0.0f;
    for (const auto& s : screen->sliders) sum += s->value;
    return sum;
  }
  // An order of the player's, registered so that entries find it.
  DivisionDevelopment* Order(uint8_t size, int32_t done, float speed) {
    auto* d = new DivisionDevelopment();
    d->SetId(TypedId(4000, 900 + static_cast<uint32_t>(orders.size())));
    d->type = 0;
    d->size = size;
    d->done = done;
    d->lastRatio = speed;
    d->owner = player->GetCountry();
    player->GetCountry()->developments.AddTail(d);
    orders.push_back(d);
    return d;
  }
  void ClickButton(Button& b) {
    const Point at = b.GetPosition();
    const int32_t px = at.x + b.GetWidth() / 2, py = at.y + b.GetHeight() / 2;
    SetPointer(px, py);
    Send(CKQEVT_MOUSELBDOWN, px, py);
    Send(CKQEVT_MOUSELBUP, px, py);
  }

  std::optional<Scheduler> scheduler;
  std::optional<ScopedService<Scheduler>> schedulerService;
  UserSettings settings;
  std::optional<ScopedService<UserSettings>> settingsService;
  ProductionScreen* screen = nullptr;
  // Whatever a test adds to the player's developments belongs here too, or it is not deleted. A
  // test that deletes one itself must take it out first.
  std::vector<Development*> orders;
};

// Follows one change through its stages: held, released, the next day, the day after, and leaving.
// The day event posts only a change that is still pending, whereas Rebuild posts even though
// nothing has moved since the last request, which takes the count from 1 to 2.
TEST_F(ProductionScreenTest, ADragIsPostedOnTheDayAfterItsReleaseAndAgainOnLeaving) {
  screen->Update();
  ASSERT_EQ(screen->sliders[0]->value, 500.0f);
  DragTo(*screen->sliders[0], 700.0f);
  for (int i = 0; i < 40; ++i) screen->HandleEvent(Tick().get());
  Send(CKQEVT_TIMER_DAY);
  EXPECT_TRUE(Investments().empty()) << "nothing is posted while the knob is held, even on a new day";
  EXPECT_GT(screen->sliders[0]->value, 600.0f);
  Release(*screen->sliders[0]);
  EXPECT_EQ(SliderSum(), 1000.0f) << "the released slider takes what is left";
  screen->HandleEvent(Tick().get());
  EXPECT_TRUE(Investments().empty()) << "nor before the next day";
  Send(CKQEVT_TIMER_DAY);
  ASSERT_EQ(Investments().size(), 1u) << "one request on the day";
  Send(CKQEVT_TIMER_DAY);
  EXPECT_EQ(Investments().size(), 1u) << "and only one";
  screen->Rebuild();
  EXPECT_EQ(Investments().size(), 2u) << "leaving posts at once";
}

// The request helper takes consumer goods, supplies, production; the payload carries consumer
// goods, production, supplies: each share must land in its own field.
TEST_F(ProductionScreenTest, TheSharesTravelInThePayloadsOrder) {
  screen->Update();
  // The five values differ, so two swapped shares cannot go unnoticed, and they add up to the full
  // 1000. Each arrives divided by 1000: 150 becomes 0.15.
  screen->SetIcShareSliders({100.0f, 200.0f, 300.0f, 150.0f, 250.0f});
  // Rebuild posts at once, which spares the test a day event.
  screen->Rebuild();
  const auto posted = Investments();
  ASSERT_EQ(posted.size(), 1u);
  const auto& p = posted[0];
  uint32_t requester = 0;
  // From offset 14 the fields follow each other in four bytes each: the requester, then the five
  // shares at 18, 22, 26, 30 and 34.
  std::memcpy(&requester, p.data() + 14, sizeof requester);
  EXPECT_EQ(requester, kPlayer);
  EXPECT_FLOAT_EQ(ShareAt(p, 18), 0.1f) << "consumer goods";
  EXPECT_FLOAT_EQ(ShareAt(p, 22), 0.2f) << "production";
  EXPECT_FLOAT_EQ(ShareAt(p, 26), 0.3f) << "supplies";
  EXPECT_FLOAT_EQ(ShareAt(p, 30), 0.15f) << "reinforcement";
  EXPECT_FLOAT_EQ(ShareAt(p, 34), 0.25f) << "upgrade";
}

// Tries both ways a split gets posted, the new day and Rebuild, after a full drag and release.
TEST_F(ProductionScreenTest, WithProductionOffTheSlidersAreInertAndNeverPosted) {
  GameRules.production = 0;
  screen->Update();
  DragTo(*screen->sliders[0], 700.0f);
  Release(*screen->sliders[0]);
  Send(CKQEVT_TIMER_DAY);
  screen->Rebuild();
  EXPECT_EQ(screen->sliders[0]->value, 500.0f);
  EXPECT_TRUE(Investments().empty());
}

TEST_F(ProductionScreenTest, OneStepIsAHundredthOfTheICAndIC0StepsAsIC1) {
  const std::pair<int32_t, float> cases[] = {{0, 10.0f}, {1, 10.0f}, {100, 0.1f}, {200, 0.05f}};
  for (const auto& [ic, step] : cases) {
    player->GetCountry()->ic = ic;
    screen->Update();
    for (const auto& s : screen->sliders) EXPECT_FLOAT_EQ(s->step, step) << "IC " << ic;
  }
}

TEST_F(ProductionScreenTest, LampsAndSpeedTextsFollowTheOrdersSpeed) {
  struct Case {
    float speed;
    int32_t lamp;
    const char* key;
  };
  // Lamp and text do not switch at the same speeds. At 0.995 the text already reads full speed
  // while the lamp is still 1, and at 0.005 the text reads no speed though the lamp is not yet 2.
  const Case cases[] = {{1.0f, 0, "DEV_FULL_SPEED"},
                        {0.995f, 1, "DEV_FULL_SPEED"},
                        {0.5f, 1, "DEV_SPEED"},
                        {0.005f, 1, "DEV_NO_SPEED"},
                        {0.0f, 2, "DEV_NO_SPEED"}};
  for (const Case& c : cases) {
    EXPECT_EQ(StatusLampOf(c.speed), c.lamp) << c.speed;
    EXPECT_STREQ(SpeedTextKeyOf(c.speed), c.key) << c.speed;
  }
}

TEST_F(ProductionScreenTest, TheQueueListsUnfinishedOrdersAndAnEmptyQueueNone) {
  screen->Update();
  EXPECT_EQ(screen->queueList->GetCount(), 0u) << "no order, no entry";
  // Of the three orders only the one with done equal to size is left out. The last one stands
  // still at speed 0 and is listed all the same.
  Order(3, 1, 1.0f);
  Order(2, 2, 1.0f);  // finished
  Order(1, 0, 0.0f);
  screen->Update();
  EXPECT_EQ(screen->queueList->GetCount(), 2u);
}

TEST_F(ProductionScreenTest, APriorityClickPostsOnceAndAGoneOrderPostsNothing) {
  Development* order = Order(3, 1, 1.0f);
  // Copied by value, because the entry has let go of its order by the time the recorded events are
  // compared.
  const TypedId id = *order->GetTypedId();
  ProductionQueueEntry entry(order, screen);
  entry.SetPosition(72, 248);
  // The draw places the entry's buttons; before it there is no position to click on.
  entry.Draw(0);
  RecordingSink sink;
  auto clickTop = [&] {
    const Point at = entry.priorityTop->GetPosition();
    entry.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x + 2, at.y + 2).get());
    entry.HandleEvent(Mouse(CKQEVT_MOUSELBUP, at.x + 2, at.y + 2).get());
  };
  clickTop();
  clickTop();
  int posted = 0;
  // The sink may hold events of other kinds, so only the priority requests are counted. Two clicks
  // must give exactly one.
  for (const RecordedEvent& e : sink.events)
    if (e.type == CKQEVT_PRIO_DEVELOPMENT) {
      ++posted;
      EXPECT_EQ(e.Id(14), id);
      EXPECT_EQ(e.I32(20), 999);
    }
  EXPECT_EQ(posted, 1) << "the entry lets go of its order once it has posted";
  EXPECT_EQ(entry.GetDevelopment(), nullptr);
}

TEST_F(ProductionScreenTest, AFinishedSeriesShowsNoControlsAndIgnoresClicks) {
  Development* order = Order(2, 1, 1.0f);
  ProductionQueueEntry entry(order, screen);
  entry.SetPosition(72, 248);
  entry.Draw(0);
  const Point cancelAt = entry.cancel->GetPosition();
  ASSERT_GE(cancelAt.x, 0) << "an order under way shows its controls";
  order->done = 2;
  entry.Draw(0);
  EXPECT_LT(entry.cancel->GetPosition().x, 0) << "a finished series shows none";
  RecordingSink sink;
  EXPECT_EQ(entry.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, cancelAt.x + 2, cancelAt.y + 2).get()), kNotHandled);
  EXPECT_EQ(entry.HandleEvent(Mouse(CKQEVT_MOUSELBUP, cancelAt.x + 2, cancelAt.y + 2).get()), kNotHandled);
  for (const RecordedEvent& e : sink.events) EXPECT_NE(e.type, CKQEVT_CANCEL_DEVELOPMENT);
  // An order gone meanwhile: the entry draws nothing and shows no tooltip.
  player->GetCountry()->developments.Remove(order);
  orders.pop_back();
  delete order;
  EXPECT_EQ(entry.Draw(0), 0);
  EXPECT_EQ(entry.GetTooltip(cancelAt.x + 2, cancelAt.y + 2), nullptr);
}

TEST_F(ProductionScreenTest, FiguresOfTheColumn) {
  // Below 10000 the amount is written in full; from there on it is cut to whole thousands, not
  // rounded up: 12345.6 gives 12K.
  EXPECT_EQ(StockpileCell::FormatAmount(9999.0f), "9999");
  EXPECT_EQ(StockpileCell::FormatAmount(10000.0f), "10K");
  EXPECT_EQ(StockpileCell::FormatAmount(12345.6f), "12K");
  EXPECT_EQ(StockpileCell::FormatAmount(0.0f), "0");
  EXPECT_EQ(ProductionScreen::FormatStock(120.0f, -3.5f, false), "120 (-3.5)");
  EXPECT_EQ(ProductionScreen::FormatStock(120.0f, 3.5f, false), "120 (+3.5)");
  EXPECT_EQ(ProductionScreen::FormatStock(80.0f, 0.25f, true), "80 (+0.25)");
  EXPECT_EQ(ProductionScreen::FormatShips(3.9f), "3");
  EXPECT_EQ(ProductionScreen::FormatShips(0.0f), "0");
  // 1e20 does not fit an int32_t, and converting it directly would be undefined. The expected
  // figure is 2^31 − 128, the largest float below 2^31.
  EXPECT_EQ(ProductionScreen::FormatShips(1e20f), "2147483520") << "a huge pool stays a number";
}

TEST_F(ProductionScreenTest, AModelLineNumbersTheModelsFromOne) {
  ProductionLineItem first(0, 0, false), brigade(1, 2, true);
  // Only the last five characters are compared, so the model's name in front of them does not
  // matter. Model index 0 ends in 1 and index 2 in 3. The label needs at least five characters, or
  // substr throws.
  const std::string division = first.GetLabel();
  EXPECT_EQ(division.substr(division.size() - 5), " - 1)") << division;
  const std::string attached = brigade.GetLabel();
  EXPECT_EQ(attached.substr(attached.size() - 5), " - 3)") << attached;
}

// A country without provinces: its supply capital is no province, the list still has its
// one entry and nothing reads outside the province table.
TEST_F(ProductionScreenTest, ACountryWithoutProvincesListsItsSupplyCapitalAlone) {
  player->GetCountry()->capital = 0;
  screen->Update();
  EXPECT_EQ(screen->stockpileList->GetCount(), 1u);
  screen->Draw(0);
  screen->HandleEvent(Tick().get());
  EXPECT_EQ(screen->stockpileList->GetCount(), 1u);
}

TEST_F(ProductionScreenTest, PriorityBoxesAreDisabledWhileTheAutomaticSlidersAreOff) {
  // Set before the window opens while the automatic sliders are left off. The test then shows that
  // the stored switch survives a click on its disabled box and comes back into view once the
  // sliders are on.
  settings.autoProduction = 1;
  AutomationWindow window(player, screen);
  window.SetPosition(616, 96);
  window.HandleEvent(Tick().get());
  EXPECT_TRUE(window.priorityProductionBox->disabled);
  EXPECT_TRUE(window.priorityUpgradeBox->disabled);
  EXPECT_TRUE(window.priorityReinforcementBox->disabled);
  const Point at = window.priorityProductionBox->GetPosition();
  window.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x + 2, at.y + 2).get());
  window.HandleEvent(Mouse(CKQEVT_MOUSELBUP, at.x + 2, at.y + 2).get());
  EXPECT_EQ(settings.autoProduction, 1) << "the stored switch keeps its value";
  EXPECT_STREQ(window.GetTooltip(at.x + 2, at.y + 2), GetText("AUTOPRIODISABLED"));
  const Point box = window.slidersBox->GetPosition();
  window.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, box.x + 2, box.y + 2).get());
  window.HandleEvent(Mouse(CKQEVT_MOUSELBUP, box.x + 2, box.y + 2).get());
  EXPECT_EQ(settings.autoSliders, 1);
  window.HandleEvent(Tick().get());
  EXPECT_FALSE(window.priorityProductionBox->disabled) << "switching the sliders on enables them at once";
  EXPECT_TRUE(window.priorityProductionBox->IsDown()) << "showing the stored value";
  // The counterpart to the production box: the upgrade switch was never set, so being enabled must
  // not make its box look pressed.
  EXPECT_FALSE(window.priorityUpgradeBox->IsDown());
}

TEST_F(ProductionScreenTest, ClosingWithTheAutomaticSlidersOnPostsOneRequest) {
  for (int32_t on : {0, 1}) {
    settings.autoSliders = on;
    // Each round gets an empty queue, since Investments leaves the events in place and would
    // otherwise count those of the round before. The service goes first because it refers to the
    // scheduler being destroyed.
    schedulerService.reset();
    scheduler.reset();
    scheduler.emplace();
    schedulerService.emplace(TheScheduler, &*scheduler);
    AutomationWindow window(player, screen);
    window.SetPosition(616, 96);
    window.HandleEvent(Tick().get());
    const Point at = window.closeButton->GetPosition();
    const int32_t px = at.x + window.closeButton->GetWidth() / 2,
                  py = at.y + window.closeButton->GetHeight() / 2;
    window.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, px, py).get());
    // The window does not close itself: it returns kCloseMe on the release and leaves the closing
    // to its caller. The request must be in the queue by then.
    EXPECT_EQ(window.HandleEvent(Mouse(CKQEVT_MOUSELBUP, px, py).get()), kCloseMe);
    EXPECT_EQ(Investments().size(), on ? 1u : 0u) << "automatic sliders " << on;
  }
}

// ---- The unit and installation panes, the trade agreements

// The player may build infantry (type 0, models 0 and 1) with one kind of brigade (type 2),
// and has three trade treaties of his own among others.
class ProductionOrdersTest : public ProductionScreenTest {
 protected:
  void SetUp() override {
    ProductionScreenTest::SetUp();
    // A game played before in the same process leaves its database's models and the brigades
    // its infantry may take: the stage is this fixture's own.
    Globals::ClearUnitModels();
    ClearAllowedBrigades(0);
    for (int32_t m = 0; m < 2; ++m) {
      DivisionModel* model = NewDivisionModelForType(0);
      model->buildtime = 100;
      model->cost = 2.0f;
      model->manpower = 10.0f;
      Globals::AppendUnitTypeModel(0, model);
      player->GetCountry()->AddDivisionModel(0, m);
    }
    for (int32_t t = 0; t < 3; ++t) {
      DivisionModel* brigade = NewBrigadeModelForType(t);
      brigade->buildtime = 50;
      brigade->cost = 1.0f;
      brigade->manpower = 2.0f;
      Globals::AppendBrigadeTypeModel(t, brigade);
    }
    player->GetCountry()->AddBrigadeModel(2, 0);
    SetBrigadeAllowed(2, 0);
    player->GetCountry()->manpower = 1000.0f;
    globalsService.emplace(TheGlobals, &globals);
  }
  void TearDown() override {
    TheInputState.shiftDown = false;
    globals.ClearDiplomacy();
    globalsService.reset();
    ClearAllowedBrigades(0);
    Globals::ClearUnitModels();
    ProductionScreenTest::TearDown();
  }
  // Draws a frame (which places the panes' controls), then clicks.
  void Click(Button& b) {
    screen->Draw(0);
    ClickButton(b);
  }
  void OpenPlate(int32_t plate) {
    screen->Update();
    Click(*screen->createPlates[plate]);
    screen->Draw(0);
  }
  Treaty* AddAgreement(uint32_t first, uint32_t second, uint32_t type = Treaty::kTrade) {
    return qortest::ListedTreaty(type, first, second);
  }
  static std::vector<const RecordedEvent*> Orders(const RecordingSink& sink) {
    std::vector<const RecordedEvent*> out;
    for (const RecordedEvent& e : sink.events)
      if (e.type == CKQEVT_START_DEVELOPMENT && e.receiver == kEconomyReceiverId) out.push_back(&e);
    return out;
  }
  static std::string NameOf(const RecordedEvent& e) {
    return std::string(reinterpret_cast<const char*>(e.bytes.data() + 34), strnlen(reinterpret_cast<const char*>(e.bytes.data() + 34), 40));
  }

  Globals globals;
  std::optional<ScopedService<Globals>> globalsService;
};

TEST_F(ProductionOrdersTest, TheUnitPanesCountersStepAndTheNextFrameTakesThemBackTo99) {
  OpenPlate(0);
  ASSERT_EQ(screen->queueShown, 0);
  ASSERT_EQ(screen->modelList->GetCount(), 2u) << "infantry's two models";
  // Shift makes a step 5 wide. At 98 plus is still enabled, so the click itself reaches 103, and
  // only the following draw brings it back to 99. Likewise minus takes 4 to −1, which is raised to
  // 1.
  screen->count = 98;
  TheInputState.shiftDown = true;
  Click(*screen->countPlus);
  EXPECT_EQ(screen->count, 103) << "plus is disabled only above 98";
  screen->Draw(0);
  EXPECT_EQ(screen->count, 99) << "the next frame's refresh";
  Click(*screen->countPlus);
  EXPECT_EQ(screen->count, 99) << "plus is disabled at 99";
  screen->runs = 4;
  Click(*screen->runsMinus);
  EXPECT_EQ(screen->runs, 1) << "a Shift-minus from 4 is raised to 1";
  TheInputState.shiftDown = false;
  Click(*screen->runsMinus);
  EXPECT_EQ(screen->runs, 1);
  EXPECT_TRUE(screen->runsMinus->disabled) << "minus is disabled at 1";
}

TEST_F(ProductionOrdersTest, TheInstallationPaneHasNoUpperClampAndTheReactorStopsAtItsAllowance) {
  OpenPlate(10);  // transports
  ASSERT_EQ(screen->installationShown, 1);
  screen->count = 98;
  TheInputState.shiftDown = true;
  Click(*screen->countPlus);
  screen->Draw(0);
  EXPECT_EQ(screen->count, 103) << "the frame leaves it";
  Click(*screen->countPlus);
  EXPECT_EQ(screen->count, 103) << "and plus stays disabled";
  TheInputState.shiftDown = false;

  // An allowance of 2 with one reactor level ordered: one more, and no plus to ask for two.
  player->GetCountry()->allowed_buildings[kNuclearReactor] = 1;
  player->GetCountry()->max_reactor_size = 2;
  auto* queued = new ProvinceDevelopment();
  queued->kind = queued->type = kNuclearReactor;
  queued->size = 1;
  queued->owner = player->GetCountry();
  player->GetCountry()->developments.AddTail(queued);
  orders.push_back(queued);
  OpenPlate(8);
  ASSERT_EQ(screen->installationKind, 11);
  for (Button* plus : {screen->countPlus.get(), screen->runsPlus.get()}) {
    Click(*plus);
    EXPECT_EQ(screen->count * screen->runs, 1);
    EXPECT_TRUE(plus->disabled);
  }
  player->GetCountry()->max_reactor_size = 3;
  Click(*screen->countPlus);
  EXPECT_EQ(screen->count, 2);
  Click(*screen->runsPlus);
  EXPECT_EQ(screen->runs, 1) << "count × runs has reached the two free levels";
  // The plate of a building the country may not build is disabled and says why.
  player->GetCountry()->allowed_buildings[kRadarStation] = 0;
  screen->HandleEvent(Tick().get());
  EXPECT_TRUE(screen->createPlates[7]->disabled);
  const Point radar = screen->createPlates[7]->GetPosition();
  EXPECT_STREQ(screen->GetTooltipDetail(radar.x + 4, radar.y + 4), GetText("IWP_NOT_ALLOWED"));
}

TEST_F(ProductionOrdersTest, RunsPostOrdersOfTheirOwnAndOnlyASingleDivisionIsNamed) {
  struct Case {
    int32_t count, runs;
    bool named;
  } cases[] = {{1, 3, true}, {2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.runs);
    OpenPlate(0);
    screen->count = c.count;
    screen->runs = c.runs;
    RecordingSink sink;
    Click(*screen->startButton);
    EXPECT_EQ(screen->queueShown, 1) << "a start goes back to the queue";
    const auto orders = Orders(sink);
    ASSERT_EQ(orders.size(), static_cast<size_t>(c.runs));
    std::vector<TypedId> ids;
    for (const RecordedEvent* e : orders) {
      EXPECT_EQ(e->Id(14), *player->GetCountry()->GetTypedId());
      EXPECT_EQ(e->U8(26), 0) << "infantry";
      EXPECT_EQ(e->U8(74), 1) << "the list's first model is the highest";
      EXPECT_EQ(e->U8(80), c.count);
      EXPECT_EQ(e->U32(82), static_cast<uint32_t>(player->GetCountry()->GetUnitBuildDays(0, 0, 1, 0, c.count)));
      EXPECT_EQ(e->U32(94), 0u) << "a division order";
      EXPECT_EQ(NameOf(*e).empty(), !c.named) << NameOf(*e);
      EXPECT_EQ(std::count(ids.begin(), ids.end(), e->Id(20)), 0) << "a new id each";
      ids.push_back(e->Id(20));
    }
  }
}

TEST_F(ProductionOrdersTest, ATickedBrigadeTravelsWithTheOrderAndANewModelClearsIt) {
  OpenPlate(0);
  ASSERT_EQ(screen->rowType[0], 2) << "the one brigade infantry takes, in the first row";
  EXPECT_EQ(screen->rowType[1], 0);
  // Taken before the tick as the base to compare with; the cost follows the selection only when
  // the next frame is drawn.
  const float plainCost = screen->cost;
  Click(*screen->rowTicks[0]);
  EXPECT_EQ(screen->brigadeSelected[2], 1);
  screen->Draw(0);
  EXPECT_GT(screen->cost, plainCost) << "the brigade adds its share";
  RecordingSink sink;
  Click(*screen->startButton);
  ASSERT_EQ(Orders(sink).size(), 1u);
  EXPECT_EQ(Orders(sink)[0]->U8(27), 2) << "b1";
  EXPECT_EQ(Orders(sink)[0]->U8(75), 0) << "its best model";

  OpenPlate(0);
  ASSERT_EQ(screen->brigadeSelected[2], 1) << "the tick stays while the model does";
  // The list starts with the highest model, so its tail is model 0. Selecting it is a real change
  // from model 1, which the pane opens with.
  screen->modelList->SetCurrentItem(screen->modelList->GetTail()->value);
  screen->Draw(0);
  EXPECT_EQ(screen->model, 0);
  EXPECT_EQ(screen->brigadeSelected[2], 0) << "a new model starts without extras";
  EXPECT_EQ(screen->rowChecked[0], 0);
}

TEST_F(ProductionOrdersTest, TheInstallationStartPostsOneOrderPerRunWithItsCount) {
  player->GetCountry()->allowed_buildings[kNavalBase] = 1;
  OpenPlate(5);  // naval base
  screen->count = 3;
  screen->runs = 2;
  RecordingSink sink;
  Click(*screen->startButton);
  const auto orders = Orders(sink);
  ASSERT_EQ(orders.size(), 2u);
  for (const RecordedEvent* e : orders) {
    EXPECT_EQ(e->U8(26), kNavalBase);
    EXPECT_EQ(e->At<uint16_t>(32), 0) << "no province: placed when built";
    EXPECT_EQ(e->U8(80), 3) << "the series count";
    EXPECT_EQ(e->U32(94), 2u) << "a building";
  }
  EXPECT_NE(orders[0]->Id(20), orders[1]->Id(20));
  EXPECT_EQ(screen->installationShown, 0);
}

// What the panes post is what the host lets another machine's player order: the country's
// own terms for the model, its brigades and the count, not a byte otherwise.
TEST_F(ProductionOrdersTest, EveryOrderThePanesPostPassesTheHostsTest) {
  player->GetCountry()->allowed_buildings[kNavalBase] = 1;
  player->GetCountry()->allow_convoy_escorts = 1;
  RecordingSink sink;
  OpenPlate(0);
  screen->count = 7;
  Click(*screen->rowTicks[0]);
  screen->Draw(0);
  Click(*screen->startButton);
  OpenPlate(0);
  screen->modelList->SetCurrentItem(screen->modelList->GetTail()->value);
  screen->count = 2;
  screen->Draw(0);
  Click(*screen->startButton);
  for (const int32_t plate : {5, 10, 11}) {  // a naval base, transports, escorts
    OpenPlate(plate);
    screen->count = 4;
    screen->Draw(0);
    Click(*screen->startButton);
  }
  const auto posted = Orders(sink);
  ASSERT_EQ(posted.size(), 5u);
  for (const RecordedEvent* e : posted) {
    StartDevelopmentPayload order{};
    ASSERT_EQ(e->Size(), sizeof order);
    std::memcpy(&order, e->bytes.data(), sizeof order);
    SCOPED_TRACE(testing::Message() << "kind " << uint32_t{order.orderKind} << " type " << int{order.type});
    EXPECT_EQ(OrderRefusal(*player->GetCountry(), order), nullptr);
    // The host's test holds the terms to the byte: a day more is refused.
    ++order.days;
    EXPECT_STREQ(OrderRefusal(*player->GetCountry(), order), "terms that are not the country's");
  }
}

TEST_F(ProductionOrdersTest, OnlyThePlayersTradeAgreementsAreListedAndAnEndedOneLeaves) {
  // Five agreements are added and two are listed: this one and the inactive one. The player may
  // stand on either side, but it must be a trade agreement and the partner must be in play. Being
  // inactive does not keep one off the list.
  Treaty* given = AddAgreement(kPlayer, kAlly);  // the player first: his amounts negated
  given->oil = 10.0f;
  given->money = -3.0f;
  AddAgreement(kAlly, kEnemy);                    // two other countries
  Treaty* inactive = AddAgreement(kEnemy, kPlayer);
  inactive->active = 0;
  AddAgreement(kPlayer, 99);                      // a partner not in play
  AddAgreement(kPlayer, kAlly, Treaty::kNonAggression);
  screen->Update();
  ASSERT_EQ(screen->tradeList->GetCount(), 2u);
  const auto amounts = TradeAmountsSeenBy(*given, kPlayer);
  EXPECT_EQ(amounts[0], -10.0f) << "oil the player receives";
  EXPECT_EQ(amounts[4], 3.0f) << "money he delivers";
  EXPECT_EQ(TradeAmountsSeenBy(*inactive, kPlayer)[0], inactive->oil) << "as stored for the second country";

  screen->Draw(0);
  // The rows keep the order in which the agreements were added, so the head is the active one and
  // the tail the inactive one. The draw before this gives them the positions used below.
  auto* first = dynamic_cast<ResourceLineItem*>(screen->tradeList->GetHead()->value);
  auto* second = dynamic_cast<ResourceLineItem*>(screen->tradeList->GetTail()->value);
  ASSERT_TRUE(first && second);
  EXPECT_STREQ(second->GetTooltip(second->x + 4, second->y + 4), GetText("NEG_TA_INACTIVE"));
  const char* deal = first->GetTooltip(first->x + 4, first->y + 4);
  ASSERT_NE(deal, nullptr);
  EXPECT_STRNE(deal, GetText("NEG_TA_INACTIVE"));

  // A right click on a row opens the menu on that agreement; between the rows it does not.
  EXPECT_TRUE(screen->HandleRightClick(second->x + 40, second->y + 8));
  ASSERT_NE(player->contextMenu, nullptr);
  // The menu keeps the agreement's id rather than a pointer, so a command given after the
  // agreement has ended can find that it is gone.
  EXPECT_EQ(player->menuTarget, *inactive->GetTypedId());
  RecordingSink sink;
  player->ExecuteMenuCommand(26, 0);
  ASSERT_FALSE(sink.events.empty());
  EXPECT_EQ(sink.events.front().type, CKQEVT_MERGE_TRADE);
  EXPECT_EQ(sink.events.front().U32(14), kEnemy) << "merged with the partner";
  EXPECT_FALSE(screen->HandleRightClick(second->x + 40, second->y + 24 + 30)) << "below the last row";

  RemoveTreaty(given);
  screen->HandleEvent(Tick().get());
  EXPECT_EQ(screen->tradeList->GetCount(), 1u) << "an ended agreement leaves at the next event";
  RemoveTreaty(inactive);
  // Emptied so that the check below sees only what the second command sends, not the merge request
  // from before.
  sink.events.clear();
  player->ExecuteMenuCommand(26, 0);
  EXPECT_TRUE(sink.events.empty()) << "a command on an agreement gone does nothing";
}

}  // namespace
