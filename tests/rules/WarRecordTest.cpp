/*
 * Checks a war's record with its two score tables, and the sentence that describes a resource
 * deal. The war tests need the id registries set up first: a war or group made with a new id can
 * be found by it, and a failed lookup afterwards is how deletion is seen. The deal tests put short
 * texts of their own into the shared text database and clear it after each test, so the expected
 * sentences need no data files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "rules/CountryGroup.h"
#include "rules/ResourceBundle.h"
#include "rules/War.h"

namespace {

class WarRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { InitIdRegistries(kNullId, 0); }
  void TearDown() override { DestroyIdRegistries(); }
};

TEST_F(WarRecordTest, ANewWarIsEmptyWithNullDates) {
  const TypedId id = NewTypedId();
  War war(id);
  EXPECT_EQ(FindObject(id), &war);
  EXPECT_TRUE(war.startDate == GameDate());
  EXPECT_TRUE(war.endDate == GameDate());
  EXPECT_EQ(war.GetAttackers(), nullptr);
  EXPECT_EQ(war.GetDefenders(), nullptr);
  EXPECT_EQ(war.attackerScores.side, nullptr);
  EXPECT_EQ(war.defenderScores.side, nullptr);
  EXPECT_EQ(war.involved.GetCount(), 0u);
  // Counted into one number, so a failure prints one line and not one for each of the 161312
  // cells.
  uint32_t nonZero = 0;
  for (const WarSide* table : {&war.attackerScores, &war.defenderScores})
    for (uint32_t row = 0; row < 284; ++row)
      for (uint32_t cell = 0; cell < 284; ++cell) nonZero += table->GetRow(row).GetScore(cell) != 0;
  EXPECT_EQ(nonZero, 0u);
}

TEST_F(WarRecordTest, SetScoreKeepsACellAtNinetyFiveOrBelow) {
  const struct {
    uint8_t value, stored;
  } cases[] = {{200, 95}, {255, 95}, {96, 95}, {95, 95}, {94, 94}, {0, 0}};
  WarScoreRecord row;
  for (const auto& c : cases) {
    // The same cell is written each time, so 94 after 95 also shows that a score is replaced and
    // not kept at its highest.
    row.SetScore(7, c.value);
    // Turned into an int because a uint8_t would print as a character.
    EXPECT_EQ(row.GetScore(7), c.stored) << int{c.value};
  }
}

TEST_F(WarRecordTest, ClearEmptiesOneRowOnly) {
  War war(kNullId);
  war.attackerScores.GetRow(5).SetScore(9, 40);
  war.attackerScores.GetRow(5).SetScore(6, 41);
  war.attackerScores.GetRow(6).SetScore(5, 42);
  war.defenderScores.GetRow(5).SetScore(9, 43);
  war.attackerScores.GetRow(5).Clear();
  EXPECT_EQ(war.attackerScores.GetRow(5).GetTotal(), 0u);
  // Row 6 keeps its score in column 5: clearing row 5 does not touch the column of that number.
  EXPECT_EQ(war.attackerScores.GetRow(6).GetScore(5), 42);
  EXPECT_EQ(war.defenderScores.GetRow(5).GetScore(9), 43);
}

TEST_F(WarRecordTest, DeletingAWarDeletesBothSidesButNotTheCountries) {
  const TypedId attacking = NewTypedId(), defending = NewTypedId();
  auto* war = new War(NewTypedId());
  war->SetAttackers(new CountryGroup(attacking, CountryGroup::kWarSide));
  war->SetDefenders(new CountryGroup(defending, CountryGroup::kWarSide));
  EXPECT_EQ(war->attackerScores.side, war->GetAttackers());
  EXPECT_EQ(war->defenderScores.side, war->GetDefenders());
  // Members are plain country numbers, so deleting the group has no country to delete.
  war->GetAttackers()->GetMembers().AddTail(3);
  war->involved.AddTail(3);
  // Shows that the group was registered, without which the null lookups below would mean nothing.
  ASSERT_NE(FindObject(attacking), nullptr);
  NamedObject* asBase = war;
  // Deleting through the base reaches the groups only if the destructor is virtual.
  delete asBase;
  EXPECT_EQ(FindObject(attacking), nullptr);
  EXPECT_EQ(FindObject(defending), nullptr);
}

class DescribeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first element names std::pair and so fixes the type for the rest, which are bare braces.
    for (auto [key, text] : {std::pair{"NEG_TA", "TA:"}, {"NEG_ONE", "ONE:"}, {"NEG_FOR", " FOR "},
                             {"NEG_NOTHING", "nothing"}, {"RESOURCE_SUPPLY", "supplies"}, {"RESOURCE_OIL", "oil"},
                             {"RESOURCE_METAL", "metal"}, {"RESOURCE_MONEY", "money"}}) {
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
  }
  void TearDown() override { TheTextDatabase.ClearAll(); }
};

TEST_F(DescribeTest, GivenItemsThenAskedItemsInTheFixedOrder) {
  ResourceBundle empty;
  // The flag picks the opening, "ONE:" for false and "TA:" for true; an empty side reads
  // "nothing".
  EXPECT_EQ(empty.Describe(false), "ONE:nothing FOR nothing.");
  ResourceBundle deal;
  deal.oil = 5.0f;
  // The sign chooses the side: positive amounts stand before FOR, negative ones after it without
  // their sign, so -20 reads "20.0 money".
  deal.money = -20.0f;
  EXPECT_EQ(deal.Describe(false), "ONE:5.0 oil FOR 20.0 money.");
  ResourceBundle both;
  // Metal is set first but supplies are named first: the order comes from Describe.
  both.metal = 1.0f;
  both.supplies = 2.0f;
  EXPECT_EQ(both.Describe(true), "TA:2.0 supplies, 1.0 metal FOR nothing.");
}

}  // namespace
