/*
 * Checks how the seven domestic policy sliders turn into factors, costs, ideology and text, and
 * how they are read from and written to scripts. Scripts count from 1 to 10 while the sliders hold
 * 0 to 9, so loading and writing shift by one. The ideology of a policy comes from a table loaded
 * from a file, with the democratic and political left sliders as its indices. That table, the text
 * database and the freedom switch are shared by the whole program, so the tests that change them
 * put them back at their end.
 */
#include "data/DomesticPolicy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "core/KeywordIds.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "events/SessionState.h"
#include "military/ScriptTestSupport.h"

namespace {

void PutText(const char* key, const char* text) {
  // The database gets its own new[] copy, one byte longer for the terminator, because the literals
  // passed in are not writable heap memory. Nothing here deletes the copy after the insert.
  char* copy = new char[std::strlen(text) + 1];
  std::strcpy(copy, text);
  TheTextDatabase.Insert(key, copy);
}

TEST(DomesticPolicyTest, NewPolicyFactors) {
  Country country(7);
  DomesticPolicy& p = *country.policy;
  EXPECT_FLOAT_EQ(p.GetOrganisationFactor(), 0.98f);
  EXPECT_FLOAT_EQ(p.GetFactorSlider4(), 1.02f);
  EXPECT_EQ(p.GetRequiredBelligerence(0), 0.0f);
  EXPECT_EQ(p.GetResourceFactor(), 1.0f);
  // Slider 5: adj is +1 and d is 0.
  p.sliders[3] = p.sliders[4] = p.sliders[5] = 5;
  EXPECT_EQ(p.GetCgmFactor(), 1.0f);
  EXPECT_FLOAT_EQ(p.GetOrganisationFactor(), 1.02f);
  // 10/9 in single precision.
  p.sliders[0] = 9;
  p.sliders[6] = 9;
  EXPECT_EQ(p.GetDeclareWarCost(), 9.0f * 1.1111112f);
}

TEST(DomesticPolicyTest, RequiredBelligerenceAndInterventionism) {
  Country country(7);
  DomesticPolicy& p = *country.policy;
  // A fresh policy requires 0 belligerence, as the test above shows. Raising the democratic slider
  // to 5 is what makes the requirement depend on interventionism.
  p.sliders[kSliderDemocratic] = 5;
  struct Case {
    int32_t interventionism;
    float belligerence;  // the multiplier is 1 without ministers
    float costFactor;
  };
  // The cost factors fit 1.5 - 0.1 * slider: 0 gives 1.5, 5 gives 1.0, 9 gives 0.6. The
  // belligerence fits 89 - 10 * slider at 0 and 5; at 9 that would be -1, and the expected value
  // is 1 instead.
  for (const Case& c : {Case{9, 1.0f, 0.6f}, Case{0, 89.0f, 1.5f}, Case{5, 39.0f, 1.0f}}) {
    p.sliders[kSliderInterventionism] = c.interventionism;
    EXPECT_EQ(p.GetRequiredBelligerence(0), c.belligerence) << c.interventionism;
    EXPECT_FLOAT_EQ(p.GetInterventionismCostFactor(), c.costFactor) << c.interventionism;
  }
}

class PolicyScriptTest : public qortest::ScriptTest {};

TEST_F(PolicyScriptTest, SlidersReadAsOneLessAndWriteBack) {
  Country country(7);
  DomesticPolicy& p = *country.policy;
  // Values outside 1 to 10 end at the nearest slider limit: 0 would become -1 and is held at 0, 44
  // would become 43 and is held at 9. The held value is what gets written, so political_left comes
  // back as 1.
  ASSERT_EQ(p.Load(Reader("date = { year = 1937 month = march day = 2 hour = 0 } democratic = 10 "
                          "political_left = 0 freedom = 44 free_market = x }")),
            0);
  EXPECT_EQ(p.sliders[0], 9);
  EXPECT_EQ(p.sliders[1], 0);
  EXPECT_EQ(p.sliders[2], 9);
  EXPECT_EQ(p.sliders[3], 0);  // not a number: 0, so slider 0
  EXPECT_EQ(p.nextChangeDate.year, 1937);
  const std::string written = WrittenAndReleased(p.ToScriptNode());
  EXPECT_NE(written.find("democratic = 10"), std::string::npos) << written;
  EXPECT_NE(written.find("political_left = 1"), std::string::npos) << written;
  EXPECT_LT(written.find("date"), written.find("democratic"));
  EXPECT_LT(written.find("defense_lobby"), written.find("interventionism"));

  Country other(8);
  ASSERT_EQ(other.policy->Load(Reader(Inside(written))), 0);
  for (int32_t i = 0; i < kPolicySliderCount; ++i) EXPECT_EQ(other.policy->sliders[i], p.sliders[i]) << i;
  EXPECT_EQ(other.policy->nextChangeDate, p.nextChangeDate);
}

TEST_F(PolicyScriptTest, UnknownKeyEndsAndCutInputStops) {
  Country country(7);
  EXPECT_THROW(country.policy->Load(Reader("democratic = 3 morale = 2 }")), std::runtime_error);
  // Both keys are valid but the closing brace is missing, which gives -1 and not an exception.
  EXPECT_EQ(country.policy->Load(Reader("democratic = 3 freedom = 4")), -1);
}

TEST_F(PolicyScriptTest, MatrixFileFillsFromTheTopRightCorner) {
  std::string file = "#;header\r\n";
  // The first data row fills row 9 from column 9 down to 0, so ST lands at (9, 9) as 9 and NS at
  // (9, 0) as 0.
  file += "ST;LE;LWR;SD;SL;ML;SC;PA;FA;NS\r\n#;between rows\r\n";
  for (int r = 0; r < 10; ++r) file += "sd;SD;SD;SD;SD;SD;SD;SD;SD;SD\r\n";  // rows 8..0, then one too many
  file += "EOF;\r\n";
  Put("db/ideology_matrix.csv", file);
  ASSERT_TRUE(LoadIdeologyMatrix());
  EXPECT_EQ(GetIdeologyMatrixValue(9, 9), 9);
  EXPECT_EQ(GetIdeologyMatrixValue(9, 8), 8);
  EXPECT_EQ(GetIdeologyMatrixValue(9, 0), 0);
  EXPECT_EQ(GetIdeologyMatrixValue(8, 9), 6);  // codes ignore case; the "#" line took no row
  EXPECT_EQ(GetIdeologyMatrixValue(0, 0), 6);
  // An index outside the table gives 4, the same fallback as an unknown code or keyword.
  EXPECT_EQ(GetIdeologyMatrixValue(10, 0), 4);

  Country country(7);
  country.policy->sliders[kSliderDemocratic] = 9;
  country.policy->sliders[kSliderPoliticalLeft] = 9;
  EXPECT_EQ(country.policy->GetIdeology(), 9);
  // The matrix outlives the test, so it goes back to zeros for the tests that follow.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) SetIdeologyMatrixValue(r, c, 0);
}

TEST(IdeologyTest, ConversionsAndGroups) {
  EXPECT_EQ(ParseIdeologyCode("lwr"), 7);
  EXPECT_EQ(ParseIdeologyCode("XX"), 4);
  EXPECT_EQ(IdeologyFromKeyword(KW_stalinist), 9);
  EXPECT_EQ(IdeologyFromKeyword(KW_tag), 4);
  // 12 is no ideology and falls back to 4, the code ML in the matrix columns.
  EXPECT_EQ(IdeologyToKeyword(12), static_cast<uint32_t>(KW_market_liberal));
  EXPECT_EQ(GetPolicySliderIndex(KW_interventionism), 6);
  // An unknown key gives 7, one past the last slider, and the name lookup answers that index with
  // null.
  EXPECT_EQ(GetPolicySliderIndex(KW_tag), 7);
  EXPECT_EQ(GetPolicyLeftName(7), nullptr);
  EXPECT_EQ(GetIdeologyName(10), nullptr);
  const int32_t groups[kIdeologyCount] = {1, 1, 1, 2, 2, 2, 2, 0, 0, 0};
  for (int32_t c = 0; c < kIdeologyCount; ++c) {
    EXPECT_EQ(GetIdeologyGroup(c), groups[c]) << c;
    EXPECT_EQ(IsDemocraticIdeology(c), groups[c] == 2) << c;
  }
}

TEST(DomesticPolicyTextTest, InterventionismLinesStopBeforeBelligerenceOutsideDemocracy) {
  for (auto [key, text] : {std::pair{"DOMESTIC_INT_COST", "cost %s%.0f|"}, {"DOMESTIC_INT_REL", "rel %s%.0f|"},
                           {"DOMESTIC_DOW_COST", "dow %s%.1f|"}, {"DOMESTIC_CG_DEMAND", "cg %s%.0f|"},
                           {"DOMESTIC_REQ_BELLIGERENCE", "bel %d|"}, {"DOMESTIC_CAN_ALLY", "ally|"},
                           {"DOMESTIC_CANNOT_ALLY", "no ally|"}}) {
    PutText(key, text);
  }
  Country country(7);
  DomesticPolicy& p = *country.policy;
  p.sliders[kSliderInterventionism] = 6;
  // The second argument is a step added to the slider before the effects are worked out. With step
  // 0 the slider stays at 6 and its cost factor 0.9 reads as -10; with step -1 it counts as 5,
  // where the factor is 1.0 and the belligerence is 39.
  EXPECT_EQ(p.DescribeChange(6, 0), "cost -10|rel -20|dow +3.3|cg +40|");
  p.sliders[kSliderDemocratic] = 5;
  EXPECT_EQ(p.DescribeChange(6, -1), "cost -0|rel -0|dow +4.4|cg +50|bel 39|ally|");
  EXPECT_EQ(p.DescribeChange(7, 0), "");
  TheTextDatabase.ClearAll();
}

TEST(DomesticPolicyTest, FreedomSwitchLetsAnyChangeThrough) {
  Country country(7);
  // A next change date this far ahead blocks reforms by date, so only the switch can make
  // CanChange true.
  country.policy->nextChangeDate.year = 30000;
  EXPECT_FALSE(country.policy->CanChange());
  EXPECT_EQ(ToggleFreedomSwitch(), "[CHEAT ON] You can now do any reform you like!\n");
  EXPECT_TRUE(country.policy->CanChange());
  // The second toggle also restores the global switch, which would otherwise stay on for later
  // tests.
  EXPECT_EQ(ToggleFreedomSwitch(), "[CHEAT OFF] You can no longer change your country freely!\n");
  EXPECT_FALSE(PolicyFreedomSwitch);
}

}  // namespace
