#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "country/CountryTag.h"
#include "platform/PathResolver.h"
#include "shell/VersionBlock.h"
#include "support/SampleDataRoot.h"
#include "support/TestDir.h"

namespace fs = std::filesystem;
using namespace sampletest;

namespace {

// The folder comes from the build as a macro. Both the path lookup and the tests that walk the
// whole tree start from it.
const fs::path kData = QOR_TEST_DATA_DIR;

// The host file of a path as the game spells it.
fs::path Find(const std::string& gamePath) {
  // The root is set and the cache cleared on each lookup, so that no answer kept from an earlier
  // root or an earlier state of the folder is used. A path that cannot be resolved comes back
  // empty, which callers test with empty().
  platform::SetDataRoot(kData.string());
  platform::ClearPathCache();
  auto found = platform::ResolveExisting(gamePath);
  return found ? fs::path(*found) : fs::path();
}

// Returns a value, so it cannot use the ASSERT macros, which need a void function. A missing or
// unreadable file is recorded as a failure and an empty picture is returned, after which the
// caller carries on. Tests that go on to index pixels therefore assert the format or size first.
Bmp LoadBmp(const std::string& gamePath) {
  const fs::path p = Find(gamePath);
  EXPECT_FALSE(p.empty()) << gamePath << " missing";
  if (p.empty()) return {};
  std::string error;
  auto bmp = ParseBmp(ReadAll(p), error);
  EXPECT_TRUE(bmp) << gamePath << ": " << error;
  return bmp ? *bmp : Bmp{};
}

// Maps each file's path, relative to the root and with forward slashes, to its bytes, so that two
// folders in different places can be compared key by key. Folders themselves are not recorded, so
// an empty one makes no difference.
std::map<std::string, Bytes> Snapshot(const fs::path& root) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = ReadAll(e.path());
  return files;
}

// Both paths are quoted because the command goes through the shell, where a space would split
// them. The raw result of system() is returned, and 0 stands for success.
int RunGenerator(const fs::path& dir) {
  const std::string cmd = std::string("\"") + QOR_SAMPLEDATA_EXE + "\" \"" + dir.string() + "\"";
  return std::system(cmd.c_str());
}

// The size is fixed at 34 on purpose or not, but it has an effect: a longer list does not compile,
// and a shorter one would leave null pointers at the end that cannot be turned into strings.
const char* const kSoundEffects[34] = {
    "sfx\\wave\\CBA1.wav",  "sfx\\wave\\CBA2.wav",  "sfx\\wave\\CBA3.wav",  "sfx\\wave\\CGFB1.wav",
    "sfx\\wave\\CGFB2.wav", "sfx\\wave\\CGFB3.wav", "sfx\\wave\\CGFI1.wav", "sfx\\wave\\CGFI2.wav",
    "sfx\\wave\\CGFI3.wav", "sfx\\wave\\CGFP1.wav", "sfx\\wave\\CGFP2.wav", "sfx\\wave\\CGFP3.wav",
    "sfx\\wave\\CGFT1.wav", "sfx\\wave\\CGFT2.wav", "sfx\\wave\\CNB1.wav",  "sfx\\wave\\CRI1.wav",
    "sfx\\wave\\CRTA.wav",  "sfx\\wave\\CSA1.wav",  "sfx\\wave\\CSA2.wav",  "sfx\\wave\\GBME.wav",
    "sfx\\wave\\GCMI.wav",  "sfx\\wave\\GEC1.wav",  "sfx\\wave\\GFB1.wav",  "sfx\\wave\\GMWO.wav",
    "sfx\\wave\\GSB1.wav",  "sfx\\wave\\GVC1.wav",  "sfx\\wave\\UAFM1.wav", "sfx\\wave\\UAFS1.wav",
    "sfx\\wave\\UAM1.wav",  "sfx\\wave\\UAS1.wav",  "sfx\\wave\\UNM1.wav",  "sfx\\wave\\UNS1.wav",
    "sfx\\wave\\UTFR.wav",  "sfx\\wave\\UUFB.wav"};

// A font picture and the height in pixels of one character cell. The cells are stacked in a single
// column, so the height of the picture follows from this number.
struct FontCase {
  const char* path;
  int cellHeight;
};
const FontCase kFonts[] = {
    {"gfx\\fonts\\eurostilecond14.bmp", 14},     {"gfx\\fonts\\eurostilecond14bold.bmp", 14},
    {"gfx\\fonts\\eurostilecond24bold.bmp", 24}, {"gfx\\fonts\\eurostilecond10.bmp", 10},
    {"gfx\\fonts\\eurostilecond20bold.bmp", 20}, {"gfx\\fonts\\eurostilecond18bold.bmp", 18},
    {"gfx\\fonts\\arial8.bmp", 8}};

// Builds one path for each name: "win_" with "bl" gives gfx\interface\win_bl.bmp.
std::vector<std::string> FramePieces(const std::string& prefix, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back("gfx\\interface\\" + prefix + n + ".bmp");
  return out;
}

// The order matters here and in the next list: the frame test takes entry 3 as the centre piece,
// "c" here and "22" there. The two lists run in parallel, with the tooltip's digits giving row and
// column, so "bl" corresponds to "31".
const std::vector<std::string> kWinNames = {"b", "bl", "br", "c", "cl", "cr", "t", "tl", "tr"};
const std::vector<std::string> kTipNames = {"32", "31", "33", "22", "21", "23", "12", "11", "13"};

}  // namespace

TEST(SampleGenerator, IsDeterministic) {
  // The build's own folder is the generator's first run: a second one, in a folder of its own,
  // writes the same files byte for byte. (Under the sanitizers a run takes minutes.)
  const fs::path again = qortest::FreshDir("again");
  ASSERT_EQ(RunGenerator(again), 0);
  const auto first = Snapshot(kData), second = Snapshot(again);
  ASSERT_FALSE(second.empty());
  std::vector<std::string> onlyFirst, onlySecond;
  // Tests that start the game on the build's folder leave the game's logs there.
  for (const auto& [name, bytes] : first)
    if (name[0] != '.' && !qortest::IsGameLog(name) && !second.count(name)) onlyFirst.push_back(name);
  for (const auto& [name, bytes] : second) {
    auto it = first.find(name);
    if (it == first.end()) {
      onlySecond.push_back(name);
      continue;
    }
    EXPECT_TRUE(it->second == bytes) << name << " differs between two runs";
  }
  EXPECT_TRUE(onlyFirst.empty()) << onlyFirst.front();
  EXPECT_TRUE(onlySecond.empty()) << onlySecond.front();
}

TEST(SampleData, GeneratorRefusesBadArguments) {
  // No target folder is passed, which the program must answer with a non-zero exit. Its error
  // output is discarded to keep the test log readable.
  const std::string cmd = std::string("\"") + QOR_SAMPLEDATA_EXE + "\" 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST(SampleData, EveryFileTheStartUpOpensExists) {
  // The paths keep the game's own spelling, backslashes and mixed upper and lower case included,
  // so the lookup is tested along with the files.
  std::vector<std::string> paths = {
      "settings.cfg", "config\\text.csv", "gfx\\load_1024.bmp", "gfx\\dummy.bmp", "gfx\\empty.bmp",
      "gfx\\palette\\palette.act", "gfx\\palette\\dialogue.act", "gfx\\palette\\arrows.act",
      "gfx\\palette\\statusbar.act", "gfx\\palette\\blob.bmp", "gfx\\palette\\cred_backgroundpic_palette.bmp",
      "gfx\\palette\\tb.bmp", "gfx\\palette\\tb2.bmp", "gfx\\interface\\cursor_active.bmp",
      "gfx\\interface\\cursor_inactive.bmp", "music\\lobby.txt", "music\\war.txt", "music\\peace.txt",
      // the main menu
      "GFX\\interface\\frontend\\bg_start.bmp", "GFX\\interface\\frontend\\btn_frontend_big.bmp",
      "gfx\\interface\\frontend\\btn_frontend_shadow.bmp", "gfx\\interface\\frontend\\btn_frontend_big_shadow.bmp",
      "gfx\\interface\\frontend\\box_doublesize_shadow.bmp", "gfx\\interface\\frontend\\box_triplesize_shadow.bmp"};
  for (const auto& f : kFonts) paths.push_back(f.path);
  for (const char* s : kSoundEffects) paths.push_back(s);
  // The technology trees the start-up reads and sums, in every build (the editor's writer
  // lays them out, also where the editor itself is not built).
  int trees = 0;
  // rfind with position 0 can match only at the very start, which makes it a test for the prefix.
  for (const std::string f : kChecksumFiles)
    if (f.rfind("db\\tech\\", 0) == 0) {
      paths.push_back(f);
      ++trees;
    }
  EXPECT_EQ(trees, 9);
  // Three frame sets of nine pieces each, 27 paths in all.
  for (const auto& v : {FramePieces("win_", kWinNames), FramePieces("win8_", kWinNames), FramePieces("tt", kTipNames)})
    paths.insert(paths.end(), v.begin(), v.end());
  // Two sets, four states and three parts make 24 names, such as gfx\interface\tb_over_l.bmp.
  for (const char* set : {"tb", "tbsmall"})
    for (const char* state : {"plain", "over", "down", "dis"})
      for (const char* part : {"c", "l", "r"})
        paths.push_back(std::string("gfx\\interface\\") + set + "_" + state + "_" + part + ".bmp");
  for (const auto& p : paths) EXPECT_FALSE(Find(p).empty()) << p;
  // folders the start-up writes into
  for (const char* folder : {"scenarios\\save games", "gfx\\skins\\qel"}) {
    // A plain file of that name would resolve too, so the path must also be a directory.
    const fs::path p = Find(folder);
    EXPECT_TRUE(!p.empty() && fs::is_directory(p)) << folder;
  }
}

TEST(SampleData, EveryBitmapIsAPictureTheGameReads) {
  int count = 0;
  for (const auto& e : fs::recursive_directory_iterator(kData)) {
    // The comparison is case-sensitive, so the walk covers files ending in lower-case .bmp.
    if (!e.is_regular_file() || e.path().extension() != ".bmp") continue;
    std::string error;
    EXPECT_TRUE(ParseBmp(ReadAll(e.path()), error)) << e.path() << ": " << error;
    ++count;
  }
  // A walk over an almost empty folder would pass without this lower bound.
  EXPECT_GT(count, 100);
}

TEST(SampleData, ButtonPicturesHoldFourEqualFrames) {
  const char* const buttons[] = {
      "gfx\\interface\\btn_pil_up.bmp", "gfx\\interface\\btn_pil_down.bmp", "gfx\\interface\\btn_slider.bmp",
      "GFX\\interface\\menu\\scrollbar_top.bmp", "GFX\\interface\\menu\\scrollbar_bottom.bmp",
      "GFX\\interface\\menu\\scrollbar_bar.bmp", "GFX\\interface\\frontend\\scrollbar_top.bmp",
      "GFX\\interface\\frontend\\scrollbar_bottom.bmp", "GFX\\interface\\frontend\\scrollbar_bar.bmp",
      "gfx\\interface\\eyr\\scrollbar_dark_pilupp.bmp", "gfx\\interface\\eyr\\scrollbar_dark_pilner.bmp",
      "gfx\\interface\\eyr\\scrollbar_dark_knapp.bmp", "gfx\\interface\\forward.bmp", "gfx\\interface\\back.bmp",
      "gfx\\interface\\btn_dropdown.bmp", "gfx\\interface\\btn_dropdown_dark.bmp",
      "gfx\\interface\\btn_saveload.bmp", "GFX\\interface\\frontend\\btn_frontend_big.bmp",
      "GFX\\interface\\frontend\\btn_frontend.bmp", "gfx\\empty.bmp"};
  for (const char* path : buttons) {
    const Bmp bmp = LoadBmp(path);
    // The four frames lie side by side, so a width that does not divide by 4 would cut them
    // unevenly.
    EXPECT_EQ(bmp.width % 4, 0) << path;
    // captions are drawn into these pictures, so they must load as 16-bit images
    EXPECT_EQ(bmp.bits, 24) << path;
  }
  // The number in the file name is the width of one frame: genericbutton28 has to be 4 * 28 = 112
  // pixels wide.
  for (int width : {28, 40, 64, 86, 120, 156, 192, 228, 320, 400, 504, 600}) {
    const std::string path = "gfx\\interface\\genericbutton" + std::to_string(width) + ".bmp";
    const Bmp bmp = LoadBmp(path);
    EXPECT_EQ(bmp.width, 4 * width) << path;
    EXPECT_EQ(bmp.bits, 24) << path;
  }
  EXPECT_EQ(LoadBmp("gfx\\interface\\symbols.bmp").width % 7, 0);
  EXPECT_EQ(LoadBmp("gfx\\interface\\prickar.bmp").width % 5, 0);
}

// Every country index the game names has a shield of four frames and a waving flag of 25 under
// its own tag, as the panels, pop-ups and counters ask for them: none falls back to the
// cache's stand-in picture, and a minor nation's shield is its own, not the minor stand-in's.
TEST(SampleData, EveryCountryHasItsShieldAndFlag) {
  // The size from the header of the file under the name the generator writes.
  const auto size = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> head(26, 0);
    EXPECT_TRUE(in.read(head.data(), 26)) << file << " missing";
    const auto u32 = [&](int at) {
      std::uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(head[at + i]);
      return v;
    };
    return std::pair<std::uint32_t, std::uint32_t>{u32(18), u32(22)};
  };
  std::set<std::string> tags;
  for (uint32_t i = 1; i < 284; ++i) tags.insert(GetCountryTagRecord(i).tag);
  ASSERT_GT(tags.size(), 150u);
  for (const std::string& tag : tags) {
    EXPECT_EQ(size(kData / "gfx/map/shields" / ("shield_" + tag + ".bmp")), std::pair(4u * 64, 72u)) << tag;
    EXPECT_EQ(size(kData / "gfx/map/flags" / ("flag_" + tag + ".bmp")), std::pair(25u * 32, 20u)) << tag;
  }
  EXPECT_NE(ReadAll(kData / "gfx/map/shields/shield_DEN.bmp"), ReadAll(kData / "gfx/map/shields/shield_MIN.bmp"));
}

TEST(SampleData, TransparentColourWhereSpritesNeedIt) {
  const Rgb key{0, 255, 0};
  for (const char* cursor : {"gfx\\interface\\cursor_active.bmp", "gfx\\interface\\cursor_inactive.bmp"}) {
    const Bmp bmp = LoadBmp(cursor);
    ASSERT_EQ(bmp.bits, 24);
    EXPECT_EQ(bmp.At(bmp.width - 1, bmp.height - 1), key) << cursor;  // around the arrow
    EXPECT_EQ(bmp.At(0, 0), (Rgb{0, 0, 0})) << cursor;               // the hot spot is drawn
  }
  const Bmp empty = LoadBmp("gfx\\empty.bmp");
  // The whole picture is in the transparent colour, so drawing it shows nothing.
  for (const Rgb& c : empty.rgb) EXPECT_EQ(c, key);
  // Front-end shadows are 8-bit run-length sprites: index 0 transparent, ink darkens.
  for (const char* shadow : {"gfx\\interface\\frontend\\btn_frontend_shadow.bmp",
                             "gfx\\interface\\frontend\\btn_frontend_big_shadow.bmp",
                             "gfx\\interface\\frontend\\box_doublesize_shadow.bmp",
                             "gfx\\interface\\frontend\\box_triplesize_shadow.bmp"}) {
    const Bmp bmp = LoadBmp(shadow);
    ASSERT_EQ(bmp.bits, 8) << shadow;
    // Cast down and to the left: the bottom-left corner is dark, the other corners clear.
    const auto at = [&](int x, int y) { return bmp.index[static_cast<std::size_t>(y) * bmp.width + x]; };
    // Pixels are stored row by row, so the lambda reads y * width + x. The cast comes first so
    // that the product is computed as size_t.
    EXPECT_EQ(at(0, 0), 0) << shadow;
    EXPECT_EQ(at(bmp.width - 1, 0), 0) << shadow;
    EXPECT_EQ(at(bmp.width - 1, bmp.height - 1), 0) << shadow;
    EXPECT_NE(at(0, bmp.height - 1), 0) << shadow;
    // index 1 would black the screen out instead of darkening it
    for (std::uint8_t v : bmp.index) EXPECT_NE(v, 1) << shadow;
  }
}

// The sidebar panels draw this rule across their paper: a thin quiet line, not a coloured bar.
TEST(SampleData, TheSidebarRuleIsAThinQuietLine) {
  const Rgb key{0, 255, 0};
  const Bmp rule = LoadBmp("gfx\\interface\\hr.bmp");
  ASSERT_EQ(rule.bits, 24);
  // At least three rows are needed for a line with paper both above and below it.
  ASSERT_GT(rule.height, 2);
  int inked = 0;
  for (int y = 0; y < rule.height; ++y) {
    const Rgb c = rule.At(0, y);
    // Once a row is known to have a single colour, the checks below need only its first pixel.
    for (int x = 0; x < rule.width; ++x) ASSERT_EQ(rule.At(x, y), c) << "one colour along row " << y;
    if (c == key) continue;
    ++inked;
    SCOPED_TRACE(y);
    // The gap between the strongest and weakest channel measures how colourful the ink is. An ink
    // of 120, 100, 80 has a gap of 40 and a sum of 300, below the limit of 480, so it passes both
    // checks.
    EXPECT_LE(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 60) << "a muted ink";
    EXPECT_LT(c.r + c.g + c.b, 3 * 160) << "darker than the panel's paper";
  }
  EXPECT_GE(inked, 1);
  EXPECT_LE(inked, 2) << "a line, not a bar";
  EXPECT_EQ(rule.At(0, 0), key) << "the paper shows above the line";
  EXPECT_EQ(rule.At(0, rule.height - 1), key) << "and below it";
}

TEST(SampleData, DialogFramePiecesTileAndTintCleanly) {
  struct Set {
    // One frame style: its nine pieces, the side length in pixels of each square piece and the
    // single colour that fills the centre.
    std::vector<std::string> pieces;
    int tile;
    Rgb centre;
  };
  // The windows show the map through a dark grey centre; the tooltip is a pale ground for black ink.
  const Set sets[] = {{FramePieces("win_", kWinNames), 16, {35, 35, 35}},
                      {FramePieces("win8_", kWinNames), 8, {35, 35, 35}},
                      {FramePieces("tt", kTipNames), 8, {255, 250, 205}}};
  for (const Set& set : sets) {
    for (const auto& path : set.pieces) {
      const Bmp bmp = LoadBmp(path);
      EXPECT_EQ(bmp.width, set.tile) << path;
      EXPECT_EQ(bmp.height, set.tile) << path;
      EXPECT_EQ(bmp.bits, 24) << path;
    }
    const Bmp centre = LoadBmp(set.pieces[3]);
    for (const Rgb& c : centre.rgb) EXPECT_EQ(c, set.centre) << set.pieces[3];
  }
}

TEST(SampleData, PalettesHaveAllColoursAndExactNamedOnes) {
  for (const char* act : {"gfx\\palette\\palette.act", "gfx\\palette\\dialogue.act", "gfx\\palette\\arrows.act",
                          "gfx\\palette\\statusbar.act"}) {
    const Bytes b = ReadAll(Find(act));
    // 256 colours of three bytes each, with no header.
    ASSERT_EQ(b.size(), 768u) << act;
    // every named colour has an exact entry beyond index 0
    for (Rgb named : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}}) {
      bool found = false;
      // Entry i occupies bytes 3i to 3i + 2, so the last one, 255, reads bytes 765 to 767. The
      // loop starts at 1 because a match at index 0 does not count.
      for (int i = 1; i < 256; ++i) found |= Rgb{b[3 * i], b[3 * i + 1], b[3 * i + 2]} == named;
      EXPECT_TRUE(found) << act;
    }
  }
  for (const char* bmpPalette :
       {"gfx\\palette\\blob.bmp", "gfx\\palette\\cred_backgroundpic_palette.bmp", "gfx\\palette\\tb.bmp",
        "gfx\\palette\\tb2.bmp", "gfx\\palette\\shield palette.bmp", "gfx\\palette\\flag palette.bmp",
        "gfx\\palette\\leader_minister_palette.bmp"}) {
    const Bmp bmp = LoadBmp(bmpPalette);
    EXPECT_EQ(bmp.bits, 8) << bmpPalette;
    // An 8-bit bitmap may carry a shorter colour table, so the full length is checked separately
    // from the depth.
    EXPECT_EQ(bmp.table.size(), 256u) << bmpPalette;
  }
}

TEST(SampleData, FontBitmapsHoldEveryCharacterCell) {
  for (const FontCase& f : kFonts) {
    SCOPED_TRACE(f.path);
    const Bmp bmp = LoadBmp(f.path);
    ASSERT_EQ(bmp.bits, 8);
    // The cells run from code 0x21 to 0xFF, which is 255 - 33 + 1 = 223. In a font 14 pixels high
    // the letter A, code 0x41, is cell 32 and fills rows 448 to 461.
    ASSERT_EQ(bmp.height, 223 * f.cellHeight);
    const int w = bmp.width;
    // A space has no cell of its own. Its width is taken as a sixth of the picture's width, so the
    // picture must be at least 12 pixels wide.
    EXPECT_GE(w / 6, 2) << "space too narrow";
    // The width is the rightmost column holding anything but 255, plus one: a last pixel in column
    // 4 gives 5. A blank cell still counts as 1.
    auto glyphWidth = [&](int code) {  // as the font loader measures a cell
      int width = 0;
      for (int y = 0; y < f.cellHeight; ++y)
        for (int x = 0; x < w; ++x)
          if (bmp.index[static_cast<std::size_t>((code - 0x21) * f.cellHeight + y) * w + x] != 255)
            width = std::max(width, x + 1);
      return std::max(width, 1);
    };
    // Counts the pixels with values 1 to 15. Value 0 is left out here although it does widen the
    // glyph above, so a cell can have a width and still no ink.
    auto ink = [&](int code) {
      int n = 0;
      for (int y = 0; y < f.cellHeight; ++y)
        for (int x = 0; x < w; ++x) {
          const int v = bmp.index[static_cast<std::size_t>((code - 0x21) * f.cellHeight + y) * w + x];
          n += v >= 1 && v <= 15;
        }
      return n;
    };
    for (int code = 0x21; code < 0x7F; ++code) {
      EXPECT_GT(ink(code), 0) << "no ink for " << static_cast<char>(code);
      EXPECT_GE(glyphWidth(code), 2) << static_cast<char>(code);
    }
    // Equal widths would mean that the cells are filled to a fixed width and the letters are not
    // proportional.
    EXPECT_GT(glyphWidth('W'), glyphWidth('i'));
    EXPECT_GT(ink(0xE9), 0) << "e acute";
    EXPECT_GT(ink(0xA7), 0) << "section sign";
    // The value is converted to int for the message, since a uint8_t would be printed as a
    // character.
    for (std::uint8_t v : bmp.index) EXPECT_TRUE(v <= 15 || v == 255) << "stray pixel value " << int(v);
  }
}

TEST(SampleData, SoundEffectsAreShortPcmWaves) {
  for (const char* path : kSoundEffects) {
    const fs::path p = Find(path);
    ASSERT_FALSE(p.empty()) << path;
    std::string error;
    const auto wave = ParseWave(ReadAll(p), error);
    ASSERT_TRUE(wave) << path << ": " << error;
    EXPECT_EQ(wave->channels, 1) << path;
    EXPECT_EQ(wave->bits, 16) << path;
    EXPECT_GT(wave->dataBytes, 0u) << path;
    // Two bytes a sample, times the rate, times two seconds. At a rate of 22050 the data must stay
    // below 88200 bytes. The sum relies on the single channel and 16 bits checked above.
    EXPECT_LT(wave->dataBytes, 2u * wave->rate * 2) << path << " is longer than 2 s";
  }
}

TEST(SampleData, LanguageFileHasEveryKeyInEveryColumn) {
  // The lambda is called on the spot, so the raw bytes are gone once the text has been built.
  const std::string text = [] {
    const Bytes b = ReadAll(Find("config\\text.csv"));
    return std::string(b.begin(), b.end());
  }();
  std::map<std::string, std::string> texts;
  bool ended = false;
  for (const auto& fields : SplitTable(text)) {
    ASSERT_FALSE(fields.empty());
    const std::string& key = fields[0];
    if (key == "#EOF") {
      ended = true;
      break;
    }
    // Comment rows and keys shorter than two characters are passed over, so none of the rules
    // below apply to them.
    if (key.size() < 2 || key[0] == '#') continue;
    // Field 0 is the key and fields 1 to 10 are the languages, hence at least 11 fields. The
    // sample repeats the first language's text in the other nine.
    ASSERT_GE(fields.size(), 11u) << key;
    EXPECT_EQ(key.find(' '), std::string::npos) << key;
    for (int column = 2; column <= 10; ++column) EXPECT_EQ(fields[column], fields[1]) << key;
    EXPECT_EQ(fields[10].find('\r'), std::string::npos) << key << ": line end inside the last language";
    // emplace leaves an existing entry alone and returns false, which is how a repeated key is
    // noticed.
    EXPECT_TRUE(texts.emplace(key, fields[1]).second) << "duplicate " << key;
  }
  // Rows after the end mark are not looked at, so the mark itself must have been reached.
  EXPECT_TRUE(ended);
  // English keeps the plain upper-casing: these two must read exactly so.
  EXPECT_EQ(texts["NO"], "No");
  EXPECT_EQ(texts["JANUARY"], "January");
  EXPECT_EQ(texts["MAYS"], "May");
  for (const char* key :
       {"INIT_SOUND", "INIT_INTERFACE", "INIT_GAMEMAP_SPRITES", "INIT_GLOBALS", "INIT_PROVINCES", "INIT_SCENARIO",
        "INIT_SCRIPT", "DATE", "TIME", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
        "OCTOBER", "NOVEMBER", "DECEMBER", "JAN", "FEB", "MAR", "APR", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV",
        "DEC", "OK", "CANCEL", "INVAND", "DROPDOWN_NO_SELECTION", "SAVEGAME", "NOFILE", "ERROR_SOUND_DESC",
        "ERROR_SOUND_NAME", "FEMAINBTN_TUTORIAL", "FEMAINBTN_SINGLE", "FEMAINBTN_MULTIPLAYER", "FEMAINBTN_CREDITS",
        "FEMAINBTN_EXIT", "MP_OK", "MP_WAITING", "WAITING_FOR_PLAYERS", "SCENARIOMISS_INFO", "GL_NAME",
        "GL_NO_NAME_SERVER", "PASSWORDBOX", "NOTENOUGHROOM"})
    EXPECT_FALSE(texts[key].empty()) << key;
}

TEST(SampleData, EveryGameSpeedHasANameOfItsOwn) {
  const auto texts = LanguageTextMap();
  // The options' list of eight speeds and the line the log shows when the keys change it.
  for (const std::string prefix : {"FEOPT_GAMESPEED", "GAMESPEED"}) {
    // A new set for each prefix: a name may appear in both lists but not twice within one.
    std::set<std::string> names;
    for (int speed = 0; speed <= 7; ++speed) {
      const std::string key = prefix + std::to_string(speed);
      // Has to stop the test, because at() throws for a key that is missing.
      ASSERT_TRUE(texts.count(key)) << key;
      EXPECT_FALSE(texts.at(key).empty()) << key;
      EXPECT_TRUE(names.insert(texts.at(key)).second) << key << " repeats \"" << texts.at(key) << "\"";
    }
  }
}

TEST(SampleData, SettingsReadAsTheStartUpReadsThem) {
  const Bytes b = ReadAll(Find("settings.cfg"));
  // five reads, each up to the first CR, LF or NUL, which is consumed
  std::vector<std::string> reads;
  std::size_t at = 0;
  // With CR LF line ends each line costs two reads: "0" ends at the CR, and the next read meets
  // the LF at once and comes back empty. That is why the first, second and third lines of the file
  // are found in reads 0, 2 and 4.
  for (int i = 0; i < 5; ++i) {
    std::string line;
    while (at < b.size() && b[at] != '\r' && b[at] != '\n' && b[at] != 0) line += static_cast<char>(b[at++]);
    if (at < b.size()) ++at;
    reads.push_back(line);
  }
  EXPECT_EQ(reads[0], "0");                  // language 0
  EXPECT_NE(std::atoi(reads[2].c_str()), 0);  // music on
  EXPECT_GE(reads[4].size(), 2u);            // a lobby server name
  EXPECT_EQ(std::string(b.end() - 2, b.end()), "\r\n");
}

TEST(SampleData, PlaylistsNameTracksAndCreditsEnd) {
  for (const char* list : {"music\\lobby.txt", "music\\war.txt", "music\\peace.txt"}) {
    const Bytes b = ReadAll(Find(list));
    int names = 0;
    for (const auto& line : SplitTable(std::string(b.begin(), b.end()))) {
      std::string name = line.empty() ? "" : line[0];
      // A line with a single field can still carry its CR, which would otherwise count towards the
      // length of the name.
      if (!name.empty() && name.back() == '\r') name.pop_back();
      if (name.size() > 2) ++names;
    }
    EXPECT_GT(names, 0) << list;
  }
  const Bytes credits = ReadAll(Find("db\\credits.txt"));
  // The mark has to stand at the start of a line, which the line feed in the search text ensures.
  EXPECT_NE(std::string(credits.begin(), credits.end()).find("\n-END"), std::string::npos);
}

TEST(SampleData, CreditsUseEveryLineMark) {
  const Bytes bytes = ReadAll(Find("db\\credits.txt"));
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    // A line is stored when its line feed arrives, so a last line without one is not looked at.
    // Carriage returns are dropped.
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  bool note = false, empty = false, font = false;
  for (size_t i = 0; i < lines.size() && lines[i].rfind("-END", 0) != 0; ++i) {
    const std::string& l = lines[i];
    EXPECT_LT(l.size(), 255u) << l;
    // An empty line does no harm here, because index 0 of an empty string reads as the null
    // character.
    note |= l[0] == '-';
    empty |= l == "!";
    if (l[0] != '#') continue;
    ASSERT_GE(l.size(), 3u) << l;
    // The character after # selects the font, from 0 to 8.
    EXPECT_TRUE(l[1] >= '0' && l[1] <= '8') << l;
    font = true;
    // A line larger than the default font is followed by an empty line of its own font,
    // or the next row would be drawn over it.
    if (l[1] >= '6' && l[2] != '!') {
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1], std::string("#") + l[1] + "!") << l;
    }
  }
  EXPECT_TRUE(note && empty && font);
}

TEST(SampleData, FullScreenPicturesUseScreenLevels) {
  // Dithered to the 16-bit screen's levels, so the game's conversion changes nothing.
  for (const char* path : {"GFX\\interface\\frontend\\bg_start.bmp", "gfx\\load_1024.bmp",
                           "gfx\\interface\\frontend\\credits.bmp"}) {
    const Bmp bmp = LoadBmp(path);
    int off = 0;
    // A 16-bit screen keeps 5, 6 and 5 bits of red, green and blue, so levels are multiples of 8,
    // 4 and 8. Red 200 fits and red 203 does not. Each pixel adds at most one, and the total gives
    // one message for the whole picture.
    for (const Rgb& p : bmp.rgb) off += p.r % 8 != 0 || p.g % 4 != 0 || p.b % 8 != 0;
    EXPECT_EQ(off, 0) << path;
  }
}

TEST(SampleData, FullScreenPicturesFitTheScreen) {
  for (const char* path : {"GFX\\interface\\frontend\\bg_start.bmp", "GFX\\interface\\frontend\\bg_frontend.bmp",
                           "GFX\\interface\\frontend\\bg_tutorial.bmp", "GFX\\interface\\frontend\\bg_brennick.bmp",
                           "gfx\\load_1024.bmp"}) {
    const Bmp bmp = LoadBmp(path);
    // The size must match exactly, not merely cover 1024 by 768.
    EXPECT_EQ(bmp.width, 1024) << path;
    EXPECT_EQ(bmp.height, 768) << path;
  }
}

TEST(SampleData, PasswordPanelHoldsTheEntryAndItsTitle) {
  // The box draws it at (-300, -32) from the screen centre, its entry at (-250, 0) and
  // 550 wide, its title at (-290, -21): the panel spans exactly the entry's right edge.
  const Bmp bmp = LoadBmp("gfx\\interface\\searchpanel.bmp");
  ASSERT_EQ(bmp.bits, 24);
  ASSERT_EQ(bmp.width, 600);
  ASSERT_EQ(bmp.height, 64);
  int keyed = 0;
  // Green is the transparent colour elsewhere in the sample pictures, and a pixel of it here would
  // leave a hole in the panel.
  for (const Rgb& p : bmp.rgb) keyed += p == Rgb{0, 255, 0};
  EXPECT_EQ(keyed, 0) << "the panel is solid";
  // The top and bottom rows must share one colour along their whole length, taken from the
  // top-left corner.
  for (int x = 0; x < bmp.width; ++x) {
    EXPECT_EQ(bmp.At(x, 0), bmp.At(0, 0)) << x;
    EXPECT_EQ(bmp.At(x, 63), bmp.At(0, 0)) << x;
  }
  // Dark under the light grey entry text and the pale title, so both read.
  struct Area {
    // Rectangles in the panel's own pixels, right and bottom not included. Taking the panel's
    // corner (-300, -32) from the entry's (-250, 0) gives (50, 32), and from the title's (-290,
    // -21) gives (10, 11). The entry ends at 50 + 550 = 600, and the checks stop 10 pixels short
    // of that.
    int left, top, right, bottom;
  } areas[] = {{50, 32, 590, 46}, {10, 11, 590, 25}};
  for (const Area& a : areas)
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) {
        const Rgb p = bmp.At(x, y);
        // An assert, so that the first bright pixel ends the test and a pale panel does not
        // produce thousands of messages.
        ASSERT_LT(std::max({p.r, p.g, p.b}), 64) << x << "," << y;
      }
}
