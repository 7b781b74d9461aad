/*
 * Fills in the leader and research team tables that a country with a ministers table still lacks.
 * WriteStaffTables reads the countries from the paths already written to the folder, gives each
 * one with a gap its own id block, and has WriteLeaders and WriteTeams build the rows. WriteStaff
 * writes both tables for one tag with a block the caller picks, without looking at what exists.
 * The block number drives the ids, names and skills, so the same input yields the same tables.
 */
#include "StaffTables.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "PeopleTables.h"

namespace sample {

namespace {

// Syllables of our own: no real person is named.
std::string StaffName(int seed) {
  // The seed must not be negative, and the divisors below are the lengths of these three lists.
  // Seed 105 takes entry 9, entry 105 / 16 = 6 and entry (735 + 9) % 9 = 6, which makes "Jesper
  // Aldford".
  static const char* const kGiven[] = {"Alarik", "Benno", "Cassio", "Dorin", "Evard", "Fenton", "Gidon", "Hadric",
                                       "Ilmar", "Jesper", "Kalev", "Lorcan", "Matthis", "Nils", "Oren", "Piran"};
  static const char* const kFirst[] = {"Var", "Tol", "Quen", "Sar", "Mor", "Grev", "Ald", "Rin", "Ost", "Bel", "Cael"};
  static const char* const kSecond[] = {"hold", "mere", "wick", "stan", "brook", "dane", "ford", "lund", "vell"};
  return std::string(kGiven[seed % 16]) + " " + kFirst[(seed / 16) % 11] + kSecond[(seed * 7 + seed / 11) % 9];
}

// An empty cell still gets its separator, so the columns stay aligned. Cells are not quoted and
// must not contain a semicolon.
std::string Row(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? ";" : "") + cells[i];
  return line + "\r\n";
}

// The comparison is exact, so the path needs the same case and backslashes as when it was written.
bool WasWritten(const DataFolder& out, const std::string& path) {
  const auto& written = out.Written();
  return std::find(written.begin(), written.end(), path) != written.end();
}

constexpr const char* kTeamPicture = "team_unknown";

void WriteLeaders(DataFolder& out, const std::string& tag, const std::string& lower, int block) {
  std::string text = Row({"Name", "ID", "Country", "Rank 3 Year", "Rank 2 Year", "Rank 1 Year", "Rank 0 Year",
                          "Ideal Rank", "Max Skill", "Traits", "Skill", "Experience", "Loyalty", "Type", "Picture",
                          "Start Year", "End Year", "x"});
  // Type is l % 3, which gives five leaders to each of the three. Block 7 gets ids 14000 to 14014
  // and name seeds 105 to 119.
  for (int l = 0; l < 15; ++l)
    text += Row({StaffName(block * 15 + l), std::to_string(block * 2000 + l), tag, "1931", "1936", "1940", "1943",
                 std::to_string(l % 4), std::to_string(2 + l % 4), "0", std::to_string(1 + l % 2), "0", "5",
                 std::to_string(l % 3), "unknown", "1931", "1960", "x"});
  out.WriteText("db\\leaders\\leaders_" + lower + ".csv", text);
}

void WriteTeams(DataFolder& out, const std::string& tag, const std::string& lower, int block) {
  static const char* const kSkills[] = {"general_equipment", "training", "mechanics", "artillery", "electronics",
                                        "aeronautics", "naval_engineering"};
  std::vector<std::string> head = {tag, "Name", "Pic Name", "Skill", "Start Year", "End Year"};
  for (int s = 1; s <= 32; ++s) head.push_back("Speciality" + std::to_string(s));
  head.push_back("x");
  std::string text = Row(head);
  for (int t = 0; t < 3; ++t) {
    // Starts with as many empty cells as the header has, so the 30 unused speciality columns stay
    // blank and the closing x lands in the last one.
    std::vector<std::string> row(head.size());
    row[0] = std::to_string(block * 100 + t);
    row[1] = tag + " Research Institute " + std::to_string(t + 1);
    row[2] = kTeamPicture;
    row[3] = std::to_string(2 + (block + t) % 4);
    row[4] = "1934";
    row[5] = "1952";
    row[6] = kSkills[(block + t) % 7];
    // An offset of 3 in a list of 7 never meets the first speciality again. Block 7, team 0 gets
    // general_equipment and artillery.
    row[7] = kSkills[(block + t + 3) % 7];
    row.back() = "x";
    text += Row(row);
  }
  out.WriteText("db\\tech\\teams\\teams_" + lower + ".csv", text);
}

}  // namespace

void WriteStaff(DataFolder& out, const std::string& tag, int block) {
  std::string lower = tag;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  WriteLeaders(out, tag, lower, block);
  WriteTeams(out, tag, lower, block);
}

void WriteStaffTables(DataFolder& out) {
  const std::string prefix = "db\\ministers\\ministers_";
  std::vector<std::string> countries;
  // The 4 is the length of ".csv"; what remains between prefix and extension is the lower-case
  // tag.
  for (const std::string& path : out.Written())
    if (path.rfind(prefix, 0) == 0 && path.size() > prefix.size() + 4)
      countries.push_back(path.substr(prefix.size(), path.size() - prefix.size() - 4));
  // Sorting makes the blocks independent of the order in which the ministers tables were written.
  std::sort(countries.begin(), countries.end());
  // The majors hold the id blocks 0 to 6 of each table; the others follow in tag order.
  int block = 7;
  bool teamsAdded = false;
  for (const std::string& lower : countries) {
    std::string tag = lower;
    for (char& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool leaders = !WasWritten(out, "db\\leaders\\leaders_" + lower + ".csv");
    const bool teams = !WasWritten(out, "db\\tech\\teams\\teams_" + lower + ".csv");
    // A country that has both tables uses up no block.
    if (!leaders && !teams) continue;
    if (leaders) WriteLeaders(out, tag, lower, block);
    if (teams) WriteTeams(out, tag, lower, block);
    teamsAdded = teamsAdded || teams;
    ++block;
  }
  if (teamsAdded) out.Write(std::string("gfx\\interface\\pics\\") + kTeamPicture + ".bmp", PortraitBmp(96, 96, -1));
}

}  // namespace sample
