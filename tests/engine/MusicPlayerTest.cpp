#include "engine/MusicPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/GameRandom.h"
#include "platform/PathResolver.h"
#include "platform/RecordingAudioBackend.h"
#include "support/ScopedService.h"
#include "support/TestDir.h"
#include "core/UserSettings.h"
#include "engine/WindowHost.h"

namespace {

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    std::filesystem::create_directories(dir / "Music");
    platform::SetDataRoot(dir.string());
    // Paths resolved under an earlier data root must not be reused for this one.
    platform::ClearPathCache();
    // Both flags are global and outlive a test, so each test starts again from the same values.
    FirstTrackPending = true;
    MusicSwitchedOff = false;
  }
  void TearDown() override {
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends exactly as the test wrote them. The temporary stream closes
    // at the end of the statement, so the file is complete before the cache is cleared.
    std::ofstream(dir / "Music" / name, std::ios::binary) << text;
    platform::ClearPathCache();
  }
  void Remove(const std::string& name) {
    std::filesystem::remove(dir / "Music" / name);
    // Without this, a lookup could still answer with the path of the deleted file.
    platform::ClearPathCache();
  }
  std::string Names(int32_t n) {
    std::string all;
    // The separator follows every name, so a list of one reads "abc;" and an empty list reads "".
    for (auto* node = player.playlists[n].GetHead(); node; node = node->next) all += std::string(node->value) + ";";
    return all;
  }

  std::filesystem::path dir;
  platform::RecordingAudioBackend audio;
  // Holds a pointer to the backend, so it is declared after it and destroyed first.
  MusicPlayer player{&audio};
};

}  // namespace

TEST_F(MusicPlayerTest, PlaylistKeepsLinesLongerThanTwoCharacters) {
  // Mixes both kinds of line end and leaves the last line without one. "ab", "x" and the empty
  // line are dropped; "abc", with three characters, is the shortest that stays.
  Write("war.txt", "ab\r\nabc\r\n\r\niron_tide\nx\nlast_line_without_end");
  player.LoadPlaylist(MusicPlayer::kWar, "war.txt");
  EXPECT_EQ(Names(MusicPlayer::kWar), "abc;iron_tide;last_line_without_end;");
  // A missing file empties the list instead of leaving the earlier entries in place.
  player.LoadPlaylist(MusicPlayer::kWar, "missing.txt");
  EXPECT_TRUE(player.playlists[MusicPlayer::kWar].IsEmpty());
  player.LoadPlaylist(7, "war.txt");  // no such list
  player.LoadPlaylist(-1, "war.txt");
}

TEST_F(MusicPlayerTest, FirstTrackIsTheFirstEntryAndPlaysAtTheUserVolume) {
  UserSettings settings;
  settings.musicVolume = 50;
  ScopedService settingsService(TheUserSettings, &settings);
  Write("lobby.txt", "abc\r\ndef\r\n");
  // The recording backend does not decode anything, so any content will do.
  Write("abc.mp3", "not really");
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  player.PlayNextTrack();
  EXPECT_EQ(std::filesystem::path(audio.musicPath), dir / "Music" / "abc.mp3");
  EXPECT_TRUE(audio.musicRunning);
  EXPECT_EQ(player.state, TrackPlayer::kPlaying);
  EXPECT_EQ(audio.musicVolume, -1000);
  // The first choice uses the flag up, so later choices are no longer tied to the first entry.
  EXPECT_FALSE(FirstTrackPending);
}

TEST_F(MusicPlayerTest, EmptyListGivesNoMusic) {
  player.PlayNextTrack();
  EXPECT_EQ(audio.musicOpens, 0);
  EXPECT_EQ(player.state, TrackPlayer::kStopped);
  // The war list is chosen but empty and there is no default track.
  EXPECT_EQ(player.ChoosePlaylist(MusicPlayer::kWar), MusicPlayer::kWar);
  // With the list still empty, the default track is what gets played.
  player.defaultTrack = "abc";
  Write("abc.mp3", "x");
  player.PlayNextTrack();
  EXPECT_EQ(audio.musicOpens, 1);
}

TEST_F(MusicPlayerTest, SwitchedOffMusicStartsNothing) {
  Write("lobby.txt", "abc\n");
  Write("abc.mp3", "x");
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  // The list and its track are both good, so the flag alone keeps the music from starting.
  MusicSwitchedOff = true;
  player.PlayNextTrack();
  EXPECT_EQ(audio.musicOpens, 0);
}

TEST_F(MusicPlayerTest, VolumeSteps) {
  struct Case {
    int32_t setting, attenuation;
  };
  // From 5 upwards the attenuation is 20 * setting - 2000: 50 gives -1000 and 6 gives -1880. Below
  // 5 it drops straight to -10000.
  for (const Case c : {Case{100, 0}, Case{50, -1000}, Case{6, -1880}, Case{5, -1900}, Case{4, -10000}, Case{0, -10000}}) {
    player.SetMusicVolume(c.setting);
    EXPECT_EQ(audio.musicVolume, c.attenuation) << c.setting;
    EXPECT_EQ(player.GetVolume(), c.attenuation);
  }
}

TEST_F(MusicPlayerTest, CustomListWinsUntilCleared) {
  Write("custom.txt", "zzz\n");
  // The standard lists are all empty here and are still returned as asked; only the custom list
  // has to have entries to be chosen.
  for (int32_t standard : {0, 1, 2}) EXPECT_EQ(player.ChoosePlaylist(standard), standard);
  player.LoadPlaylist(MusicPlayer::kCustom, "custom.txt");
  EXPECT_TRUE(player.HasCustomPlaylist());
  for (int32_t standard : {0, 1, 2}) EXPECT_EQ(player.ChoosePlaylist(standard), MusicPlayer::kCustom);
  player.ClearPlaylist(MusicPlayer::kCustom);
  EXPECT_FALSE(player.HasCustomPlaylist());
  EXPECT_EQ(player.ChoosePlaylist(MusicPlayer::kPeace), MusicPlayer::kPeace);
}

TEST_F(MusicPlayerTest, AListWhoseTracksDoNotOpenWaitsForItsNextTurn) {
  Write("lobby.txt", "abc\n");
  Write("abc.mp3", "x");
  // UpdateMusic takes no player, so the one under test has to be registered as the service.
  ScopedService playerService(TheMusicPlayer, &player);
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  player.PlayNextTrack();
  ASSERT_EQ(audio.musicOpens, 1);
  UpdateMusic();  // still playing: nothing new
  EXPECT_EQ(audio.musicOpens, 1);

  // The track is gone when its list's turn comes: one attempt, then silence, however many
  // passes follow.
  Remove("abc.mp3");
  audio.FinishMusic();
  UpdateMusic();
  EXPECT_EQ(player.state, TrackPlayer::kStopped);
  EXPECT_FALSE(audio.musicRunning);
  EXPECT_TRUE(player.IsWaitingForTurn());
  // The file is back, but that does not end the wait: the passes below must not try to open it
  // again.
  Write("abc.mp3", "back");
  const int opens = audio.musicOpens;
  for (int pass = 0; pass < 100; ++pass) UpdateMusic();
  EXPECT_EQ(audio.musicOpens, opens);

  // The list read again has its turn: the track plays.
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  UpdateMusic();
  EXPECT_EQ(audio.musicOpens, opens + 1);
  EXPECT_TRUE(audio.musicRunning);
  EXPECT_EQ(player.state, TrackPlayer::kPlaying);

  // An undecodable file is treated the same way; a change of songs asks again at once.
  audio.failMusicOpen = true;
  audio.FinishMusic();
  UpdateMusic();
  EXPECT_EQ(player.state, TrackPlayer::kStopped);
  audio.failMusicOpen = false;
  // The backend works again, yet an update alone does not retry.
  UpdateMusic();
  EXPECT_EQ(player.state, TrackPlayer::kStopped);
  // A direct request for the next track ignores the wait and ends it.
  player.PlayNextTrack();
  EXPECT_EQ(player.state, TrackPlayer::kPlaying);
  EXPECT_FALSE(player.IsWaitingForTurn());
}

TEST_F(MusicPlayerTest, ATrackThatDoesNotOpenGivesItsTurnToTheNextOfItsList) {
  // "gone" has no file, so the first choice fails and the same call has to move on to "here".
  Write("lobby.txt", "gone\nhere\n");
  Write("here.mp3", "x");
  ScopedService playerService(TheMusicPlayer, &player);
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  player.PlayNextTrack();  // the first choice of the run is the list's first, which is missing
  EXPECT_EQ(player.state, TrackPlayer::kPlaying);
  EXPECT_NE(audio.musicPath.find("here.mp3"), std::string::npos) << audio.musicPath;
}

// A track ends when the sound device has played it, at a moment of the wall clock: the choice
// of the next one draws from the music's own sequence, never from the cosmetic one, whose later
// draws (the figures' start frames, this machine's automatic answers) must come alike on every run.
TEST_F(MusicPlayerTest, TheNextTrackAfterOneEndsLeavesTheCosmeticSequenceAlone) {
  Write("lobby.txt", "abc\ndef\nghi\n");
  for (const char* track : {"abc.mp3", "def.mp3", "ghi.mp3"}) Write(track, "x");
  ScopedService playerService(TheMusicPlayer, &player);
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  player.PlayNextTrack();
  const uint32_t cosmetic = platform::CosmeticRandom().State();
  const uint32_t music = platform::MusicRandom().State();
  std::set<std::string> played;
  for (int ended = 0; ended < 12; ++ended) {
    audio.FinishMusic();
    UpdateMusic();
    ASSERT_EQ(player.state, TrackPlayer::kPlaying);
    played.insert(std::filesystem::path(audio.musicPath).filename().string());
  }
  EXPECT_EQ(platform::CosmeticRandom().State(), cosmetic) << "the ends of tracks drew from the cosmetic sequence";
  EXPECT_NE(platform::MusicRandom().State(), music);
  EXPECT_GT(played.size(), 1u) << "the next track is still drawn from the list";
}

TEST_F(MusicPlayerTest, AnotherListsTurnEndsTheWait) {
  Write("custom.txt", "nothere\n");
  Write("lobby.txt", "abc\n");
  Write("abc.mp3", "x");
  ScopedService playerService(TheMusicPlayer, &player);
  player.LoadPlaylist(MusicPlayer::kLobby, "lobby.txt");
  player.LoadPlaylist(MusicPlayer::kCustom, "custom.txt");
  // The custom list is chosen and its only track is missing. The player waits instead of falling
  // back to the lobby list, although that one could play.
  UpdateMusic();
  EXPECT_EQ(player.state, TrackPlayer::kStopped);
  EXPECT_TRUE(player.IsWaitingForTurn());
  // Back to the standard lists: the lobby's turn.
  player.ClearPlaylist(MusicPlayer::kCustom);
  // Clearing the list ends the wait at once, before any update has run.
  EXPECT_FALSE(player.IsWaitingForTurn());
  UpdateMusic();
  EXPECT_EQ(player.state, TrackPlayer::kPlaying);
}

TEST_F(MusicPlayerTest, PauseResumeAndStopRewind) {
  Write("abc.mp3", "x");
  // The name differs in case from the file on disk and must still be found.
  ASSERT_TRUE(player.Open("music\\ABC.mp3"));
  player.Start(false);
  EXPECT_TRUE(audio.musicRunning);
  player.TogglePause();
  EXPECT_EQ(player.state, TrackPlayer::kPaused);
  EXPECT_TRUE(audio.musicPaused);
  // Pausing must not look like the end of the track, or the next one would be started.
  EXPECT_FALSE(player.IsFinished());
  player.TogglePause();
  EXPECT_EQ(player.state, TrackPlayer::kPlaying);
  player.Stop();
  EXPECT_EQ(player.state, TrackPlayer::kStopped);
  EXPECT_TRUE(audio.musicAtStart);
  player.Start(false);
  audio.FinishMusic();
  // The call has a side effect: answering true clears the completion, so a caller must act on the
  // first answer.
  EXPECT_TRUE(player.IsFinished());
  EXPECT_FALSE(player.IsFinished());  // the completion is reported once
  player.SetBalance(-300);
  EXPECT_EQ(player.GetBalance(), -300);
}

// A window host that only answers the war question.
class WarHost : public WindowHost {
 public:
  void AddWindow(UIElement*) override {}
  void AddWindowFirst(UIElement*) override {}
  void RemoveWindow(UIElement*) override {}
  std::optional<bool> IsLocalPlayerAtWar() override { return atWar; }
  // Static, so a case can set the answer without reaching the host behind the resolver. An empty
  // value means there is no answer about war.
  static inline std::optional<bool> atWar;
};

// A host that keeps the default answers.
class PlainHost : public WindowHost {
 public:
  void AddWindow(UIElement*) override {}
  void AddWindowFirst(UIElement*) override {}
  void RemoveWindow(UIElement*) override {}
};

TEST(MusicSituation, StandardPlaylistFollowsTheLocalPlayersWar) {
  // Static storage lets the resolvers below name the hosts without capturing them.
  static WarHost warHost;
  static PlainHost plainHost;
  struct Case {
    WindowHostResolver resolver;
    std::optional<bool> atWar;
    int32_t playlist;
  };
  // The first three cases set war to true and still expect the lobby, which shows that the value
  // counts only when the host passes it on.
  const Case cases[] = {
      {nullptr, true, MusicPlayer::kLobby},  // nothing installed: outside a game
      {[]() -> WindowHost* { return nullptr; }, true, MusicPlayer::kLobby},
      {[]() -> WindowHost* { return &plainHost; }, true, MusicPlayer::kLobby},
      {[]() -> WindowHost* { return &warHost; }, std::nullopt, MusicPlayer::kLobby},
      {[]() -> WindowHost* { return &warHost; }, true, MusicPlayer::kWar},
      {[]() -> WindowHost* { return &warHost; }, false, MusicPlayer::kPeace},
  };
  for (const Case& c : cases) {
    WarHost::atWar = c.atWar;
    InstallWindowHost(c.resolver);
    EXPECT_EQ(GetStandardPlaylist(), c.playlist);
  }
  // The resolver is global, so it is removed to keep later tests from seeing these hosts.
  InstallWindowHost(nullptr);
}
