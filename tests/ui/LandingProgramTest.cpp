// A landing in the running program, as a player orders it: in the 1936 game as Germany, at
// war with Poland from the first day (a data copy, which also gives Germany a corps on the
// Baltic coast and a transport fleet off it), the corps boards the fleet with a right click on
// it; ordered onto a Polish beach while aboard it is refused, and once the console's "tech" has
// given Germany the marine infantry of 1938, which allows amphibious assaults, the same order
// is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CorpsInView.h"
#include "country/Country.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/OpenEventPopup.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

constexpr int kCoast = 209;     // a German port on the Baltic
constexpr int kSea = 1982;      // the sea off it
constexpr int kBeach = 1364;    // a Polish beach on that sea
constexpr int kCorps = 910;
constexpr int kFleet = 911;
constexpr uint32_t kAssaultTech = 1100;  // marine infantry 1938

// Three transports in the sea, numbered in Germany's own id types of fleets and ships.
std::string TransportFleet(int unitType, int shipType) {
  std::ostringstream out;
  out << "  navalunit =\n  { id          = { type = " << unitType << " id = " << kFleet << " }\n"
      << "    name        = \"Baltic Transports\"\n    location    = " << kSea << "\n    base        = 584\n"
      << "    mission     = { type = none target = 0 percentage = 0.2500 night = no day = yes }\n"
      << "    date        = { year = 0 month = january day = 0 hour = 0 }\n"
      << "    development = no\n    morale      = 0.0000\n";
  for (int k = 0; k < 3; ++k)
    out << "    division =\n    { id                         = { type = " << shipType << " id = " << kFleet * 3 + k
        << " }\n      name                       = \"Transport " << k + 1 << "\"\n"
        << "      model                      = 0\n      type                       = transport\n"
        << "      location                   = " << kSea << "\n      strength                   = 100.0000\n"
        << "      country                    = \"GER\"\n      organisation               = 30.0000\n"
        << "      morale                     = 30.0000\n    }\n";
  out << "  }\n";
  return out.str();
}

std::string GermanyWithLandingForce() {
  std::string text = qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "GER.inc");
  const size_t corps = text.find("landunit =");
  const size_t fleet = text.find("navalunit =");
  if (corps == std::string::npos || fleet == std::string::npos) return text;
  const int corpsType = qortest::IdTypeAfter(text, corps);
  const int divisionType = qortest::IdTypeAfter(text, text.find("division =", corps));
  const int fleetType = qortest::IdTypeAfter(text, fleet);
  const int shipType = qortest::IdTypeAfter(text, text.find("division =", fleet));
  const std::string force = qortest::GarrisonCorps("GER", corpsType, divisionType, kCorps, kCoast) +
                            TransportFleet(fleetType, shipType);
  const size_t close = text.rfind('}');
  if (close != std::string::npos) text.insert(close, force);
  return text;
}

Unit* UnitNumbered(int number) {
  for (auto* n = TheLocalPlayer ? TheLocalPlayer->GetCountry()->units.GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value && static_cast<int>(n->value->GetTypedId()->id) == number) return n->value;
  return nullptr;
}

// The province's army point on screen, once the map is centred on it.
bool ScreenPointOf(uint32_t province, MapPoint* at) {
  const GamePoint p = GetProvince(province)->army_point;
  return TheMap->MapToScreen(p.x, p.y, at) && qortest::InMapArea(at->x, at->y) &&
         TheMap->GetProvinceAt(p.x, p.y) == province;
}

void RightClickAt(int x, int y) {
  GameHarness::MovePointer(x, y);
  GameHarness::PushMouseButton(x, y, true, SDL_BUTTON_RIGHT);
  GameHarness::PushMouseButton(x, y, false, SDL_BUTTON_RIGHT);
}

TEST(LandingProgram, AnArmyAboardMayLandOnAnEnemyBeachOnlyOnceAssaultsAreAllowed) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  GameHarness game(qortest::FreshDir());
  ASSERT_TRUE(qortest::WriteScenarioWithWar(game.root(), "GER", "POL"));
  std::ofstream(qortest::PrivateDataFile(game.root(), "scenarios/1936/GER.inc"), std::ios::binary)
      << GermanyWithLandingForce();
  game.manualClock = true;
  qortest::StartAsGermany start(true);
  enum class Step { Starting, Select, Board, Boarding, Refused, Console, Typed, Allowed, Done } step = Step::Starting;
  int waited = 0, popups = 0;
  Unit* corps = nullptr;
  Unit* fleet = nullptr;
  MapPoint beach{};
  bool selected = false, aboard = false, beachNext = false, refused = false, allowedBefore = true;
  bool allowedAfter = false, taken = false;
  const auto finish = [&] {
    step = Step::Done;
    GameHarness::PushQuit();
  };
  const auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  // The order was taken: the order dialog opened, or the corps has the beach for its target.
  const auto orderTaken = [&] {
    return TheLocalPlayer->orderDialog != nullptr || corps->mission.target == static_cast<uint32_t>(kBeach);
  };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting: {
        game.ticks.Tick(2);
        if (!start.Step()) return;
        corps = UnitNumbered(kCorps);
        fleet = UnitNumbered(kFleet);
        if (!corps || !fleet || corps->location != static_cast<uint32_t>(kCoast) ||
            fleet->location != static_cast<uint32_t>(kSea)) {
          ADD_FAILURE() << "the data copy's corps and fleet are not where it put them";
          return finish();
        }
        allowedBefore = TheLocalPlayer->GetCountry()->enabled_tasks[MISSION_AMPHIBIOUS_ASSAULT] != 0;
        ASSERT_TRUE(qortest::CentreOnFigure(*corps));
        return next(Step::Select);
      }
      case Step::Select: {
        game.ticks.Tick(2);
        if (waited < 6) return;
        if (!qortest::ClickFigure(*corps)) {
          ADD_FAILURE() << "the corps's figure is not in view";
          return finish();
        }
        return next(Step::Board);
      }
      case Step::Board: {
        game.ticks.Tick(2);
        if (waited < 6) return;
        selected = TheLocalPlayer->selectedUnits->Contains(corps);
        int x = 0, y = 0;
        if (!selected || !qortest::ClickPointOf(*fleet, &x, &y)) {
          ADD_FAILURE() << (selected ? "the fleet's figure is not in view" : "the corps is not selected");
          return finish();
        }
        RightClickAt(x, y);
        return next(Step::Boarding);
      }
      case Step::Boarding:
        if (qortest::AnswerOpenEventPopup(popups)) return;
        if (qortest::CloseTopMessageBox()) return;
        if (corps->location != 0 || corps->GetCarrier() != fleet) {
          if (waited > 2000) {
            ADD_FAILURE() << "the corps did not board the fleet; it stands in " << corps->location;
            return finish();
          }
          game.ticks.Tick(500);
          return;
        }
        aboard = true;
        if (waited < 1000) {
          waited = 1000;
          const GamePoint at = GetProvince(kBeach)->army_point;
          ASSERT_TRUE(GameHarness::ClickMinimapAt(at.x, at.y));
        }
        game.ticks.Tick(2);
        if (waited < 1006) return;
        beachNext = fleet->GetProvince() && fleet->GetProvince()->IsAdjacentTo(kBeach);
        if (!ScreenPointOf(kBeach, &beach)) {
          ADD_FAILURE() << "the beach is not in view";
          return finish();
        }
        RightClickAt(beach.x, beach.y);
        return next(Step::Refused);
      case Step::Refused:
        game.ticks.Tick(2);
        if (waited < 8) return;
        refused = !orderTaken();
        GameHarness::PressKey(SDLK_F12);
        return next(Step::Console);
      case Step::Console:
        game.ticks.Tick(2);
        if (waited < 12) return;
        GameHarness::TypeText(("tech " + std::to_string(kAssaultTech)).c_str());
        GameHarness::PressKey(SDLK_RETURN);
        return next(Step::Typed);
      case Step::Typed:
        game.ticks.Tick(20);
        if (qortest::AnswerOpenEventPopup(popups)) return;
        if (qortest::CloseTopMessageBox()) return;
        if (TheLocalPlayer->GetCountry()->enabled_tasks[MISSION_AMPHIBIOUS_ASSAULT] == 0) {
          if (waited > 600) {
            ADD_FAILURE() << "the technology did not allow amphibious assaults";
            return finish();
          }
          return;
        }
        allowedAfter = true;
        return next(Step::Allowed);
      case Step::Allowed:
        game.ticks.Tick(2);
        if (waited == 6) {
          if (!ScreenPointOf(kBeach, &beach)) {
            ADD_FAILURE() << "the beach is not in view";
            return finish();
          }
          RightClickAt(beach.x, beach.y);
        }
        if (waited < 16) return;
        taken = orderTaken();
        return finish();
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 20000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  EXPECT_FALSE(allowedBefore) << "Germany may not make amphibious assaults in 1936";
  EXPECT_TRUE(selected) << "a click on the corps selects it";
  ASSERT_TRUE(aboard) << "a right click on the fleet takes the corps aboard";
  EXPECT_TRUE(beachNext) << "the beach lies on the fleet's sea";
  EXPECT_TRUE(refused) << "the enemy beach is refused before assaults are allowed";
  EXPECT_TRUE(allowedAfter);
  EXPECT_TRUE(taken) << "once they are, the order is taken";
}

}  // namespace
