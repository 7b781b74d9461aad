#include "UnitModels.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "core/ScriptNode.h"
#include "core/Token.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"

namespace sample {
namespace {

// ---------------------------------------------------------------------------------------
// The editor's layout of a script file whose root holds values and flat blocks: root keys
// padded to the longest, a block on one line when it fits in 255 characters, else one
// key a line with the keys padded and the braces at the line starts. Lines end in CR LF.

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One root entry: isBlock decides whether value or block is read, and the other one is ignored.
struct RootItem {
  std::string key;
  std::string value;  // for a plain value
  Pairs block;        // for a block
  bool isBlock = false;
};

// Text already n or longer comes back uncut, so the subtraction cannot wrap below zero.
std::string Pad(const std::string& s, size_t n) { return s.size() >= n ? s : s + std::string(n - s.size(), ' '); }

std::string EditorLayout(const std::vector<RootItem>& items) {
  // The width covers plain values and blocks alike: with an "allowed_brigades" entry (16
  // characters) in the list, "model" is followed by 11 spaces.
  size_t width = 0;
  for (const RootItem& i : items) width = std::max(width, i.key.size());
  std::string text;
  for (const RootItem& i : items) {
    if (!i.isBlock) {
      text += Pad(i.key, width) + " = " + i.value + "\r\n";
      continue;
    }
    // The one-line form is built first and thrown away if it turns out too long. The measured
    // length includes the padded key but not the line end.
    std::string line = Pad(i.key, width) + " = {";
    for (const auto& [k, v] : i.block) line += " " + k + " = " + v;
    line += " }";
    if (line.size() <= 255) {
      text += line + "\r\n";
      continue;
    }
    size_t keyWidth = 0;
    for (const auto& kv : i.block) keyWidth = std::max(keyWidth, kv.first.size());
    // In the long form the root key stands unpadded, and only the keys inside the block are
    // aligned, to the longest of that block.
    text += i.key + " =\r\n";
    bool first = true;
    for (const auto& [k, v] : i.block) {
      // Both prefixes are two characters wide, so the first key lines up with the ones below it.
      text += (first ? "{ " : "  ") + Pad(k, keyWidth) + " = " + v + "\r\n";
      first = false;
    }
    text += "}\r\n";
  }
  return text;
}

// The key = value pairs of a block the game built.
Pairs PairsOf(ScriptBlockNode* block) {
  // Callers pass the result of Save straight in, so the reference taken here holds the block
  // during the walk. The pairs own copies of the texts and stay valid after the Release.
  block->AddRef();
  Pairs pairs;
  for (ListNode<ScriptNode*>* n = block->children.GetHead(); n; n = n->next) {
    ScriptNode* a = n->value;
    ScriptNode* v = a->GetValue();
    const char* key = TokenText(a->GetKeyword());
    if (!key) throw std::logic_error("a model key without text");
    // Anything that is not an integer node is read as a float, and Token does the number
    // formatting for both.
    const Token value = v->kind == SNK_INT ? Token::FromInt(v->GetInt()) : Token::FromFloat(v->GetFloat());
    pairs.emplace_back(key, value.text);
  }
  block->Release();
  return pairs;
}

// ---------------------------------------------------------------------------------------
// The models: a base record per type and generations that grow from it.

struct Base {
  // DivisionBase fills this struct by position, so the order of the fields is part of its
  // contract: a field moved or inserted here shifts the values silently.
  float cost, manpower, maxspeed, supply, fuel, org, morale;
  int buildtime;
  // Class statistics: land (defensiveness, toughness, softness, suppression, soft, hard,
  // weight), air (surface det, air det, surface defence, strategic, soft, hard, naval,
  // transport, range), naval (surface det, air det, sub det, visibility, sea defence, sea
  // attack, sub attack, convoy, shore, transport, range, distance). Air attack and defence.
  std::vector<float> stats;
  float airattack, airdefence;
};

// Generations of a division type: two to four, the first in 1936; every class has two.
int Generations(int32_t type) { return 2 + type % 3; }
// Two for even types and three for odd ones.
int BrigadeGenerations(int32_t type) { return 2 + type % 2; }
// Generations are three years apart: 0 is 1936, 1 is 1939 and 3, the highest a division type
// reaches, is 1945.
int GenerationYear(int g) { return 1936 + 3 * g; }

// A division eats a tenth of a supply a day, a wing a fifth, a ship a quarter: on our map a great
// power has twenty to forty IC, and an army that ate a whole supply each left the production
// agent too little of its IC to build the army in the first place.
Base DivisionBase(int32_t t) {
  if (IsLandDivisionType(t)) {
    const bool armour = GetMobilityClassOfType(t) == 1;
    const float soft = armour ? 20.0f + 10.0f * static_cast<float>(t - 3) : 100.0f - static_cast<float>(t % 4) * 5.0f;
    return {armour ? 12.0f + t : 5.0f + 0.5f * t, armour ? 1.2f : 1.0f + 0.1f * (t % 3),
            armour ? 8.0f : (t == 2 ? 7.0f : 4.0f), 0.1f + 0.01f * t, armour || t == 2 ? 1.0f : 0.0f,
            t == 9 || t == 11 ? 20.0f : 30.0f, t == 11 ? 20.0f : 40.0f, 90 + 10 * t,
            {6.0f + 0.5f * t, armour ? 6.0f : 3.0f, soft, t == 9 ? 4.0f : 1.0f, armour ? 3.0f : 4.0f,
             armour ? 5.0f : 0.5f, armour ? 12.0f : 10.0f},
            armour ? 1.0f : 0.5f, 2.0f};
  }
  if (IsAirDivisionType(t)) {
    const float k = static_cast<float>(t - 12);
    return {14.0f + 2.0f * k, 0.3f, 450.0f + 20.0f * k, 0.2f, 1.5f + 0.2f * k, 30.0f, 50.0f, 150 + 10 * (t - 12),
            {2.0f, 4.0f, 3.0f + 0.5f * k, t == 14 ? 6.0f : 0.5f, 1.0f + 0.3f * k, 0.5f + 0.2f * k,
             t == 16 ? 4.0f : 0.5f, t == 18 ? 3.0f : 0.0f, 600.0f + 150.0f * k},
            t <= 13 ? 6.0f : 1.5f, 3.0f + 0.5f * k};
  }
  const float k = static_cast<float>(t - 21);
  const bool sub = t == 28 || t == 29;
  return {40.0f - 3.0f * k, 1.0f, sub ? 12.0f : 25.0f + k, 0.25f, 1.5f, 30.0f, 50.0f, 400 - 20 * (t - 21),
          // A submarine finds its convoys by sight: it looks out as far again as a surface ship.
          {sub ? 8.0f : 4.0f, 3.0f, sub ? 0.5f : 2.0f, sub ? 10.0f : 60.0f - 5.0f * k, 14.0f - k, sub ? 3.0f : 12.0f - k,
           t == 25 ? 4.0f : 0.5f, sub ? 6.0f : 2.0f, t == 21 ? 6.0f : 2.0f, t == 30 ? 3.0f : 0.0f,
           2000.0f + 100.0f * k, 1500.0f + 80.0f * k},
          t == 26 ? 8.0f : 2.0f, 4.0f};
}

// Grows a base record to generation g. Combat values rise by 15 percent of the base per
// generation, speed by 5 percent, organisation and morale by 5 points. Manpower, supply and fuel
// stay as they are.
void Fill(DivisionModel& m, const Base& b, int g) {
  // Linear, not compounded: generation 2 has a factor of 1.3, so a base cost of 10 becomes 13,
  // while its speed factor is 1.1.
  const float grow = 1.0f + 0.15f * static_cast<float>(g);
  m.cost = b.cost * grow;
  m.buildtime = b.buildtime + 10 * g;
  m.manpower = b.manpower;
  m.maxspeed = b.maxspeed * (1.0f + 0.05f * static_cast<float>(g));
  m.supplyconsumption = b.supply;
  m.fuelconsumption = b.fuel;
  m.defaultorganisation = b.org + 5.0f * static_cast<float>(g);
  m.morale = b.morale + 5.0f * static_cast<float>(g);
  m.airattack = b.airattack * grow;
  m.airdefence = b.airdefence * grow;
  m.upgrade_time_factor = 0.5f;
  m.upgrade_cost_factor = 0.5f + 0.25f * static_cast<float>(g);
  // The indices follow the order listed at Base::stats. Values without the factor, such as
  // softness, visibility, detection and transport, are the same in every generation.
  const std::vector<float>& s = b.stats;
  if (m.IsLand()) {
    m.defensiveness = s[0] * grow;
    m.toughness = s[1] * grow;
    m.softness = s[2];
    m.suppression = s[3];
    m.softattack = s[4] * grow;
    m.hardattack = s[5] * grow;
    m.transportweight = s[6];
    // Looks at the model's own type, which therefore has to be set before Fill is called.
    if (GetMobilityClassOfType(m.type) == 1) m.speed_cap_art = m.speed_cap_at = 6.0f;
  } else if (m.IsAir()) {
    m.surfacedetectioncapability = s[0];
    m.airdetectioncapability = s[1];
    m.surfacedefence = s[2] * grow;
    m.strategicattack = s[3] * grow;
    m.softattack = s[4] * grow;
    m.hardattack = s[5] * grow;
    m.navalattack = s[6] * grow;
    m.transportcapability = s[7];
    m.range = s[8] * grow;
  } else {
    m.surfacedetectioncapability = s[0];
    m.airdetectioncapability = s[1];
    m.subdetectioncapability = s[2];
    m.visibility = s[3];
    m.seadefence = s[4] * grow;
    m.seaattack = s[5] * grow;
    m.subattack = s[6] * grow;
    m.convoyattack = s[7] * grow;
    m.shorebombardment = s[8] * grow;
    m.transportcapability = s[9];
    m.range = s[10] * grow;
    m.distance = s[11] * grow;
  }
}

// Brigade values: small additions of the brigade's class.
void FillBrigade(DivisionModel& m, int32_t b, int g) {
  const float grow = 1.0f + 0.2f * static_cast<float>(g);
  const float k = static_cast<float>(b);
  m.cost = (2.0f + 0.25f * k) * grow;
  m.buildtime = 60 + 5 * b + 10 * g;
  m.manpower = b == 0 ? 0.0f : 0.3f;
  m.supplyconsumption = 0.02f;
  m.upgrade_time_factor = 0.5f;
  m.upgrade_cost_factor = 0.5f;
  if (m.IsLand()) {
    m.softattack = (1.0f + 0.2f * k) * grow;
    m.hardattack = (b == 5 || b == 6 ? 3.0f : 0.5f) * grow;
    m.defensiveness = 0.5f * grow;
    m.airdefence = b == 11 ? 3.0f * grow : 0.0f;
    m.suppression = b == 12 ? 3.0f : 0.0f;
    m.transportweight = 2.0f;
  } else if (m.IsAir()) {
    m.airattack = 3.0f * grow;
    m.airdefence = 2.0f * grow;
    m.range = 400.0f + 100.0f * static_cast<float>(g);
  } else {
    m.seaattack = (0.5f + 0.1f * (k - 16.0f)) * grow;
    m.seadefence = 0.5f * grow;
    m.airattack = b == 14 ? 4.0f * grow : (b == 17 || b == 22 ? 2.0f : 0.0f);
    m.subdetectioncapability = b == 16 ? 3.0f : 0.0f;
    m.surfacedetectioncapability = b == 18 || b == 23 ? 2.0f * grow : 0.0f;
    m.subattack = b == 16 ? 3.0f : 0.0f;
  }
}

// The tests run from special to general: t < 12 catches the land types left over by the lines
// above it, so it has to stay below them. An empty list means that the division file holds model
// blocks alone.
std::vector<const char*> AllowedBrigades(int32_t t) {
  if (t == 3 || t == 4 || t == 5) return {"sp_artillery", "sp_rct_artillery", "tank_destroyer", "heavy_armor",
                                          "super_heavy_armor", "armored_car", "anti_air", "engineer"};
  if (t == 9) return {"police", "anti_air", "artillery"};
  if (t == 10) return {"anti_air", "engineer"};
  if (t < 12) return {"artillery", "rocket_artillery", "anti_tank", "light_armor_brigade", "anti_air", "engineer",
                      "armored_car", "police"};
  if (t >= 14 && t <= 17) return {"escort"};
  // Ships name no naval brigades: the editor knows none of those classes and its model check
  // would report every such line as invalid.
  if (t == 26 || t == 27) return {"cag"};
  return {};
}

// Turns a keyword into a display name: "rocket_artillery" becomes "Rocket Artillery". Letters
// inside a word keep their case.
std::string Title(const char* keyword) {
  std::string s = keyword;
  bool start = true;
  for (char& c : s) {
    if (c == '_') {
      c = ' ';
      start = true;
    } else if (start) {
      // toupper is undefined for negative values other than EOF, hence the step through unsigned
      // char.
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      start = false;
    }
  }
  return s;
}

// A row of a name table: the tag, the text in all ten language columns, the editor's "X".
std::string NameRow(const std::string& tag, const std::string& text) {
  // The semicolon separates the columns, so one inside a text would push the later columns along.
  if (text.find(';') != std::string::npos) throw std::logic_error("bad name " + tag);
  std::string row = tag;
  for (int c = 0; c < 10; ++c) row += ";" + text;
  return row + ";X\r\n";
}

// Twelve columns, the same number NameRow writes: the tag, ten languages and the closing X.
const char* const kNameHeader = "#KEY;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;RUSSIAN;X\r\n";

}  // namespace

// Gives other generators the same count the model files and names are built from.
int ModelGenerations(int32_t divisionType) { return Generations(divisionType); }

void WriteUnitModels(DataFolder& out) {
  for (int32_t t = 0; t < kDivisionTypeCount; ++t) {
    std::vector<RootItem> items;
    // The key repeats, one line for each brigade, and these lines come before the model blocks.
    for (const char* b : AllowedBrigades(t)) items.push_back({"allowed_brigades", b, {}, false});
    const Base base = DivisionBase(t);
    for (int g = 0; g < Generations(t); ++g) {
      std::unique_ptr<DivisionModel> m(NewDivisionModelForType(t));
      // Fill reads the type for the speed caps, so this comes first.
      m->type = t;
      Fill(*m, base, g);
      // The block is turned into text at once, while the model it came from still exists.
      items.push_back({"model", "", PairsOf(m->Save()), true});
    }
    out.WriteText(std::string("db\\units\\divisions\\") + DivisionTypeToKeyword(t) + ".txt", EditorLayout(items));
  }
  // Type 0 gets a model file too, although WriteUnitNames gives it no names.
  for (int32_t b = 0; b < kBrigadeTypeCount; ++b) {
    std::vector<RootItem> items;
    for (int g = 0; g < BrigadeGenerations(b); ++g) {
      std::unique_ptr<DivisionModel> m(NewBrigadeModelForType(b));
      FillBrigade(*m, b, g);
      items.push_back({"model", "", PairsOf(m->Save()), true});
    }
    out.WriteText(std::string("db\\units\\brigades\\") + BrigadeTypeToKeyword(b) + ".txt", EditorLayout(items));
  }
}

namespace {

// Numbers are kept as text so that they reach the file with exactly the decimals typed here.
struct CostRow {
  const char* key;
  const char* cost;
  const char* buildtime;
  const char* manpower;
  const char* size;
};

// The row count is deduced from the array, so a table can grow without a second edit. Four short
// values stay far below the 255 limit, which puts each block on one line; in the building table
// "ic" is padded to the 15 characters of "nuclear_reactor".
template <size_t N>
std::string CostBlocks(const CostRow (&rows)[N]) {
  std::vector<RootItem> items;
  for (const CostRow& r : rows)
    items.push_back(
        {r.key, "", {{"cost", r.cost}, {"buildtime", r.buildtime}, {"manpower", r.manpower}, {"size", r.size}}, true});
  return EditorLayout(items);
}

}  // namespace

void WriteBuildingCosts(DataFolder& out) {
  static const CostRow kRows[] = {
      {"ic", "45.0000", "300", "2.0000", "1.0000"},
      {"coastalfort", "12.0000", "180", "1.0000", "1.0000"},
      {"landfort", "10.0000", "150", "1.0000", "1.0000"},
      {"anti_air", "6.0000", "90", "0.5000", "1.0000"},
      {"infra", "8.0000", "120", "0.5000", "0.1000"},
      {"air_base", "9.0000", "120", "0.5000", "1.0000"},
      {"naval_base", "14.0000", "180", "1.0000", "1.0000"},
      {"radar_station", "7.0000", "100", "0.3000", "1.0000"},
      {"nuclear_reactor", "120.0000", "720", "3.0000", "1.0000"},
      {"rocket_test", "60.0000", "480", "2.0000", "1.0000"},
  };
  out.WriteText("db\\building_costs.txt", CostBlocks(kRows));
  // Convoy ships come in lots of the size given.
  static const CostRow kConvoys[] = {
      {"transports", "2.0000", "60", "0.1000", "5"},
      {"escorts", "3.0000", "90", "0.2000", "5"},
  };
  out.WriteText("db\\convoy_costs.txt", CostBlocks(kConvoys));
}

void WriteUnitNames(DataFolder& out) {
  std::string generic = kNameHeader;
  std::set<std::string> seen;
  // The first text for a tag wins and later ones are dropped without an error, so the table never
  // holds a tag twice even when two types share a text key.
  const auto add = [&](const std::string& tag, const std::string& text) {
    if (seen.insert(tag).second) generic += NameRow(tag, text);
  };
  // Indexed by the text kind w. Kind 1 takes the first three letters and a full stop instead:
  // "Artillery" becomes "Art.".
  static const char* const kSuffix[4] = {"", " (short)", " description", " in detail"};
  for (int32_t t = 0; t < kDivisionTypeCount; ++t)
    for (int w = 0; w < 4; ++w)
      add(GetDivisionTypeTextKey(t, w), w == 1 ? Title(DivisionTypeToKeyword(t)).substr(0, 3) + "."
                                               : Title(DivisionTypeToKeyword(t)) + kSuffix[w]);
  for (int32_t b = 1; b < kBrigadeTypeCount; ++b)
    for (int w = 0; w < 4; ++w)
      add(GetBrigadeTypeTextKey(b, w), w == 1 ? Title(BrigadeTypeToKeyword(b)).substr(0, 3) + "."
                                              : Title(BrigadeTypeToKeyword(b)) + " brigade" + kSuffix[w]);
  // Model names: the class and the year of the generation; brigades are numbered from 1.
  for (int32_t t = 0; t < kDivisionTypeCount; ++t)
    for (int g = 0; g < Generations(t); ++g)
      add("MODEL_" + std::to_string(t) + "_" + std::to_string(g),
          Title(DivisionTypeToKeyword(t)) + " " + std::to_string(GenerationYear(g)));
  // Type 1 has three generations, so it gets BRIG_MODEL_1_0 to BRIG_MODEL_1_2 with the years 1936,
  // 1939 and 1942.
  for (int32_t b = 1; b < kBrigadeTypeCount; ++b)
    for (int g = 0; g < BrigadeGenerations(b); ++g)
      add("BRIG_MODEL_" + std::to_string(b) + "_" + std::to_string(g),
          Title(BrigadeTypeToKeyword(b)) + " " + std::to_string(GenerationYear(g)));
  out.WriteText("config\\unit_names.csv", generic);

  // In the editor's order, by tag: Germany names some of its armour its own way.
  std::string perCountry = kNameHeader;
  // The last number of the tag is the generation, so 0 goes with 36 and 2 with 42. These texts are
  // typed by hand and do not follow a change of GenerationYear.
  perCountry += NameRow("MODEL_GER_5_0", "Kampfwagen 36");
  perCountry += NameRow("MODEL_GER_5_2", "Kampfwagen 42");
  perCountry += NameRow("MODEL_REB_0_0", "Irregular Infantry 1936");
  perCountry += NameRow("MODEL_REB_11_0", "Irregular Militia 1936");
  out.WriteText("config\\models.csv", perCountry);
}

}  // namespace sample
