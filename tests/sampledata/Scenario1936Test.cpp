// The 1936 scenario of the sample folder read through the game's readers.
#include <gtest/gtest.h>

#include <tuple>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "Scenario1936Fixture.h"
#include "SampleFolderTest.h"
#include "core/ExcelFile.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/War.h"
#include "data/Minister.h"
#include "data/Research.h"
#include "scenario/SaveGameWriter.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/GameLists.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "support/ScopedSeams.h"
#include "support/ScopedService.h"
#include "world/Area.h"
#include "world/Geography.h"
#include "world/IdMap.h"
#include "world/Map.h"
#include "world/Minimap.h"
#include "world/Province.h"
#include "world/ProvinceLocator.h"
#include "world/ProvinceMarkers.h"
#include "ProvinceAssignment.h"
#include "Scenario.h"
#include "UnitClasses.h"
#include "World.h"
#include "rules/Treaty.h"

namespace fs = std::filesystem;

namespace {

// The tests use this path to open sample files directly, beside the game's readers, which resolve
// their own paths under the data root. It names the generated folder itself, so tests that write
// work in a PrivateScenariosRoot copy instead.
const fs::path kData = QOR_TEST_DATA_DIR;
// EditorSavesReadAsTheOriginal expects exactly seven selectable countries, and the first test
// checks that each of these seven is selectable, so this list and that count have to change
// together.
constexpr const char* kMajors[] = {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"};

using sampletest::Throw;

// Area name by province id, of db\province.csv.
std::map<std::string, std::vector<uint32_t>> ProvincesByArea() {
  // Keys are the third column and values the ids of the first, in file order. An id that does not
  // start with a number makes std::stoul throw, which fails the calling test.
  std::map<std::string, std::vector<uint32_t>> out;
  const sampletest::Bytes bytes = sampletest::ReadAll(kData / "db" / "province.csv");
  bool header = true;
  for (const auto& f : sampletest::SplitTable(std::string(bytes.begin(), bytes.end()))) {
    // std::exchange stands first so that it runs on each row: it yields true for the heading row
    // and clears the flag at once. Rows of fewer than three cells are dropped before f[2] is
    // touched.
    if (std::exchange(header, false) || f.size() < 3) continue;
    out[f[2]].push_back(static_cast<uint32_t>(std::stoul(f[0])));
  }
  return out;
}

using sampletest::Scenario1936;

TEST_F(Scenario1936, ReadsWithEveryLandProvinceHeldAndCapitalsOwned) {
  Read("scenarios\\1936.kqg");
  ASSERT_NE(TheScenarioHeader, nullptr);
  EXPECT_FALSE(TheScenarioHeader->IsTutorial());
  EXPECT_EQ(TheScenarioHeader->startDate.year, 1936);
  for (const char* tag : kMajors) EXPECT_TRUE(TheScenarioHeader->IsSelectable(FindCountryByTag(tag))) << tag;
  int land = 0;
  for (uint32_t id = 1; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    if (!p->IsLand() || p->area == 0) continue;
    ++land;
    EXPECT_NE(p->owner, nullptr) << id;
    EXPECT_NE(p->controller, nullptr) << id;
  }
  EXPECT_GT(land, 1000);
  int countries = 0;
  for (Country* c : CountryTable) {
    if (!c) continue;
    ++countries;
    const Province* capital = GetProvince(c->GetCapital());
    ASSERT_NE(capital, nullptr) << c->tag;
    EXPECT_EQ(capital->owner, c) << c->tag;
    EXPECT_GT(capital->points, 0) << c->tag;  // the victory points of the capitals
  }
  EXPECT_GT(countries, 60);
  // The majors' corps, fleets and air groups stand on their own soil; Japan's army in
  // Manchukuo on its puppet's.
  for (const char* tag : kMajors) {
    const Country* c = Tagged(tag);
    ASSERT_NE(c, nullptr) << tag;
    int corps = 0, naval = 0, air = 0, transports = 0;
    for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next) {
      if (n->deleted || !n->value) continue;
      const Unit* u = n->value;
      corps += u->IsLand();
      naval += u->IsNaval();
      air += u->IsAir();
      if (const auto* fleet = dynamic_cast<const NavalUnit*>(u)) transports += fleet->CountTransports();
      EXPECT_FALSE(u->divisions.IsEmpty()) << tag << " " << u->GetName();
      const Province* at = GetProvince(u->location);
      ASSERT_NE(at, nullptr) << tag << " " << u->GetName();
      const Country* puppet = at->owner && at->owner->relations.master == c->GetIndex() ? at->owner : nullptr;
      EXPECT_TRUE(puppet == nullptr || u->IsLand()) << tag << " " << u->GetName();
      EXPECT_EQ(at->owner, puppet ? puppet : c) << tag << " " << u->GetName();
      EXPECT_EQ(at->controller, puppet ? puppet : c) << tag << " " << u->GetName();
    }
    EXPECT_GE(corps, 2) << tag;
    // Germany's carriers and battleship sail in a second fleet, Britain's and Japan's transports
    // too: enough of them to carry a corps across the Channel or to the Chinese coast. Germany's
    // and Italy's submarines keep a flotilla of their own.
    const bool shipping = std::string(tag) == "ENG" || std::string(tag) == "JAP";
    const bool second = std::string(tag) == "GER" || shipping;
    const bool submarines = std::string(tag) == "GER" || std::string(tag) == "ITA";
    EXPECT_EQ(naval, (second ? 2 : 1) + (submarines ? 1 : 0)) << tag;
    EXPECT_EQ(transports, shipping ? 4 : 0) << tag;
    EXPECT_EQ(air, 1) << tag;
  }
  // Czechoslovakia and Poland have two small corps each on their own soil, one at the capital;
  // Poland has eight corps of three more on its German border, every province of that border
  // held by one.
  Map graph;
  ASSERT_TRUE(graph.ReadAdjacency("map\\adjacent.tbl"));
  const Country* germany = Tagged("GER");
  auto bordersGermany = [&](const Province& p) {
    for (int32_t i = 0; i < p.neighbour_count; ++i)
      if (const Province* n = GetProvince(static_cast<uint32_t>(p.neighbours[i].id)); n && n->controller == germany)
        return true;
    return false;
  };
  for (const char* tag : {"CZE", "POL"}) {
    SCOPED_TRACE(tag);
    const Country* minor = Tagged(tag);
    ASSERT_NE(minor, nullptr);
    int small = 0, border = 0, atCapital = 0;
    std::set<uint32_t> held;
    for (const ListNode<Unit*>* n = minor->units.GetHead(); n; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      if (!u) continue;
      EXPECT_TRUE(u->IsLand()) << u->GetName();
      const Province* at = GetProvince(u->location);
      ASSERT_NE(at, nullptr) << u->GetName();
      EXPECT_EQ(at->controller, minor) << u->GetName();
      for (const ListNode<Division*>* d = u->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value) {
          EXPECT_EQ(d->value->type, kInfantry) << u->GetName();
        }
      if (u->divisions.GetCount() == 2u) {
        ++small;
        atCapital += u->location == minor->GetCapital();
      } else {
        EXPECT_EQ(u->divisions.GetCount(), 3u) << u->GetName();
        EXPECT_TRUE(bordersGermany(*at)) << u->GetName() << " in " << u->location;
        held.insert(u->location);
        ++border;
      }
    }
    EXPECT_EQ(small, 2);
    EXPECT_EQ(atCapital, 1);
    const bool poland = std::string(tag) == "POL";
    EXPECT_EQ(border, poland ? 8 : 0);
    if (!poland) continue;
    for (const ListNode<uint32_t>* n = minor->controlled_provinces.GetHead(); n; n = n->next)
      if (const Province* p = n->deleted ? nullptr : GetProvince(n->value); p && bordersGermany(*p)) {
        EXPECT_TRUE(held.count(n->value)) << "the border province " << n->value << " has no corps";
      }
  }
  // Italy holds the north of Ethiopia in its war.
  const Province* aksum = nullptr;
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (GetProvince(id)->owner == Tagged("ETH") && GetProvince(id)->controller == Tagged("ITA")) aksum = GetProvince(id);
  EXPECT_NE(aksum, nullptr);
  // What Ethiopia holds has no coast: at war it must cross others' land to reach its own.
  int ethiopian = 0;
  for (uint32_t id = 1; id < kProvinceCount; ++id)
    if (GetProvince(id)->controller == Tagged("ETH")) {
      ++ethiopian;
      EXPECT_EQ(GetProvince(id)->GetPort(), nullptr) << id;
    }
  EXPECT_GT(ethiopian, 10);
}

// The scenario's events, read with the game's strict reader: from the scenario, and again
// from the saved game, which names their file once.
void CheckEvents1936(const char* path) {
  const EventDatabase& events = *TheEventDatabase;
  ASSERT_EQ(events.GetFiles().size(), 1u) << path;
  EXPECT_EQ(events.GetFiles()[0], "db\\events\\1936.txt") << path;
  // Eleven of 1936 and fifty-one of the war years, read after them.
  ASSERT_EQ(events.GetEvents().GetCount(), 62u) << path;
  GameEvent* rhineland = events.GetEvents().GetAt(2);
  EXPECT_EQ(rhineland->GetId(), TypedId(7, 1001));
  EXPECT_EQ(rhineland->country, static_cast<int32_t>(FindCountryByTag("GER")));
  EXPECT_EQ(rhineland->dateAsRead.year, 1936);
  EXPECT_EQ(rhineland->trigger.GetCount(), 3u);
  EXPECT_EQ(rhineland->actions[0].commands.GetCount(), 3u);
  EXPECT_EQ(rhineland->actions[0].commands.GetAt(2)->GetWhich(), static_cast<int32_t>(FindCountryByTag("FRA")));
  EXPECT_EQ(events.GetRandomEvents().size(), 1u);
  EXPECT_EQ(events.GetEvents().GetAt(1)->aiOnly, 1);

  TheTextDatabase.LoadAll(0);
  std::string text;
  rhineland->trigger.Describe(nullptr, text, false, 0);
  TheTextDatabase.ClearAll();
  EXPECT_NE(text.find("The year is 1936 or later"), std::string::npos) << text;
  EXPECT_NE(text.find("Flag rhineland is not set"), std::string::npos) << text;
}

TEST_F(Scenario1936, ItsEventsReadUnderTheStrictReader) {
  // Locals are destroyed in reverse order, so the ScopedService declared after the database ends
  // first and the global pointer is not left aimed at a destroyed object.
  EventDatabase events;
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  Read("scenarios\\1936.kqg");
  CheckEvents1936("scenarios\\1936.kqg");
}

TEST_F(Scenario1936, TheSavedGameReadsTheEventsOnce) {
  EventDatabase events;
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  // The same expectations are applied to the saved game as to the scenario, so the two reads have
  // to give the same events, ids and file list.
  Read("scenarios\\save games\\1936 sample.kqg");
  CheckEvents1936("scenarios\\save games\\1936 sample.kqg");
}

TEST_F(Scenario1936, AreasHaveTheirOwnersOf1936) {
  Read("scenarios\\1936.kqg");
  const auto areas = ProvincesByArea();
  const struct {
    const char* area;
    const char* owner;
  } cases[] = {{"Bavaria", "GER"},  {"East Prussia", "GER"}, {"Oran", "FRA"},     {"Bengal", "ENG"},
               {"Palestine", "ENG"}, {"Liaoning", "MAN"},    {"Ethiopian Highland", "ETH"},
               {"Honshu", "JAP"},    {"Moscow", "SOV"},      {"New York", "USA"}, {"North Italy", "ITA"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(areas.count(c.area)) << c.area;
    EXPECT_FALSE(areas.at(c.area).empty()) << c.area << " has no provinces";
    for (uint32_t id : areas.at(c.area)) {
      ASSERT_NE(GetProvince(id), nullptr) << c.area << " " << id << " is not a province of the map";
      const Country* owner = GetProvince(id)->owner;
      ASSERT_NE(owner, nullptr) << c.area << " " << id;
      EXPECT_STREQ(owner->tag, c.owner) << c.area << " " << id;
    }
  }
}

// The provinces' own output keeps each great power's industry running after the opening
// stocks are spent: a day's energy, metal and rare materials for every IC of its provinces.
TEST_F(Scenario1936, ProvincesFeedTheirCountrysIndustry) {
  Read("scenarios\\1936.kqg");
  for (const char* tag : {"GER", "ENG", "FRA", "ITA", "SOV", "JAP", "USA"}) {
    const Country* c = Tagged(tag);
    ASSERT_NE(c, nullptr) << tag;
    float industry = 0.0f, metal = 0.0f, energy = 0.0f, rare = 0.0f;
    // The walk goes over controlled provinces, so the sums cover what the country can work at the
    // start, whoever owns the land.
    for (const ListNode<uint32_t>* n = c->controlled_provinces.GetHead(); n; n = n->next) {
      const Province* p = GetProvince(n->value);
      industry += p->GetIndustry();
      metal += p->GetMetalProduction();
      energy += p->GetEnergyProduction();
      rare += p->GetRareMaterialsProduction();
    }
    EXPECT_GT(industry, 0.0f) << tag;
    // The three bounds scale with industry: a country whose provinces give 100 industry needs at
    // least 200 energy, 100 metal and 50 rare materials a day. The check above rules out zero
    // industry, for which the bounds would mean nothing.
    EXPECT_GE(energy, 2.0f * industry) << tag;
    EXPECT_GE(metal, industry) << tag;
    EXPECT_GE(rare, 0.5f * industry) << tag;
  }
}

TEST_F(Scenario1936, PoliticalMapShows1936) {
  Read("scenarios\\1936.kqg");
  // The colours come from the database and must be loaded before GetCountryColour is asked for
  // them below. A bad entry raises a prompt, which the next line turns into a failure.
  LoadCountryColours();
  ASSERT_TRUE(prompts.empty()) << prompts.front();  // no "Error in DB"
  IdMap map;
  ASSERT_TRUE(map.Load("map\\id.tbl"));
  // One picture pixel for 16 x 16 map pixels: the owner's colour, sea dark blue.
  constexpr int kStep = 16, kWidth = 29952 / kStep, kHeight = 11520 / kStep;
  // With a step of 16 the picture is 29952 / 16 = 1872 pixels wide and 11520 / 16 = 720 high, one
  // 32-bit colour for each, stored row by row from the top.
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // The sample is taken at the middle of each 16 x 16 block, so picture pixel 0 reads map
      // pixel 8 and picture pixel 1 reads map pixel 24.
      const int id = map.GetId(x * kStep + kStep / 2, y * kStep + kStep / 2);
      // The id is checked against both ends of the province table before it is used as an index.
      // Zero, negative or too large ids become a null province, which is painted black below.
      const Province* p = id > 0 && id < static_cast<int>(kProvinceCount) ? GetProvince(static_cast<uint32_t>(id)) : nullptr;
      // The owner is tested before the sea, and land without an owner falls through to black.
      // Colours hold blue in the high byte, so 0x603010 is blue 0x60, green 0x30 and red 0x10.
      pixels[static_cast<size_t>(y) * kWidth + x] =
          p && p->owner ? GetCountryColour(p->owner->GetIndex()) : p && p->IsSea() ? 0x603010u : 0x000000u;
    }
  // 24-bit, bottom-up rows of a multiple of four bytes.
  const int row = (kWidth * 3 + 3) / 4 * 4;
  // The 54 bytes are the 14-byte file header and the 40-byte info header. A row is 1872 * 3 = 5616
  // bytes, already a multiple of four, so the file has 54 + 5616 * 720 = 4043574 bytes. Zero
  // filling leaves the header fields not set below at 0, which includes no compression.
  std::string bmp(54 + static_cast<size_t>(row) * kHeight, '\0');
  auto put32 = [&bmp](size_t at, uint32_t v) {
    // The bytes are written one at a time from the lowest, which gives the little-endian order of
    // the BMP format whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, kWidth);
  put32(22, kHeight);
  // Two 16-bit fields are written as one 32-bit value: one plane in the low half at offset 26 and
  // 24 bits per pixel in the high half at offset 28.
  put32(26, 1 | 24u << 16);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t c = pixels[static_cast<size_t>(y) * kWidth + x];
      // The file's first row is the bottom of the picture: y = 719 lands at offset 54 and y = 0 at
      // 54 + 719 * 5616.
      const size_t at = 54 + static_cast<size_t>(kHeight - 1 - y) * row + static_cast<size_t>(x) * 3;
      // BMP pixels are stored blue, green, red, and blue is the high byte of the colour, so the
      // shifts run from 16 down to 0.
      bmp[at] = static_cast<char>(c >> 16);
      bmp[at + 1] = static_cast<char>(c >> 8);
      bmp[at + 2] = static_cast<char>(c);
    }
  const fs::path picture = fs::path(QOR_TEST_BINARY_DIR) / "political-1936.bmp";
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // picture is complete on disk before the checks that follow.
  std::ofstream(picture, std::ios::binary | std::ios::trunc) << bmp;
  // The places of the picture show their 1936 owners' colours.
  const struct {
    const char* place;
    double lat, lon;
    const char* owner;
  } places[] = {{"Munich", 48.15, 11.6, "GER"},  {"Koenigsberg", 54.7, 20.5, "GER"}, {"Oran", 35.4, -0.6, "FRA"},
                {"Calcutta", 22.6, 88.4, "ENG"}, {"Jerusalem", 31.8, 35.2, "ENG"},   {"Mukden", 41.8, 123.4, "MAN"},
                {"Addis Ababa", 9.0, 38.75, "ETH"}};
  for (const auto& p : places) {
    // x = 0 is the Greenwich meridian; the map runs east from it.
    const int x = static_cast<int>(std::fmod(p.lon + 360.0, 360.0) * 83.2) / kStep;
    // The map's upper edge is 80 degrees north, and 83.2 map pixels make a degree (29952 / 360).
    // Munich falls at map pixel (965, 2649), which is picture pixel (60, 165). Longitude is
    // wrapped above, so Oran's -0.6 becomes 359.4 and lands near the right edge, in column 1868.
    const int y = static_cast<int>((80.0 - p.lat) * 83.2) / kStep;
    EXPECT_EQ(pixels[static_cast<size_t>(y) * kWidth + x], GetCountryColour(FindCountryByTag(p.owner))) << p.place;
  }
  // Neighbours are told apart.
  EXPECT_NE(GetCountryColour(FindCountryByTag("GER")), GetCountryColour(FindCountryByTag("POL")));
  EXPECT_NE(GetCountryColour(FindCountryByTag("MAN")), GetCountryColour(FindCountryByTag("CHI")));
  EXPECT_NE(GetCountryColour(FindCountryByTag("ITA")), GetCountryColour(FindCountryByTag("FRA")));
}

// The back buffer's view as a 24-bit BMP.
void WriteView(const CImage& back, const MapRect& view, const fs::path& path) {
  // The row length is three bytes a pixel rounded up to a multiple of four: a width of 5 gives (15
  // + 3) & ~3 = 16, so one byte of padding follows each row.
  const int32_t w = view.right - view.left, h = view.bottom - view.top, row = (3 * w + 3) & ~3;
  std::string out(54, '\0');
  auto put = [&out](size_t at, uint32_t v, int bytes) {
    // The field width is a parameter, as the header mixes 4-byte values with the 2-byte plane
    // count and bit depth at offsets 26 and 28.
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
  };
  out[0] = 'B', out[1] = 'M';
  put(2, static_cast<uint32_t>(54 + row * h), 4), put(10, 54, 4), put(14, 40, 4);
  put(18, static_cast<uint32_t>(w), 4), put(22, static_cast<uint32_t>(h), 4), put(26, 1, 2), put(28, 24, 2);
  for (int32_t y = h - 1; y >= 0; --y) {
    // The pitch counts bytes, so the row is found on the byte pointer before the cast. The left
    // edge is added after the cast, where one step is one 16-bit pixel.
    const auto* p = reinterpret_cast<const uint16_t*>(back.surface + (view.top + y) * back.pitch) + view.left;
    for (int32_t x = 0; x < w; ++x) {
      const uint16_t c = p[x];
      // The buffer holds 5-6-5 pixels with blue in the low bits. Each part is shifted up to eight
      // bits, so full white 0xFFFF is written as 248, 252, 248.
      out.push_back(static_cast<char>((c & 31) << 3));
      out.push_back(static_cast<char>(((c >> 5) & 63) << 2));
      out.push_back(static_cast<char>((c >> 11) << 3));
    }
    out.append(static_cast<size_t>(row - 3 * w), '\0');
  }
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << out;
}

// The map over Europe at zoom 0 as the game draws it, with the 1936 owners, by the political
// and the terrain mode: pictures under the build tree.
TEST_F(Scenario1936, MapOverEuropeShowsOwnersBoundariesAndMarkers) {
  // The image stands in for the screen at 16 bits a pixel, which WriteView and the pixel
  // comparison below rely on. It is declared before the scope that publishes it, and so outlives
  // it.
  CImage back{1024, 768, 16, 1};
  ScopedService<CImage> screen{Display::backBuffer, &back};
  Map map;
  ScopedService<Map> theMap{TheMap, &map};
  map.CreateViewBuffer();
  ASSERT_TRUE(map.Load());
  ASSERT_TRUE(map.ReloadProvinces());
  Read("scenarios\\1936.kqg");
  LoadCountryColours();
  // The test sets up no player whose sight would uncover provinces, so the flag is set by hand on
  // the whole table before anything is drawn.
  for (uint32_t id = 0; id < kProvinceCount; ++id) GetProvince(id)->visible = 1;
  // Berlin, at the middle of the view.
  const GamePoint capital = GetProvince(Tagged("GER")->GetCapital())->army_point;
  const int32_t berlinX = capital.x, berlinY = capital.y;
  map.ScrollTo(berlinX, berlinY);
  const MapRect view = map.GetViewRect();
  const uint32_t berlin = ProvinceLocator::Lookup(berlinX, berlinY, 0);
  ASSERT_GT(berlin, 0u);
  // A lookup can also give a value of kProvinceCount or more, which the loop below counts as a
  // boundary. Both bounds are asserted because the result is used as a province index from here
  // on.
  ASSERT_LT(berlin, kProvinceCount);
  EXPECT_STREQ(GetProvince(berlin)->owner ? GetProvince(berlin)->owner->tag : "", "GER");
  for (auto [mode, name] : {std::pair{0, "political.bmp"}, {1, "terrain.bmp"}}) {
    map.ApplyMapMode(mode, 0);
    // Provinces off the map first, then marked as a game with a local player marks them:
    // what differs is the markers.
    for (uint32_t id = 0; id < kProvinceCount; ++id) GetProvince(id)->on_map = 0;
    map.Invalidate();
    // Both draws of a mode use the same passes in the same order after an Invalidate, so the
    // province sprites switched on between them account for the difference.
    for (uint32_t pass : {0u, 2u, 4u, 3u}) map.DrawPass(pass);
    // This has to be a copy of the bytes, since the second draw writes into the same surface.
    const std::vector<uint8_t> bare(back.surface, back.surface + static_cast<size_t>(back.pitch) * back.height);
    Map::EnableProvinceSprites();
    map.Invalidate();
    for (uint32_t pass : {0u, 2u, 4u, 3u}) map.DrawPass(pass);
    WriteView(back, view, fs::path(QOR_TEST_BINARY_DIR) / "pictures" / name);
    std::set<uint16_t> colours;
    int markerPixels = 0, boundaryPoints = 0;
    // The locator keeps its drawing flags as shared state and has to be given the map's current
    // ones, set by the mode, before the lookups below can see the same boundaries as the picture.
    ProvinceLocator::SetDrawFlags(map.GetDrawFlags());
    const MapPoint origin = map.GetOrigin();
    for (int32_t y = view.top; y < view.bottom; ++y)
      for (int32_t x = view.left; x < view.right; ++x) {
        const size_t at = static_cast<size_t>(y) * back.pitch + 2 * static_cast<size_t>(x);
        colours.insert(*reinterpret_cast<const uint16_t*>(back.surface + at));
        // A pixel is two bytes, and a change in either one counts the pixel once.
        markerPixels += bare[at] != back.surface[at] || bare[at + 1] != back.surface[at + 1];
        // The screen position is moved by the view's corner and then by the map's origin, because
        // the locator is asked in map coordinates while the surface is addressed in screen ones.
        boundaryPoints += ProvinceLocator::Lookup(origin.x + x - view.left, origin.y + y - view.top, 0) >= kProvinceCount;
      }
    EXPECT_GT(colours.size(), 8u) << name;
    EXPECT_GT(markerPixels, 0) << name;
    EXPECT_TRUE(GetProvince(berlin)->GetMarkers()->drawn & kMarkCity) << name;
    // Both modes draw the boundaries between controllers.
    EXPECT_GT(boundaryPoints, 100) << name;
    if (mode == 0) {
      // In the political mode the low five bits of the province's colour hold the owner's colour
      // number, so the other bits are masked off before the comparison.
      EXPECT_EQ(GetProvince(berlin)->colour & 31, GetCountryTagRecord(FindCountryByTag("GER")).colour) << name;
    }
  }
  // The day marker over the minimap comes with the game's start and moves with the hour and
  // the season.
  EXPECT_EQ(map.GetDayMarker(), nullptr);
  SimpleEvent started(CKQEVT_GAME_STARTED, kBroadcastId);
  // The event is handed straight to the map, without a scheduler. The null check before it and the
  // checks after it show that this event is what brings the marker into being.
  map.HandleEvent(&started);
  ASSERT_NE(map.GetDayMarker(), nullptr);
  ASSERT_NE(map.GetMinimap(), nullptr);
  // This is an integer division, as in the expected positions below: the marker starts at x = 8
  // and moves left by one step an hour, so at hour 12 it stands at 8 - 12 * hourStep.
  const int32_t hourStep = map.GetMinimap()->GetWidth() / 24;
  const struct {
    int hour, month;
    int32_t x, y;
  } days[] = {{0, 0, 8, 659}, {12, 5, 8 - 12 * hourStep, 629}, {23, 11, 8 - 23 * hourStep, 659}, {6, 3, 8 - 6 * hourStep, 641}};
  for (const auto& d : days) {
    // The fixture's timer is the one TheGameTimer points to, so a new date here is what the map
    // sees. The marker is placed again during pass 3, and its position is stale until that pass
    // has run.
    timer.SetDate(GameDate(d.hour, 0, d.month, 1936));
    map.DrawPass(3);
    const Point at = map.GetDayMarker()->GetPosition();
    EXPECT_EQ(at.x, d.x) << d.hour << " " << d.month;
    EXPECT_EQ(at.y, d.y) << d.hour << " " << d.month;
  }
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  // The locator's flags and levels are shared by the whole program and are not covered by the
  // fixture's TearDown, so they are reset here for the tests that follow.
  ProvinceLocator::SetDrawFlags(0);
  ProvinceLocator::FreeLevels();
  ClearGeographyLists();
}

using sampletest::PrivateScenariosRoot;

TEST_F(Scenario1936, SavedGameReadsBackAndWritesTheSameBytes) {
  const fs::path root = PrivateScenariosRoot("save-roundtrip");
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  const fs::path save = root / "scenarios" / "save games" / "1936 sample.kqg";
  const sampletest::Bytes before = sampletest::ReadAll(save);
  ASSERT_GT(before.size(), 10000u);
  EventDatabase events;  // the save names the scenario's event file
  ScopedService<EventDatabase> eventService{TheEventDatabase, &events};
  Read("scenarios\\save games\\1936 sample.kqg");
  ASSERT_NE(TheScenarioHeader, nullptr);
  EXPECT_TRUE(TheScenarioHeader->IsSavedGame());
  ASSERT_EQ(SaveGameFile("scenarios\\save games\\1936 sample.kqg"), 0);
  EXPECT_TRUE(sampletest::ReadAll(save) == before);
  // The scenario names no preferences, so a new game reads each country's file; the saved
  // game holds them whole, as they were read: Germany's file of 1934, a minor's default (neither
  // wishes for a war of its own before 1939).
  const sampletest::Bytes scenario = sampletest::ReadAll(root / "scenarios" / "1936" / "GER.inc");
  EXPECT_EQ(std::string(scenario.begin(), scenario.end()).find("\n    ai = "), std::string::npos);
  const std::string saved(before.begin(), before.end());
  for (const auto& [tag, war, type] : {std::tuple{"GER", "war = 0 ", "name = \"Close Support\""},
                                       std::tuple{"ALB", "war = 0 ", "name = \"Airlift\""}}) {
    const size_t at = saved.find(std::string("tag = ") + tag + " \r\n    ai = { \r\n        switch = yes \r\n");
    ASSERT_NE(at, std::string::npos) << tag;
    const size_t end = saved.find("tag = ", at + 6);  // the next country
    EXPECT_EQ(saved.find("war = ", at), saved.find(war, at)) << tag;
    EXPECT_LT(saved.find(type, at), end) << tag;
    EXPECT_LT(saved.find("spyprefsdata = ", at), end) << tag;
    EXPECT_LT(saved.find("home_defence = yes", at), end) << tag;
  }
  fs::remove_all(root);
}

TEST_F(Scenario1936, ChapterOneReadsAsATutorialForGermany) {
  Read("Tutorial\\Chapter1");
  ASSERT_NE(TheScenarioHeader, nullptr);
  EXPECT_TRUE(TheScenarioHeader->IsTutorial());
  // A count of one together with Germany being selectable leaves no room for any other country;
  // the check of England covers the refusal itself.
  EXPECT_EQ(TheScenarioHeader->selectable.GetCount(), 1u);
  EXPECT_TRUE(TheScenarioHeader->IsSelectable(FindCountryByTag("GER")));
  EXPECT_FALSE(TheScenarioHeader->IsSelectable(FindCountryByTag("ENG")));
  EXPECT_NE(Tagged("GER"), nullptr);
}

TEST_F(Scenario1936, PeopleBelongToCountriesInPlayAndMajorsAreStaffed) {
  Read("scenarios\\1936.kqg");
  // The people are loaded into the fixture's Globals, where the loops below find them. The checks
  // of their countries look into CountryTable, which the read above has filled.
  globals.LoadAllMinisters();
  globals.LoadAllTechTeams();
  globals.LoadAllLeaders();
  ASSERT_TRUE(prompts.empty()) << prompts.front();
  // Besides, the people of the nations a release brings in (Republican Spain too, by the
  // civil war; Korea, set free by Japan).
  const uint32_t releasable[] = {FindCountryByTag("UKR"), FindCountryByTag("SPR"), FindCountryByTag("KOR")};
  const auto inPlay = [&releasable](uint32_t c) {
    // A person is accepted if the country has an object in the table now or is one of the
    // releasable three, whose slots may be empty at the start.
    return CountryTable[c] != nullptr || std::find(std::begin(releasable), std::end(releasable), c) != std::end(releasable);
  };
  std::map<uint32_t, std::map<int32_t, int>> posts;
  // The loop has no step of its own because Next returns the current entry and moves the iterator
  // on.
  for (auto it = globals.ministers.Begin(); it.IsValid();) {
    const Minister* m = it.Next().Get();
    // The owner is a signed number and is cast to an unsigned index below. A negative one would
    // become a huge index into CountryTable, so the test stops here first.
    ASSERT_GT(m->ownerCountry, 0);
    EXPECT_TRUE(inPlay(static_cast<uint32_t>(m->ownerCountry))) << m->GetName();
    // Both maps create missing entries with a count of zero, so a post nobody holds later reads as
    // 0 and fails its check instead of throwing.
    ++posts[static_cast<uint32_t>(m->ownerCountry)][m->position];
  }
  std::map<uint32_t, std::vector<const TechTeam*>> teams;
  for (auto it = globals.techTeams.Begin(); it.IsValid();) {
    const TechTeam* t = it.Next().Get();
    EXPECT_TRUE(inPlay(t->country)) << t->GetName();
    teams[t->country].push_back(t);
  }
  std::map<uint32_t, std::set<int32_t>> services;
  for (auto it = globals.leaders.Begin(); it.IsValid();) {
    const Leader* l = it.Next().Get();
    EXPECT_TRUE(inPlay(l->countryIndex)) << l->GetName();
    services[l->countryIndex].insert(l->category);
  }
  // Every country in play has a cabinet of ten; the majors also replacements.
  for (const Country* country : CountryTable) {
    if (!country) continue;
    for (int32_t post = 0; post < 10; ++post)
      EXPECT_GE(posts[country->GetIndex()][post], 1) << country->tag << " post " << post;
  }
  for (const char* tag : kMajors) {
    const uint32_t c = FindCountryByTag(tag);
    int ministers = 0;
    for (int32_t post = 0; post < 10; ++post) ministers += posts[c][post];
    // Each of the ten posts has been checked for at least one minister, so a sum above ten means
    // at least one post has a second candidate.
    EXPECT_GT(ministers, 10) << tag << ": replacements";
    for (uint32_t year = 1936; year <= 1948; ++year) {
      int active = 0;
      // The end year is not included: a team from 1930 to 1940 counts for 1936 through 1939 and is
      // gone in 1940.
      for (const TechTeam* t : teams[c]) active += t->startYear <= year && year < t->endYear;
      EXPECT_GE(active, 3) << tag << " " << year;
    }
    // The sets must be equal, so a major fails both when one of the three categories has no leader
    // and when a leader carries a category outside 0 to 2.
    EXPECT_EQ(services[c], (std::set<int32_t>{0, 1, 2})) << tag;
  }
}

TEST_F(Scenario1936, TheChineseCivilWarHasTwoMembersASide) {
  Read("scenarios\\1936.kqg");
  ASSERT_TRUE(prompts.empty()) << prompts.front();
  const auto tags = [](const CountryGroup* side) {
    std::vector<std::string> out;
    // A side that is null starts the walk with a null node and yields an empty list, so the
    // comparison below shows it as a missing side and does not crash.
    for (const ListNode<uint32_t>* n = side ? side->GetMembers().GetHead() : nullptr; n; n = n->next)
      out.push_back(GetCountryTagRecord(n->value).tag);
    return out;
  };
  std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> wars;
  for (const ListNode<War*>* n = globals.wars.GetHead(); n; n = n->next)
    wars.emplace_back(tags(n->value->GetAttackers()), tags(n->value->GetDefenders()));
  using Sides = std::vector<std::string>;
  // The count is asserted first because the two lines below index the vector. They also fix the
  // order of the wars and of the members on each side, not just who takes part.
  ASSERT_EQ(wars.size(), 2u);
  EXPECT_EQ(wars[0], std::pair(Sides{"ITA"}, Sides{"ETH"}));
  EXPECT_EQ(wars[1], std::pair(Sides{"CHI", "CXB"}, Sides{"CHC", "SIK"}));
}

TEST_F(Scenario1936, CountryTableNamesEveryTagInPlay) {
  Read("scenarios\\1936.kqg");
  LoadCountryColours();
  EXPECT_TRUE(prompts.empty()) << prompts.front();
  const sampletest::Bytes bytes = sampletest::ReadAll(kData / "db" / "country.csv");
  const std::string csv(bytes.begin(), bytes.end());
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  for (Country* c : CountryTable) {
    if (!c) continue;
    // The line break before the tag and the semicolon after it tie the match to the first column,
    // so a tag that appears inside another cell does not count. The heading row keeps the first
    // real row behind a line break too.
    EXPECT_NE(csv.find("\n" + std::string(c->tag) + ";"), std::string::npos) << c->tag;
    // The compared text, with its line break, is what GetText gives for a key it does not know, so
    // a difference means that the name exists.
    EXPECT_STRNE(GetText(c->tag), "UNKNOWN STRING WANTED\n") << c->tag;
  }
  for (const char* tag : kMajors)
    EXPECT_STRNE(GetText((std::string(tag) + "_36_DESC").c_str()), "UNKNOWN STRING WANTED\n") << tag;
  EXPECT_STRNE(GetText("SCENARIO_1936"), "UNKNOWN STRING WANTED\n");
}

// What the game's reader found in a scenario: countries and their capitals, units and
// selectability, and every province's owner and controller.
struct ReadScenario {
  // Everything is held as tags, numbers and strings and not as pointers, because the countries and
  // units of one read are deleted before the next snapshot is taken.
  std::map<std::string, uint32_t> capitals;
  std::map<std::string, std::vector<std::string>> units;
  std::set<std::string> selectable;
  // The position in the vector is the province id, starting at 0, and an empty string means that
  // there is no owner or no controller.
  std::vector<std::pair<std::string, std::string>> provinces;
  bool operator==(const ReadScenario&) const = default;
};

ReadScenario Snapshot() {
  ReadScenario out;
  for (const Country* c : CountryTable) {
    if (!c) continue;
    out.capitals[c->tag] = c->GetCapital();
    if (TheScenarioHeader && TheScenarioHeader->IsSelectable(c->GetIndex())) out.selectable.insert(c->tag);
    // Taking the reference creates the entry even for a country without units, so a country that
    // loses its last unit differs by an empty list and not by a missing key.
    auto& units = out.units[c->tag];
    for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value)
        units.push_back(std::string(n->value->GetName()) + " at " + std::to_string(n->value->location) + " with " +
                        std::to_string(n->value->divisions.GetCount()));
    // Sorting makes the comparison independent of the order in which a file lists its units. Two
    // equal units still count as two entries.
    std::sort(units.begin(), units.end());
  }
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    out.provinces.emplace_back(p->owner ? p->owner->tag : "", p->controller ? p->controller->tag : "");
  }
  return out;
}

// The editor's split and whole saves of the 1936 scenario, in a data folder that holds the
// sample's files but for its own scenarios folder, read by the game as the original.
TEST_F(Scenario1936, EditorSavesReadAsTheOriginal) {
  Read("scenarios\\1936.kqg");
  // The snapshot has to be taken now, since the TearDown in the loop below deletes the world it
  // describes.
  const ReadScenario original = Snapshot();
  ASSERT_GT(original.capitals.size(), 60u);
  ASSERT_EQ(original.selectable.size(), 7u);
  ASSERT_FALSE(original.units.at("GER").empty());

  const fs::path root = PrivateScenariosRoot("editor-saves");
  {
    TScenario scenario(nullptr);
    ASSERT_EQ(scenario.Load(root.string() + "/", "1936"), 0);
    // The split save is given a folder name besides the file name and the whole save is not. Both
    // are written from the same loaded scenario, in the private folder.
    ASSERT_EQ(scenario.Save("edsplit", "edsplit", nullptr), 0);
    ASSERT_EQ(scenario.Save("edwhole", nullptr), 0);
  }
  for (const char* saved : {"scenarios\\edsplit.kqg", "scenarios\\edwhole.kqg"}) {
    // The world is taken down and built anew so that nothing of the earlier read can stand in for
    // data a save lacks. Ending on SetUp also leaves a live fixture for the TearDown that the test
    // framework runs at the end.
    TearDown();
    SetUp();
    // SetUp has just pointed the data root back at the sample folder, so the private root must be
    // set again after it, and the path cache emptied, before the save can be found.
    platform::SetDataRoot(root.string());
    platform::ClearPathCache();
    Read(saved);
    ASSERT_NE(TheScenarioHeader, nullptr) << saved;
    const ReadScenario read = Snapshot();
    EXPECT_EQ(read.capitals, original.capitals) << saved;
    EXPECT_EQ(read.selectable, original.selectable) << saved;
    EXPECT_TRUE(read.units == original.units) << saved;
    EXPECT_TRUE(read.provinces == original.provinces) << saved;
  }
  fs::remove_all(root);
}

TEST_F(Scenario1936, EveryCountrysEconomyRunsADay) {
  Read("scenarios\\1936.kqg");
  ReadGameLoadTables();
  ASSERT_TRUE(prompts.empty()) << prompts.front();
  // The breakdown texts checked further down are built from the text database; without it they
  // would contain the unknown-string marker that the test looks for.
  ASSERT_TRUE(TheTextDatabase.LoadAll(0));
  BuildControlAreas();
  for (uint32_t id = 1; id < kProvinceCount; ++id) GetProvince(id)->UpdateSupplyLink();
  for (Country* c : CountryTable)
    if (c) {
      // Divisions, industry and transport capacity are brought up to date for all countries in
      // this first loop. The stockpiles follow in a loop of their own, so no country's day is run
      // while another's figures are still missing.
      c->RecountDivisions();
      c->UpdateDailyIC();
      c->UpdateTransportCapacity();
    }
  for (Country* c : CountryTable)
    if (c) c->UpdateStockpiles();
  for (const Country* c : CountryTable) {
    if (!c) continue;
    SCOPED_TRACE(c->tag);
    EXPECT_GE(c->ic, 0);
    EXPECT_GE(c->tc, 10);
    EXPECT_TRUE(std::isfinite(c->net_province_ic));
    for (int32_t kind = 0; kind < kResourceKinds; ++kind) {
      EXPECT_TRUE(std::isfinite(c->GetStockpile(kind))) << kind;
      // Kind 4 is let off the lower bound and may go below zero; it still has to be finite like
      // the others.
      EXPECT_TRUE(kind == 4 || c->GetStockpile(kind) >= 0.0f) << kind;
    }
    EXPECT_TRUE(std::isfinite(c->manpower));
    EXPECT_GE(c->manpower, 0.0f);
    EXPECT_LE(c->manpower, 9999.0f);
    EXPECT_TRUE(std::isfinite(c->GetDailyDissentChange()));
    EXPECT_EQ(c->GetICBreakdownText().find("UNKNOWN STRING"), std::string::npos);
    EXPECT_EQ(c->GetTCBreakdownText().find("UNKNOWN STRING"), std::string::npos);
  }
  // The great powers' industry makes supplies and money.
  for (const char* tag : kMajors) {
    const Country* c = Tagged(tag);
    EXPECT_GT(c->ic, 0) << tag;
    EXPECT_GT(c->res_produced[5], 0.0f) << tag;
    EXPECT_GT(c->money, c->previous_stockpiles[5]) << tag;
  }
  // The ClearWorld of this fixture does not remove the control areas, so a test that builds them
  // has to destroy them while the provinces and countries still exist.
  DestroyControlAreas();
  TheTextDatabase.ClearAll();
}

// The editor's province assignment of the 1936 scenario agrees with what the game's reader
// made of it: owner, controller and capital of every land province.
TEST_F(Scenario1936, EditorProvinceAssignmentMatchesTheReader) {
  Read("scenarios\\1936.kqg");
  std::map<uint32_t, std::string> capitals;
  for (const Country* c : CountryTable)
    if (c) capitals[c->GetCapital()] = c->tag;
  TWorld world(nullptr);
  ASSERT_EQ(world.Load(kData.string()), 0);
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(kData.string() + "/", "1936"), 0);
  TProvinceAssignment provinces(nullptr);
  ASSERT_GT(provinces.Initialize(&world), 1000);
  provinces.AddScenario(&scenario);
  int compared = 0;
  for (int i = 0; i < provinces.GetInt(); ++i) {
    const int id = provinces.GetProvId(i);
    // A row of the editor may carry an id that is no index into the game's table. Such rows are
    // skipped, and the count at the end shows that enough were compared.
    if (id <= 0 || static_cast<uint32_t>(id) >= kProvinceCount) continue;
    const Province* p = GetProvince(static_cast<uint32_t>(id));
    // The editor gives an empty string where the game has a null pointer, so null owners and
    // controllers are mapped to an empty string before the comparison.
    EXPECT_EQ(provinces.GetOwnedI(i), p->owner ? p->owner->tag : "") << id;
    EXPECT_EQ(provinces.GetControlI(i), p->controller ? p->controller->tag : "") << id;
    const auto capital = capitals.find(static_cast<uint32_t>(id));
    EXPECT_EQ(provinces.GetCapitolI(i), capital == capitals.end() ? "" : capital->second) << id;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

// Diplomatic, unit and province edits made in the editor survive a split save: the editor
// reads them back and the game reads the save without a prompt.
TEST_F(Scenario1936, EditedSplitSaveReadsBackInTheEditorAndTheGame) {
  Read("scenarios\\1936.kqg");
  // The number of units before the edit is kept, as the game is expected to read exactly one more
  // after it.
  const size_t gerUnits = Snapshot().units.at("GER").size();
  const fs::path root = PrivateScenariosRoot("editor-edits");
  // Both values are needed after the first editor scenario is gone, so they are declared outside
  // its block.
  int province = 0, ic = 0;
  {
    TScenario scenario(nullptr);
    ASSERT_EQ(scenario.Load(root.string() + "/", "1936"), 0);
    // The pact must not exist beforehand, or finding it after the save would not show that the
    // edit was written.
    ASSERT_EQ(scenario.FindPact("GER", "ENG"), nullptr);
    ASSERT_GE(scenario.AddPact("GER", "ENG"), 0);
    ASSERT_GE(scenario.AddTradeDeal("GER", "ITA"), 0);
    ASSERT_GT(scenario.AddAllianceMember(0, "POL"), 0);
    TTxtObject* ger = scenario.FindCountryTag("GER");
    ASSERT_NE(ger, nullptr);
    TTxtObject* corps = ger->FindObjectKey("landunit", 0);
    ASSERT_NE(corps, nullptr);
    auto* copy = new TTxtObject("landunit", nullptr, nullptr);
    // An existing corps serves as the pattern, so the new one has all the entries a unit needs.
    // Its name is changed to let the reload below tell it from the original.
    copy->CopyObjectContents(corps);
    copy->ReplaceValue("name", "Edited Corps", true);
    ger->AddItem("landunit", copy);
    // The copied contents include the ids of the original corps. A new id is generated for the
    // unit here and for each of its divisions below, so that no two objects in the save share one.
    ASSERT_NE(scenario.GenerateId(copy, ger), nullptr);
    for (int k = 0; k < copy->GetInt(0); ++k)
      if (TTxtObject* division = copy->AsObjectKey(k, "division")) {
        ASSERT_NE(scenario.GenerateId(division, ger), nullptr);
      }
    province = scenario.GetDefaultProvinceId(ger, msArmy);
    ASSERT_GT(province, 0);
    ic = scenario.BuildingSize(nullptr, province, bdIC, bsMaximum);
    // The new size is set relative to the one found, so the check after the reload holds whatever
    // the sample gives this province.
    scenario.UpdateBuildingSize(ic + 3000, nullptr, province, bdIC, bsMaximum);
    ASSERT_EQ(scenario.Save("edited", "edited", nullptr), 0);
  }
  {
    TScenario again(nullptr);
    ASSERT_EQ(again.Load(root.string() + "/", "edited"), 0);
    // The pact is looked up with the countries the other way round from how it was added, and so
    // is the trade deal below, so the search has to work in either order.
    EXPECT_NE(again.FindPact("ENG", "GER"), nullptr);
    EXPECT_EQ(again.CountTradeDeals("ITA", "GER"), 1);
    EXPECT_NE(again.FindAlliance("POL"), nullptr);
    EXPECT_EQ(again.BuildingSize(nullptr, province, bdIC, bsMaximum), ic + 3000);
    int named = 0;
    const TTxtObject* ger = again.FindCountryTag("GER");
    for (int k = 0; k < ger->GetInt(0); ++k)
      if (const TTxtObject* unit = ger->AsObjectKey(k, "landunit"); unit && unit->GetValue("name", 0) == "Edited Corps")
        ++named;
    EXPECT_EQ(named, 1);
  }
  TearDown();
  SetUp();
  platform::SetDataRoot(root.string());
  platform::ClearPathCache();
  Read("scenarios\\edited.kqg");
  const ReadScenario read = Snapshot();
  EXPECT_EQ(read.units.at("GER").size(), gerUnits + 1);
  const uint32_t ger = FindCountryByTag("GER"), eng = FindCountryByTag("ENG");
  bool pact = false;
  // Nodes flagged as deleted are skipped, and both the type and the two members must match, as
  // other treaties of either country stand in the same list.
  for (const ListNode<Treaty*>* n = TheGlobals->treaties.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->type == Treaty::kNonAggression && n->value->Joins(ger, eng)) pact = true;
  EXPECT_TRUE(pact);
  fs::remove_all(root);
}

// Reach over the 1936 world: Germany's land reach, its sea route to Britain past a French
// fleet, and the straits shut to their guards' enemies, as the world's searches find them.
TEST_F(Scenario1936, ReachAndPathsAgreeWithTheWorldsSearches) {
  Map map;
  // This loads the province graph whose neighbours the searches below walk along; the fixture
  // itself does not load it.
  ASSERT_TRUE(map.ReloadProvinces());
  Read("scenarios\\1936.kqg");
  BuildControlAreas();
  struct AreasGone {
    // The guard's destructor also runs when an ASSERT leaves the test early, so the areas are gone
    // before the fixture's TearDown deletes the countries and provinces.
    ~AreasGone() { DestroyControlAreas(); }
  } areasGone;
  Country* ger = Tagged("GER");
  Country* fra = Tagged("FRA");
  Country* eng = Tagged("ENG");
  Country* usa = Tagged("USA");
  ASSERT_TRUE(ger && fra && eng && usa);
  const auto setWar = [](Country* x, Country* y, uint8_t on) {
    // War is kept on both sides of a relation and summed up in a flag for each country, so both
    // entries are set and both flags renewed; changing one side would leave the two countries in
    // disagreement.
    x->relations.Get(y->GetIndex()).war = y->relations.Get(x->GetIndex()).war = on;
    x->relations.UpdateAtWarFlag();
    y->relations.UpdateAtWarFlag();
  };

  // At peace, Germany reaches every country at peace.
  ASSERT_FALSE(ger->IsAtWar());
  ger->UpdateReach();
  for (const Country* c : CountryTable) {
    if (c && c != ger && Country::IsRegularCountryIndex(c->GetIndex()) && !c->IsAtWar()) {
      EXPECT_FLOAT_EQ(ger->per_country_factor[c->GetIndex()], 1.0f) << c->tag;
    }
  }

  // Over land, Paris only with access to France.
  EXPECT_TRUE(ger->IsReachableByLand(ger->GetSupplyCapital(), ger->GetSupplyCapital()));
  EXPECT_FALSE(ger->IsReachableByLand(ger->GetSupplyCapital(), fra->GetSupplyCapital()));
  ger->relations.Get(fra->GetIndex()).access = 1;
  EXPECT_TRUE(ger->IsReachableByLand(ger->GetSupplyCapital(), fra->GetSupplyCapital()));
  // Access is taken back so that the war case below starts from closed borders again.
  ger->relations.Get(fra->GetIndex()).access = 0;

  // At war with France, Britain is reached over the sea: a route from port hub to port hub,
  // every step to a neighbour, the sea between.
  setWar(ger, fra, 1);
  // The factors and routes are stored results. They have to be worked out again after each change
  // of war or fleets, or the old values would be read.
  ger->UpdateReach();
  const float open = ger->per_country_factor[eng->GetIndex()];
  EXPECT_GT(open, 0.0f);
  // This is a reference to the stored route and not a copy, so the route is checked completely
  // before UpdateReach runs again further down.
  const List<uint32_t>& route = ger->per_country_lists[eng->GetIndex()];
  // Three is the shortest route that has a sea province between two port hubs.
  ASSERT_GE(route.GetCount(), 3u);
  EXPECT_EQ(route.GetHead()->value, static_cast<uint32_t>(ger->GetCapitalArea()->hub));
  EXPECT_EQ(route.GetTail()->value, static_cast<uint32_t>(eng->GetCapitalArea()->hub));
  uint32_t openSea = 0;
  // The loop stops at the last node, which has no successor to compare; the final hub is covered
  // as the neighbour of the step before it. The first hub is left out of the sea check below.
  for (const ListNode<uint32_t>* n = route.GetHead(); n->next; n = n->next) {
    const Province* p = GetProvince(n->value);
    bool neighbours = false;
    for (int32_t i = 0; i < p->neighbour_count; ++i) neighbours |= p->neighbours[i].id == static_cast<int32_t>(n->next->value);
    EXPECT_TRUE(neighbours) << n->value << " to " << n->next->value;
    if (n != route.GetHead()) {
      EXPECT_TRUE(p->IsSea()) << n->value;
    }
    // The first ocean province on the route is remembered as the place for the French fleet. Sea
    // provinces of other terrain do not qualify.
    if (!openSea && p->terrain == kTerrainOcean) openSea = n->value;
  }
  ASSERT_NE(openSea, 0u);
  NavalUnit fleet(kNullId, fra);
  for (int s = 0; s < 4; ++s) {
    auto* ship = new Ship(kNullId, fra);
    ship->type = 21;
    fleet.divisions.AddTail(ship);
  }
  fleet.PlaceIn(openSea);
  ger->UpdateReach();
  // The hostile fleet lies on the route itself, so the factor has to fall below the one measured
  // with the sea open. How far it falls is left open.
  EXPECT_LT(ger->per_country_factor[eng->GetIndex()], open);
  // The fleet is a local object, so it is taken out of its province before it goes out of scope.
  fleet.PlaceIn(0);
  setWar(ger, fra, 0);

  // The straits and canals: open in peace, shut by their guards in war.
  const std::pair<uint32_t, uint32_t> guarded[] = {{2430, 348}, {2453, 900}, {2575, 889}, {290, 294}};
  for (auto [passage, guard] : guarded) {
    Country* holder = GetProvince(guard)->controller;
    ASSERT_NE(holder, nullptr) << guard;
    // The sailor must differ from the guard's holder: it is the USA, or Britain where the USA
    // holds the guard.
    Country* sailor = holder == usa ? eng : usa;
    // A pair already at war has no peaceful case to test, and the reset at the end of the loop
    // would end a war that belongs to the scenario.
    if (sailor->IsAtWarWith(holder->GetIndex())) continue;
    EXPECT_TRUE(sailor->CanEnterProvince(GetProvince(passage))) << passage;
    setWar(sailor, holder, 1);
    EXPECT_FALSE(sailor->CanEnterProvince(GetProvince(passage))) << passage << " guarded by " << holder->tag;
    setWar(sailor, holder, 0);
  }
}

TEST_F(Scenario1936, MajorsHaveOrdersPoolDivisionsAndProjectsUnderWay) {
  Read("scenarios\\1936.kqg");
  globals.LoadAllTechTeams();
  for (const char* tag : {"GER", "ENG", "SOV"}) {
    const Country* c = Tagged(tag);
    ASSERT_NE(c, nullptr) << tag;
    // Found by name: other entries of the sample (Germany's force pool) stand beside them.
    const Development* transports = nullptr;
    const Development* factory = nullptr;
    for (auto* n = c->developments.GetHead(); n; n = n->next) {
      if (std::string(n->value->GetName()) == "Transports") transports = n->value;
      if (std::string(n->value->GetName()) == "Industry") factory = n->value;
    }
    ASSERT_NE(transports, nullptr) << tag;
    ASSERT_NE(factory, nullptr) << tag;
    EXPECT_TRUE(transports->IsConvoyDevelopment()) << tag;
    EXPECT_TRUE(factory->IsProvinceDevelopment()) << tag;
    // The order is linked from both ends: the country's list holds it and the province it names
    // must list the same object. Contains takes a pointer that is not const, hence the cast.
    EXPECT_TRUE(GetProvince(factory->province)->developments.Contains(const_cast<Development*>(factory))) << tag;
    int reserves = 0;
    for (auto* n = c->division_pool.GetHead(); n; n = n->next) {
      // A division in the pool is not yet part of any unit, so its link to one must be null.
      EXPECT_EQ(n->value->unit, nullptr) << tag;
      const std::string name = n->value->GetName();
      reserves += name == "1st Reserve Division" || name == "2nd Reserve Division";
    }
    EXPECT_EQ(reserves, 2) << tag;
    // Germany also has a second project under way.
    ASSERT_EQ(c->research_projects.GetCount(), std::string(tag) == "GER" ? 2u : 1u) << tag;
    const auto* project = dynamic_cast<const ResearchProject*>(c->research_projects.GetHead()->value);
    ASSERT_NE(project, nullptr) << tag;
    // The slots name teams of the country's own table.
    for (int32_t slot : {0, 1}) {
      // The slot holds an id, which FindObject can resolve because the tech teams were loaded at
      // the start of the test. The cast then shows that the id belongs to a team and not to
      // another kind of object.
      const auto* team = dynamic_cast<const TechTeam*>(FindObject(c->GetResearchTeam(slot)));
      ASSERT_NE(team, nullptr) << tag << " slot " << slot;
      EXPECT_EQ(team->country, c->GetIndex()) << tag;
    }
  }
}

// A war is not won by one march on a capital: every great power, China and Spain hold victory
// points in provinces of their own beside the capital (China's west, the Soviet Union's land
// beyond the Volga; Spain's the two sides of its civil war share), and China's provincial armies
// stand in two of its great cities, so Japan's war in China does not end with Nanjing.
TEST_F(Scenario1936, GreatPowersAndChinaFightOnBeyondTheirCapitals) {
  Read("scenarios\\1936.kqg");
  for (const auto& [tag, cities] : {std::pair{"CHI", 9}, std::pair{"SOV", 10}, std::pair{"SPA", 10}, std::pair{"GER", 3},
                                    std::pair{"ITA", 1}, std::pair{"FRA", 2}, std::pair{"ENG", 2}, std::pair{"JAP", 1}, std::pair{"USA", 3}}) {
    const Country* c = Tagged(tag);
    ASSERT_NE(c, nullptr) << tag;
    std::vector<uint32_t> held;
    for (uint32_t id = 1; id < kProvinceCount; ++id)
      if (const Province* p = GetProvince(id); p->owner == c && p->points > 0 && id != c->GetCapital()) held.push_back(id);
    EXPECT_EQ(static_cast<int>(held.size()), cities) << tag;
    if (std::string(tag) != "CHI") continue;
    int defended = 0;
    for (uint32_t id : held) {
      int divisions = 0;
      for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->IsLand() && n->value->location == id)
          divisions += static_cast<int>(n->value->divisions.GetCount());
      defended += divisions >= 3;
    }
    EXPECT_EQ(defended, 2) << "China's great cities with a corps of three divisions";
  }
}

// German metal for Swedish money (a positive amount runs from the second country to the first):
// a standing trade agreement that sets both countries' trade flags once the treaty flags are
// rebuilt, as a starting game rebuilds them.
TEST_F(Scenario1936, SwedenTradesOreWithGermany) {
  Read("scenarios\\1936.kqg");
  const uint32_t swe = FindCountryByTag("SWE"), ger = FindCountryByTag("GER");
  const Treaty* ore = FindTreatyBetween(swe, ger, Treaty::kTrade);
  ASSERT_NE(ore, nullptr);
  // The signs below depend on which country stands first. With Sweden first, positive metal goes
  // to Sweden and negative money leaves it for Germany.
  EXPECT_EQ(ore->first, swe);
  EXPECT_GT(ore->metal, 0.0f);
  EXPECT_LT(ore->money, 0.0f);
  // Reading the scenario creates the treaty; the trade flags in the relations are derived from the
  // list of treaties by this call, so it has to come before they are checked.
  RebuildTreatyFlags();
  EXPECT_EQ(Tagged("SWE")->relations.Get(ger).trade, 1);
  EXPECT_EQ(Tagged("GER")->relations.Get(swe).trade, 1);
}

}  // namespace
