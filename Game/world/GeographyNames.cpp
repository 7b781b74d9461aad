// The fixed geography tables: the names db\province.csv files provinces under and the
// language keys shown for them. Data only, so the sample-data generator can link it alone.
#include "world/GeographyNames.h"

namespace {

// A row's position is its index, so the numbers behind the rows have to follow any change in
// order. Row 0 is the "no continent" entry: FindContinentIndex gives 0 when no name matches, and
// Name and Key fall back to it for an index out of range, so it has to stay first. The rows run
// from 0 to 6, which makes seven, and kContinentCount has to agree. One row too many fails to
// compile, but one too few compiles and leaves the last entry filled with defaults instead of a
// name and a key.
const GeographyEntry kContinents[kContinentCount] = {
    {"-", "CON_-"},  // 0
    {"North America", "CON_NAmerica"},  // 1
    {"South America", "CON_SAmerica"},  // 2
    {"Europe", "CON_Europe"},  // 3
    {"Asia", "CON_Asia"},  // 4
    {"Oceania", "CON_Oceania"},  // 5
    {"Africa", "CON_Africa"},  // 6
};

// The first string is what FindClimateIndex matches, without regard to case, and the second is the
// key that leads to the displayed text, so a change of wording for the player belongs in the
// language text and not here. The rows are not in alphabetical order. A new climate goes at the
// end: put before "Muddy", it would move that entry from 4 to 5 and shift every later one, and a
// number kept from before would then mean a different climate. Unlike the other three tables, this
// one has no province lists in Geography.h sized by its count.
const GeographyEntry kClimates[kClimateCount] = {
    {"-", "CLIMATE_-"},  // 0
    {"Arctic", "CLIMATE_ARCTIC"},  // 1
    {"Subarctic", "CLIMATE_SUBARCTIC"},  // 2
    {"Temperate", "CLIMATE_TEMPERATE"},  // 3
    {"Muddy", "CLIMATE_MUDDY"},  // 4
    {"Mediterranean", "CLIMATE_MEDITERRANEAN"},  // 5
    {"Subtropical", "CLIMATE_SUBTROPICAL"},  // 6
    {"Tropical", "CLIMATE_TROPICAL"},  // 7
    {"Arid", "CLIMATE_ARID"},  // 8
};

// Land and sea share one index range. After the "-" entry, rows 1 to 93 carry REGION_ keys, 94 is
// the lake entry and 95 to 147 carry SEAREGION_ keys, so a region added at the end lands behind
// the sea rows. Spelling is what tells entries apart: "Caribbean" is found at 19 and "Carribean"
// at 112. Were both spelled alike, the lookup would stop at 19 and no name would reach 112.
// kRegionCount also sizes RegionProvinces, RegionNeighbours and RegionColours, so these grow with
// the table.
const GeographyEntry kRegions[kRegionCount] = {
    {"-", "REG"},  // 0
    {"Afghanistan", "REGION_AFGHANISTAN"},  // 1
    {"Alaska", "REGION_ALASKA"},  // 2
    {"Algeria", "REGION_ALGERIA"},  // 3
    {"Amazonas", "REGION_AMAZONAS"},  // 4
    {"American Pacific", "REGION_AMERICAN_PACIFIC"},  // 5
    {"Anatolia", "REGION_ANATOLIA"},  // 6
    {"Andes", "REGION_ANDES"},  // 7
    {"Asian Pacific", "REGION_ASIAN_PACIFIC"},  // 8
    {"Australia", "REGION_AUSTRALIA"},  // 9
    {"Austria", "REGION_AUSTRIA"},  // 10
    {"Balkan", "REGION_BALKAN"},  // 11
    {"Baltic States", "REGION_BALTIC_STATES"},  // 12
    {"Benelux", "REGION_BENELUX"},  // 13
    {"Belarus", "REGION_BELARUS"},  // 14
    {"Bismarck Archipelago", "REGION_BISMARCK_ARCHIPELAGO"},  // 15
    {"Brazil", "REGION_BRAZIL"},  // 16
    {"Brazilian Highlands", "REGION_BRAZILIAN_HIGHLANDS"},  // 17
    {"Canada", "REGION_CANADA"},  // 18
    {"Caribbean", "REGION_CARIBBEAN"},  // 19
    {"Central Africa", "REGION_CENTRAL_AFRICA"},  // 20
    {"Central America", "REGION_CENTRAL_AMERICA"},  // 21
    {"Central Asia", "REGION_CENTRAL_ASIA"},  // 22
    {"China", "REGION_CHINA"},  // 23
    {"Czechoslovakia", "REGION_CZECHOSLOVAKIA"},  // 24
    {"Denmark", "REGION_DENMARK"},  // 25
    {"Diego Garcia Island", "REGION_DIEGO_GARCIA_ISLAND"},  // 26
    {"East Africa", "REGION_EAST_AFRICA"},  // 27
    {"Egypt", "REGION_EGYPT"},  // 28
    {"England", "REGION_ENGLAND"},  // 29
    {"Ethiopia", "REGION_ETHIOPIA"},  // 30
    {"Far East Siberia", "REGION_FAR_EAST_SIBERIA"},  // 31
    {"Finland", "REGION_FINLAND"},  // 32
    {"France", "REGION_FRANCE"},  // 33
    {"Germany", "REGION_GERMANY"},  // 34
    {"Gran Chaco", "REGION_GRAN_CHACO"},  // 35
    {"Grand Colombia", "REGION_GRAND_COLOMBIA"},  // 36
    {"Greenland", "REGION_GREENLAND"},  // 37
    {"Horn of Africa", "REGION_HORN_OF_AFRICA"},  // 38
    {"Hungary", "REGION_HUNGARY"},  // 39
    {"Iceland", "REGION_ICELAND"},  // 40
    {"India", "REGION_INDIA"},  // 41
    {"Indochine", "REGION_INDOCHINE"},  // 42
    {"Indonesia", "REGION_INDONESIA"},  // 43
    {"Ireland", "REGION_IRELAND"},  // 44
    {"Irkutsk", "REGION_IRKUTSK"},  // 45
    {"Italy", "REGION_ITALY"},  // 46
    {"Japan", "REGION_JAPAN"},  // 47
    {"Kaukasus", "REGION_KAUKASUS"},  // 48
    {"Kazakstan", "REGION_KAZAKSTAN"},  // 49
    {"Korea", "REGION_KOREA"},  // 50
    {"Krasnoyarsk", "REGION_KRASNOYARSK_"},  // 51
    {"Libya", "REGION_LIBYA"},  // 52
    {"Madagascar", "REGION_MADAGASCAR"},  // 53
    {"Mexico", "REGION_MEXICO"},  // 54
    {"Middle East", "REGION_MIDDLE_EAST"},  // 55
    {"Midwest US", "REGION_MIDWEST_US"},  // 56
    {"Morocco", "REGION_MOROCCO"},  // 57
    {"New Guinea", "REGION_NEW_GUINEA"},  // 58
    {"North Solomon Islands", "REGION_NORTH_SOLOMON_ISLANDS"},  // 59
    {"Northeast US", "REGION_NORTHEAST_US_"},  // 60
    {"Northern Permafrost", "REGION_NORTHERN_PERMAFROST"},  // 61
    {"Northwest US", "REGION_NORTHWEST_US"},  // 62
    {"Norway", "REGION_NORWAY"},  // 63
    {"Novosibirsk", "REGION_NOVOSIBIRSK"},  // 64
    {"Patagonia", "REGION_PATAGONIA"},  // 65
    {"Persia", "REGION_PERSIA"},  // 66
    {"Philippines", "REGION_PHILIPPINES"},  // 67
    {"Poland", "REGION_POLAND"},  // 68
    {"Portugal", "REGION_PORTUGAL"},  // 69
    {"Rio de la Plata", "REGION_RIO_DE_LA_PLATA"},  // 70
    {"Romania", "REGION_ROMANIA"},  // 71
    {"Russia", "REGION_RUSSIA"},  // 72
    {"Sahara", "REGION_SAHARA"},  // 73
    {"Scotland", "REGION_SCOTLAND"},  // 74
    {"South Africa", "REGION_SOUTH_AFRICA"},  // 75
    {"South Solomon Islands", "REGION_SOUTH_SOLOMON_ISLANDS"},  // 76
    {"Southcentral US", "REGION_SOUTHCENTRAL_US"},  // 77
    {"Southeast US", "REGION_SOUTHEAST_US"},  // 78
    {"Southwest Africa", "REGION_SOUTHWEST_AFRICA"},  // 79
    {"Southwest US", "REGION_SOUTHWEST_US"},  // 80
    {"Spain", "REGION_SPAIN"},  // 81
    {"Sudan", "REGION_SUDAN"},  // 82
    {"Sweden", "REGION_SWEDEN"},  // 83
    {"Switzerland", "REGION_SWITZERLAND"},  // 84
    {"Tomsk", "REGION_TOMSK"},  // 85
    {"Tunisia", "REGION_TUNISIA"},  // 86
    {"Ukraine", "REGION_UKRAINE"},  // 87
    {"Urals", "REGION_URALS"},  // 88
    {"West Africa", "REGION_WEST_AFRICA"},  // 89
    {"White Sea Tundra", "REGION_WHITE_SEA_TUNDRA"},  // 90
    {"Eastern Canada", "REGION_EASTERN_CANADA"},  // 91
    {"Western Canada", "REGION_WESTERN_CANADA"},  // 92
    {"Northern Canada", "REGION_NORTHERN_CANADA"},  // 93
    {"Lake", "REG_Lake"},  // 94
    {"Black Sea", "SEAREGION_BLACK_SEA"},  // 95
    {"Baltic Sea", "SEAREGION_BALTIC_SEA"},  // 96
    {"Western Mediterranean", "SEAREGION_WESTERN_MEDITERRANEAN"},  // 97
    {"Central Mediterranean", "SEAREGION_CENTRAL_MEDITERRANEAN"},  // 98
    {"Eastern Mediterranean", "SEAREGION_EASTERN_MEDITERRANEAN"},  // 99
    {"South China Sea", "SEAREGION_SOUTH_CHINA_SEA"},  // 100
    {"Philippine Sea", "SEAREGION_PHILIPPINE_SEA"},  // 101
    {"Moluccas", "SEAREGION_MOLUCCAS"},  // 102
    {"Java Sea", "SEAREGION_JAVA_SEA"},  // 103
    {"Coral Sea", "SEAREGION_CORAL_SEA"},  // 104
    {"East China Sea", "SEAREGION_EAST_CHINA_SEA"},  // 105
    {"North Sea", "SEAREGION_NORTH_SEA"},  // 106
    {"Northeast Atlantic", "SEAREGION_NORTHEAST_ATLANTIC"},  // 107
    {"North Atlatic", "SEAREGION_NORTH_ATLANTIC"},  // 108
    {"Northwest Atlantic", "SEAREGION_NORTHWEST_ATLANTIC"},  // 109
    {"Ice Sea", "SEAREGION_ICE_SEA"},  // 110
    {"Tasman Sea", "SEAREGION_TASMAN_SEA"},  // 111
    {"Carribean", "SEAREGION_CARRIBEAN"},  // 112
    {"Great Australian Bight", "SEAREGION_GREAT_AUSTRALIAN_BIGHT"},  // 113
    {"Sargassos", "SEAREGION_SARGASSOS"},  // 114
    {"Mexican Gulf", "SEAREGION_MEXICAN_GULF"},  // 115
    {"Canadian Arctic", "SEAREGION_CANADIAN_ARCTIC"},  // 116
    {"Grand Banks Shelf", "SEAREGION_GRAND_BANKS_SHELF"},  // 117
    {"Eastern Seaboard", "SEAREGION_EASTERN_SEABOARD"},  // 118
    {"Central Mid-Atlantic Ridge", "SEAREGION_CENTRAL_MID_ATLANTIC_RIDGE"},  // 119
    {"Bismarck Sea", "SEAREGION_BISMARCK_SEA"},  // 120
    {"Bay of Bengal", "SEAREGION_BAY_OF_BENGAL"},  // 121
    {"Bering Sea", "SEAREGION_BERING_SEA"},  // 122
    {"Central Pacific Ocean", "SEAREGION_CENTRAL_PACIFIC_OCEAN"},  // 123
    {"East Indian Ocean", "SEAREGION_EAST_INDIAN_OCEAN"},  // 124
    {"Home Islands", "SEAREGION_HOME_ISLANDS"},  // 125
    {"North Pacific Ocean", "SEAREGION_NORTH_PACIFIC_OCEAN"},  // 126
    {"Sea of Okhotsk", "SEAREGION_SEA_OF_OKHOTSK"},  // 127
    {"West Coast of North America", "SEAREGION_WEST_COAST_OF_NORTH_AMERICA"},  // 128
    {"Arabian Sea", "SEAREGION_ARABIAN_SEA"},  // 129
    {"Cape of Good Hope", "SEAREGION_CAPE_OF_GOOD_HOPE"},  // 130
    {"Coast of Madagascar", "SEAREGION_COAST_OF_MADAGASCAR"},  // 131
    {"East Pacific Ocean", "SEAREGION_EAST_PACIFIC_OCEAN"},  // 132
    {"Mozambique Channel", "SEAREGION_MOZAMBIQUE_CHANNEL"},  // 133
    {"South Pacific Ocean", "SEAREGION_SOUTH_PACIFIC_OCEAN"},  // 134
    {"South Indian Ocean", "SEAREGION_SOUTH_INDIAN_OCEAN"},  // 135
    {"West Indian Ocean", "SEAREGION_WEST_INDIAN_OCEAN"},  // 136
    {"Pacific-Antarctic Ridge", "SEAREGION_PACIFIC_ANTARCTIC_RIDGE"},  // 137
    {"Southeast Pacific Ocean", "SEAREGION_SOUTHEAST_PACIFIC_OCEAN"},  // 138
    {"West Coast of South America", "SEAREGION_WEST_COAST_OF_SOUTH_AMERICA"},  // 139
    {"Southeast Atlantic Ocean", "SEAREGION_SOUTHEAST_ATLANTIC_OCEAN"},  // 140
    {"Southwest Atlantic Ocean", "SEAREGION_SOUTHWEST_ATLANTIC_OCEAN"},  // 141
    {"Western Ice Sea", "SEAREGION_WESTERN_ICE_SEA"},  // 142
    {"Brazilian Coast", "SEAREGION_BRAZILIAN_COAST"},  // 143
    {"Southcentral Atlantic", "SEAREGION_SOUTHCENTRAL_ATLANTIC"},  // 144
    {"Eastern Atlantic", "SEAREGION_EASTERN_ATLANTIC"},  // 145
    {"Celtic Sea", "SEAREGION_CELTIC_SEA"},  // 146
    {"Iberian West Coast", "SEAREGION_IBERIAN_WEST_COAST"},  // 147
};

// Row 441 is the lake entry and the sea areas follow it from 442 to 592. The order is only partly
// alphabetical ("Ryukyusland" at 428 comes after "Zhejiang"), so a binary search by name would
// miss entries. Names and keys are independent: "Georgia" at 114 and "Georgien" at 115 are
// separate areas to the lookup but share AREA_GEORGIA and so show the same text, and rows 516 to
// 524 have keys without the AREA_ prefix. A key therefore has to be read from its row, not built
// from the name. Colours are assigned in index order, so reordering rows can also change the map
// colours.
const GeographyEntry kAreas[kAreaCount] = {
    {"-", "AREA_-"},  // 0
    {"Adelaide", "AREA_ADELAIDE"},  // 1
    {"Afghanistan", "AREA_AFGHANISTAN"},  // 2
    {"Agats", "AREA_AGATS"},  // 3
    {"Alabama", "AREA_ALABAMA"},  // 4
    {"Alaska", "AREA_ALASKA"},  // 5
    {"Alaskan Archipelago", "AREA_ALASKAN_ARCHIPELAGO"},  // 6
    {"Albania", "AREA_ALBANIA"},  // 7
    {"Alberta", "AREA_ALBERTA"},  // 8
    {"Alice Springs", "AREA_ALICE_SPRINGS"},  // 9
    {"Alpes_Provence", "AREA_ALPES_PROVENCE"},  // 10
    {"Amur", "AREA_AMUR"},  // 11
    {"Anatolian North Coast", "AREA_ANATOLIAN_NORTH_COAST"},  // 12
    {"Anatolian South Coast", "AREA_ANATOLIAN_SOUTH_COAST"},  // 13
    {"Angolan Coast", "AREA_ANGOLAN_COAST"},  // 14
    {"Angolan Plains", "AREA_ANGOLAN_PLAINS"},  // 15
    {"Anhui", "AREA_ANHUI"},  // 16
    {"Antilles", "AREA_ANTILLES"},  // 17
    {"Appennine Ridge", "AREA_APPENNINE_RIDGE"},  // 18
    {"Aquitaine", "AREA_AQUITAINE"},  // 19
    {"Arabian Desert", "AREA_ARABIAN_DESERT"},  // 20
    {"Arizona", "AREA_ARIZONA"},  // 21
    {"Arkansas", "AREA_ARKANSAS"},  // 22
    {"Arkhangelsk", "AREA_ARKHANGELSK"},  // 23
    {"Armenia_Azerbaijan", "AREA_ARMENIA_AZERBAIJAN"},  // 24
    {"Astrakhan", "AREA_ASTRAKHAN"},  // 25
    {"Asuncion", "AREA_ASUNCION"},  // 26
    {"Attica", "AREA_ATTICA"},  // 27
    {"Austria", "AREA_AUSTRIA"},  // 28
    {"Babo", "AREA_BABO"},  // 29
    {"Baden_Wurttemberg", "AREA_BADEN_WURTTEMBERG"},  // 30
    {"Bahamas Islands", "AREA_BAHAMAS_ISLANDS"},  // 31
    {"Baleares", "AREA_BALEARES"},  // 32
    {"Bavaria", "AREA_BAVARIA"},  // 33
    {"Bechuanaland", "AREA_BECHUANALAND"},  // 34
    {"Bengal", "AREA_BENGAL"},  // 35
    {"Bengazi", "AREA_BENGAZI"},  // 36
    {"Bermuda", "AREA_BERMUDA"},  // 37
    {"Bessarabia", "AREA_BESSARABIA"},  // 38
    {"Bohemia", "AREA_BOHEMIA"},  // 39
    {"Bombay", "AREA_BOMBAY"},  // 40
    {"Bonin", "AREA_BONIN"},  // 41
    {"Bosnia", "AREA_BOSNIA"},  // 42
    {"Bosporus", "AREA_BOSPORUS"},  // 43
    {"Bougainville", "AREA_BOUGAINVILLE"},  // 44
    {"Bourgogne_Champagne", "AREA_BOURGOGNE_CHAMPAGNE"},  // 45
    {"Brandenburg", "AREA_BRANDENBURG"},  // 46
    {"Brasilia", "AREA_BRASILIA"},  // 47
    {"Brest Litovsk", "AREA_BREST_LITOVSK"},  // 48
    {"Brisbane", "AREA_BRISBANE"},  // 49
    {"British Columbia", "AREA_BRITISH_COLUMBIA"},  // 50
    {"Brittany", "AREA_BRITTANY"},  // 51
    {"Bulgaria", "AREA_BULGARIA"},  // 52
    {"Burma", "AREA_BURMA"},  // 53
    {"Cairns", "AREA_CAIRNS"},  // 54
    {"California", "AREA_CALIFORNIA"},  // 55
    {"Cameroonian Jungle", "AREA_CAMEROONIAN_JUNGLE"},  // 56
    {"Canarias", "AREA_CANARIAS"},  // 57
    {"Cantabric Chain", "AREA_CANTABRIC_CHAIN"},  // 58
    {"Cap Verde Islands", "AREA_CAP_VERDE_ISLANDS"},  // 59
    {"Cape", "AREA_CAPE"},  // 60
    {"Caracas", "AREA_CARACAS"},  // 61
    {"Carolinese", "AREA_CAROLINESE"},  // 62
    {"Catalonia", "AREA_CATALONIA"},  // 63
    {"Celebes", "AREA_CELEBES"},  // 64
    {"Central Africa Desert", "AREA_CENTRAL_AFRICA_DESERT"},  // 65
    {"Central Africa Plains", "AREA_CENTRAL_AFRICA_PLAINS"},  // 66
    {"Central Finland", "AREA_CENTRAL_FINLAND"},  // 67
    {"Central Italy", "AREA_CENTRAL_ITALY"},  // 68
    {"Central Norway", "AREA_CENTRAL_NORWAY"},  // 69
    {"Central Rainforests", "AREA_CENTRAL_RAINFORESTS"},  // 70
    {"Central Serbia", "AREA_CENTRAL_SERBIA"},  // 71
    {"Central Spain", "AREA_CENTRAL_SPAIN"},  // 72
    {"Central Turkey", "AREA_CENTRAL_TURKEY"},  // 73
    {"Chahar", "AREA_CHAHAR"},  // 74
    {"Chihuahua", "AREA_CHIHUAHUA"},  // 75
    {"Chile", "AREA_CHILE"},  // 76
    {"Chilean Archipelago", "AREA_CHILEAN_ARCHIPELAGO"},  // 77
    {"Colorado", "AREA_COLORADO"},  // 78
    {"Connecticut_Rhode Island", "AREA_CONNECTICUT_RHODE_ISLAND"},  // 79
    {"Continental Spain", "AREA_CONTINENTAL_SPAIN"},  // 80
    {"Croatia", "AREA_CROATIA"},  // 81
    {"Cuba", "AREA_CUBA"},  // 82
    {"Danakil Plateau", "AREA_DANAKIL_PLATEAU"},  // 83
    {"Darwin", "AREA_DARWIN"},  // 84
    {"Deccar", "AREA_DECCAR"},  // 85
    {"Delhi", "AREA_DELHI"},  // 86
    {"Delta", "AREA_DELTA"},  // 87
    {"Denmark", "AREA_DENMARK"},  // 88
    {"Diego Garcia Island", "AREA_DIEGO_GARCIA_ISLAND"},  // 89
    {"Dnepropretovsk", "AREA_DNEPROPRETOVSK"},  // 90
    {"East Andalucia", "AREA_EAST_ANDALUCIA"},  // 91
    {"East Atlas", "AREA_EAST_ATLAS"},  // 92
    {"East England", "AREA_EAST_ENGLAND"},  // 93
    {"East Java", "AREA_EAST_JAVA"},  // 94
    {"East Persia", "AREA_EAST_PERSIA"},  // 95
    {"East Prussia", "AREA_EAST_PRUSSIA"},  // 96
    {"East Serbia", "AREA_EAST_SERBIA"},  // 97
    {"Eastern Anatolia", "AREA_EASTERN_ANATOLIA"},  // 98
    {"Eastern Ghat", "AREA_EASTERN_GHAT"},  // 99
    {"Eastern Hungary", "AREA_EASTERN_HUNGARY"},  // 100
    {"Eire", "AREA_EIRE"},  // 101
    {"El Alamein", "AREA_EL_ALAMEIN"},  // 102
    {"El Rif", "AREA_EL_RIF"},  // 103
    {"Espirtu Santo", "AREA_ESPIRTU_SANTO"},  // 104
    {"Estonia", "AREA_ESTONIA"},  // 105
    {"Ethiopian Highland", "AREA_ETHIOPIAN_HIGHLAND"},  // 106
    {"Fiji", "AREA_FIJI"},  // 107
    {"Flanders", "AREA_FLANDERS"},  // 108
    {"Flores_Timor", "AREA_FLORES_TIMOR"},  // 109
    {"Florida", "AREA_FLORIDA"},  // 110
    {"Fujian", "AREA_FUJIAN"},  // 111
    {"Gabes", "AREA_GABES"},  // 112
    {"Gansu", "AREA_GANSU"},  // 113
    {"Georgia", "AREA_GEORGIA"},  // 114
    {"Georgien", "AREA_GEORGIA"},  // 115
    {"Goetaland", "AREA_GOETALAND"},  // 116
    {"Gold Coast", "AREA_GOLD_COAST"},  // 117
    {"Greek Island", "AREA_GREEK_ISLAND"},  // 118
    {"Grodno", "AREA_GRODNO"},  // 119
    {"Guadalcanal", "AREA_GUADALCANAL"},  // 120
    {"Guangdong", "AREA_GUANGDONG"},  // 121
    {"Guangxi", "AREA_GUANGXI"},  // 122
    {"Guayana", "AREA_GUAYANA"},  // 123
    {"Guinean Coast", "AREA_GUINEAN_COAST"},  // 124
    {"Guizhou", "AREA_GUIZHOU"},  // 125
    {"Hannover_Magdeburg", "AREA_HANNOVER_MAGDEBURG"},  // 126
    {"Hawaii", "AREA_HAWAII"},  // 127
    {"Hebei", "AREA_HEBEI"},  // 128
    {"Hedjaz", "AREA_HEDJAZ"},  // 129
    {"Heilongjiang", "AREA_HEILONGJIANG"},  // 130
    {"Henan", "AREA_HENAN"},  // 131
    {"Hessen", "AREA_HESSEN"},  // 132
    {"Himalayas", "AREA_HIMALAYAS"},  // 133
    {"Hispaniola", "AREA_HISPANIOLA"},  // 134
    {"Holstein_Mecklemburg", "AREA_HOLSTEIN_MECKLEMBURG"},  // 135
    {"Honshu", "AREA_HONSHU"},  // 136
    {"Hubei", "AREA_HUBEI"},  // 137
    {"Hunan", "AREA_HUNAN"},  // 138
    {"Iceland", "AREA_ICELAND"},  // 139
    {"Idaho", "AREA_IDAHO"},  // 140
    {"Illinois", "AREA_ILLINOIS"},  // 141
    {"Indiana", "AREA_INDIANA"},  // 142
    {"Indochine", "AREA_INDOCHINE"},  // 143
    {"Interior Algeria", "AREA_INTERIOR_ALGERIA"},  // 144
    {"Interior Libya", "AREA_INTERIOR_LIBYA"},  // 145
    {"Iowa", "AREA_IOWA"},  // 146
    {"Iquitos", "AREA_IQUITOS"},  // 147
    {"Iraq", "AREA_IRAQ"},  // 148
    {"Irkutsk", "AREA_IRKUTSK"},  // 149
    {"Ivory Coast", "AREA_IVORY_COAST"},  // 150
    {"Jiangsu", "AREA_JIANGSU"},  // 151
    {"Jiangxi", "AREA_JIANGXI"},  // 152
    {"Jilin", "AREA_JILIN"},  // 153
    {"Johnson Island", "AREA_JOHNSON_ISLAND"},  // 154
    {"Kamchatka", "AREA_KAMCHATKA"},  // 155
    {"Kansas", "AREA_KANSAS"},  // 156
    {"Karelia", "AREA_KARELIA"},  // 157
    {"Kassarine", "AREA_KASSARINE"},  // 158
    {"Kazakstan", "AREA_KAZAKSTAN"},  // 159
    {"Kazan", "AREA_KAZAN"},  // 160
    {"Kentucky", "AREA_KENTUCKY"},  // 161
    {"Kenya", "AREA_KENYA"},  // 162
    {"Khabarovsk", "AREA_KHABAROVSK"},  // 163
    {"Kharkov", "AREA_KHARKOV"},  // 164
    {"Kiev", "AREA_KIEV"},  // 165
    {"Kirgiz Steppe", "AREA_KIRGIZ_STEPPE"},  // 166
    {"Kirgizistan", "AREA_KIRGIZISTAN"},  // 167
    {"Kirov", "AREA_KIROV"},  // 168
    {"Kongolese Jungle", "AREA_KONGOLESE_JUNGLE"},  // 169
    {"Kostroma", "AREA_KOSTROMA"},  // 170
    {"Krakow", "AREA_KRAKOW"},  // 171
    {"Krasnodar", "AREA_KRASNODAR"},  // 172
    {"Krim", "AREA_KRIM"},  // 173
    {"Kurdufan", "AREA_KURDUFAN"},  // 174
    {"Kursk", "AREA_KURSK"},  // 175
    {"Kuybyshev", "AREA_KUYBYSHEV"},  // 176
    {"Kyushu_Shikoku", "AREA_KYUSHU_SHIKOKU"},  // 177
    {"La Paz", "AREA_LA_PAZ"},  // 178
    {"La Plata", "AREA_LA_PLATA"},  // 179
    {"Lae", "AREA_LAE"},  // 180
    {"Lakes", "AREA_LAKES"},  // 181
    {"Lapland", "AREA_LAPLAND"},  // 182
    {"Latvia", "AREA_LATVIA"},  // 183
    {"Lebanon_Syria", "AREA_LEBANON_SYRIA"},  // 184
    {"Leningrad", "AREA_LENINGRAD"},  // 185
    {"Levant", "AREA_LEVANT"},  // 186
    {"Leyte Island Group", "AREA_LEYTE_ISLAND_GROUP"},  // 187
    {"Liaoning", "AREA_LIAONING"},  // 188
    {"Ligurian Islands", "AREA_LIGURIAN_ISLANDS"},  // 189
    {"Lima", "AREA_LIMA"},  // 190
    {"Limousin_Auvergne", "AREA_LIMOUSIN_AUVERGNE"},  // 191
    {"Lithuania", "AREA_LITHUANIA"},  // 192
    {"Loire", "AREA_LOIRE"},  // 193
    {"Lorraine_Alsace", "AREA_LORRAINE_ALSACE"},  // 194
    {"Louisiana", "AREA_LOUISIANA"},  // 195
    {"Lower Argentine", "AREA_LOWER_ARGENTINE"},  // 196
    {"Lower California", "AREA_LOWER_CALIFORNIA"},  // 197
    {"Luzon", "AREA_LUZON"},  // 198
    {"Lvov", "AREA_LVOV"},  // 199
    {"Madagascar", "AREA_MADAGASCAR"},  // 200
    {"Magadan", "AREA_MAGADAN"},  // 201
    {"Magdalena", "AREA_MAGDALENA"},  // 202
    {"Maghreb Coast", "AREA_MAGHREB_COAST"},  // 203
    {"Maine", "AREA_MAINE"},  // 204
    {"Malacka", "AREA_MALACKA"},  // 205
    {"Malian Desert", "AREA_MALIAN_DESERT"},  // 206
    {"Malian Valleys", "AREA_MALIAN_VALLEYS"},  // 207
    {"Manaus", "AREA_MANAUS"},  // 208
    {"Manitoba", "AREA_MANITOBA"},  // 209
    {"Maracaibo", "AREA_MARACAIBO"},  // 210
    {"Marcus_Wake", "AREA_MARCUS_WAKE"},  // 211
    {"Marshalls", "AREA_MARSHALLS"},  // 212
    {"Maryland_Delaware", "AREA_MARYLAND_DELAWARE"},  // 213
    {"Massachussets", "AREA_MASSACHUSSETS"},  // 214
    {"Mato Grosso", "AREA_MATO_GROSSO"},  // 215
    {"Mauretania", "AREA_MAURETANIA"},  // 216
    {"Melbourne", "AREA_MELBOURNE"},  // 217
    {"Melkosopotjnik", "AREA_MELKOSOPOTJNIK"},  // 218
    {"Memel", "AREA_MEMEL"},  // 219
    {"Mexico City", "AREA_MEXICO_CITY"},  // 220
    {"Michigan", "AREA_MICHIGAN"},  // 221
    {"Midway", "AREA_MIDWAY"},  // 222
    {"Mindanao", "AREA_MINDANAO"},  // 223
    {"Minnesota", "AREA_MINNESOTA"},  // 224
    {"Minsk", "AREA_MINSK"},  // 225
    {"Mississippi", "AREA_MISSISSIPPI"},  // 226
    {"Missouri", "AREA_MISSOURI"},  // 227
    {"Mocambique", "AREA_MOCAMBIQUE"},  // 228
    {"Molucks", "AREA_MOLUCKS"},  // 229
    {"Mongolia", "AREA_MONGOLIA"},  // 230
    {"Montana", "AREA_MONTANA"},  // 231
    {"Morocco", "AREA_MOROCCO"},  // 232
    {"Moscow", "AREA_MOSCOW"},  // 233
    {"Nagpur", "AREA_NAGPUR"},  // 234
    {"Nambia", "AREA_NAMBIA"},  // 235
    {"Nauru", "AREA_NAURU"},  // 236
    {"Nebraska", "AREA_NEBRASKA"},  // 237
    {"Nedre Norrland", "AREA_NEDRE_NORRLAND"},  // 238
    {"Netherlands", "AREA_NETHERLANDS"},  // 239
    {"New Brunswick", "AREA_NEW_BRUNSWICK"},  // 240
    {"New Foundland", "AREA_NEW_FOUNDLAND"},  // 241
    {"New Hampshire", "AREA_NEW_HAMPSHIRE"},  // 242
    {"New Jersey", "AREA_NEW_JERSEY"},  // 243
    {"New Mexico", "AREA_NEW_MEXICO"},  // 244
    {"New York", "AREA_NEW_YORK"},  // 245
    {"New Zealand", "AREA_NEW_ZEALAND"},  // 246
    {"Nevada", "AREA_NEVADA"},  // 247
    {"Niassa", "AREA_NIASSA"},  // 248
    {"Nicaragua", "AREA_NICARAGUA"},  // 249
    {"Niger", "AREA_NIGER"},  // 250
    {"Nile Valley", "AREA_NILE_VALLEY"},  // 251
    {"Nizhnij Novgorod", "AREA_NIZHNIJ_NOVGOROD"},  // 252
    {"Normandy", "AREA_NORMANDY"},  // 253
    {"North Borneo", "AREA_NORTH_BORNEO"},  // 254
    {"North Carolina", "AREA_NORTH_CAROLINA"},  // 255
    {"North Dakota", "AREA_NORTH_DAKOTA"},  // 256
    {"North England", "AREA_NORTH_ENGLAND"},  // 257
    {"North Ethiopia", "AREA_NORTH_ETHIOPIA"},  // 258
    {"North Gilberts", "AREA_NORTH_GILBERTS"},  // 259
    {"North Ireland", "AREA_NORTH_IRELAND"},  // 260
    {"North Italy", "AREA_NORTH_ITALY"},  // 261
    {"North Krasnoyarsk", "AREA_NORTH_KRASNOYARSK"},  // 262
    {"North Marianes", "AREA_NORTH_MARIANES"},  // 263
    {"North Nigeria", "AREA_NORTH_NIGERIA"},  // 264
    {"North Persia", "AREA_NORTH_PERSIA"},  // 265
    {"North Rhodesia", "AREA_NORTH_RHODESIA"},  // 266
    {"North Romania", "AREA_NORTH_ROMANIA"},  // 267
    {"North Scotland", "AREA_NORTH_SCOTLAND"},  // 268
    {"Northern Norway", "AREA_NORTHERN_NORWAY"},  // 269
    {"Northwest Territories", "AREA_NORTHWEST_TERRITORIES"},  // 270
    {"Nova Scotia", "AREA_NOVA_SCOTIA"},  // 271
    {"Novgorod", "AREA_NOVGOROD"},  // 272
    {"Novosibirsk", "AREA_NOVOSIBIRSK"},  // 273
    {"Nubian Desert", "AREA_NUBIAN_DESERT"},  // 274
    {"Odessa", "AREA_ODESSA"},  // 275
    {"Oesterbotten", "AREA_OESTERBOTTEN"},  // 276
    {"Oestra Svealand", "AREA_OESTRA_SVEALAND"},  // 277
    {"Oevre Norrland", "AREA_OEVRE_NORRLAND"},  // 278
    {"Ohio", "AREA_OHIO"},  // 279
    {"Oklahoma", "AREA_OKLAHOMA"},  // 280
    {"Omsk", "AREA_OMSK"},  // 281
    {"Ontario", "AREA_ONTARIO"},  // 282
    {"Oran", "AREA_ORAN"},  // 283
    {"Oregon", "AREA_OREGON"},  // 284
    {"Orissa", "AREA_ORISSA"},  // 285
    {"Pakistan", "AREA_PAKISTAN"},  // 286
    {"Palawan_Mindoro", "AREA_PALAWAN_MINDORO"},  // 287
    {"Palestine", "AREA_PALESTINE"},  // 288
    {"Panaman Ridge", "AREA_PANAMAN_RIDGE"},  // 289
    {"Paris", "AREA_PARIS"},  // 290
    {"Pas de Calais", "AREA_PAS_DE_CALAIS"},  // 291
    {"Pennsylvania", "AREA_PENNSYLVANIA"},  // 292
    {"Penza", "AREA_PENZA"},  // 293
    {"Perm", "AREA_PERM"},  // 294
    {"Persian Gulf Coast", "AREA_PERSIAN_GULF_COAST"},  // 295
    {"Perth", "AREA_PERTH"},  // 296
    {"Phoenix", "AREA_PHOENIX"},  // 297
    {"Polotsk", "AREA_POLOTSK"},  // 298
    {"Polynesia", "AREA_POLYNESIA"},  // 299
    {"Port Moresby", "AREA_PORT_MORESBY"},  // 300
    {"Portugal", "AREA_PORTUGAL"},  // 301
    {"Poznan", "AREA_POZNAN"},  // 302
    {"Primorski", "AREA_PRIMORSKI"},  // 303
    {"Pskov", "AREA_PSKOV"},  // 304
    {"Pyongyang", "AREA_PYONGYANG"},  // 305
    {"Pyrenees_Languedoc", "AREA_PYRENEES_LANGUEDOC"},  // 306
    {"Qattara", "AREA_QATTARA"},  // 307
    {"Qinghai", "AREA_QINGHAI"},  // 308
    {"Quebec", "AREA_QUEBEC"},  // 309
    {"Quito", "AREA_QUITO"},  // 310
    {"Rabaul", "AREA_RABAUL"},  // 311
    {"Rajastan", "AREA_RAJASTAN"},  // 312
    {"Red Sea Coast", "AREA_RED_SEA_COAST"},  // 313
    {"Rehe", "AREA_REHE"},  // 314
    {"Reservoire Rybinsk", "AREA_RESERVOIRE_RYBINSK"},  // 315
    {"Rio de Janeiro", "AREA_RIO_DE_JANEIRO"},  // 316
    {"Rio de Oro", "AREA_RIO_DE_ORO"},  // 317
    {"Rogachev", "AREA_ROGACHEV"},  // 318
    {"Rostov", "AREA_ROSTOV"},  // 319
    {"Ryazan", "AREA_RYAZAN"},  // 320
    {"Sachsen", "AREA_SACHSEN"},  // 321
    {"Sakhalin_Kuriles", "AREA_SAKHALIN_KURILES"},  // 322
    {"Samoa", "AREA_SAMOA"},  // 323
    {"Sao Paulo", "AREA_SAO_PAULO"},  // 324
    {"Saransk", "AREA_SARANSK"},  // 325
    {"Sarmi", "AREA_SARMI"},  // 326
    {"Saskatchewan", "AREA_SASKATCHEWAN"},  // 327
    {"Senegambia", "AREA_SENEGAMBIA"},  // 328
    {"Senjavin", "AREA_SENJAVIN"},  // 329
    {"Seoul", "AREA_SEOUL"},  // 330
    {"Shaanxi", "AREA_SHAANXI"},  // 331
    {"Shaba", "AREA_SHABA"},  // 332
    {"Shandong", "AREA_SHANDONG"},  // 333
    {"Shanxi", "AREA_SHANXI"},  // 334
    {"Siam", "AREA_SIAM"},  // 335
    {"Sichuan", "AREA_SICHUAN"},  // 336
    {"Sicilian Gap", "AREA_SICILIAN_GAP"},  // 337
    {"Sidi Barrani", "AREA_SIDI_BARRANI"},  // 338
    {"Sirte", "AREA_SIRTE"},  // 339
    {"Slave Coast", "AREA_SLAVE_COAST"},  // 340
    {"Slovakia", "AREA_SLOVAKIA"},  // 341
    {"Smolensk", "AREA_SMOLENSK"},  // 342
    {"Somalia", "AREA_SOMALIA"},  // 343
    {"Somaliland", "AREA_SOMALILAND"},  // 344
    {"South Borneo", "AREA_SOUTH_BORNEO"},  // 345
    {"South Carolina", "AREA_SOUTH_CAROLINA"},  // 346
    {"South Dakota", "AREA_SOUTH_DAKOTA"},  // 347
    {"South Ethiopia", "AREA_SOUTH_ETHIOPIA"},  // 348
    {"South Finland", "AREA_SOUTH_FINLAND"},  // 349
    {"South Gilberts", "AREA_SOUTH_GILBERTS"},  // 350
    {"South Italy", "AREA_SOUTH_ITALY"},  // 351
    {"South Krasnoyarsk", "AREA_SOUTH_KRASNOYARSK"},  // 352
    {"South Nigeria", "AREA_SOUTH_NIGERIA"},  // 353
    {"South Persia", "AREA_SOUTH_PERSIA"},  // 354
    {"South Rhodesia", "AREA_SOUTH_RHODESIA"},  // 355
    {"South Romania", "AREA_SOUTH_ROMANIA"},  // 356
    {"South Scotland", "AREA_SOUTH_SCOTLAND"},  // 357
    {"Southcentral Norway", "AREA_SOUTHCENTRAL_NORWAY"},  // 358
    {"Southern Norway", "AREA_SOUTHERN_NORWAY"},  // 359
    {"St.Helena", "AREA_ST.HELENA"},  // 360
    {"Stalingrad", "AREA_STALINGRAD"},  // 361
    {"Suez Channel Area", "AREA_SUEZ_CHANNEL_AREA"},  // 362
    {"Suiyuan_Ningxia", "AREA_SUIYUAN_NINGXIA"},  // 363
    {"Sumatra", "AREA_SUMATRA"},  // 364
    {"Sunda Islands", "AREA_SUNDA_ISLANDS"},  // 365
    {"Sverdlovsk", "AREA_SVERDLOVSK"},  // 366
    {"Switzerland", "AREA_SWITZERLAND"},  // 367
    {"Sydney", "AREA_SYDNEY"},  // 368
    {"Syzran", "AREA_SYZRAN"},  // 369
    {"Tadzjikistan", "AREA_TADZJIKISTAN"},  // 370
    {"Taiwan", "AREA_TAIWAN"},  // 371
    {"Tajmyr_Evenk", "AREA_TAJMYR_EVENK"},  // 372
    {"Tambov", "AREA_TAMBOV"},  // 373
    {"Tanganyika", "AREA_TANGANYIKA"},  // 374
    {"Tennessee", "AREA_TENNESSEE"},  // 375
    {"Texas", "AREA_TEXAS"},  // 376
    {"The Azores", "AREA_THE_AZORES"},  // 377
    {"The Falklands", "AREA_THE_FALKLANDS"},  // 378
    {"Thrace", "AREA_THRACE"},  // 379
    {"Tibet", "AREA_TIBET"},  // 380
    {"Tierra del Fuego", "AREA_TIERRA_DEL_FUEGO"},  // 381
    {"Tobruk", "AREA_TOBRUK"},  // 382
    {"Tohoku", "AREA_TOHOKU"},  // 383
    {"Tomsk", "AREA_TOMSK"},  // 384
    {"Transjordan", "AREA_TRANSJORDAN"},  // 385
    {"Transnistria", "AREA_TRANSNISTRIA"},  // 386
    {"Transvaal_Natal", "AREA_TRANSVAAL_NATAL"},  // 387
    {"Transylvania", "AREA_TRANSYLVANIA"},  // 388
    {"Tunis", "AREA_TUNIS"},  // 389
    {"Turkestan", "AREA_TURKESTAN"},  // 390
    {"Turkmenistan", "AREA_TURKMENISTAN"},  // 391
    {"Tyumen", "AREA_TYUMEN"},  // 392
    {"Ufa", "AREA_UFA"},  // 393
    {"Uganda", "AREA_UGANDA"},  // 394
    {"Upper Argentine", "AREA_UPPER_ARGENTINE"},  // 395
    {"Upper Nile Valley", "AREA_UPPER_NILE_VALLEY"},  // 396
    {"Utah", "AREA_UTAH"},  // 397
    {"Uzbekistan", "AREA_UZBEKISTAN"},  // 398
    {"Vaestra Svealand", "AREA_VAESTRA_SVEALAND"},  // 399
    {"Wallonia", "AREA_WALLONIA"},  // 400
    {"Warsaw", "AREA_WARSAW"},  // 401
    {"Washington", "AREA_WASHINGTON"},  // 402
    {"Velikiye Luki", "AREA_VELIKIYE_LUKI"},  // 403
    {"Vera Cruz", "AREA_VERA_CRUZ"},  // 404
    {"Vermont", "AREA_VERMONT"},  // 405
    {"West Andalucia", "AREA_WEST_ANDALUCIA"},  // 406
    {"West Atlas", "AREA_WEST_ATLAS"},  // 407
    {"West England", "AREA_WEST_ENGLAND"},  // 408
    {"West Java", "AREA_WEST_JAVA"},  // 409
    {"West Virginia", "AREA_WEST_VIRGINIA"},  // 410
    {"Western Desert", "AREA_WESTERN_DESERT"},  // 411
    {"Western Ghat", "AREA_WESTERN_GHAT"},  // 412
    {"Western Hungary", "AREA_WESTERN_HUNGARY"},  // 413
    {"Westphalen", "AREA_WESTPHALEN"},  // 414
    {"Virginia", "AREA_VIRGINIA"},  // 415
    {"Wisconsin", "AREA_WISCONSIN"},  // 416
    {"Vladimir", "AREA_VLADIMIR"},  // 417
    {"Volta", "AREA_VOLTA"},  // 418
    {"Wyoming", "AREA_WYOMING"},  // 419
    {"Xikang", "AREA_XIKANG"},  // 420
    {"Xinjiang", "AREA_XINJIANG"},  // 421
    {"Yakutsk", "AREA_YAKUTSK"},  // 422
    {"Yemenite Mountains", "AREA_YEMENITE_MOUNTAINS"},  // 423
    {"Yukon", "AREA_YUKON"},  // 424
    {"Yunnan", "AREA_YUNNAN"},  // 425
    {"Zabaikalye", "AREA_ZABAIKALYE"},  // 426
    {"Zhejiang", "AREA_ZHEJIANG"},  // 427
    {"Ryukyusland", "AREA_RYUKYULAND"},  // 428
    {"North Bismarck Archipelago", "AREA_NORTH_BISMARCK_ARCHIPELAGO"},  // 429
    {"North New Hebrides", "AREA_NORTH_NEW_HEBRIDES"},  // 430
    {"South New Hebrides", "AREA_SOUTH_NEW_HEBRIDES"},  // 431
    {"Central Solomons", "AREA_CENTRAL_SOLOMONS"},  // 432
    {"West Aleutians", "AREA_WEST_ALEUTIANS"},  // 433
    {"Ceylon", "AREA_CEYLON"},  // 434
    {"Hokkaido", "AREA_HOKKAIDO"},  // 435
    {"North Burma", "AREA_NORTH_BURMA"},  // 436
    {"East Bengal", "AREA_EAST_BENGAL"},  // 437
    {"Kra Peninsula", "AREA_KRA_PENINSULA"},  // 438
    {"Tripoli", "AREA_TRIPOLI"},  // 439
    {"Greenland", "AREA_GREENLAND"},  // 440
    {"Lake", "AREA_Lake"},  // 441
    {"Adriatic Sea", "AREA_ADRIATIC_SEA"},  // 442
    {"Aegean Sea", "AREA_AEGEAN_SEA"},  // 443
    {"Black Sea", "AREA_BLACK_SEA"},  // 444
    {"Red Sea", "AREA_RED_SEA"},  // 445
    {"Tyrrhenian Sea", "AREA_TYRRHENIAN_SEA"},  // 446
    {"Bothnian Bay", "AREA_BOTHNIAN_BAY"},  // 447
    {"Northern Baltic", "AREA_NORTHERN_BALTIC"},  // 448
    {"Southern Baltic", "AREA_SOUTHERN_BALTIC"},  // 449
    {"Kattegat", "AREA_KATTEGAT"},  // 450
    {"Barents Sea", "AREA_BARENTS_SEA"},  // 451
    {"Luzon Strait", "AREA_LUZON_STRAIT"},  // 452
    {"Philipine Trench", "AREA_PHILIPPINE_TRENCH"},  // 453
    {"Sulu Sea", "AREA_SULU_SEA"},  // 454
    {"Celebes Sea", "AREA_CELEBES_SEA"},  // 455
    {"Coast of Brunei", "AREA_COAST_OF_BRUNEI"},  // 456
    {"Flores Sea", "AREA_FLORES_SEA"},  // 457
    {"Molucca Sea", "AREA_MOLUCCA_SEA"},  // 458
    {"Banda Sea", "AREA_BANDA_SEA"},  // 459
    {"West Coral Sea", "AREA_WEST_CORAL_SEA"},  // 460
    {"Arafura Sea", "AREA_ARAFURA_SEA"},  // 461
    {"Java Ridge", "AREA_JAVA_RIDGE"},  // 462
    {"Malacca Strait", "AREA_MALACCA_STRAIT"},  // 463
    {"Gulf of Siam", "AREA_GULF_OF_SIAM"},  // 464
    {"Spratly Sea", "AREA_SPRATLY_SEA"},  // 465
    {"Coast of Indochina", "AREA_COAST_OF_INDOCHINA"},  // 466
    {"Taiwan Strait", "AREA_TAIWAN_STRAIT"},  // 467
    {"Irish Sea", "AREA_IRISH_SEA"},  // 468
    {"English Channel", "AREA_ENGLISH_CHANNEL"},  // 469
    {"Denmark Strait", "AREA_DENMARK_STRAIT"},  // 470
    {"Southeast Northsea", "AREA_SOUTHEAST_NORTHSEA"},  // 471
    {"West Northsea", "AREA_WEST_NORTHSEA"},  // 472
    {"Central Northsea", "AREA_CENTRAL_NORTHSEA"},  // 473
    {"Norwegian Sea", "AREA_NORWEGIAN_SEA"},  // 474
    {"Costa del Sol", "AREA_COSTA_DEL_SOL"},  // 475
    {"Algerian Coast", "AREA_ALGERIAN_COAST"},  // 476
    {"Egyptian Coast", "AREA_EGYPTIAN_COAST"},  // 477
    {"Gulf of Lyon", "AREA_GULF_OF_LYON"},  // 478
    {"Sea of Japan", "AREA_SEA_OF_JAPAN"},  // 479
    {"North Bismarck Sea", "AREA_NORTH_BISMARCK_SEA"},  // 480
    {"South Bismarck Sea", "AREA_SOUTH_BISMARCK_SEA"},  // 481
    {"Marianas", "AREA_MARIANAS"},  // 482
    {"Marshalls Sea", "AREA_MARSHALLS_SEA"},  // 483
    {"Western Solomons", "AREA_WESTERN_SOLOMONS"},  // 484
    {"Eastern Solomons", "AREA_EASTERN_SOLOMONS"},  // 485
    {"East Coral Sea", "AREA_EAST_CORAL_SEA"},  // 486
    {"Coast of Japan", "AREA_COAST_OF_JAPAN"},  // 487
    {"Western Approaches", "AREA_WESTERN_APPROACHES"},  // 488
    {"Greenland Coast", "AREA_GREENLAND_COAST"},  // 489
    {"Faroes Gap", "AREA_FAROES_GAP"},  // 490
    {"North Atlantic", "AREA_NORTH_ATLANTIC"},  // 491
    {"Bay of Biscay", "AREA_BAY_OF_BISCAY"},  // 492
    {"Azores", "AREA_AZORES"},  // 493
    {"Portugese Coast", "AREA_PORTUGESE_COAST"},  // 494
    {"Cap St Vincent", "AREA_CAP_ST_VINCENT"},  // 495
    {"Coast of Brazil", "AREA_COAST_OF_BRAZIL"},  // 496
    {"Cap Verde", "AREA_CAP_VERDE"},  // 497
    {"Gulf of Guinea", "AREA_GULF_OF_GUINEA"},  // 498
    {"Central Atlantic", "AREA_CENTRAL_ATLANTIC"},  // 499
    {"Coast of Africa", "AREA_COAST_OF_AFRICA"},  // 500
    {"Coast of Bissao", "AREA_COAST_OF_BISSAO"},  // 501
    {"Solomon Sea", "AREA_SOLOMON_SEA"},  // 502
    {"North Tasman Sea", "AREA_NORTH_TASMAN_SEA"},  // 503
    {"South Tasman Sea", "AREA_SOUTH_TASMAN_SEA"},  // 504
    {"East Great Australian Bight", "AREA_EAST_GREAT_AUSTRALIAN_BIGHT"},  // 505
    {"West Great Australian Bight", "AREA_WEST_GREAT_AUSTRALIAN_BIGHT"},  // 506
    {"Hudson Bay", "AREA_HUDSON_BAY"},  // 507
    {"Persian Gulf", "AREA_PERSIAN_GULF"},  // 508
    {"Yucatan Strait", "AREA_YUCATAN_STRAIT"},  // 509
    {"Central Carribean", "AREA_CENTRAL_CARRIBEAN"},  // 510
    {"Windward Islands", "AREA_WINDWARD_ISLANDS"},  // 511
    {"West Gulf of Mexico", "AREA_WEST_GULF_OF_MEXICO"},  // 512
    {"East Gulf of Mexico", "AREA_EAST_GULF_OF_MEXICO"},  // 513
    {"Florida Strait", "AREA_FLORIDA_STRAIT"},  // 514
    {"Bermuda Triangle", "AREA_BERMUDA_TRIANGLE"},  // 515
    {"Northern Sea of Labrador", "NORTHERN_SEA_OF_LABRADOR"},  // 516
    {"Southern Sea of Labrador", "SOUTHERN_SEA_OF_LABRADOR"},  // 517
    {"Grand Banks", "GRAND_BANKS"},  // 518
    {"The Seamounts", "THE_SEAMOUNTS"},  // 519
    {"Canadian Maritimes", "CANADA_MARITIMES"},  // 520
    {"US Maritimes", "US_MARITIMES"},  // 521
    {"Guiana Basin", "GUIANA_BASIN"},  // 522
    {"South-Central Mid-Atlantic Ridge", "SOUTH_CENTRAL_MID_ATLANTIC_RIDGE"},  // 523
    {"Central Mid-Atlantic Ridge", "CENTRAL_MID_ATLANTIC_RIDGE"},  // 524
    {"Aleutians", "AREA_ALEUTIANS"},  // 525
    {"Carolines", "AREA_CAROLINES"},  // 526
    {"Central Philippine Sea", "AREA_CENTRAL_PHILIPPINE_SEA"},  // 527
    {"Coast of Ceylon", "AREA_COAST_OF_CEYLON"},  // 528
    {"Coast of Kamchatka", "AREA_COAST_OF_KAMCHATKA"},  // 529
    {"East Bay of Bengal", "AREA_EAST_BAY_OF_BENGAL"},  // 530
    {"East Bering Sea", "AREA_EAST_BERING_SEA"},  // 531
    {"East Mariana Basin", "AREA_EAST_MARIANA_BASIN"},  // 532
    {"East Sea of Okhotsk", "AREA_EAST_SEA_OF_OKHOTSK"},  // 533
    {"Gulf of Alaska", "AREA_GULF_OF_ALASKA"},  // 534
    {"Hawaiian Rise", "AREA_HAWAIIAN_RISE"},  // 535
    {"Java Trench", "AREA_JAVA_TRENCH"},  // 536
    {"Mariana Trench", "AREA_MARIANA_TRENCH"},  // 537
    {"Mid-Pacific Mountains", "AREA_MID_PACIFIC_MOUNTAINS"},  // 538
    {"Ninetyeast Ridge", "AREA_NINETYEAST_RIDGE"},  // 539
    {"North Northeast Pacific Basin", "AREA_NORTH_NORTHEAST_PACIFIC_BASIN"},  // 540
    {"Northwest Pacific Basin", "AREA_NORTHWEST_PACIFIC_BASIN"},  // 541
    {"Ryukyus", "AREA_RYUKYUS"},  // 542
    {"South Sea of Okhotsk", "AREA_SOUTH_SEA_OF_OKHOTSK"},  // 543
    {"Timor Sea", "AREA_TIMOR_SEA"},  // 544
    {"West Bay of Bengal", "AREA_WEST_BAY_OF_BENGAL"},  // 545
    {"West Bering Sea", "AREA_WEST_BERING_SEA"},  // 546
    {"West Coast of Australia", "AREA_WEST_COAST_OF_AUSTRALIA"},  // 547
    {"West Coast of Mexico", "AREA_WEST_COAST_OF_MEXICO"},  // 548
    {"West Coast of the United States", "AREA_WEST_COAST_OF_THE_UNITED_STATES"},  // 549
    {"West Sea of Okhotsk", "AREA_WEST_SEA_OF_OKHOTSK"},  // 550
    {"Yellow Sea", "AREA_YELLOW_SEA"},  // 551
    {"Atlantic-Indian Ridge", "AREA_ATLANTIC_INDIAN_RIDGE"},  // 552
    {"Coast of South Africa", "AREA_COAST_OF_SOUTH_AFRICA"},  // 553
    {"Fiji Basin", "AREA_FIJI_BASIN"},  // 554
    {"Gilberts", "AREA_GILBERTS"},  // 555
    {"Line Islands", "AREA_LINE_ISLANDS"},  // 556
    {"Mascarene Plateau", "AREA_MASCARENE_PLATEAU"},  // 557
    {"Mid-Indian Ridge", "AREA_MID_INDIAN_RIDGE"},  // 558
    {"North Arabian Sea", "AREA_NORTH_ARABIAN_SEA"},  // 559
    {"North East Pacific Ocean", "AREA_NORTH_EAST_PACIFIC_OCEAN"},  // 560
    {"North Mozambique Channel", "AREA_NORTH_MOZAMBIQUE_CHANNEL"},  // 561
    {"Northeast Coast of Madagascar", "AREA_NORTHEAST_COAST_OF_MADAGASCAR"},  // 562
    {"South Arabian Sea", "AREA_SOUTH_ARABIAN_SEA"},  // 563
    {"South East Pacific Ocean", "AREA_SOUTH_EAST_PACIFIC_OCEAN"},  // 564
    {"South Mozambique Channel", "AREA_SOUTH_MOZAMBIQUE_CHANNEL"},  // 565
    {"Southeast Coast of Madagascar", "AREA_SOUTHEAST_COAST_OF_MADAGASCAR"},  // 566
    {"Southeast Indian Ocean", "AREA_SOUTHEAST_INDIAN_OCEAN"},  // 567
    {"Southwest Indian Ocean", "AREA_SOUTHWEST_INDIAN_OCEAN"},  // 568
    {"East Cost of New Zealand", "AREA_EAST_COST_OF_NEW_ZEALAND"},  // 569
    {"North Southeast Pacific Ocean", "AREA_NORTH_SOUTHEAST_PACIFIC_OCEAN"},  // 570
    {"South Southeast Pacific Ocean", "AREA_SOUTH_SOUTHEAST_PACIFIC_OCEAN"},  // 571
    {"Southeast Pacific Basin", "AREA_SOUTHEAST_PACIFIC_BASIN"},  // 572
    {"Southwest Pacific Basin", "AREA_SOUTHWEST_PACIFIC_BASIN"},  // 573
    {"West Coast of Central America", "AREA_WEST_COAST_OF_CENTRAL_AMERICA"},  // 574
    {"West Coast of Chile", "AREA_WEST_COAST_OF_CHILE"},  // 575
    {"West Coast of Peru", "AREA_WEST_COAST_OF_PERU"},  // 576
    {"Horn of Africa", "AREA_HORN_OF_AFRICA"},  // 577
    {"Coast of Angola-Namibia", "AREA_COAST_OF_ANGOLA_NAMIBIA"},  // 578
    {"Angola Plain", "AREA_ANGOLA_PLAIN"},  // 579
    {"Argentine Plain", "AREA_ARGENTINE_PLAIN"},  // 580
    {"Coast of Argentina", "AREA_COAST_OF_ARGENTINA"},  // 581
    {"Coast of Uruguay", "AREA_COAST_OF_URUGUAY"},  // 582
    {"Coast of New Guinea", "AREA_COAST_OF_NEW_GUINEA"},  // 583
    {"Coast of Guyana", "AREA_COAST_OF_GUYANA"},  // 584
    {"Coast of Recife", "AREA_COAST_OF_RECIFE"},  // 585
    {"Cape Finisterre", "AREA_CAPE_FINISTERRE"},  // 586
    {"Arctic Ocean", "AREA_ARCTIC_OCEAN"},  // 587
    {"The Hebreides", "AREA_HEBREIDES"},  // 588
    {"Irish West Coast", "AREA_IRISH_WEST_COAST"},  // 589
    {"Pernambuco Plain", "AREA_PERNANBUCO_PLAIN"},  // 590
    {"Ascension Fracture Zone", "AREA_ASCENSION_FRACTURE_ZONE"},  // 591
    {"East North Sea", "AREA_EAST_NORTH_SEA"},  // 592
};

}  // namespace

// The arrays above are local to this source file, so other code reaches their rows through these
// four tables. Each table refers to its array and does not copy the rows; the arrays last as long
// as the program, so the strings handed out stay valid too. The count has to be the length of the
// very array it stands beside, because Name and Key check an index against the count alone.
const GeographyTable kContinentTable{kContinents, kContinentCount};
// Array and count have to be changed as a pair. The climate rows end at 8 and the continent rows
// at 6, so the continent array combined with kClimateCount would let 7 and 8 pass the range check
// and read beyond the array's end.
const GeographyTable kClimateTable{kClimates, kClimateCount};
// An index belongs to one table only, and nothing in its type says which. The number 3 is
// "Algeria" here, "Europe" among the continents, "Temperate" among the climates and "Agats" among
// the areas, and a mix-up gives a valid but wrong name instead of an error. The same name may
// stand in two tables without conflict: "Black Sea" is region 95 and area 444.
const GeographyTable kRegionTable{kRegions, kRegionCount};
// The fallback for a bad index exists only in the table's Name and Key. AreaProvinces,
// AreaNeighbours and AreaColours are plain arrays of kAreaCount elements, so a valid index here
// fits them as well, but -1, which gives "-" as a name, would read outside them. Code that uses
// one index for both has to check it first.
const GeographyTable kAreaTable{kAreas, kAreaCount};

// An index from 0 to count - 1 picks its own row, and any other picks row 0, so callers need no
// check of their own. In kContinentTable, 3 gives "Europe" and -1 gives "-". The caller cannot
// tell a bad index from a real 0 by the result. Row 0 is read without a further test, so a table
// needs at least one row even if its count were 0. The result points at a string literal, which
// must be neither changed nor freed.
const char* GeographyTable::Name(int32_t index) const { return entries[index >= 0 && index < count ? index : 0].name; }
// Uses the same range rule as Name, so both strings come from the same row for any index, good or
// bad. The result is the language key and not yet the text for the player: kRegionTable gives
// "REG_Lake" for 94 and "REG" for -1. Row 0 of each table has a key of its own, which means that a
// bad index still leads to a key to look up, and that the language text has to cover those keys
// too. If the fallback changes here, it has to change in Name as well, or a log line and the
// screen would disagree.
const char* GeographyTable::Key(int32_t index) const { return entries[index >= 0 && index < count ? index : 0].key; }
