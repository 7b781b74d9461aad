// The sample data read through the game's own readers: every file must load without a
// prompt, a fallback or a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "SampleFolderTest.h"
#include "core/DataPath.h"
#include "core/TextDatabase.h"
#include "engine/DirectSoundDevice.h"
#include "engine/Font.h"
#include "engine/ImageFileReader.h"
#include "engine/MusicPlayer.h"
#include "platform/AudioBackend.h"
#include "engine/Palette.h"
#include "engine/WaveFile.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "platform/RecordingAudioBackend.h"
#include "rules/Relation.h"
#include "shell/StartUp.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = QOR_TEST_DATA_DIR;

// The game's spelling of a file below the data folder.
std::string GamePath(const fs::path& file) {
  // The path relative to the data folder comes out with forward slashes on every platform, and
  // these then become backslashes: gfx/palette/x.bmp turns into gfx\palette\x.bmp.
  std::string s = fs::relative(file, kData).generic_string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

// Walks all subfolders. The extension includes its dot and is compared exactly, so ".BMP" is not
// found by ".bmp" on any platform, and the order of the result is whatever the directory walk
// gives.
std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == extension) out.push_back(e.path());
  return out;
}

using GameReaders = SampleFolderTest;

TEST_F(GameReaders, EveryBitmapLoads) {
  const auto bitmaps = FilesWithExtension(kData, ".bmp");
  // Without a lower bound an empty or misplaced data folder would pass, as the loop would have
  // nothing to check.
  ASSERT_GT(bitmaps.size(), 100u);
  for (const fs::path& file : bitmaps) {
    const std::string path = GamePath(file);
    ImageFileReader image;
    ASSERT_TRUE(image.Load(path.c_str())) << path;
    EXPECT_GT(image.width, 0) << path;
    EXPECT_GT(image.height, 0) << path;
    // 24-bit pictures become 16-bit images; palettes, fonts and sprites stay 8-bit.
    EXPECT_TRUE(image.bytesPerPixel == 2 || image.bitsPerPixel == 8) << path;
  }
  EXPECT_TRUE(prompts.empty());
}

TEST_F(GameReaders, EveryPaletteLoadsWithItsNamedColours) {
  const auto acts = FilesWithExtension(kData / "gfx" / "palette", ".act");
  const auto bmps = FilesWithExtension(kData / "gfx" / "palette", ".bmp");
  ASSERT_EQ(acts.size(), 4u);
  ASSERT_GE(bmps.size(), 7u);
  // Indexed by colour number from 1 to 5: black, white, red, green, blue. Row 0 only fills the
  // place, since the loop below starts at 1.
  const int named[6][3] = {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (const auto* list : {&acts, &bmps}) {
    for (const fs::path& file : *list) {
      const std::string name = file.filename().string();
      Palette palette;
      // Loaded by its bare file name, without the folder. This comes before the exceptions below,
      // so the ramp palettes must load too, even though their colours are not compared.
      EXPECT_TRUE(palette.Load(name.c_str())) << name;
      // The portrait palettes are a ramp of browns, the nuclear blast's a ramp of fire and the
      // route band's are ramps of one colour and the tutorial's dark screen has only clear, dark
      // and frame; the others hold the named colours exactly.
      if (name == "leader_minister_palette.bmp" || name == "ministers_palette.bmp" || name == "nuke_blast_palette.bmp" ||
          name == "tutorial.bmp")
        continue;
      if (name.ends_with("_dark.bmp") || name.ends_with("_light.bmp")) continue;
      for (int k = 1; k <= 5; ++k) {
        const uint8_t i = palette.namedColourIndices[k];
        // Index 0 is refused separately because the colour check alone can miss it: with a black
        // entry 0, an index of 0 would still match colour 1.
        EXPECT_NE(i, 0) << name;
        EXPECT_EQ(palette.entries[i][0], named[k][0]) << name << " colour " << k;
        EXPECT_EQ(palette.entries[i][1], named[k][1]) << name << " colour " << k;
        EXPECT_EQ(palette.entries[i][2], named[k][2]) << name << " colour " << k;
      }
    }
  }
  // The message after << is evaluated only when the check fails, so front() is called only when
  // there is a prompt to show.
  EXPECT_TRUE(prompts.empty()) << prompts.front();
}

TEST_F(GameReaders, StartupFontsLoadWithEveryPrintableGlyph) {
  // Fills StartupFontObjects, which the loop reads by the same index as kStartupFonts, so it has
  // to run first.
  LoadStartupFonts();
  for (int32_t f = 0; f < kStartupFontCount; ++f) {
    const Font& font = StartupFontObjects[f];
    SCOPED_TRACE(kStartupFonts[f].path);
    ASSERT_TRUE(font.HasGlyphs());
    EXPECT_EQ(font.cellHeight, kStartupFonts[f].cellHeight);
    // Compares addresses: asking for the font by its path must give this very object, not a second
    // copy of it.
    EXPECT_EQ(GetFont(kStartupFonts[f].path), &font);
    EXPECT_GT(font.SpaceWidth(), 1);
    // Runs from '!' to '~', 94 characters. The space is left out because it has no ink, and its
    // width is checked on its own above.
    for (int code = 0x21; code < 0x7F; ++code) {
      const Glyph* glyph = font.GetGlyph(static_cast<uint8_t>(code));
      ASSERT_NE(glyph, nullptr) << code;
      EXPECT_GT(glyph->runCount, 0) << "no ink for " << static_cast<char>(code);
      EXPECT_GE(glyph->width, 2) << static_cast<char>(code);
    }
    // Shows that the glyphs have their own widths; in a font of fixed width both texts would
    // measure the same.
    EXPECT_GT(font.GetTextWidth("WWW"), font.GetTextWidth("iii"));
    // A line of the widest caption fits the cell width the widgets measure with.
    EXPECT_LE(font.CharWidth('W'), font.cellWidth);
  }
  EXPECT_TRUE(prompts.empty()) << prompts.front();
}

TEST_F(GameReaders, EverySoundEffectLoadsIntoTheSoundDevice) {
  auto waves = FilesWithExtension(kData / "sfx", ".wav");
  ASSERT_EQ(waves.size(), 34u);
  // The directory walk has no fixed order, and the position in this list becomes the sound's id.
  // Sorting keeps the ids, and with them the choice of the first twelve, the same on every run.
  std::sort(waves.begin(), waves.end());
  platform::RecordingAudioBackend backend;
  // The device keeps using the backend it is given, so the backend is declared first and is
  // destroyed last.
  DirectSoundDevice device(&backend);
  int32_t id = 0;
  for (const fs::path& file : waves) {
    const std::string path = GamePath(file);
    FileBytes bytes;
    ASSERT_TRUE(ReadDataFileBytes(path.c_str(), bytes)) << path;
    WaveData wave;
    ASSERT_TRUE(ParseWave(bytes.data(), bytes.size(), wave)) << path;
    // Tag 1 is plain PCM. With one channel of 16 bits a sample frame takes 2 bytes, so 22050
    // samples a second need 44100 bytes a second, and the data length must be even to hold whole
    // samples.
    EXPECT_EQ(wave.format.formatTag, 1) << path;
    EXPECT_EQ(wave.format.channels, 1) << path;
    EXPECT_EQ(wave.format.bitsPerSample, 16) << path;
    EXPECT_EQ(wave.format.blockAlign, 2) << path;
    EXPECT_EQ(wave.format.avgBytesPerSec, wave.format.samplesPerSec * 2) << path;
    EXPECT_GT(wave.length, 0u) << path;
    EXPECT_EQ(wave.length % 2, 0u) << path;
    // The first twelve effects are loaded as many copies.
    EXPECT_TRUE(device.Load(id, path.c_str(), id < 12)) << path;
    ++id;
  }
  // Equals the number of files asserted above, so each file must have filled a slot of its own.
  EXPECT_EQ(device.loadedCount, 34);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(GameReaders, PlaylistsNameTracksTheMusicPlayerCanLookFor) {
  SetStartupDefaults();
  platform::RecordingAudioBackend backend;
  MusicPlayer player(&backend);
  const char* const files[] = {"lobby.txt", "war.txt", "peace.txt"};
  // The position in the array is also the playlist's number: 0 for the lobby, 1 for war, 2 for
  // peace.
  for (int32_t n = 0; n < 3; ++n) {
    player.LoadPlaylist(n, files[n]);
    EXPECT_GT(player.playlists[n].GetCount(), 0u) << files[n];
    for (auto* node = player.playlists[n].GetHead(); node; node = node->next) {
      const std::string name = node->value;
      EXPECT_GT(name.size(), 2u) << files[n];
      // Entries must be bare names, free of line endings, folders and extensions, because the
      // folder and ".mp3" are put around them when a track is opened.
      EXPECT_EQ(name.find_first_of("\r\n\\/."), std::string::npos) << files[n] << ": " << name;
    }
  }
}

// Music plays: every track a playlist names is shipped and the audio layer opens it.
TEST_F(GameReaders, EveryListedTrackIsShippedAndOpens) {
  SetStartupDefaults();
  auto mixer = platform::MakeMixerAudioBackend();
  platform::RecordingAudioBackend recorder;
  // Where no mixer can be made, the recording backend takes its place and the test still runs; the
  // failure message tells which of the two was used.
  Mp3Player track(mixer ? mixer.get() : &recorder);
  int tracks = 0;
  for (const char* list : {"lobby.txt", "war.txt", "peace.txt"}) {
    // A new player for each list, always loaded into slot 0, keeps the tracks of one list from
    // being counted with another's.
    MusicPlayer player(&recorder);
    player.LoadPlaylist(0, list);
    for (auto* node = player.playlists[0].GetHead(); node; node = node->next) {
      const std::string path = std::string(MusicFolder) + "\\" + node->value + ".mp3";
      // Looks for the file directly on disk, while the next check opens it by the game's own
      // spelling with backslashes. A failure of only the second therefore points at path lookup or
      // decoding, not at an absent file.
      EXPECT_TRUE(fs::exists(kData / "music" / (std::string(node->value) + ".mp3"))) << path;
      EXPECT_TRUE(track.Open(path.c_str())) << path << (mixer ? " (mixer)" : " (no audio device)");
      ++tracks;
    }
  }
  EXPECT_GE(tracks, 3);
}

TEST_F(GameReaders, SettingsGiveEnglishMusicAndALobbyServer) {
  SetStartupDefaults();
  // Set after the defaults and unlike the expected value, so "localhost" can only have come from
  // reading the settings.
  std::strcpy(LobbyServerName, "x");
  MusicSwitchedOff = false;
  EXPECT_EQ(ReadSettingsFile(), 0u);
  EXPECT_FALSE(MusicSwitchedOff);
  EXPECT_STREQ(LobbyServerName, "localhost");
}

TEST_F(GameReaders, LanguageFileGivesEveryKeyItsText) {
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  // Reads the same table a second time with the tests' own splitter, to have expected texts that
  // do not depend on the game's reader.
  const sampletest::Bytes bytes = sampletest::ReadAll(kData / "config" / "text.csv");
  int keys = 0;
  for (const auto& fields : sampletest::SplitTable(std::string(bytes.begin(), bytes.end()))) {
    // The order of the conditions matters: the row must have a field, and that field two
    // characters, before its first character is read. Keys of a single character are skipped along
    // with the '#' rows.
    if (fields.empty() || fields[0].size() < 2 || fields[0][0] == '#') continue;
    ASSERT_GE(fields.size(), 2u);
    // A backslash-n in the file reads as a line break.
    std::string expected = fields[1];
    // Both the two characters found and the line break put in their place are 2 long, so at + 2 is
    // the first character after the replacement: in a\nb the match is at 1 and the search goes on
    // at 3, the b.
    for (size_t at = expected.find("\\n"); at != std::string::npos; at = expected.find("\\n", at + 2))
      expected.replace(at, 2, "\r\n");
    EXPECT_EQ(GetText(fields[0].c_str()), expected) << fields[0];
    ++keys;
  }
  EXPECT_GT(keys, 50);
  // Every diplomatic action has its text.
  for (uint32_t action = 0; action < 28; ++action)
    EXPECT_STRNE(GetDiplomaticActionText(action), "UNKNOWN STRING WANTED\n") << action;
  // The English texts keep the plain upper-casing.
  EXPECT_STREQ(GetText("NO"), "No");
  EXPECT_STREQ(GetText("JANUARY"), "January");
}

}  // namespace
