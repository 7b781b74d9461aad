/*
 * Turns the fixed word lists for terrain, climate, continent, region and area into indexes and
 * back. Each list is a null-terminated table whose order defines the index; an unknown word gives
 * a negative index, and an index out of range gives an empty string. Regions have two tables, and
 * a view selects land, sea or both joined under one numbering, with the sea entries after the land
 * ones. A region index therefore only has a meaning together with the view it came from. The
 * tables are constant, so the functions share no changing state and can be called in any order.
 */
#include "WorldVocabulary.h"

#include "NameTables.h"

namespace {

// Ocean has to stay at 0: TerrainIsSea tests for that index, TerrainGetNames skips that entry for
// land, and TWorld::IsLand accepts 1 to 9, here Clear to Urban. A terrain added at the end would
// need that range widened as well as kTerrainCount raised.
const char* const kTerrainNames[] = {
    "Ocean", "Clear", "Desert", "Plains", "Marsh", "Forest", "Jungle", "Hills", "Mountain", "Urban", nullptr,
};

// The dash is a real entry, so looking it up gives 0 and not the negative result of an unknown
// word. Climate words proper start at 1; Temperate, for example, is 5.
const char* const kClimateNames[] = {
    "-", "Arctic", "Subarctic", "Arid", "Muddy", "Temperate", "Mediterranean", "Subtropical", "Tropical", nullptr,
};

// Land masses, oceans and Lake share this one numbering. Lake is 9 here but 1 in the sea region
// table, so an index must never be carried from one vocabulary to another.
const char* const kContinentNames[] = {
    "-", "Europe", "Asia", "North America", "South America", "Africa", "Atlantic Ocean", "Pacific Ocean",
    "Indian Ocean", "Lake", nullptr,
};

// These indexes are the same in the land view and the joined view, because the joined numbering
// starts with this table. Adding a name here moves every sea region up by one in the joined view.
const char* const kLandRegionNames[] = {
    "-", "Afghanistan", "Alaska", "Algeria", "Amazonas", "American Pacific", "Anatolia", "Andes",
    "Asian Pacific", "Australia", "Austria", "Balkan", "Baltic States", "Belarus", "Benelux",
    "Bismarck Archipelago", "Brazil", "Brazilian Highlands", "Canada", "Caribbean", "Central Africa",
    "Central America", "Central Asia", "China", "Czechoslovakia", "Denmark", "Diego Garcia Island",
    "East Africa", "Eastern Canada", "Egypt", "England", "Ethiopia", "Far East Siberia", "Finland", "France",
    "Germany", "Gran Chaco", "Grand Colombia", "Greenland", "Horn of Africa", "Hungary", "Iceland", "India",
    "Indochine", "Indonesia", "Ireland", "Irkutsk", "Italy", "Japan", "Kaukasus", "Kazakstan", "Korea",
    "Krasnoyarsk", "Libya", "Madagascar", "Magadan", "Mexico", "Middle East", "Midwest US", "Morocco",
    "New Guinea", "North Solomon Islands", "Northeast US", "Northern Canada", "Northern Permafrost",
    "Northwest US", "Norway", "Novosibirsk", "Patagonia", "Persia", "Philippines", "Poland", "Portugal",
    "Rio de la Plata", "Romania", "Russia", "Sahara", "Scotland", "South Africa", "South Solomon Islands",
    "Southcentral US", "Southeast US", "Southwest Africa", "Southwest US", "Spain", "Sudan", "Sweden",
    "Switzerland", "Tomsk", "Tunisia", "Ukraine", "Urals", "West Africa", "Western Canada",
    "White Sea Tundra", nullptr,
};

// The dash must remain the first entry, since the joined view steps over exactly one name to avoid
// listing it twice. Spelling is part of the key: this table has Carribean and the land table
// Caribbean, and they are separate entries.
const char* const kSeaRegionNames[] = {
    "-", "Lake", "Arabian Sea", "Baltic Sea", "Bay of Bengal", "Bering Sea", "Bismarck Sea", "Black Sea",
    "Brazilian Coast", "Canadian Arctic", "Cape of Good Hope", "Carribean", "Celtic Sea",
    "Central Mediterranean", "Central Mid-Atlantic Ridge", "Central Pacific Ocean", "Coast of Madagascar",
    "Coral Sea", "East China Sea", "East Indian Ocean", "East Pacific Ocean", "Eastern Atlantic",
    "Eastern Mediterranean", "Eastern Seaboard", "Grand Banks Shelf", "Great Australian Bight",
    "Home Islands", "Iberian West Coast", "Ice Sea", "Java Sea", "Mexican Gulf", "Mozambique Channel",
    "Moluccas", "North Atlantic", "North Pacific Ocean", "North Sea", "Northeast Atlantic",
    "Northwest Atlantic", "Pacific-Antarctic Ridge", "Philippine Sea", "Sargassos", "Sea of Okhotsk",
    "South China Sea", "South Indian Ocean", "South Pacific Ocean", "Southcentral Atlantic",
    "Southeast Atlantic Ocean", "Southeast Pacific Ocean", "Southwest Atlantic Ocean", "Tasman Sea",
    "West Coast of North America", "West Coast of South America", "West Indian Ocean", "Western Ice Sea",
    "Western Mediterranean", nullptr,
};

// Land and sea areas are mixed in one list, such as Adelaide next to Adriatic Sea, so an area's
// index does not tell which kind it is. Underscores, as in Alpes_Provence, belong to the name and
// must be present in a word that is looked up.
const char* const kAreaNames[] = {
    "-", "Adelaide", "Adriatic Sea", "Aegean Sea", "Afghanistan", "Agats", "Alabama", "Alaska",
    "Alaskan Archipelago", "Albania", "Alberta", "Aleutians", "Algerian Coast", "Alice Springs",
    "Alpes_Provence", "Amur", "Anatolian North Coast", "Anatolian South Coast", "Angola Plain",
    "Angolan Coast", "Angolan Plains", "Anhui", "Antilles", "Appennine Ridge", "Aquitaine", "Arabian Desert",
    "Arafura Sea", "Arctic Ocean", "Argentine Plain", "Arizona", "Arkansas", "Arkhangelsk",
    "Armenia_Azerbaijan", "Ascension Fracture Zone", "Astrakhan", "Asuncion", "Atlantic-Indian Ridge",
    "Attica", "Austria", "Azores", "Babo", "Baden_Wurttemberg", "Bahamas Islands", "Baleares", "Banda Sea",
    "Barents Sea", "Bavaria", "Bay of Biscay", "Bechuanaland", "Bengal", "Bengazi", "Bermuda",
    "Bermuda Triangle", "Bessarabia", "Black Sea", "Bohemia", "Bombay", "Bonin", "Bosnia", "Bosporus",
    "Bothnian Bay", "Bougainville", "Bourgogne_Champagne", "Brandenburg", "Brasilia", "Brest Litovsk",
    "Brisbane", "British Columbia", "Brittany", "Bulgaria", "Burma", "Cairns", "California",
    "Cameroonian Jungle", "Canadian Maritimes", "Canarias", "Cantabric Chain", "Cap St Vincent", "Cap Verde",
    "Cap Verde Islands", "Cape", "Cape Finisterre", "Caracas", "Carolines", "Carolinese", "Catalonia",
    "Celebes", "Celebes Sea", "Central Africa Desert", "Central Africa Plains", "Central Atlantic",
    "Central Carribean", "Central Finland", "Central Italy", "Central Mid-Atlantic Ridge", "Central Northsea",
    "Central Norway", "Central Philippine Sea", "Central Rainforests", "Central Serbia", "Central Solomons",
    "Central Spain", "Central Turkey", "Ceylon", "Chahar", "Chihuahua", "Chile", "Chilean Archipelago",
    "Coast of Africa", "Coast of Angola-Namibia", "Coast of Argentina", "Coast of Bissao", "Coast of Brazil",
    "Coast of Brunei", "Coast of Ceylon", "Coast of Guyana", "Coast of Indochina", "Coast of Japan",
    "Coast of Kamchatka", "Coast of New Guinea", "Coast of Recife", "Coast of South Africa",
    "Coast of Uruguay", "Colorado", "Connecticut_Rhode Island", "Continental Spain", "Costa del Sol",
    "Croatia", "Cuba", "Danakil Plateau", "Darwin", "Deccar", "Delhi", "Delta", "Denmark", "Denmark Strait",
    "Diego Garcia Island", "Dnepropretovsk", "East Andalucia", "East Atlas", "East Bay of Bengal",
    "East Bengal", "East Bering Sea", "East Coral Sea", "East Cost of New Zealand", "East England",
    "East Great Australian Bight", "East Gulf of Mexico", "East Java", "East Mariana Basin", "East North Sea",
    "East Persia", "East Prussia", "East Sea of Okhotsk", "East Serbia", "Eastern Anatolia", "Eastern Ghat",
    "Eastern Hungary", "Egyptian Coast", "Eire", "El Alamein", "El Rif", "English Channel", "Espirtu Santo",
    "Estonia", "Ethiopian Highland", "Faroes Gap", "Fiji", "Fiji Basin", "Flanders", "Flores Sea",
    "Flores_Timor", "Florida", "Florida Strait", "Fujian", "Gabes", "Gansu", "Georgia", "Georgien",
    "Gilberts", "Goetaland", "Gold Coast", "Grand Banks", "Greek Island", "Greenland", "Greenland Coast",
    "Grodno", "Guadalcanal", "Guangdong", "Guangxi", "Guayana", "Guiana Basin", "Guinean Coast", "Guizhou",
    "Gulf of Alaska", "Gulf of Guinea", "Gulf of Lyon", "Gulf of Siam", "Hannover_Magdeburg", "Hawaii",
    "Hawaiian Rise", "Hebei", "Hedjaz", "Heilongjiang", "Henan", "Hessen", "Himalayas", "Hispaniola",
    "Hokkaido", "Holstein_Mecklemburg", "Honshu", "Horn of Africa", "Hubei", "Hudson Bay", "Hunan", "Iceland",
    "Idaho", "Illinois", "Indiana", "Indochine", "Interior Algeria", "Interior Libya", "Iowa", "Iquitos",
    "Iraq", "Irish Sea", "Irish West Coast", "Irkutsk", "Ivory Coast", "Java Ridge", "Java Trench", "Jiangsu",
    "Jiangxi", "Jilin", "Johnson Island", "Kamchatka", "Kansas", "Karelia", "Kassarine", "Kattegat",
    "Kazakstan", "Kazan", "Kentucky", "Kenya", "Khabarovsk", "Kharkov", "Kiev", "Kirgiz Steppe",
    "Kirgizistan", "Kirov", "Kongolese Jungle", "Kostroma", "Kra Peninsula", "Krakow", "Krasnodar", "Krim",
    "Kurdufan", "Kursk", "Kuybyshev", "Kyushu_Shikoku", "La Paz", "La Plata", "Lae", "Lake", "Lapland",
    "Latvia", "Lebanon_Syria", "Leningrad", "Levant", "Leyte Island Group", "Liaoning", "Ligurian Islands",
    "Lima", "Limousin_Auvergne", "Line Islands", "Lithuania", "Loire", "Lorraine_Alsace", "Louisiana",
    "Lower Argentine", "Lower California", "Luzon", "Luzon Strait", "Lvov", "Madagascar", "Magadan",
    "Magdalena", "Maghreb Coast", "Maine", "Malacca Strait", "Malacka", "Malian Desert", "Malian Valleys",
    "Manaus", "Manitoba", "Maracaibo", "Marcus_Wake", "Mariana Trench", "Marshalls", "Maryland_Delaware",
    "Mascarene Plateau", "Massachussets", "Mato Grosso", "Mauretania", "Melbourne", "Melkosopotjnik", "Memel",
    "Mexico City", "Michigan", "Mid-Indian Ridge", "Mid-Pacific Mountains", "Midway", "Mindanao", "Minnesota",
    "Minsk", "Mississippi", "Missouri", "Mocambique", "Molucca Sea", "Molucks", "Mongolia", "Montana",
    "Morocco", "Moscow", "Nagpur", "Nambia", "Nauru", "Nebraska", "Nedre Norrland", "Netherlands", "Nevada",
    "New Brunswick", "New Foundland", "New Hampshire", "New Jersey", "New Mexico", "New York", "New Zealand",
    "Niassa", "Nicaragua", "Niger", "Nile Valley", "Ninetyeast Ridge", "Nizhnij Novgorod", "Normandy",
    "North Arabian Sea", "North Atlantic", "North Bismarck Archipelago", "North Bismarck Sea", "North Borneo",
    "North Burma", "North Carolina", "North Dakota", "North East Pacific Ocean", "North England",
    "North Ethiopia", "North Gilberts", "North Ireland", "North Italy", "North Krasnoyarsk", "North Marianes",
    "North Mozambique Channel", "North New Hebrides", "North Nigeria", "North Northeast Pacific Basin",
    "North Persia", "North Rhodesia", "North Romania", "North Scotland", "North Southeast Pacific Ocean",
    "North Tasman Sea", "Northeast Coast of Madagascar", "Northern Baltic", "Northern Norway",
    "Northern Sea of Labrador", "Northwest Pacific Basin", "Northwest Territories", "Norwegian Sea",
    "Nova Scotia", "Novgorod", "Novosibirsk", "Nubian Desert", "Odessa", "Oesterbotten", "Oestra Svealand",
    "Oevre Norrland", "Ohio", "Oklahoma", "Omsk", "Ontario", "Oran", "Oregon", "Orissa", "Pakistan",
    "Palawan_Mindoro", "Palestine", "Panaman Ridge", "Paris", "Pas de Calais", "Pennsylvania", "Penza",
    "Perm", "Pernambuco Plain", "Persian Gulf", "Persian Gulf Coast", "Perth", "Philipine Trench", "Phoenix",
    "Polotsk", "Polynesia", "Port Moresby", "Portugal", "Portugese Coast", "Poznan", "Primorski", "Pskov",
    "Pyongyang", "Pyrenees_Languedoc", "Qattara", "Qinghai", "Quebec", "Quito", "Rabaul", "Rajastan",
    "Red Sea", "Red Sea Coast", "Rehe", "Rio de Janeiro", "Rio de Oro", "Rogachev", "Rostov", "Ryazan",
    "Ryukyus", "Ryukyusland", "Sachsen", "Sakhalin_Kuriles", "Samoa", "Sao Paulo", "Saransk", "Sarmi",
    "Saskatchewan", "Sea of Japan", "Senegambia", "Senjavin", "Seoul", "Shaanxi", "Shaba", "Shandong",
    "Shanxi", "Siam", "Sichuan", "Sicilian Gap", "Sidi Barrani", "Sirte", "Slave Coast", "Slovakia",
    "Smolensk", "Solomon Sea", "Somalia", "Somaliland", "South Arabian Sea", "South Bismarck Sea",
    "South Borneo", "South Carolina", "South Dakota", "South East Pacific Ocean", "South Ethiopia",
    "South Finland", "South Gilberts", "South Italy", "South Krasnoyarsk", "South Mozambique Channel",
    "South New Hebrides", "South Nigeria", "South Persia", "South Rhodesia", "South Romania",
    "South Scotland", "South Sea of Okhotsk", "South Southeast Pacific Ocean", "South Tasman Sea",
    "South-Central Mid-Atlantic Ridge", "Southcentral Norway", "Southeast Coast of Madagascar",
    "Southeast Indian Ocean", "Southeast Northsea", "Southeast Pacific Basin", "Southern Baltic",
    "Southern Norway", "Southern Sea of Labrador", "Southwest Indian Ocean", "Southwest Pacific Basin",
    "Spratly Sea", "St.Helena", "Stalingrad", "Suez Channel Area", "Suiyuan_Ningxia", "Sulu Sea", "Sumatra",
    "Sunda Islands", "Sverdlovsk", "Switzerland", "Sydney", "Tadzjikistan", "Taiwan", "Taiwan Strait",
    "Tajmyr_Evenk", "Tambov", "Tanganyika", "Tennessee", "Texas", "The Azores", "The Falklands",
    "The Hebreides", "The Seamounts", "Thrace", "Tibet", "Tierra del Fuego", "Timor Sea", "Tobruk", "Tohoku",
    "Tomsk", "Transjordan", "Transnistria", "Transvaal_Natal", "Transylvania", "Tripoli", "Tunis",
    "Turkestan", "Turkmenistan", "Tyrrhenian Sea", "Tyumen", "Ufa", "Uganda", "Upper Argentine",
    "Upper Nile Valley", "US Maritimes", "Utah", "Uzbekistan", "Vaestra Svealand", "Velikiye Luki",
    "Vera Cruz", "Vermont", "Virginia", "Vladimir", "Volta", "Wallonia", "Warsaw", "Washington",
    "West Aleutians", "West Andalucia", "West Atlas", "West Bay of Bengal", "West Bering Sea",
    "West Coast of Australia", "West Coast of Central America", "West Coast of Chile", "West Coast of Mexico",
    "West Coast of Peru", "West Coast of the United States", "West Coral Sea", "West England",
    "West Great Australian Bight", "West Gulf of Mexico", "West Java", "West Northsea", "West Sea of Okhotsk",
    "West Virginia", "Western Approaches", "Western Desert", "Western Ghat", "Western Hungary", "Westphalen",
    "Windward Islands", "Wisconsin", "Wyoming", "Xikang", "Xinjiang", "Yakutsk", "Yellow Sea",
    "Yemenite Mountains", "Yucatan Strait", "Yukon", "Yunnan", "Zabaikalye", "Zhejiang", nullptr,
};

// The counts leave out the closing nullptr but include the dash where a table has one. Nothing
// ties them to the tables, so a name added or removed above needs its count changed by hand.
constexpr int kTerrainCount = 10;
constexpr int kClimateCount = 9;
constexpr int kContinentCount = 10;
constexpr int kLandRegionCount = 95;
constexpr int kSeaRegionCount = 55;
constexpr int kAreaCount = 586;

// The count is the only guard on the read. One that is too high by one would let the closing
// nullptr through, and building a std::string from a null pointer is undefined. One that is too
// low would hide the last names from index lookups, though word lookups would still find them.
std::string TokenAt(const char* const* table, int count, int index) {
  return index >= 0 && index < count ? table[index] : std::string();
}

// A region view's own value; any value that is not land or sea views all regions.
TRegion View(TRegion view) { return view == rgLand || view == rgSea ? view : rgAll; }

}  // namespace

int TerrainCount() { return kTerrainCount; }
int TerrainIndex(const char* word) { return TableIndex(kTerrainNames, word); }
int TerrainIndex(const std::string& word) { return TableIndex(kTerrainNames, word); }
std::string TerrainToken(int index) { return TokenAt(kTerrainNames, kTerrainCount, index); }
// An unknown word has a negative index and so is not sea. A false result therefore does not prove
// land; TWorld::IsLand checks the index range for that.
bool TerrainIsSea(const std::string& word) { return TerrainIndex(word) == 0; }
int TerrainGetNames(vcl::TStrings* list, bool landOnly) {
  // Starting one entry further on leaves out Ocean, and the closing nullptr still ends the walk.
  // The names added then sit one place lower than their terrain index: Clear comes first but has
  // index 1.
  return AddTableNames(landOnly ? kTerrainNames + 1 : kTerrainNames, list);
}

int ClimateCount() { return kClimateCount; }
int ClimateIndex(const char* word) { return TableIndex(kClimateNames, word); }
int ClimateIndex(const std::string& word) { return TableIndex(kClimateNames, word); }
// The nine climates take 0 to 8, so 8 gives Tropical while 9 and -1 give an empty string.
std::string ClimateToken(int index) { return TokenAt(kClimateNames, kClimateCount, index); }
int ClimateGetNames(vcl::TStrings* list) { return AddTableNames(kClimateNames, list); }

int ContinentCount() { return kContinentCount; }
int ContinentIndex(const char* word) { return TableIndex(kContinentNames, word); }
int ContinentIndex(const std::string& word) { return TableIndex(kContinentNames, word); }
std::string ContinentToken(int index) { return TokenAt(kContinentNames, kContinentCount, index); }
std::string ContinentDisplayName(int index) { return ContinentToken(index); }
// Unlike the overload that takes an index, this one never returns an empty string: a word without
// an entry is shown as the dash, the same text as entry 0.
std::string ContinentDisplayName(const std::string& word) {
  const std::string entry = TableEntry(kContinentNames, word);
  return entry.empty() ? "-" : entry;
}
int ContinentGetNames(vcl::TStrings* list) { return AddTableNames(kContinentNames, list); }

int RegionCount(TRegion view) {
  switch (View(view)) {
    case rgLand: return kLandRegionCount;
    case rgSea: return kSeaRegionCount;
    // Both tables begin with the dash, which the joined view counts once: 95 + 55 - 1 = 149,
    // giving indexes 0 to 148.
    default: return kLandRegionCount + kSeaRegionCount - 1;
  }
}

// In the joined view a sea region's index is 94 higher than in the sea view. Baltic Sea is 3 in
// the sea view and 97 in the joined one, so the result must go back to RegionToken with the same
// view.
int RegionIndex(const char* word, TRegion view) {
  switch (View(view)) {
    case rgLand: return TableIndex(kLandRegionNames, word);
    case rgSea: return TableIndex(kSeaRegionNames, word);
    default: {
      const int land = TableIndex(kLandRegionNames, word);
      // Land is tried first, so the dash gives 0 here, and a name found in both tables would
      // always resolve to the land entry.
      if (land >= 0) return land;
      // The search starts after the dash, which makes the result one less than the sea view's
      // index: Lake gives 0 and Baltic Sea 2.
      const int sea = TableIndex(kSeaRegionNames + 1, word);
      // The first sea region follows straight after the last land region: Lake becomes 95 + 0 =
      // 95, next to White Sea Tundra at 94. A miss has to be tested before adding, or -1 would
      // turn into 94, a valid land index.
      return sea >= 0 ? kLandRegionCount + sea : -1;
    }
  }
}

// Forwards to the pointer overload so that the joined numbering is worked out in one place only.
int RegionIndex(const std::string& word, TRegion view) { return RegionIndex(word.c_str(), view); }

std::string RegionToken(int index, TRegion view) {
  switch (View(view)) {
    case rgLand: return TokenAt(kLandRegionNames, kLandRegionCount, index);
    case rgSea: return TokenAt(kSeaRegionNames, kSeaRegionCount, index);
    default:
      // Negative indexes also take this branch, and TokenAt turns them into an empty string.
      if (index < kLandRegionCount) return TokenAt(kLandRegionNames, kLandRegionCount, index);
      // Reverses the joined numbering of RegionIndex; the added 1 steps over the sea table's dash.
      // Index 97 becomes 97 - 95 + 1 = 3, Baltic Sea. The last valid index, 148, becomes 54, and
      // 149 becomes 55, which TokenAt rejects.
      return TokenAt(kSeaRegionNames, kSeaRegionCount, index - kLandRegionCount + 1);
  }
}

std::string RegionDisplayName(int index, TRegion view) { return RegionToken(index, view); }

// The views differ for a word without an entry: the land and sea views return the empty string as
// it is, while the joined view replaces it with the dash. A caller that shows the text has to
// expect both.
std::string RegionDisplayName(const std::string& word, TRegion view) {
  switch (View(view)) {
    case rgLand: return TableEntry(kLandRegionNames, word);
    case rgSea: return TableEntry(kSeaRegionNames, word);
    default: {
      std::string entry = TableEntry(kLandRegionNames, word);
      // The whole sea table can be searched here, dash included, because a dash has already
      // matched in the land table and no index is worked out.
      if (entry.empty()) entry = TableEntry(kSeaRegionNames, word);
      return entry.empty() ? "-" : entry;
    }
  }
}

// The names are added in the order of RegionIndex for the same view, so in a list that was empty
// before, a name's position is its region index.
int RegionGetNames(vcl::TStrings* list, TRegion view) {
  switch (View(view)) {
    case rgLand: return AddTableNames(kLandRegionNames, list);
    case rgSea: return AddTableNames(kSeaRegionNames, list);
    default: {
      // Without a list the joined view returns 0 before touching either table; the single views
      // hand the null pointer on to AddTableNames.
      if (!list) return 0;
      const int land = AddTableNames(kLandRegionNames, list);
      // Leaving out the second dash keeps the list in step with the joined numbering: Lake lands
      // at position 95, right after the 95 land entries. Starting at the table's first entry would
      // push each sea region one place too far.
      return land + AddTableNames(kSeaRegionNames + 1, list);
    }
  }
}

int AreaCount() { return kAreaCount; }
int AreaIndex(const char* word) { return TableIndex(kAreaNames, word); }
int AreaIndex(const std::string& word) { return TableIndex(kAreaNames, word); }
// Index 0 gives the dash, so an area that is not set and an index out of range look different: the
// first reads as a dash, the second as an empty string.
std::string AreaToken(int index) { return TokenAt(kAreaNames, kAreaCount, index); }
std::string AreaDisplayName(int index) { return AreaToken(index); }
// A word without an entry comes back as the dash, so the result cannot be used to check whether an
// area exists; AreaIndex answers that with a negative value.
std::string AreaDisplayName(const std::string& word) {
  const std::string entry = TableEntry(kAreaNames, word);
  return entry.empty() ? "-" : entry;
}
int AreaGetNames(vcl::TStrings* list) { return AddTableNames(kAreaNames, list); }
