// The console window: its toggle, the keys it takes while open, the input line's filter and
// limit, the history of entered lines and the scroll-back of 200 lines.
#include "ui/ConsoleWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/DialogTestSupport.h"
#include "engine/Input.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"

using dialogtest::EventPtr;
using dialogtest::Key;

namespace {

// Each test builds a ConsoleWindow and feeds it made-up events through HandleEvent, then reads its
// public fields; no game runs behind it. Keys have an effect only after a toggle event, so the
// typing tests send one first. Typed characters gather in the input, code 13 turns them into an
// entered line, and codes 1 and 2 bring entered lines back. Entered and printed lines share one
// list with the newest at index 0, which is why a full list loses its last element. The final test
// works on the global console and on when a replaced one may be deleted.
EventPtr Toggle() { return EventPtr(new SimpleEvent(CKQEVT_TOGGLE_CONSOLE, kBroadcastId)); }

void Type(ConsoleWindow& console, const std::string& text) {
  // The cast keeps codes above 127 positive: where char is signed, 0xE9 would otherwise reach Key
  // as -23.
  for (char c : text) console.HandleEvent(Key(static_cast<unsigned char>(c)).get());
}

void Enter(ConsoleWindow& console, const std::string& text) {
  Type(console, text);
  console.HandleEvent(Key(13).get());
}

// Built from the stored length, so the result does not depend on a terminator after the last
// character.
std::string Input(const ConsoleWindow& console) { return std::string(console.input, console.inputLength); }

TEST(ConsoleWindow, ClosedItPassesEveryKeyAndTheToggleOpensAndClosesIt) {
  ConsoleWindow console;
  EXPECT_EQ(console.HandleEvent(Key('a').get()), kNotHandled) << "a key reaches the game";
  EXPECT_EQ(console.inputLength, 0);
  EXPECT_EQ(console.HandleEvent(Toggle().get()), kNotHandled);
  EXPECT_EQ(console.open, 1);
  EXPECT_EQ(console.height, ConsoleWindow::kShownHeight);
  EXPECT_EQ(console.HandleEvent(Key('a').get()), kConsumed);
  // Consumed does not mean stored: the closing check on the input finds just "a", so 0xE9 was
  // swallowed without being added.
  EXPECT_EQ(console.HandleEvent(Key(0xE9).get()), kConsumed) << "an ignored key is taken too";
  EXPECT_EQ(console.HandleEvent(dialogtest::Mouse(CKQEVT_MOUSELBDOWN, 5, 5).get()), kNotHandled)
      << "the mouse passes";
  console.HandleEvent(Toggle().get());
  EXPECT_EQ(console.open, 0);
  EXPECT_EQ(console.height, 0) << "hidden at once: a paused game may send no further event";
  EXPECT_EQ(console.HandleEvent(Key('b').get()), kNotHandled);
  EXPECT_EQ(console.height, 0);
  // Closing keeps the half-typed text, and the 'b' sent afterwards did not get in.
  EXPECT_EQ(Input(console), "a");
}

TEST(ConsoleWindow, TheInputTakesLettersDigitsAndTenSignsUpToAHundred) {
  ConsoleWindow console;
  console.HandleEvent(Toggle().get());
  struct Case {
    std::string typed, kept;
  } cases[] = {
      {"save_1936.kqg", "save_1936.kqg"},
      {"a#b\xE9\x01", "ab"},  // hash, accented letter, a control code: dropped
      {" ()*+,-./_", " ()*+,-./_"},
      {"x!\"$%&'", "x"},
  };
  // One console serves all the cases, so the input is first emptied with code 8, one character at
  // a time. In the second case 0x01 is also the code that recalls an entered line; with none
  // entered yet it leaves "ab" as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    while (console.inputLength) console.HandleEvent(Key(8).get());
    Type(console, c.typed);
    EXPECT_EQ(Input(console), c.kept);
  }
  // The last case left "x": the first of these two keys removes it and the second already meets an
  // empty input.
  console.HandleEvent(Key(8).get());
  console.HandleEvent(Key(8).get());
  EXPECT_EQ(Input(console), "");
  console.HandleEvent(Key(8).get());  // nothing left to take
  EXPECT_EQ(console.inputLength, 0);
  // Of 105 characters the first 100 stay and the last five are dropped; nothing typed earlier is
  // pushed out.
  Type(console, std::string(105, 'q'));
  EXPECT_EQ(console.inputLength, ConsoleWindow::kMaxInput);
  EXPECT_EQ(Input(console), std::string(100, 'q'));
}

TEST(ConsoleWindow, UpAndDownWalkTheEnteredLinesOnly) {
  ConsoleWindow console;
  console.HandleEvent(Toggle().get());
  console.HandleEvent(Key(1).get());
  EXPECT_EQ(Input(console), "") << "no command entered yet";
  EXPECT_EQ(console.historyPosition, 0);
  Enter(console, "a");
  console.Print("output");
  Enter(console, "b");
  EXPECT_GT(console.lineCount, console.commandCount) << "the interpreter answered too";
  ASSERT_EQ(console.commandCount, 2);
  // Code 1 goes back and code 2 forward. From the empty input the walk shows "b", then "a",
  // stepping over the printed "output" between them. It stops at either end: a further 1 stays on
  // "a", and a further 2 stays on "b" instead of clearing the input.
  const struct {
    int key;
    const char* shown;
  } walk[] = {{1, "b"}, {1, "a"}, {1, "a"}, {2, "b"}, {2, "b"}};
  for (const auto& step : walk) {
    console.HandleEvent(Key(step.key).get());
    EXPECT_EQ(Input(console), step.shown) << step.key;
  }
  // A recalled line is run like a typed one, and running it resets the walk, so the next recall
  // starts from the newest entry again.
  console.HandleEvent(Key(13).get());  // runs "b" again
  EXPECT_EQ(Input(console), "");
  EXPECT_EQ(console.historyPosition, 0);
  Enter(console, "c");
  console.HandleEvent(Key(1).get());
  EXPECT_EQ(Input(console), "c") << "the command just entered";
}

TEST(ConsoleWindow, The201stLineDropsTheOldestAndItsCommandGoesWithIt) {
  ConsoleWindow console;
  console.HandleEvent(Toggle().get());
  Enter(console, "first");
  // Running "first" may itself print lines, so the fill starts from the count reached here and
  // stops at exactly kMaxLines, with "first" still the oldest.
  const int32_t afterFirst = console.lineCount;
  for (int32_t i = afterFirst; i < ConsoleWindow::kMaxLines; ++i) console.Print("line %d", static_cast<int>(i));
  ASSERT_EQ(console.lineCount, ConsoleWindow::kMaxLines);
  EXPECT_EQ(console.lines[ConsoleWindow::kMaxLines - 1].text, "first");
  EXPECT_EQ(console.commandCount, 1);
  console.Print("one more");
  EXPECT_EQ(console.lineCount, ConsoleWindow::kMaxLines);
  // The count of entered lines has to fall together with the dropped line; otherwise recall would
  // look for an entry the list no longer holds.
  EXPECT_EQ(console.commandCount, 0) << "the oldest was an entered line";
  EXPECT_EQ(console.lines[0].text, "one more");
  EXPECT_NE(console.lines[ConsoleWindow::kMaxLines - 1].text, "first");
  console.HandleEvent(Key(1).get());
  EXPECT_EQ(Input(console), "") << "Up no longer reaches it";
}

TEST(ConsoleWindow, PrintLineAddsOnlyWhileEchoIsOn) {
  ConsoleWindow console;
  console.PrintLine("CommandList %s is currently Invalid", "A");
  EXPECT_EQ(console.lineCount, 0);
  // The flag gates PrintLine; the call before it left no line, and the one after it adds one.
  console.echo = 1;
  console.PrintLine("CommandList %s is currently Invalid", "A");
  ASSERT_EQ(console.lineCount, 1);
  EXPECT_EQ(console.lines[0].text, "CommandList A is currently Invalid");
  EXPECT_EQ(console.lines[0].kind, ConsoleWindow::kOutput);
  // A line longer than the buffer is cut to 1023 characters.
  console.Print("%s", std::string(2000, 'x').c_str());
  EXPECT_EQ(console.lines[0].text.size(), ConsoleWindow::kPrintBuffer - 1);
}

TEST(ConsoleWindow, AReplacedConsoleThatRunsALineLivesToTheFramesEnd) {
  ConsoleWindow* first = new ConsoleWindow;
  TheConsoleWindow = first;
  // Marks the console as being in the middle of a line, so replacing it must retire it rather than
  // delete it: the code running that line still uses the object.
  first->executing = 1;
  ReplaceConsoleWindow();
  ASSERT_NE(TheConsoleWindow, first);
  EXPECT_EQ(TheConsoleWindow->lineCount, 0);
  EXPECT_EQ(TheConsoleWindow->open, 0);
  first->Print("still here");  // the old console is still valid
  FreeRetiredConsoles();       // still running: kept
  first->Print("and here");
  first->executing = 0;
  // With the flag cleared this call may free the old console, so the pointer must not be used from
  // here on.
  FreeRetiredConsoles();
  ReplaceConsoleWindow();  // an idle console goes at once
  DeleteConsoleWindows();
  EXPECT_EQ(TheConsoleWindow, nullptr);
}

}  // namespace
