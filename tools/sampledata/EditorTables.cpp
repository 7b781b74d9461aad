#include "EditorTables.h"

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "TechPictures.h"
#include "Texts.h"
#include "TxtComponent.h"
#include "UnitClasses.h"
#include "Units.h"

namespace sample {

namespace {

// These texts go to a table of their own and share no key with the one WriteTechnology writes. The
// SW tree below ends at application 8, for example, so the names for SW number 9 can't override or
// repeat a name from there.
void WriteExpansionTexts(DataFolder& out) {
  LanguageTable t;
  t.Add("TECH_APP_SW_9_NAME", "Experimental jet engine");
  t.Add("SHORT_TECH_APP_SW_9_NAME", "Jet engine");
  t.Add("TECH_EXP_TREE_NOTE", "Further research");
  t.Add("MODEL_INFANTRY_9", "Infantry Division 1947");
  t.Add("MODEL_ARMOR_9", "Medium Tank M-47");
  t.Add("RT_EXP_BUREAU", "Central design bureau");
  out.WriteText("config\\zuzuziredev.csv", t.Text());
}

// ---------------------------------------------------------------- technology trees

struct Effect {
  // Fields are plain pointers that own nothing: they refer to string literals or to strings kept
  // alive by the caller of MakeEveryModelAvailable. A field without a meaning for the command must
  // be an empty string and not null, because the writer looks at its first character to decide
  // whether to put the field in the file. Numbers are held as text too, since the same field takes
  // keywords, ids and fractions such as "0.25".
  const char* type;
  const char* which;
  const char* value;
  const char* where;
  const char* when;
};

// One technology, which is written as an application with exactly five components. The last two
// members have defaults and may be left off, but as the rows are filled by position, a row that
// sets slow has to state parts as well, even when it is five: "5, 5" means five parts of which the
// fifth is slow.
struct App {
  // Component ids are the application's id plus 1 to 5, so the step of ten leaves room for them:
  // infantry number 8 is 1080 with components 1081 to 1085, and number 9 starts at 1090. Numbers
  // needn't be consecutive, as in the armour tree, which has no 2, but they must stay below 100 or
  // the ids would run into the next tree's thousand.
  int n;  // number within the tree: id = tree * 1000 + 10 n
  const char* name;
  const char* shortName;
  int year;
  int x, y;
  // A row that lists fewer than five leaves the remaining pointers null, and the writer falls back
  // to general equipment for those.
  const char* skills[5];
  // Full ids, not numbers within the tree. In the tables below they refer to applications of the
  // same tree.
  std::vector<int> required;
  std::vector<int> orRequired;
  std::vector<Effect> effects;
  int parts = 5;  // components with skills of their own; the rest up to five are general equipment
  int slow = 0;   // the component that takes twice as long, 0 for none
};

// The index and the id are different numbers and must not be swapped. The index picks the picture
// set and the special cases in the code, while the id forms the application ids: air doctrines
// have index 7 but id 9, so their first application is 9010.
struct Tree {
  int index;  // the editor's tree index
  // Part of each text key of the tree and also the key into CategoryOf, so a new value here needs
  // an entry there.
  const char* shortName;
  const char* file;
  int id;
  const char* name;
  const char* desc;
  // Headings above the chart. They are placed over every second column, so the five columns have
  // room for three at most.
  std::vector<const char*> labels;
  std::vector<App> apps;
};

const char* const kSkill[] = {"general_equipment", "training"};

std::vector<Tree> Trees() {
  return {
      {0, "INFANTRY", "db\\tech\\infantry_tech.txt", 1, "Infantry", "Rifles, support weapons and equipment of the foot soldier.",
       {"Small arms", "Support weapons"},
       {{1, "Bolt-action rifle 1936", "Rifle 36", 1936, 0, 0, {"general_equipment", "training", "mechanics", "general_equipment", "training"}, {}, {},
         {{"new_model", "infantry", "1", "", ""}, {"soft_attack", "infantry", "1", "", "on_upgrade"}}},
        {2, "Self-loader 1940", "Rifle 40", 1940, 0, 1, {"general_equipment", "mechanics", "training", "mechanics", "general_equipment"}, {1010}, {},
         {{"soft_attack", "infantry", "1", "", "on_upgrade"}, {"new_model", "militia", "1", "", ""}, {"scrap_model", "infantry", "0", "", ""}}},
        {3, "Light mortar 1938", "Mortar 38", 1938, 1, 0, {"artillery", "general_equipment", "training", "artillery", "mechanics"}, {1010}, {},
         {{"soft_attack", "cas", "1", "", "now"}, {"build_cost", "infantry", "-5", "relative", "on_upgrade"}}},
        {4, "Mountain kit 1941", "Mountain kit", 1941, 1, 1, {"general_equipment", "training", "general_equipment", "training", "mechanics"}, {}, {1020, 1030},
         {{"activate_unit_type", "bergsjaeger", "", "", ""}, {"ground_defense", "bergsjaeger", "2", "", "on_upgrade"}}},
        {5, "Infantry kit 1933", "Kit 33", 1933, 2, 0, {"general_equipment", "training"}, {}, {},
         {{"max_organization", "infantry", "2", "", ""}}, 2},
        {6, "Machine pistol 1939", "SMG 39", 1939, 2, 1, {"general_equipment", "mechanics", "small_unit_tactics"}, {1050}, {1020, 1030},
         {{"soft_attack", "infantry", "1", "", "on_upgrade"}}, 3},
        {7, "Motor rifles 1939", "Motorised 39", 1939, 3, 0, {"mechanics", "general_equipment", "training", "mechanics"}, {1050}, {},
         {{"new_model", "motorized", "1", "", ""}, {"speed", "motorized", "1", "", "on_upgrade"}, {"enable_task", "strat_redeploy", "", "", ""}}, 4},
        {8, "Motor rifles 1942", "Motorised 42", 1942, 3, 1, {"mechanics", "general_equipment", "mechanics", "industrial_engineering"}, {1070}, {},
         {{"new_model", "motorized", "2", "", ""}, {"scrap_model", "motorized", "0", "", ""}}, 4, 4},
        {9, "Paratroops 1940", "Airborne 40", 1940, 4, 0, {"training", "aeronautics", "general_equipment"}, {1050}, {},
         {{"activate_unit_type", "paratrooper", "", "", ""}, {"new_model", "paratrooper", "1", "", ""}}, 3},
        {10, "Marine infantry 1938", "Marines 38", 1938, 4, 1, {"training", "naval_engineering"}, {}, {1050, 1090},
         {{"new_model", "marine", "1", "", ""}, {"enable_task", "amphibious_assault", "", "", ""}}, 2},
        {11, "Motor rifles 1945", "Motorised 45", 1945, 3, 2, {"mechanics", "general_equipment", "mechanics", "industrial_engineering", "training"}, {1080}, {},
         {{"new_model", "motorized", "3", "", ""}, {"scrap_model", "motorized", "1", "", ""}}, 5, 5}}},
      {1, "ARMOR", "db\\tech\\armor_tech.txt", 2, "Armour", "Tanks, self-propelled guns and armoured cars.",
       {"Tanks"},
       {{1, "Light tank 1936", "LT-36", 1936, 0, 0, {"mechanics", "general_equipment", "mechanics", "training", "general_equipment"}, {}, {},
         {{"new_model", "light_armor", "1", "", ""}, {"speed", "light_armor", "1", "", "on_upgrade"}}},
        {3, "Medium tank 1939", "MT-39", 1939, 0, 1, {"mechanics", "artillery", "mechanics", "general_equipment", "training"}, {2010}, {},
         {{"new_model", "armor", "1", "", ""}, {"hard_attack", "armor", "2", "", "on_upgrade"}, {"scrap_model", "light_armor", "1", "", ""}}},
        {4, "Medium tank 1942", "MT-42", 1942, 0, 2, {"mechanics", "artillery", "electronics", "mechanics", "general_equipment"}, {2030}, {},
         {{"new_model", "armor", "2", "", ""}, {"build_time", "armor", "-10", "relative", "now"}}},
        {5, "Light tank 1941", "LT-41", 1941, 1, 1, {"mechanics", "general_equipment", "mechanics"}, {2010}, {},
         {{"new_model", "light_armor", "2", "", ""}, {"scrap_model", "light_armor", "0", "", ""}}, 3},
        {6, "Medium tank 1945", "MT-45", 1945, 0, 3, {"mechanics", "artillery", "electronics", "mechanics", "industrial_engineering"}, {2040}, {},
         {{"new_model", "armor", "3", "", ""}, {"scrap_model", "armor", "0", "", ""}}, 5, 5},
        {7, "Half-track 1940", "APC 40", 1940, 1, 2, {"mechanics", "general_equipment", "training", "mechanics"}, {2010}, {2030, 2050},
         {{"new_model", "mechanized", "1", "", ""}}, 4},
        {8, "Tank radio 1938", "Radio 38", 1938, 2, 0, {"electronics", "training"}, {}, {},
         {{"max_organization", "armor", "3", "", ""}}, 2},
        {9, "Armoured car 1934", "AC-34", 1934, 2, 1, {"mechanics"}, {}, {},
         {{"speed", "light_armor", "1", "", "on_upgrade"}}, 1},
        {10, "Tank gun 1943", "Gun 43", 1943, 1, 3, {"artillery", "mechanics", "artillery"}, {2040}, {},
         {{"hard_attack", "armor", "2", "", "on_upgrade"}}, 3}}},
      {2, "AIRCRAFT", "db\\tech\\aircraft_tech.txt", 3, "Aircraft", "Fighters, bombers and the engines that carry them.",
       {"Fighters", "Bombers"},
       {{1, "Fighter plane 1936", "F-36", 1936, 0, 0, {"aeronautics", "mechanics", "aeronautics", "general_equipment", "training"}, {}, {},
         {{"new_model", "multi_role", "1", "", ""}, {"air_attack", "multi_role", "1", "", "on_upgrade"}}},
        {2, "Dive bomber 1937", "DB-37", 1937, 1, 0, {"aeronautics", "mechanics", "artillery", "aeronautics", "training"}, {3010}, {},
         {{"activate_unit_type", "cas", "", "", ""}, {"new_model", "cas", "0", "", ""}}},
        {3, "Bomber 1938", "TB-38", 1938, 1, 1, {"aeronautics", "mechanics", "aeronautics", "electronics", "general_equipment"}, {3010}, {},
         {{"new_model", "tactical_bomber", "1", "", ""}, {"range", "tactical_bomber", "100", "", "on_upgrade"}}},
        {4, "Interceptor 1938", "I-38", 1938, 2, 0, {"aeronautics", "mechanics", "aircraft_testing", "aeronautics"}, {3010}, {},
         {{"new_model", "interceptor", "1", "", ""}}, 4},
        {5, "Interceptor 1942", "I-42", 1942, 2, 1, {"aeronautics", "mechanics", "aircraft_testing", "electronics", "aeronautics"}, {3040}, {},
         {{"new_model", "interceptor", "2", "", ""}, {"scrap_model", "interceptor", "0", "", ""}}, 5, 5},
        {6, "Dive bomber 1941", "DB-41", 1941, 3, 0, {"aeronautics", "artillery", "aircraft_testing"}, {3020}, {},
         {{"new_model", "cas", "1", "", ""}}, 3},
        {7, "Heavy bomber 1940", "HB-40", 1940, 3, 1, {"aeronautics", "mechanics", "aeronautics", "electronics", "industrial_engineering"}, {3030}, {},
         {{"activate_unit_type", "strategic_bomber", "", "", ""}, {"new_model", "strategic_bomber", "1", "", ""}}},
        {8, "Naval bomber 1939", "NB-39", 1939, 4, 0, {"aeronautics", "naval_engineering", "artillery"}, {}, {3020, 3030},
         {{"new_model", "naval_bomber", "1", "", ""}}, 3},
        {9, "Air transport 1935", "TA-35", 1935, 4, 1, {"aeronautics", "mechanics"}, {}, {},
         {{"new_model", "transport_plane", "1", "", ""}, {"building_prod_mod", "air_base", "10", "", ""}}, 2},
        {10, "Drop tanks 1943", "Drop tanks", 1943, 0, 1, {"aeronautics", "mechanics"}, {3010}, {3040, 3050},
         {{"range", "multi_role", "200", "", "on_upgrade"}}, 2}}},
      {3, "NAVAL", "db\\tech\\naval_tech.txt", 4, "Naval", "Hulls, guns and machinery of the fleet.",
       {"Surface ships"},
       {{1, "Destroyer 1936", "DD-36", 1936, 0, 0, {"naval_engineering", "mechanics", "artillery", "naval_engineering", "general_equipment"}, {}, {},
         {{"new_model", "destroyer", "1", "", ""}, {"naval_attack", "destroyer", "1", "", "on_upgrade"}}},
        {2, "Light cruiser 1938", "CL-38", 1938, 0, 1, {"naval_engineering", "artillery", "mechanics", "naval_engineering", "electronics"}, {4010}, {},
         {{"new_model", "light_cruiser", "1", "", ""}, {"visibility", "light_cruiser", "-1", "", "now"}}},
        {3, "Destroyer 1941", "DD-41", 1941, 0, 2, {"naval_engineering", "artillery", "electronics", "naval_engineering"}, {4010}, {},
         {{"new_model", "destroyer", "2", "", ""}, {"scrap_model", "destroyer", "0", "", ""}}, 4},
        {4, "Heavy cruiser 1935", "CA-35", 1935, 1, 0, {"naval_engineering", "artillery", "naval_artillery", "mechanics"}, {}, {},
         {{"new_model", "heavy_cruiser", "1", "", ""}}, 4},
        {5, "Heavy cruiser 1940", "CA-40", 1940, 1, 1, {"naval_engineering", "artillery", "naval_artillery", "mechanics", "electronics"}, {4040}, {},
         {{"new_model", "heavy_cruiser", "2", "", ""}}, 5, 5},
        {6, "Fleet submarine 1937", "SS-37", 1937, 2, 0, {"naval_engineering", "mechanics", "electronics"}, {}, {},
         {{"new_model", "submarine", "1", "", ""}}, 3},
        {7, "Ocean sub 1942", "SS-42", 1942, 2, 1, {"naval_engineering", "mechanics", "electronics", "naval_engineering"}, {4060}, {},
         {{"new_model", "submarine", "2", "", ""}, {"range", "submarine", "500", "", "on_upgrade"}}, 4},
        {8, "Fleet carrier 1939", "CV-39", 1939, 3, 0, {"naval_engineering", "aeronautics", "naval_engineering", "mechanics", "electronics"}, {}, {4020, 4040},
         {{"new_model", "carrier", "1", "", ""}}},
        {9, "Fast battleship 1940", "BB-40", 1940, 3, 1, {"naval_engineering", "naval_artillery", "naval_engineering", "mechanics", "electronics"}, {4050}, {},
         {{"new_model", "battleship", "1", "", ""}, {"scrap_model", "battleship", "0", "", ""}}, 5, 4}}},
      {4, "INDUSTRY", "db\\tech\\industry_tech.txt", 5, "Industry", "Production methods, power and raw materials.",
       {"Production"},
       {{1, "Assembly lines", "Assembly", 1936, 0, 0, {"management", "mechanics", "management", "general_equipment", "training"}, {}, {},
         {{"industrial_modifier", "total", "5", "", ""}, {"allow_building", "infrastructure", "", "", ""}}},
        {2, "Coal liquefaction", "Synthetic oil", 1938, 0, 1, {"chemistry", "management", "chemistry", "mechanics", "general_equipment"}, {5010}, {},
         {{"industrial_multiplier", "energy_to_oil", "0.25", "", ""}, {"deactivate", "5030", "", "", ""}}},
        {3, "Oil refinery expansion", "Refineries", 1939, 1, 1, {"chemistry", "management", "mechanics", "chemistry", "general_equipment"}, {5010}, {},
         {{"add_prov_resource", "-1", "2", "energy", ""}}},
        {4, "Synthetic rubber", "Rubber", 1941, 1, 2, {"chemistry", "management", "chemistry", "general_equipment", "training"}, {5030}, {},
         {{"research_mod", "", "5", "", ""}}},
        {5, "Electric arc furnaces", "Arc furnaces", 1934, 2, 0, {"industrial_engineering", "management", "chemistry"}, {}, {},
         {{"industrial_modifier", "total", "5", "", ""}}, 3},
        {6, "Machine tools", "Machine tools", 1937, 2, 1, {"industrial_engineering", "mechanics", "management", "industrial_engineering"}, {5010, 5050}, {},
         {{"industrial_modifier", "total", "5", "", ""}}, 4},
        {7, "Mass production", "Mass prod.", 1941, 2, 2, {"industrial_engineering", "management", "mechanics", "management", "industrial_engineering"}, {5060}, {},
         {{"build_time", "infantry", "-10", "relative", "now"}, {"build_cost", "armor", "-5", "relative", "now"}}, 5, 5},
        {8, "Calculating machines", "Calculators", 1938, 3, 0, {"mathematics", "electronics"}, {}, {5050, 5060},
         {{"research_mod", "", "5", "", ""}}, 2},
        {9, "Direction finding", "Radar", 1940, 3, 1, {"electronics", "mathematics", "electronics"}, {5080}, {},
         {{"allow_building", "radar_station", "", "", ""}, {"radar_eff", "", "10", "", ""}}, 3}}},
      {5, "SW", "db\\tech\\secret_weapons_tech.txt", 6, "Secret weapons", "Weapons that may change the war.",
       {"Rockets"},
       {{1, "Guided rocket 1943", "Rocket 43", 1943, 0, 0, {"rocketry", "electronics", "rocketry", "chemistry", "general_equipment"}, {}, {},
         {{"activate_unit_type", "flying_rocket", "", "", ""}, {"new_model", "flying_rocket", "1", "", ""}}},
        {2, "Flying bomb 1944", "Flying bomb", 1944, 1, 0, {"rocketry", "aeronautics", "rocketry", "mechanics", "general_equipment"}, {6010}, {},
         {{"activate_unit_type", "flying_bomb", "", "", ""}}},
        {3, "Reactor research", "Reactor", 1945, 0, 1, {"nuclear_physics", "nuclear_engineering", "nuclear_physics", "chemistry", "management"}, {}, {6010, 6020},
         {{"max_reactor_size", "", "1", "", ""}}},
        {4, "Jet fighter 1945", "Jet 45", 1945, 1, 1, {"aeronautics", "rocketry", "aircraft_testing", "mechanics", "aeronautics"}, {6020}, {},
         {{"air_attack", "interceptor", "2", "", "on_upgrade"}}},
        {5, "Ballistic rocket 1946", "Rocket 46", 1946, 2, 0, {"rocketry", "electronics", "rocketry", "mathematics", "chemistry"}, {6010}, {},
         {{"new_model", "flying_rocket", "2", "", ""}}},
        {6, "Rocket flak 1944", "Rocket flak", 1944, 2, 1, {"rocketry", "electronics", "artillery"}, {}, {6010, 6020},
         {{"radar_eff", "", "5", "", ""}}, 3},
        {7, "Atomic bomb", "A-bomb", 1946, 0, 2, {"nuclear_physics", "nuclear_engineering", "mathematics", "nuclear_engineering", "chemistry"}, {6030}, {},
         {{"abomb_production", "", "1", "", ""}}},
        {8, "Glide bomb 1943", "Glide bomb", 1943, 3, 0, {"rocketry", "electronics", "aeronautics", "mechanics"}, {6010}, {},
         {{"naval_attack", "naval_bomber", "2", "", "on_upgrade"}}, 4}}},
      {6, "LD", "db\\tech\\land_doctrines_tech.txt", 7, "Land doctrines", "How the army fights.",
       {"Doctrines"},
       {{1, "Infantry tactics", "Inf. tactics", 1936, 0, 0, {"training", "general_equipment", "training", "management", "training"}, {}, {},
         {{"soft_attack", "infantry", "1", "", "now"}, {"max_organization", "infantry", "5", "", ""}}},
        {2, "Mobile warfare", "Mobile war", 1939, 0, 1, {"training", "mechanics", "training", "management", "training"}, {7010}, {},
         {{"breakthrough", "", "10", "", ""}, {"deactivate", "7030", "", "", ""}}},
        {3, "Attrition doctrine", "Attrition", 1939, 1, 1, {"training", "artillery", "training", "management", "training"}, {7010}, {},
         {{"delay", "", "10", "", ""}, {"deactivate", "7020", "", "", ""}}},
        {4, "Combined arms", "Combined arms", 1941, 0, 2, {"combined_arms_focus", "large_unit_tactics", "decentralized_execution", "training"}, {7020}, {},
         {{"breakthrough", "", "10", "", ""}, {"encirclement", "", "10", "", ""}}, 4},
        {5, "Deep battle", "Deep battle", 1943, 0, 3, {"large_unit_focus", "large_unit_tactics", "centralized_execution", "training", "management"}, {7040}, {},
         {{"encirclement", "", "10", "", ""}}, 5, 5},
        {6, "Defence in depth", "Def. in depth", 1941, 1, 2, {"infantry_focus", "small_unit_tactics", "centralized_execution"}, {7030}, {},
         {{"tactical_withdrawal", "", "10", "", ""}}, 3},
        {7, "Night fighting", "Night fighting", 1938, 2, 0, {"individual_courage", "small_unit_tactics"}, {7010}, {},
         {{"night_attack", "infantry", "10", "", ""}}, 2},
        {8, "Winter warfare", "Winter war", 1940, 2, 1, {"technical_efficiency", "individual_courage"}, {}, {7020, 7030},
         {{"snow_attack", "infantry", "10", "", ""}}, 2}}},
      {7, "AD", "db\\tech\\air_doctrines_tech.txt", 9, "Air doctrines", "How the air force fights.",
       {"Doctrines"},
       {{1, "Air superiority", "Air sup.", 1936, 0, 0, {"training", "aeronautics", "training", "management", "training"}, {}, {},
         {{"morale", "multi_role", "5", "", ""}}},
        {2, "Ground support", "Ground sup.", 1938, 0, 1, {"training", "aeronautics", "training", "artillery", "training"}, {9010}, {},
         {{"soft_attack", "cas", "1", "", "on_upgrade"}}},
        {3, "Strategic bombing", "Strat. bombing", 1938, 1, 0, {"bomber_tactics", "centralized_execution", "aeronautics"}, {9010}, {},
         {{"strategic_attack", "strategic_bomber", "1", "", ""}}, 3},
        {4, "Interdiction", "Interdiction", 1940, 1, 1, {"bomber_tactics", "decentralized_execution", "piloting"}, {9020}, {},
         {{"soft_attack", "tactical_bomber", "1", "", "on_upgrade"}}, 3},
        {5, "Fighter sweeps", "Fighter sweeps", 1941, 2, 0, {"fighter_tactics", "piloting"}, {}, {9010, 9030},
         {{"air_attack", "interceptor", "1", "", ""}}, 2},
        {6, "Carrier aviation", "Carrier air", 1942, 2, 1, {"carrier_tactics", "piloting", "naval_training", "aeronautics"}, {9050}, {},
         {{"naval_attack", "naval_bomber", "1", "", ""}}, 4},
        {7, "Radar interception", "Radar intercept", 1944, 0, 2, {"fighter_tactics", "electronics", "piloting", "centralized_execution", "electronics"}, {9010, 9050}, {},
         {{"radar_eff", "", "10", "", ""}}, 5, 5}}},
      {8, "ND", "db\\tech\\naval_doctrines_tech.txt", 8, "Naval doctrines", "How the fleet fights.",
       {"Doctrines"},
       {{1, "Fleet in being", "Fleet in being", 1936, 0, 0, {"training", "naval_engineering", "training", "management", "training"}, {}, {},
         {{"min_positioning", "battleship", "0.1", "", ""}}},
        {2, "Convoy escort", "Escorts", 1939, 0, 1, {"training", "naval_engineering", "training", "electronics", "training"}, {8010}, {},
         {{"allow_convoy_escorts", "", "", "", ""}, {"convoy_def_eff", "", "0.15", "", ""}}},
        {3, "Wolfpack tactics", "Wolfpacks", 1939, 1, 0, {"submarine_tactics", "decentralized_execution", "naval_training"}, {}, {},
         {{"sub_attack", "submarine", "1", "", "now"}}, 3},
        {4, "Carrier task force", "Carrier TF", 1941, 1, 1, {"carrier_tactics", "large_taskforce_tactics", "naval_training", "seamanship"}, {8010}, {},
         {{"carrier_level", "", "1", "", ""}}, 4},
        {5, "Battle line", "Battle line", 1937, 2, 0, {"large_taskforce_tactics", "naval_artillery", "seamanship"}, {8010}, {},
         {{"naval_attack", "battleship", "1", "", ""}}, 3},
        {6, "Night torpedo attack", "Night torpedo", 1940, 2, 1, {"small_taskforce_tactics", "naval_training"}, {}, {8030, 8050},
         {{"night_attack", "destroyer", "10", "", ""}}, 2},
        {7, "Fleet train", "Fleet train", 1943, 0, 2, {"seamanship", "management", "naval_engineering", "seamanship", "management"}, {8020, 8040}, {},
         {{"repair_mod", "", "10", "", ""}, {"building_prod_mod", "naval_base", "10", "", ""}}, 5, 5}}},
  };
}

// The format must take the string first and then up to two integers. Formats with fewer
// placeholders are fine, because surplus arguments are ignored. Tag("TECH_CMP_%s_%d_%d_NAME",
// "INFANTRY", 8, 4) gives TECH_CMP_INFANTRY_8_4_NAME.
std::string Tag(const char* fmt, const std::string& s, int a = 0, int b = 0) {
  char buf[96];
  // The size limit makes a longer result end after 95 characters instead of running over the
  // buffer. The keys built here stay far below that; a cut key would no longer match its text.
  std::snprintf(buf, sizeof buf, fmt, s.c_str(), a, b);
  return buf;
}

// An empty vector still produces the list, just without entries. Callers that want no list at all
// in that case have to test for it themselves, as is done for OR_required.
void AddList(TTxtObject* obj, const char* key, const std::vector<int>& ids) {
  auto* list = obj->GetItemList(obj->AddList(key));
  for (int id : ids) list->AddValue(id, false, false);
}

// Adds the coordinates as a nested object, the shape shared by labels, applications and events.
// The values are chart pixels, so grid cells go through ChartX and ChartY first.
void AddPosition(TTxtObject* obj, int x, int y) {
  TTxtObject* p = obj->GetItemObject(obj->AddObject("position"));
  p->AddValue("x", x);
  p->AddValue("y", y);
}

// Chart pixels of a grid cell: five columns 108 apart, odd columns half a row lower, so that
// neighbouring boxes never overlap; row -1 is the labels' line above the columns.
int ChartX(int column) { return 2 + 108 * column; }
// A negative row is answered before the column is looked at, which keeps the labels on one line at
// y = 8 even over the lowered columns. Otherwise column 1, row 2 gives 36 + 156 + 39 = 231,
// halfway between rows 2 and 3 of column 0 at 192 and 270.
int ChartY(int column, int row) { return row < 0 ? 8 : 36 + 78 * row + (column % 2) * 39; }

// The research fields, whose texts are named RT_ and the keyword in capitals.
const char* const kResearchFields[] = {
      "artillery",
      "mechanics",
      "electronics",
      "chemistry",
      "training",
      "general_equipment",
      "rocketry",
      "naval_engineering",
      "aeronautics",
      "nuclear_physics",
      "nuclear_engineering",
      "management",
      "industrial_engineering",
      "mathematics",
      "small_unit_tactics",
      "large_unit_tactics",
      "centralized_execution",
      "decentralized_execution",
      "technical_efficiency",
      "individual_courage",
      "infantry_focus",
      "combined_arms_focus",
      "large_unit_focus",
      "naval_artillery",
      "naval_training",
      "aircraft_testing",
      "fighter_tactics",
      "bomber_tactics",
      "carrier_tactics",
      "submarine_tactics",
      "large_taskforce_tactics",
      "small_taskforce_tactics",
      "seamanship",
      "piloting",
};

// The game's category keyword of a tree.
const char* CategoryOf(const std::string& shortName) {
  // Built once, on the first call, and shared by later ones.
  static const std::map<std::string, const char*> kCategories = {
      {"INFANTRY", "infantry"}, {"ARMOR", "armor"},          {"NAVAL", "naval"},
      {"AIRCRAFT", "aircraft"}, {"INDUSTRY", "industry"},    {"LD", "land_doctrines"},
      {"SW", "secret_weapons"}, {"ND", "naval_doctrines"},   {"AD", "air_doctrines"}};
  // An unknown name throws std::out_of_range, so a tree without a category stops the run instead
  // of producing a file with an empty keyword.
  return kCategories.at(shortName);
}

// Every unit model but the first of militia and of the nuclear submarine comes with a
// technology: a model that none of the trees makes available is added to the last
// application of its service's tree.
// The effects point into texts, which keeps them.
void MakeEveryModelAvailable(const std::string& root, std::vector<Tree>& trees, std::deque<std::string>& texts) {
  // Pairs of unit class and model number, both as text. The comparison is by characters, so a
  // model number in the tables must be written the way std::to_string writes it: "01" would not
  // count as model 1, and the model would be added a second time.
  std::set<std::pair<std::string, std::string>> available;
  for (const Tree& tree : trees)
    for (const App& a : tree.apps)
      for (const Effect& e : a.effects) {
        // Only effects that hand out a model count. One that appears solely in a "scrap_model" row
        // is still treated as unavailable.
        if (std::string(e.type) == "new_model") available.insert({e.which, e.value});
        // Activating a unit type brings its first model along, so the type needs no "new_model"
        // row for model 0.
        if (std::string(e.type) == "activate_unit_type") available.insert({e.which, "0"});
      }
  TUnits units(nullptr);
  // The number of models per class comes from the data under root, which is the output folder
  // itself. The unit tables therefore have to be in place before the trees are written.
  units.Load(root);
  for (int u = 0; u < UnitClassCount(msAll); ++u) {
    const std::string stem = UnitClassName(u, false);
    const int models = units.GetUnitCount(u);
    // Anything that belongs neither to the air force nor to the navy goes to tree index 0. That
    // includes tanks: a leftover armour model ends up in the infantry tree, not in the armour one.
    const int treeIndex = UnitClassService(u) == msAirForce ? 2 : UnitClassService(u) == msNavy ? 3 : 0;
    for (int m = 0; m < models; ++m) {
      // These two first models are meant to stay without a technology, so they are passed over
      // before the search and not added below.
      if (m == 0 && (stem == "militia" || stem == "nuclear_submarine")) continue;
      if (available.count({stem, std::to_string(m)})) continue;
      // The container has to be a deque: adding at its end leaves existing strings where they are,
      // so pointers handed out earlier stay valid. A vector would move its strings when it grows,
      // and the effects would then point at freed or reused memory.
      const char* cls = texts.emplace_back(stem).c_str();
      const char* value = texts.emplace_back(std::to_string(m)).c_str();
      // The tree is looked up by its index and not by its place in the vector, so reordering the
      // trees does no harm. The chosen tree must have at least one application, since back() on an
      // empty list is undefined. The multi-role fighter's model 0, which no row offers, would go
      // to the drop tanks, 3100, as the last aircraft row.
      for (Tree& tree : trees)
        if (tree.index == treeIndex) tree.apps.back().effects.push_back({"new_model", cls, value, "", ""});
    }
  }
}

// Turns the completed trees into files. The name table grows while the trees are written and is
// saved only at the end, so an exception on the way leaves the tree files finished so far without
// their texts.
void WriteTechnology(DataFolder& out) {
  LanguageTable names;
  std::vector<std::pair<std::string, std::string>> shortNames;
  std::vector<Tree> trees = Trees();
  // Holds the strings that added effects point to, so it has to live until the last tree has been
  // written.
  std::deque<std::string> texts;
  // Has to come before the writing loop, which takes the effects as they are at that moment;
  // models added later would miss the files.
  MakeEveryModelAvailable(out.Root(), trees, texts);
  for (const Tree& tree : trees) {
    const std::string s = tree.shortName;
    // Numbers start at 1 here and where the label is written below. The two must agree, or a
    // heading would point to a key without text: "Support weapons" is TECH_CAT_INFANTRY_2 in both
    // places.
    for (size_t k = 0; k < tree.labels.size(); ++k) names.Add(Tag("TECH_CAT_%s_%d", s, static_cast<int>(k) + 1), tree.labels[k]);
  }
  for (const Tree& tree : trees) {
    const std::string s = tree.shortName;
    // A new document for each tree, so that nothing of the previous one gets into the next file.
    TTxtComponent doc(nullptr);
    TTxtObject* tech = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("technology"));
    tech->AddValue("id", tree.id);
    tech->AddValue("category", CategoryOf(s), false);
    tech->AddValue("name", Tag("TECH_%s_NAME", s), false);
    tech->AddValue("desc", Tag("TECH_%s_DESC", s), false);
    names.Add(Tag("TECH_%s_NAME", s), tree.name);
    names.Add(Tag("TECH_%s_DESC", s), tree.desc);
    for (size_t k = 0; k < tree.labels.size(); ++k) {
      TTxtObject* label = tech->GetItemObject(tech->AddObject("label"));
      label->AddValue("tag", Tag("TECH_CAT_%s_%d", s, static_cast<int>(k) + 1), false);
      // Doubling k puts the headings over columns 0, 2 and 4: the first at x = 2, the second at x
      // = 218.
      AddPosition(label, ChartX(static_cast<int>(k) * 2), ChartY(0, -1));
    }
    for (const App& a : tree.apps) {
      // Must give the same number as the ids written by hand in the prerequisites. Aircraft number
      // 10 is 3 * 1000 + 100 = 3100.
      const int id = tree.id * 1000 + 10 * a.n;
      TTxtObject* app = tech->GetItemObject(tech->AddObject("application"));
      app->AddValue("id", id);
      app->AddValue("name", Tag("TECH_APP_%s_%d_NAME", s, a.n), false);
      app->AddValue("desc", Tag("TECH_APP_%s_%d_DESC", s, a.n), false);
      AddPosition(app, ChartX(a.x), ChartY(a.x, a.y));
      // Each application gets its picture here, in the same pass as its entry, so both use the
      // same id.
      WriteTechPicture(out, tree.index, id);
      app->AddValue("year", a.year);
      names.Add(Tag("TECH_APP_%s_%d_NAME", s, a.n), a.name);
      names.Add(Tag("TECH_APP_%s_%d_DESC", s, a.n), std::string(a.name) + ", researched from " + std::to_string(a.year) + ".");
      // Five components are written whatever the row says; parts only decides how many take their
      // skill from the row.
      for (int k = 1; k <= 5; ++k) {
        TTxtObject* c = app->GetItemObject(app->AddObject("component"));
        c->AddValue("id", id + k);
        c->AddValue("name", Tag("TECH_CMP_%s_%d_%d_NAME", s, a.n, k), false);
        // The limit is tested first and the null pointer second, so a row that names fewer skills
        // than its parts is still handled. "Infantry kit 1933" has two parts: components 1 and 2
        // take general equipment and training, and 3 to 5 become general equipment.
        c->AddValue("type", k <= a.parts && a.skills[k - 1] ? a.skills[k - 1] : "general_equipment", false);
        // Spreads the difficulty over 3 to 6 without a column in the tables. Application 1,
        // component 1 gets 3 + 2 = 5; application 8, component 4 gets 3 + 12 % 4 = 3.
        c->AddValue("difficulty", 3 + (a.n + k) % 4);
        // The last part of the secret weapons takes twice as long.
        if ((tree.index == 5 && k == 5) || k == a.slow) c->AddValue("double_time", "yes", false);
        names.Add(Tag("TECH_CMP_%s_%d_%d_NAME", s, a.n, k), std::string(a.shortName) + " part " + std::to_string(k));
      }
      // Written even when there are no prerequisites, as an empty list, while the alternative list
      // below appears only when it has entries.
      AddList(app, "required", a.required);
      if (!a.orRequired.empty()) AddList(app, "OR_required", a.orRequired);
      // Commands keep the order of the row. Models added by MakeEveryModelAvailable follow after
      // the row's own effects.
      TTxtObject* effects = app->GetItemObject(app->AddObject("effects"));
      for (const Effect& e : a.effects) {
        TTxtObject* cmd = effects->GetItemObject(effects->AddObject("command"));
        cmd->AddValue("type", e.type, false);
        // An empty field is left out entirely, so the reader sees a missing key and not an empty
        // value. "allow_convoy_escorts", for example, is written with its type alone.
        if (*e.which) cmd->AddValue("which", e.which, false);
        if (*e.value) cmd->AddValue("value", e.value, false);
        if (*e.where) cmd->AddValue("where", e.where, false);
        if (*e.when) cmd->AddValue("when", e.when, false);
      }
      // Set aside so that the short names form a block of their own behind the long ones in the
      // table.
      shortNames.emplace_back(Tag("SHORT_TECH_APP_%s_%d_NAME", s, a.n), a.shortName);
    }
    if (tree.index == 5) {
      // The secret weapons' events, each belonging to an application.
      for (int e = 0; e < 2; ++e) {
        TTxtObject* event = tech->GetItemObject(tech->AddObject("event"));
        // The ids 8000 and 8001 stay clear of the naval doctrines, whose applications begin at
        // 8010.
        event->AddValue("id", 8000 + e);
        // Column 4 is free in this tree, as its applications use columns 0 to 3. The two events
        // stand at x = 434, at y = 36 and 114.
        AddPosition(event, ChartX(4), ChartY(4, e));
        // Event 0 belongs to application 6010 and event 1 to 6020. Both must exist in the tree, so
        // its first two numbers can't be dropped without changing this.
        event->AddValue("technology", std::to_string(tree.id * 1000 + 10 * (e + 1)), false);
      }
    }
    // The document is saved to memory first, because the data folder takes the finished text as a
    // whole.
    vcl::TMemoryStream stream;
    doc.Save(&stream);
    out.WriteText(tree.file, stream.Data());
  }
  for (const auto& [tag, text] : shortNames) names.Add(tag, text);
  // These fields are the values of a component's "type", so a skill used in the trees but absent
  // from the list would have no text of its own.
  for (const char* field : kResearchFields) {
    std::string key = "RT_", text = field;
    // Must run before the underscores are replaced, because the key keeps them:
    // "general_equipment" gives the key RT_GENERAL_EQUIPMENT and the text "General equipment". The
    // cast to unsigned char is there because std::toupper is undefined for negative values, which
    // a plain char may hold.
    for (char c : text) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : text) c = c == '_' ? ' ' : c;
    // Needs a keyword of at least one character, which the fixed list provides.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    names.Add(key, text);
  }
  out.WriteText("config\\tech_names.csv", names.Text());
}

}  // namespace

// The two steps write different files and don't depend on each other. The second reads the unit
// data in the same folder, so call this only after the units have been written.
void WriteEditorTables(DataFolder& out) {
  WriteExpansionTexts(out);
  WriteTechnology(out);
}

}  // namespace sample
