#pragma once
// The pieces of the 1936 scenario shared by its source files.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"
#include "core/List.h"

class ScriptBlockNode;
class Treaty;

namespace sample {

// The editor's id blocks of 50 types, the first seven used by kind of object: a country's
// block is 100 + its index, after the global data's 99, so every id of the scenario has a
// type from 4712 up, the ids the game delivers events to (lower types name fixed receivers).
inline uint16_t CountryIdType(uint32_t country, uint32_t slot) {
  return static_cast<uint16_t>((100 + country) * 50 + slot);
}

// The formations' names of the 1936 forces: "1st" to "5th", round again after the fifth.
inline const char* Ordinal(int n) {
  static const char* const kOrdinals[] = {"1st", "2nd", "3rd", "4th", "5th"};
  return kOrdinals[n % 5];
}

// "1st", "2nd", "11th", "22nd": names past the fifth.
inline std::string Numbered(int n) {
  const int last = n % 10, tens = n % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// The owner table beside the world's geography: owners by region and area, single provinces
// and capitals by a point.
struct OwnerTable {
  struct Entry {
    uint32_t tag = 0;
    int line = 0;
  };
  struct Point {
    double lat = 0, lon = 0;
    uint32_t owner = 0, controller = 0;
    std::string what;
    int line = 0;
  };
  struct Capital {
    uint32_t tag = 0;
    double lat = 0, lon = 0;
    std::string city;
    int line = 0;
  };
  std::map<std::string, Entry> regions, areas;
  std::vector<Point> points;
  std::vector<Capital> capitals;
};

struct ProvinceRow {
  int id = 0;
  std::string area, region;
  bool land = false;
  int cityX = 0;  // the city's map column
};

// Who holds what: by province id, 0 for sea and for no one.
struct World1936 {
  std::vector<ProvinceRow> provinces;
  std::vector<uint32_t> owner, controller;
  std::map<uint32_t, int> capital;  // country index -> province id
  std::map<uint32_t, std::string> capitalName;
  // The land province under a point (degrees, north and east positive); 0 when none.
  std::function<int(double lat, double lon)> landAt;
};

// Reads the owner table and the data folder's db\province.csv and map\id.tbl (the data root
// must be the folder).
World1936 BuildWorld1936(const std::string& ownersPath, const std::string& dataRoot);

// The relations of early 1936 between the countries of the country table: symmetric values,
// the wars in Ethiopia and China, the puppet Manchukuo.
void AddRelations1936();
// The sliders of the governments of 1936.
void AddPolicies1936();
// The global data block: alliances, the wars and the treaties of 1936.
ScriptBlockNode* GlobalData1936();
// The trade agreements of early 1936, appended to the treaty list of the global data.
void AddTradeAgreements1936(List<Treaty*>& treaties);
// The majors' forces, leaders, ministers and research teams on the countries of the table.
void AddForces1936(const World1936& world);
// A French corps on the French side of the Rhine, in sight of Germany.
void AddBorderCorps1936(const World1936& world);
// China's two corps, at Nanjing and facing Manchukuo.
void AddChineseArmy1936(const World1936& world);
// Three more Soviet corps, on the borders with Poland, Finland and Romania.
void AddRedArmy1936(const World1936& world);
// A Japanese corps in Manchukuo facing north China.
void AddKwantungArmy1936(const World1936& world);
// Czechoslovakia's and Poland's two small corps each: one at the capital, one on the border
// nearest Germany.
void AddMinorArmies1936(const World1936& world);
// Three majors' production orders, pool divisions and research projects with teams in slots;
// the release frees the projects' stand-in teams and technologies before the game goes.
void AddProduction1936(const World1936& world);
// An artillery brigade in the German pool, ready for the 1st Army Corps at the capital.
// Germany's building site near its capital.
void AddConstructionSites1936();
void ReleaseProduction1936();
// Germany's force pool entries and a finished building order waiting to be placed.
void AddForcePool1936();
// Britain's resource convoy from an overseas port home, Italy's supply convoy to its corps in
// Eritrea and Germany's between two of its ports, on the routes the game's search finds.
void AddConvoys1936(const World1936& world);
// db\ministers\ministers_<tag>.csv for each minor country: a cabinet of ten.
void WriteMinorCabinets1936(DataFolder& out, const std::vector<uint32_t>& minors);
// One such cabinet, its ids the block's 500.
void WriteCabinet(DataFolder& out, const std::string& tag, int block);
// The technologies each country starts with (its techapps) and the buildings it may build.
void AddStartingTechnologies1936();
// Deletes the game built for the sample: units, countries, id registries and provinces.
void DeleteGame1936();
// db\country.csv: every tag with its colour (neighbours apart), leader pool and sprite country.
void WriteCountryCsv1936(DataFolder& out, const World1936& world);
// db\events\1936.txt and the files it includes.
void WriteEvents1936(DataFolder& out, const World1936& world);
// The war years' events, the file 1936.txt includes last.
std::string WarEvents1936(const World1936& world);
std::vector<std::pair<std::string, std::string>> WarEvents1936Texts();
// The language texts of those events and of the conditions they describe.
std::vector<std::pair<std::string, std::string>> Events1936Texts();
// Reads the scenario with the game's reader and writes it as a saved game with the game's writer.
void WriteSavedGame1936(const char* scenario, const char* save);

}  // namespace sample
