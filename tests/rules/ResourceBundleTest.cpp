// The resource bundle: its index table, its saved block (new and old keys), the copy from a
// diplomatic offer record, the offer text of a trade agreement, and the save helpers beside
// the block skipper.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Date.h"
#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/TextDatabase.h"
#include "events/EventPayloads.h"
#include "military/ScriptTestSupport.h"
#include "rules/ResourceBundle.h"

namespace {

class ResourceBundleTest : public qortest::ScriptTest {};

// Each amount is written by index and then checked through the named field as well as by index.
// Reading back through GetAmount alone would miss two resources swapped in the table, since both
// directions would agree.
TEST_F(ResourceBundleTest, TheIndexReachesTheSixResourcesOnly) {
  const struct {
    int32_t index;
    float ResourceBundle::*field;
  } cases[] = {{0, &ResourceBundle::oil},           {1, &ResourceBundle::energy}, {2, &ResourceBundle::metal},
               {3, &ResourceBundle::rareMaterials}, {4, &ResourceBundle::money},  {5, &ResourceBundle::supplies}};
  for (const auto& c : cases) {
    ResourceBundle b;
    b.SetAmount(c.index, 7.5f);
    EXPECT_EQ(b.*c.field, 7.5f) << c.index;
    EXPECT_EQ(b.GetAmount(c.index), 7.5f) << c.index;
  }
  ResourceBundle b;
  b.rareMaterials = 3.0f;
  EXPECT_EQ(b.GetAmount(3), 3.0f);
  // 6 is the first index past supplies, -1 lies below the table and 99 far above it. A write there
  // must be dropped and a read must give 0.
  for (int32_t outside : {6, -1, 99}) {
    ResourceBundle before;
    before.SetAmount(outside, 9.0f);
    EXPECT_EQ(before.GetAmount(outside), 0.0f) << outside;
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(before.GetAmount(i), 0.0f) << outside;
    // The four amounts without an index are checked as well: a 9.0 that landed in one of them
    // would make the sum nonzero.
    EXPECT_EQ(before.transports + before.escorts + before.industrialCapacity + before.manpower, 0.0f);
  }
}

// Empty slots hold -1 because 0 can be a real value: the offer copied in a later test puts 0 in
// itemIds[0].
TEST_F(ResourceBundleTest, ANewBundleIsAOneTimeOfferWithEmptyIdSlots) {
  ResourceBundle b;
  EXPECT_EQ(b.isTradeAgreement, 0);
  for (int32_t id : b.itemIds) EXPECT_EQ(id, -1);
  for (const auto& row : b.itemTable)
    for (int32_t id : row) EXPECT_EQ(id, -1);
}

TEST_F(ResourceBundleTest, TheBlockStartsWithOilAndLoadsBackTheTenAmounts) {
  // Ten different values, one of them negative, so that two keys exchanged on saving or loading
  // would show.
  ResourceBundle b;
  b.oil = 1.0f;
  b.supplies = 2.0f;
  b.rareMaterials = 3.0f;
  b.metal = 4.0f;
  b.energy = 5.0f;
  b.money = -6.0f;
  b.transports = 7.0f;
  b.escorts = 8.0f;
  b.industrialCapacity = 9.0f;
  b.manpower = 10.0f;
  b.isTradeAgreement = 1;
  b.itemIds[0] = 12;
  const std::string written = WrittenAndReleased(b.Save());
  const char* order[] = {"oil", "supplies", "rare_materials", "metal", "energy", "money",
                         "transport", "escort", "ic", "manpower"};
  size_t at = 0;
  for (const char* key : order) {
    // Each search starts just after the previous match, so a key written out of order is not
    // found. The " =" keeps a short key such as ic from matching the inside of a longer word.
    const size_t found = written.find(std::string(key) + " =", at);
    ASSERT_NE(found, std::string::npos) << key << " in " << written;
    at = found + 1;
  }
  // Saves use the singular key; the plural is an old spelling that only the reader still accepts.
  EXPECT_EQ(written.find("transports"), std::string::npos);

  ResourceBundle back;
  // Load starts behind the opening brace and returns 0 once it meets the closing one.
  ASSERT_EQ(back.Load(Reader(Inside(written))), 0);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(back.GetAmount(i), b.GetAmount(i)) << i;
  EXPECT_EQ(back.transports, 7.0f);
  EXPECT_EQ(back.escorts, 8.0f);
  EXPECT_EQ(back.industrialCapacity, 9.0f);
  EXPECT_EQ(back.manpower, 10.0f);
  EXPECT_EQ(back.isTradeAgreement, 0) << "neither the flag nor the ids are saved";
  EXPECT_EQ(back.itemIds[0], -1);
}

TEST_F(ResourceBundleTest, TheReaderTakesTheOldKeysAndPassesOverOthers) {
  ResourceBundle b;
  b.metal = 5.0f;  // missing keys keep their values
  // The nested { 1 } tests the skipping by depth. If skipping ended at the first closing brace,
  // the second would end the whole read and oil would stay 0 instead of becoming 2.
  ASSERT_EQ(b.Load(Reader("transports = 3 escorts = 4 colour = red extra = { oil = 99 { 1 } } oil = 2\n}\nmoney = 7")),
            0);
  EXPECT_EQ(b.transports, 3.0f);
  EXPECT_EQ(b.escorts, 4.0f);
  EXPECT_EQ(b.oil, 2.0f) << "the unknown block is passed over whole";
  EXPECT_EQ(b.metal, 5.0f);
  EXPECT_EQ(b.money, 0.0f) << "the read stops at the closing brace";
}

TEST_F(ResourceBundleTest, ABlockCutByTheEndOfInputEndsTheRead) {
  // The input ends between entries, inside a skipped block, and before any entry. A failure while
  // skipping must reach the caller as -1 too.
  for (const char* text : {"oil = 1 metal = 2", "oil = 1 other = { 1 2", ""}) {
    ResourceBundle b;
    EXPECT_EQ(b.Load(Reader(text)), -1) << text;
  }
}

TEST_F(ResourceBundleTest, CopyFromOfferTakesAWholeRecordOnly) {
  DiplomaticPayload offer{};
  // The value tells its place: row 7, column 4 holds 74. Row 0 goes to itemIds and rows 1 to 7 to
  // itemTable[0] to [6], so itemTable[6][4] must be 74.
  for (int k = 0; k < 8; ++k)
    for (int i = 0; i < 5; ++i) offer.tradeAmounts[k][i] = static_cast<uint32_t>(10 * k + i);
  const float amounts[6] = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, -6.5f};
  // Fills six adjacent floats from supplies onward. The record's order is supplies, oil, energy,
  // rare materials, metal, money, which matches neither the index table nor the saved block.
  std::memcpy(&offer.supplies, amounts, sizeof amounts);
  offer.proposerRecurring = 0;
  offer.addressedRecurring = 1;

  ResourceBundle b;
  // Set beforehand to show that the copy leaves alone the amounts it does not take from an offer.
  b.transports = 11.0f;
  b.manpower = 12.0f;
  ASSERT_TRUE(b.CopyFromOffer(&offer, sizeof offer));
  EXPECT_EQ(b.isTradeAgreement, 1) << "either flag makes an agreement";
  EXPECT_EQ(b.itemIds[4], 4);
  EXPECT_EQ(b.itemTable[0][0], 10);
  EXPECT_EQ(b.itemTable[6][4], 74);
  EXPECT_EQ(b.supplies, 1.5f);
  EXPECT_EQ(b.oil, 2.5f);
  EXPECT_EQ(b.energy, 3.5f);
  EXPECT_EQ(b.rareMaterials, 4.5f);
  EXPECT_EQ(b.metal, 5.5f);
  EXPECT_EQ(b.money, -6.5f);
  EXPECT_EQ(b.transports, 11.0f);
  EXPECT_EQ(b.manpower, 12.0f);

  // Copying into the same bundle again must clear the flag, not merely leave it set from the first
  // copy.
  offer.addressedRecurring = 0;
  ASSERT_TRUE(b.CopyFromOffer(&offer, sizeof offer));
  EXPECT_EQ(b.isTradeAgreement, 0);

  // One byte short or a null record is refused before anything is written, so the bundle keeps its
  // initial values.
  ResourceBundle untouched;
  EXPECT_FALSE(untouched.CopyFromOffer(&offer, sizeof offer - 1));
  EXPECT_FALSE(untouched.CopyFromOffer(nullptr, sizeof offer));
  EXPECT_EQ(untouched.supplies, 0.0f);
  EXPECT_EQ(untouched.itemIds[0], -1);
}

class BundleTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [key, text] : {std::pair{"NEG_TA", "TA:"}, {"NEG_ONE", "ONE:"}, {"NEG_FOR", " FOR "},
                             {"NEG_NOTHING", "nothing"}, {"RESOURCE_OIL", "oil"}, {"RESOURCE_MONEY", "money"},
                             {"RESOURCE_ENERGY", "energy"}}) {
      // The array is handed to the database and not deleted here; the extra byte holds the
      // terminator.
      char* copy = new char[std::strlen(text) + 1];
      std::strcpy(copy, text);
      TheTextDatabase.Insert(key, copy);
    }
  }
  void TearDown() override { TheTextDatabase.ClearAll(); }
};

TEST_F(BundleTextTest, TheAgreementFlagChoosesTheOpeningAndTheTextIsReplaced) {
  ResourceBundle b;
  std::string text = "left over";
  b.Describe(text);
  EXPECT_EQ(text, "ONE:nothing FOR nothing.");
  // Positive amounts are listed before FOR and negative ones after it without their sign, so -20
  // reads "20.0 money". Energy at -0.0 belongs to neither side, which a test of the sign bit alone
  // would get wrong.
  b.oil = 5.0f;
  b.money = -20.0f;
  b.energy = -0.0f;
  b.isTradeAgreement = 1;
  b.Describe(text);
  EXPECT_EQ(text, "TA:5.0 oil FOR 20.0 money.");
  // A language text with a conversion is printed, never used as a format.
  TheTextDatabase.Insert("RESOURCE_OIL", [] {
    char* t = new char[8];
    std::strcpy(t, "o%s%n");
    return t;
  }());
  // The second insert under RESOURCE_OIL must win over the text from SetUp.
  b.Describe(text);
  EXPECT_EQ(text, "TA:5.0 o%s%n FOR 20.0 money.");
}

TEST_F(ResourceBundleTest, TheSaveHelpersMakeAnEmptyAndADatedBlock) {
  EXPECT_EQ(WrittenAndReleased(SaveEmptyBlock()), WrittenAndReleased(new ScriptBlockNode));
  ScriptBlockNode* dated = SaveDatedBlock(GameDate(5, 2, 3, 1941));
  // Added after SaveDatedBlock has returned, so the date already in the block must be written
  // ahead of it.
  dated->AddChild(new ScriptAssignmentNode(KW_oil, new ScriptIntNode(4)));
  const std::string written = WrittenAndReleased(dated);
  // A missing date gives npos, the largest value, and fails here before substr below could throw
  // on it.
  ASSERT_LT(written.find("date"), written.find("oil")) << written;
  GameDate back;
  // Starting at the word date skips the block's opening; ReadAssignment then takes the key,
  // leaving the value for Date::Load.
  ScriptReader& r = Reader(written.substr(written.find("date")));
  ASSERT_EQ(r.ReadAssignment(), 1);
  ASSERT_EQ(Date::Load(back, r), 0);
  EXPECT_TRUE(back == GameDate(5, 2, 3, 1941));
}

}  // namespace
