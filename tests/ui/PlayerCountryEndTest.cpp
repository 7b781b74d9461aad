// The local player's country declares the end of the game: on the machine with authority,
// once, never in the tutorial.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "support/LedCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"

namespace {

// Checks when a player country announces a winner by calling DeclareWinner and reading the events
// a recording sink catches. One test forces the end twice to show the first outcome is the one
// sent, and the other swaps the session's facts for tutorial or client ones and expects silence.
class PlayerCountryEnd : public playertest::PlayerFixture {};

// These facts sit at file scope because the captureless lambdas below become plain function
// pointers and can only return the address of something static.
GameFacts tutorialFacts{false, false, false, true, true};
NetworkFacts clientFacts{true, false, 2, 1, {}};

TEST_F(PlayerCountryEnd, AForcedEndIsAnnouncedOnceWithTheOutcomeAndTheDecidingEvent) {
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  RecordingSink sink;
  player.DeclareWinner(false, 5, TypedId(7, 42));
  EXPECT_TRUE(sink.events.empty()) << "unforced: the end date has not come";
  player.DeclareWinner(true, 5, TypedId(7, 42));
  ASSERT_EQ(sink.events.size(), 1u);
  const RecordedEvent& e = sink.events[0];
  EXPECT_EQ(e.type, CKQEVT_WE_HAVE_A_WINNER);
  EXPECT_EQ(e.receiver, kSessionReceiverId);
  EXPECT_EQ(e.U32(18), 5u);
  EXPECT_EQ(e.Id(22), TypedId(7, 42));
  EXPECT_EQ(e.sendFlag, 1);
  player.DeclareWinner(true, 6, kNullId);
  EXPECT_EQ(sink.events.size(), 1u) << "at most once per game";
}

TEST_F(PlayerCountryEnd, NeitherTheTutorialNorAClientAnnouncesAnEnd) {
  RecordingSink sink;
  {
    qortest::LedCountry<> playerCountry(3);
    LocalPlayer& player = *playerCountry;
    ScopedValue game(TheSessionState.game, +[]() -> GameFacts* { return &tutorialFacts; });
    player.DeclareWinner(true, 1, kNullId);
  }
  {
    qortest::LedCountry<> playerCountry(3);
    LocalPlayer& player = *playerCountry;
    ScopedValue net(TheSessionState.network, +[]() -> NetworkFacts* { return &clientFacts; });
    player.DeclareWinner(true, 1, kNullId);
  }
  EXPECT_TRUE(sink.events.empty());
}

}  // namespace
