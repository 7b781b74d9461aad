#pragma once
// A country's domestic policy: seven sliders, each 0..9 (1..10 in script files), the factors
// they give the rules, and the ideology matrix that two of them index.
#include <cstdint>
#include <string>

#include "core/GameDate.h"

class Country;
class ScriptBlockNode;
class ScriptChildSink;
class ScriptReader;

inline constexpr int32_t kPolicySliderCount = 7;
inline constexpr int32_t kIdeologyCount = 10;
// Market liberal: what every conversion into a category falls back on.
inline constexpr int32_t kFallbackIdeology = 4;

// Slider indexes.
enum PolicySlider : int32_t {
  kSliderDemocratic = 0,
  kSliderPoliticalLeft = 1,
  kSliderFreedom = 2,
  kSliderFreeMarket = 3,
  kSliderProfessionalArmy = 4,
  kSliderDefenseLobby = 5,
  kSliderInterventionism = 6,
};

class DomesticPolicy {
 public:
  explicit DomesticPolicy(Country* policyOwner) : owner(policyOwner) {}
  virtual ~DomesticPolicy() = default;
  DomesticPolicy(const DomesticPolicy&) = delete;
  DomesticPolicy& operator=(const DomesticPolicy&) = delete;

  // The policy block: date, then the seven sliders written as value + 1.
  virtual ScriptBlockNode* ToScriptNode() const;
  // The policy block's children, as ToScriptNode holds them.
  void WriteRecord(ScriptChildSink& block) const;
  virtual void AfterSave(void*) {}
  // With the console's freedom switch on always; else once nextChangeDate has come.
  virtual bool CanChange() const;
  // Reads a policy block after its opening brace: 0 at the consumed closing brace, -1 when
  // the input ends inside it. Values are taken as atoi - 1, clamped to 0..9.
  virtual int Load(ScriptReader& reader);

  // The matrix value at row democratic, column political_left.
  int32_t GetIdeology() const;

  // The factors the rules read; see the slider each one names.
  float GetRequiredBelligerence(int32_t step) const;
  float GetOrganisationFactor() const;
  float GetFactorSlider4() const;
  float GetCgDemandFactor() const;
  float GetDissentGrowthFactor() const;
  float GetUpgradeCostFactor() const;
  float GetResearchTeamFactor() const;
  float GetPartisanRiskFactor() const;
  float GetDeclareWarCost() const;
  float GetIcFactor() const;
  float GetCgmFactor() const;
  float GetProductionCostFactor() const;
  // The factor on a province's resource output; the same for every policy.
  float GetResourceFactor() const { return 1.0f; }
  float GetNationalRevoltFactor() const;
  float GetOccupiedRevoltFactor() const;
  float GetFreedomFactor() const;
  float GetExperienceFactor() const;
  float GetManpowerFactor() const;
  float GetInterventionismCostFactor() const;
  float GetInterventionismDriftFactor() const;

  // The effect lines of a slider at its value + step (the policy screen asks for steps 0 and
  // -1). Each language text is used as a checked format; empty for an unknown slider.
  std::string DescribeChange(int32_t slider, int32_t step) const;

  GameDate nextChangeDate;
  Country* owner;                               // not owned
  int32_t sliders[kPolicySliderCount] = {4, 4, 4, 4, 4, 4, 4};  // 0 democracy, 2 freedom, ...
};

// The console's "freedom" switch: while on, any policy may change at any time.
extern bool PolicyFreedomSwitch;
// The console command: refused (empty text) in a multiplayer game, else toggles the switch
// and gives the line the console reports.
std::string ToggleFreedomSwitch();

// The slider's end texts; none (null) for an index outside 0..6.
const char* GetPolicyLeftName(int32_t slider);
const char* GetPolicyRightName(int32_t slider);
// The text of "POLICYDESC_<n>".
const char* GetPolicyDescription(int32_t n);
// 0..6 for the slider keywords, 7 for any other keyword.
int32_t GetPolicySliderIndex(uint32_t keyword);
uint32_t GetPolicySliderKeyword(int32_t slider);

// The ideology matrix, row democratic and column political_left, each 0..9; 4 outside.
int32_t GetIdeologyMatrixValue(int32_t row, int32_t column);
void SetIdeologyMatrixValue(int32_t row, int32_t column, int32_t category);
// Reads db\ideology_matrix.csv: the first data row is row 9, its first field column 9.
// "#" lines are skipped, "EOF" ends; rows past the tenth are ignored. Cells the file does
// not reach keep their contents. False when the file cannot be opened.
bool LoadIdeologyMatrix();

// The category's text; none (null) outside 0..9.
const char* GetIdeologyName(int32_t category);
int32_t IdeologyFromKeyword(uint32_t keyword);
uint32_t IdeologyToKeyword(int32_t category);
// By the matrix codes ("NS" .. "ST"), without regard to case; 4 for any other text.
int32_t ParseIdeologyCode(const char* code);
bool IsDemocraticIdeology(int32_t category);
bool IsLeftAuthoritarianIdeology(int32_t category);
bool IsRightAuthoritarianIdeology(int32_t category);
// 1 right authoritarian, 0 left authoritarian, 2 anything else.
int32_t GetIdeologyGroup(int32_t category);
