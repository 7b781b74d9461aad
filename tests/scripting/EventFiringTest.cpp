// Scripted events scheduled, fired, chosen and answered on one machine: the dated checks,
// the random chain, the computer's pick and the choices that count.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ConditionWorld.h"
#include "core/NamedCounter.h"
#include "data/DomesticPolicy.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "platform/GameRandom.h"
#include "rules/RequestSenders.h"
#include "scripting/GameEvent.h"
#include "scripting/ScriptingSeams.h"

namespace {

using namespace conditiontest;

// A copy of what matters in a queued check. The tests compare these copies, so they do not hold on
// to events that the scheduler may drop when it is cleared or run.
struct Check {
  GameDate due;
  uint32_t country = 0;
  uint32_t event = 0;
};

class EventFiringTest : public ConditionWorld {
 protected:
  void SetUp() override {
    ConditionWorld::SetUp();
    // The seams go in once the base world stands and come out before it is torn down, so keep this
    // order in both methods. Germany is then set as played by a person; the other countries count
    // as computer-played unless a test changes the table.
    InstallScriptingSeams();
    CountryControllerTable[kGer] = 1;
  }
  void TearDown() override {
    // Tests write to the controller table and the session state directly, and both outlive the
    // fixture. The network function in particular reads a pointer to a local variable of one test,
    // so it must not stay installed after that test.
    for (uint32_t& c : CountryControllerTable) c = 0;
    TheSessionState.network = nullptr;
    scheduler.Clear();
    RemoveScriptingSeams();
    ConditionWorld::TearDown();
  }

  // An event from its block's inside, registered with the database.
  GameEvent& Add(const std::string& inside) {
    // The caller passes the block without its closing brace, which is added here. The reference is
    // taken before release hands the event to the database, and it stays usable afterwards. Adding
    // a dated event also queues its checks, so tests that count only later checks clear the
    // scheduler first.
    auto event = std::make_unique<GameEvent>();
    EXPECT_EQ(event->Read(Reader(inside + " }")), 0) << inside;
    GameEvent& added = *event;
    events.AddEvent(event.release());
    return added;
  }
  // The checks queued for the database.
  std::vector<Check> Checks() {
    std::vector<Check> out;
    scheduler.ForEach([&](CKQEvent* e) {
      // Type and receiver are tested before the cast, because only an execute event addressed to
      // the database is read as this payload. Events sent to a scripted event itself use the same
      // type and are left out by the receiver.
      if (e->GetType() != CKQEVT_EXECUTE_EVENT || e->GetPayload()->receiver != kScriptedEventReceiverId) return;
      const auto& p = *reinterpret_cast<const SetEventselectionPayload*>(e->GetPayload());
      out.push_back({p.header.stamp, p.country.id, p.event.id});
    });
    return out;
  }
  // Counts by stepping a day at a time, comparing year, month and day and ignoring the hour. From
  // 15 to 16 June gives 1. A date that lies earlier or 2000 days or more ahead gives -1, which
  // fails the tests' lower bounds.
  static int32_t DaysFrom(const GameDate& from, const GameDate& to) {
    GameDate d = from;
    for (int32_t n = 0; n < 2000; ++n, d.AddDays(1))
      if (d.year == to.year && d.month == to.month && d.day == to.day) return n;
    return -1;
  }
  // A scheduled check addressed to the database, as the scheduler hands it on.
  int32_t RunCheck(uint32_t eventId, uint32_t country) {
    // Calls the database directly instead of queueing the check, so it runs at the current date
    // even when the event's window has not opened yet.
    SetEventselectionEvent check(CKQEVT_EXECUTE_EVENT, kScriptedEventReceiverId);
    check.Record().event = TypedId(7, eventId);
    check.Record().country = TypedId(3, country);
    return events.HandleExecuteEvent(&check);
  }
  // An event as processing hands it to the scripted event: one received from another machine
  // only once the table of who may send what has let it through.
  static void Deliver(GameEvent& event, CKQEvent& e) {
    // A fromPlayer of 0 stands for this machine and skips the check on received events. Any other
    // number must pass it first, so a test can show a refusal simply by naming the wrong player.
    if (e.fromPlayer == 0 || AcceptReceivedEvent(e)) event.HandleEvent(&e);
  }
  // A choice as it arrives from a player.
  void Answer(GameEvent& event, uint32_t country, uint32_t choice, uint32_t fromPlayer) {
    SetEventselectionEvent pick(CKQEVT_SET_EVENTSELECTION, event.GetId());
    pick.Record().event = event.GetId();
    pick.Record().country = TypedId(3, country);
    // Choices count from zero, so 1 means action_b. The same field carries the random seed when
    // the event is fired, as in Fire below; the event type decides how it is read.
    pick.Record().seedOrChoice = choice;
    pick.fromPlayer = fromPlayer;
    Deliver(event, pick);
  }
  void Fire(GameEvent& event, uint32_t country, uint32_t seed = 7) {
    SetEventselectionEvent fire(CKQEVT_EXECUTE_EVENT, event.GetId());
    fire.Record().event = event.GetId();
    fire.Record().country = TypedId(3, country);
    fire.Record().seedOrChoice = seed;
    event.HandleEvent(&fire);
  }
  // Returns a number rather than a bool so that the flags of two options can be added up: a sum of
  // 1 means exactly one of them was applied.
  int32_t Flag(const char* name) { return globals.GetFlags()->IsSet(name) ? 1 : 0; }

  Scheduler scheduler;
  // Declared after the scheduler so that it is destroyed first, and the service entry does not
  // outlast the object it points to.
  ScopedService<Scheduler> schedulerService{TheScheduler, &scheduler};
};

TEST_F(EventFiringTest, DatedChecksFollowTheWindow) {
  // The game stands at 15 June 1940.
  Add("id = 1 country = GER date = { day = 0 month = january year = 1939 } offset = 30");
  EXPECT_TRUE(Checks().empty()) << "a passed window is never scheduled";
  Add("id = 2 country = GER date = { day = 0 month = june year = 1940 } offset = 30");
  std::vector<Check> checks = Checks();
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(DaysFrom(timer.date, checks[0].due), 1) << "a started window is checked the next day";
  EXPECT_EQ(checks[0].country, kGer);
  Add("id = 3 country = GER date = { day = 0 month = july year = 1940 } deathdate = { year = 1941 }");
  checks = Checks();
  ASSERT_EQ(checks.size(), 2u);
  // Months count from zero, so 6 is July. A window that still lies ahead gets its check in the
  // month it opens, not the day after today as the started one did.
  EXPECT_EQ(checks[1].due.month, 6);
  EXPECT_EQ(checks[1].due.year, 1940);

  // The history entry must exist before Add, because the check is queued while the event is being
  // added. The count staying at 2 shows that nothing was queued for event 4.
  events.GetHistory().AddTail(TypedId(7, 4));
  Add("id = 4 country = GER date = { day = 0 month = july year = 1940 }");
  EXPECT_EQ(Checks().size(), 2u) << "an event that has happened is not scheduled again";

  Add("id = 5 date = { day = 0 month = july year = 1940 }");
  // The checks of events 2 and 3 are still in the queue, so only those of event 5 are counted. No
  // country has been made in this test: the 284 checks cover the indexes 0 to 283 whether or not
  // the country is in play.
  std::map<uint32_t, int> perCountry;
  for (const Check& c : Checks())
    if (c.event == 5) ++perCountry[c.country];
  EXPECT_EQ(perCountry.size(), 284u) << "an event for any country is checked for every index";
  EXPECT_EQ(perCountry[0], 1);
  EXPECT_EQ(perCountry[283], 1);
}

TEST_F(EventFiringTest, AFalseTriggerComesBackAfterTheOffsetAndAtLeastTheNextDay) {
  MakeCountry(kGer);
  Add("id = 1 country = GER date = { day = 0 month = july year = 1940 } deathdate = { year = 1941 } offset = 5 "
      "trigger = { flag = never }");
  Add("id = 2 country = GER date = { day = 0 month = july year = 1940 } deathdate = { year = 1941 } "
      "trigger = { flag = never }");
  // Adding the two events queued their first checks for July. These are dropped here, so what
  // Checks returns afterwards comes only from the two runs with a false trigger.
  scheduler.Clear();
  EXPECT_EQ(RunCheck(1, kGer), 3);
  EXPECT_EQ(RunCheck(2, kGer), 3);
  const std::vector<Check> checks = Checks();
  ASSERT_EQ(checks.size(), 2u);
  // The delay counts from today and not from the start of the window: 15 June plus 5 days is 20
  // June, although the window opens in July. Without an offset the check comes back on 16 June.
  for (const Check& c : checks)
    EXPECT_EQ(DaysFrom(timer.date, c.due), c.event == 1 ? 5 : 1) << "an offset of 0 must not come back in the same pass";

  scheduler.Clear();
  GameEvent& asleep = Add("id = 3 country = GER date = { day = 0 month = july year = 1940 }");
  asleep.asleep = 1;
  scheduler.Clear();
  RunCheck(3, kGer);
  EXPECT_TRUE(Checks().empty());
  EXPECT_NE(Get("savedebug.txt").find("Event number 3 maybe lost !!!!"), std::string::npos);
}

TEST_F(EventFiringTest, RandomEventsComeEveryFewMonthsForHumanCountriesOnly) {
  Country& ger = MakeCountry(kGer);
  MakeCountry(kFra);
  Add("id = 9 random = yes");
  ASSERT_TRUE(Checks().empty()) << "random events wait for their draw";
  // Democracies: 66 to 198 days; the matrix set to a dictatorship: 200 to 599.
  for (const bool democratic : {true, false}) {
    std::vector<int32_t> saved;
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 10; ++c) {
        saved.push_back(GetIdeologyMatrixValue(r, c));
        SetIdeologyMatrixValue(r, c, democratic ? 4 : 0);
      }
    ASSERT_EQ(ger.IsDemocratic(), democratic);
    int32_t low = 10000, high = -1;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      scheduler.Clear();
      platform::AuthorityRandom().Seed(seed);
      events.ScheduleRandomEvent(static_cast<int>(kGer));
      const std::vector<Check> checks = Checks();
      ASSERT_EQ(checks.size(), 1u);
      const int32_t days = DaysFrom(timer.date, checks[0].due);
      low = std::min(low, days);
      high = std::max(high, days);
    }
    EXPECT_GE(low, democratic ? 66 : 200);
    EXPECT_LE(high, democratic ? 198 : 599);
    EXPECT_GT(high - low, democratic ? 100 : 300) << "the whole range is drawn";
    size_t i = 0;
    for (int32_t r = 0; r < 10; ++r)
      for (int32_t c = 0; c < 10; ++c) SetIdeologyMatrixValue(r, c, saved[i++]);
  }
  scheduler.Clear();
  events.ScheduleRandomEvent(static_cast<int>(kFra));
  EXPECT_TRUE(Checks().empty()) << "a computer-played country draws none";
  events.ScheduleRandomEvent(0);
  events.ScheduleRandomEvent(283);
  EXPECT_TRUE(Checks().empty());
}

TEST_F(EventFiringTest, TheComputerChoosesByTheChances) {
  GameEvent& all = Add(
      "id = 1 action_a = { command = { type = money value = 1 } } action_b = { command = { type = money value = 2 } }"
      " action_c = { command = { type = money value = 3 } } action_d = { command = { type = money value = 4 } }");
  GameEvent& onlyA = Add("id = 2 action_a = { command = { type = money value = 1 } }");
  GameEvent& zeroA =
      Add("id = 3 action_a = { ai_chance = 0 command = { type = money value = 1 } } action_b = { command = { type "
          "= money value = 2 } }");
  GameEvent& given = Add(
      "id = 4 action_a = { ai_chance = 20 } action_b = { ai_chance = 30 } action_c = { ai_chance = 40 } action_d = "
      "{ ai_chance = 10 }");
  platform::RandomGenerator expected(99);
  platform::AuthorityRandom().Seed(99);
  std::map<int32_t, int> tally;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = expected.Next() % 100;
    const int32_t choice = all.ChooseByComputer();
    ++tally[choice];
    ASSERT_EQ(choice, r < 85 ? 0 : r < 90 ? 1 : r < 95 ? 2 : 3) << "85, 5, 5 and 5 in a hundred";
    EXPECT_EQ(onlyA.ChooseByComputer(), 0) << "A alone: 85 chances in 85";
    expected.Next();
    EXPECT_EQ(zeroA.ChooseByComputer(), 3) << "A at 0 and the others not given: D";
    expected.Next();
    const int32_t g = expected.Next() % 100;
    ASSERT_EQ(given.ChooseByComputer(), g < 20 ? 0 : g < 50 ? 1 : g < 90 ? 2 : 3);
  }
  EXPECT_EQ(tally.size(), 4u);
}

TEST_F(EventFiringTest, AComputerCountrysEventIsChosenAndTakesEffectOnce) {
  MakeCountry(kFra);
  GameEvent& event = Add(
      "id = 7 country = FRA action_a = { command = { type = setflag which = chosen_a } } "
      "action_b = { command = { type = setflag which = chosen_b } }");
  scheduler.Clear();
  Fire(event, kFra);
  // Firing only opens the event. The computer's pick travels through the scheduler like any other
  // answer, so nothing has been applied until RunAll delivers it.
  EXPECT_EQ(event.awaitingChoice, 1);
  scheduler.RunAll();
  EXPECT_EQ(event.awaitingChoice, 0);
  EXPECT_TRUE(events.HasEventHappened(7));
  // Which option wins depends on the draw, so the test asks only that one was applied. If the
  // computer took A, a second answer of B that got through would raise the sum to 2.
  EXPECT_EQ(Flag("chosen_a") + Flag("chosen_b"), 1) << "exactly one option applied";
  Answer(event, kFra, 1, 0);
  scheduler.RunAll();
  EXPECT_EQ(Flag("chosen_a") + Flag("chosen_b"), 1) << "a second answer changes nothing";
}

TEST_F(EventFiringTest, OnlyTheHostOrTheCountrysLeaderAnswersAnOfferedEvent) {
  NetworkFacts net{true, true, 3, 1, {{1, static_cast<int32_t>(kGer)}, {2, static_cast<int32_t>(kFra)}, {3, 6}}};
  // The lambda captures nothing, so it cannot reach the local net itself; the static pointer gives
  // it a way in. It must be set before the session asks for the network facts.
  static NetworkFacts* facts;
  facts = &net;
  TheSessionState.network = [] { return facts; };
  MakeCountry(kFra);
  // A nonzero controller makes France a country played by a person, so the event waits for an
  // answer instead of being decided by the computer. Player 2 also leads France in the facts
  // above.
  CountryControllerTable[kFra] = 2;  // another player's country
  GameEvent& event = Add("id = 8 country = FRA action_a = { command = { type = setflag which = took_a } } "
                         "action_b = { command = { type = setflag which = took_b } }");
  scheduler.Clear();
  Fire(event, kFra);
  ASSERT_EQ(event.awaitingChoice, 1) << "offered; the host does not choose for a human";
  // Each of these three answers breaks one rule only: player 3 leads country 6, option 7 does not
  // exist, and player 2 may answer for France but not for Germany. RunAll comes after them so that
  // an accepted answer would have shown its effect.
  Answer(event, kFra, 1, 3);  // a player who leads another country
  Answer(event, kFra, 7, 2);  // no such option
  Answer(event, kGer, 1, 2);  // not the country it was offered to
  scheduler.RunAll();
  EXPECT_EQ(event.awaitingChoice, 1);
  EXPECT_FALSE(events.HasEventHappened(8));
  Answer(event, kFra, 1, 2);
  scheduler.RunAll();
  EXPECT_EQ(event.awaitingChoice, 0);
  EXPECT_TRUE(events.HasEventHappened(8));
  EXPECT_EQ(Flag("took_b"), 1);
  EXPECT_EQ(Flag("took_a"), 0);

  // The same kind of event that Fire sends, but marked as coming from player 2 and passed through
  // Deliver. Leading France lets that player answer the event, not fire it.
  SetEventselectionEvent forged(CKQEVT_EXECUTE_EVENT, event.GetId());
  forged.Record().event = event.GetId();
  forged.Record().country = TypedId(3, kFra);
  forged.fromPlayer = 2;
  Deliver(event, forged);
  EXPECT_EQ(event.awaitingChoice, 0) << "only the host fires an event";
}

TEST_F(EventFiringTest, AutomaticTargetsAndValidity) {
  Country& ger = MakeCountry(kGer);
  Country& fra = MakeCountry(kFra);
  Land(10, &ger);
  Land(11, &ger);
  Land(12, &fra);
  ger.owned_provinces.AddTail(10);
  ger.owned_provinces.AddTail(11);
  CountryControllerTable[kGer] = 0;
  // The last pick is shared by all events and survives from one test to the next, so it is reset
  // here. The operand -3 means "the last pick again" and therefore resolves to -1 while there is
  // none.
  LastPickedTarget = -1;
  GameEvent& early = Add("id = 20 action_a = { command = { type = capital which = -3 } }");
  early.firingCountry = &ger;
  early.ResolveOperands(0);
  EXPECT_EQ(early.actions[0].commands.GetHead()->value->which, -1) << "-3 before any pick";
  // Validation still succeeds here, but it removes the bad command, so the action is left empty.
  // The random event further down behaves the other way: validation fails and the command stays in
  // the list.
  EXPECT_TRUE(early.ValidateAction(0));
  EXPECT_EQ(early.actions[0].commands.GetCount(), 0u) << "a dated event loses the invalid command";

  GameEvent& pair = Add(
      "id = 21 action_a = { command = { type = province_keypoints which = -1 value = 1 } "
      "command = { type = province_revoltrisk which = -3 value = 1 } }");
  for (uint32_t seed = 1; seed < 20; ++seed) {
    pair.firingCountry = &ger;
    platform::GameSrand(seed);
    pair.ResolveOperands(0);
    const EventCommand& first = *pair.actions[0].commands.GetAt(0);
    const EventCommand& second = *pair.actions[0].commands.GetAt(1);
    EXPECT_TRUE(first.which == 10 || first.which == 11) << first.which;
    // The first command picks one of Germany's two provinces and records it as the last pick; the
    // second reads that record. Commands must therefore be resolved in the order they are written.
    EXPECT_EQ(second.which, first.which) << "-1 and -3 act on the same province";
  }

  GameEvent& random = Add("id = 22 random = yes action_a = { command = { type = peace which = FRA } }");
  random.firingCountry = &ger;
  EXPECT_FALSE(random.ValidateAction(0)) << "a random event's action is invalid as a whole";
  EXPECT_EQ(random.actions[0].commands.GetCount(), 1u);

  // Commands against a country, a null firing country and ids beyond the tables.
  struct Row {
    const char* command;
    bool valid;
  } rows[] = {
      {"type = war which = FRA", true},           {"type = peace which = FRA", false},
      {"type = relation which = FRA value = 5", true}, {"type = relation which = 300 value = 5", false},
      {"type = country which = FRA", false},      {"type = country which = 200", true},
      {"type = country which = 300", false},
      {"type = capital which = 12", false},       {"type = capital which = 10", true},
      {"type = capital which = 5000", false},     {"type = leave_alliance", false},
      {"type = construct which = 3 where = 10", true}, {"type = construct which = 11 where = 10", false},
  };
  for (const Row& row : rows) {
    GameEvent event;
    ASSERT_EQ(event.Read(Reader(std::string("action_a = { command = { ") + row.command + " } } }")), 0);
    const EventCommand& c = *event.actions[0].commands.GetHead()->value;
    event.firingCountry = &ger;
    EXPECT_EQ(event.IsCommandValid(c), row.valid) << row.command;
    event.firingCountry = nullptr;
    EXPECT_FALSE(event.IsCommandValid(c)) << "no firing country: " << row.command;
  }
}

// A command's automatic target as the event resolves it for GER with the seed.
const EventCommand& Resolved(GameEvent& event, Country& ger, uint32_t seed) {
  // The firing country and the seed must be set before the operands are resolved. The result
  // refers to the event's own command, so resolving the same event again may change it. Repeated
  // calls start from the operand as it was read, which is why a -2 can give a new target each
  // time.
  event.firingCountry = &ger;
  platform::GameSrand(seed);
  event.ResolveOperands(0);
  return *event.actions[0].commands.GetHead()->value;
}

TEST_F(EventFiringTest, GainTechTakesEachResearchableTechnologyOnceThenNone) {
  // Two areas: 82 needs 81, which GER knows; 91 stands alone and is being researched.
  Put("db/tech/infantry_tech.txt",
      "technology = { id = 80 application = { id = 81 } application = { id = 82 required = { 81 } } "
      "application = { id = 83 required = { 84 } } }\n");
  Put("db/tech/armor_tech.txt", "technology = { id = 90 application = { id = 91 } }\n");
  ReadTechnologyFiles();
  Country& ger = MakeCountry(kGer);
  // This leaves one candidate for -1: 81 is known, 83 needs 84, which Germany does not know, and
  // 91 is already being researched. Only 82 remains, as its requirement 81 is met.
  ger.GetKnownTechs()->AddTail({kTechIdType, 81});
  auto* project = new ResearchProject(&ger);
  project->SetApplication(FindTechApplication({kTechIdType, 91}));
  ger.research_projects.AddTail(project);

  GameEvent& researching = Add("id = 30 action_a = { command = { type = gain_tech which = -2 } }");
  EXPECT_EQ(Resolved(researching, ger, 5).which, 91) << "-2 takes what is being researched";

  GameEvent& event = Add("id = 31 action_a = { command = { type = gain_tech which = -1 } }");
  EXPECT_EQ(Resolved(event, ger, 5).which, 82) << "-1 takes what may be researched, never the known 81 nor 83";
  // The event remembers what it has given. The entry for 82 is what keeps the second call from
  // choosing it again, although Germany has not learned it in between.
  EXPECT_TRUE(event.pickedTargets.Contains(ListPair{82, 60}));
  const int32_t again = Resolved(event, ger, 5).which;
  EXPECT_EQ(again, -1) << "82 was given once; 91 is not researchable but being researched";
  EXPECT_FALSE(event.IsCommandValid(*event.actions[0].commands.GetHead()->value));
  // The technology database is shared by the whole program, so it is emptied here to keep later
  // tests from finding these entries.
  ClearTechnologyDatabase();
}

TEST_F(EventFiringTest, SleepLeaderMinusTwoPutsTheLeastLoyalToSleepOneAfterAnother) {
  Country& ger = MakeCountry(kGer);
  Land(10, &ger);
  // Three leaders in the list and one commanding an army; 802 and 803 are equally disloyal.
  const std::pair<uint32_t, int32_t> listed[] = {{801, 60}, {802, 20}, {803, 20}};
  // The listed leaders are added in table order, which settles ties: 802 comes before 803 with the
  // same loyalty of 20. Together with the commander at 40 and 801 at 60, the expected order is
  // 802, 803, 804, 801.
  for (const auto& [id, loyalty] : listed) {
    auto* leader = new Leader(TypedId(kLeaderIdType, id));
    leader->loyalty = loyalty;
    ger.leaders.AddTail(leader);
  }
  // This leader lives on the stack and is not in the country's list, so he can be found only
  // through the army he commands. The army outlives him, so the pointer is cleared at the end of
  // the test.
  Leader commander(TypedId(kLeaderIdType, 804));
  commander.loyalty = 40;
  LandUnit* army = Place<LandUnit>(ger, 10, 1);
  army->leader = &commander;

  GameEvent& event = Add("id = 40 action_a = { command = { type = sleepleader which = -2 } }");
  for (const int32_t expected : {802, 803, 804, 801}) {
    const EventCommand& c = Resolved(event, ger, 3);
    EXPECT_EQ(c.which, expected) << "the least loyal not yet picked, the first of equal ones";
    EXPECT_EQ(LastPickedTarget, expected);
    EXPECT_TRUE(event.IsCommandValid(c)) << expected;
  }
  const EventCommand& none = Resolved(event, ger, 3);
  // With nobody left, the operand stays at -2 as written, where gain_tech ends at -1. Either way
  // the command is invalid.
  EXPECT_EQ(none.which, -2) << "every leader has been picked";
  EXPECT_FALSE(event.IsCommandValid(none));

  GameEvent& other = Add("id = 41 action_a = { command = { type = set_leader_skill which = -2 value = 1 } }");
  EXPECT_NE(Resolved(other, ger, 3).which, 802) << "only sleepleader picks by loyalty";
  army->leader = nullptr;
}

TEST_F(EventFiringTest, StealTechPicksAVictimThatKnowsMoreAndATechnologyItKnows) {
  Country& ger = MakeCountry(kGer);
  Country& fra = MakeCountry(kFra);
  Country& eng = MakeCountry(kEng);
  ger.GetKnownTechs()->AddTail({kTechIdType, 81});
  for (uint32_t id : {81u, 82u}) fra.GetKnownTechs()->AddTail({kTechIdType, id});
  eng.GetKnownTechs()->AddTail({kTechIdType, 81});

  GameEvent& named = Add("id = 32 action_a = { command = { type = steal_tech which = FRA } }");
  const EventCommand& fromFrance = Resolved(named, ger, 3);
  EXPECT_EQ(fromFrance.which, static_cast<int32_t>(kFra));
  // The victim goes into which and the id of the stolen technology into value, as a float. France
  // knows 81 and 82, Germany only 81, so 82 is the single possible result for every seed.
  EXPECT_EQ(fromFrance.value, 82.0f) << "the one technology France has and GER lacks";
  EXPECT_TRUE(named.IsCommandValid(fromFrance));

  GameEvent& given = Add("id = 33 action_a = { command = { type = steal_tech which = FRA value = 17.9 } }");
  // A value given in the script is kept untouched: 17.9 is neither rounded nor compared with what
  // France knows.
  EXPECT_EQ(Resolved(given, ger, 3).value, 17.9f) << "a technology given as read stays";

  GameEvent& anyone = Add("id = 34 action_a = { command = { type = steal_tech which = -1 } }");
  for (uint32_t seed = 1; seed < 8; ++seed) {
    const EventCommand& picked = Resolved(anyone, ger, seed);
    EXPECT_EQ(picked.which, static_cast<int32_t>(kFra)) << "England knows nothing GER lacks";
    EXPECT_EQ(picked.value, 82.0f);
  }
  // At war only an enemy is robbed: England is the enemy but knows nothing new.
  ger.relations.Get(kEng).war = 1;
  eng.relations.Get(kGer).war = 1;
  // The overall flags are written by hand here, next to the entries of the pair. Both are put back
  // to 0 at the end of the test.
  ger.relations.atWar = eng.relations.atWar = 1;
  const EventCommand& none = Resolved(anyone, ger, 3);
  // France would still have 82 to offer, but it is not an enemy, and war narrows the choice to
  // England. As England knows nothing new, the victim stays at -1 and the command is invalid.
  EXPECT_EQ(none.which, -1);
  EXPECT_FALSE(anyone.IsCommandValid(none));
  ger.relations.Get(kEng).war = 0;
  eng.relations.Get(kGer).war = 0;
  ger.relations.atWar = eng.relations.atWar = 0;
}

TEST_F(EventFiringTest, RemoveDivisionByNameFindsItInTheUnitsThenInThePool) {
  Country& ger = MakeCountry(kGer);
  Land(10, &ger);
  auto* unit = Place<LandUnit>(ger, 10, 0);
  auto* lehr = new ArmyDivision(TypedId(4712, 900), &ger);
  lehr->SetName("Lehr");
  lehr->unit = unit;
  // The division and the unit refer to each other, so both links are set. The reserve division has
  // no unit and is found only through the country's pool.
  unit->divisions.AddTail(lehr);
  auto* reserve = new ArmyDivision(TypedId(4712, 901), &ger);
  reserve->SetName("Reserve");
  ger.division_pool.AddTail(reserve);
  const struct {
    const char* name;
    int32_t which;
    float value;
  } rows[] = {{"Lehr", 4712, 900.0f}, {"Reserve", 4712, 901.0f}, {"Nobody", 0, 3.0f}};
  for (const auto& row : rows) {
    GameEvent event;
    ASSERT_EQ(event.Read(Reader(std::string("action_a = { command = { type = remove_division which = \"") + row.name +
                                "\" value = 3 } } }")),
              0);
    const EventCommand& c = Resolved(event, ger, 1);
    EXPECT_EQ(c.which, row.which) << row.name;
    EXPECT_EQ(c.value, row.value) << row.name;
    EXPECT_EQ(event.IsCommandValid(c), row.which != 0) << row.name;
  }
  // The country of another index has no such division.
  GameEvent elsewhere;
  // Lehr was found above with value 3. The same name with value 2 gives 0, so the search looks at
  // the country given by the value and not at the one firing the event.
  ASSERT_EQ(elsewhere.Read(Reader("action_a = { command = { type = remove_division which = \"Lehr\" value = 2 } } }")), 0);
  EXPECT_EQ(Resolved(elsewhere, ger, 1).which, 0);
}

}  // namespace
