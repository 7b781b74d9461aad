// Diplomatic pop-ups between two programs over loopback TCP, each this test program run again
// in a role on its own copy of the sample data. The host takes Germany in the 1936 scenario,
// the client France, both through the multiplayer set-up screens. France's player offers
// Germany a non-aggression pact through his diplomacy panel and, once the week he must wait is
// over, asks for military access. Germany's screen shows both proposals as icons in the column
// at the right edge (a picture under the build tree); a click opens the pact, Enter accepts it
// and both players' diplomacy panels name the pact; a click opens the request for access and
// Escape declines it, which France's player is told in a message.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "engine/GenericButton.h"
#include "engine/MessagePopup.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "rules/RequestHelpers.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "support/DiploPopupSteps.h"
#include "support/DiplomacyPanelSteps.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/ScreenSteps.h"
#include "support/Screenshot.h"
#include "support/TestDir.h"
#include "support/TwoProgramSteps.h"
#include "ui/DiploPopup.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/ActionListItems.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/DiplomacyPanel.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"
#include "ui/diplomacy/RelationLines.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qortest::ClickCentre;
using qortest::ClickIcon;
using qortest::ClickWidget;
using qortest::FactsPath;
using qortest::GameHarness;
using qortest::IconColumn;
using qortest::Mark;
using qortest::PlaceInColumn;
using qortest::PlaceOf;
using qortest::ProposalFrom;
using qortest::RelationText;
using qortest::RoleSteps;
using qortest::RowsText;
using qortest::Squeezed;

constexpr const char* kRoleSuite = "DiploPopupTwoProgramsRole";
const fs::path kShotDir = fs::path(QOR_TEST_BINARY_DIR) / "screenshots";
constexpr int kMaxPasses = 40000;
constexpr int32_t kDiplomacyButton = 4;
// The sample's icon face, under neither the flag nor the strip.
const qortest::PixelRgb kIconFace{40, 52, 70};

// The line both panels show for the pact, in either order of the two countries.
bool NamesThePact(const DiplomacyPanel& panel) {
  const std::string lines = Squeezed(RelationText(panel));
  const char* ger = qortest::CountryByTag("GER")->GetName();
  const char* fra = qortest::CountryByTag("FRA")->GetName();
  for (const auto& names : {std::vector<const char*>{ger, fra}, std::vector<const char*>{fra, ger}})
    if (lines.find(Squeezed(FormatCheckedArgs(GetText("DIP_NON_AGGRESSION"), {names[0], names[1]}))) !=
        std::string::npos)
      return true;
  return false;
}

// What the picture shows at the kth icon's place: the icon's face beside and below the flag,
// and the kind strip's colour right of it.
bool FaceAt(const std::vector<uint16_t>& shot, int w, int k) {
  const qortest::IconPlace at = PlaceInColumn(w, k);
  return qortest::Near(qortest::PixelAt(shot, w, at.x + 3, at.y + 12), kIconFace) &&
         qortest::Near(qortest::PixelAt(shot, w, at.x + 20, at.y + 23), kIconFace);
}
qortest::PixelRgb StripAt(const std::vector<uint16_t>& shot, int w, int k) {
  const qortest::IconPlace at = PlaceInColumn(w, k);
  return qortest::PixelAt(shot, w, at.x + 39, at.y + 12);
}
// The pact's strip is green, the access request's purple.
bool GreenStrip(qortest::PixelRgb c) { return c.g > c.r + 20 && c.g > c.b + 20; }
bool PurpleStrip(qortest::PixelRgb c) { return c.r > c.g + 20 && c.b > c.g + 20; }

// ---- Germany, on the host.

uint32_t france() { return FindCountryByTag("FRA"); }

// A click on an icon may land on a box of the computer's that came up meanwhile, and the
// column moves when the computer's proposals come and go: France's icon is clicked again
// where it stands now.
template <class Kind>
void ClickAgainIfStillAnIcon(const RoleSteps& steps, int w) {
  if (steps.waited % 120 != 119) return;
  if (Kind* popup = ProposalFrom<Kind>(france(), true)) {
    const int k = PlaceOf(IconColumn(), popup);
    if (k >= 0) ClickIcon(w, k);
  }
}

void PlayGermany(const fs::path& dir) {
  GameHarness game(dir);
  SessionPort = 0;
  bool chose = false, started = false;
  qortest::HostGame(
      game, "Hostess", [](const ScenarioEntry& e) { return e.name == "1936" && e.folder == "scenarios"; }, "GER",
      &chose);
  game.When(qortest::BothPlayersChose, qortest::ClickStart, 10);
  qortest::AnswerGoalWindow(game, started);

  RoleSteps steps;
  std::string facts;
  int w = 0, scrolls = 0;
  int bothSeen = 0;
  steps.list.push_back([&] {
    // Both proposals wait as icons and have been drawn a few times.
    NonAggressionPopup* pact = ProposalFrom<NonAggressionPopup>(france(), true);
    MilitaryAccessPopup* access = ProposalFrom<MilitaryAccessPopup>(france(), true);
    bothSeen = pact && access ? bothSeen + 1 : 0;
    if (bothSeen < 3) return false;
    Mark("two icons");
    const std::vector<DiploPopup*> icons = IconColumn();
    const int p = PlaceOf(icons, pact), a = PlaceOf(icons, access);
    const auto shot = qortest::Shot(kShotDir, "diplo_popups_two_icons.png", &w);
    // Every icon at its place in the column, none left out.
    for (int k = 0; k < static_cast<int>(icons.size()); ++k) {
      const qortest::IconPlace at = PlaceInColumn(w, k);
      EXPECT_EQ(icons[static_cast<size_t>(k)]->icon->x, at.x) << "icon " << k;
      EXPECT_EQ(icons[static_cast<size_t>(k)]->icon->y, at.y) << "icon " << k;
      EXPECT_TRUE(FaceAt(shot, w, k)) << "icon " << k << " drawn";
    }
    // France may ask again only once the pact's week is over, so the pact's icon may already
    // pulse and its strip fade into the face; the new request's strip stands steady.
    EXPECT_TRUE(PurpleStrip(StripAt(shot, w, a))) << "the access request's strip";
    EXPECT_FALSE(PurpleStrip(StripAt(shot, w, p))) << "the pact's strip is its own";
    if (pact->pulseCounter == 0) {
      EXPECT_TRUE(GreenStrip(StripAt(shot, w, p))) << "the pact's steady strip";
    }
    facts += "icons " + std::to_string(icons.size() >= 2 ? 2 : icons.size());
    ClickIcon(w, p);
    return true;
  });
  steps.list.push_back([&] {
    NonAggressionPopup* pact = ProposalFrom<NonAggressionPopup>(france(), false);
    if (!pact) return ClickAgainIfStillAnIcon<NonAggressionPopup>(steps, w), false;
    MilitaryAccessPopup* access = ProposalFrom<MilitaryAccessPopup>(france(), true);
    EXPECT_NE(access, nullptr) << "the request for access still waits";
    const auto shot = qortest::Shot(kShotDir, "diplo_popups_pact_open.png", &w);
    const std::vector<DiploPopup*> icons = IconColumn();
    EXPECT_EQ(PlaceOf(icons, pact), -1) << "an open pop-up draws no icon";
    // The column closes up: the request moves into the place the pact left, if that was above it.
    if (access) {
      const int a = PlaceOf(icons, access);
      EXPECT_EQ(access->icon->y, PlaceInColumn(w, a).y);
      EXPECT_TRUE(PurpleStrip(StripAt(shot, w, a))) << "the request's icon at place " << a;
    }
    const std::string rows = RowsText(*pact);
    EXPECT_NE(rows.find(qortest::CountryByTag("FRA")->GetName()), std::string::npos) << rows;
    EXPECT_NE(Squeezed(rows).find(Squeezed(GetText("ANSWERNAP2"))), std::string::npos) << rows;
    GameHarness::PressKey(SDLK_RETURN);
    return true;
  });
  steps.list.push_back([&] {
    // Accepted: the pop-up is gone and the pact comes into force.
    if (ProposalFrom<NonAggressionPopup>(france(), false)) return false;
    if (!TheLocalPlayer->GetCountry()->relations.HasNonAggressionPact(france())) return false;
    Mark("pact in force");
    facts += " pact 1";
    qortest::ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
    return !panel || qortest::PickCountry(*panel, "FRA", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* panel = qortest::TheDiplomacyPanel();
    if (!panel) return ADD_FAILURE() << "the diplomacy panel", true;
    EXPECT_TRUE(NamesThePact(*panel)) << RelationText(*panel);
    if (NamesThePact(*panel)) facts += " panel 1";
    qortest::Shot(kShotDir, "diplo_popups_host_panel.png", &w);
    MilitaryAccessPopup* access = ProposalFrom<MilitaryAccessPopup>(france(), true);
    if (!access) return ADD_FAILURE() << "the request for access waits", true;
    ClickIcon(w, PlaceOf(IconColumn(), access));
    return true;
  });
  steps.list.push_back([&] {
    MilitaryAccessPopup* access = ProposalFrom<MilitaryAccessPopup>(france(), false);
    if (!access) return ClickAgainIfStillAnIcon<MilitaryAccessPopup>(steps, w), false;
    qortest::Shot(kShotDir, "diplo_popups_access_open.png", &w);
    const std::string rows = RowsText(*access);
    EXPECT_NE(Squeezed(rows).find(Squeezed(GetText("AOW_MILACC2"))), std::string::npos) << rows;
    GameHarness::PressKey(SDLK_ESCAPE);
    return true;
  });
  steps.list.push_back([&] {
    if (ProposalFrom<MilitaryAccessPopup>(france(), false)) return false;
    Mark("access declined");
    EXPECT_FALSE(qortest::CountryByTag("FRA")->relations.HasAccess(FindCountryByTag("GER"))) << "declined";
    facts += " declined 1";
    return true;
  });
  // The host stays until France's player has read the answer and left.
  steps.list.push_back(qortest::HostStaysForTheClient(game));
  steps.Play(game, kMaxPasses);
  EXPECT_TRUE(chose);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// ---- France, on the client.

void PlayFrance(const fs::path& dir, const fs::path& hostLog) {
  GameHarness game(dir);
  bool started = false;
  qortest::JoinGame(game, "Guest", hostLog, "FRA");
  qortest::AnswerGoalWindow(game, started);

  RoleSteps steps;
  std::string facts;
  int w = 0, scrolls = 0;
  bool refused = false;
  // The refusal of access comes as a message in a box: its title and Germany's name.
  steps.read = [&refused](const std::string& rows) {
    const std::string seen = Squeezed(rows);
    if (seen.find(Squeezed(GetText("DECMILUS_SETUP"))) != std::string::npos &&
        seen.find(Squeezed(qortest::CountryByTag("GER")->GetName())) != std::string::npos)
      refused = true;
  };
  const auto panel = [] { return qortest::TheDiplomacyPanel(); };
  // Sends the action of the row once it can be sent: the row, then the panel's send button.
  const auto send = [&](uint32_t action, const char* what) {
    steps.list.push_back([&, action] {
      DiplomacyPanel* p = panel();
      if (!p) return ADD_FAILURE() << "the diplomacy panel", true;
      DiplomaticActionItem* row = qortest::ShownActionRow(*p, action, scrolls);
      if (!row || !row->enabled) return false;
      ClickWidget(*row);
      return true;
    });
    steps.list.push_back([&, action, what] {
      DiplomacyPanel* p = panel();
      if (!p || !p->actionPanel || p->actionPanel->action != action) return false;
      Mark(what);
      ClickCentre(*p->sendButton);
      return true;
    });
  };
  steps.list.push_back([&] {
    qortest::ClickTopBar(kDiplomacyButton);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* p = panel();
    return !p || qortest::PickCountry(*p, "GER", scrolls);
  });
  send(DIP_OFFER_NON_AGGRESSION, "pact offered");
  // A week must pass before France may act on Germany again: the row greys, then turns gold.
  steps.list.push_back([&] {
    DiplomacyPanel* p = panel();
    DiplomaticActionItem* row = p ? qortest::ShownActionRow(*p, DIP_ASK_FOR_MILITARY_ACCESS, scrolls) : nullptr;
    if (!row || row->enabled) return false;
    Mark("the week's wait");
    return true;
  });
  send(DIP_ASK_FOR_MILITARY_ACCESS, "access asked");
  steps.list.push_back([&] {
    if (!TheLocalPlayer->GetCountry()->relations.HasNonAggressionPact(FindCountryByTag("GER"))) return false;
    Mark("pact in force");
    facts += "pact 1";
    // The own shield, then Germany again: its lines are made anew.
    ClickCentre(*panel()->ownShield);
    return true;
  });
  steps.list.push_back([&] {
    DiplomacyPanel* p = panel();
    return !p || qortest::PickCountry(*p, "GER", scrolls);
  });
  steps.list.push_back([&] {
    DiplomacyPanel* p = panel();
    if (!p) return ADD_FAILURE() << "the diplomacy panel", true;
    EXPECT_TRUE(NamesThePact(*p)) << RelationText(*p);
    if (NamesThePact(*p)) facts += " panel 1";
    qortest::Shot(kShotDir, "diplo_popups_client_panel.png", &w);
    return true;
  });
  steps.list.push_back([&] {
    if (!refused) return false;
    Mark("refusal read");
    EXPECT_FALSE(TheLocalPlayer->GetCountry()->relations.HasAccess(FindCountryByTag("GER")));
    facts += " refused 1";
    return true;
  });
  steps.list.push_back([&] {
    GameHarness::PushQuit();
    return true;
  });
  steps.Play(game, kMaxPasses);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// Run only as a role of the test below.
TEST(DiploPopupTwoProgramsRole, Play) {
  qortest::PlayRole(PlayGermany, PlayFrance);
}

TEST(DiploPopupTwoPrograms, FranceProposesAPactAndAsksForAccessGermanyAcceptsOneAndDeclinesTheOther) {
  // Start-up with the sanitizers on a busy machine reads the map for well over ten seconds.
  const std::optional<fs::path> ran = qortest::RunBothRoles(kRoleSuite, std::chrono::seconds(600));
  if (!ran) return;
  const fs::path& base = *ran;
  EXPECT_EQ(qortest::ReadWholeFile(FactsPath(base / "host")), "icons 2 pact 1 panel 1 declined 1") << "Germany";
  EXPECT_EQ(qortest::ReadWholeFile(FactsPath(base / "client")), "pact 1 panel 1 refused 1") << "France";
}

}  // namespace
