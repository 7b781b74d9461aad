// The production screen in a running game, through input only: the 1936 scenario as
// Germany, the top bar's production button, the economy sliders, the queue's priority
// buttons, and the same scenario with the rules' production switch off. Screenshots under
// the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GameDate.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Slider.h"
#include "engine/WidgetList.h"
#include "events/GameClock.h"
#include "rules/Development.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/InterfaceButton.h"
#include "ui/PlayerCountry.h"
#include "ui/economy/ProductionQueueEntry.h"
#include "ui/economy/ProductionScreen.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;
using Rgb = qortest::PixelRgb;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int32_t kProductionButton = 3, kMapButton = 44;
// The sample's flat colours: the screen's background, a plate's disabled frame, the overlay.
const Rgb kBackground{58, 66, 60}, kPlateDisabled{150, 150, 146}, kOverlay{90, 40, 40};

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* Germany() { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag("GER"))); }

ProductionScreen* Screen() {
  return LocalPlayerCountry ? dynamic_cast<ProductionScreen*>(LocalPlayerCountry->panels[14].get()) : nullptr;
}

void ClickCentre(Drawable& d) {
  const Point at = d.GetPosition();
  GameHarness::MovePointer(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
  GameHarness::Click(at.x + d.GetWidth() / 2, at.y + d.GetHeight() / 2);
}

void ClickTopBar(int32_t id) {
  InterfaceButton* button = LocalPlayerCountry ? LocalPlayerCountry->buttons->GetButton(id) : nullptr;
  ASSERT_NE(button, nullptr);
  ClickCentre(*button);
}

std::vector<uint16_t> Shot(const char* name, int* w) {
  int h = 0;
  std::vector<uint16_t> shot = GameHarness::BackBuffer(w, &h);
  EXPECT_TRUE(qortest::WritePng565(kShotDir / name, shot, *w, h)) << name;
  return shot;
}

// Steps run one after another; a step answering false is asked again on a later pass. The
// clock runs a little each pass, more while a step waits for the date.
struct Steps {
  std::vector<std::function<bool()>> list;
  size_t next = 0;
  int waited = 0;
  int Run(GameHarness& game, qortest::StartAsGermany& start, int maxPasses = 9000) {
    int eventFrames = 0;
    game.everyPass = [&] {
      game.ticks.Tick(2);
      if (!start.Step()) return;
      if (qortest::AnswerOpenEventPopup(eventFrames)) return;
      if (++waited < 8) return;
      if (next >= list.size()) {
        GameHarness::PushQuit();
        return;
      }
      if (list[next]()) {
        ++next;
        waited = 0;
      } else {
        waited = 6;
      }
    };
    return game.Run("", maxPasses);
  }
};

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
  Steps steps;
  float before[kShareSliders] = {}, after[kShareSliders] = {};
  GameDate left;
  TypedId guardId;
  int shotWidth = 0;
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(LocalPlayerCountry->currentPanel, 14) << "the production button shows the production screen";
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
    ClickCentre(*screen->sliders[0]->increaseButton);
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
    ClickTopBar(kMapButton);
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
    ClickTopBar(kProductionButton);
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
      ClickCentre(*entry->priorityTop);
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
  game.manualClock = true;
  auto start = qortest::StartAsGermany::InScenario("1936 no production");
  Steps steps;
  steps.list.push_back([&] {
    ClickTopBar(kProductionButton);
    return true;
  });
  steps.list.push_back([&] {
    EXPECT_EQ(LocalPlayerCountry->currentPanel, 14) << "the convoys keep the screen open";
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

}  // namespace
