// The table of message types: built-in defaults, the four choices, the player's choices kept
// in config.kq through the seam ui installs.
#include "ui/MessageCenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "core/DataPath.h"
#include "core/UserSettings.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"

namespace {

// A fresh table, the real one put back afterwards.
class MessageCenterTest : public ::testing::Test {
 protected:
  // The whole table is copied by value before it is rebuilt, so choices left by another test
  // neither influence this one nor get lost.
  void SetUp() override {
    saved = TheMessageCenter;
    TheMessageCenter.BuildTable();
  }
  void TearDown() override { TheMessageCenter = saved; }
  MessageCenter saved;
};

TEST_F(MessageCenterTest, RightAfterStartEveryCopyIsEqualAndTheQuietTypesAreOff) {
  const std::set<int32_t> off = {16, 58, 61, 68, 71, 74, 77, 81, 84, 88, 90, 123, 124, 125, 126};
  // Each entry's id must equal its index, because callers use the type number directly as the
  // index into settings.
  for (int32_t i = 0; i < kMessageTypeCount; ++i) {
    const MessageSetting& s = TheMessageCenter.settings[i];
    EXPECT_EQ(s.id, static_cast<uint32_t>(i));
    for (int copy : {kChoiceCurrent, kChoiceBackup}) {
      EXPECT_EQ(s.display[copy][0], s.display[kChoiceDefault][0]) << i;
      EXPECT_EQ(s.display[copy][1], s.display[kChoiceDefault][1]) << i;
      EXPECT_EQ(s.pause[copy], s.pause[kChoiceDefault]) << i;
    }
    EXPECT_EQ(s.IsShown(), !off.count(i)) << "type " << i << " " << s.key;
    // Pausing makes sense only with a window to close, so a default that pauses must also be shown
    // and be in a box.
    if (s.PausesGame()) {
      EXPECT_TRUE(s.IsShown() && s.IsInBox()) << i;
    }
    EXPECT_NE(s.group, 3u);
    EXPECT_LT(s.colour, 9u);
  }
  EXPECT_STREQ(TheMessageCenter.settings[16].key, "THEYINFL");
  EXPECT_STREQ(TheMessageCenter.settings[122].key, "REVOLT");
  // Several types share one key, so a key does not identify a type; the number does.
  for (int32_t spy : {152, 157, 158, 163}) EXPECT_STREQ(TheMessageCenter.settings[spy].key, "SPYAS");
  for (int32_t spy : {179, 180, 185}) EXPECT_STREQ(TheMessageCenter.settings[spy].key, "SPY3AS");
  struct Expect {
    int32_t type, choice, group, colour;
  } expected[] = {{0, kDisplayPause, 0, 8}, {18, kDisplayPause, 1, 5}, {19, kDisplayInBox, 4, 4},
                  {63, kDisplayInBox, 4, 4}, {107, kDisplayInLog, 2, 0}, {150, kDisplayPause, 1, 2},
                  {198, kDisplayInBox, 0, 4}};
  // Type 18, for example, must come out as a pausing box in group 1 with colour 5.
  for (const Expect& e : expected) {
    EXPECT_EQ(TheMessageCenter.GetChoice(e.type), e.choice) << e.type;
    EXPECT_EQ(TheMessageCenter.settings[e.type].group, static_cast<uint32_t>(e.group)) << e.type;
    EXPECT_EQ(TheMessageCenter.settings[e.type].colour, static_cast<uint32_t>(e.colour)) << e.type;
  }
}

// Turning a type off clears shown and pause but keeps the in-box flag as it was, hence two rows
// for that choice. Log-only clears the in-box flag. The number 7 is none of the four choices, and
// its row expects the values the entry already held: 1, 1, 0.
TEST_F(MessageCenterTest, AChoiceNumberWritesTheCurrentFlagsOnly) {
  struct Case {
    int32_t choice;
    uint8_t inBoxBefore;
    uint8_t inBox, shown, pause;
  } cases[] = {
      {kDoNotDisplay, 1, 1, 0, 0}, {kDoNotDisplay, 0, 0, 0, 0}, {kDisplayInLog, 1, 0, 1, 0},
      {kDisplayInBox, 0, 1, 1, 0}, {kDisplayPause, 0, 1, 1, 1}, {7, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // Rebuilding in each round stops one case's flags from leaking into the next.
    TheMessageCenter.BuildTable();
    MessageSetting& s = TheMessageCenter.settings[122];  // REVOLT: a box by default
    s.display[kChoiceCurrent][0] = c.inBoxBefore;
    TheMessageCenter.SetChoice(122, c.choice);
    EXPECT_EQ(s.display[kChoiceCurrent][0], c.inBox) << c.choice;
    EXPECT_EQ(s.display[kChoiceCurrent][1], c.shown) << c.choice;
    EXPECT_EQ(s.pause[kChoiceCurrent], c.pause) << c.choice;
    EXPECT_EQ(s.display[kChoiceDefault][1], 1) << "the defaults stay";
    EXPECT_EQ(s.pause[kChoiceBackup], 0) << "the backup stays";
  }
  TheMessageCenter.SetChoice(-1, kDisplayPause);  // no such type: nothing
  TheMessageCenter.SetChoice(kMessageTypeCount, kDisplayPause);
  EXPECT_EQ(TheMessageCenter.GetChoice(kMessageTypeCount), 0);
}

// Two conditions must hold together: group 4 and the in-box flag. Type 19 has both until it is set
// to log-only; type 122 has the flag but another group; a negative type answers false.
TEST_F(MessageCenterTest, ProposalsInABoxAndFrameColours) {
  EXPECT_TRUE(TheMessageCenter.IsProposalInBox(19));
  TheMessageCenter.SetChoice(19, kDisplayInLog);
  EXPECT_FALSE(TheMessageCenter.IsProposalInBox(19));
  EXPECT_TRUE(TheMessageCenter.settings[122].IsInBox());
  EXPECT_FALSE(TheMessageCenter.IsProposalInBox(122)) << "not group 4";
  EXPECT_FALSE(TheMessageCenter.IsProposalInBox(-3));
  // The colour comes from the type's colour index: type 18 has index 5 and gives 204, 51, 51,
  // while type 0 has index 8 and gives grey.
  const FrameColour war = TheMessageCenter.GetFrameColour(18);
  EXPECT_EQ(war.red, 204u);
  EXPECT_EQ(war.green, 51u);
  EXPECT_EQ(war.blue, 51u);
  const FrameColour grey = TheMessageCenter.GetFrameColour(0);
  EXPECT_EQ(grey.red, 127u);
  EXPECT_EQ(grey.blue, 127u);
}

// config.kq through the real seam.
class MessageChoiceFileTest : public MessageCenterTest {
 protected:
  // The base class builds the default table first. The data root then moves to a new directory and
  // the path cache is cleared, so that no path resolved earlier leads elsewhere; the empty mod
  // names keep mod folders out of the lookup. The seam goes in last.
  void SetUp() override {
    MessageCenterTest::SetUp();
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    platform::ClearPathCache();
    ModFolder[0] = ModPrefix[0] = '\0';
    InstallMessageChoiceSeam();
  }
  void TearDown() override {
    RemoveMessageChoiceSeam();
    platform::SetDataRoot(".");
    platform::ClearPathCache();
    MessageCenterTest::TearDown();
  }
  // A file that cannot be opened gives an empty vector, which the size check in the test turns
  // into a failure.
  std::vector<uint8_t> Config() const {
    std::ifstream in(dir / "config.kq", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir;
};

// The flags lie in three blocks with one byte per type, 199 bytes apart, the first starting at 16.
// Type 122 is therefore at 16 + 122 = 138, then at 337 and 536. Going from a box to a pause
// changes just the last of these from 0 to 1.
TEST_F(MessageChoiceFileTest, RevoltAtPauseIsSavedAtItsThreeBytesAndReadBack) {
  UserSettings settings;
  settings.SetDefaults();
  std::vector<uint8_t> bytes = Config();
  ASSERT_EQ(bytes.size(), 820u);
  EXPECT_EQ(bytes[16 + 16], 0) << "THEYINFL starts off";
  EXPECT_EQ(bytes[138], 1);
  EXPECT_EQ(bytes[337], 1);
  EXPECT_EQ(bytes[536], 0);
  TheMessageCenter.SetChoice(122, kDisplayPause);
  ASSERT_TRUE(settings.Save());
  bytes = Config();
  EXPECT_EQ(bytes[138], 1);
  EXPECT_EQ(bytes[337], 1);
  EXPECT_EQ(bytes[536], 1);
  // Puts the choice in memory back to its default, so that the pause seen after Load can have come
  // only from the file.
  TheMessageCenter.BuildTable();
  ASSERT_EQ(TheMessageCenter.GetChoice(122), kDisplayInBox);
  UserSettings again;
  again.Load();
  EXPECT_EQ(TheMessageCenter.GetChoice(122), kDisplayPause);
  EXPECT_EQ(Config(), bytes) << "read back and written again unchanged";
}

}  // namespace
