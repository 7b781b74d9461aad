/*
 * Translates country tags to ids and back, and keeps each country's map colour, leader pool and
 * sprite country. Both translations work by walking one fixed table; while a CountryTagIndex
 * object exists, they ask it first and walk the table only for what it can't settle. The index
 * registers itself on construction and puts its predecessor back on destruction, so nested ones
 * must end in reverse order. The colour loader resolves its tags through the same lookup and
 * stores each row at the position equal to the country's id, which is where the colour getter
 * reads it.
 */
#include "country/CountryTag.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"

// By position. Positions 1 to 164 hold the ids shifted by one ("MIN" is id 164); the
// last four records repeat the rebels and are never looked up.
CountryTag CountryTagTable[kCountryTagRecords] = {
    {"---", 0}, {"MIN", 164}, {"ENG", 1}, {"FRA", 2}, {"GER", 3}, {"HOL", 4}, {"POR", 5}, {"ITA", 6},
    {"SOV", 7}, {"SPA", 8}, {"SWE", 9}, {"TUR", 10}, {"JAP", 11}, {"CHI", 12}, {"POL", 13}, {"NOR", 14},
    {"BEL", 15}, {"DEN", 16}, {"SCH", 17}, {"CUB", 18}, {"GRE", 19}, {"BUL", 20}, {"YUG", 21}, {"HUN", 22},
    {"ROM", 23}, {"AUS", 24}, {"CZE", 25}, {"IRE", 26}, {"EST", 27}, {"LAT", 28}, {"LIT", 29}, {"FIN", 30},
    {"PER", 31}, {"AFG", 32}, {"BRA", 33}, {"ARG", 34}, {"MEX", 35}, {"COL", 36}, {"VEN", 37}, {"PRU", 38},
    {"ECU", 39}, {"URU", 40}, {"PAR", 41}, {"BOL", 42}, {"CHL", 43}, {"NZL", 44}, {"CAN", 45}, {"AST", 46},
    {"VIC", 47}, {"MAN", 48}, {"USA", 49}, {"ETH", 50}, {"IND", 51}, {"SPR", 52}, {"CHC", 53}, {"KOR", 54},
    {"INO", 55}, {"CRO", 56}, {"SLO", 57}, {"ALB", 58}, {"SIA", 59}, {"SAU", 60}, {"MON", 61}, {"GUA", 62},
    {"COS", 63}, {"NIC", 64}, {"DOM", 65}, {"PHI", 66}, {"BHU", 67}, {"BRU", 68}, {"EGY", 69}, {"SAL", 70},
    {"HAI", 71}, {"HON", 72}, {"ICL", 73}, {"IRQ", 74}, {"JOR", 75}, {"LEB", 76}, {"LIB", 77}, {"LUX", 78},
    {"MTN", 79}, {"NEP", 80}, {"OMN", 81}, {"PAN", 82}, {"SAR", 83}, {"SER", 84}, {"SIK", 85}, {"SAF", 86},
    {"SYR", 87}, {"TAN", 88}, {"TIB", 89}, {"YEM", 90}, {"ALG", 91}, {"ARM", 92}, {"AZB", 93}, {"BUR", 94},
    {"BLR", 95}, {"GEO", 96}, {"IDC", 97}, {"KAZ", 98}, {"KYG", 99}, {"LBY", 100}, {"MLY", 101}, {"MOR", 102},
    {"PAL", 103}, {"RUS", 104}, {"SIB", 105}, {"SLV", 106}, {"TAJ", 107}, {"TUN", 108}, {"TRK", 109}, {"UKR", 110},
    {"UZB", 111}, {"ANG", 112}, {"ARA", 113}, {"BEN", 114}, {"BOS", 115}, {"CAL", 116}, {"CAM", 117}, {"CGX", 118},
    {"CMB", 119}, {"CON", 120}, {"CSA", 121}, {"CSX", 122}, {"CXB", 123}, {"CYN", 124}, {"CYP", 125}, {"DDR", 126},
    {"DFR", 127}, {"EAF", 128}, {"EQA", 129}, {"EUS", 130}, {"FLA", 131}, {"GAB", 132}, {"GLD", 133}, {"GUI", 134},
    {"GUY", 135}, {"ISR", 136}, {"KUR", 137}, {"LAO", 138}, {"MAD", 139}, {"MAL", 140}, {"MEN", 141}, {"MOZ", 142},
    {"NAM", 143}, {"NIG", 144}, {"OTT", 145}, {"PAK", 146}, {"PRI", 147}, {"PRK", 148}, {"QUE", 149}, {"RHO", 150},
    {"RSI", 151}, {"SCA", 152}, {"SCO", 153}, {"SIE", 154}, {"SOM", 155}, {"SUD", 156}, {"TEX", 157}, {"TRA", 158},
    {"VIE", 159}, {"WLL", 160}, {"ALS", 161}, {"AXI", 162}, {"ALI", 163}, {"U00", 165}, {"U01", 166}, {"U02", 167},
    {"U03", 168}, {"U04", 169}, {"U05", 170}, {"U06", 171}, {"U07", 172}, {"U08", 173}, {"U09", 174}, {"U10", 175},
    {"U11", 176}, {"U12", 177}, {"U13", 178}, {"U14", 179}, {"U15", 180}, {"U16", 181}, {"U17", 182}, {"U18", 183},
    {"U19", 184}, {"U20", 185}, {"U21", 186}, {"U22", 187}, {"U23", 188}, {"U24", 189}, {"U25", 190}, {"U26", 191},
    {"U27", 192}, {"U28", 193}, {"U29", 194}, {"U30", 195}, {"U31", 196}, {"U32", 197}, {"U33", 198}, {"U34", 199},
    {"U35", 200}, {"U36", 201}, {"U37", 202}, {"U38", 203}, {"U39", 204}, {"U40", 205}, {"U41", 206}, {"U42", 207},
    {"U43", 208}, {"U44", 209}, {"U45", 210}, {"U46", 211}, {"U47", 212}, {"U48", 213}, {"U49", 214}, {"U50", 215},
    {"U51", 216}, {"U52", 217}, {"U53", 218}, {"U54", 219}, {"U55", 220}, {"U56", 221}, {"U57", 222}, {"U58", 223},
    {"U59", 224}, {"U60", 225}, {"U61", 226}, {"U62", 227}, {"U63", 228}, {"U64", 229}, {"U65", 230}, {"U66", 231},
    {"U67", 232}, {"U68", 233}, {"U69", 234}, {"U70", 235}, {"U71", 236}, {"U72", 237}, {"U73", 238}, {"U74", 239},
    {"U75", 240}, {"U76", 241}, {"U77", 242}, {"U78", 243}, {"U79", 244}, {"U80", 245}, {"U81", 246}, {"U82", 247},
    {"U83", 248}, {"U84", 249}, {"U85", 250}, {"U86", 251}, {"U87", 252}, {"U88", 253}, {"U89", 254}, {"U90", 255},
    {"U91", 256}, {"U92", 257}, {"U93", 258}, {"U94", 259}, {"U95", 260}, {"U96", 261}, {"U97", 262}, {"U98", 263},
    {"U99", 264}, {"USN", 265}, {"UAU", 266}, {"UCH", 267}, {"UBO", 268}, {"UTC", 269}, {"UGS", 270}, {"UCS", 271},
    {"UIC", 272}, {"UPR", 273}, {"UER", 274}, {"UTO", 275}, {"UIR", 276}, {"UTL", 277}, {"UPS", 278}, {"UES", 279},
    {"URO", 280}, {"UAP", 281}, {"UPE", 282}, {"REB", 283}, {"REB", 283}, {"REB", 283}, {"REB", 283}, {"REB", 283},
};

namespace {

// Returned for an id that no searched record carries, so callers of GetCountryTagRecord get a
// valid reference whatever they ask for.
const CountryTag kUnknownTag("MIN", 164);

struct ColourName {
  const char* name;
  uint8_t red, green, blue;
};

// By colour index.
constexpr ColourName kColours[] = {
    {"Black", 0, 0, 0},           {"Green", 64, 255, 64},        {"Orange", 192, 160, 0},
    {"LightBlue", 96, 192, 255},  {"LightGray", 212, 212, 212},  {"LightBrown", 255, 192, 128},
    {"DarkYellow", 96, 96, 0},    {"Yellow", 255, 255, 0},       {"DarkGray", 160, 160, 160},
    {"LightYellow", 255, 255, 0}, {"Gray", 192, 192, 192},       {"DarkGreen", 0, 140, 0},
    {"Blue", 0, 0, 255},          {"LightRed", 255, 128, 128},   {"White", 255, 255, 255},
    {"DarkBrown", 128, 64, 32},   {"Red", 255, 0, 0},            {"LightGreen", 128, 255, 96},
    {"LightOrange", 255, 192, 0}, {"Brown", 160, 128, 64},       {"DarkBlue", 0, 0, 128},
    {"DarkRed", 128, 0, 0},       {"DarkOrange", 255, 160, 0},
};
constexpr uint32_t kColourCount = sizeof kColours / sizeof kColours[0];
// Index 18 is LightOrange in the table above; inserting a colour before it would shift this
// fallback.
constexpr uint32_t kUnknownColourName = 18;

// Red goes into the lowest byte: 255, 192, 96 packs to 0x0060C0FF.
uint32_t Pack(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

// A tag of the table other than "---"; else the prompt, and index 0.
uint32_t ResolveTagOfDb(const char* tag) {
  const uint32_t id = FindCountryByTag(tag);
  if (id == 0) ReportCriticalError("Error in DB");
  return id;
}

// Points to the index in force, or null when none exists. It owns nothing; the CountryTagIndex
// constructor and destructor set it.
const CountryTagIndex* g_tagIndex = nullptr;

// Letters are folded here rather than by a library call per byte.
int FoldTagLetter(unsigned char c) {
  // The unsigned subtraction wraps for characters below 'A', so one comparison tests both ends of
  // the range. 'G' is 0x47, and setting bit 0x20 makes it 0x67, 'g'.
  if (c < 0x80) return static_cast<unsigned>(c - 'A') < 26 ? c | 0x20 : static_cast<int>(c);
  return std::tolower(c);
}

// Three ASCII characters (letters folded) as one key; false for any other text.
bool PlainTagKey(const char* tag, uint32_t& key) {
  const auto* t = reinterpret_cast<const unsigned char*>(tag);
  // The order matters: each character is tested for the terminator before the next is read, so a
  // shorter text is never read past its end.
  if (!t[0] || !t[1] || !t[2] || t[3] || t[0] >= 0x80 || t[1] >= 0x80 || t[2] >= 0x80) return false;
  // The first letter takes the lowest byte: "GER" and "ger" both give 0x00726567.
  key = static_cast<uint32_t>(FoldTagLetter(t[0])) | static_cast<uint32_t>(FoldTagLetter(t[1])) << 8 |
        static_cast<uint32_t>(FoldTagLetter(t[2])) << 16;
  return true;
}

}  // namespace

// Returns 0 for null and for an unknown tag, which is also the id of "---", so a caller can't tell
// these apart. Case is ignored, and the first matching record wins with or without the index.
uint32_t FindCountryByTag(const char* tag) {
  if (!tag) return 0;
  // A true result is final even when the id is 0: the index has then established that no record
  // has this tag.
  if (uint32_t id = 0; g_tagIndex && g_tagIndex->FindTag(tag, id)) return id;
  // Every relation and reference of a saved game looks a tag up: the first letter rules out
  // nearly every entry before the whole comparison.
  const int first = FoldTagLetter(static_cast<unsigned char>(tag[0]));
  for (int p = 0; p < kCountryTagLookups; ++p) {
    const char* entry = CountryTagTable[p].tag;
    if (FoldTagLetter(static_cast<unsigned char>(entry[0])) != first) continue;
    // The terminators are compared too, so a tag that is only the beginning of the other text
    // fails at the shorter one's end. Reaching zero on both sides means a full match.
    for (size_t i = 0;; ++i) {
      const int a = FoldTagLetter(static_cast<unsigned char>(entry[i]));
      if (a != FoldTagLetter(static_cast<unsigned char>(tag[i]))) break;
      if (a == 0) return CountryTagTable[p].id;
    }
  }
  return 0;
}

// Takes a snapshot of the tags and ids, so neither may change while the index is in use. Colours
// and the other fields are still read from the table itself and may be loaded later.
CountryTagIndex::CountryTagIndex() : previous_(g_tagIndex) {
  // -1 marks an id without a record; Find turns it into the unknown tag.
  for (int16_t& p : first_) p = -1;
  // From the last record back, so the first of a repeated index stays.
  for (int p = kCountryTagLookups - 1; p >= 0; --p)
    if (CountryTagTable[p].id < kKept) first_[CountryTagTable[p].id] = static_cast<int16_t>(p);
  byTag_.reserve(kCountryTagLookups);
  for (int p = 0; p < kCountryTagLookups; ++p) {
    uint32_t key = 0;
    if (PlainTagKey(CountryTagTable[p].tag, key))
      byTag_.emplace_back(key, static_cast<int16_t>(p));
    else
      tagsPlain_ = false;
  }
  // By letters, then position: the first record of a repeated tag stays.
  std::sort(byTag_.begin(), byTag_.end());
  // std::unique keeps the first of each run of equal keys, which after the sort is the lowest
  // position, the same record the plain search would find.
  byTag_.erase(std::unique(byTag_.begin(), byTag_.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               byTag_.end());
  // Registered last, so lookups can't reach the index before it is filled.
  g_tagIndex = this;
}

CountryTagIndex::~CountryTagIndex() { g_tagIndex = previous_; }

// True means the question is settled, with id 0 for a tag that doesn't exist; false sends
// FindCountryByTag on to its own search. The tag must not be null, which that caller has already
// checked.
bool CountryTagIndex::FindTag(const char* tag, uint32_t& countryId) const {
  // Any other text is left to the search.
  uint32_t key = 0;
  if (!PlainTagKey(tag, key)) return false;
  // Position -1 sorts before every real position, so the search lands on the entry with this key
  // if there is one.
  const auto at = std::lower_bound(byTag_.begin(), byTag_.end(), std::make_pair(key, int16_t{-1}));
  if (at != byTag_.end() && at->first == key) {
    countryId = CountryTagTable[at->second].id;
    return true;
  }
  // If some table tag didn't fit the three-character key, a miss here proves nothing and the full
  // search must decide.
  if (!tagsPlain_) return false;
  countryId = 0;
  return true;
}

// Null means the id is beyond the range the index keeps, and the caller searches the table. An id
// within the range but without a record gives the unknown tag at once.
const CountryTag* CountryTagIndex::Find(uint32_t countryId) const {
  if (countryId >= kKept) return nullptr;
  const int16_t p = first_[countryId];
  return p < 0 ? &kUnknownTag : &CountryTagTable[p];
}

// An id is not a position: id 3 is found at position 4, "GER", while position 3 holds "FRA". The
// records must therefore be searched by their id field.
const CountryTag& GetCountryTagRecord(uint32_t countryId) {
  if (g_tagIndex)
    if (const CountryTag* found = g_tagIndex->Find(countryId)) return *found;
  for (int p = 0; p < kCountryTagLookups; ++p)
    if (CountryTagTable[p].id == countryId) return CountryTagTable[p];
  return kUnknownTag;
}

// The tag serves as the key into the text database.
const char* GetCountryName(uint32_t countryId) { return GetText(GetCountryTagRecord(countryId).tag); }

// Here the id is used directly as the position, matching where LoadCountryColours stores the
// colour. For id 3 the colour is in the record at position 3, not in the one GetCountryTagRecord
// returns. An id or colour index out of range gives a fixed light orange.
uint32_t GetCountryColour(uint32_t countryId) {
  if (countryId >= static_cast<uint32_t>(kCountryTagRecords)) return Pack(255, 192, 96);
  const uint32_t c = CountryTagTable[countryId].colour;
  if (c >= kColourCount) return Pack(255, 192, 96);
  return Pack(kColours[c].red, kColours[c].green, kColours[c].blue);
}

uint32_t ParseColourName(const char* name) {
  if (!name) return kUnknownColourName;
  for (uint32_t i = 0; i < kColourCount; ++i)
    if (CompareNoCase(kColours[i].name, name) == 0) return i;
  return kUnknownColourName;
}

// If the file can't be opened, the table keeps its present values and no error is raised here.
void LoadCountryColours() {
  constexpr const char* kPath = "db\\country.csv";
  ExcelFile file(kPath);
  if (!file.IsOpen()) return;
  char field[256];
  uint32_t lines = 0;
  bool cut = false;  // the file ended inside a line, before its fourth field
  for (bool header = true;; header = false) {
    // The line end after a fourth field without its semicolon is already consumed: skipping
    // again would lose the next line.
    if ((header || !file.AtLineStart()) && !file.SkipLines(1)) break;
    // Running out of text at the tag is a normal end, as is an END line; running out in a later
    // field marks the file as cut.
    if (!file.ReadString(field)) break;
    if (CompareNoCase(field, "END") == 0) break;
    const uint32_t country = ResolveTagOfDb(field);
    // Indexed by id, as GetCountryColour expects. Fields are written as they are read, so a line
    // cut short leaves its earlier ones changed.
    CountryTag& record = CountryTagTable[country];
    if (!file.ReadString(field)) {
      cut = true;
      break;
    }
    record.colour = ParseColourName(field);
    if (!file.ReadString(field)) {
      cut = true;
      break;
    }
    record.leaderPoolCountry = ResolveTagOfDb(field);
    if (!file.ReadString(field)) {
      cut = true;
      break;
    }
    record.spriteCountry = ResolveTagOfDb(field);
    // Counts complete lines only, so a file with just a header is reported as corrupt below.
    ++lines;
  }
  // Without a word every country would be black and draw from one leader pool.
  if (cut || lines == 0) ReportCriticalError("Countryfile corrupt: %s", kPath);
}
