// Strategic redeployment in the running program, as a player meets it: in the 1936 game as
// Germany (a data copy with a garrison corps near Berlin), the garrison ordered to a far German
// province is refused with "NOSTRATREDEP"; once the console's "tech" has given Germany the
// motorised infantry of 1939, which allows it, the same order opens the order dialog, 's' and
// Enter send the garrison by rail, and its divisions stand in the far province once the
// redeployment's days have passed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/CorpsInView.h"
#include "country/Country.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/MessageBoxes.h"
#include "support/OpenEventPopup.h"
#include "support/Screenshot.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "engine/GenericButton.h"
#include "ui/GameMessagePopup.h"
#include "ui/MoveOrderDialog.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::GameHarness;

const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int kGarrisonProvince = 209;  // beside Berlin, no other unit stands there
constexpr int kGarrisonCorps = 900;
constexpr uint32_t kRedeploymentTech = 1070;  // motorised infantry 1939

// Germany's scenario file with one more corps, of garrison divisions.
std::string GermanyWithGarrison() {
  std::string text = qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "GER.inc");
  const size_t corps = text.find("landunit =");
  const int unitType = corps == std::string::npos ? 0 : qortest::IdTypeAfter(text, corps);
  const size_t division = corps == std::string::npos ? std::string::npos : text.find("division =", corps);
  const int divisionType = division == std::string::npos ? 0 : qortest::IdTypeAfter(text, division);
  std::string garrison = qortest::GarrisonCorps("GER", unitType, divisionType, kGarrisonCorps, kGarrisonProvince);
  for (size_t at = garrison.find("type                = infantry"); at != std::string::npos;
       at = garrison.find("type                = infantry", at))
    garrison.replace(at, std::string("type                = infantry").size(), "type                = garrison");
  const size_t close = text.rfind('}');
  if (close != std::string::npos) text.insert(close, garrison);
  return text;
}

Unit* Garrison() {
  Province* p = GetProvince(kGarrisonProvince);
  for (auto* n = p && p->GetUnits() ? p->GetUnits()->GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value && n->value->HasGarrison()) return n->value;
  return nullptr;
}

// A garrison division of Germany's in the province.
bool GarrisonStandsIn(uint32_t province) {
  Province* p = GetProvince(province);
  for (auto* n = p && p->GetUnits() ? p->GetUnits()->GetHead() : nullptr; n; n = n->next)
    if (!n->deleted && n->value && n->value->owner == LocalPlayerCountry() && n->value->HasGarrison()) return true;
  return false;
}

// A German province far from the garrison (no neighbour of it) whose army point shows on
// screen once the map is centred on it, which the garrison could reach by rail.
uint32_t ChooseFarProvince(Unit& garrison) {
  const Province* from = garrison.GetProvince();
  for (const ListNode<uint32_t>* n = TheLocalPlayer->GetCountry()->controlled_provinces.GetHead(); n; n = n->next) {
    Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (!p || !p->IsLand() || p == from || from->IsAdjacentTo(static_cast<int32_t>(p->GetId()))) continue;
    if (p->GetUnits() && !p->GetUnits()->IsEmpty()) continue;
    if (garrison.HasRedeploymentPath(p->GetId())) return p->GetId();
  }
  return 0;
}

// The province's army point on screen, once the map is centred on it.
bool ScreenPointOf(uint32_t province, MapPoint* at) {
  const GamePoint p = GetProvince(province)->army_point;
  return TheMap->MapToScreen(p.x, p.y, at) && qortest::InMapArea(at->x, at->y) &&
         TheMap->GetProvinceAt(p.x, p.y) == province;
}

TEST(RedeploymentProgram, AGarrisonGoesByRailOnlyOnceTheTechnologyAllowsIt) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg")) GTEST_SKIP() << "no sample data";
  GameHarness game(qortest::FreshDir());
  std::ofstream(qortest::PrivateDataFile(game.root(), "scenarios/1936/GER.inc"), std::ios::binary)
      << GermanyWithGarrison();
  game.manualClock = true;
  // The weeks of the journey are watched in the model alone: undrawn, without the pauses.
  game.pausePasses = false;
  qortest::StartAsGermany start(true);
  enum class Step {
    Starting, Select, Selected, Refused, Closed, Console, Typed, Allowed, Dialog, Chosen, Sent, Done
  } step = Step::Starting;
  int waited = 0, popups = 0;
  uint32_t far = 0;
  MapPoint target{};
  Unit* garrison = nullptr;
  bool refused = false, noMarch = false, allowedBefore = true, allowedAfter = false;
  bool dialogOpened = false, redeployOffered = false, gone = false, arrived = false;
  GameDate sent{};
  int32_t days = 0;  // the redeployment's, as Germany reckons them when it is ordered
  GameDate lastSeen{};
  const auto finish = [&] {
    step = Step::Done;
    GameHarness::PushQuit();
  };
  const auto next = [&](Step s) {
    step = s;
    waited = 0;
  };
  // Centres the map on the province and right-clicks it once it is drawn there.
  const auto orderTo = [&](uint32_t province) {
    if (!ScreenPointOf(province, &target)) return false;
    GameHarness::MovePointer(target.x, target.y);
    GameHarness::PushMouseButton(target.x, target.y, true, SDL_BUTTON_RIGHT);
    GameHarness::PushMouseButton(target.x, target.y, false, SDL_BUTTON_RIGHT);
    return true;
  };
  // A box or pop-up that opens meanwhile is drawn, as it lays itself out when drawn.
  game.drawFrame = [&] {
    return step != Step::Sent || qortest::TopMessageBox() != nullptr || qortest::OpenEventPopup() != nullptr;
  };
  game.everyPass = [&] {
    ++waited;
    switch (step) {
      case Step::Starting: {
        game.ticks.Tick(2);
        if (!start.Step()) return;
        garrison = Garrison();
        if (!garrison) {
          ADD_FAILURE() << "the data copy's garrison is not in " << kGarrisonProvince;
          return finish();
        }
        allowedBefore = TheLocalPlayer->GetCountry()->enabled_tasks[MISSION_STRAT_REDEPLOY] != 0;
        ASSERT_TRUE(qortest::CentreOnFigure(*garrison));
        return next(Step::Select);
      }
      case Step::Select: {
        game.ticks.Tick(2);
        if (waited < 6) return;
        if (!qortest::ClickFigure(*garrison)) {
          ADD_FAILURE() << "the garrison's figure is not in view";
          return finish();
        }
        return next(Step::Selected);
      }
      case Step::Selected: {
        game.ticks.Tick(2);
        if (waited < 6) return;
        if (!TheLocalPlayer->selectedUnits->Contains(garrison)) {
          ADD_FAILURE() << "a click on the garrison selects it";
          return finish();
        }
        far = ChooseFarProvince(*garrison);
        if (!far) {
          ADD_FAILURE() << "no far German province to send the garrison to";
          return finish();
        }
        const GamePoint at = GetProvince(far)->army_point;
        ASSERT_TRUE(GameHarness::ClickMinimapAt(at.x, at.y));
        return next(Step::Refused);
      }
      case Step::Refused:
        game.ticks.Tick(2);
        if (waited == 6) {
          TheLocalPlayer->lastOrderRefusal = nullptr;
          if (!orderTo(far)) {
            ADD_FAILURE() << "the far province is not in view";
            return finish();
          }
        }
        if (waited < 14) return;
        refused = TheLocalPlayer->lastOrderRefusal &&
                  std::string(TheLocalPlayer->lastOrderRefusal) == "NOSTRATREDEP";
        noMarch = !garrison->IsMoving() && TheLocalPlayer->orderDialog == nullptr;
        // The refusal's box is closed as a player closes it.
        GameHarness::PressKey(SDLK_RETURN);
        return next(Step::Closed);
      case Step::Closed:
        game.ticks.Tick(2);
        if (waited < 6) return;
        GameHarness::PressKey(SDLK_F12);
        return next(Step::Console);
      case Step::Console:
        game.ticks.Tick(2);
        if (waited < 12) return;
        GameHarness::TypeText(("tech " + std::to_string(kRedeploymentTech)).c_str());
        GameHarness::PressKey(SDLK_RETURN);
        return next(Step::Typed);
      case Step::Typed:
        // The technology's command runs with the clock.
        game.ticks.Tick(20);
        if (qortest::AnswerOpenEventPopup(popups)) return;
        qortest::CloseTopMessageBox();
        if (TheLocalPlayer->GetCountry()->enabled_tasks[MISSION_STRAT_REDEPLOY] == 0) {
          if (waited > 600) {
            ADD_FAILURE() << "the technology did not allow strategic redeployment";
            return finish();
          }
          return;
        }
        allowedAfter = true;
        return next(Step::Allowed);
      case Step::Allowed:
        game.ticks.Tick(2);
        if (waited == 10 && !orderTo(far)) {
          ADD_FAILURE() << "the far province is not in view";
          return finish();
        }
        if (waited < 20) return;
        dialogOpened = TheLocalPlayer->orderDialog != nullptr;
        if (!dialogOpened) return finish();
        return next(Step::Dialog);
      case Step::Dialog:
        game.ticks.Tick(2);
        if (waited < 4) return;
        GameHarness::PressKey(SDLK_s);
        return next(Step::Chosen);
      case Step::Chosen: {
        game.ticks.Tick(2);
        if (waited < 4) return;
        MoveOrderDialog* dialog = TheLocalPlayer->orderDialog;
        redeployOffered = dialog && dialog->GetMission() == MISSION_STRAT_REDEPLOY;
        if (!dialog) return finish();
        days = TheLocalPlayer->GetCountry()->GetRedeployTime(garrison, far);
        {
          int w = 0, h = 0;
          const auto pixels = GameHarness::BackBuffer(&w, &h);
          EXPECT_TRUE(qortest::WritePng565(kShotDir / "redeployment_chosen.png", pixels, w, h));
        }
        // OK where the dialog shows it.
        const Point ok = dialog->ok->GetPosition();
        GameHarness::MovePointer(ok.x + dialog->ok->GetWidth() / 2, ok.y + dialog->ok->GetHeight() / 2);
        GameHarness::Click(ok.x + dialog->ok->GetWidth() / 2, ok.y + dialog->ok->GetHeight() / 2);
        sent = GetGameDate();
        return next(Step::Sent);
      }
      case Step::Sent: {
        if (qortest::AnswerOpenEventPopup(popups)) return;
        gone = gone || Garrison() == nullptr;
        lastSeen = GetGameDate();
        if (waited >= 20 && !gone) {
          ADD_FAILURE() << "OK did not send the garrison off";
          return finish();
        }
        // A box the journey raises (the corps left behind) is read and closed with its first
        // button; the clock stands meanwhile.
        if (MessageBoxPopup* box = qortest::TopMessageBox()) {
          game.ticks.Tick(2);
          if (waited % 8 == 0 && box->firstButton) {
            const GenericButton& ok = *box->firstButton;
            GameHarness::Click(ok.x + ok.GetWidth() / 2, ok.y + ok.GetHeight() / 2);
          }
          return;
        }
        if (GarrisonStandsIn(far)) {
          arrived = true;
          return finish();
        }
        // The days it takes, and two more for the day's deployment pass.
        if (GetGameDate().ToHours() - sent.ToHours() > (days + 2) * 24) {
          ADD_FAILURE() << "no garrison in province " << far << " " << days << " days after the order";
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
  EXPECT_EQ(game.Run("WINDOWED", 60000), 0);
  ASSERT_FALSE(start.failed()) << "the menus did not start the game";
  EXPECT_FALSE(allowedBefore) << "Germany may not redeploy strategically in 1936";
  EXPECT_TRUE(refused) << "the order is refused with NOSTRATREDEP";
  EXPECT_TRUE(noMarch) << "the refused garrison stays";
  EXPECT_TRUE(allowedAfter);
  EXPECT_TRUE(dialogOpened) << "the allowed order opens the order dialog";
  EXPECT_TRUE(redeployOffered) << "'s' chooses strategic redeployment";
  EXPECT_TRUE(gone) << "the garrison leaves by rail";
  EXPECT_TRUE(arrived) << "its divisions stand in the far province " << far << "; passes " << game.passes
                       << ", hours since the order " << (lastSeen.ToHours() - sent.ToHours()) << " of " << days * 24;
  EXPECT_GT(days, 0);
}

}  // namespace
