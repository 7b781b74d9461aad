// Arrivals in the running program, as a player sees them: in the 1936 game as Germany (a data
// copy that gives Germany a transport group from Berlin's air base with an airborne corps
// aboard, under way on an airborne assault), the player orders a corps into a neighbouring
// province with two clicks.
// The corps arrives and the log says so; the transport group flies to its target of itself,
// the corps aboard jumps there with no click, and the log tells of that arrival too.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CorpsInView.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "rules/UnitServer.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/MessageLogLines.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int kBase = 210;    // Berlin's air base
constexpr int kStart = 211;   // beside it: where the group stands, under way on its assault
constexpr int kTarget = 552;  // a German province in the west, where nobody stands
constexpr int kGroup = 920;
constexpr int kAirborneCorps = 921;
// The log's titles of the two arrivals.
constexpr char kArmyArrived[] = "Report armyarrive";
constexpr char kAirArrived[] = "Report airarrive";

// The transport group's block, the airborne corps's inside it, in Germany's id types.
std::string TransportGroup(int groupType, int wingType, int corpsType, int divisionType) {
  std::ostringstream out;
  out << "  airunit =\n  { id          = { type = " << groupType << " id = " << kGroup << " }\n"
      << "    name        = \"Transport Group\"\n    location    = " << kStart << "\n    base        = " << kBase
      << "\n    mission     = { type = airborne_assault target = " << kTarget
      << " percentage = 0.2000 night = yes day = yes task = 1 location = " << kStart << " }\n"
      << "    date        = { year = 0 month = january day = 0 hour = 0 }\n"
      << "    development = no\n    morale      = 0.0000\n"
      << "    division =\n    { id                  = { type = " << wingType << " id = " << kGroup * 3 << " }\n"
      << "      name                = \"1st Transport Wing\"\n      model               = 0\n"
      << "      type                = transport_plane\n      location            = " << kStart << "\n"
      << "      strength            = 100.0000\n      country             = \"GER\"\n"
      << "      organisation        = 30.0000\n      morale              = 30.0000\n    }\n"
      << "    landunit =\n    { id          = { type = " << corpsType << " id = " << kAirborneCorps << " }\n"
      << "      name        = \"Airborne Corps\"\n      location    = 0\n"
      << "      mission     = { type = none target = 0 percentage = 0.2500 night = no day = yes }\n"
      << "      date        = { year = 0 month = january day = 0 hour = 0 }\n"
      << "      development = no\n      morale      = 0.0000\n"
      << "      division =\n      { id                  = { type = " << divisionType << " id = " << kAirborneCorps * 3
      << " }\n        name                = \"1st Airborne Division\"\n        model               = 0\n"
      << "        type                = paratrooper\n        location            = 0\n"
      << "        strength            = 100.0000\n        country             = \"GER\"\n"
      << "        organisation        = 30.0000\n        morale              = 30.0000\n      }\n"
      << "      dig_in      = 0.0000\n      attack      = { year = 0 month = january day = 0 hour = 0 }\n    }\n"
      << "  }\n";
  return out.str();
}

std::string GermanyWithAirborneForce() {
  std::string text = qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "GER.inc");
  const size_t corps = text.find("landunit =");
  const size_t group = text.find("airunit =");
  if (corps == std::string::npos || group == std::string::npos) return text;
  const std::string force = TransportGroup(qortest::IdTypeAfter(text, group),
                                           qortest::IdTypeAfter(text, text.find("division =", group)),
                                           qortest::IdTypeAfter(text, corps),
                                           qortest::IdTypeAfter(text, text.find("division =", corps)));
  const size_t close = text.rfind('}');
  if (close != std::string::npos) text.insert(close, force);
  return text;
}

Unit* UnitNumbered(int number) {
  for (auto* n = TheLocalPlayer ? TheLocalPlayer->GetCountry()->units.GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value && static_cast<int>(n->value->GetTypedId()->id) == number) return n->value;
  return nullptr;
}

// A German corps in view and a German neighbour it may walk to, its army point on screen.
struct Move {
  qortest::CorpsInView corps;
  MapPoint to{};
};
Move ChooseMove() {
  Move move;
  for (const qortest::CorpsInView& c : qortest::FindCorpsInView(*LocalPlayerCountry(), [](Unit& unit, const Province& next) {
         MapPoint s{};
         const GamePoint at = next.army_point;
         return next.controller == LocalPlayerCountry() && unit.CanReach(next.GetId()) &&
                static_cast<int>(next.GetId()) != kTarget && TheMap->MapToScreen(at.x, at.y, &s) &&
                qortest::InMapArea(s.x, s.y) && TheMap->GetProvinceAt(at.x, at.y) == next.GetId();
       })) {
    const GamePoint at = GetProvince(c.neighbour)->army_point;
    TheMap->MapToScreen(at.x, at.y, &move.to);
    move.corps = c;
    return move;
  }
  return move;
}

TEST(AirborneDropProgram, ArrivalsAreLoggedAndTheAssaultJumpsOverItsTargetUnasked) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  GameHarness game(qortest::FreshDir());
  std::ofstream(qortest::PrivateDataFile(game.root(), "scenarios/1936/GER.inc"), std::ios::binary)
      << GermanyWithAirborneForce();
  game.manualClock = true;
  qortest::StartAsGermany start(true);
  enum class Step { Starting, Scroll, Select, Running, Done } step = Step::Starting;
  int waited = 0, popups = 0;
  size_t linesBefore = 0;
  Move move;
  Unit* group = nullptr;
  Unit* airborne = nullptr;
  bool aboardAtStart = false, selected = false, corpsArrived = false, dropped = false;
  std::string corpsName;
  std::string armyLine, airLine;
  const auto finish = [&] {
    step = Step::Done;
    GameHarness::PushQuit();
  };
  const auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting: {
        game.ticks.Tick(2);
        if (!start.Step()) return;
        group = UnitNumbered(kGroup);
        airborne = UnitNumbered(kAirborneCorps);
        if (!group || !airborne) {
          ADD_FAILURE() << "the data copy's transport group is not in the game";
          return finish();
        }
        aboardAtStart = airborne->GetCarrier() == group && airborne->location == 0 &&
                        group->mission.type == MISSION_AIRBORNE_ASSAULT;
        linesBefore = TheMessageLogWindow ? TheMessageLogWindow->entries.size() : 0;
        const GamePoint at = GetProvince(kBase)->army_point;
        ASSERT_TRUE(GameHarness::ClickMinimapAt(at.x, at.y));
        return next(Step::Scroll);
      }
      case Step::Scroll:
        game.ticks.Tick(2);
        if (waited < 6) return;
        move = ChooseMove();
        if (!move.corps.unit) {
          ADD_FAILURE() << "no German corps in view with a German neighbour to walk to";
          return finish();
        }
        corpsName = move.corps.unit->GetName();
        if (!qortest::ClickFigure(*move.corps.unit)) {
          ADD_FAILURE() << "the corps's figure is not in view";
          return finish();
        }
        return next(Step::Select);
      case Step::Select:
        game.ticks.Tick(2);
        if (waited < 6) return;
        selected = TheLocalPlayer->selectedUnits->Contains(move.corps.unit);
        if (!selected) return finish();
        GameHarness::MovePointer(move.to.x, move.to.y);
        GameHarness::PushMouseButton(move.to.x, move.to.y, true, SDL_BUTTON_RIGHT);
        GameHarness::PushMouseButton(move.to.x, move.to.y, false, SDL_BUTTON_RIGHT);
        return next(Step::Running);
      case Step::Running: {
        if (qortest::AnswerOpenEventPopup(popups)) return;
        if (qortest::CloseTopMessageBox()) return;
        corpsArrived = corpsArrived || (move.corps.unit->location == move.corps.neighbour && !move.corps.unit->IsMoving());
        dropped = dropped || (airborne->location == static_cast<uint32_t>(kTarget) && airborne->GetCarrier() == nullptr);
        if (armyLine.empty()) armyLine = qortest::LastLogLineWith(linesBefore, kArmyArrived);
        if (airLine.empty()) airLine = qortest::LastLogLineWith(linesBefore, kAirArrived);
        if (corpsArrived && dropped && !armyLine.empty() && !airLine.empty()) {
          int w = 0, h = 0;
          const auto pixels = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "arrivals_logged.png", pixels, w, h));
          return finish();
        }
        if (waited > 10 * 24) {
          ADD_FAILURE() << "ten days on: corps " << (corpsArrived ? "arrived" : "not arrived") << ", airborne corps in "
                        << airborne->location << (airborne->GetCarrier() ? " aboard" : "");
          return finish();
        }
        // One game hour a frame at any speed.
        game.ticks.Tick(500);
        return;
      }
      case Step::Done:
        return;
    }
  };
  EXPECT_EQ(game.Run("WINDOWED", 20000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  EXPECT_TRUE(aboardAtStart) << "the airborne corps starts aboard the group on its assault";
  ASSERT_TRUE(selected) << "a left click on the corps selects it";
  EXPECT_TRUE(corpsArrived) << "the corps walks into the neighbouring province";
  EXPECT_TRUE(dropped) << "the airborne corps jumps over the target with no click";
  EXPECT_NE(armyLine.find(corpsName), std::string::npos)
      << "the log names the arrived corps: " << armyLine;
  EXPECT_NE(airLine.find("Transport Group"), std::string::npos) << "the log names the transport group: " << airLine;
}

}  // namespace
