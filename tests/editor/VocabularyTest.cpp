/*
 * Pins down the fixed vocabularies of the editor: terrains, regions and areas, unit classes, tech
 * effects and component skills, along with the generic lookups for such tables. Entries are asked
 * for by row, by stored token and by shown name, and matching ignores case. Unknown texts usually
 * give -1 or an empty string, and the exceptions are spelled out. Rows and counts are literals, so
 * adding or moving a table row makes these tests fail.
 */
#include <gtest/gtest.h>

#include "NameTables.h"
#include "TechEffects.h"
#include "UnitClasses.h"
#include "WorldVocabulary.h"

namespace {

// Copies the list so that it can be compared in one check.
std::vector<std::string> Names(const vcl::TStringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
  return out;
}

TEST(NameTables, Lookups) {
  // The null ends the table, and the blank first entry still takes up row 0, so "beta" is row 2.
  // An empty text does not match that blank entry but gives -1.
  const char* const table[] = {"", "Alpha", "beta", nullptr};
  EXPECT_EQ(TableIndex(table, ""), -1);
  EXPECT_EQ(TableIndex(table, "BETA"), 2);
  EXPECT_EQ(TableIndex(nullptr, "beta"), -1);
  EXPECT_EQ(TableIndex(table, static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(TableEntry(table, "alpha"), "Alpha");
  EXPECT_EQ(TableEntry(table, "gamma"), "");
  const TPairEntry pairs[] = {{"land", "Army"}, {"naval", "Navy"}, {nullptr, nullptr}};
  EXPECT_EQ(PairTableName(pairs, "NAVAL"), "Navy");
  EXPECT_EQ(PairTableName(pairs, "space"), "");
  // Without a table the text comes back as it is; with a table that lacks it, the result is empty.
  EXPECT_EQ(PairTableName(nullptr, "space"), "space");
  EXPECT_EQ(PairTableIndex(pairs, ""), -1);
  EXPECT_EQ(PairTableToken(pairs, "army"), "land");
  EXPECT_EQ(PairTableToken(pairs, "Marines"), "");
  vcl::TStringList list;
  // The closing null pair is not counted. The list is cleared further down because these functions
  // append, and the next checks read from position 0.
  EXPECT_EQ(AddPairTableNames(pairs, &list), 2);
  EXPECT_EQ(AddTableNames(table, nullptr), 0);
  list.Clear();
  EXPECT_EQ(AddClassTableNames(kModelClasses, &list, msNavy), 10);
  EXPECT_EQ(list[0], "Battleship");
  EXPECT_EQ(list[9], "Transport");
  EXPECT_EQ(FirstClassOfService(msAirForce), "multi_role");
  // A class can be picked for a single service, so msAll gives nothing.
  EXPECT_EQ(FirstClassOfService(msAll), "");
  EXPECT_EQ(ClassTableToken(kBrigadeClasses, "carrier air group"), "cag");
}

TEST(WorldVocabulary, CountsAndLookups) {
  EXPECT_EQ(TerrainCount(), 10);
  EXPECT_EQ(ClimateCount(), 9);
  EXPECT_EQ(ContinentCount(), 10);
  EXPECT_EQ(AreaCount(), 586);
  EXPECT_EQ(RegionCount(rgLand), 95);
  EXPECT_EQ(RegionCount(rgSea), 55);
  // The combined list is the land list followed by the sea list without its first entry "-": 95 +
  // 54 = 149. Lake, row 1 of the sea list, is therefore row 95 here.
  EXPECT_EQ(RegionCount(rgAll), 149);
  // An unknown kind of region is treated like rgAll.
  EXPECT_EQ(RegionCount(static_cast<TRegion>(9)), 149);

  EXPECT_EQ(TerrainIndex("ocean"), 0);
  EXPECT_TRUE(TerrainIsSea("OCEAN"));
  // An empty text has row -1 and must not be taken for ocean, which is row 0.
  EXPECT_FALSE(TerrainIsSea(""));
  EXPECT_FALSE(TerrainIsSea("Clear"));
  EXPECT_EQ(TerrainIndex(""), -1);
  // The climates have a "-" entry at row 0, the terrains have none.
  EXPECT_EQ(TerrainIndex("-"), -1);
  EXPECT_EQ(ClimateIndex("-"), 0);
  EXPECT_EQ(TerrainToken(9), "Urban");
  EXPECT_EQ(TerrainToken(10), "");

  EXPECT_EQ(RegionIndex("Lake", rgAll), 95);
  EXPECT_EQ(RegionIndex("lake", rgSea), 1);
  EXPECT_EQ(RegionIndex("Lake", rgLand), -1);
  EXPECT_EQ(RegionIndex("-", rgSea), 0);
  EXPECT_EQ(RegionIndex("Western Mediterranean", rgAll), 148);
  EXPECT_EQ(RegionToken(148, rgAll), "Western Mediterranean");
  EXPECT_EQ(RegionToken(95, rgAll), "Lake");
  EXPECT_EQ(RegionToken(149, rgAll), "");
  EXPECT_EQ(RegionToken(-1, rgLand), "");
  EXPECT_EQ(RegionDisplayName(std::string("north sea"), rgAll), "North Sea");
  // In the combined list an unknown region is shown as "-", in the land or sea list alone as an
  // empty text.
  EXPECT_EQ(RegionDisplayName(std::string("Atlantis"), rgAll), "-");
  EXPECT_EQ(RegionDisplayName(std::string("Atlantis"), rgLand), "");
  EXPECT_EQ(RegionDisplayName(std::string("Atlantis"), rgSea), "");

  EXPECT_EQ(AreaDisplayName(std::string("paris")), "Paris");
  EXPECT_EQ(AreaDisplayName(std::string("Atlantis")), "-");
  EXPECT_EQ(ContinentDisplayName(std::string("Atlantis")), "-");
  EXPECT_EQ(ContinentDisplayName(3), "North America");
  EXPECT_EQ(AreaToken(585), "Zhejiang");
  EXPECT_EQ(AreaIndex("Adelaide"), 1);

  vcl::TStringList list;
  // Shows that names are appended: the count becomes 1 + 149, and Lake moves from row 95 to 96.
  list.Add("kept");
  EXPECT_EQ(RegionGetNames(&list, rgAll), 149);
  EXPECT_EQ(list.Count(), 150);
  EXPECT_EQ(list[0], "kept");
  EXPECT_EQ(list[96], "Lake");
  vcl::TStringList land;
  // The flag leaves out the sea terrain, so 9 of the 10 are added and the list starts with Clear
  // instead of ocean.
  EXPECT_EQ(TerrainGetNames(&land, true), 9);
  EXPECT_EQ(land[0], "Clear");
  // With no list to fill the result is 0, not the size of the table.
  EXPECT_EQ(AreaGetNames(nullptr), 0);
  EXPECT_EQ(RegionGetNames(nullptr, rgAll), 0);
}

TEST(UnitClasses, Lookups) {
  // The flag decides whether a shown name is accepted: "Medium Tank" is found with true, while
  // with false the token "armor" is needed for the same class.
  EXPECT_EQ(ModelClassIndex("Medium Tank", true), 5);
  EXPECT_EQ(ModelClassIndex("Medium Tank", false), -1);
  EXPECT_EQ(ModelClassIndex("armor", false), 5);
  EXPECT_EQ(ModelClassIndex("INFANTRY", false), 0);
  EXPECT_EQ(ModelClassIndex("LIGHT_ARMOR", false), 4);
  EXPECT_EQ(BrigadeClassIndex("LIGHT_ARMOR", true), -1);
  EXPECT_EQ(UnitClassIndex("artillery", true), 31);
  EXPECT_EQ(UnitClassIndex(std::string("escort"), true), 45);
  EXPECT_EQ(UnitClassIndex("nothing", true), -1);
  // 44 is brigade 44 - 31 = 13, the one brigade class of the navy. With 13 of the army and one of
  // the air force that makes the 15 brigades.
  EXPECT_EQ(UnitClassService(44), msNavy);
  EXPECT_EQ(ModelClassName(std::string("Strategic Bomber"), false), "strategic_bomber");
  EXPECT_EQ(ModelClassName(31, true), "");
  EXPECT_EQ(UnitClassName(std::string("sp_rct_artillery"), true), "SP Rocket Art");
  EXPECT_EQ(ModelClassCount(msAll), 31);
  EXPECT_EQ(ModelClassCount(msAirForce), 9);
  EXPECT_EQ(ModelClassCount(msNavy), 10);
  EXPECT_EQ(ModelClassCount(msNone), 0);
  EXPECT_EQ(BrigadeClassCount(msArmy), 13);
  EXPECT_EQ(UnitClassCount(msAll), 46);
  vcl::TStringList list;
  // Counting accepts msAll, but listing the names for it adds nothing.
  EXPECT_EQ(ModelClassGetNames(&list, msAll), 0);
  EXPECT_EQ(BrigadeClassGetNames(&list, msAirForce), 1);
  EXPECT_EQ(list[0], "Escort Fighter");
  EXPECT_EQ(ModelClassServiceName(21), "Navy");
  EXPECT_EQ(ModelClassServiceName(99), "");
  EXPECT_EQ(BrigadeClassServiceName(13), "CAG");
  EXPECT_EQ(BrigadeClassServiceName(14), "Escort");
  EXPECT_EQ(UnitClassServiceName(31), "Brigade");
  EXPECT_TRUE(IsBrigade(31));
  EXPECT_FALSE(IsBrigade(-3));
  EXPECT_TRUE(IsBrigade("Police", true));
  EXPECT_FALSE(IsBrigade("infantry", true));
  EXPECT_EQ(ModelClassService("Carrier", true), msNavy);
  // An ASSERT, because the next line reads through the pointer.
  ASSERT_NE(UnitClassEntry(34), nullptr);
  EXPECT_STREQ(UnitClassEntry(34)->FileName, "sp_rct_artillery.txt");
  EXPECT_EQ(UnitClassEntry(46), nullptr);
  EXPECT_EQ(UnitClassEntry(-1), nullptr);
}

TEST(TechEffects, Table) {
  EXPECT_EQ(TechEffectCount(), 116);
  EXPECT_EQ(TechEffectIndex("SOFT_ATTACK"), 37);
  EXPECT_EQ(TechEffectIndex("shore_attack"), 56);
  EXPECT_EQ(TechEffectIndex(""), -1);
  EXPECT_EQ(TechEffectToken(115), "river_crossing");
  EXPECT_EQ(TechEffectName(116), "");
  EXPECT_EQ(TechEffectWhichParam(10), 11);
  EXPECT_TRUE(TechEffectAllowRelative(5));
  EXPECT_EQ(TechEffectAllowWhen(8), 0);

  // The sign and percent mark depend on the row. Row 15 stores a fraction, so 0.25 is shown as +25
  // %; row 37 is a percentage only when relative; row 43 stays a plain number and loses its
  // trailing zeros. A text that is no number passes through, and a row without a value or past the
  // table gives an empty text.
  struct ValueCase { int row; const char* text; bool relative, percent; const char* shown; } values[] = {
      {11, "15", false, true, "+15 %"}, {11, "-5", false, true, "-5 %"}, {11, "15", false, false, "15"},
      {15, "0.25", false, true, "+25 %"}, {43, "1.500", false, true, "1.5"}, {43, "2", false, true, "2"},
      {37, "2", false, true, "2"},       {37, "2", true, true, "+2 %"},    {3, "x7", false, true, "x7"},
      {8, "9", false, true, ""},         {200, "1", false, true, ""},
  };
  for (const auto& v : values)
    EXPECT_EQ(TechEffectValue(v.row, v.text, v.relative, v.percent), v.shown) << v.row << " " << v.text;
  // The result 4 goes with the cases shown above as a percentage, 2 with the plain number.
  EXPECT_EQ(TechEffectValueParam(37, true), 4);
  EXPECT_EQ(TechEffectValueParam(37, false), 2);
  EXPECT_EQ(TechEffectValueParam(15, false), 4);

  EXPECT_EQ(TechEffectWhich(10, "flak"), "Anti air batteries");
  // Row 10 hands back a text it does not know, while row 0 gives an empty one.
  EXPECT_EQ(TechEffectWhich(10, "castle"), "castle");
  EXPECT_EQ(TechEffectWhich(0, "castle"), "");
  EXPECT_EQ(TechEffectWhich(0, "armor"), "Medium Tank");
  EXPECT_EQ(TechEffectWhich(68, "naval"), "Navy");
  EXPECT_EQ(TechEffectWhich(68, "cag"), "Carrier Air Group");
  EXPECT_EQ(TechEffectWhich(20, "1000"), "1000");
  EXPECT_EQ(TechEffectWhen(5, "later"), "");
  EXPECT_EQ(TechEffectWhen(5, "on_upgrade"), "On upgrade");
  EXPECT_TRUE(TechEffectIsImmediate(5, "NOW"));
  // Row 8 takes no "when" at all, so even "now" does not make it immediate.
  EXPECT_FALSE(TechEffectIsImmediate(8, "now"));
  EXPECT_TRUE(TechEffectIsRelative(5, "Relative"));
  EXPECT_EQ(TechEffectWhere(5, "relative"), "Relative");
  EXPECT_EQ(TechEffectWhere(16, "rare_materials"), "Rare materials");
  EXPECT_EQ(TechEffectWhere(16, "gold"), "");

  vcl::TStringList where;
  EXPECT_EQ(TechEffectGetWhereNames(16, &where), 4);
  EXPECT_EQ(Names(where), (std::vector<std::string>{"Oil", "Metal", "Energy", "Rare materials"}));
  EXPECT_EQ(TechEffectGetWhereNames(5, &where), 0);
  // Some counts are written as sums to show the groups behind them. Row 0 adds up to 45, one fewer
  // than the 46 unit classes, and row 68 puts the three services in front of those 45. A null
  // first name marks a row with nothing to list.
  struct WhichCase { int row; int count; const char* first; } which[] = {
      {0, 12 + 10 + 9 + 13 + 1, "Infantry"}, {56, 11, "Battleship"}, {39, 25, "Infantry"},
      {50, 9, "Fighter"},  {51, 20, "Battleship"}, {37, 34, "Infantry"}, {68, 3 + 45, "Army"},
      {34, 3, "Army"},     {2, 2, "Flying Bomb"},  {20, 0, nullptr},       {10, 10, "Infrastructure"},
      {17, 29, "Attack"},  {35, 2, "Our forces"},  {8, 0, nullptr},
  };
  for (const auto& w : which) {
    vcl::TStringList list;
    EXPECT_EQ(TechEffectGetWhichNames(w.row, &list), w.count) << w.row;
    EXPECT_EQ(list.Count(), w.count) << w.row;
    // The checks above do not stop the test, so the count is tested again before entry 0 is read.
    if (w.first && list.Count()) {
      EXPECT_EQ(list[0], w.first) << w.row;
    }
  }
  EXPECT_EQ(TechEffectGetWhichNames(0, nullptr), 0);
  EXPECT_EQ(TechEffectGetWhichNames(-1, &where), 0);
  vcl::TStringList all;
  EXPECT_EQ(TechEffectGetNames(&all), 116);
}

TEST(TechEffects, ComponentSkills) {
  EXPECT_EQ(ComponentSkillCount(), 34);
  EXPECT_EQ(ComponentSkillName(std::string("ARTILLERY")), "Artillery");
  EXPECT_EQ(ComponentSkillShortName(std::string("industrial_engineering")), "Ind. engineering");
  EXPECT_EQ(ComponentSkillName(std::string("juggling")), "");
  EXPECT_EQ(ComponentSkillShortName(std::string("juggling")), "");
  EXPECT_EQ(ComponentSkillIndex("piloting"), 33);
  // The cast makes the argument a null text; it matches nothing instead of being read.
  EXPECT_EQ(ComponentSkillIndex(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(ComponentSkillToken(34), "");
  vcl::TStringList list;
  EXPECT_EQ(ComponentSkillGetNames(&list), 34);
  EXPECT_EQ(list[31], "Small taskforce tactiks");
}

}  // namespace
