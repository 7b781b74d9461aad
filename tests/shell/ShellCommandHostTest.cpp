// The effect commands' host the shell installs: scripted events put to sleep, the scenario
// switch through the game session, and the end of the game without a local player.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "core/DataDirFixture.h"
#include "data/CommandHost.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/EventTypes.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "shell/GameSession.h"
#include "support/ComputerCountry.h"
#include "support/LedCountry.h"
#include "support/RecordingSink.h"
#include "support/ScopedIdRegistries.h"
#include "support/ScopedService.h"
#include "ui/LocalPlayer.h"
#include "ui/PlayerFixture.h"

namespace {

TEST(ShellCommandHost, IsInstalledWithTheSeams) { EXPECT_NE(GetCommandHost(), nullptr); }

TEST(ShellCommandHost, ASleptEventIsBookedAsSleptAndHappened) {
  qortest::ScopedIdRegistries ids;
  EventDatabase database;
  // The host finds the database through this global, so the local one has to be installed before
  // the event is put to sleep.
  ScopedValue<EventDatabase*> installed(TheEventDatabase, &database);
  GameEvent event(12);
  event.country = 5;
  CommandHost& host = *GetCommandHost();
  EXPECT_EQ(host.GetEventCountry(event), 5);
  // The id pairs the type number 7 with the event's own number 12; the history and the sleeping
  // list are searched by the same pair.
  EXPECT_EQ(host.GetEventId(event), TypedId(7, 12));
  host.SleepEvent(event);
  EXPECT_EQ(event.asleep, 1);
  EXPECT_TRUE(database.GetHistory().Contains(TypedId(7, 12)));
  EXPECT_TRUE(database.GetSleeping().Contains(TypedId(7, 12)));
  // Being in the history is not enough: an event that is also in the sleeping list does not count
  // as happened.
  EXPECT_FALSE(database.HasEventHappened(12)) << "asleep";
}

TEST(ShellCommandHost, TheSwitchAsksTheSessionForAPathInTheScenariosFolder) {
  CommandHost& host = *GetCommandHost();
  {
    ScopedValue<GameSession*> none(TheGameSession, nullptr);
    EXPECT_FALSE(host.SwitchScenario("1939.kqg", 1, false));
  }
  GameSession session;
  ScopedValue<GameSession*> installed(TheGameSession, &session);
  // A known value, so that a refused switch can be seen to leave the path and the pending flag
  // alone.
  std::strcpy(session.Path, "old");
  EXPECT_FALSE(host.SwitchScenario("..\\..\\x.kqg", 1, false));
  EXPECT_STREQ(session.Path, "old");
  EXPECT_EQ(session.LoadPending, 0);
  EXPECT_TRUE(host.SwitchScenario("19+3?9*.kqg", 7, true));
  // The characters +, ? and * are dropped from "19+3?9*.kqg", which leaves 1939.kqg, and the
  // scenarios folder is put in front.
  EXPECT_STREQ(session.Path, "scenarios\\1939.kqg");
  EXPECT_EQ(session.LoadPending, 1);
  // The switch only records its request: country 7 and the temporary save flag are stored in the
  // session with the pending mark.
  EXPECT_EQ(session.NewPlayerCountry, 7u);
  EXPECT_EQ(session.ReadTempSave, 1);
}

class ShellCommandHostFiles : public qortest::DataDirTest {};

TEST_F(ShellCommandHostFiles, AScenariosNameIsPeekedWithoutTouchingTheRunningGame) {
  // Holds a name, a panel and a start date, entries that could replace the running game's values
  // if peeking loaded the file in the normal way.
  Put("scenarios/1939.kqg",
      "name = \"The Storm\"\npanel = \"gfx\\\\p.bmp\"\nheader = { name = \"The Storm\" startdate = { year = 1939 } }\n"
      "globaldata = { startdate = { year = 1939 } }\n");
  Globals globals;
  std::strcpy(globals.scenarioName, "Running");
  std::strcpy(globals.panelPicture, "mine.bmp");
  ScopedValue<Globals*> installedGlobals(TheGlobals, &globals);
  ScenarioHeader header;
  ScopedValue<ScenarioHeader*> installedHeader(TheScenarioHeader, &header);
  CommandHost& host = *GetCommandHost();
  EXPECT_EQ(host.PeekScenarioName("1939.kqg"), "The Storm");
  EXPECT_STREQ(globals.scenarioName, "Running");
  EXPECT_STREQ(globals.panelPicture, "mine.bmp");
  // The same object must still be installed; a header needed for peeking may not stay in the
  // global.
  EXPECT_EQ(TheScenarioHeader, &header);
  EXPECT_EQ(host.PeekScenarioName("1940.kqg"), "") << "no such file";
  EXPECT_EQ(host.PeekScenarioName("..\\..\\etc\\passwd"), "") << "outside the data folder";
  // A name of 300 characters gives an empty result too.
  EXPECT_EQ(host.PeekScenarioName(std::string(300, 'a').c_str()), "");
}

// The end a scripted event declares reaches the local player's country, which announces it;
// without a local player's country nothing is announced.
class ShellCommandHostEnd : public playertest::PlayerFixture {};

TEST_F(ShellCommandHostEnd, TheEndGoesToTheLocalPlayersCountryAndWithoutOneIsNotAnnounced) {
  RecordingSink sink;
  {
    ScopedValue<LocalPlayer*> none(TheLocalPlayer, nullptr);
    GetCommandHost()->DeclareWinner(3, kNullId);
  }
  EXPECT_TRUE(sink.events.empty());
  qortest::LedCountry<> playerCountry(3);
  LocalPlayer& player = *playerCountry;
  ScopedValue<LocalPlayer*> local(TheLocalPlayer, &player);
  GetCommandHost()->DeclareWinner(5, TypedId(7, 42));
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0].type, CKQEVT_WE_HAVE_A_WINNER);
  EXPECT_EQ(sink.events[0].U32(18), 5u);
  EXPECT_EQ(sink.events[0].Id(22), TypedId(7, 42));
}

// A war being prepared sets the King's value of the target, on a computer-run country's King only.
TEST(ShellCommandHost, APreparedWarSetsTheValueOnTheKingOfAComputerRunCountry) {
  qortest::ScopedIdRegistries ids;
  Country computer(4);
  ComputerLeader& leader = qortest::LeadBy<ComputerLeader>(computer);
  Country plain(5);
  ASSERT_NE(leader.GetKing(), nullptr);
  CommandHost& host = *GetCommandHost();
  host.SetKingCountryValue(computer, 7, 10000.0f);
  host.SetKingCountryValue(computer, 8, 1.0f);
  host.SetKingCountryValue(computer, 7, 20000.0f);
  EXPECT_EQ(leader.GetKing()->GetCountryValue(7), 20000.0f);
  EXPECT_EQ(leader.GetKing()->GetCountryValue(8), 1.0f);
  EXPECT_EQ(leader.GetKing()->GetCountryValues().size(), 2u);
  host.SetKingCountryValue(plain, 7, 1.0f);  // no King: nothing happens
}

}  // namespace
