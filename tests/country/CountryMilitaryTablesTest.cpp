// The twelve military tables of the country record: what each reads, what it writes, the
// fatal messages of keys outside a table, and a byte-identical round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/KeywordIds.h"
#include "core/KeywordTable.h"
#include "core/ScriptBlockStream.h"
#include "country/Country.h"
#include "country/UpgradeTemplates.h"
#include "data/Globals.h"
#include "military/DivisionModel.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "military/ScriptTestSupport.h"
#include "rules/ProvinceImprovement.h"

namespace {

// "key = { ... }" of a written text, empty when it has none.
std::string SectionOf(const std::string& text, const std::string& key) {
  const std::string start = key + " = {";
  const size_t at = text.find(start);
  if (at == std::string::npos) return std::string();
  int depth = 0;
  for (size_t i = at + start.size() - 1; i < text.size(); ++i) {
    depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
    if (depth == 0) return text.substr(at, i + 1 - at);
  }
  return std::string();
}

class CountryMilitaryTablesTest : public qortest::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Two models of every type, so the fresh lists' model 0 and a model 1 are legal.
    for (int n = 0; n < 2; ++n) {
      for (int32_t t = 0; t < kDivisionTypeCount; ++t) Globals::AppendUnitTypeModel(t, NewDivisionModelForType(t));
      for (int32_t t = 0; t < kBrigadeTypeCount; ++t) Globals::AppendBrigadeTypeModel(t, NewBrigadeModelForType(t));
    }
  }
  void TearDown() override {
    Globals::ClearUnitModels();
    ScriptTest::TearDown();
  }

  // Reads "key = { ... }" as the country block hands it over; the text after it is left
  // unread, which the dissent entry after it proves.
  bool Load(Country& c, const std::string& table) {
    ScriptReader& r = Reader(table + " dissent = 1 }");
    EXPECT_EQ(r.ReadAssignment(), 1);
    const bool took = c.LoadMilitaryTable(r);
    EXPECT_EQ(r.ReadAssignment(), 1);
    EXPECT_EQ(r.key.id, static_cast<uint32_t>(KW_dissent)) << table;
    return took;
  }
  std::string Saved(const Country& c) {
    auto* block = new ScriptBlockNode;
    ScriptBlockSink sink(*block);
    c.SaveMilitaryTables(sink);
    return WrittenAndReleased(block);
  }
  // The written block of one table, braces included.
  std::string Table(const Country& c, const std::string& key) {
    const std::string all = Saved(c);
    size_t at = all.find("\n" + key + " = ");
    if (at == std::string::npos) at = all.find(key + " = ");
    if (at == std::string::npos) return "";
    const size_t open = all.find('{', at);
    int depth = 0;
    for (size_t i = open; i < all.size(); ++i) {
      depth += all[i] == '{' ? 1 : all[i] == '}' ? -1 : 0;
      if (depth == 0) return all.substr(open, i - open + 1);
    }
    return "";
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(CountryMilitaryTablesTest, TablesReadWhatTheyHold) {
  struct Case {
    const char* text;
    std::function<void(Country&)> before;
    std::function<void(const Country&)> check;
  };
  auto none = [](Country&) {};
  const Case cases[] = {
      {"allowed_divisions = { infantry = yes armor = no }", [](Country& c) { c.division_type_active[kArmor] = 1; },
       [](const Country& c) {
         EXPECT_EQ(c.division_type_active[kInfantry], 1);
         EXPECT_EQ(c.division_type_active[kArmor], 0);
       }},
      {"allowed_brigades = { artillery = yes engineer = 1 }", none,
       [](const Country& c) {
         EXPECT_EQ(c.brigade_type_active[kArtilleryBrigade], 1);
         EXPECT_EQ(c.brigade_type_active[kEngineerBrigade], 0);  // only yes sets a flag
       }},
      {"allowed_buildings = { flak = yes rocket_test = yes }", none,
       [](const Country& c) { EXPECT_EQ(c.allowed_buildings[4] + c.allowed_buildings[10], 2); }},
      {"building_prod_mod = { ic = 0.75 radar_station = 2 }", none,
       [](const Country& c) {
         EXPECT_FLOAT_EQ(c.building_prod_mod[1], 0.75f);
         EXPECT_FLOAT_EQ(c.building_prod_mod[8], 2.0f);
       }},
      {"convoy_prod_mod = { escorts = 0.5 transports = 1.25 }", none,
       [](const Country& c) {
         EXPECT_FLOAT_EQ(c.convoy_prod_mod, 1.25f);
         EXPECT_FLOAT_EQ(c.escort_prod_mod, 0.5f);
       }},
      {"mission_efficiency = { none = 0.5 }", none, [](const Country& c) { EXPECT_FLOAT_EQ(c.task_efficiency[0], 0.5f); }},
      {"mission_efficiency = { foo = 0.5 reserves = 2 }", none,
       [](const Country& c) {
         EXPECT_FLOAT_EQ(c.task_efficiency[0], 0.5f);
         EXPECT_FLOAT_EQ(c.GetMissionEfficiency(6), 2.0f);  // what unit movement asks
       }},
      {"max_positioning = { transports = 0.9 }", none, [](const Country& c) { EXPECT_FLOAT_EQ(c.max_positioning[30], 0.9f); }},
      {"min_positioning = { infantry = 0.05 }", none, [](const Country& c) { EXPECT_FLOAT_EQ(c.min_positioning[0], 0.05f); }},
      {"modifiers = { infantry = { night_attack = -20 paradrop_attack = 5 fort_attack = 7 urban_move = -3 foo = 9 } }",
       none,
       [](const Country& c) {
         EXPECT_EQ(static_cast<int16_t>(c.unit_values[kInfantry][6]), -20);
         EXPECT_EQ(c.unit_values[kInfantry][15], 0);  // shore_attack: paradrop_attack went nowhere
         EXPECT_EQ(c.unit_values[kInfantry][16], 7);  // fort_attack follows the gap
         EXPECT_EQ(static_cast<int16_t>(c.unit_values[kInfantry][44]), -3);
       }},
      {"models = { infantry = { 1 } }  models = { infantry = { 0 1 } }", none,
       [](const Country& c) {
         // 0 stands once, as the fresh list holds it; other numbers are appended every time.
         ASSERT_EQ(c.division_models[kInfantry].GetCount(), 3u);
         EXPECT_EQ(c.division_models[kInfantry].GetTail()->value, 1);
       }},
      {"obsolete_models = { none = { 1 } artillery = { 1 } }", none,
       [](const Country& c) {
         EXPECT_EQ(c.scrapped_brigade_models[0].GetCount(), 1u);  // read, never written
         EXPECT_EQ(c.scrapped_brigade_models[kArtilleryBrigade].GetCount(), 1u);
       }},
      // A value that is no block is passed over.
      {"models = 3", none, [](const Country& c) { EXPECT_EQ(c.division_models[kInfantry].GetCount(), 1u); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Country c(5);
    k.before(c);
    std::string text = k.text;
    // Two tables in one text: the first is read, then the second.
    const size_t second = text.find("  ");
    if (second != std::string::npos) {
      ASSERT_TRUE(Load(c, text.substr(0, second)));
      text = text.substr(second + 2);
    }
    ASSERT_TRUE(Load(c, text));
    k.check(c);
  }
  Country c(5);
  EXPECT_FALSE(Load(c, "dissent = 5"));
  // A list cut by the end of input keeps none of its numbers, not even an illegal one.
  ScriptReader& r = Reader("models = { infantry = { 1 -7");
  ASSERT_EQ(r.ReadAssignment(), 1);
  EXPECT_TRUE(c.LoadMilitaryTable(r));
  EXPECT_EQ(c.division_models[kInfantry].GetCount(), 1u);
}

TEST_F(CountryMilitaryTablesTest, WrittenTables) {
  Country c(5);
  c.division_type_active[kArmor] = 1;
  c.scrapped_division_models[kArmor].AddTail(1);
  const std::string divisions = Table(c, "allowed_divisions");
  EXPECT_EQ(Count(divisions, " = yes"), 3) << divisions;  // armor and the two set by the country
  EXPECT_EQ(Count(divisions, "= no"), 0);
  const std::string missions = Table(c, "mission_efficiency");
  EXPECT_EQ(Count(missions, " = "), 30) << missions;
  EXPECT_EQ(missions.find("none = "), missions.find_first_not_of("{\r\n\t ")) << missions;
  EXPECT_EQ(Count(Table(c, "modifiers"), " = "), 31 * 46);
  EXPECT_EQ(Count(Table(c, "modifiers"), "paradrop_attack"), 0);
  EXPECT_EQ(Count(Table(c, "models"), " = "), 26 + 31);  // every fresh list holds model 0; none is not written
  EXPECT_EQ(Count(Table(c, "obsolete_models"), " = "), 1);
  EXPECT_EQ(Count(Table(c, "building_prod_mod"), " = "), 10);
  EXPECT_EQ(Count(Table(c, "convoy_prod_mod"), " = "), 2);
  EXPECT_EQ(Count(Table(c, "max_positioning"), " = "), 31);
  EXPECT_EQ(Count(Table(c, "allowed_buildings"), " = "), 0);
}

// Every message ends the program with a failure status; the message carries its text.
TEST_F(CountryMilitaryTablesTest, KeysOutsideATableEndTheProgram) {
  struct Case {
    const char* text;
    std::string message;
  } const cases[] = {
      {"upgrade = { foo = { } }", "Parse error in country division upgrade templates!"},
      {"models = { foo = { 0 } }", "Parse error in country division/brigade models!"},
      {"obsolete_models = { foo = { 0 } }", "Parse error in country division/brigade models!"},
      {"models = { infantry = { 2 } }", std::string("Illegal model 2 for ") + GetDivisionTypeName(kInfantry)},
      {"models = { artillery = { -1 } }", std::string("Illegal model -1 for ") + GetBrigadeTypeName(kArtilleryBrigade)},
      {"allowed_divisions = { artillery = yes }", "Error in division types allowed"},
      {"allowed_brigades = { foo = yes }", "Error in brigade types allowed"},
      {"allowed_buildings = { coastalfort = yes }", "Error in building types allowed"},
      {"building_prod_mod = { none = 1 }", "Error in building production modifiers"},
      {"convoy_prod_mod = { infantry = 1 }", "Error in convoy production modifiers"},
      {"max_positioning = { foo = 1 }", "Error in max positioning values"},
      {"min_positioning = { artillery = 1 }", "Error in min positioning values"},
      {"modifiers = { foo = { night_attack = 1 } }", "Parse error in country unit modifiers."},
  };
  SetParseErrorExit(+[](const char* message) { std::fputs(message, stderr); });
  for (const Case& k : cases) {
    Country c(5);
    ScriptReader& r = Reader(std::string(k.text) + " }");
    ASSERT_EQ(r.ReadAssignment(), 1);
    EXPECT_EXIT(c.LoadMilitaryTable(r), ::testing::ExitedWithCode(1), k.message) << k.text;
  }
}

// A model gained in play stands before model 0; read back, the file's numbers come after the
// 0 every country starts with, and the list is written the same all the same.
TEST_F(CountryMilitaryTablesTest, AModelGainedInPlayWritesTheSameAfterARead) {
  Country played(5);
  played.AddDivisionModel(kInfantry, 1);
  played.AddBrigadeModel(kEngineerBrigade, 1);
  const std::string first = Saved(played);
  std::string back = first;
  for (int round = 0; round < 2; ++round) {
    Country read(5);
    ScriptReader& r = Reader(Inside(back));
    while (r.ReadAssignment() == 1) ASSERT_TRUE(read.LoadMilitaryTable(r)) << r.key.text;
    EXPECT_TRUE(read.IsModelAvailable(kInfantry, 1));
    EXPECT_EQ(read.GetBestDivisionModel(kInfantry), 1);
    back = Saved(read);
    EXPECT_EQ(back, first) << "round " << round;
  }
}

// The unit modifiers are written as text without a node per value: the bytes are those a
// tree of assignment nodes writes, in a country record's place and one level deeper.
TEST_F(CountryMilitaryTablesTest, TheUnitModifiersWriteAsTheirTreeOfNodesWould) {
  Country c(5);
  for (int32_t d = 0; d < kDivisionTypeCount; ++d)
    for (int32_t i = 0; i < 45; ++i) c.unit_values[d][i] = static_cast<int16_t>((d * 7 + i * 13) % 61 - 30);
  c.unit_values[kArmor][44] = -32768;
  c.unit_values[kInfantry][0] = 32767;
  for (const int indent : {0, 1}) {
    auto* tree = new ScriptBlockNode;
    for (int32_t d = 0; d < kDivisionTypeCount; ++d) {
      auto* ofType = new ScriptBlockNode;
      // The modifier keywords in their order, paradrop_attack left out.
      for (uint32_t key = KW_blizzard_attack, i = 0; key <= KW_urban_move; ++key)
        if (key != KW_paradrop_attack) ofType->AddChild(new ScriptAssignmentNode(key, new ScriptIntNode(c.unit_values[d][i++])));
      tree->AddChild(new ScriptAssignmentNode(DivisionTypeKeywordId(d), ofType));
    }
    auto* expected = new ScriptBlockNode;
    expected->AddChild(new ScriptAssignmentNode(KW_modifiers, tree));
    auto* written = new ScriptBlockNode;
    ScriptBlockSink sink(*written);
    c.SaveMilitaryTables(sink);
    for (ScriptBlockNode* block : {expected, written})
      for (int k = 0; k < 3; ++k) block->AddChild(new ScriptAssignmentNode(KW_dissent, new ScriptIntNode(1)));
    const std::string want = WrittenAndReleased(expected, indent, true);
    const std::string got = WrittenAndReleased(written, indent, true);
    const size_t from = got.find("modifiers = ");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(got.substr(from, want.find("dissent") - want.find("modifiers = ")),
              want.substr(want.find("modifiers = "), want.find("dissent") - want.find("modifiers = ")))
        << "indent " << indent;
  }
}

// The tables a record keeps as texts between saves write what their trees of nodes write,
// at every indent, and again after any value changes: the country's second record is made
// of other values than its first.
TEST_F(CountryMilitaryTablesTest, TheKeptTablesWriteAsTheirTreesOfNodesWould) {
  const uint32_t keys[] = {KW_allowed_divisions, KW_allowed_brigades, KW_allowed_buildings,
                           KW_building_prod_mod, KW_convoy_prod_mod,  KW_mission_efficiency,
                           KW_max_positioning,   KW_min_positioning};
  // The tables as nodes, each value its own assignment.
  const auto trees = [](const Country& c) {
    auto* block = new ScriptBlockNode;
    ScriptChildSink& sink = *new ScriptBlockSink(*block);
    const auto flags = [&sink](uint32_t key, const uint8_t* set, int32_t first, int32_t count, auto word) {
      sink.AddBlock(key, [&](ScriptChildSink& table) {
        for (int32_t i = first; i < count; ++i)
          if (set[i]) table.AddWord(word(i), KW_yes);
      });
    };
    const auto floats = [&sink](uint32_t key, const float* values, int32_t first, int32_t count, auto word) {
      sink.AddBlock(key, [&](ScriptChildSink& table) {
        for (int32_t i = first; i < count; ++i) table.AddFloat(word(i), values[i]);
      });
    };
    flags(KW_allowed_divisions, c.division_type_active, 0, kDivisionTypeCount, DivisionTypeKeywordId);
    flags(KW_allowed_brigades, c.brigade_type_active, 0, kBrigadeTypeCount, BrigadeTypeKeywordId);
    flags(KW_allowed_buildings, c.allowed_buildings, 1, kImprovementKindCount, ImprovementKindToTypeWord);
    floats(KW_building_prod_mod, c.building_prod_mod, 1, kImprovementKindCount, ImprovementKindToTypeWord);
    const float convoys[2] = {c.convoy_prod_mod, c.escort_prod_mod};
    floats(KW_convoy_prod_mod, convoys, 0, 2, [](int32_t k) { return k == 1 ? KW_escorts : KW_transports; });
    floats(KW_mission_efficiency, c.task_efficiency, 0, static_cast<int32_t>(kMissionKindCount),
           [](int32_t m) { return MissionToKeyword(static_cast<uint32_t>(m)); });
    floats(KW_max_positioning, c.max_positioning, 0, kDivisionTypeCount, DivisionTypeKeywordId);
    floats(KW_min_positioning, c.min_positioning, 0, kDivisionTypeCount, DivisionTypeKeywordId);
    delete &sink;
    return block;
  };
  const auto section = [](const std::string& text, uint32_t key) { return SectionOf(text, KeywordName(key)); };
  const auto change = [](Country& c, int round) {
    const float f = 0.25f * static_cast<float>(round + 1);
    c.task_efficiency[0] = round == 1 ? 0.0f : 12345.678f;
    c.division_type_active[kArmor] = round % 2;
    c.brigade_type_active[kArtilleryBrigade] = 1;
    c.allowed_buildings[7] = round % 2 == 0;
    c.allowed_buildings[kImprovementKindCount - 1] = 1;
    c.building_prod_mod[3] = f;
    c.convoy_prod_mod = 0.8f + f;
    c.escort_prod_mod = -1.2f;
    c.task_efficiency[29] = 3.0f * f;
    c.max_positioning[4] = 0.6f;
    c.min_positioning[kDivisionTypeCount - 1] = 1e-5f * f;
  };
  for (const int indent : {0, 1, 2}) {
    Country c(5);
    for (int round = 0; round < 3; ++round) {
      // The third round writes the values of the second again: its kept texts.
      change(c, std::min(round, 1));
      auto* written = new ScriptBlockNode;
      ScriptBlockSink sink(*written);
      c.SaveMilitaryTables(sink);
      auto* expected = trees(c);
      for (ScriptBlockNode* block : {expected, written})
        for (int k = 0; k < 3; ++k)
          block->AddChild(new ScriptAssignmentNode(KW_dissent, new ScriptIntNode(1)));
      const std::string want = WrittenAndReleased(expected, indent, true);
      const std::string got = WrittenAndReleased(written, indent, true);
      for (const uint32_t key : keys) {
        ASSERT_NE(section(want, key), "") << KeywordName(key);
        EXPECT_EQ(section(got, key), section(want, key))
            << KeywordName(key) << " indent " << indent << " round " << round;
      }
    }
  }
}

// Countries of the same values share a kept text; one that changes gets its own and leaves the
// others' as they were, and one that changes back writes the shared text again.
TEST_F(CountryMilitaryTablesTest, CountriesOfTheSameValuesKeepTheirOwnTextsApart) {
  Country first(6), second(7), third(8);
  for (Country* c : {&first, &second, &third}) {
    c->unit_values[kInfantry][3] = 12;
    c->task_efficiency[2] = 1.5f;
    c->division_type_active[kArmor] = 1;
  }
  const std::vector<std::string> keys = {"modifiers", "mission_efficiency", "allowed_divisions"};
  const auto tables = [&](const Country& c) {
    std::vector<std::string> texts;
    for (const std::string& key : keys) texts.push_back(Table(c, key));
    return texts;
  };
  const std::vector<std::string> shared = tables(first);
  EXPECT_EQ(tables(second), shared);
  second.unit_values[kInfantry][3] = -7;
  second.task_efficiency[2] = 0.25f;
  second.division_type_active[kArmor] = 0;
  const std::vector<std::string> changed = tables(second);
  for (size_t k = 0; k < keys.size(); ++k) EXPECT_NE(changed[k], shared[k]) << keys[k];
  EXPECT_EQ(tables(first), shared);
  EXPECT_EQ(tables(third), shared);
  // The first changes to the second's values and the second back: each writes its values.
  first.unit_values[kInfantry][3] = -7;
  first.task_efficiency[2] = 0.25f;
  first.division_type_active[kArmor] = 0;
  second.unit_values[kInfantry][3] = 12;
  second.task_efficiency[2] = 1.5f;
  second.division_type_active[kArmor] = 1;
  EXPECT_EQ(tables(first), changed);
  EXPECT_EQ(tables(second), shared);
  EXPECT_EQ(tables(third), shared);
}

TEST_F(CountryMilitaryTablesTest, TheUpgradeTemplatesWriteAsTheirTreeOfNodesWould) {
  const auto section = [](const std::string& text) { return SectionOf(text, "upgrade"); };
  // The templates as nodes, each value its own assignment, followed by three more children so
  // the record writes lines.
  const auto tree = [](const Country& c) {
    auto* block = new ScriptBlockNode;
    block->AddChild(new ScriptAssignmentNode(KW_upgrade, c.upgradeTemplates.Save()));
    return block;
  };
  // Round by round: values set, a build time, a change back to the first round's values, a
  // value made 0 again, and a class of each kind (land, air, naval).
  const auto change = [](Country& c, int round) {
    DivisionModel& infantry = *c.GetDivisionUpgradeTemplate(0);
    DivisionModel& last = *c.GetDivisionUpgradeTemplate(kDivisionTypeCount - 1);
    DivisionModel& brigade = *c.GetBrigadeUpgradeTemplate(kBrigadeTypeCount - 1);
    infantry.softattack = round == 1 ? 2.5f : 1.0f;
    infantry.buildtime = round == 1 ? 0 : 30 + round;
    infantry.defaultorganisation = round == 2 ? 0.0f : -40.0f;
    last.transportcapability = 1e-5f * static_cast<float>(round);
    brigade.seaattack = round == 1 ? 12345.678f : 0.0f;
    c.GetDivisionUpgradeTemplate(13)->range = round == 3 ? 150.0f : 0.0f;
  };
  for (const int indent : {0, 1, 2}) {
    Country c(5);
    std::vector<std::string> written;
    for (const int round : {0, 1, 0, 2, 3, 3, 1}) {
      change(c, round);
      auto* kept = new ScriptBlockNode;
      ScriptBlockSink sink(*kept);
      c.SaveMilitaryTables(sink);
      auto* expected = tree(c);
      for (ScriptBlockNode* block : {expected, kept})
        for (int k = 0; k < 3; ++k)
          block->AddChild(new ScriptAssignmentNode(KW_dissent, new ScriptIntNode(1)));
      const std::string want = section(WrittenAndReleased(expected, indent, true));
      ASSERT_NE(want, "");
      EXPECT_EQ(section(WrittenAndReleased(kept, indent, true)), want)
          << "indent " << indent << " round " << round;
      written.push_back(want);
    }
    EXPECT_EQ(written[0], written[2]);
    EXPECT_NE(written[0], written[1]);
    EXPECT_NE(written[2], written[3]);
    EXPECT_NE(written[3], written[4]);
  }
  // A new country of the same index writes its own templates, not those kept for the old one.
  Country fresh(5);
  const std::string freshText = section(Saved(fresh));
  auto* expected = tree(fresh);
  EXPECT_EQ(freshText, section(WrittenAndReleased(expected)));
  EXPECT_EQ(freshText.find("softattack"), std::string::npos) << freshText;
}

TEST_F(CountryMilitaryTablesTest, AllTwelveTablesWriteReadWriteTheSame) {
  Country c(5);
  c.GetDivisionUpgradeTemplate(kArmor)->cost = 2.5f;
  c.GetBrigadeUpgradeTemplate(kArtilleryBrigade)->cost = 1.5f;
  c.division_models[kArmor].AddTail(1);
  c.brigade_models[kEngineerBrigade].AddTail(1);
  c.scrapped_division_models[kInfantry].AddTail(0);
  c.division_type_active[kArmor] = 1;
  c.brigade_type_active[kArtilleryBrigade] = 1;
  c.allowed_buildings[7] = 1;
  c.building_prod_mod[3] = 0.5f;
  c.convoy_prod_mod = 0.8f;
  c.escort_prod_mod = 1.2f;
  c.task_efficiency[29] = 3.0f;
  c.max_positioning[4] = 0.6f;
  c.min_positioning[4] = 0.3f;
  c.unit_values[kArmor][6] = static_cast<uint16_t>(-25);
  const std::string first = Saved(c);
  EXPECT_EQ(Count(first, "night_attack = -25"), 1);

  Country back(5);
  ScriptReader& r = Reader(Inside(first));
  int tables = 0;
  while (r.ReadAssignment() == 1) {
    ASSERT_TRUE(back.LoadMilitaryTable(r)) << r.key.text;
    ++tables;
  }
  EXPECT_EQ(tables, 12);
  EXPECT_EQ(Saved(back), first);
}

}  // namespace
