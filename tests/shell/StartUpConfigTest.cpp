#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DataDirFixture.h"
#include "core/DataPath.h"
#include "core/Log.h"
#include "engine/Display.h"
#include "engine/MusicPlayer.h"
#include "shell/StartUp.h"
#include "ui/LocalPlayer.h"

namespace {

class StartUpConfigTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    WindowedFlag = 0;
    DebugFlag = 0;
    MusicSwitchedOff = false;
    SetStartupDefaults();
  }
  void TearDown() override {
    WindowedFlag = 0;
    DebugFlag = 0;
    MusicSwitchedOff = false;
    // A prefix left set would send the next test's file lookups to a mod folder.
    ModPrefix[0] = '\0';
    DataDirTest::TearDown();
  }
};

TEST_F(StartUpConfigTest, CommandLineTable) {
  struct Case {
    const char* line;
    int showCommand;
    int windowed;
    int debug;
    const char* mod;
    const char* prefix;
  };
  // WINDOWED counts only in capitals, DEBUG in any case. A keyword takes one character after it
  // and the rest names the mod, so "WINDOWED  two" keeps its second space and gives " two". A show
  // command of 0 leaves the mod empty.
  const Case cases[] = {
      {"", 1, 0, 0, "", ""},
      {"WINDOWED DEBUG", 1, 1, 1, "", ""},
      {"WINDOWED mymod", 1, 1, 0, "mymod", "mymod\\"},
      {"windowed mymod", 1, 0, 0, "windowed mymod", "windowed mymod\\"},
      {"WINDOWED", 1, 1, 0, "", ""},
      {"DeBuG", 1, 0, 1, "", ""},
      {"debug", 1, 0, 1, "", ""},
      {"mymod", 1, 0, 0, "mymod", "mymod\\"},
      {"mymod", 0, 0, 0, "", ""},
      {"WINDOWEDX", 1, 1, 0, "", ""},  // the character after the keyword is the separator
      {"WINDOWED  two", 1, 1, 0, " two", " two\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WindowedFlag = 0;
    DebugFlag = 0;
    // A row that expects "" passes only if the parser clears the old name.
    std::strcpy(ModFolder, "stale");
    EXPECT_TRUE(ParseCommandLine(c.line, c.showCommand));
    EXPECT_EQ(WindowedFlag, c.windowed);
    EXPECT_EQ(DebugFlag, c.debug);
    EXPECT_STREQ(ModFolder, c.mod);
    EXPECT_STREQ(ModPrefix, c.prefix);
  }
}

TEST_F(StartUpConfigTest, ThePositionsSwitchFollowsWindowedAndLeavesTheModFolder) {
  struct Case {
    const char* line;
    int windowed;
    int positions;
    const char* mod;
  };
  for (const Case& c : {Case{"WINDOWED POSITIONS", 1, 1, ""}, Case{"POSITIONS mymod", 0, 1, "mymod"},
                        Case{"mymod", 0, 0, "mymod"}, Case{"positions", 0, 0, "positions"}}) {
    SCOPED_TRACE(c.line);
    WindowedFlag = 0;
    LocalPlayer::positionsEditorRequested = 1;
    EXPECT_TRUE(ParseCommandLine(c.line, 1));
    EXPECT_EQ(WindowedFlag, c.windowed);
    EXPECT_EQ(LocalPlayer::positionsEditorRequested, c.positions);
    EXPECT_STREQ(ModFolder, c.mod);
  }
  LocalPlayer::positionsEditorRequested = 0;
  WindowedFlag = 0;
  ModFolder[0] = ModPrefix[0] = '\0';
}

TEST_F(StartUpConfigTest, OverlongModFolderIsRefused) {
  // 254 letters, the backslash and the closing NUL make 256 bytes.
  std::string longest(254, 'm');  // with the backslash it just fits
  EXPECT_TRUE(ParseCommandLine(longest.c_str(), 1));
  EXPECT_EQ(std::string(ModFolder), longest);
  EXPECT_EQ(std::string(ModPrefix), longest + "\\");

  // 255 is the first length refused. A refused name is dropped whole, not cut short, while
  // WINDOWED, read before it, stays in force.
  for (size_t n : {255u, 256u, 5000u}) {
    std::string name(n, 'x');
    EXPECT_FALSE(ParseCommandLine(("WINDOWED " + name).c_str(), 1));
    EXPECT_STREQ(ModFolder, "");
    EXPECT_STREQ(ModPrefix, "");
    EXPECT_EQ(WindowedFlag, 1);
  }
}

TEST_F(StartUpConfigTest, AdjacencyTableSizeTellsTheDataVersion) {
  EXPECT_FALSE(CheckMapDataVersion());  // missing
  for (uint32_t size : {kAdjacencyTableSize - 1, kAdjacencyTableSize + 1, 0u}) {
    Put("map/adjacent.tbl", std::string(size, '\0'));
    EXPECT_FALSE(CheckMapDataVersion()) << size;
  }
  Put("map/adjacent.tbl", std::string(kAdjacencyTableSize, '\1'));
  EXPECT_TRUE(CheckMapDataVersion());
}

TEST_F(StartUpConfigTest, AdjacencyTableIsFoundWhateverItsCase) {
  Put("Map/Adjacent.TBL", std::string(kAdjacencyTableSize, '\1'));
  EXPECT_TRUE(CheckMapDataVersion());
}

TEST_F(StartUpConfigTest, AdjacencyTableOfTheModFolderComesFirst) {
  Put("map/adjacent.tbl", std::string(kAdjacencyTableSize, '\0'));
  // The plain table has the right size, so the refusal shows that the mod's 10-byte file was
  // measured, with no falling back.
  Put("mod/map/adjacent.tbl", std::string(10, '\0'));
  SetMod("mod");
  EXPECT_FALSE(CheckMapDataVersion());
}

TEST_F(StartUpConfigTest, SettingsCases) {
  struct Case {
    const char* name;
    // A std::string because one row holds NULs: its length of 7 is given, or the text would end at
    // the first NUL. Its literal is split so that \0 and the digit 1 do not merge into one octal
    // escape.
    std::string bytes;
    uint32_t language;
    bool musicOff;
    const char* lobby;
  };
  // The lines are language, music and lobby server. Languages 0 to 9 are kept and others become 0;
  // a server name needs at least two characters. Music is off for "0", "yes" or a line that is not
  // there, but an overlong music line leaves it as it was. An overlong line is skipped to its end,
  // so "srv" after 300 digits is still read as the server.
  const Case cases[] = {
      {"CR LF", "3\r\n1\r\nlobby.example\r\n", 3, false, "lobby.example"},
      {"LF", "3\n1\nlobby.example\n", 3, false, "lobby.example"},
      {"CR", "3\r1\rlobby.example\r", 3, false, "lobby.example"},
      {"no final line end", "2\n1\nserver", 2, false, "server"},
      {"NUL ends a line", std::string("4\0" "1\0" "srv", 7), 4, false, "srv"},
      {"music off", "0\r\n0\r\nxy\r\n", 0, true, "xy"},
      {"music not a number", "0\nyes\n", 0, true, kDefaultLobbyServer},
      {"language 10", "10\n1\n", 0, false, kDefaultLobbyServer},
      {"language -1", "-1\n1\n", 0, false, kDefaultLobbyServer},
      {"language 9", "9\n1\n", 9, false, kDefaultLobbyServer},
      {"one-character server", "1\n1\nx\n", 1, false, kDefaultLobbyServer},
      {"language only", "5", 5, true, kDefaultLobbyServer},
      {"empty file", "", 0, true, kDefaultLobbyServer},
      {"overlong server", "1\n1\n" + std::string(300, 's') + "\n", 1, false, kDefaultLobbyServer},
      {"overlong music line", "1\n" + std::string(300, '0') + "\nsrv\n", 1, false, "srv"},
      {"overlong language line", std::string(300, '7') + "\n1\nsrv\n", 0, false, "srv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a row expecting the default server could see the name read by the row before.
    SetStartupDefaults();
    MusicSwitchedOff = false;
    Put("settings.cfg", c.bytes);
    EXPECT_EQ(ReadSettingsFile(), c.language);
    EXPECT_EQ(MusicSwitchedOff, c.musicOff);
    EXPECT_STREQ(LobbyServerName, c.lobby);
  }
}

TEST_F(StartUpConfigTest, MissingSettingsLeaveTheDefaults) {
  EXPECT_EQ(ReadSettingsFile(), 0u);
  // A missing file leaves the music on, unlike an empty one, which switches it off.
  EXPECT_FALSE(MusicSwitchedOff);
  EXPECT_STREQ(LobbyServerName, kDefaultLobbyServer);
  EXPECT_EQ(LobbyPort, 33943u);
  EXPECT_STREQ(MusicFolder, "music");
  EXPECT_EQ(ScreenWidth, 1024u);
  EXPECT_EQ(ScreenHeight, 768u);
}

TEST_F(StartUpConfigTest, SettingsOfTheModFolderComeFirst) {
  Put("settings.cfg", "1\n1\nplain\n");
  Put("mod/settings.cfg", "2\n1\nmodded\n");
  SetMod("mod");
  EXPECT_EQ(ReadSettingsFile(), 2u);
  EXPECT_STREQ(LobbyServerName, "modded");
}

}  // namespace
