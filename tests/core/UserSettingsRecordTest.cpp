// The settings record in config.kq: defaults for a missing or foreign file, every option at
// its offset, values held to their ranges, option files of saved games, the message hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/DataPath.h"
#include "core/UserSettings.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

class UserSettingsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qortest::FreshDir();
    platform::SetDataRoot(dir.string());
    platform::ClearPathCache();
    ModFolder[0] = ModPrefix[0] = '\0';
    stores = loads = 0;
    // The hooks capture nothing and just count their calls. The store hook also sets one flag, so
    // a test can see in the written record (byte 16 + 122) that the hook ran before the record was
    // saved.
    InstallMessageChoiceHooks({[](UserSettings& s) {
                                 ++stores;
                                 s.messageShown[122] = 1;  // what the table keeps
                               },
                               [](const UserSettings&) { ++loads; }});
  }
  void TearDown() override {
    // Takes the counting hooks out again so that they do not run in later tests.
    InstallMessageChoiceHooks({});
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }

  // A file that does not exist gives an empty vector, so callers that need a record check its size
  // or compare it as a whole.
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Copied byte by byte because most option words lie at offsets such as 710, which are not
  // multiples of 4 and must not be read through an int32_t pointer.
  static int32_t Word(const std::vector<uint8_t>& r, size_t offset) {
    int32_t v;
    std::memcpy(&v, r.data() + offset, 4);
    return v;
  }
  static void SetWord(std::vector<uint8_t>& r, size_t offset, int32_t v) { std::memcpy(r.data() + offset, &v, 4); }

  fs::path dir;
  // Static so that the hooks, which have no captures, can reach them. They outlive a single test,
  // so SetUp sets them back to 0.
  static inline int stores = 0, loads = 0;
};

// The defaults of every option word, by offset.
struct DefaultWord {
  size_t offset;
  int32_t value;
};
// The first three words identify the record and must match for it to be accepted; the second
// equals the record's length of 820 bytes. The rest are options.
constexpr DefaultWord kDefaults[] = {
    {0, 311},   {4, 820},   {8, 199},   {710, 1},   {714, 2},   {718, 2},   {722, 0},   {726, 100}, {730, 100},
    {734, 1},   {738, 1},   {742, 1},   {746, 0},   {750, 1},   {754, 1},   {758, 1},   {762, 1},   {766, 0},
    {770, 0},   {774, 0},   {778, 0},   {782, 0},   {786, 0},   {790, 0},   {794, 0},   {798, 0},   {802, 0},
    {806, 4},   {810, 0},   {814, 0},
};

TEST_F(UserSettingsRecordTest, MissingOrForeignConfigIsRewrittenWithTheDefaults) {
  for (const char* which : {"missing", "198 types", "short"}) {
    SCOPED_TRACE(which);
    std::error_code ec;
    // The form with an error code does not throw when there is nothing to remove.
    fs::remove(dir / "config.kq", ec);
    if (std::string(which) != "missing") {
      UserSettings other;
      other.gameSpeed = 6;
      std::vector<uint8_t> r = other.ToRecord();
      // Each damaged file breaks one condition: either the word at offset 8 is 198 instead of 199,
      // or the file ends after 500 of its 820 bytes.
      if (std::string(which) == "198 types") SetWord(r, 8, 198);
      else r.resize(500);
      WriteFile("config.kq", r);
    }
    UserSettings s;
    // Three speeds are in play: 6 in the refused file, 5 in memory and 2 as the default. Finding 2
    // afterwards shows that neither of the others got through.
    s.gameSpeed = 5;
    stores = loads = 0;
    s.Load();
    // The load hook runs for an accepted record, so it must stay silent here, while the store hook
    // runs as the defaults are written.
    EXPECT_EQ(loads, 0);
    EXPECT_GE(stores, 1) << "the defaults take the table's choices";
    const std::vector<uint8_t> r = ReadFile("config.kq");
    ASSERT_EQ(r.size(), 820u);
    for (const DefaultWord& d : kDefaults) EXPECT_EQ(Word(r, d.offset), d.value) << "offset " << d.offset;
    EXPECT_EQ(s.gameSpeed, 2u);
    // The name field covers bytes 613 to 676, so this is its last byte and must be the closing
    // zero.
    EXPECT_EQ(r[613 + 63], 0) << "the name ends inside its field";
    EXPECT_NE(r[613], 0) << "the computer's name, or Player";
    EXPECT_EQ(r[122 + 16], 1);
    EXPECT_EQ(r[709], 0);
    EXPECT_EQ(r[819], 0);
  }
}

TEST_F(UserSettingsRecordTest, EveryNamedFieldLiesAtItsOffset) {
  UserSettings s;
  // Entry i here belongs to entry i of offsets. The words at 718 and 746 are left out of both
  // lists and checked further down.
  int32_t UserSettings::*const fields[] = {
      &UserSettings::aiAggressiveness,  &UserSettings::difficulty,         &UserSettings::shareCountry,
      &UserSettings::effectsVolume,     &UserSettings::musicVolume,        &UserSettings::autosave,
      &UserSettings::showHints,         &UserSettings::hintCursor,         &UserSettings::autoResourceConvoys,
      &UserSettings::autoSupplyConvoys, &UserSettings::autoConvoyUpkeep,   &UserSettings::autoAssignLeaders,
      &UserSettings::autoPromoteLeaders, &UserSettings::autoTradeReply,    &UserSettings::autoTradeCreate,
      &UserSettings::autoSliders,       &UserSettings::autoProduction,     &UserSettings::autoUpgrade,
      &UserSettings::autoReinforcement, &UserSettings::autoNavalUnits,     &UserSettings::autoNavalSecond,
      &UserSettings::democracyWar,      &UserSettings::endDate,            &UserSettings::icTakeover,
      &UserSettings::teamTakeover};
  const size_t offsets[] = {710, 714, 722, 726, 730, 734, 738, 742, 750, 754, 758, 762, 766,
                            770, 774, 778, 782, 786, 790, 794, 798, 802, 806, 810, 814};
  static_assert(std::size(fields) == std::size(offsets));
  for (size_t i = 0; i < std::size(fields); ++i) {
    UserSettings probe;
    // With every listed field at 0 and one at 1, the 1 must appear at its own offset and at no
    // other listed one, so two swapped fields would be found.
    for (auto f : fields) probe.*f = 0;
    probe.*fields[i] = 1;
    const std::vector<uint8_t> r = probe.ToRecord();
    for (size_t j = 0; j < std::size(offsets); ++j)
      EXPECT_EQ(Word(r, offsets[j]), i == j ? 1 : 0) << "field " << i << " at " << offsets[j];
  }
  s.gameSpeed = 6;
  s.counters = 1;
  s.SetPlayerName("Alice");
  s.SetLastHost("10.0.0.1");
  s.alternativeUpperCase = 1;
  s.programSum = 0x01020304;
  const std::vector<uint8_t> r = s.ToRecord();
  EXPECT_EQ(Word(r, 718), 6);
  EXPECT_EQ(Word(r, 746), 1);
  EXPECT_EQ(Word(r, 12), 0x01020304);
  EXPECT_STREQ(reinterpret_cast<const char*>(&r[613]), "Alice");
  EXPECT_STREQ(reinterpret_cast<const char*>(&r[677]), "10.0.0.1");
  EXPECT_EQ(r[818], 1);
  UserSettings back;
  ASSERT_TRUE(back.FromRecord(r));
  EXPECT_EQ(back.ToRecord(), r) << "a record read back writes the same bytes";
}

TEST_F(UserSettingsRecordTest, ValuesAreHeldToTheirRangesAndTextsEndInTheirFields) {
  struct Case {
    size_t offset;
    // Most values are pulled to the nearest end of their range: speed 9 becomes 7 and volume 250
    // becomes 100, while -5 becomes 0. The word at 742 keeps its 12, and 55 stays because it lies
    // within its range.
    int32_t written, read;
  } cases[] = {
      {718, 9, 7},     {718, -2, 0},  {710, 5, 4},     {714, -1, 0}, {806, 99, 4},  {734, 7, 4},
      {726, 250, 100}, {730, -5, 0},  {722, 2, 1},     {746, 3, 1},  {750, 5, 1},   {798, -1, 0},
      {802, 7, 1},     {810, 2, 1},   {814, 2, 1},     {738, 9, 1},  {742, 12, 12}, {726, 55, 55},
  };
  for (const Case& c : cases) {
    UserSettings source;
    std::vector<uint8_t> r = source.ToRecord();
    SetWord(r, c.offset, c.written);
    // Fills both text fields to the last byte. Reading must put a zero in the last place, which
    // leaves 63 of 64 characters for the name and 31 of 32 for the host.
    std::memset(&r[613], 'n', 64);  // no end inside the field
    std::memset(&r[677], 'h', 32);
    r[16 + 5] = 7;                    // a flag byte other than 0 or 1
    WriteFile("config.kq", r);
    UserSettings s;
    s.Load();
    // Load writes the record back, so the file shows the corrected values as well as the object
    // does.
    const std::vector<uint8_t> back = ReadFile("config.kq");
    EXPECT_EQ(Word(back, c.offset), c.read) << "offset " << c.offset << " written " << c.written;
    EXPECT_EQ(std::strlen(s.playerName), 63u);
    EXPECT_EQ(std::strlen(s.lastHost), 31u);
    EXPECT_EQ(s.messageShown[5], 1);
    EXPECT_EQ(back[16 + 5], 1);
  }
  UserSettings speed;
  std::vector<uint8_t> r = speed.ToRecord();
  // FromRecord corrects values by itself, without going through a file, and still accepts the
  // record.
  SetWord(r, 718, 9);
  ASSERT_TRUE(speed.FromRecord(r));
  EXPECT_EQ(speed.gameSpeed, 7u) << "speed 9 reads as 7";
}

TEST_F(UserSettingsRecordTest, AValidConfigPassesThroughTheTableAndIsWrittenBack) {
  UserSettings first;
  first.SetDefaults();
  first.gameSpeed = 5;
  first.autoNavalUnits = 1;
  ASSERT_TRUE(first.Save());
  const std::vector<uint8_t> saved = ReadFile("config.kq");
  // Reset after the save, so that the counts below belong to Load alone: one load hook for the
  // accepted record and one store hook for writing it back. As no value needed correcting, the
  // file stays the same byte for byte.
  stores = loads = 0;
  UserSettings second;
  second.Load();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(stores, 1);
  EXPECT_EQ(second.gameSpeed, 5u);
  EXPECT_EQ(second.autoNavalUnits, 1);
  EXPECT_EQ(ReadFile("config.kq"), saved);
}

TEST_F(UserSettingsRecordTest, OptionFilesChangeNothingUnlessTheyAreRecordsInsideTheDataFolder) {
  UserSettings stored;
  stored.gameSpeed = 6;
  stored.difficulty = 4;
  std::vector<uint8_t> good = stored.ToRecord();
  std::vector<uint8_t> foreign = good;
  // Only the first word differs, 312 instead of 311, which is enough for the record to be refused.
  SetWord(foreign, 0, 312);
  WriteFile("game.kqg.cfg", good);
  WriteFile("foreign.cfg", foreign);
  WriteFile("short.cfg", std::vector<uint8_t>(good.begin(), good.begin() + 400));
  fs::create_directories(dir.parent_path() / "outside");
  {
    // The block closes the stream, so the whole record is on disk before it is tried. Its content
    // is good, so a refusal can come just from its place outside the data folder.
    std::ofstream out(dir.parent_path() / "outside.cfg", std::ios::binary);
    out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  UserSettings s;
  // Differs from the default 2 and from the stored 6, so any change by a refused file would be
  // seen.
  s.gameSpeed = 1;
  for (const char* name : {"foreign.cfg", "short.cfg", "missing.cfg", "", "../outside.cfg", "/etc/passwd"}) {
    loads = 0;
    EXPECT_FALSE(s.LoadFrom(name)) << name;
    EXPECT_EQ(s.gameSpeed, 1u) << name;
    EXPECT_EQ(loads, 0) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "config.kq")) << "a refused file writes nothing";
  // A record inside the data folder passes: its values replace those in memory, the load hook runs
  // once, and config.kq is created with the same options.
  ASSERT_TRUE(s.LoadFrom("game.kqg.cfg"));
  EXPECT_EQ(s.gameSpeed, 6u);
  EXPECT_EQ(s.difficulty, 4);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Word(ReadFile("config.kq"), 718), 6) << "the taken record is config.kq now";
}

}  // namespace
