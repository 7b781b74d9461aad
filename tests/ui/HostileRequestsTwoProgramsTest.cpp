// Two programs over loopback TCP, each this test program run again in a role on its own copy of
// the sample data: the host takes Germany in the 1936 scenario, the client England. The client
// sends what no screen of England's sends: a message that annexes Germany and a production
// order of negative manpower at no cost. The host refuses both with a line each, and neither
// program changes. Then the host sends what no honest host sends, preferences with a key no
// reader knows: the client refuses them, tells its player in a message and leaves the game
// rather than ending the program; the host's game goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "net/NetSession.h"
#include "rules/Development.h"
#include "rules/RequestHelpers.h"
#include "shell/GameSession.h"
#include "shell/ScenarioList.h"
#include "support/DiploPopupSteps.h"
#include "support/GameHarness.h"
#include "support/TwoProgramSteps.h"
#include "ui/LocalPlayer.h"

namespace {

namespace fs = std::filesystem;
using qortest::FactsPath;
using qortest::GameHarness;
using qortest::Mark;
using qortest::RoleSteps;

constexpr const char* kRoleSuite = "HostileRequestsTwoProgramsRole";
constexpr int kMaxPasses = 40000;
// The forged order's id: no other machine makes ids of this type.
const TypedId kForgedOrder(4712 + 30, 77);

uint32_t germany() { return FindCountryByTag("GER"); }
uint32_t england() { return FindCountryByTag("ENG"); }

bool HasOrder(const Country& country, const TypedId& id) {
  for (const ListNode<Development*>* n = country.developments.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && *n->value->GetTypedId() == id) return true;
  return false;
}

// ---- Germany, on the host.

void PlayGermany(const fs::path& dir) {
  GameHarness game(dir);
  SessionPort = 0;
  bool chose = false, started = false;
  qortest::HostGame(
      game, "Hostess", [](const ScenarioEntry& e) { return e.name == "1936" && e.folder == "scenarios"; },
      "GER", &chose);
  game.When(qortest::BothPlayersChose, qortest::ClickStart, 10);
  qortest::AnswerGoalWindow(game, started);

  RoleSteps steps;
  std::string facts;
  GameDate left;
  steps.list.push_back([&] {
    const std::string log = qortest::ReadWholeFile(dir / "savedebug.txt");
    const bool annexation = log.find("refused: the sender may not take the action now") != std::string::npos;
    const bool order = log.find("refused: terms that are not the country's") != std::string::npos;
    if (!annexation || !order) return false;
    Mark("both refused");
    EXPECT_NE(GetCountryByIndex(static_cast<int32_t>(germany())), nullptr) << "Germany stands";
    EXPECT_LT(CountryTable[england()]->manpower, 1e6f) << "England was not paid for its order";
    EXPECT_FALSE(HasOrder(*CountryTable[england()], kForgedOrder));
    facts += "refused 2";
    return true;
  });
  steps.list.push_back([&] {
    // Once the client has seen that nothing changed on its side.
    return !qortest::ReadWholeFile(dir.parent_path() / "client_message.txt").empty();
  });
  steps.list.push_back([&] {
    // Preferences of a computer country, sent to the client alone, with a key no reader knows.
    const uint32_t france = FindCountryByTag("FRA");
    auto* text = new AIPrefsTextEvent(TypedId(3, france), "war = 40\r\nno_preference_has_this_key = 1\r\n");
    text->Record().country = france;
    text->Record().part = 0;
    text->Record().parts = 1;
    ExecEventNetOnly(text);
    Mark("preferences sent");
    return true;
  });
  steps.list.push_back([&] {
    if (!TheNetSession || !TheNetSession->slots[1].left) return false;
    Mark("the client left");
    left = GetGameDate();
    facts += " left 1";
    return true;
  });
  steps.list.push_back([&] {
    GameDate later = left;
    later.AddDays(1);
    if (later.IsAfter(GetGameDate())) return false;
    Mark("the game went on");
    facts += " on 1";
    GameHarness::PushQuit();
    return true;
  });
  steps.Play(game, kMaxPasses);
  EXPECT_TRUE(chose);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// ---- England, on the client.

void PlayEngland(const fs::path& dir, const fs::path& hostLog) {
  GameHarness game(dir);
  bool started = false;
  qortest::JoinGame(game, "Guest", hostLog, "ENG");
  qortest::AnswerGoalWindow(game, started);

  RoleSteps steps;
  std::string facts;
  float manpower = 0.0f;
  GameDate sent;
  steps.list.push_back([&] {
    if (steps.waited < 30) return false;
    manpower = TheLocalPlayer->GetCountry()->manpower;
    sent = GetGameDate();
    // A modified client's requests: England annexes Germany, and orders a factory that pays it.
    PostEventByAuthority(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, kDiplomacyReceiverId, DIP_ANNEX_NATION,
                                             kDiplomaticProposal, england(), germany(), 0, kNullId));
    auto* order =
        new StartDevelopmentEvent(CKQEVT_START_DEVELOPMENT, kEconomyReceiverId, TypedId(3, england()),
                                  kForgedOrder, 1, 0, 0, "", 0, 0, 1, 0, 0, 0, kOrderBuilding);
    const float negative = -1e9f;
    std::memcpy(&order->Record().manpower, &negative, sizeof negative);
    PostEventByAuthority(order);
    Mark("forged requests sent");
    return true;
  });
  steps.list.push_back([&] {
    GameDate later = sent;
    later.AddDays(2);
    if (later.IsAfter(GetGameDate())) return false;
    EXPECT_NE(GetCountryByIndex(static_cast<int32_t>(germany())), nullptr) << "Germany stands here too";
    EXPECT_LT(TheLocalPlayer->GetCountry()->manpower, manpower + 1e6f);
    EXPECT_FALSE(HasOrder(*LocalPlayerCountry(), kForgedOrder));
    Mark("nothing changed");
    facts += "unchanged 1";
    // The message the player is told when he leaves, for the test to find in the output.
    std::ofstream(dir.parent_path() / "client_message.txt") << GetText("HOST_DATA_REFUSED_DESC");
    return true;
  });
  // The host's preferences the client cannot read: it leaves the game.
  game.When([] { return !TheGameSession || TheGameSession->EndRequested != 0; },
            [&] {
              Mark("left the game");
              facts += " left 1";
              GameHarness::PushQuit();
            },
            20);
  steps.Play(game, kMaxPasses);
  EXPECT_TRUE(started);
  std::ofstream(FactsPath(dir)) << facts;
}

// Run only as a role of the test below.
TEST(HostileRequestsTwoProgramsRole, Play) { qortest::PlayRole(PlayGermany, PlayEngland); }

TEST(HostileRequestsTwoPrograms,
     TheHostRefusesAForgedAnnexationAndOrderAndTheClientLeavesOnForgedPreferences) {
  const std::optional<fs::path> ran = qortest::RunBothRoles(kRoleSuite, std::chrono::seconds(900));
  if (!ran) return;
  const fs::path& base = *ran;
  EXPECT_EQ(qortest::ReadWholeFile(FactsPath(base / "host")), "refused 2 left 1 on 1") << "Germany";
  EXPECT_EQ(qortest::ReadWholeFile(FactsPath(base / "client")), "unchanged 1 left 1") << "England";
  // The client's log has the one line of its refusal, and its player the message.
  EXPECT_NE(qortest::ReadWholeFile(base / "client" / "savedebug.txt").find("Preferences of country"),
            std::string::npos);
  const std::string message = qortest::ReadWholeFile(base / "client_message.txt");
  ASSERT_FALSE(message.empty());
  EXPECT_NE(qortest::ReadWholeFile(base / "client_output.txt").find(message), std::string::npos);
}

}  // namespace
