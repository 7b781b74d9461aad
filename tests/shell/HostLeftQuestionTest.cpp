// A client whose host leaves the running game: the session posts the notice and the shell's
// seam puts the question to the player; its first button answers with the question id 0.
#include <gtest/gtest.h>

#include <cstring>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "shell/GameSession.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerFixture.h"
#include "ui/QuestionDialog.h"
#include "support/LedCountry.h"

using namespace dialogtest;

namespace {

NetSession* g_session = nullptr;

class HostLeftQuestionTest : public playertest::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    session.active = true;
    session.playerCount = 2;
    session.ownSlot = 1;
    session.localPlayerId = 2;
    session.hostPlayerId = 1;
    for (uint32_t k = 0; k < 2; ++k) {
      session.slots[k].inUse = 1;
      session.slots[k].dpid = k + 1;
      session.slots[k].name = k ? "me" : "host";
    }
    g_session = &session;
    TheSessionState.network = []() -> NetworkFacts* { return g_session; };
    game.running = true;
    TheSessionState.game = []() -> GameFacts* { return TheGameSession; };
  }
  void TearDown() override {
    TheSessionState.game = nullptr;
    TheSessionState.network = nullptr;
    g_session = nullptr;
    PlayerFixture::TearDown();
  }
  // The transport's notice that the host's player is gone.
  void HostLeaves() {
    NetMessage message;
    message.system = true;
    const uint32_t words[3] = {kSysDestroyPlayer, kPlayerKindPlayer, 1};
    message.data.resize(sizeof words);
    std::memcpy(message.data.data(), words, sizeof words);
    session.HandleSystemMessage(message);
  }
  QuestionDialog* Question() const {
    for (auto* node = screen->windows.GetHead(); node; node = node->next)
      if (auto* question = dynamic_cast<QuestionDialog*>(node->value)) return question;
    return nullptr;
  }

  NetSession session;
  GameSession game;
  Scheduler scheduler;
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
  ScopedService<NetSession> sessionService{TheNetSession, &session};
  ScopedService<GameSession> gameService{TheGameSession, &game};
};

TEST_F(HostLeftQuestionTest, TheClientIsAskedAndEnterAnswersWithTheFirstButton) {
  HostLeaves();
  QuestionDialog* question = Question();
  ASSERT_TRUE(question) << "the question is up";
  EXPECT_EQ(question->keyPrefix, "HOST_DROP_MSG_CLIENT");
  // The notice of the host's departure waits as a chat line without sender.
  ASSERT_EQ(scheduler.GetTotalCount(), 1u);
  ASSERT_TRUE(scheduler.PeekNext());
  EXPECT_EQ(scheduler.PeekNext()->GetType(), APPMSG_CHATSTRING);
  scheduler.Clear();
  screen->HandleInput(Key(13).get());
  EXPECT_FALSE(Question()) << "the answer closes it";
  CKQEvent* answer = scheduler.PeekNext();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->GetType(), CKQEVT_QUESTIONBOX_OK);
  EXPECT_EQ(uint32_t{static_cast<IntValueEvent*>(answer)->Record().value}, 0u) << "the question that ends the game";
}

TEST_F(HostLeftQuestionTest, ItsFirstButtonEndsTheGameOnThatMachine) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  // The answer is addressed to the player's country, found in the table of countries.
  ScopedService<Country> inTable{CountryTable[3], player.GetCountry()};
  HostLeaves();
  scheduler.Clear();
  screen->HandleInput(Key(13).get());
  scheduler.RunAll();
  EXPECT_TRUE(game.gameOver) << "the game-end event ran here";
  EXPECT_EQ(game.EndRequested, 1) << "the session's quit flag";
  EXPECT_EQ(scheduler.GetOutgoingCount(), 0u) << "a client leaves alone";
}

}  // namespace
