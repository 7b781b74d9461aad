// Names of new units and divisions: the sample name tables, ordinal names, names in use.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "platform/PathResolver.h"
#include "rules/Development.h"
#include "rules/UnitNames.h"
#include "support/SampleDataRoot.h"

namespace {

// Each test gets the sample texts and name tables freshly loaded and one country without units.
// Taken names are what the tests put into the country's lists, so a name stays free until
// something in those lists bears it.
class UnitNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    // A skip leaves SetUp at once, but gtest still calls TearDown, which therefore has to work
    // with nothing loaded.
    if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "db" / "unitnames.csv")) GTEST_SKIP() << "no sample data";
    platform::SetDataRoot(qortest::SampleDataRoot());
    platform::ClearPathCache();
    ASSERT_TRUE(TheTextDatabase.LoadAll(0));
    LoadUnitNames();
  }
  void TearDown() override {
    // This reads every unit still listed. A test that lists a unit from its own stack must take it
    // out before returning, or the loop would follow a dead pointer.
    for (auto* u = country.units.GetHead(); u; u = u->next) u->value->divisions.RemoveAll();
    country.units.RemoveAll();
    ClearUnitNames();
    platform::SetDataRoot(".");
    platform::ClearPathCache();
  }
  // An ordinal name as the game builds it from the texts.
  static std::string Ordinal(int n, const char* key, const char* word) {
    // The caller picks the suffix key by hand, so the expected name does not lean on
    // OrdinalSuffixKey. For example 13 with "3TH" gives "13", the text of 3TH, a blank and the
    // word.
    return std::to_string(n) + GetText(key) + " " + GetText(word);
  }

  // Built with the fixture, so the tag is looked up before SetUp has loaded anything.
  Country country{FindCountryByTag("GER")};
};

TEST_F(UnitNamesTest, TheSampleNameFilesLoadAtStartUp) {
  const uint32_t ger = FindCountryByTag("GER");
  const uint32_t fra = FindCountryByTag("FRA");
  ASSERT_NE(ger, 0u);
  // The counts are those of the sample files. Other tests rely on them to know when a table is
  // used up: three fleets, two divisions of type 0, one of type 28.
  EXPECT_EQ(ArmyNameList(ger).size(), 4u);
  EXPECT_EQ(NavyNameList(ger).size(), 3u);
  EXPECT_EQ(AirNameList(ger).size(), 3u);
  EXPECT_EQ(DivisionNameList(ger, 0).size(), 2u);
  EXPECT_EQ(DivisionNameList(ger, 28).size(), 1u);
  EXPECT_EQ(DivisionNameList(ger, 27).size(), 1u);
  EXPECT_EQ(DivisionNameList(ger, 30).front(), "Transport Group A");
  // The filter keeps the accented letters and drops exactly the guillemets.
  EXPECT_EQ(DivisionNameList(fra, 0).back(), "Division de l'\xC9toile");
  EXPECT_EQ(DivisionNameList(fra, 1).front(), "Cuirassiers de Ch\xE4tel");
  // Index 0 is no country, as the assertion on GER implies; it gives an empty list.
  EXPECT_TRUE(ArmyNameList(0).empty());
}

TEST_F(UnitNamesTest, TypeFieldsAndTheFilter) {
  // A number in range is taken as the type itself, so 27 stays 27, while 31 and -2 give -1. Text
  // that matches no short name gives 0, the same as "Inf": "xyz" does, and so does "Arm " with its
  // trailing blank.
  const std::pair<const char*, int32_t> types[] = {{"Inf", 0}, {"L Arm", 4},  {"Esc F", 15}, {"Tac", 15}, {"SS", 28},
                                                   {"TP", 30}, {"27", 27},    {"inf", 0},    {"xyz", 0},  {"31", -1},
                                                   {"-2", -1}, {"Arm ", 0}};
  for (const auto& [text, type] : types) EXPECT_EQ(ParseUnitNameType(text), type) << text;
  // The literals are split because a hex escape swallows every hex digit after it: "\xAB" followed
  // by A would read as one escape. Dropped here are 0xAB, 0xBB, 0xE2 and the #; 0xE9 and the
  // quotes 0x91 and 0x92 stay.
  EXPECT_EQ(FilterUnitName("\xAB" "A-b.c/d (e)!`'\x91\x92\xBB" "\xE2\xE9#1"), "A-b.c/d (e)!`'\x91\x92\xE9" "1");
}

TEST_F(UnitNamesTest, OrdinalSuffixes) {
  // The key carries the last digit, and the last two digits decide on the teens: 111 ends in 11
  // and gives "1TH", 1013 ends in 13 and gives "3TH", but 122 ends in 22 and gives "2ND".
  const std::pair<int, const char*> cases[] = {{1, "1ST"},   {2, "2ND"},   {3, "3RD"},   {4, "4TH"},  {10, "0TH"},
                                               {11, "1TH"},  {12, "2TH"},  {13, "3TH"},  {21, "1ST"}, {111, "1TH"},
                                               {112, "2TH"}, {122, "2ND"}, {1013, "3TH"}};
  for (const auto& [n, key] : cases) EXPECT_STREQ(OrdinalSuffixKey(n), key) << n;
}

TEST_F(UnitNamesTest, ListedDivisionNamesComeFirstAndOnce) {
  EXPECT_STREQ(MakeDivisionName(&country, 0), "1st Guards Rifle");
  ArmyDivision first(kNullId, &country);
  first.SetName("1st Guards Rifle");
  country.division_pool.AddTail(&first);
  EXPECT_STREQ(MakeDivisionName(&country, 0), "2nd Guards Rifle");
  // An order in production bears the next one.
  auto* order = new Development(kNullId);
  std::snprintf(order->name, sizeof order->name, "%s", "2nd Guards Rifle");
  country.developments.AddTail(order);
  // Both listed names are taken now, one in the pool and one on the order, so the count starts at
  // 1 with the type's short name and a dot.
  const std::string ordinal = "1" + std::string(GetText("1ST")) + " " + GetDivisionTypeShortName(0) + ". " +
                              GetText("DIVISION");
  EXPECT_EQ(MakeDivisionName(&country, 0), ordinal);
  // The pool points at a division on the stack, so it is emptied before that division goes.
  country.division_pool.RemoveAll();
  // A submarine without listed names left is a flotilla.
  ArmyDivision sub(kNullId, &country);
  // This is the only listed name of type 28, so one division uses the table up.
  sub.SetName("U-Boat Wolf 1");
  country.division_pool.AddTail(&sub);
  EXPECT_EQ(MakeDivisionName(&country, 28),
            "1" + std::string(GetText("1ST")) + " " + GetDivisionTypeShortName(28) + ". " + GetText("FLOTILLA"));
  country.division_pool.RemoveAll();
}

TEST_F(UnitNamesTest, OrdinalUnitNamesFollowKindAndSize) {
  // A country without listed names.
  Country other{FindCountryByTag("HOL")};
  LandUnit corps(kNullId, &other);
  // The unit owns its divisions.
  for (int i = 0; i < 5; ++i) corps.divisions.AddTail(new ArmyDivision(kNullId));
  EXPECT_EQ(MakeUnitName(&corps), Ordinal(1, "1ST", "UNITNAMECORPS"));
  // The sixth division changes the word: five make a corps, six an army.
  corps.divisions.AddTail(new ArmyDivision(kNullId));
  EXPECT_EQ(MakeUnitName(&corps), Ordinal(1, "1ST", "UNITNAMEARMY"));
  NavalUnit fleet(kNullId, &other);
  EXPECT_EQ(MakeUnitName(&fleet), Ordinal(1, "1ST", "UNITNAMESQUADRON"));
  AirUnit air(kNullId, &other);
  EXPECT_EQ(MakeUnitName(&air), Ordinal(1, "1ST", "UNITNAMEAIRFLEET"));
  // The first twelve corps are taken: the 13th comes next.
  for (int n = 1; n <= 12; ++n) {
    const char* keys[] = {"0TH", "1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH"};
    auto* u = new LandUnit(kNullId, &other);
    // The last digit picks the key except for 11 and 12, which would otherwise get "1ST" and
    // "2ND".
    u->SetName(Ordinal(n, n == 11 ? "1TH" : n == 12 ? "2TH" : keys[n % 10], "UNITNAMEARMY").c_str());
    other.units.AddTail(u);
  }
  // The unit still has six divisions, so its names use the army word, the one the twelve units
  // bear. Taken names with the corps word would not stand in the way.
  EXPECT_EQ(MakeUnitName(&corps), Ordinal(13, "3TH", "UNITNAMEARMY"));
  for (auto* u = other.units.GetHead(); u; u = u->next) delete u->value;
  other.units.RemoveAll();
  // Listed army names: in file order, each once.
  LandUnit army(kNullId, &country);
  EXPECT_STREQ(MakeUnitName(&army), "Vantor Army Group");
  army.SetName("Vantor Army Group");
  country.units.AddTail(&army);
  LandUnit next(kNullId, &country);
  EXPECT_STREQ(MakeUnitName(&next), "Quessel Army Group");
  country.units.RemoveAll();
  // No unit gives no name, a null pointer and not an empty text.
  EXPECT_EQ(MakeUnitName(nullptr), nullptr);
}

// A name counts as taken wherever it lies, and only as written; the first free one of the table,
// then of the ordinals, is given however many names the country bears.
TEST_F(UnitNamesTest, TheFirstFreeNameWhereverTheTakenNamesLie) {
  // The order of the values matters, since numbers are cast to them: i % 3 reaches units,
  // divisions and the pool but no order, n % 4 reaches all four.
  enum Where { kUnit, kDivision, kPool, kOrder };
  struct Taken {
    Where where;
    std::string name;
  };
  struct Case {
    const char* title;
    std::vector<Taken> taken;
    int fillers;  // names of no table, on divisions
    std::string expected;
  };
  const auto squadron = [](int n, const char* key) { return Ordinal(n, key, "UNITNAMESQUADRON"); };
  // All three listed fleets, each taken in a different place.
  std::vector<Taken> allListed = {
      {kUnit, "Northern Reach Fleet"}, {kOrder, "Grey Sound Fleet"}, {kPool, "Outer Banks Fleet"}};
  std::vector<Taken> manyOrdinals = allListed;
  const char* keys[] = {"0TH", "1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH"};
  for (int n = 1; n <= 40; ++n) {
    // The gap at 17 shows that the lowest free ordinal is given, not the one after the highest
    // taken, which would be 41.
    if (n == 17) continue;
    const char* key = n == 11 ? "1TH" : n == 12 ? "2TH" : n == 13 ? "3TH" : keys[n % 10];
    manyOrdinals.push_back({static_cast<Where>(n % 4), squadron(n, key)});
  }
  const Case cases[] = {
      {"nothing taken", {}, 0, "Northern Reach Fleet"},
      {"many names, none of the table", {}, 300, "Northern Reach Fleet"},
      {"the first on a unit", {{kUnit, "Northern Reach Fleet"}}, 0, "Grey Sound Fleet"},
      {"the first on a unit's division", {{kDivision, "Northern Reach Fleet"}}, 0, "Grey Sound Fleet"},
      {"two in the pool and on an order",
       {{kPool, "Northern Reach Fleet"}, {kOrder, "Grey Sound Fleet"}},
       50,
       "Outer Banks Fleet"},
      {"another case and a prefix are free",
       {{kUnit, "Northern Reach Fleet"}, {kPool, "grey sound fleet"}, {kDivision, "Grey Sound Flee"}},
       0,
       "Grey Sound Fleet"},
      {"the table used up", allListed, 0, squadron(1, "1ST")},
      {"the table and forty ordinals but one", manyOrdinals, 300, squadron(17, "7TH")},
  };
  for (const Case& c : cases) {
    // A fresh country for each case, so no name carries over from the case before.
    Country owner{FindCountryByTag("GER")};
    std::vector<Unit*> made;
    // Carries the divisions placed as kDivision; its own name is in no table.
    auto* holder = new LandUnit(kNullId, &owner);
    holder->SetName("Holder");
    made.push_back(holder);
    owner.units.AddTail(holder);
    const auto place = [&](Where where, const std::string& name) {
      if (where == kUnit) {
        auto* u = new LandUnit(kNullId, &owner);
        u->SetName(name.c_str());
        made.push_back(u);
        owner.units.AddTail(u);
      } else if (where == kOrder) {
        auto* order = new Development(kNullId);
        // The order's name is a fixed array, so a longer text would be cut to fit.
        std::snprintf(order->name, sizeof order->name, "%s", name.c_str());
        owner.developments.AddTail(order);
      } else {
        auto* d = new ArmyDivision(kNullId, &owner);
        d->SetName(name.c_str());
        (where == kPool ? owner.division_pool : holder->divisions).AddTail(d);
      }
    };
    // With 300 fillers, each of the three places gets 100.
    for (int i = 0; i < c.fillers; ++i) place(static_cast<Where>(i % 3), "Filler " + std::to_string(i));
    for (const Taken& t : c.taken) place(t.where, t.name);
    // The fleet is never put into the owner's list. Having no divisions, it falls back to the
    // squadron word once the table is used up.
    NavalUnit fleet(kNullId, &owner);
    EXPECT_EQ(MakeUnitName(&fleet), c.expected) << c.title;
    // The units are unlinked before they are deleted, because the owner is destroyed after them
    // and must not find them in its list.
    owner.units.RemoveAll();
    for (Unit* u : made) delete u;
  }
}

// The same for divisions, whose ordinals follow their type.
TEST_F(UnitNamesTest, DivisionOrdinalsPastManyTakenNames) {
  Country owner{FindCountryByTag("GER")};
  const auto ordinal = [](int n, const char* key) {
    return std::to_string(n) + GetText(key) + " " + GetDivisionTypeShortName(0) + ". " + GetText("DIVISION");
  };
  const char* names[] = {"1st Guards Rifle", "2nd Guards Rifle"};
  for (const char* name : names) {
    auto* d = new ArmyDivision(kNullId, &owner);
    d->SetName(name);
    owner.division_pool.AddTail(d);
  }
  for (int i = 0; i < 200; ++i) {
    auto* d = new ArmyDivision(kNullId, &owner);
    d->SetName(("Filler " + std::to_string(i)).c_str());
    owner.division_pool.AddTail(d);
  }
  // The pool holds 202 divisions, yet the ordinal starts at 1: it counts names already borne, not
  // divisions.
  EXPECT_EQ(MakeDivisionName(&owner, 0), ordinal(1, "1ST"));
  const char* keys[] = {"1ST", "2ND", "3RD"};
  for (int n = 1; n <= 3; ++n) {
    auto* d = new ArmyDivision(kNullId, &owner);
    d->SetName(ordinal(n, keys[n - 1]).c_str());
    owner.division_pool.AddTail(d);
  }
  EXPECT_EQ(MakeDivisionName(&owner, 0), ordinal(4, "4TH"));
}

}  // namespace
