// Scenario ids: blocks of types per country, the lowest free id per type, renumbering.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioTestUtil.h"
#include "UnitClasses.h"

namespace fs = std::filesystem;

namespace {

// An object under parent with an id {type, id}; type 0 gives it none.
TTxtObject* Add(TTxtObject* parent, const std::string& key, int type = 0, int id = 0) {
  TTxtObject* obj = parent->GetItemObject(parent->AddObject(key));
  // Only a pair of zeros leaves the object without an "id": {0, 1} and {5002, 0} both write one,
  // which the tests of types below 1 and of id 0 depend on.
  if (type != 0 || id != 0) {
    TTxtObject* ident = obj->GetObjectKey("id");
    ident->AddValue("type", type);
    ident->AddValue("id", id);
  }
  return obj;
}

TTxtObject* NewCountry(const std::string& tag) {
  auto* country = new TTxtObject("country", nullptr, nullptr);
  country->AddValue("tag", tag, false);
  return country;
}

// Type and id come back as one pair, so a single comparison checks both and a failure prints both.
std::pair<int, int> IdOf(const TTxtObject* obj) {
  return {obj->GetSubIntValue("id", "type"), obj->GetSubIntValue("id", "id")};
}

// A list of country ranges as the scenario keeps them (sorted, duplicates accepted).
struct Ranges {
  // Duplicates counts only on a sorted list, where dupAccept lets two entries with the same tag
  // stand side by side.
  Ranges() {
    list.Sorted = true;
    list.Duplicates = vcl::dupAccept;
  }
  // The list holds bare pointers, so the ranges are deleted here, while the list member still
  // exists.
  ~Ranges() {
    for (int i = 0; i < list.Count(); ++i) delete list.GetObject(i);
  }
  // The blocks are set by hand instead of being read from ids. The returned range belongs to this
  // struct and must not be deleted by the caller.
  SScenIdRange* Add(const std::string& tag, int first, int last) {
    auto* range = new SScenIdRange(NewCountry(tag));
    range->FirstBlock = first;
    range->LastBlock = last;
    list.AddObject(tag, range);
    return range;
  }
  vcl::TStringList list;
};

}  // namespace

// The expected numbers are the slots that NewId takes: 0 to 2 for units, 3 to 5 for divisions, 6
// for the rest.
TEST(ScenarioIds, DetermineObjectTypeByClassKeyAndParent) {
  TTxtComponent doc(nullptr);
  TTxtObject* root = doc.GetRoot();
  TTxtObject* land = Add(root, "landunit");
  TTxtObject* naval = Add(root, "navalunit");
  TTxtObject* air = Add(root, "airunit");
  TTxtObject* navalDivision = Add(naval, "division");
  // The "type" value outranks the parent: under the same naval unit a plain division gives 4, an
  // infantry division 3.
  TTxtObject* infantry = Add(naval, "division");
  infantry->AddValue("type", "infantry", false);
  TTxtObject* byName = Add(root, "division_development");
  // The capital letter checks that the class is matched without regard to case.
  byName->AddValue("type", "Infantry", false);
  TTxtObject* brigade = Add(root, "brigade_development");
  brigade->AddValue("extra", "artillery", false);
  const struct {
    const TTxtObject* obj;
    int type;
  } cases[] = {{land, 0},
               {naval, 1},
               {air, 2},
               {navalDivision, 4},
               {infantry, 3},
               {byName, 3},
               {Add(air, "division"), 5},
               {Add(land, "division"), 3},
               {Add(root, "landdivision"), 3},
               {Add(root, "NavalDivision"), 4},
               {Add(root, "airdivision"), 5},
               {Add(root, "treaty"), 6},
               {Add(root, "division"), 6},
               {nullptr, 6}};
  for (const auto& c : cases) EXPECT_EQ(DetermineObjectType(c.obj), c.type) << (c.obj ? c.obj->Name : "null");
  // The expected slot follows what the class table says about artillery, so the test holds
  // whichever service it belongs to.
  EXPECT_EQ(DetermineObjectType(brigade), BrigadeClassService("artillery", true) == msArmy ? 3 : 6);
}

TEST(ScenarioIds, LowestFreeIdFirstThenTheNextAbove) {
  SScenIdRange range(NewCountry("GER"));
  TTxtObject* country = range.Container();
  for (int id : {1, 2, 4}) range.AddId(Add(country, "landunit", 5001, id));
  // A block spans 50 types: 5001 / 50 = 100 with remainder 1, and remainder 1 is slot 0. In
  // general slot n of block b has the type 50 * b + 1 + n.
  EXPECT_EQ(range.FirstBlock, 100);
  EXPECT_EQ(range.MinId[0], 1);
  EXPECT_EQ(range.MaxId[0], 4);
  TTxtObject* a = Add(country, "landunit");
  // The gap at 3 is filled before anything above 4 is used, and the pair is written into the
  // object as well as returned.
  EXPECT_EQ(range.NewId(0, a), 3);
  EXPECT_EQ(IdOf(a), std::make_pair(5001, 3));
  // With 1 to 4 now taken the next id lies above the highest, and MaxId must follow. NewIdFor
  // works out the slot from the object itself.
  EXPECT_EQ(range.NewIdFor(Add(country, "landunit")), 5);
  EXPECT_EQ(range.MaxId[0], 5);
  // A removed id is free again; the object keeps its "id".
  range.RemoveId(a);
  EXPECT_EQ(IdOf(a), std::make_pair(5001, 3));
  EXPECT_EQ(range.NewId(0, nullptr), 3);
  // An empty slot starts at 1.
  EXPECT_EQ(range.NewId(4, nullptr), 1);
  // Slots run from 0 to 6, so 7 is refused with -1.
  EXPECT_EQ(range.NewId(7, nullptr), -1);
}

TEST(ScenarioIds, HugeIdsAndTypesBelowOneDoNotBreakTheCount) {
  SScenIdRange range(NewCountry("GER"));
  TTxtObject* country = range.Container();
  for (int type : {0, -5}) range.AddId(Add(country, "landunit", type, 1));
  EXPECT_EQ(range.FirstBlock, 0);  // a type below 1 lies in no block
  // Without a block no type can be formed, hence -1 even though the slot is valid.
  EXPECT_EQ(range.NewId(0, nullptr), -1);
  range.AddId(Add(country, "landunit", 5001, INT_MAX));
  range.AddId(Add(country, "landunit", 5001, 1));
  // The highest id leaves no room for "highest plus one"; the search must still find 2, the lowest
  // number not taken.
  EXPECT_EQ(range.MaxId[0], INT_MAX);
  EXPECT_EQ(range.NewId(0, nullptr), 2);
  // A type past the end of the int reads wrapped, without overflow.
  range.AddId(Add(country, "navalunit", 5002, 0));
  TTxtObject* wrapped = Add(country, "landunit");
  // Cut to 32 bits the number is 1215752191, which lies in a block far above 100, so the first
  // block stays where it was.
  wrapped->GetObjectKey("id")->AddValue("type", "99999999999", false);
  range.AddId(wrapped);
  EXPECT_EQ(range.FirstBlock, 100);
  // The block after the highest type an int holds has no types.
  SScenIdRange last(NewCountry("END"));
  last.AddId(Add(last.Container(), "landunit", INT_MAX, 1));
  // INT_MAX / 50 gives block 42949672, whose slot 0 is type 2147483601 and still fits an int.
  EXPECT_EQ(last.NewId(0, nullptr), 1);
  // Slot 0 of the next block would be type 2147483651, past INT_MAX (2147483647), so no id can be
  // given.
  last.FirstBlock = last.LastBlock + 1;
  EXPECT_EQ(last.NewId(0, nullptr), -1);
}

// The list is sorted by tag, so swapping the tags swaps the order in which the taken blocks are
// met. With 101 to 103 met before 100, one pass that only steps past each block in turn would stop
// at 101; the answer must be 104 both ways.
TEST(ScenarioIds, ANewCountryTakesTheFirstFreeBlockFrom100) {
  for (bool reversed : {false, true}) {
    Ranges ranges;
    ranges.Add(reversed ? "AAA" : "ZZZ", 100, 100);
    ranges.Add(reversed ? "ZZZ" : "AAA", 101, 103);
    // Zero for both ends stands for a country that has no block yet.
    SScenIdRange* fresh = ranges.Add("NEW", 0, 0);
    fresh->AssignBlock(&ranges.list, false);
    EXPECT_EQ(fresh->FirstBlock, 104) << reversed;
    EXPECT_EQ(fresh->LastBlock, 104) << reversed;
  }
}

TEST(ScenarioIds, GlobalRangeHandsOutTreatyAllianceAndWarTypes) {
  TTxtComponent doc(nullptr);
  TTxtObject* global = Add(doc.GetRoot(), "globaldata");
  Add(global, "treaty", 4953, 1)->AddValue("type", "non_aggression", false);
  // Made from a document instead of a country, the range is global and already knows the treaty's
  // id without a call to Build. Type 4953 is block 99, slot 2.
  SScenIdRange range(&doc);
  EXPECT_TRUE(range.IsGlobal);
  EXPECT_EQ(range.FirstBlock, 99);
  TTxtObject* pact = Add(global, "treaty");
  EXPECT_EQ(range.NewId(2, pact), 2);
  EXPECT_EQ(IdOf(pact), std::make_pair(4953, 2));
  EXPECT_EQ(range.NewId(3, nullptr), 1);
  EXPECT_EQ(range.NewId(0, nullptr), 1);
}

// Each slot counts from 1 on its own: the trade (slot 3) and the axis (slot 0) both become 1,
// while the war and its two sides share slot 1 and get 1, 2 and 3. The defenders start without an
// id and receive one.
TEST(ScenarioIds, RegenerateRenumbersGlobalObjectsInDocumentOrder) {
  TTxtComponent doc(nullptr);
  TTxtObject* global = Add(doc.GetRoot(), "globaldata");
  TTxtObject* trade = Add(global, "treaty", 4954, 7);
  trade->AddValue("type", "trade", false);
  TTxtObject* access = Add(global, "treaty", 4960, 9);
  access->AddValue("type", "military_access", false);
  TTxtObject* axis = Add(global, "axis", 4951, 5);
  TTxtObject* war = Add(global, "war", 4952, 8);
  TTxtObject* attackers = Add(war, "attackers", 4952, 3);
  TTxtObject* defenders = Add(war, "defenders");
  SScenIdRange range(&doc);
  range.Regenerate();
  EXPECT_EQ(IdOf(trade), std::make_pair(4954, 1));
  EXPECT_EQ(IdOf(access), std::make_pair(4960, 9));  // kept, not recorded
  EXPECT_EQ(IdOf(axis), std::make_pair(4951, 1));
  EXPECT_EQ(IdOf(war), std::make_pair(4952, 1));
  EXPECT_EQ(IdOf(attackers), std::make_pair(4952, 2));
  EXPECT_EQ(IdOf(defenders), std::make_pair(4952, 3));
  // The trade, the axis, the war and its two sides; the access treaty is left out.
  EXPECT_EQ(range.Ids->Count(), 5);
}

TEST(ScenarioIds, ScenarioGivesNewCountriesIdsAndMovesCollidingBlocks) {
  const fs::path dir = edtest::CopyScenarioFixture();
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(dir.string() + "/", "saved"), 0);  // FRA has no units: no block yet
  TTxtObject* country = NewCountry("NEW");
  // The range has to be in Countries first, because the scenario looks there for the one that
  // covers an object.
  scenario.Countries->AddObject("NEW", new SScenIdRange(country));
  TTxtObject* army = Add(country, "landunit");
  TTxtObject* fleet = Add(country, "navalunit");
  TTxtObject* ship = Add(fleet, "division");
  // With no container given the country is found from the object upwards, also for the ship two
  // levels down.
  const TTxtObject* ident = scenario.GenerateId(army, nullptr);
  ASSERT_NE(ident, nullptr);
  EXPECT_EQ(IdOf(army), std::make_pair(5001, 1));
  ASSERT_NE(scenario.GenerateId(ship, nullptr), nullptr);
  EXPECT_EQ(IdOf(ship), std::make_pair(5005, 1));
  // Outside any country nothing happens.
  TTxtObject* loose = Add(scenario.GetRoot(), "landunit");
  EXPECT_EQ(scenario.GenerateId(loose, nullptr), nullptr);
  EXPECT_FALSE(loose->HasKey("id"));
  EXPECT_EQ(scenario.GenerateId(nullptr, nullptr), nullptr);
  // Deleting frees the id for the next one.
  scenario.DeleteId(army, nullptr);
  TTxtObject* second = Add(country, "landunit");
  scenario.GenerateId(second, country);
  EXPECT_EQ(IdOf(second), std::make_pair(5001, 1));

  // A second country with the same first block moves to a free one and counts from 1.
  TTxtObject* other = NewCountry("OTH");
  auto* otherRange = new SScenIdRange(other);
  scenario.Countries->AddObject("OTH", otherRange);
  Add(other, "landunit", 5001, 4);
  Add(Add(other, "airunit", 5003, 9), "division", 5006, 2);
  // The ids were added after the range was made, so Build has to read them before the range knows
  // its block.
  otherRange->Build();
  EXPECT_EQ(otherRange->FirstBlock, 100);
  scenario.RegenerateIds(other);
  // Block 100 is held by NEW, so OTH moves to 101, and its types start at 50 * 101 + 1 = 5051.
  EXPECT_EQ(otherRange->FirstBlock, 101);
  // Item 0 of the country is its tag, so the units are items 1 and 2; inside the air unit item 0
  // is the "id" and item 1 the division.
  EXPECT_EQ(IdOf(other->GetItemObject(1)), std::make_pair(5051, 1));
  EXPECT_EQ(IdOf(other->GetItemObject(2)), std::make_pair(5053, 1));
  EXPECT_EQ(IdOf(other->GetItemObject(2)->GetItemObject(1)), std::make_pair(5056, 1));
  // The global data renumbers too (container defaults to it).
  scenario.RegenerateIds();
  EXPECT_EQ(FindIdRange(scenario.Countries, scenario.GetGlobalData())->FirstBlock, 99);
  EXPECT_EQ(FindIdRange(scenario.Countries, nullptr), nullptr);
}

TEST(ScenarioIds, LoadedRangesKnowTheirIds) {
  const fs::path dir = edtest::CopyScenarioFixture();
  TScenario scenario(nullptr);
  ASSERT_EQ(scenario.Load(dir.string() + "/", "merge"), 0);
  const SScenIdRange* global = FindIdRange(scenario.Countries, scenario.GetGlobalData());
  ASSERT_NE(global, nullptr);
  EXPECT_TRUE(global->IsGlobal);
  EXPECT_EQ(global->Document, scenario.MainDoc);
  // Four treaties, the axis, the alliance and the war (its sides are not recorded).
  EXPECT_EQ(global->Ids->Count(), 7);
  for (int i = 0; i < scenario.GetInt(0); ++i) {
    // The tag GER occurs twice in this scenario, so the entry is picked by its include file.
    if (scenario.GetInclude(i) != "GER.inc") continue;
    const auto* range = FindIdRange(scenario.Countries, scenario.GetCountry(i));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->FirstBlock, 100);
    EXPECT_EQ(range->Ids->Count(), 2);  // the army and its division
    // Slot 3 is the land division, whose highest id is 1.
    EXPECT_EQ(range->MaxId[3], 1);
  }
}
