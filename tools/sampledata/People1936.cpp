// The cabinets of the minor countries in play in 1936: ten invented people each.
#include <cctype>
#include <string>

#include "Scenario1936Internal.h"
#include "country/CountryTag.h"

namespace sample {

namespace {

// Syllables of our own: no real person is named.
std::string InventedName(int seed) {
  // The seed must not be negative, as it indexes the lists through remainders. Seed 70 picks
  // entries 15, 8 and 3: "Pavo Lunints". Since 5 and 16 share no factor, the ten seeds of one
  // cabinet give ten different first names.
  static const char* const kGiven[] = {"Aurel", "Boris", "Cyran", "Dagan", "Emrik", "Feodor", "Gavrin", "Hollis",
                                       "Ivor",  "Jarek", "Kaspar", "Lucan", "Mirko", "Nestor", "Osric", "Pavo"};
  static const char* const kFirst[] = {"Vel", "Kor", "Dran", "Mes", "Tal", "Bren", "Oss", "Har", "Lun", "Zav", "Pell"};
  static const char* const kSecond[] = {"ovan", "eski", "arro", "ints", "ulan", "ethe", "imar", "oult", "agen"};
  return std::string(kGiven[(seed * 5 + 1) % 16]) + " " + kFirst[(seed * 7 + 2) % 11] + kSecond[(seed * 3) % 9];
}

// Cells are joined with semicolons and not quoted, so a cell must not contain a semicolon or a
// line break.
std::string Row(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? ";" : "") + cells[i];
  return line + "\r\n";
}

// Matches the tag exactly, in capitals. A tag that is in none of the lists gets "PA", so a new
// country needs an entry only if it should differ.
const char* Ideology(const std::string& tag) {
  for (const char* t : {"SWE", "NOR", "DEN", "NZL"})
    if (tag == t) return "SD";
  for (const char* t : {"HOL", "BEL", "SCH", "CZE", "FIN", "IRE", "ICL", "CAN", "AST", "SAF", "URU", "CHL", "COL"})
    if (tag == t) return "SL";
  if (tag == "CHC") return "LE";
  if (tag == "MON") return "ST";
  if (tag == "SPA") return "SD";
  return "PA";
}

}  // namespace

// Ids start at block * 500, so block 7 fills 3500 to 3509. The tag is used as given in the rows
// but in lower case in the file name.
void WriteCabinet(DataFolder& out, const std::string& tag, int block) {
  static const char* const kPosts[] = {"Head of State",        "Head of Government",   "Foreign Minister",
                                       "Minister of Armament", "Minister of Security", "Head of Military Intelligence",
                                       "Chief of Staff",       "Chief of Army",        "Chief of Navy",
                                       "Chief of Air Force"};
  // Paired with kPosts by position: the two lists must keep the same length and order, or a post
  // receives another's trait.
  static const char* const kTraits[] = {"Stern Imperialist",      "Silent Workhorse",         "Great Compromiser",
                                        "Administrative Genius",  "Crime Fighter",            "Technical Specialist",
                                        "School of Fire Support", "Elastic Defense Doctrine", "Open Seas Doctrine",
                                        "Air Superiority Doctrine"};
  std::string lower = tag;
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string text =
      Row({tag, "Ruling Cabinet - Start", "Name", "Pool", "Ideology", "Personality", "Loyalty", "Picturename", "x"});
  for (int p = 0; p < 10; ++p)
    text += Row({std::to_string(block * 500 + p), kPosts[p], InventedName(block * 10 + p), "NA", Ideology(tag),
                 kTraits[p], "Medium", "unknown", "x"});
  out.WriteText("db\\ministers\\ministers_" + lower + ".csv", text);
}

void WriteMinorCabinets1936(DataFolder& out, const std::vector<uint32_t>& minors) {
  // The majors hold the blocks 0 to 6 of 500 ids; the minors follow in index order.
  int block = 7;
  // Blocks go by position in minors, so inserting a country shifts the ids of those after it.
  for (uint32_t index : minors) WriteCabinet(out, GetCountryTagRecord(index).tag, block++);
}

}  // namespace sample
