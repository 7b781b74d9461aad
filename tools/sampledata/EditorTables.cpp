#include "EditorTables.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Texts.h"
#include "TxtComponent.h"

namespace sample {

namespace {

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
  const char* type;
  const char* which;
  const char* value;
  const char* where;
  const char* when;
};

struct App {
  int n;  // number within the tree: id = tree * 1000 + 10 n
  const char* name;
  const char* shortName;
  int year;
  int x, y;
  const char* skills[5];
  std::vector<int> required;
  std::vector<int> orRequired;
  std::vector<Effect> effects;
};

struct Tree {
  int index;  // the editor's tree index
  const char* shortName;
  const char* file;
  int id;
  const char* name;
  const char* desc;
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
        {2, "Semi-automatic rifle 1940", "Rifle 40", 1940, 0, 1, {"general_equipment", "mechanics", "training", "mechanics", "general_equipment"}, {1010}, {},
         {{"soft_attack", "infantry", "1", "", "on_upgrade"}, {"new_model", "infantry", "2", "", ""}, {"scrap_model", "infantry", "1", "", ""}}},
        {3, "Light mortar 1938", "Mortar 38", 1938, 1, 0, {"artillery", "general_equipment", "training", "artillery", "mechanics"}, {1010}, {},
         {{"soft_attack", "cas", "1", "", "now"}, {"build_cost", "infantry", "-5", "relative", "on_upgrade"}}},
        {4, "Mountain equipment 1941", "Mountain kit", 1941, 1, 1, {"general_equipment", "training", "general_equipment", "training", "mechanics"}, {}, {1020, 1030},
         {{"activate_unit_type", "bergsjaeger", "", "", ""}, {"ground_defense", "bergsjaeger", "2", "", "on_upgrade"}}}}},
      {1, "ARMOR", "db\\tech\\armor_tech.txt", 2, "Armour", "Tanks, self-propelled guns and armoured cars.",
       {"Tanks"},
       {{1, "Light tank 1936", "LT-36", 1936, 0, 0, {"mechanics", "general_equipment", "mechanics", "training", "general_equipment"}, {}, {},
         {{"new_model", "light_armor", "1", "", ""}, {"speed", "light_armor", "1", "", "on_upgrade"}}},
        {3, "Medium tank 1939", "MT-39", 1939, 0, 1, {"mechanics", "artillery", "mechanics", "general_equipment", "training"}, {2010}, {},
         {{"new_model", "armor", "1", "", ""}, {"hard_attack", "armor", "2", "", "on_upgrade"}, {"scrap_model", "light_armor", "1", "", ""}}},
        {4, "Medium tank 1942", "MT-42", 1942, 0, 2, {"mechanics", "artillery", "electronics", "mechanics", "general_equipment"}, {2030}, {},
         {{"new_model", "armor", "2", "", ""}, {"build_time", "armor", "-10", "relative", "now"}}}}},
      {2, "AIRCRAFT", "db\\tech\\aircraft_tech.txt", 3, "Aircraft", "Fighters, bombers and the engines that carry them.",
       {"Fighters", "Bombers"},
       {{1, "Monoplane fighter 1936", "F-36", 1936, 0, 0, {"aeronautics", "mechanics", "aeronautics", "general_equipment", "training"}, {}, {},
         {{"new_model", "multi_role", "1", "", ""}, {"air_attack", "multi_role", "1", "", "on_upgrade"}}},
        {2, "Dive bomber 1937", "DB-37", 1937, 1, 0, {"aeronautics", "mechanics", "artillery", "aeronautics", "training"}, {3010}, {},
         {{"activate_unit_type", "cas", "", "", ""}, {"new_model", "cas", "0", "", ""}}},
        {3, "Twin-engine bomber 1938", "TB-38", 1938, 1, 1, {"aeronautics", "mechanics", "aeronautics", "electronics", "general_equipment"}, {3010}, {},
         {{"new_model", "tactical_bomber", "1", "", ""}, {"range", "tactical_bomber", "100", "", "on_upgrade"}}}}},
      {3, "NAVAL", "db\\tech\\naval_tech.txt", 4, "Naval", "Hulls, guns and machinery of the fleet.",
       {"Surface ships"},
       {{1, "Destroyer 1936", "DD-36", 1936, 0, 0, {"naval_engineering", "mechanics", "artillery", "naval_engineering", "general_equipment"}, {}, {},
         {{"new_model", "destroyer", "1", "", ""}, {"naval_attack", "destroyer", "1", "", "on_upgrade"}}},
        {2, "Light cruiser 1938", "CL-38", 1938, 0, 1, {"naval_engineering", "artillery", "mechanics", "naval_engineering", "electronics"}, {4010}, {},
         {{"new_model", "light_cruiser", "1", "", ""}, {"visibility", "light_cruiser", "-1", "", "now"}}}}},
      {4, "INDUSTRY", "db\\tech\\industry_tech.txt", 5, "Industry", "Production methods, power and raw materials.",
       {"Production"},
       {{1, "Assembly lines", "Assembly", 1936, 0, 0, {"management", "mechanics", "management", "general_equipment", "training"}, {}, {},
         {{"industrial_modifier", "total", "5", "", ""}, {"allow_building", "infrastructure", "", "", ""}}},
        {2, "Coal liquefaction", "Synthetic oil", 1938, 0, 1, {"chemistry", "management", "chemistry", "mechanics", "general_equipment"}, {5010}, {},
         {{"industrial_multiplier", "energy_to_oil", "0.25", "", ""}, {"deactivate", "5030", "", "", ""}}},
        {3, "Oil refinery expansion", "Refineries", 1939, 1, 1, {"chemistry", "management", "mechanics", "chemistry", "general_equipment"}, {5010}, {},
         {{"add_prov_resource", "-1", "2", "energy", ""}}},
        {4, "Synthetic rubber", "Rubber", 1941, 1, 2, {"chemistry", "management", "chemistry", "general_equipment", "training"}, {5030}, {},
         {{"research_mod", "", "5", "", ""}}}}},
      {5, "SW", "db\\tech\\secret_weapons_tech.txt", 6, "Secret weapons", "Weapons that may change the war.",
       {"Rockets"},
       {{1, "Guided rocket 1943", "Rocket 43", 1943, 0, 0, {"rocketry", "electronics", "rocketry", "chemistry", "general_equipment"}, {}, {},
         {{"activate_unit_type", "flying_rocket", "", "", ""}, {"new_model", "flying_rocket", "1", "", ""}}},
        {2, "Pulse-jet flying bomb 1944", "Flying bomb", 1944, 1, 0, {"rocketry", "aeronautics", "rocketry", "mechanics", "general_equipment"}, {6010}, {},
         {{"activate_unit_type", "flying_bomb", "", "", ""}}},
        {3, "Reactor research", "Reactor", 1945, 0, 1, {"nuclear_physics", "nuclear_engineering", "nuclear_physics", "chemistry", "management"}, {}, {6010, 6020},
         {{"max_reactor_size", "", "1", "", ""}}}}},
      {6, "LD", "db\\tech\\land_doctrines_tech.txt", 7, "Land doctrines", "How the army fights.",
       {"Doctrines"},
       {{1, "Infantry tactics", "Inf. tactics", 1936, 0, 0, {"training", "general_equipment", "training", "management", "training"}, {}, {},
         {{"soft_attack", "infantry", "1", "", "now"}, {"max_organization", "infantry", "5", "", ""}}},
        {2, "Mobile warfare", "Mobile war", 1939, 0, 1, {"training", "mechanics", "training", "management", "training"}, {7010}, {},
         {{"breakthrough", "", "10", "", ""}, {"deactivate", "7030", "", "", ""}}},
        {3, "Attrition doctrine", "Attrition", 1939, 1, 1, {"training", "artillery", "training", "management", "training"}, {7010}, {},
         {{"delay", "", "10", "", ""}, {"deactivate", "7020", "", "", ""}}}}},
      {7, "AD", "db\\tech\\air_doctrines_tech.txt", 9, "Air doctrines", "How the air force fights.",
       {"Doctrines"},
       {{1, "Air superiority", "Air sup.", 1936, 0, 0, {"training", "aeronautics", "training", "management", "training"}, {}, {},
         {{"morale", "multi_role", "5", "", ""}}},
        {2, "Ground support", "Ground sup.", 1938, 0, 1, {"training", "aeronautics", "training", "artillery", "training"}, {9010}, {},
         {{"soft_attack", "cas", "1", "", "on_upgrade"}}}}},
      {8, "ND", "db\\tech\\naval_doctrines_tech.txt", 8, "Naval doctrines", "How the fleet fights.",
       {"Doctrines"},
       {{1, "Fleet in being", "Fleet in being", 1936, 0, 0, {"training", "naval_engineering", "training", "management", "training"}, {}, {},
         {{"min_positioning", "battleship", "0.1", "", ""}}},
        {2, "Convoy escort", "Escorts", 1939, 0, 1, {"training", "naval_engineering", "training", "electronics", "training"}, {8010}, {},
         {{"allow_convoy_escorts", "", "", "", ""}, {"convoy_def_eff", "", "0.15", "", ""}}}}},
  };
}

std::string Tag(const char* fmt, const std::string& s, int a = 0, int b = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, s.c_str(), a, b);
  return buf;
}

void AddList(TTxtObject* obj, const char* key, const std::vector<int>& ids) {
  auto* list = obj->GetItemList(obj->AddList(key));
  for (int id : ids) list->AddValue(id, false, false);
}

void AddPosition(TTxtObject* obj, int x, int y) {
  TTxtObject* p = obj->GetItemObject(obj->AddObject("position"));
  p->AddValue("x", x);
  p->AddValue("y", y);
}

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
  static const std::map<std::string, const char*> kCategories = {
      {"INFANTRY", "infantry"}, {"ARMOR", "armor"},          {"NAVAL", "naval"},
      {"AIRCRAFT", "aircraft"}, {"INDUSTRY", "industry"},    {"LD", "land_doctrines"},
      {"SW", "secret_weapons"}, {"ND", "naval_doctrines"},   {"AD", "air_doctrines"}};
  return kCategories.at(shortName);
}

void WriteTechnology(DataFolder& out) {
  LanguageTable names;
  std::vector<std::pair<std::string, std::string>> shortNames;
  for (const Tree& tree : Trees()) {
    const std::string s = tree.shortName;
    for (size_t k = 0; k < tree.labels.size(); ++k) names.Add(Tag("TECH_CAT_%s_%d", s, static_cast<int>(k) + 1), tree.labels[k]);
  }
  for (const Tree& tree : Trees()) {
    const std::string s = tree.shortName;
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
      AddPosition(label, static_cast<int>(k) * 2, -1);
    }
    for (const App& a : tree.apps) {
      const int id = tree.id * 1000 + 10 * a.n;
      TTxtObject* app = tech->GetItemObject(tech->AddObject("application"));
      app->AddValue("id", id);
      app->AddValue("name", Tag("TECH_APP_%s_%d_NAME", s, a.n), false);
      app->AddValue("desc", Tag("TECH_APP_%s_%d_DESC", s, a.n), false);
      AddPosition(app, a.x, a.y);
      app->AddValue("year", a.year);
      names.Add(Tag("TECH_APP_%s_%d_NAME", s, a.n), a.name);
      names.Add(Tag("TECH_APP_%s_%d_DESC", s, a.n), std::string(a.name) + ", researched from " + std::to_string(a.year) + ".");
      for (int k = 1; k <= 5; ++k) {
        TTxtObject* c = app->GetItemObject(app->AddObject("component"));
        c->AddValue("id", id + k);
        c->AddValue("name", Tag("TECH_CMP_%s_%d_%d_NAME", s, a.n, k), false);
        c->AddValue("type", a.skills[k - 1], false);
        c->AddValue("difficulty", 3 + (a.n + k) % 4);
        // The last part of the secret weapons takes twice as long.
        if (tree.index == 5 && k == 5) c->AddValue("double_time", "yes", false);
        names.Add(Tag("TECH_CMP_%s_%d_%d_NAME", s, a.n, k), std::string(a.shortName) + " part " + std::to_string(k));
      }
      AddList(app, "required", a.required);
      if (!a.orRequired.empty()) AddList(app, "OR_required", a.orRequired);
      TTxtObject* effects = app->GetItemObject(app->AddObject("effects"));
      for (const Effect& e : a.effects) {
        TTxtObject* cmd = effects->GetItemObject(effects->AddObject("command"));
        cmd->AddValue("type", e.type, false);
        if (*e.which) cmd->AddValue("which", e.which, false);
        if (*e.value) cmd->AddValue("value", e.value, false);
        if (*e.where) cmd->AddValue("where", e.where, false);
        if (*e.when) cmd->AddValue("when", e.when, false);
      }
      shortNames.emplace_back(Tag("SHORT_TECH_APP_%s_%d_NAME", s, a.n), a.shortName);
    }
    if (tree.index == 5) {
      // The secret weapons' events, each belonging to an application.
      for (int e = 0; e < 2; ++e) {
        TTxtObject* event = tech->GetItemObject(tech->AddObject("event"));
        event->AddValue("id", 8000 + e);
        AddPosition(event, 2, e);
        event->AddValue("technology", std::to_string(tree.id * 1000 + 10 * (e + 1)), false);
      }
    }
    vcl::TMemoryStream stream;
    doc.Save(&stream);
    out.WriteText(tree.file, stream.Data());
  }
  for (const auto& [tag, text] : shortNames) names.Add(tag, text);
  for (const char* field : kResearchFields) {
    std::string key = "RT_", text = field;
    for (char c : text) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : text) c = c == '_' ? ' ' : c;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    names.Add(key, text);
  }
  out.WriteText("config\\tech_names.csv", names.Text());
}

}  // namespace

void WriteEditorTables(DataFolder& out) {
  WriteExpansionTexts(out);
  WriteTechnology(out);
}

}  // namespace sample
