// The lobby screen's parts: the game description with its password digest, the games-list
// entry with its cut name and its click area, and the screen's re-entrant lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "FrontEndFixture.h"
#include "net/LobbyGame.h"
#include "shell/GameDescription.h"
#include "shell/LobbyGameItem.h"
#include "shell/SectionLock.h"

namespace {

using frontendtest::FrontEndFixture;

// The last input has 56 bytes; with the padding byte and the 8 bytes of length it comes to 65, one
// more than a block of 64, which forces a second block.
TEST(GameDescription, DigestIsStandardSha256) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks of padding.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(GameDescription, ThePasswordNeverStandsInTheDescription) {
  const std::string description = FormatGameDescription("1.0 ABCD", "Ann's game", "secret");
  EXPECT_EQ(description.find("secret"), std::string::npos);
  // rfind with position 0 can match only at the very start, so this is a test of the prefix.
  EXPECT_EQ(description.rfind("N:1.0 ABCD P:", 0), 0u) << description;
  // The digest is 32 bytes written as 64 hex digits, whatever the password's length.
  EXPECT_EQ(description.size(), std::string("N:1.0 ABCD P:").size() + 64);
  // A joining program given the same password for the same game expects the same text.
  EXPECT_EQ(description, FormatGameDescription("1.0 ABCD", "Ann's game", "secret"));
  EXPECT_NE(description, FormatGameDescription("1.0 ABCD", "Ann's game", "secreT"));
  // The game's name salts it: one password gives other parts in other games.
  EXPECT_NE(GamePasswordDigest("Ann's game", "secret"), GamePasswordDigest("Bob's game", "secret"));
}

TEST(GameDescription, AnEmptyPasswordLeavesThePartEmptyAndAsksNothing) {
  LobbyGame open, locked, single;
  open.description = FormatGameDescription("1.0 ABCD", "g", "");
  locked.description = FormatGameDescription("1.0 ABCD", "g", "pw");
  single.description = FormatGameDescription("1.0 ABCD", "g", "x");
  EXPECT_EQ(open.description, "N:1.0 ABCD P:");
  EXPECT_FALSE(open.HasPassword());
  EXPECT_TRUE(locked.HasPassword());
  // Even one character is asked for: the part is the digest's length.
  EXPECT_TRUE(single.HasPassword());
}

// The version ends before the P: part and loses a leading N: if there is one. Just one space
// before P: is dropped, so two spaces leave "1.0 " with one. Without a P: part the whole rest
// counts as the version.
TEST(GameDescription, VersionPartOfADescription) {
  struct Case {
    const char* description;
    const char* version;
  } cases[] = {
      {"N:1.0 ABCD P:", "1.0 ABCD"},
      {"N:1.0 ABCD P:1234", "1.0 ABCD"},
      {"N:1.0  P:x", "1.0 "},
      {"1.0 P:x", "1.0"},
      {"N:no password part", "no password part"},
      {"N:P:", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DescriptionVersion(c.description), c.version) << c.description;
}

// Longer passwords are cut to their first 100 characters, and a null pointer empties the store.
TEST(GameDescription, TheStoreKeepsAHundredCharacters) {
  SetGamePassword(std::string(150, 'p').c_str());
  EXPECT_EQ(GetGamePassword(), std::string(100, 'p'));
  SetGamePassword(nullptr);
  EXPECT_EQ(GetGamePassword(), "");
}

class LobbyGameItemTest : public FrontEndFixture {
 protected:
  Font* font() { return GetFont("gfx\\fonts\\eurostilecond14.bmp"); }
  // The longest run of the character whose summed width stays below the limit.
  int32_t WidthOf(const std::string& text) {
    // Adds up the single character widths. The cast keeps characters above 127 from becoming
    // negative numbers.
    int32_t sum = 0;
    for (char c : text) sum += font()->CharWidth(static_cast<uint8_t>(c));
    return sum;
  }
};

TEST_F(LobbyGameItemTest, ANameWiderThan150PixelsEndsInDots) {
  ASSERT_NE(font(), nullptr);
  const std::string wide(80, 'W');
  LobbyGameItem item(wide, 7, false);
  // Three dots and at least one character of the name.
  ASSERT_GE(item.displayText.size(), 4u);
  EXPECT_EQ(item.displayText.substr(item.displayText.size() - 3), "...");
  const std::string kept = item.displayText.substr(0, item.displayText.size() - 3);
  // The limit applies to the kept characters alone: they stay below 150, one more W would reach
  // it, and the dots come on top.
  EXPECT_LT(WidthOf(kept), 150);
  EXPECT_GE(WidthOf(kept + "W"), 150);
  EXPECT_EQ(item.name, wide);
  EXPECT_EQ(item.gameId, 7);

  LobbyGameItem narrow("Ann's game", 8, false);
  EXPECT_EQ(narrow.displayText, "Ann's game");
}

TEST_F(LobbyGameItemTest, ANameThatReaches150AtItsLastCharacterLosesIt) {
  ASSERT_NE(font(), nullptr);
  std::string name;
  while (WidthOf(name + "i") < 150) name += "i";
  // Exactly below: the whole name stays.
  EXPECT_EQ(CutToWidth(font(), name, 150), name);
  // One more character reaches the limit: it goes and the dots take its place.
  std::string reaching = name + "i";
  // Reaching the limit is already too wide. The loop stopped just before that point, so this one
  // "i" is the whole difference between a name kept and a name cut.
  EXPECT_GE(WidthOf(reaching), 150);
  EXPECT_EQ(CutToWidth(font(), reaching, 150), name + "...");
}

TEST_F(LobbyGameItemTest, AClickUpTo20PixelsRightOfTheNameSelectsIt) {
  LobbyGameItem item("Game", 1, false);
  item.SetPosition(100, 50);
  const int32_t right = 100 + item.GetWidth();
  // The edges belong to the area: the left and top pixel hit, and so do right + 20 and top +
  // height. One pixel further on each side misses.
  struct Case {
    int32_t x, y;
    bool hit;
  } cases[] = {
      {100, 50, true},  {right, 55, true}, {right + 20, 55, true}, {right + 21, 55, false},
      {99, 55, false},  {110, 49, false},  {110, 50 + item.GetHeight(), true}, {110, 51 + item.GetHeight(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(item.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    // A new entry for each case, since a selection left by an earlier hit would hide a miss.
    LobbyGameItem clicked("Game", 1, false);
    clicked.SetPosition(100, 50);
    EXPECT_EQ(clicked.HandleEvent(Mouse(CKQEVT_MOUSELBUP, c.x, c.y).get()), 0) << "never consumed";
    EXPECT_EQ(clicked.selected, c.hit ? 1 : 0) << c.x << "," << c.y;
  }
  // Only the button's release selects.
  EXPECT_EQ(item.HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, 110, 55).get()), 0);
  EXPECT_EQ(item.selected, 0);
}

TEST_F(LobbyGameItemTest, TheSelectedEntryIsMarkedUnderItsText) {
  // The pitch counts bytes, so the row's start is worked out on the byte pointer before the cast
  // to 16-bit pixels.
  CImage* bb = Display::backBuffer;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) reinterpret_cast<uint16_t*>(bb->surface + y * bb->pitch)[x] = RgbTo16(0, 0, 200);
  // Empty names leave no letters on the sampled pixels; a changed colour can come only from the
  // mark.
  LobbyGameItem plain("", 1, false), marked("", 2, true);
  plain.SetPosition(0, 0);
  marked.SetPosition(0, 20);
  plain.Draw(0);
  marked.Draw(0);
  const auto at = [bb](int x, int y) { return reinterpret_cast<uint16_t*>(bb->surface + y * bb->pitch)[x]; };
  EXPECT_EQ(at(50, 5), RgbTo16(0, 0, 200));
  EXPECT_NE(at(50, 25), RgbTo16(0, 0, 200)) << "recoloured";
  EXPECT_NE(at(129, 25), RgbTo16(0, 0, 200));
  // The last pixel seen recoloured is 129 and pixel 131 is untouched.
  EXPECT_EQ(at(131, 25), RgbTo16(0, 0, 200)) << "130 pixels wide";
}

TEST(SectionLock, ReentersAndHoldsOthersOff) {
  SectionLock lock;
  EXPECT_FALSE(lock.IsHeld());
  // Two Enters by one thread need two Leaves before another thread gets in.
  lock.Enter();
  lock.Enter();
  EXPECT_TRUE(lock.IsHeld());
  std::atomic<bool> entered{false};
  std::thread other([&] {
    SectionHold hold(lock);
    entered = true;
  });
  lock.Leave();
  // Gives the other thread time to reach the lock; had the first Leave freed it, entered would be
  // true by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(entered.load()) << "one Enter is still held";
  EXPECT_TRUE(lock.IsHeld());
  lock.Leave();
  // The join comes before the last checks because the other thread's SectionHold must be gone
  // before IsHeld can be false.
  other.join();
  EXPECT_TRUE(entered.load());
  EXPECT_FALSE(lock.IsHeld());
}

}  // namespace
