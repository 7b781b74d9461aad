#include "Countries.h"

#include <cstdio>
#include <string>

#include "Texts.h"

namespace sample {

namespace {

// Tags of the indexes 1..163 and 265..283 with their names, in index order.
constexpr const char* kNamedTags[][2] = {
    {"ENG", "England"}, {"FRA", "France"}, {"GER", "Germany"}, {"HOL", "Holland"}, {"POR", "Portugal"},
    {"ITA", "Italy"}, {"SOV", "Soviet Union"}, {"SPA", "Spain"}, {"SWE", "Sweden"}, {"TUR", "Turkey"},
    {"JAP", "Japan"}, {"CHI", "China"}, {"POL", "Poland"}, {"NOR", "Norway"}, {"BEL", "Belgium"},
    {"DEN", "Denmark"}, {"SCH", "Switzerland"}, {"CUB", "Cuba"}, {"GRE", "Greece"}, {"BUL", "Bulgaria"},
    {"YUG", "Yugoslavia"}, {"HUN", "Hungary"}, {"ROM", "Romania"}, {"AUS", "Austria"}, {"CZE", "Czechoslovakia"},
    {"IRE", "Ireland"}, {"EST", "Estonia"}, {"LAT", "Latvia"}, {"LIT", "Lithuania"}, {"FIN", "Finland"},
    {"PER", "Persia"}, {"AFG", "Afghanistan"}, {"BRA", "Brazil"}, {"ARG", "Argentina"}, {"MEX", "Mexico"},
    {"COL", "Colombia"}, {"VEN", "Venezuela"}, {"PRU", "Peru"}, {"ECU", "Ecuador"}, {"URU", "Uruguay"},
    {"PAR", "Paraguay"}, {"BOL", "Bolivia"}, {"CHL", "Chile"}, {"NZL", "New Zealand"}, {"CAN", "Canada"},
    {"AST", "Australia"}, {"VIC", "Vichy France"}, {"MAN", "Manchukuo"}, {"USA", "United States"},
    {"ETH", "Ethiopia"}, {"IND", "India"}, {"SPR", "Republican Spain"}, {"CHC", "Communist China"},
    {"KOR", "Korea"}, {"INO", "Indonesia"}, {"CRO", "Croatia"}, {"SLO", "Slovakia"}, {"ALB", "Albania"},
    {"SIA", "Siam"}, {"SAU", "Saudi Arabia"}, {"MON", "Mongolia"}, {"GUA", "Guatemala"}, {"COS", "Costa Rica"},
    {"NIC", "Nicaragua"}, {"DOM", "Dominican Republic"}, {"PHI", "Philippines"}, {"BHU", "Bhutan"},
    {"BRU", "Brunei"}, {"EGY", "Egypt"}, {"SAL", "El Salvador"}, {"HAI", "Haiti"}, {"HON", "Honduras"},
    {"ICL", "Iceland"}, {"IRQ", "Iraq"}, {"JOR", "Jordan"}, {"LEB", "Lebanon"}, {"LIB", "Liberia"},
    {"LUX", "Luxemburg"}, {"MTN", "Montenegro"}, {"NEP", "Nepal"}, {"OMN", "Oman"}, {"PAN", "Panama"},
    {"SAR", "Sarawak"}, {"SER", "Serbia"}, {"SIK", "Sinkiang"}, {"SAF", "South Africa"}, {"SYR", "Syria"},
    {"TAN", "Tannu Tuva"}, {"TIB", "Tibet"}, {"YEM", "Yemen"}, {"ALG", "Algeria"}, {"ARM", "Armenia"},
    {"AZB", "Azerbaijan"}, {"BUR", "Burma"}, {"BLR", "Belarus"}, {"GEO", "Georgia"}, {"IDC", "Indochina"},
    {"KAZ", "Kazakhstan"}, {"KYG", "Kyrgyzstan"}, {"LBY", "Libya"}, {"MLY", "Malaya"}, {"MOR", "Morocco"},
    {"PAL", "Palestine"}, {"RUS", "Russia"}, {"SIB", "Siberia"}, {"SLV", "Slovenia"}, {"TAJ", "Tajikistan"},
    {"TUN", "Tunisia"}, {"TRK", "Turkmenistan"}, {"UKR", "Ukraine"}, {"UZB", "Uzbekistan"}, {"ANG", "Angola"},
    {"ARA", "Arabia"}, {"BEN", "Bengal"}, {"BOS", "Bosnia"}, {"CAL", "California"}, {"CAM", "Cameroon"},
    {"CGX", "Guangxi Clique"}, {"CMB", "Cambodia"}, {"CON", "Congo"}, {"CSA", "Confederate States"},
    {"CSX", "Shanxi"}, {"CXB", "Xibei San Ma"}, {"CYN", "Yunnan"}, {"CYP", "Cyprus"}, {"DDR", "East Germany"},
    {"DFR", "West Germany"}, {"EAF", "East Africa"}, {"EQA", "Equatorial Africa"}, {"EUS", "Eastern States"},
    {"FLA", "Flanders"}, {"GAB", "Gabon"}, {"GLD", "Gold Coast"}, {"GUI", "Guinea"}, {"GUY", "Guyana"},
    {"ISR", "Israel"}, {"KUR", "Kurdistan"}, {"LAO", "Laos"}, {"MAD", "Madagascar"}, {"MAL", "Mali"},
    {"MEN", "Mengkukuo"}, {"MOZ", "Mozambique"}, {"NAM", "Namibia"}, {"NIG", "Nigeria"},
    {"OTT", "Ottoman Empire"}, {"PAK", "Pakistan"}, {"PRI", "Puerto Rico"}, {"PRK", "North Korea"},
    {"QUE", "Quebec"}, {"RHO", "Rhodesia"}, {"RSI", "Italian Social Republic"}, {"SCA", "Scandinavia"},
    {"SCO", "Scotland"}, {"SIE", "Sierra Leone"}, {"SOM", "Somalia"}, {"SUD", "Sudan"}, {"TEX", "Texas"},
    {"TRA", "Transjordan"}, {"VIE", "Vietnam"}, {"WLL", "Wallonia"}, {"ALS", "Allied Forces"},
    {"AXI", "Axis Forces"}, {"ALI", "Alliance Command"}, {"USN", "Union of Northern Nations"},
    {"UAU", "Union of the Austral Lands"}, {"UCH", "Union of the Chinese Provinces"},
    {"UBO", "Union of the Baltic Shores"}, {"UTC", "Union of the Caucasus"}, {"UGS", "Union of the Gulf States"},
    {"UCS", "Union of the Central Steppes"}, {"UIC", "Union of the Indian Coast"},
    {"UPR", "Union of the Prairies"}, {"UER", "Union of the Eastern Rivers"}, {"UTO", "Union of the Oases"},
    {"UIR", "Union of the Islands"}, {"UTL", "Union of the Lakes"}, {"UPS", "Union of the Pacific Shores"},
    {"UES", "Union of the Eastern Seas"}, {"URO", "Union of the Rocky Uplands"},
    {"UAP", "Union of the Andean Peaks"}, {"UPE", "Union of the Pampas"}, {"REB", "Rebels"},
};

}  // namespace

// The first call builds the list and later calls return the same vector, so references to it and
// to its entries stay valid until the program ends. The order is the two special tags, the named
// table, then the numbered tags. ENG therefore sits at position 2 although its index is 1: look
// entries up by tag, not by position.
const std::vector<TextEntry>& CountryNameTexts() {
  static const std::vector<TextEntry> texts = [] {
    // Static inside the initialiser, so the strings outlive the lambda that fills them. As an
    // ordinary local the vector would be destroyed on return, and the pointers taken from it below
    // would dangle.
    static std::vector<std::string> slots;  // keeps the texts of the numbered tags alive
    // A hundred tags with two strings each make 200 slots, so the vector does not reallocate while
    // it is filled.
    slots.reserve(200);
    // These two tags come first and stand outside the named table, which starts with ENG.
    std::vector<TextEntry> t = {{"---", "No country"}, {"MIN", "Minor nation"}};
    for (const auto& named : kNamedTags) t.push_back({named[0], named[1]});
    // Each round adds a tag and its name side by side, tags at even positions and names at odd
    // ones. For i = 7 the pair is "U07" and "Free State 7", stored in slots 14 and 15.
    for (int i = 0; i < 100; ++i) {
      char tag[8];
      // Two digits with a leading zero keep each tag at three characters, like the named ones. The
      // named tags that begin with U continue with letters, so the numbered ones cannot collide
      // with them.
      std::snprintf(tag, sizeof tag, "U%02d", i);
      slots.push_back(tag);
      slots.push_back("Free State " + std::to_string(i));
    }
    // The pointers are taken only after the last string is stored. A short string keeps its
    // characters inside the string object, so moving the objects during growth would invalidate a
    // pointer taken earlier. The step of two matches the pairs pushed above.
    for (size_t i = 0; i < slots.size(); i += 2) t.push_back({slots[i].c_str(), slots[i + 1].c_str()});
    return t;
  }();
  return texts;
}

void WriteCountryTables(DataFolder& out) {
  // The name of every tag, where both the game and the editor look for it.
  LanguageTable names;
  for (const TextEntry& t : CountryNameTexts()) names.Add(t.key, t.english);
  out.WriteText("config\\world_names.csv", names.Text());
  // Tag; colour; leader pool; sprite country; every row as wide as its header, END last.
  out.WriteText("db\\country.csv",
                "Tag;Colour;Leaders;Sprites;\r\n"
                "ENG;Red;ENG;ENG;\r\n"
                "FRA;Blue;FRA;FRA;\r\n"
                "GER;DarkGray;GER;GER;\r\n"
                "ITA;DarkGreen;ITA;ITA;\r\n"
                "SOV;DarkRed;SOV;SOV;\r\n"
                "SPA;Yellow;SPA;SPA;\r\n"
                "SPR;LightRed;SPA;SPA;\r\n"
                "POL;LightGray;POL;GER;\r\n"
                "FIN;White;FIN;SWE;\r\n"
                "UKR;LightYellow;SOV;SOV;\r\n"
                "JAP;LightBrown;JAP;JAP;\r\n"
                "USA;Green;USA;USA;\r\n"
                "CHI;Orange;CHI;CHI;\r\n"
                "AST;LightOrange;ENG;ENG;\r\n"
                "END;;;;\r\n");
  // Province ids name provinces of the sample world: Poland, Ukraine, Finland and Spain.
  out.WriteText("db\\revolt.txt",
                "POL = {\r\n"
                "  capital = 226\r\n"
                "  minimum = { 226 227 228 }\r\n"
                "  extra = { 229 519 520 }\r\n"
                "  intrinsic_gov_type = paternal_autocrat\r\n"
                "}\r\n"
                "UKR = {\r\n"
                "  capital = 424\r\n"
                "  minimum = { 424 425 426 }\r\n"
                "  extra = { 427 721 }\r\n"
                "  no = SOV\r\n"
                "}\r\n"
                "FIN = {\r\n"
                "  capital = 323\r\n"
                "  minimum = { 323 324 325 }\r\n"
                "  extra = { 326 327 819 }\r\n"
                "  revolt = no\r\n"
                "  intrinsic_gov_type = social_democrat\r\n"
                "}\r\n"
                // The Republic's zone of July 1936: Madrid and New Castile, Catalonia, Valencia and
                // the south-east, the north coast from Asturias to Bilbao, and the Balearic fleet
                // base of Minorca.
                "SPR = {\r\n"
                "  capital = 345\r\n"
                "  minimum = { 345 347 349 387 298 299 300 167 }\r\n"
                "  extra = { 428 429 430 431 276 278 279 }\r\n"
                "  liberate = no\r\n"
                "  regular_id = SPA\r\n"
                "  intrinsic_gov_type = social_democrat\r\n"
                "}\r\n"
                // Korea under Japan: Japan may set it free. No revolt of its own.
                "KOR = {\r\n"
                "  capital = 1480\r\n"
                "  minimum = { 1480 1481 1482 }\r\n"
                "  extra = { 1375 1376 }\r\n"
                "  revolt = no\r\n"
                "  intrinsic_gov_type = social_conservative\r\n"
                "}\r\n"
                // Not in play: a coup in the United States has a government to put in.
                "CSA = {\r\n"
                "  revolt = no\r\n"
                "  liberate = no\r\n"
                "  regular_id = USA\r\n"
                "  intrinsic_gov_type = paternal_autocrat\r\n"
                "}\r\n");
}

}  // namespace sample
