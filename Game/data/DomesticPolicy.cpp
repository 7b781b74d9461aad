/*
 * Holds a country's seven policy sliders, turns them into factors for other rules, and describes
 * what moving one would do. Sliders run from 0 to 9 in memory and from 1 to 10 in the saved
 * record. Most factors go through D or Adj, which centre a slider on the middle. The first two
 * sliders pick the ideology from a ten by ten matrix shared by all countries, which must be loaded
 * before its answers mean anything. DescribeChange repeats the factor formulas as percentages, so
 * the two have to be changed together.
 */
#include "data/DomesticPolicy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Date.h"
#include "core/ExcelFile.h"
#include "core/FormatArgs.h"
#include "core/KeywordIds.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/Country.h"
#include "events/SessionState.h"

// One switch for all policies: while it is on, CanChange ignores the date.
bool PolicyFreedomSwitch = false;

namespace {

// 10/9 as the single-precision value the rules use.
constexpr float kTenNinths = 10.0f / 9.0f;

// The position is the slider's index, used for saving, loading and the conversions below. The two
// name tables that follow must keep the same order.
constexpr uint32_t kSliderKeywords[kPolicySliderCount] = {
    KW_democratic,  KW_political_left, KW_freedom,        KW_free_market,
    KW_professional_army, KW_defense_lobby, KW_interventionism,
};
const char* const kLeftKeys[kPolicySliderCount] = {"DOMNAME_DEM_L", "DOMNAME_POL_L", "DOMNAME_FRE_L", "DOMNAME_FRM_L",
                                                   "DOMNAME_PRA_L", "DOMNAME_DEF_L", "DOMNAME_INT_L"};
const char* const kRightKeys[kPolicySliderCount] = {"DOMNAME_DEM_R", "DOMNAME_POL_R", "DOMNAME_FRE_R",
                                                    "DOMNAME_FRM_R", "DOMNAME_PRA_R", "DOMNAME_DEF_R",
                                                    "DOMNAME_INT_R"};

// One ideology: its code in the matrix file, its keyword and the key of its name.
struct IdeologyEntry {
  const char* code;
  uint32_t keyword;
  const char* textKey;
};
// The position is the category number. The range tests at the end of the file rely on this order,
// for example 3 to 6 for the democratic ones.
constexpr IdeologyEntry kIdeologies[kIdeologyCount] = {
    {"NS", KW_nazi, "CATEGORY_NATIONAL_SOCIALIST"},
    {"FA", KW_fascist, "CATEGORY_FASCIST"},
    {"PA", KW_paternal_autocrat, "CATEGORY_PATERNAL_AUTOCRAT"},
    {"SC", KW_social_conservative, "CATEGORY_SOCIAL_CONSERVATIVE"},
    {"ML", KW_market_liberal, "CATEGORY_MARKET_LIBERAL"},
    {"SL", KW_social_liberal, "CATEGORY_SOCIAL_LIBERAL"},
    {"SD", KW_social_democrat, "CATEGORY_SOCIAL_DEMOCRAT"},
    {"LWR", KW_left_wing_radical, "CATEGORY_LEFT_WING_RADICAL"},
    {"LE", KW_leninist, "CATEGORY_LENINIST"},
    {"ST", KW_stalinist, "CATEGORY_STALINIST"},
};

// The row is the democratic slider, the column the political left one.
int32_t g_matrix[kIdeologyCount][kIdeologyCount] = {};

// s - 5: -5..4.
float D(int32_t s) { return static_cast<float>(s - 5); }
// s - 5 below 5, s - 4 from 5: there is no zero step.
float Adj(int32_t s) { return static_cast<float>(s < 5 ? s - 5 : s - 4); }

int32_t ClampSlider(int32_t v) { return std::clamp(v, 0, 9); }

// One effect line: the key's text as a format with the sign text and the value.
void AppendLine(std::string& out, const char* key, float value, float signOf) {
  out += FormatCheckedArgs(GetText(key), {signOf > 0.0f ? "+" : "", static_cast<double>(value)});
}
// A line without arguments: its text as it stands.
void AppendText(std::string& out, const char* key) { out += GetText(key); }

}  // namespace

// ---- The record.

ScriptBlockNode* DomesticPolicy::ToScriptNode() const {
  return BlockOf([this](ScriptChildSink& block) { WriteRecord(block); });
}

void DomesticPolicy::WriteRecord(ScriptChildSink& block) const {
  block.WillHoldMany();
  Date::Write(block, KW_date, nextChangeDate);
  // Written one higher than held; Load takes the 1 off again.
  for (int32_t i = 0; i < kPolicySliderCount; ++i) block.AddInt(kSliderKeywords[i], sliders[i] + 1);
}

// A change is allowed from the stored date on, that day included.
bool DomesticPolicy::CanChange() const { return PolicyFreedomSwitch || GetGameDate().IsNotBefore(nextChangeDate); }

int DomesticPolicy::Load(ScriptReader& reader) {
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (reader.key.id == KW_date) {
      // A date that is not a block is passed over and the old one stays; a block that fails to
      // load fails the whole policy.
      if (reader.value.id == TOK_OPEN_BRACE && Date::Load(nextChangeDate, reader) != 0) return -1;
      return kReadOn;
    }
    // Values outside 1 to 10 are pulled in: 12 becomes 11, then 9, and text that is no number
    // reads as 0, becomes -1, then 0.
    const int32_t value = ClampSlider(std::atoi(reader.value.text) - 1);
    const int32_t slider = GetPolicySliderIndex(reader.key.id);
    if (slider >= kPolicySliderCount) reader.ReportParseError("unknown lhs in policy");
    sliders[slider] = value;
    return kReadOn;
  });
}

// Worked out from the sliders at each call, so there is no stored ideology to keep in step.
int32_t DomesticPolicy::GetIdeology() const {
  return GetIdeologyMatrixValue(sliders[kSliderDemocratic], sliders[kSliderPoliticalLeft]);
}

// ---- The factors.

float DomesticPolicy::GetRequiredBelligerence(int32_t step) const {
  // The requirement applies to the democratic half, 5 to 9.
  if (sliders[kSliderDemocratic] < 5) return 0.0f;
  // With interventionism at 4 and no step, 10 x 5 = 50 gives 49 before the multiplier; a step of 1
  // gives 39. At 9 the product is 0, the floor of 2 takes over and the result is 1.
  const int32_t n = std::max(2, 10 * (9 - sliders[kSliderInterventionism] - step));
  const float m = owner ? owner->GetBelligerenceMultiplier() : 1.0f;
  return m * static_cast<float>(n - 1);
}

// Runs from 0.90 at slider 0 to 1.10 at slider 9; Adj has no zero, so the two middle positions
// already differ.
float DomesticPolicy::GetOrganisationFactor() const { return 1.0f + 0.02f * Adj(sliders[4]); }

// The mirror image of the organisation factor, from 1.10 down to 0.90.
float DomesticPolicy::GetFactorSlider4() const { return 1.0f - 0.02f * Adj(sliders[4]); }

// The last term is never zero for a slider in range: it adds 1.0 at slider 0 and still 0.1 at 9.
// With all three sliders at 5 the result is 1 + 0.04 + 0.04 + 0.5 = 1.58.
float DomesticPolicy::GetCgDemandFactor() const {
  return 1.0f + 0.04f * Adj(sliders[3]) + 0.04f * Adj(sliders[0]) + 0.1f * static_cast<float>(10 - sliders[6]);
}

float DomesticPolicy::GetDissentGrowthFactor() const {
  return 1.0f + 0.02f * Adj(sliders[2]) - 0.02f * Adj(sliders[5]);
}

// Both sliders lower the cost as they rise: 1.75 with both at 0, 0.80 with both at 9.
float DomesticPolicy::GetUpgradeCostFactor() const {
  return 1.0f - 0.05f * Adj(sliders[3]) + 0.05f * static_cast<float>(10 - sliders[4]);
}

float DomesticPolicy::GetResearchTeamFactor() const {
  return 1.0f + 0.05f * Adj(sliders[3]) + 0.04f * Adj(sliders[2]);
}

float DomesticPolicy::GetPartisanRiskFactor() const { return 1.0f - 0.01f * Adj(sliders[0]); }

// Ten ninths stretches 0 to 9 into 0 to 10, so the cost runs from 0 to 20, the highest with the
// democratic slider at 9 and interventionism at 0.
float DomesticPolicy::GetDeclareWarCost() const {
  return kTenNinths * static_cast<float>(sliders[0]) + kTenNinths * static_cast<float>(9 - sliders[6]);
}

// Works as a threshold: slider 2 gives 1.15 and slider 0 gives 1.25, but from 3 upwards there is
// no bonus at all.
float DomesticPolicy::GetIcFactor() const {
  const float d = D(sliders[3]);
  return d <= -3.0f ? 1.0f - 0.05f * d : 1.0f;
}

float DomesticPolicy::GetCgmFactor() const {
  float f = 1.0f + 0.1f * D(sliders[3]);
  // D is negative here, so the subtraction raises the factor: slider 3 at 5 and slider 5 at 0 give
  // 1.5.
  if (D(sliders[5]) < 0.0f) f -= 0.1f * D(sliders[5]);
  return f;
}

// Two separate discounts: slider 3 counts from 7 upwards and slider 5 from 6 upwards. With both at
// 9 the factor is 1 - 0.2 - 0.2 = 0.6.
float DomesticPolicy::GetProductionCostFactor() const {
  float f = 1.0f;
  if (D(sliders[3]) >= 2.0f) f -= 0.05f * D(sliders[3]);
  if (D(sliders[5]) > 0.0f) f -= 0.05f * D(sliders[5]);
  return f;
}

// Opposite in sign to the occupied factor below: slider 2 at 9 gives 1.4 here and 0.6 there.
float DomesticPolicy::GetNationalRevoltFactor() const { return 1.0f + 0.1f * D(sliders[2]); }
float DomesticPolicy::GetOccupiedRevoltFactor() const { return 1.0f - 0.1f * D(sliders[2]); }
float DomesticPolicy::GetFreedomFactor() const { return 1.0f - 0.1f * D(sliders[2]); }

// Slider 4 brings a bonus from 6 upwards, up to 1.2 at 9; lower positions bring no penalty.
float DomesticPolicy::GetExperienceFactor() const {
  const float d = D(sliders[4]);
  return d > 0.0f ? 1.0f + 0.05f * d : 1.0f;
}

float DomesticPolicy::GetManpowerFactor() const { return 1.0f + 0.02f * Adj(sliders[5]); }
float DomesticPolicy::GetInterventionismCostFactor() const { return 1.0f - 0.1f * D(sliders[6]); }
// Twice as steep as the cost factor above: 2.0 at slider 0, 0.2 at slider 9.
float DomesticPolicy::GetInterventionismDriftFactor() const { return 1.0f - 0.2f * D(sliders[6]); }

// ---- The texts of a change.

std::string DomesticPolicy::DescribeChange(int32_t slider, int32_t step) const {
  std::string out;
  if (slider < 0 || slider >= kPolicySliderCount) return out;
  // The value after the step, on which the texts below are based; the slider itself is not
  // touched, nor is the sum clamped.
  const int32_t v = sliders[slider] + step;
  const float d = D(v);
  const float adj = Adj(v);
  switch (slider) {
    case 0:
      // Looks up the ideology the move would lead to, with the other axis left where it is.
      AppendText(out, IsDemocraticIdeology(GetIdeologyMatrixValue(v, sliders[1])) ? "DOMESTIC_DEM_DEM"
                                                                                    : "DOMESTIC_DEM_ADEM");
      AppendLine(out, "DOMESTIC_DOW_COST", kTenNinths * static_cast<float>(v), kTenNinths * static_cast<float>(v));
      AppendLine(out, "DOMESTIC_PART_RISK", -adj, -adj);
      AppendLine(out, "DOMESTIC_CG_DEMAND", 4.0f * adj, 4.0f * adj);
      break;
    case 1:
      AppendText(out, IsDemocraticIdeology(GetIdeologyMatrixValue(sliders[0], v)) ? "DOMESTIC_DEM_DEM"
                                                                                    : "DOMESTIC_DEM_ADEM");
      AppendText(out, "DOMESTIC_POL_GOV");
      break;
    case 2:
      AppendLine(out, "DOMESTIC_FRE_DISN", 10.0f * d, d);
      AppendLine(out, "DOMESTIC_FRE_DISO", -10.0f * d, -d);
      AppendLine(out, "DOMESTIC_FRE_CINT", -10.0f * d, -d);
      AppendLine(out, "DOMESTIC_DISSENT_GROWTH", 2.0f * adj, 2.0f * adj);
      AppendLine(out, "DOMESTIC_TEAM_SALARY", 4.0f * adj, d);
      break;
    case 3:
      AppendLine(out, "DOMESTIC_FRM_CGM", 10.0f * d, d);
      // The same limits as in GetProductionCostFactor and GetIcFactor: from 3 to 6 neither line
      // appears, because neither factor moves there.
      if (d >= 2.0f)
        AppendLine(out, "DOMESTIC_FRM_PRC", -5.0f * d, -d);
      else if (d <= -3.0f)
        AppendLine(out, "DOMESTIC_FRM_IC", -5.0f * d, -d);
      AppendLine(out, "DOMESTIC_TEAM_SALARY", 5.0f * adj, 5.0f * adj);
      AppendLine(out, "DOMESTIC_UPG_COST", -5.0f * adj, -5.0f * adj);
      AppendLine(out, "DOMESTIC_CG_DEMAND", 4.0f * adj, 4.0f * adj);
      break;
    case 4: {
      // Left out when GetExperienceFactor would stay at 1.
      if (d > 0.0f) AppendLine(out, "DOMESTIC_PRA_EXP", 5.0f * d, 1.0f);
      AppendLine(out, "DOMESTIC_GEARING_BONUS", -2.0f * adj, -2.0f * adj);
      AppendLine(out, "DOMESTIC_ORG_BONUS", 2.0f * adj, 2.0f * adj);
      const float upgrade = 5.0f * static_cast<float>(10 - sliders[4] - step);
      AppendLine(out, "DOMESTIC_UPG_COST", upgrade, upgrade);
      break;
    }
    case 5:
      if (d > 0.0f)
        AppendLine(out, "DOMESTIC_DEF_PRC", -5.0f * d, -d);
      else
        AppendLine(out, "DOMESTIC_DEF_CGM", -10.0f * d, -d);
      AppendLine(out, "DOMESTIC_DISSENT_GROWTH", -2.0f * adj, -2.0f * adj);
      AppendLine(out, "DOMESTIC_PRA_MAN", 2.0f * adj, 2.0f * adj);
      break;
    case 6: {
      AppendLine(out, "DOMESTIC_INT_COST", -10.0f * d, -d);
      AppendLine(out, "DOMESTIC_INT_REL", -20.0f * d, -d);
      // The interventionism share of GetDeclareWarCost alone: from 4 with a step of 1 it is 4 x
      // 10/9, about 4.44.
      const float dow = kTenNinths * static_cast<float>(9 - sliders[6] - step);
      AppendLine(out, "DOMESTIC_DOW_COST", dow, dow);
      const float demand = 10.0f * static_cast<float>(10 - sliders[6] - step);
      AppendLine(out, "DOMESTIC_CG_DEMAND", demand, demand);
      // Below 5 GetRequiredBelligerence answers 0, so the line and the alliance text are left out.
      if (sliders[0] >= 5) {
        // The cast drops the fraction, so 49.9 is shown as 49.
        out += FormatCheckedArgs(GetText("DOMESTIC_REQ_BELLIGERENCE"),
                                 {static_cast<long>(GetRequiredBelligerence(step))});
        const bool canAlly = (owner && owner->IsAtWar()) || sliders[6] >= 5;
        AppendText(out, canAlly ? "DOMESTIC_CAN_ALLY" : "DOMESTIC_CANNOT_ALLY");
      }
      break;
    }
    default:
      break;
  }
  return out;
}

// ---- The console switch.

std::string ToggleFreedomSwitch() {
  // In a multiplayer game the switch stays as it is and the text is empty.
  if (IsMultiplayerGame()) return {};
  PolicyFreedomSwitch = !PolicyFreedomSwitch;
  return PolicyFreedomSwitch ? "[CHEAT ON] You can now do any reform you like!\n"
                             : "[CHEAT OFF] You can no longer change your country freely!\n";
}

// ---- Texts and conversions.

const char* GetPolicyLeftName(int32_t slider) {
  // A slider out of range gives a null pointer, not an empty text, so callers must test for it.
  return slider >= 0 && slider < kPolicySliderCount ? GetText(kLeftKeys[slider]) : nullptr;
}

const char* GetPolicyRightName(int32_t slider) {
  return slider >= 0 && slider < kPolicySliderCount ? GetText(kRightKeys[slider]) : nullptr;
}

const char* GetPolicyDescription(int32_t n) {
  char key[32];
  std::snprintf(key, sizeof key, "POLICYDESC_%d", n);
  return GetText(key);
}

// An unknown keyword gives the slider count, which is one past the last valid index; test it
// before indexing.
int32_t GetPolicySliderIndex(uint32_t keyword) {
  for (int32_t i = 0; i < kPolicySliderCount; ++i)
    if (kSliderKeywords[i] == keyword) return i;
  return kPolicySliderCount;
}

uint32_t GetPolicySliderKeyword(int32_t slider) {
  return slider >= 0 && slider < kPolicySliderCount ? kSliderKeywords[slider] : 0;
}

// Out of range rows or columns give the fallback ideology, so a slider moved past its end by a
// step can still be asked about.
int32_t GetIdeologyMatrixValue(int32_t row, int32_t column) {
  if (row < 0 || row >= kIdeologyCount || column < 0 || column >= kIdeologyCount) return kFallbackIdeology;
  return g_matrix[row][column];
}

// A position outside the matrix is ignored; the category is stored unchecked.
void SetIdeologyMatrixValue(int32_t row, int32_t column, int32_t category) {
  if (row < 0 || row >= kIdeologyCount || column < 0 || column >= kIdeologyCount) return;
  g_matrix[row][column] = category;
}

// False means the file could not be opened. A file that ends early still returns true, and the
// cells it did not reach keep their old values.
bool LoadIdeologyMatrix() {
  ExcelFile file("db\\ideology_matrix.csv");
  if (!file.IsOpen()) return false;
  const uint32_t lines = file.CountLines();
  // The file is stored back to front: the first data line fills row 9 and its first field column
  // 9.
  int32_t row = kIdeologyCount - 1;
  char field[64];
  // Moves on to the next line, unless reading the last field has already done so.
  auto skipRest = [&] {
    if (!file.AtLineStart()) file.SkipLines(1);
  };
  for (uint32_t line = 0; line < lines; ++line) {
    if (!file.ReadString(field)) break;
    if (std::strcmp(field, "#") == 0) {
      skipRest();
      continue;
    }
    if (std::strcmp(field, "EOF") == 0) break;
    // Rows past the tenth have no place in the table.
    if (row >= 0) {
      // The field read to test for a marker is itself the row's first cell, so it is used here and
      // not read again.
      g_matrix[row][kIdeologyCount - 1] = ParseIdeologyCode(field);
      // Stopping at a line start keeps a short row from taking its missing cells from the next
      // line.
      for (int32_t column = kIdeologyCount - 2; column >= 0 && !file.AtLineStart(); --column) {
        if (!file.ReadString(field)) break;
        g_matrix[row][column] = ParseIdeologyCode(field);
      }
      --row;
    }
    skipRest();
  }
  return true;
}

const char* GetIdeologyName(int32_t category) {
  return category >= 0 && category < kIdeologyCount ? GetText(kIdeologies[category].textKey) : nullptr;
}

int32_t IdeologyFromKeyword(uint32_t keyword) {
  for (int32_t i = 0; i < kIdeologyCount; ++i)
    if (kIdeologies[i].keyword == keyword) return i;
  return kFallbackIdeology;
}

// A category out of range is replaced by the fallback before the table is indexed.
uint32_t IdeologyToKeyword(int32_t category) {
  return kIdeologies[category >= 0 && category < kIdeologyCount ? category : kFallbackIdeology].keyword;
}

// Case does not matter. A null or unknown code becomes the fallback without a report, so a
// mistyped cell in the matrix file shows up just as that ideology.
int32_t ParseIdeologyCode(const char* code) {
  if (!code) return kFallbackIdeology;
  for (int32_t i = 0; i < kIdeologyCount; ++i)
    if (CompareNoCase(code, kIdeologies[i].code) == 0) return i;
  return kFallbackIdeology;
}

// This test and the two below split all numbers without gap or overlap: up to 2, 3 to 6, and from
// 7.
bool IsDemocraticIdeology(int32_t category) { return category >= 3 && category <= 6; }
bool IsLeftAuthoritarianIdeology(int32_t category) { return category > 6; }
bool IsRightAuthoritarianIdeology(int32_t category) { return category < 3; }

// Gives 1 for the right authoritarian categories, 0 for the left ones and 2 for the democratic
// ones. Numbers outside 0 to 9 also give 2, unlike in the tests above.
int32_t GetIdeologyGroup(int32_t category) {
  if (category >= 0 && category <= 2) return 1;
  if (category >= 7 && category <= 9) return 0;
  return 2;
}
