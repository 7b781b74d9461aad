/*
 * Writes the team, minister and leader tables of the seven majors and paints the portraits those
 * tables name. WritePeopleTables walks kMajors and passes each country's position as the seed,
 * which varies names, skills and pictures, while the block numbers in Major fix the id ranges.
 * Nothing is random, so each run gives the same data. Picture names are built once in the rows and
 * again in the picture loops, and the two must match.
 */
#include "PeopleTables.h"

#include <cmath>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Palettes.h"
#include "UnitPanel1936.h"

namespace sample {

namespace {

// Each block number is multiplied by the id range of its table: 100 for teams, 500 for ministers
// and 2000 for leaders. Two countries must not share a block within one table, or their ids
// collide.
struct Major {
  const char* Tag;
  const char* Lower;
  int TeamBlock;
  int MinisterBlock;
  int LeaderBlock;
  const char* Ideology;
};

// Blocks are given out out of tag order on purpose, so that the editor's block search is
// exercised by real tables.
const Major kMajors[] = {
    {"ENG", "eng", 1, 1, 1, "SC"},
    {"FRA", "fra", 3, 2, 3, "SD"},
    {"GER", "ger", 0, 0, 0, "NS"},
    {"SOV", "sov", 2, 3, 2, "ST"},
    {"ITA", "ita", 4, 4, 4, "FA"},
    {"JAP", "jap", 5, 5, 5, "PA"},
    {"USA", "usa", 6, 6, 6, "SL"},
};

// Invented names, built from syllables so that no real person is named.
const char* const kFirst[] = {"Arvel", "Bront", "Corin", "Davor", "Elric", "Falko", "Garen", "Halvar",
                              "Istan", "Jorvik", "Kasim", "Loren", "Maddox", "Nevin", "Orrin", "Peltan"};
const char* const kLast[] = {"Vantoria", "Quessel", "Marrowby", "Tallqvar", "Oderwin", "Fennick",
                             "Brasko", "Ulmstead", "Carrowen", "Drelling", "Hestrom", "Yarrow"};

// The steps 7 and 5 share no factor with the list lengths 16 and 12, so a name returns only after
// 48 seeds. Seed 0 gives "Davor Quessel". A change in a list's length must be made in its
// remainder too.
std::string PersonName(int seed) {
  return std::string(kFirst[(seed * 7 + 3) % 16]) + " " + kLast[(seed * 5 + 1) % 12];
}

std::string Row(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? ";" : "") + cells[i];
  return line + "\r\n";
}

const char* const kSkills[] = {"infantry_focus", "artillery", "naval_engineering", "aeronautics",
                               "electronics", "mechanics"};

// Germany has a fifth team that is hired only from 1940 on.
constexpr int kLateTeamYear = 1940;
// Used for the table rows and for the portraits, so that each team gets its picture.
int TeamCount(const Major& m) { return std::string(m.Tag) == "GER" ? 5 : 4; }

void WriteTeams(DataFolder& out, const Major& m, int seed) {
  std::vector<std::string> head = {m.Tag, "Name", "Pic Name", "Skill", "Start Year", "End Year"};
  for (int s = 1; s <= 32; ++s) head.push_back("Speciality" + std::to_string(s));
  head.push_back("x");
  std::string text = Row(head);
  // Block 0 would start at id 0, so it starts at 1 instead; block 3 starts at 300.
  const int base = m.TeamBlock * 100 == 0 ? 1 : m.TeamBlock * 100;
  for (int t = 0; t < TeamCount(m); ++t) {
    // Sized from the header, so the specialities that are not set stay as empty cells and the
    // closing "x" falls in the right column.
    std::vector<std::string> row(head.size());
    row[0] = std::to_string(base + t);
    row[1] = std::string(m.Tag) + " Design Bureau " + std::to_string(t + 1);
    row[2] = "team_" + std::string(m.Lower) + "_" + std::to_string(t + 1);
    row[3] = std::to_string(3 + (seed + t) % 5);
    // The first four teams start in 1930 to 1933 and run for 20 years; index 4, reached only for
    // GER, runs from 1940 to 1960.
    row[4] = std::to_string(t < 4 ? 1930 + t : kLateTeamYear);
    row[5] = std::to_string(t < 4 ? 1950 + t : kLateTeamYear + 20);
    row[6] = kSkills[(seed + t) % 6];
    // An offset of 2 in a list of six guarantees that the second speciality differs from the
    // first.
    row[7] = kSkills[(seed + t + 2) % 6];
    row.back() = "x";
    text += Row(row);
  }
  out.WriteText(std::string("db\\tech\\teams\\teams_") + m.Lower + ".csv", text);
}

const char* const kPosts[] = {"Head of State",        "Head of Government",          "Foreign Minister",
                              "Minister of Armament", "Minister of Security",        "Head of Military Intelligence",
                              "Chief of Staff",       "Chief of Army",               "Chief of Navy",
                              "Chief of Air Force"};
const char* const kTraits[] = {"Stern Imperialist",     "Silent Workhorse",     "Great Compromiser",
                               "Administrative Genius", "Crime Fighter",        "Technical Specialist",
                               "School of Fire Support", "Elastic Defense Doctrine", "Open Seas Doctrine",
                               "Air Superiority Doctrine"};

// Writes thirteen people with consecutive ids: ten in office, two replacements and one later
// candidate. Block 2 therefore covers 1000 to 1012.
void WriteMinisters(DataFolder& out, const Major& m, int seed) {
  std::string text = Row({m.Tag, "Ruling Cabinet - Start", "Name", "Pool", "Ideology", "Personality", "Loyalty",
                          "Picturename", "x"});
  const int base = m.MinisterBlock * 500 == 0 ? 1 : m.MinisterBlock * 500;
  int id = base;
  // The heads of intelligence differ, so each bonus of the espionage chances is met somewhere.
  static const char* const kSpymasters[] = {"Political Specialist",  "Dismal Enigma",
                                            "Technical Specialist",  "Industrial Specialist",
                                            "Naval Intelligence Specialist", "Technical Specialist",
                                            "Political Specialist"};
  for (int p = 0; p < 10; ++p, ++id)
    text += Row({std::to_string(id), kPosts[p], PersonName(seed * 13 + p), "NA", m.Ideology,
                 p == 5 ? kSpymasters[seed % 7] : kTraits[p], "High",
                 "m_" + std::string(m.Lower) + "_" + std::to_string(p + 1), "x"});
  text += Row({"", "Replacements", "", "", "", "", "", "", "x"});
  // The id carries on from the cabinet while p restarts at 1, so the replacements are for the
  // second and third posts.
  for (int p = 1; p < 3; ++p, ++id)
    text += Row({std::to_string(id), kPosts[p], PersonName(seed * 13 + 10 + p), "36", m.Ideology, kTraits[p],
                 "Medium", "unknown", "x"});
  // A candidate who is not available before 1938.
  text += Row({std::to_string(id), kPosts[3], PersonName(seed * 13 + 13), "38", m.Ideology, kTraits[3], "Medium",
               "unknown", "x"});
  out.WriteText(std::string("db\\ministers\\ministers_") + m.Lower + ".csv", text);
}

void WriteLeaders(DataFolder& out, const Major& m, int seed) {
  std::string text = Row({"Name", "ID", "Country", "Rank 3 Year", "Rank 2 Year", "Rank 1 Year", "Rank 0 Year",
                          "Ideal Rank", "Max Skill", "Traits", "Skill", "Experience", "Loyalty", "Type", "Picture",
                          "Start Year", "End Year", "x"});
  const int base = m.LeaderBlock * 2000 == 0 ? 1 : m.LeaderBlock * 2000;
  // Five of each service: the first five with traits, then the rest of the staff in turn.
  const int traits[] = {0x1, 0x400, 0x8000, 0x201, 0x0};
  // Holds one entry for each of the 15 leaders, so the loop below must not run past its length.
  const int services[] = {0, 1, 2, 0, 0, 1, 2, 1, 2, 1, 2, 1, 2, 0, 0};
  for (int l = 0; l < 15; ++l) {
    text += Row({PersonName(seed * 17 + 40 + l), std::to_string(base + l), m.Tag, "1930", "1936", "1939", "1942",
                 std::to_string(3 - l % 4), std::to_string(3 + l % 3), std::to_string(l < 5 ? traits[l] : 0),
                 std::to_string(2 + l % 3), "0", "5", std::to_string(services[l]),
                 "l_" + std::string(m.Lower) + "_" + std::to_string(l % 5 + 1), "1930", "1964", "x"});
  }
  text += OverLimitGeneralRow(m.Tag);
  out.WriteText(std::string("db\\leaders\\leaders_") + m.Lower + ".csv", text);
}

}  // namespace

// A negative seed asks for the anonymous picture, in which face and figure share one tone and
// merge into a silhouette. Other seeds vary the three tones, with the face at 170 to 239 and the
// figure at 20 to 89, so the face stays lighter.
Bytes PortraitBmp(int width, int height, int seed) {
  // Indices 2..255 of the portrait palette run from dark to light.
  const bool unknown = seed < 0;
  const int background = unknown ? 150 : 120 + (seed * 37) % 100;
  const int figure = unknown ? 60 : 20 + (seed * 53) % 70;
  const int face = unknown ? 60 : 170 + (seed * 29) % 70;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height);
  const double cx = width / 2.0, headY = height * 0.36, headR = width * 0.22;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Later tests overwrite earlier ones: a background up to 39 steps darker at the bottom, then
      // shoulders, head and border.
      int v = background - y * 40 / height;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - headY;
      // The circle's centre lies below the lower edge, so only its top shows, as shoulders. At 36
      // x 50 it is centred on y = 52.5 with a radius of about 17.
      if (std::hypot(dx, y + 0.5 - height * 1.05) < width * 0.47) v = figure;
      if (std::hypot(dx, dy) < headR) v = face;
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1) v = 10;
      // Indices 0 and 1 are not part of the sepia ramp, so tones are held at 2 or above.
      px[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(v < 2 ? 2 : v);
    }
  return EncodeBmp8(width, height, px, PortraitPalette());
}

void WritePeopleTables(DataFolder& out) {
  int seed = 0;
  for (const Major& m : kMajors) {
    WriteTeams(out, m, seed);
    WriteMinisters(out, m, seed);
    WriteLeaders(out, m, seed);
    const std::string pics = "gfx\\interface\\pics\\";
    // Ten portraits for the ten cabinet posts; the replacements in the table name "unknown" and
    // need none here.
    for (int p = 1; p <= 10; ++p)
      out.Write(pics + "m_" + m.Lower + "_" + std::to_string(p) + ".bmp", PortraitBmp(36, 50, seed * 10 + p));
    // Five pictures serve the 15 leaders, whose rows reuse them through l % 5 + 1.
    for (int l = 1; l <= 5; ++l)
      out.Write(pics + "l_" + m.Lower + "_" + std::to_string(l) + ".bmp", PortraitBmp(36, 50, seed * 7 + l));
    for (int t = 1; t <= TeamCount(m); ++t)
      out.Write(pics + "team_" + m.Lower + "_" + std::to_string(t) + ".bmp", PortraitBmp(96, 96, seed * 5 + t));
    // Moves in step with kMajors, so reordering that list changes names and portraits but not the
    // id blocks.
    ++seed;
  }
  out.Write("gfx\\interface\\tech\\team_noimage.bmp", PortraitBmp(96, 96, -1));
}

}  // namespace sample
