/*
 * Feeds short script blocks to the readers of event commands and event actions and checks the
 * fields, the return codes and the error texts. A command block turns words into numbers by rules
 * that depend on the command type read so far, so the order of keys matters. An action block holds
 * a name, an AI chance and a list of commands, each read by the command reader. The fixture
 * supplies a country tag lookup that knows one tag, and parse errors arrive as exceptions except
 * in the death test at the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/CountryTagLookup.h"
#include "core/KeywordTable.h"
#include "core/TextDatabase.h"
#include "data/EventAction.h"
#include "military/ScriptTestSupport.h"

namespace {

constexpr uint32_t kGer = 3;

class EventCommandTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Only GER is a country here. Every other word gives 0, which lets it fall through to the
    // later rules for names and keywords.
    InstallCountryTagLookup(
        {[](const char* tag) -> uint32_t { return std::strcmp(tag, "GER") == 0 ? kGer : 0; }, nullptr});
  }
  void TearDown() override {
    // The lookup and the texts are global, so both are emptied before the base fixture is taken
    // down.
    InstallCountryTagLookup({});
    TheTextDatabase.ClearAll();
    ScriptTest::TearDown();
  }

  // The command of a block's inside (closing brace included).
  EventCommand ReadCommand(const std::string& inside) {
    EventCommand command;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't stand in
    // a function that returns one.
    EXPECT_EQ(command.Read(Reader(inside)), 0) << inside;
    return command;
  }
  // The message the reader stops with.
  std::string ErrorOf(const std::string& inside, bool action = false) {
    // A block that reads without an error gives an empty string, so an error that fails to appear
    // shows up as a mismatch with the expected message.
    try {
      if (action) {
        EventAction a;
        a.Read(Reader(inside));
      } else {
        EventCommand c;
        c.Read(Reader(inside));
      }
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(EventCommandTest, OperandWordsFollowTheRulesInOrder) {
  // Order matters: "which = supplies" gives 8 before the type is known but 5 after "type =
  // resource", and "value = 5" survives only when it stands before "type = enable_task". A country
  // tag wins over a flag name, so GER gives 3 and no name. A fraction in which is cut towards zero
  // (3.7 gives 3, -3.7 gives -3), a repeated key keeps its last value, and a block without a type
  // leaves -1.
  const struct {
    const char* block;
    int32_t type, which;
    float value;
    const char* name;
    uint8_t brigade, category;
  } cases[] = {
      {"type = vp }", 18, 0, 0.0f, "", 0, 0},
      {"}", -1, 0, 0.0f, "", 0, 0},
      {"type = setflag which = GER }", 269, static_cast<int32_t>(kGer), 0.0f, "", 0, 0},
      {"type = setflag which = my_flag }", 269, 0, 0.0f, "my_flag", 0, 0},
      {"type = local_clrflag which = \"two words\" }", 274, 0, 0.0f, "two words", 0, 0},
      {"which = supplies type = resource }", 243, 8, 0.0f, "", 0, 0},
      {"type = resource which = supplies }", 243, 5, 0.0f, "", 0, 0},
      {"type = enable_task value = 5 }", 222, 0, 0.0f, "", 0, 0},
      {"value = 5 type = enable_task }", 222, 0, 5.0f, "", 0, 0},
      {"type = convoy_prod_mod which = transports }", 137, 0, 0.0f, "", 0, 0},
      {"type = convoy_prod_mod which = escorts }", 137, 1, 0.0f, "", 0, 0},
      {"type = convoy_prod_mod which = 1 }", 137, 2, 0.0f, "", 0, 0},
      {"type = domestic value = democratic }", 223, 0, 0.0f, "", 0, 0},
      {"type = domestic value = fascist }", 223, 0, 9.0f, "", 0, 0},
      {"type = new_model which = artillery }", 131, 1, 0.0f, "", 1, 0},
      {"type = new_model which = infantry }", 131, 0, 0.0f, "", 0, 0},
      {"type = vp which = 3.7 value = 3.7 }", 18, 3, 3.7f, "", 0, 0},
      {"type = vp which = -3.7 value = -2.5 }", 18, -3, -2.5f, "", 0, 0},
      {"which = land type = soft_attack }", 98, 0, 0.0f, "", 0, 1},
      {"type = surprise which = air }", 145, 2, 0.0f, "", 0, 1},
      {"type = intelligence which = them }", 146, 4, 0.0f, "", 0, 0},
      {"type = industrial_modifier which = total value = 5 }", 150, 7, 5.0f, "", 0, 0},
      {"type = remove_division which = 5 }", 212, 5, 0.0f, "", 0, 0},
      {"type = remove_division which = Guards }", 212, 0, 0.0f, "Guards", 0, 0},
      {"type = vp which = GER }", 18, static_cast<int32_t>(kGer), 0.0f, "", 0, 0},
      {"type = vp stray 7 value = 2 }", 18, 0, 2.0f, "", 0, 0},
      {"type = vp value = 1 value = 4 }", 18, 0, 4.0f, "", 0, 0},
      {"type = HeadOfState which = 1001 }", 39, 1001, 0.0f, "", 0, 0},
      {"type = ground_defense which = bergsjaeger }", 105, 8, 0.0f, "", 0, 0},
  };
  for (const auto& c : cases) {
    const EventCommand command = ReadCommand(c.block);
    EXPECT_EQ(command.type, c.type) << c.block;
    EXPECT_EQ(command.GetWhich(), c.which) << c.block;
    // Nothing has been set since the read, so the working value and the copy of what the file said
    // must still agree.
    EXPECT_EQ(command.GetWhichAsRead(), c.which) << c.block;
    EXPECT_FLOAT_EQ(command.GetValue(), c.value) << c.block;
    EXPECT_FLOAT_EQ(command.valueAsRead, c.value) << c.block;
    EXPECT_STREQ(command.GetName(), c.name) << c.block;
    EXPECT_EQ(command.brigadeFlag, c.brigade) << c.block;
    EXPECT_EQ(command.categoryFlag, c.category) << c.block;
  }
}

TEST_F(EventCommandTest, WhenWhereAndTheTokenOfWhich) {
  EventCommand c =
      ReadCommand("type = build_cost which = armor value = -5 where = relative when = on_upgrade }");
  EXPECT_EQ(c.GetWhere(), 1);
  EXPECT_EQ(c.whereAsRead, 1);
  EXPECT_EQ(c.GetWhen(), 1);
  // The token tells how which was written, not its value: a keyword gives its own id, any number
  // gives TOK_NUMBER, and a block without which gives 0.
  EXPECT_EQ(c.GetWhichToken(), static_cast<uint32_t>(KW_armor));
  c.SetWhere(9);
  EXPECT_EQ(c.GetWhere(), 9);
  EXPECT_EQ(c.whereAsRead, 1) << "the copy keeps what the file said";

  EXPECT_EQ(ReadCommand("type = vp }").GetWhichToken(), 0u);
  EXPECT_EQ(ReadCommand("type = vp which = 12 }").GetWhichToken(), static_cast<uint32_t>(TOK_NUMBER));
}

TEST_F(EventCommandTest, OverlongTextsAndNumbersStayInBounds) {
  const std::string flag(400, 'f');
  const EventCommand c = ReadCommand("type = setflag which = " + flag + " }");
  // Of the 400 characters the first 255 are kept, and the name still ends with a terminator.
  EXPECT_EQ(std::strlen(c.GetName()), 255u);
  EXPECT_EQ(std::string(c.GetName()), flag.substr(0, 255));

  // Both numbers lie outside 32 bits and stop at the nearest limit instead of wrapping round.
  const EventCommand big = ReadCommand("type = vp which = 99999999999 where = -99999999999 }");
  EXPECT_EQ(big.GetWhich(), INT32_MAX);
  EXPECT_EQ(big.GetWhere(), INT32_MIN);
}

TEST_F(EventCommandTest, TypeKeywordsWithAndWithoutAReader) {
  const struct {
    const char* keyword;
    int32_t type;
  } cases[] = {{"revolt", 0},        {"vp", 18},          {"HeadOfState", 39},    {"ChiefOfAir", 48},
               {"fort_attack", 176}, {"urban_move", 204}, {"local_clrflag", 274}, {"endgame", 38}};
  for (const auto& c : cases) {
    // The same word goes through the plain keyword lookup and through ParseType with a classified
    // token, and both ways must give the same number.
    EXPECT_EQ(CommandTypeFromKeyword(c.keyword), c.type) << c.keyword;
    EXPECT_EQ(EventCommand::ParseType(nullptr, Token(ClassifyName(c.keyword), c.keyword)), c.type)
        << c.keyword;
  }
  // With a reader the same word raises "Illegal Command Type", as the next test shows; without one
  // it quietly becomes 18.
  EXPECT_EQ(EventCommand::ParseType(nullptr, Token(TOK_NAME, "nonsense")), 18) << "no reader: vp";
  EXPECT_EQ(EventCommand::ParseType(nullptr, Token(TOK_QUOTE, "vp")), 18) << "a quoted word is no keyword";
}

TEST_F(EventCommandTest, BrokenBlocksStopWithFileAndLine) {
  const struct {
    const char* block;
    bool action;
    const char* message;
  } cases[] = {
      {"type = vp\n bogus = 1 }", false,
       "ERROR : (unknown lhs in command) 'bogus = 1' Line = 2 file = in.txt"},
      {"\n\n type = nonsense }", false,
       "ERROR : (Illegal Command Type) 'type = nonsense' Line = 3 file = in.txt"},
      {"type = vp\n which = zzz_unknown }", false,
       "ERROR : (Unrecognisable which or value) 'which = zzz_unknown' Line = 2 file = in.txt"},
      {"name = A\n\n\n colour = red }", true,
       "ERROR : (unknown lhs in command) 'colour = red' Line = 4 file = in.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.block, c.action), c.message) << c.block;
}

TEST_F(EventCommandTest, ActionsKeepCommandsInOrderAndLookTheirNameUp) {
  // The first column is the key and LoadAll(0) picks the next one, so ACT_YES reads as "Accept the
  // offer".
  Put("config/text.csv", "#;English;x\nACT_YES;Accept the offer;x\n");
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));

  EventAction fresh;
  EXPECT_EQ(fresh.aiChance, -1);
  EXPECT_EQ(fresh.name, "");

  EventAction a;
  ASSERT_EQ(a.Read(Reader("name = ACT_YES ai_chance = 70\n command = { type = vp value = 5 }\n"
                          " command = { type = setflag which = done }\n command = { type = endgame } }")),
            0);
  EXPECT_EQ(a.name, "Accept the offer");
  EXPECT_EQ(a.aiChance, 70);
  ASSERT_EQ(a.commands.GetCount(), 3u);
  EXPECT_EQ(a.commands.GetAt(0)->type, 18);
  EXPECT_EQ(a.commands.GetAt(1)->type, 269);
  EXPECT_EQ(a.commands.GetAt(2)->type, kCommandEndGame);

  EventAction b;
  // A name that is no key in the text database is kept as it stands.
  ASSERT_EQ(b.Read(Reader("name = \"No such key\" name = Later }")), 0);
  EXPECT_EQ(b.name, "Later") << "a repeated name replaces the earlier";
  EXPECT_TRUE(b.commands.IsEmpty());
  EXPECT_EQ(b.aiChance, -1);
}

TEST_F(EventCommandTest, InputEndingInsideABlockEndsIt) {
  EventAction a;
  // The input ends two braces early. The action reports -1, but the half-read command has already
  // joined the list with its value 3.
  EXPECT_EQ(a.Read(Reader("name = cut command = { type = vp value = 3")), -1);
  ASSERT_EQ(a.commands.GetCount(), 1u);
  EXPECT_FLOAT_EQ(a.commands.GetAt(0)->GetValue(), 3.0f);
  EventCommand c;
  // The input can also end between a key and its value; that gives -1 too.
  EXPECT_EQ(c.Read(Reader("type = vp which")), -1);
}

using EventCommandDeathTest = EventCommandTest;

TEST_F(EventCommandDeathTest, AParseErrorEndsTheProgramWithAFailure) {
  // Without a handler a parse error ends the process with code 1 instead of throwing. EXPECT_EXIT
  // runs the statement in a child process, so the test run itself goes on.
  SetParseErrorExit(nullptr);
  EXPECT_EXIT(ReadCommand("type = nonsense }"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
