// Scripted events on two machines: the host fires, the machine whose player leads the country
// shows the event and answers, and the answer takes effect on both; an answer from a player
// who does not lead the country changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "country/CountrySeams.h"
#include "core/NamedCounter.h"
#include "country/CountryTag.h"
#include "data/DataSeams.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/RefusalLog.h"
#include "military/ScriptTestSupport.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "scripting/ScriptingSeams.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "support/TwoMachines.h"

namespace {

constexpr uint32_t kA = 1, kB = 2;  // led by the host's player and by the client's
const GameDate kStart(0, 1, 0, 1936);

// Which machine opened a pop-up, and for which event.
class RecordingPresenter : public EventPresenter {
 public:
  explicit RecordingPresenter(TwoMachines& world) : world(world) {}
  void OpenPopup(GameEvent& event) override { opened.push_back({world.Current(), uint32_t{event.GetId().id}}); }
  void LogChoice(const char*, const std::string&, const std::string&) override {}
  std::string ExpandMasterCall(const std::string& text) override { return text; }
  TwoMachines& world;
  std::vector<std::pair<int, uint32_t>> opened;
};

class EventTwoMachines : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    InstallCountrySeams();
    InstallScriptingSeams();
    InstallEventPresenter(&presenter);
    EventDatabase* databases[2] = {new EventDatabase, new EventDatabase};
    world.StartTwoCountries(kStart, kA, kB, 4, [&](int machine) {
      TheGlobals->CreateFlags();
      EventDatabase* database = databases[machine];
      world.AtEnd(machine, [database] { delete database; });
    });
    world.PerMachine(TheEventDatabase, databases[0], databases[1]);
    // The same events on both machines, each in its own registries.
    for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
      world.Use(m);
      for (uint32_t country : {kA, kB}) {
        const uint32_t id = 50 + country;
        const std::string other = GetCountryTagRecord(country == kA ? kB : kA).tag;
        auto* event = new GameEvent();
        ASSERT_EQ(event->Read(Reader("id = " + std::to_string(id) + " country = " + GetCountryTagRecord(country).tag +
                                     " action_a = { command = { type = relation which = " + other + " value = 25 } } "
                                     "action_b = { command = { type = relation which = " + other + " value = 40 } } }")),
                  0);
        TheEventDatabase->AddEvent(event);
      }
    }
    world.Use(TwoMachines::kHost);
  }
  void TearDown() override {
    InstallEventPresenter(nullptr);
    RemoveScriptingSeams();
    RemoveCountrySeams();
    ScriptTest::TearDown();
  }

  // The host's daily check finds the event due for its country.
  void HostFires(uint32_t country) {
    world.Use(TwoMachines::kHost);
    SetEventselectionEvent check(CKQEVT_EXECUTE_EVENT, kScriptedEventReceiverId);
    check.Record().event = TypedId(kGameEventIdType, 50 + country);
    check.Record().country = TypedId(3, country);
    TheEventDatabase->HandleExecuteEvent(&check);
    world.Settle();
  }
  static GameEvent& Event(uint32_t country) { return *TheEventDatabase->FindEvent(50 + country); }
  // A choice for the country's event as it arrives from the player.
  static SetEventselectionEvent* ChoiceFrom(uint32_t player, uint32_t country, uint32_t choice) {
    auto* pick = new SetEventselectionEvent(CKQEVT_SET_EVENTSELECTION, TypedId(kGameEventIdType, 50 + country));
    pick->Record().event = TypedId(kGameEventIdType, 50 + country);
    pick->Record().country = TypedId(3, country);
    pick->Record().seedOrChoice = choice;
    pick->fromPlayer = player;
    return pick;
  }
  // Both machines' view: the country's relation with the other, whether its event waits and
  // has happened.
  std::vector<std::string> Both(uint32_t country) {
    std::vector<std::string> out;
    for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
      world.Use(m);
      const float relation = CountryTable[country]->relations.Get(country == kA ? kB : kA).value;
      out.push_back(std::to_string(static_cast<int>(relation)) + (Event(country).awaitingChoice ? " waits" : "") +
                    (TheEventDatabase->HasEventHappened(50 + country) ? " happened" : ""));
    }
    world.Use(TwoMachines::kHost);
    return out;
  }

  TwoMachines world;
  RecordingPresenter presenter{world};
  ScopedValue<GameFacts* (*)()> game{TheSessionState.game, &TwoMachines::RunningGame};
};

TEST_F(EventTwoMachines, TheClientsCountrysEventIsChosenThereAndAppliesOnBoth) {
  HostFires(kB);
  ASSERT_EQ(presenter.opened, (std::vector<std::pair<int, uint32_t>>{{TwoMachines::kClient, 50 + kB}}))
      << "only the machine of the country's player shows it";
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"0 waits", "0 waits"}));
  // The player clicks the second option.
  world.Use(TwoMachines::kClient);
  Event(kB).firingCountry = CountryTable[kB];
  Event(kB).PostChoice(1);
  world.Settle();
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"40 happened", "40 happened"}));
}

TEST_F(EventTwoMachines, TheClientsChoiceIsTakenOnEachMachineAsTheHostTakesIt) {
  HostFires(kB);
  world.Use(TwoMachines::kClient);
  Event(kB).firingCountry = CountryTable[kB];
  Event(kB).PostChoice(1);
  world.Pump();
  // Sent to the host, taken nowhere yet: the client waits for the host as the host does.
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"0 waits", "0 waits"}));
  world.Deliver(TwoMachines::kHost);
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"40 happened", "0 waits"}));
  // The host passes it on ahead of the effects it sends.
  world.Deliver(TwoMachines::kClient);
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"40 happened", "40 happened"}));
  world.Settle();
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"40 happened", "40 happened"}));
}

TEST_F(EventTwoMachines, AClientLeavesAnotherClientsRelayedChoiceForTheHostsAnswer) {
  // A third player leads A beside the host's.
  world.SetLeader(3, static_cast<int32_t>(kA));
  HostFires(kA);
  const uint64_t refused = NetworkRefusals().Count();
  world.Use(TwoMachines::kClient);
  PostEvent(ChoiceFrom(3, kA, 1));
  world.Pump();
  EXPECT_EQ(Both(kA), (std::vector<std::string>{"0 waits", "0 waits"}));
  EXPECT_EQ(NetworkRefusals().Count(), refused) << "a question, not a fault";
  // The host takes that player's choice and passes it on.
  world.Use(TwoMachines::kHost);
  PostEvent(ChoiceFrom(3, kA, 1));
  world.Settle();
  EXPECT_EQ(Both(kA), (std::vector<std::string>{"40 happened", "40 happened"}));
}

TEST_F(EventTwoMachines, AChoiceFromAPlayerWhoDoesNotLeadTheCountryChangesNothing) {
  HostFires(kA);
  ASSERT_EQ(presenter.opened, (std::vector<std::pair<int, uint32_t>>{{TwoMachines::kHost, 50 + kA}}));
  // The client's player answers the host's country's event, and one of its own that never came.
  world.Use(TwoMachines::kHost);
  for (const auto& [country, choice] : std::vector<std::pair<uint32_t, uint32_t>>{{kA, 1}, {kA, 0}, {kB, 1}}) {
    auto* forged = new SetEventselectionEvent(CKQEVT_SET_EVENTSELECTION, TypedId(kGameEventIdType, 50 + country));
    forged->Record().event = TypedId(kGameEventIdType, 50 + country);
    forged->Record().country = TypedId(3, country);
    forged->Record().seedOrChoice = choice;
    forged->fromPlayer = world.machine(TwoMachines::kClient).playerId;
    PostEvent(forged);
  }
  world.Settle();
  EXPECT_EQ(Both(kA), (std::vector<std::string>{"0 waits", "0 waits"}));
  EXPECT_EQ(Both(kB), (std::vector<std::string>{"0", "0"}));
  // The host's own player still may answer.
  world.Use(TwoMachines::kHost);
  Event(kA).firingCountry = CountryTable[kA];
  Event(kA).PostChoice(0);
  world.Settle();
  EXPECT_EQ(Both(kA), (std::vector<std::string>{"25 happened", "25 happened"}));
}

// A global flag that an event's commands set or clear on the host is known on the client too;
// a flag event from the client's player changes nothing.
TEST_F(EventTwoMachines, TheGlobalFlagsAnEventSetsAreKnownOnBothMachines) {
  ScopedSeams data(InstallDataSeams, RemoveDataSeams);
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    auto* event = new GameEvent();
    ASSERT_EQ(event->Read(Reader(std::string("id = 60 country = ") + GetCountryTagRecord(kA).tag +
                                 " action_a = { command = { type = setflag which = marched }"
                                 " command = { type = setflag which = held value = 3 }"
                                 " command = { type = clrflag which = waiting } } }")),
              0);
    TheEventDatabase->AddEvent(event);
    TheGlobals->GetFlags()->SetValue("waiting", 1);
  }
  world.Use(TwoMachines::kHost);
  SetEventselectionEvent check(CKQEVT_EXECUTE_EVENT, kScriptedEventReceiverId);
  check.Record().event = TypedId(kGameEventIdType, 60);
  check.Record().country = TypedId(3, kA);
  TheEventDatabase->HandleExecuteEvent(&check);
  world.Settle();
  world.Use(TwoMachines::kHost);
  GameEvent& fired = *TheEventDatabase->FindEvent(60);
  fired.firingCountry = CountryTable[kA];
  fired.PostChoice(0);
  world.Settle();
  for (int m : {TwoMachines::kHost, TwoMachines::kClient}) {
    world.Use(m);
    NamedCounterDictionary& flags = *TheGlobals->GetFlags();
    EXPECT_TRUE(flags.IsAtLeast("marched", 1)) << m;
    EXPECT_TRUE(flags.IsAtLeast("held", 3)) << m;
    EXPECT_FALSE(flags.IsAtLeast("waiting", 1)) << m;
  }
  // The client's player claims a flag of his own.
  world.Use(TwoMachines::kClient);
  auto* forged = new SetFlagEvent(CKQEVT_SET_FLAG, kBroadcastId);
  std::strcpy(forged->Record().name, "forged");
  forged->Record().value = 1;
  ExecEventNetOnly(forged);
  world.Settle();
  world.Use(TwoMachines::kHost);
  EXPECT_FALSE(TheGlobals->GetFlags()->IsAtLeast("forged", 1));
}

}  // namespace
