// Province weather: the seasons, the patterns, their block in the globaldata section, the
// scripted-event pattern events, and the same weather on two machines from the same seeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldFiles.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "platform/GameRandom.h"
#include "platform/Socket.h"
#include "support/LoopbackPeer.h"
#include "support/ScopedService.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/Weather.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Throw(const char* message) { throw std::runtime_error(message); }

// Patterns and the static switch are program-wide, so each test starts with weather that moves, in
// January, and leaves no pattern behind.
class WeatherTest : public worldtest::WorldFiles {
 protected:
  void SetUp() override {
    WorldFiles::SetUp();
    SetParseErrorExit(Throw);
    WeatherStatic = false;
    SetMonth(0);
  }
  void TearDown() override {
    ClearWeatherPatterns();
    WeatherStatic = false;
    SetParseErrorExit(nullptr);
    WorldFiles::TearDown();
  }
  // Months count from 0, so 0 is January and 11 December.
  void SetMonth(int32_t month) { timer.date = GameDate(1, 1, month, 1940); }
  // No province can take a pattern: only the seasons act.
  static void HideAll() {
    for (uint32_t i = 0; i < kProvinceCount; ++i) GetProvince(i)->hidden = 1;
    // The flags were written straight into the provinces, so the change has to be announced by
    // hand; a later update must count the provinces in play anew.
    Province::NoteSeaLayoutChanged();
  }
  // Makes a box of 20 by 20 around the point, stored as left, top, right, bottom.
  static void Box(int32_t id, int32_t x, int32_t y) {
    int32_t* b = GetProvince(static_cast<uint32_t>(id))->bounding_box;
    b[0] = x - 10, b[1] = y - 10, b[2] = x + 10, b[3] = y + 10;
  }
  // A neighbour entry works one way only, so both provinces get one.
  static void Link(int32_t a, int32_t b) {
    GetProvince(static_cast<uint32_t>(a))->AddNeighbour({b, 0, 0});
    GetProvince(static_cast<uint32_t>(b))->AddNeighbour({a, 0, 0});
  }
  // Callers pass a node they have just built and keep no pointer to it; a reference is held during
  // the write and given back after it. The file is closed before it is read again, so that the
  // whole text is on disk.
  std::string Written(ScriptNode* node) {
    {
      ScriptFileRef file;
      file.file = new ScriptFile("w.txt", "w");
      node->AddRef();
      node->Write(file, 0);
      node->Release();
      file.Close();
    }
    std::ifstream in(root / "w.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Returns what ReadWeatherBlock returns: 0 for a complete block, -1 for one that breaks off. An
  // unknown key ends in the exception from Throw.
  int32_t ReadBlock(const std::string& text) {
    Put("r.txt", text);
    ScriptFile file("r.txt", "r");
    ScriptReader reader(&file);
    // Past the opening brace.
    file.Next();
    return ReadWeatherBlock(reader);
  }

  GameTimer timer;
  // Declared after timer so that it is destroyed first, while the timer it refers to still exists.
  ScopedService<GameTimer> clock{TheGameTimer, &timer};
};

TEST_F(WeatherTest, StaticWeatherChangesNothingAndLeavesTheGeneratorAlone) {
  WeatherStatic = true;
  GetProvince(7)->climate = kClimateTemperate;
  platform::GameSrand(4242);
  UpdateWeather(60 - 7);
  // The state is still the seed itself, so the update neither drew from the game's generator nor
  // reseeded it. The month is January, when a northern temperate province would otherwise freeze.
  EXPECT_EQ(platform::GameRandom().State(), 4242u);
  EXPECT_EQ(GetProvince(7)->weather, kWeatherClear);
  EXPECT_TRUE(WeatherPatterns.IsEmpty());
}

TEST_F(WeatherTest, ANorthernTemperateProvinceFreezesAllWinterAndInNovemberOnATick) {
  HideAll();
  Province& p = *GetProvince(7);
  p.climate = kClimateTemperate;
  struct Case {
    int32_t month;
    int32_t seed;
    int32_t expected;
  };
  // December to February freeze even with seed 1. November stays clear with seed 1 and freezes
  // with 53, where seed plus province id makes 60. The same seed does nothing in July.
  const Case cases[] = {
      {11, 1, kWeatherFrozen}, {0, 1, kWeatherFrozen},  {1, 1, kWeatherFrozen},  {10, 1, kWeatherClear},
      {10, 53, kWeatherFrozen}, {2, 1, kWeatherClear},  {6, 53, kWeatherClear},
  };
  for (const Case& c : cases) {
    // Reset for each case, or the frost of the case before could pass for this one's result.
    p.weather = kWeatherClear;
    SetMonth(c.month);
    UpdateWeather(c.seed);
    EXPECT_EQ(p.weather, c.expected) << "month " << c.month << " seed " << c.seed;
  }
  // In the south the same province stays clear in January.
  p.city_point.y = 8000;
  p.weather = kWeatherClear;
  SetMonth(0);
  UpdateWeather(53);
  EXPECT_EQ(p.weather, kWeatherClear);
}

TEST_F(WeatherTest, PatternsAreNeverSeededOrSpreadIntoAridProvinces) {
  for (uint32_t i = 1; i < kProvinceCount; ++i) GetProvince(i)->climate = kClimateArid;
  WeatherPattern pattern;
  // Seeding reports failure when no province will do, and the centre keeps 0, which stands for no
  // province.
  EXPECT_FALSE(pattern.Seed(100, 0));
  EXPECT_EQ(pattern.centre, 0);

  // A wet centre with arid neighbours all round: none of them ever joins.
  GetProvince(1)->climate = kClimateTemperate;
  for (int32_t n = 2; n <= 7; ++n) Link(1, n);
  // Spreading depends on the seed, so one update would prove little. The patterns are kept from
  // seed to seed, which gives them 300 chances to grow out of province 1.
  for (int32_t seed = 0; seed < 300; ++seed) {
    UpdateWeather(seed);
    for (auto* n = WeatherPatterns.GetHead(); n; n = n->next)
      for (auto* q = n->value->provinces.GetHead(); q; q = q->next) ASSERT_EQ(q->value, 1) << seed;
  }
}

TEST_F(WeatherTest, AnAridCentreDissolvesInTheNextUpdate) {
  HideAll();
  GetProvince(5)->climate = kClimateArid;
  // A scripted start accepts an arid centre and marks the pattern special; the climate only counts
  // in the next update.
  StartWeatherPattern(TypedId(17, 900), 5, kWeatherRaining);
  ASSERT_EQ(WeatherPatterns.GetCount(), 1u);
  WeatherPattern& pattern = *WeatherPatterns.GetHead()->value;
  EXPECT_EQ(pattern.centre, 5);
  EXPECT_EQ(pattern.special, 1);
  EXPECT_EQ(GetProvince(5)->weather, kWeatherRaining);
  UpdateWeather(3);
  // The pattern is read after the update that ended it: at that point centre 0 marks it as
  // dissolved, but it has not been deleted.
  EXPECT_EQ(pattern.centre, 0);
  EXPECT_EQ(GetProvince(5)->weather, kWeatherClear);
}

TEST_F(WeatherTest, DirectionsNeverHeadEastOrWest) {
  Box(1, 1000, 1000);
  // One counter per heading. The sweep tries 21 by 21 offsets, including both boxes on the same
  // spot, where there is no slope to work out.
  std::vector<int32_t> seen(8, 0);
  for (int32_t dx = -30; dx <= 30; dx += 3)
    for (int32_t dy = -30; dy <= 30; dy += 3) {
      Box(2, 1000 + dx, 1000 + dy);
      ++seen[static_cast<size_t>(GetProvinceDirection(1, 2))];
    }
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[6], 0);
  for (int32_t h : {0, 1, 3, 4, 5, 7}) EXPECT_GT(seen[static_cast<size_t>(h)], 0) << h;
  // Straight along x: the slope 0 falls to the south-east and north-west.
  Box(2, 1100, 1000);
  EXPECT_EQ(GetProvinceDirection(1, 2), 3);
  Box(2, 900, 1000);
  EXPECT_EQ(GetProvinceDirection(1, 2), 7);
}

TEST_F(WeatherTest, AProvinceLinkedBetweenUpdatesCanJoinAtTheSecondRing) {
  HideAll();
  Link(1, 2);
  UpdateWeather(0);  // the update has seen the graph without 3
  Link(2, 3);
  int32_t joined = 0;
  for (int32_t seed = 1; seed <= 300; ++seed) {
    // Every seed begins from the same state: one pattern on 1 and 2, all three provinces clear.
    // Province 3 is two steps from the centre, so it can only join in the second ring.
    ClearWeatherPatterns();
    for (uint32_t id : {1u, 2u, 3u}) GetProvince(id)->weather = kWeatherClear;
    StartWeatherPattern(TypedId(17, 900), 1, kWeatherRaining);
    AddToWeatherPattern(TypedId(17, 900), 2, kWeatherRaining);
    UpdateWeather(seed);
    const WeatherPattern& pattern = *WeatherPatterns.GetHead()->value;
    if (pattern.provinces.Contains(3)) {
      ++joined;
      EXPECT_EQ(GetProvince(3)->weather, kWeatherRaining) << seed;
    }
  }
  // Joining is a matter of chance, so the test asks only that it happens for some seed. It would
  // never happen if the update still went by the links as they were before 3 was added.
  EXPECT_GT(joined, 0);
}

TEST_F(WeatherTest, HidingProvincesBetweenUpdatesLowersTheNaturalTarget) {
  UpdateWeather(1);
  // Every province in play wants 24 natural patterns: one is made per update.
  ASSERT_EQ(WeatherPatterns.GetCount(), 1u);
  UpdateWeather(2);
  ASSERT_EQ(WeatherPatterns.GetCount(), 2u);
  HideAll();
  UpdateWeather(3);
  // With nothing in play the target drops to 1. The two existing patterns stay, but no third one
  // is made.
  EXPECT_EQ(WeatherPatterns.GetCount(), 2u);
}

TEST_F(WeatherTest, NaturalPatternTargetFollowsTheProvincesInPlay) {
  // The figures fit one pattern per 108 provinces, rounded down and never below one: 1700 gives
  // 15, 2608 gives 24, and 0 still gives 1.
  const std::pair<int32_t, int32_t> cases[] = {{1700, 15}, {108, 1}, {0, 1}, {218, 2}, {2608, 24}};
  for (const auto& [inPlay, target] : cases) EXPECT_EQ(NaturalPatternTarget(inPlay), target) << inPlay;
}

TEST_F(WeatherTest, TheWeatherBlockRoundTripsByteForByte) {
  const std::string text =
      "{ pattern = { id = { type = 17 id = 40 } provinces = { 4 5 6 } centre = 5 speed = 3 heading = southwest } "
      "pattern = { id = { type = 17 id = 41 } provinces = { 9 } centre = 9 speed = 1000000 special = yes "
      "heading = north } } ";
  ASSERT_EQ(ReadBlock(text), 0);
  ASSERT_EQ(WeatherPatterns.GetCount(), 2u);
  // The first writing sets the form to compare with, since the text above is laid out by hand;
  // reading it and writing it again must change nothing. The static key is written only when the
  // switch is on.
  const std::string once = Written(WeatherBlockToScriptNode());
  EXPECT_EQ(once.find("static"), std::string::npos);
  ClearWeatherPatterns();
  ASSERT_EQ(ReadBlock(once), 0);
  EXPECT_EQ(Written(WeatherBlockToScriptNode()), once);
  const WeatherPattern& second = *WeatherPatterns.GetTail()->value;
  EXPECT_EQ(second.special, 1);
  EXPECT_EQ(second.heading, 0);
  EXPECT_EQ(second.speed, kScriptedPatternSpeed);

  ClearWeatherPatterns();
  ASSERT_EQ(ReadBlock("{ static = yes } "), 0);
  EXPECT_TRUE(WeatherStatic);
  EXPECT_NE(Written(WeatherBlockToScriptNode()).find("static = yes"), std::string::npos);
}

// A pattern whose id block is empty or missing gets an id of its own, so that what is written
// reads back the same.
TEST_F(WeatherTest, APatternWithoutAnIdGetsOneAndRoundTrips) {
  // The first pattern has an empty id block, the second has none at all.
  ASSERT_EQ(ReadBlock("{ pattern = { id = { } provinces = { 4 } centre = 4 speed = 2 } "
                      "pattern = { provinces = { 7 } centre = 7 speed = 1 } } "),
            0);
  ASSERT_EQ(WeatherPatterns.GetCount(), 2u);
  for (auto* n = WeatherPatterns.GetHead(); n; n = n->next) EXPECT_FALSE(n->value->GetTypedId()->IsNull());
  EXPECT_EQ(WeatherPatterns.GetHead()->value->GetTypedId()->type, kWeatherPatternIdType);
  // The ids given out must differ, because patterns are found by id and a start with an id in use
  // is ignored.
  EXPECT_NE(*WeatherPatterns.GetHead()->value->GetTypedId(), *WeatherPatterns.GetTail()->value->GetTypedId());
  const std::string once = Written(WeatherBlockToScriptNode());
  EXPECT_EQ(once.find("id = 0"), std::string::npos) << once;
  ClearWeatherPatterns();
  ASSERT_EQ(ReadBlock(once), 0);
  EXPECT_EQ(Written(WeatherBlockToScriptNode()), once);
}

TEST_F(WeatherTest, BadInputInTheBlockIsDroppedOrStopsTheReader) {
  // Ids outside the provinces are dropped; a cut block stops its reader.
  EXPECT_EQ(ReadBlock("{ pattern = { provinces = { 3 0 -4 2608 99999 7 } centre = 5000 heading = up "), -1);
  ASSERT_EQ(WeatherPatterns.GetCount(), 1u);
  const WeatherPattern& p = *WeatherPatterns.GetHead()->value;
  EXPECT_EQ(p.provinces.GetCount(), 2u);
  EXPECT_EQ(p.centre, 0);
  EXPECT_EQ(p.heading, 2);
  ClearWeatherPatterns();
  EXPECT_THROW(ReadBlock("{ rain = yes } "), std::runtime_error);
  EXPECT_THROW(ReadBlock("{ pattern = { colour = 3 } } "), std::runtime_error);
}

TEST_F(WeatherTest, PatternEventsReachTheProvinceAndCheckTheirValues) {
  auto send = [](uint16_t type, uint32_t id, uint32_t province, uint32_t weather) {
    StartPatternEvent event(type, TypedId(4, province));
    event.Record().pattern = TypedId(17, id);
    event.Record().province = province;
    event.Record().weather = weather;
    // A province number out of range has no object to receive the event, so province 1 gets it;
    // the record still carries the bad number for the handler to check.
    return GetProvince(province < kProvinceCount ? province : 1)->HandleEvent(&event);
  };
  EXPECT_EQ(send(CKQEVT_START_PATTERN, 70, 3, kWeatherSnowing), 3);
  ASSERT_EQ(WeatherPatterns.GetCount(), 1u);
  EXPECT_EQ(GetProvince(3)->weather, kWeatherSnowing);
  // The id is in use: nothing.
  GetProvince(8)->weather = kWeatherClear;
  send(CKQEVT_START_PATTERN, 70, 8, kWeatherRaining);
  EXPECT_EQ(WeatherPatterns.GetCount(), 1u);
  EXPECT_EQ(GetProvince(8)->weather, kWeatherClear);
  // Out of range: dropped.
  send(CKQEVT_START_PATTERN, 71, 9, 7);
  send(CKQEVT_START_PATTERN, 72, 9999, kWeatherRaining);
  // Read as a signed number this is -1, so a check of the upper end alone would not be enough.
  send(CKQEVT_ADD_TO_PATTERN, 70, 9, 0xFFFFFFFFu);
  EXPECT_EQ(WeatherPatterns.GetCount(), 1u);
  EXPECT_EQ(WeatherPatterns.GetHead()->value->provinces.GetCount(), 1u);
  // Unknown id: nothing; known id: added once.
  send(CKQEVT_ADD_TO_PATTERN, 99, 9, kWeatherRaining);
  EXPECT_EQ(GetProvince(9)->weather, kWeatherClear);
  send(CKQEVT_ADD_TO_PATTERN, 70, 9, kWeatherStorm);
  // Adding 9 a second time must not list it twice: the pattern holds 3 and 9. Province 9 takes the
  // weather named in the event, not the snow the pattern began with.
  send(CKQEVT_ADD_TO_PATTERN, 70, 9, kWeatherStorm);
  EXPECT_EQ(WeatherPatterns.GetHead()->value->provinces.GetCount(), 2u);
  EXPECT_EQ(GetProvince(9)->weather, kWeatherStorm);
  EXPECT_EQ(send(CKQEVT_END_PATTERN, 70, 9, 0), 3);
  // A river province takes no pattern.
  GetProvince(10)->terrain = kTerrainRiver;
  send(CKQEVT_START_PATTERN, 73, 10, kWeatherRaining);
  EXPECT_EQ(WeatherPatterns.GetCount(), 1u);
}

TEST_F(WeatherTest, KeywordsAndNames) {
  EXPECT_EQ(WeatherFromKeyword(KW_blizzard), kWeatherBlizzard);
  // A keyword that is no weather gives 7, a value the pattern events reject. The other way round,
  // an unknown value turns into the clear keyword and an empty name.
  EXPECT_EQ(WeatherFromKeyword(KW_north), 7);
  EXPECT_EQ(WeatherToKeyword(kWeatherMuddy), static_cast<uint32_t>(KW_muddy));
  EXPECT_EQ(WeatherToKeyword(9), static_cast<uint32_t>(KW_clear));
  EXPECT_STREQ(GetWeatherName(9), "");
}

// ---- The sample world on two machines.

const fs::path kData = QOR_TEST_DATA_DIR;

// Reads four bytes with the lowest first: 78 56 34 12 gives 0x12345678. The cast keeps bytes from
// 0x80 up from being extended with sign bits. The caller must make sure that four bytes are there.
uint32_t U32(const std::string& b, size_t off) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[off + i]);
  return v;
}

class SampleWeather : public WeatherTest {
 protected:
  void SetUp() override {
    WeatherTest::SetUp();
    UseDataRoot(kData);
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  }
  // A machine starting the game: the provinces as loaded, no patterns.
  void TearDown() override {
    ClearGeographyLists();
    WeatherTest::TearDown();
  }
  // Both machines run one after the other in this process, so everything the first one changed is
  // thrown away and built again. Patterns and geography lists are emptied before the province
  // array goes.
  void StartMachine() {
    ClearWeatherPatterns();
    ClearGeographyLists();
    DestroyProvinceArray();
    CreateProvinceArray();
    std::ifstream in(kData / "map" / "boundbox.tbl", std::ios::binary);
    const std::string boxes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each province has four numbers of 4 bytes, so province p starts at byte 16 * p. The check on
    // the size keeps the reads below inside the string.
    ASSERT_EQ(boxes.size(), 16u * kProvinceCount);
    for (uint32_t p = 0; p < kProvinceCount; ++p)
      for (int k = 0; k < 4; ++k) GetProvince(p)->bounding_box[k] = static_cast<int32_t>(U32(boxes, 16 * p + 4 * k));
    Map map;
    ASSERT_TRUE(map.ReloadProvinces());
  }
  // Every six hours, as the hour events run it.
  static void Advance(int32_t step) {
    // Four steps make a day and 120 a month of 30 days. Step 0 falls in November and step 479 in
    // February, so the run covers the frost months.
    TheGameTimer->date = GameDate(0, (step / 4) % 30, (10 + step / 120) % 12, 1936);
  }
  // An FNV-1a hash over the weather, the marks and the patterns. It depends on order, so the
  // patterns and their provinces must also be listed in the same order on both machines.
  static uint32_t Checksum() {
    uint32_t h = 2166136261u;
    auto mix = [&h](int64_t v) {
      for (int i = 0; i < 4; ++i) h = (h ^ static_cast<uint8_t>(v >> (8 * i))) * 16777619u;
    };
    for (uint32_t i = 0; i < kProvinceCount; ++i) mix(GetProvince(i)->weather), mix(GetProvince(i)->weather_mark);
    for (auto* n = WeatherPatterns.GetHead(); n; n = n->next) {
      const WeatherPattern& p = *n->value;
      mix(p.centre), mix(p.heading), mix(p.age), mix(p.speed), mix(p.provinces.GetCount());
      for (auto* q = p.provinces.GetHead(); q; q = q->next) mix(q->value);
    }
    return h;
  }
};

TEST_F(SampleWeather, TwoMachinesComputeTheSameWeatherFromTheSeedsAlone) {
  constexpr int32_t kUpdates = 480;
  // The host draws each hour's seed from the game's generator and sends only the seed.
  LoopbackPeer client;
  const platform::SocketHandle host = platform::OpenTcpSocket();
  uint32_t loopback = 0;
  ASSERT_TRUE(platform::ResolveIPv4("127.0.0.1", loopback));
  ASSERT_TRUE(platform::ConnectTo(host, loopback, client.Port()));
  ASSERT_TRUE(client.Accept());

  StartMachine();
  platform::GameSrand(1936);
  for (int32_t step = 0; step < kUpdates; ++step) {
    Advance(step);
    const auto seed = static_cast<uint32_t>(platform::GameRand());
    // Nobody reads until the host has finished; the 480 seeds, 1920 bytes in all, wait in the
    // connection.
    ASSERT_EQ(platform::SendSome(host, &seed, sizeof seed), static_cast<long>(sizeof seed));
    UpdateWeather(static_cast<int32_t>(seed));
  }
  // Copied out because StartMachine destroys these provinces before the client runs.
  std::vector<int32_t> hostWeather;
  for (uint32_t i = 0; i < kProvinceCount; ++i) hostWeather.push_back(GetProvince(i)->weather);
  const uint32_t hostSum = Checksum();
  const uint32_t patterns = WeatherPatterns.GetCount();

  // The client's own draws for its display must not matter.
  StartMachine();
  // A different seed from the host's, so a draw from the game's generator inside UpdateWeather
  // would make the two runs part.
  platform::GameSrand(77);
  const std::string seeds = client.Receive(sizeof(uint32_t) * kUpdates);
  ASSERT_EQ(seeds.size(), sizeof(uint32_t) * kUpdates);
  for (int32_t step = 0; step < kUpdates; ++step) {
    Advance(step);
    // Between 0 and 4 extra draws per step, so the cosmetic generator drifts away from the host's.
    for (int i = 0; i < step % 5; ++i) platform::CosmeticRand();
    UpdateWeather(static_cast<int32_t>(U32(seeds, 4 * static_cast<size_t>(step))));
  }
  platform::CloseSocket(host);
  // Compared one by one first, so that a failure names the province; the checksum then covers the
  // marks and the patterns as well.
  for (uint32_t i = 0; i < kProvinceCount; ++i) ASSERT_EQ(GetProvince(i)->weather, hostWeather[i]) << i;
  EXPECT_EQ(Checksum(), hostSum);
  // Two runs without patterns would agree too easily.
  EXPECT_GT(patterns, 1u);
  // The weather of this sample world after these updates.
  EXPECT_EQ(hostSum, 4182972469u);
}

}  // namespace
