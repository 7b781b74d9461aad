/*
 * Tests how script text becomes GameEvent records and how an EventDatabase gathers them from
 * files. The fixture sets up the tag lookup, id registries, texts and game timer first, since
 * reading an event and working out its dates draw on them. Single events are read straight from a
 * string, while database tests first write small files with Put and then load them by path. The
 * tests run from one block's fields through date limits, includes and the random spreading of
 * start dates to broken, deeply nested and cut-off files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "events/GameTimer.h"
#include "military/ScriptTestSupport.h"
#include "platform/GameRandom.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "scripting/TriggerConditions.h"
#include "support/ScopedService.h"

namespace {

constexpr uint32_t kGer = 3;

class GameEventTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // GER is the one tag known here; another tag gives 0, which an event takes as any country.
    InstallCountryTagLookup(
        {[](const char* tag) -> uint32_t { return std::strcmp(tag, "GER") == 0 ? kGer : 0; }, nullptr});
    InitIdRegistries(TypedId(), 0);
    // EVENTACT77B is the text used for the second action of event 77 when the script gives that
    // action no name.
    Put("config/text.csv",
        "#;English;x\nEVT_NAME;The Rhineland;x\nEVT_DESC;Troops march.;x\n"
        "ACT_A;March in;x\nEVENTACT77B;Second choice of 77;x\n");
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  void TearDown() override {
    DestroyIdRegistries();
    InstallCountryTagLookup({});
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }

  // The event of a block's inside (closing brace included).
  void ReadEvent(GameEvent& event, const std::string& inside) {
    ASSERT_EQ(event.Read(Reader(inside)), 0) << inside;
  }
  // The message a database read stops with.
  std::string ErrorOfFile(const std::string& text) {
    // An empty result means the load ran to its end. The database is new on each call, so no
    // events carry over between broken files.
    Put("events/bad.txt", text);
    EventDatabase database;
    try {
      database.Read("events/bad.txt");
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  // The timer is declared before the service that points to it, so it is destroyed after it.
  GameTimer timer;
  ScopedService<GameTimer> timerService{TheGameTimer, &timer};
};

TEST_F(GameEventTest, AnEventBlockFillsTheRecord) {
  GameEvent fresh;
  EXPECT_TRUE(fresh.GetId().IsNull());
  EXPECT_STREQ(fresh.picture, "events_empty");
  EXPECT_EQ(fresh.province, -1);
  for (const EventAction& a : fresh.actions) EXPECT_EQ(a.aiChance, -1) << "no ai_chance is -1";

  GameEvent event;
  // The text leaves out action_b and repeats trigger and action_a, so defaults and merging are
  // tested in one read. The last brace closes the event block, whose opening the reader expects to
  // be consumed already.
  ReadEvent(
      event,
      "id = 77 name = EVT_NAME desc = EVT_DESC picture = events_rhine style = 2 province = 412\n"
      "country = GER date = { year = 1936 month = march day = 6 } deathdate = { year = 1937 }\n"
      "offset = 10 random = 1 persistent = yes invention = no\n"
      "trigger = { year = 1936 } trigger = { flag = a flag = b }\n"
      "action_a = { name = ACT_A ai_chance = 80 command = { type = vp value = 2 } }\n"
      "action_d = { command = { type = endgame } } action_a = { command = { type = dissent value = 1 } } }");
  EXPECT_EQ(event.GetId(), TypedId(7, 77));
  EXPECT_EQ(FindReceiver(TypedId(7, 77)), &event.GetIdentity()) << "the id is registered";
  EXPECT_STREQ(event.name, "The Rhineland");
  EXPECT_STREQ(event.desc, "Troops march.");
  EXPECT_STREQ(event.picture, "events_rhine");
  EXPECT_EQ(event.style, 2);
  EXPECT_EQ(event.province, 412);
  EXPECT_EQ(event.country, static_cast<int32_t>(kGer));
  EXPECT_EQ(event.date.year, 1936);
  EXPECT_TRUE(event.dateAsRead == event.date);
  EXPECT_EQ(event.deathDate.year, 1937);
  EXPECT_EQ(event.offset, 10);
  EXPECT_EQ(event.random, 0) << "only the keyword yes counts";
  EXPECT_EQ(event.persistent, 1);
  EXPECT_EQ(event.invention, 0);
  EXPECT_EQ(event.aiOnly, 0);
  // One year condition and two flag conditions make 3.
  EXPECT_EQ(event.trigger.GetCount(), 3u) << "two trigger blocks add up";
  EXPECT_EQ(event.actions[0].name, "March in");
  EXPECT_EQ(event.actions[0].aiChance, 80);
  EXPECT_EQ(event.actions[0].commands.GetCount(), 2u) << "a repeated action block adds its commands";
  EXPECT_EQ(event.actions[1].aiChance, -1);
  // The endgame command sits in action_d, so the search has to go past the first action.
  EXPECT_TRUE(event.HasEndGameCommand());
  EXPECT_EQ(event.GetActionLabel(0), "March in");
  // action_b was never given, so its label is looked up under a key made from the event's id and
  // the action's letter.
  EXPECT_EQ(event.GetActionLabel(1), "Second choice of 77");
  EXPECT_FALSE(event.EvaluateTrigger());

  GameEvent other;
  // The name AI_EVENT is what turns aiOnly on; the block has no key for it. The 300 letters
  // overrun the picture field, which keeps 259.
  ReadEvent(other,
            "name = AI_EVENT country = XYZ random = yes picture = \"" + std::string(300, 'p') + "\" }");
  EXPECT_EQ(other.aiOnly, 1);
  EXPECT_STREQ(other.name, GetText("AI_EVENT")) << "AI_EVENT is still looked up";
  EXPECT_EQ(other.country, 0) << "an unknown tag is any country";
  EXPECT_EQ(other.random, 1);
  EXPECT_EQ(std::strlen(other.picture), 259u) << "a longer value is cut to its field";
  EXPECT_FALSE(other.HasEndGameCommand());
  EXPECT_TRUE(other.EvaluateTrigger()) << "no conditions: true";
}

TEST_F(GameEventTest, LastDateAndDeathDate) {
  // The arguments run hour, day, month, year. A death date later than the start is the last date,
  // whatever the offset. One equal to the start, or none, leaves start plus offset: day 5 plus 10
  // is day 15, and plus 30 is day 5 of the next month, as months have 30 days.
  const struct {
    GameDate date, death;
    int32_t offset;
    GameDate last;
  } cases[] = {
      {GameDate(0, 5, 2, 1936), GameDate(0, 0, 0, 1937), 10, GameDate(0, 0, 0, 1937)},
      {GameDate(0, 5, 2, 1936), GameDate(0, 5, 2, 1936), 10, GameDate(0, 15, 2, 1936)},
      {GameDate(0, 5, 2, 1936), GameDate(), 30, GameDate(0, 5, 3, 1936)},
      {GameDate(0, 5, 2, 1936), GameDate(), 0, GameDate(0, 5, 2, 1936)},
  };
  for (const auto& c : cases) {
    GameEvent e;
    e.date = c.date;
    e.deathDate = c.death;
    e.offset = c.offset;
    EXPECT_TRUE(e.GetLastDate() == c.last) << c.death.year << " " << c.offset;
  }

  timer.SetDate(GameDate(0, 0, 0, 1936));
  GameEvent e;
  EXPECT_FALSE(e.IsBeforeDeathDate()) << "no death date";
  e.deathDate = GameDate(0, 0, 0, 1937);
  EXPECT_TRUE(e.IsBeforeDeathDate());
  // The comparison is strict: on the death date itself the event is no longer before it.
  e.deathDate = GameDate(0, 0, 0, 1936);
  EXPECT_FALSE(e.IsBeforeDeathDate());
  e.province = -1;
  EXPECT_EQ(e.GetProvinceOwner(), nullptr);
  // Neither -1, the value for no province, nor a number without a province may be followed as an
  // index; both give a null owner.
  e.province = 2608;
  EXPECT_EQ(e.GetProvinceOwner(), nullptr);
}

TEST_F(GameEventTest, AnOffsetPastTheCalendarIsReadAsItsSpan) {
  // The offset is held to 65536 years of 360 days either way, the whole range of a 16-bit year.
  // 89478486 days is the first count whose hours, times 24, exceed a signed 32-bit integer. An
  // offset of 400 is kept as it is: 360 days reach 1937 and 40 remain.
  const struct {
    const char* text;
    int32_t offset;
    int16_t lastYear;
  } cases[] = {
      {"2147483647", 65536 * 360, 32767},
      {"-2147483648", -65536 * 360, -32768},
      {"89478486", 65536 * 360, 32767},
      {"400", 400, 1937},
  };
  for (const auto& c : cases) {
    GameEvent event;
    ReadEvent(event, std::string("id = 5 date = { year = 1936 month = january day = 0 } offset = ") + c.text + " }");
    EXPECT_EQ(event.offset, c.offset) << c.text;
    // The dates reckoned from it stay inside the calendar, and spreading the start works.
    EXPECT_EQ(event.GetLastDate().year, c.lastYear) << c.text;
    // No result is checked; the call only has to return for offsets at both limits.
    event.RandomizeDate();
  }
}

TEST_F(GameEventTest, TheDatabaseReadsIncludesOnceAndSpreadsDatedEvents) {
  // main.txt includes more.txt, which includes main.txt again. The second include is refused with
  // a prompt, so the load ends and no event is added twice.
  Put("events/main.txt",
      "include = \"events/more.txt\"\n"
      "event = { id = 1 date = { year = 1936 } offset = 10 }\n"
      "event = { id = 2 random = yes date = { year = 1936 } offset = 10 }\n");
  Put("events/more.txt",
      "event = { id = 3 invention = yes date = { year = 1936 } offset = 7 }\n"
      "include = \"events/main.txt\"\n");
  platform::GameSrand(42);
  // A second generator with the same seed foretells the draws, which must be taken in the order
  // the events are read: event 3 first, then event 1.
  platform::RandomGenerator expected(42);
  const int first = expected.Next(), second = expected.Next();

  EventDatabase database;
  database.Read("events/main.txt");
  ASSERT_EQ(database.GetEvents().GetCount(), 3u);
  EXPECT_EQ(database.GetEvents().GetAt(0)->GetId(), TypedId(7, 3)) << "an include is read where it stands";
  // The start moves by a draw modulo the offset, so event 3 lands on day 0 to 6 and event 1 on day
  // 0 to 9. dateAsRead keeps the script's own date.
  EXPECT_EQ(database.GetEvents().GetAt(0)->date.day, first % 7);
  EXPECT_EQ(database.GetEvents().GetAt(1)->date.day, second % 10);
  EXPECT_EQ(database.GetEvents().GetAt(1)->dateAsRead.day, 0);
  EXPECT_EQ(database.GetEvents().GetAt(2)->date.day, 0) << "a random event keeps its date";
  ASSERT_EQ(database.GetRandomEvents().size(), 1u);
  EXPECT_EQ(database.GetRandomEvents()[0], TypedId(7, 2));
  ASSERT_EQ(database.GetInventionEvents().size(), 1u);
  EXPECT_EQ(database.GetInventionEvents()[0], TypedId(7, 3));
  ASSERT_EQ(database.GetFiles().size(), 1u) << "the saved game names only the scenario's own entry";
  EXPECT_EQ(database.GetFiles()[0], "events/main.txt");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("includes itself"), std::string::npos) << prompts[0];

  // Clearing the prompts makes the count below belong to the missing file alone, which is reported
  // without an exception.
  prompts.clear();
  database.Read("events/none.txt");
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("missing eventdatabase:events/none.txt"), std::string::npos) << prompts[0];
}

TEST_F(GameEventTest, EachBrokenFileEndsTheLoadNamingFileAndLine) {
  // Each error sits on a known line, some after blank lines, so a miscounted line number shows up
  // in the message.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"event = { id = 1 }\nnonsense = 1 }\n",
       "ERROR : (unknown data defined in event database) 'nonsense = 1' Line = 2"},
      {"event = {\n id = 1\n colour = red }\n",
       "ERROR : (unknown lhs in game-event) 'colour = red' Line = 3"},
      {"event = { action_a = {\n\n bogus = 1 } }\n", "ERROR : (unknown lhs in command) 'bogus = 1' Line = 3"},
      {"event = { action_b = { command = {\n type = bogus } } }\n",
       "ERROR : (Illegal Command Type) 'type = bogus' Line = 2"},
      {"event = { action_c = { command = { type = vp\n value = zzz_word } } }\n",
       "ERROR : (Unrecognisable which or value) 'value = zzz_word' Line = 2"},
      {"event = { trigger = { year = 1936\n\n\n wobble = 3 } }\n",
       "ERROR : (Unknown Trigger Type) 'wobble = 3' Line = 4"},
  };
  for (const auto& c : cases) {
    const std::string message = ErrorOfFile(c.text);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_NE(message.find("file = events/bad.txt"), std::string::npos) << message;
  }

  // Without a handler a parse error ends the process with code 1 instead of throwing. EXPECT_EXIT
  // runs the load in a child process, so the test itself goes on.
  SetParseErrorExit(nullptr);
  for (const auto& c : cases) EXPECT_EXIT(ErrorOfFile(c.text), ::testing::ExitedWithCode(1), "") << c.text;
}

TEST_F(GameEventTest, NestingAndCutFilesStayBounded) {
  // Files n0 to n69 each include the next and none repeats, so only a depth limit can stop the
  // load, not the check for a file including itself.
  for (int i = 0; i < 70; ++i)
    Put("events/n" + std::to_string(i) + ".txt", "include = \"events/n" + std::to_string(i + 1) + ".txt\"\n");
  EventDatabase deep;
  try {
    deep.Read("events/n0.txt");
    ADD_FAILURE() << "includes 70 deep are read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("(Event files included too deep)"), std::string::npos) << e.what();
  }

  // The text stops inside a command with four blocks still open. The end of the file closes them
  // without an error, and the value 4 is kept.
  Put("events/cut.txt", "event = { id = 5 action_a = { command = { type = vp value = 4");
  EventDatabase cut;
  cut.Read("events/cut.txt");
  ASSERT_EQ(cut.GetEvents().GetCount(), 1u) << "what was read before the end stands";
  EXPECT_FLOAT_EQ(cut.GetEvents().GetAt(0)->actions[0].commands.GetAt(0)->GetValue(), 4.0f);
}

}  // namespace
