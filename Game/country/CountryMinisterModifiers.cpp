// What the ministers' personalities do to the country's rules: each factor is a table of
// (cabinet position, personality, change) rules applied in order.
#include "country/Country.h"
#include "data/Minister.h"

namespace {

// The first two let the following rules go on working on f, while the last two end the list at
// once, so rules further down are not looked at.
enum Op : uint8_t {
  kAdd,        // f += value
  kSet,        // f = value
  kReturn,     // the answer is value
  kReturnAdd,  // the answer is f + value
};

// A rule matches when the minister at position has exactly this personality. A vacant post reads
// as 0, so a rule for personality 0 would also match an empty chair; the tables here use none. The
// int8_t fields limit position and personality to 127.
struct Rule {
  int8_t position;
  int8_t personality;
  Op op;
  float value;
};

// Cabinet positions.
constexpr int8_t HOS = 0, HOG = 1, FM = 2, ARM = 3, SEC = 4, INT = 5, COS = 6, ARMY = 7, NAVY = 8, AIR = 9;

// A view that owns nothing. The tables it points to are namespace constants, so the pointer stays
// good for the whole run.
struct RuleSet {
  const Rule* rules;
  size_t count;
};

// N is deduced from the array, so the count follows a table when rows are added or removed.
template <size_t N>
constexpr RuleSet Rules(const Rule (&rules)[N]) {
  return {rules, N};
}
// With a count of 0 Apply never touches the null pointer, and the factor comes out as it went in.
constexpr RuleSet kNoRules{nullptr, 0};

// Order matters: ARM 10 stands first and answers 0.8 whatever the others would have added. The HOG
// rows end the list and so stand last. SEC 22 with HOG 70 gives 1 - 0.1 - 0.1 = 0.8.
constexpr Rule kConsumerGoods[] = {
    {ARM, 10, kReturn, 0.8f},     {SEC, 22, kAdd, -0.1f},       {SEC, 23, kAdd, 0.1f},
    {SEC, 24, kAdd, 0.05f},       {SEC, 20, kAdd, -0.05f},      {HOS, 59, kAdd, -0.05f},
    {HOS, 61, kAdd, -0.05f},      {HOS, 63, kAdd, -0.05f},      {HOS, 66, kAdd, -0.1f},
    {HOS, 68, kAdd, 0.1f},        {HOG, 70, kReturnAdd, -0.1f}, {HOG, 78, kReturnAdd, 0.03f},
    {HOG, 79, kReturnAdd, -0.15f}};
// Any of the three ARM rows settles the factor alone. Otherwise the rest add up: HOG 69 with SEC
// 56 gives 1 + 0.05 - 0.03 = 1.02.
constexpr Rule kIndustry[] = {{ARM, 8, kReturn, 1.1f},  {ARM, 9, kReturn, 1.05f}, {ARM, 55, kReturn, 0.95f},
                              {HOS, 61, kAdd, -0.1f},   {HOG, 69, kAdd, 0.05f},   {HOG, 73, kAdd, -0.05f},
                              {INT, 31, kAdd, 0.05f},   {SEC, 56, kReturnAdd, -0.03f}};
constexpr Rule kSuppliesProduction[] = {{ARM, 12, kReturn, 1.2f}, {ARM, 55, kReturn, 0.9f}};

// Runs before the category's own list, which goes on from its result: INT 27 with ARM 16 in
// category 0 gives 0.95 - 0.1 = 0.85.
constexpr Rule kResearchBase[] = {{INT, 27, kSet, 0.95f}};
constexpr Rule kResearch0[] = {{ARM, 16, kReturnAdd, -0.1f}};
constexpr Rule kResearch1[] = {{ARM, 15, kAdd, -0.1f}, {COS, 34, kReturnAdd, -0.05f}};
constexpr Rule kResearch2[] = {{ARM, 13, kReturnAdd, -0.1f}};
constexpr Rule kResearch3[] = {{ARM, 54, kReturnAdd, -0.1f}};
constexpr Rule kResearch4[] = {{ARM, 9, kReturnAdd, -0.1f}};
constexpr Rule kResearch6[] = {{ARM, 11, kReturnAdd, -0.1f}};
// Indexed directly by category, so the order is fixed and the empty slot 5 must stay to keep
// category 6 in place. The length of seven has to agree with the range check in
// GetResearchModifier.
constexpr RuleSet kResearchByCategory[] = {Rules(kResearch0), Rules(kResearch1), Rules(kResearch2), Rules(kResearch3),
                                           Rules(kResearch4), kNoRules,          Rules(kResearch6)};

// The kSet row must come before the kAdd row, or it would wipe out the addition. HOS 59 with HOG
// 80 gives 0.9 + 0.05 = 0.95.
constexpr Rule kDivisionBase[] = {{HOS, 59, kSet, 0.9f}, {HOG, 80, kAdd, 0.05f}};
constexpr Rule kInfantry[] = {{COS, 35, kAdd, -0.05f}, {HOS, 60, kAdd, -0.25f}, {ARMY, 39, kAdd, -0.05f},
                              {ARMY, 40, kAdd, -0.05f}, {HOG, 75, kAdd, -0.05f}, {HOG, 77, kAdd, 0.05f}};
constexpr Rule kMotorized[] = {{ARMY, 38, kAdd, -0.05f}};
constexpr Rule kMechanized[] = {{ARMY, 38, kAdd, -0.05f}, {ARMY, 41, kAdd, -0.05f}};
constexpr Rule kArmor[] = {{ARMY, 41, kAdd, -0.05f}};
constexpr Rule kAirborne[] = {{AIR, 52, kAdd, -0.05f}};
constexpr Rule kMarine[] = {{NAVY, 47, kAdd, -0.1f}};
constexpr Rule kMountain[] = {{HOG, 75, kAdd, -0.05f}, {HOG, 77, kAdd, 0.05f}};
constexpr Rule kMilitia[] = {{HOS, 60, kAdd, -0.25f}, {HOG, 75, kAdd, -0.05f}, {HOG, 77, kAdd, 0.05f}};
constexpr Rule kFighter[] = {{AIR, 48, kAdd, -0.05f}};
constexpr Rule kStrategicBomber[] = {{ARM, 19, kAdd, -0.1f}, {AIR, 48, kAdd, 0.1f}, {AIR, 49, kAdd, 0.1f},
                                     {AIR, 50, kAdd, 0.1f},  {AIR, 51, kAdd, -0.1f}};
constexpr Rule kTacticalBomber[] = {{ARM, 17, kAdd, -0.05f}, {AIR, 50, kAdd, -0.05f}, {HOG, 76, kAdd, 0.05f},
                                    {HOG, 77, kAdd, -0.05f}};
constexpr Rule kNavalBomber[] = {{ARM, 18, kAdd, -0.05f}, {AIR, 49, kAdd, -0.05f}, {AIR, 48, kAdd, 0.1f}};
constexpr Rule kCloseSupport[] = {{ARM, 17, kAdd, -0.05f}, {AIR, 50, kAdd, -0.05f}};
constexpr Rule kCruiser[] = {{HOG, 75, kAdd, 0.05f}, {HOG, 76, kAdd, -0.05f}, {NAVY, 47, kAdd, 0.05f}};
constexpr Rule kDestroyer[] = {{HOG, 75, kAdd, 0.05f},   {HOG, 76, kAdd, -0.05f}, {NAVY, 47, kAdd, -0.05f},
                               {NAVY, 45, kAdd, 0.1f},   {NAVY, 46, kAdd, -0.05f}};
constexpr Rule kSubmarine[] = {{ARM, 14, kAdd, -0.1f}};
constexpr Rule kTransport[] = {{NAVY, 46, kAdd, -0.05f}, {NAVY, 47, kAdd, -0.1f}, {NAVY, 45, kAdd, 0.1f}};

// Maps a division type to the list applied on top of kDivisionBase. Types without a case get an
// empty list and so keep the base factor.
RuleSet DivisionRules(int32_t type) {
  switch (type) {
    case 0: return Rules(kInfantry);
    case 2: return Rules(kMotorized);
    case 3: return Rules(kMechanized);
    case 5: return Rules(kArmor);
    case 6:
    case 18: return Rules(kAirborne);
    case 7: return Rules(kMarine);
    case 8: return Rules(kMountain);
    case 11: return Rules(kMilitia);
    case 12:
    case 13: return Rules(kFighter);
    case 14: return Rules(kStrategicBomber);
    case 15: return Rules(kTacticalBomber);
    case 16: return Rules(kNavalBomber);
    case 17: return Rules(kCloseSupport);
    case 22:
    case 23: return Rules(kCruiser);
    case 25: return Rules(kDestroyer);
    case 28:
    case 29: return Rules(kSubmarine);
    case 30: return Rules(kTransport);
    default: return kNoRules;
  }
}

constexpr Rule kArtillery[] = {{COS, 34, kSet, 0.95f}, {ARMY, 40, kReturnAdd, -0.05f}};
// ARMY 38 and ARMY 41 cannot both match, as a post has one minister. Either of them together with
// COS 34 ends at 0.9.
constexpr Rule kSelfPropelled[] = {{ARMY, 38, kSet, 0.95f}, {COS, 34, kAdd, -0.05f}, {ARMY, 41, kReturnAdd, -0.05f}};
constexpr Rule kAntiTank[] = {{ARMY, 39, kSet, 0.95f}, {ARMY, 40, kReturnAdd, -0.05f}};
constexpr Rule kTankDestroyer[] = {{ARMY, 41, kReturn, 0.95f}};
constexpr Rule kAntiAir[] = {{AIR, 48, kReturn, 0.95f}};
constexpr Rule kCarrierGroup[] = {{ARM, 18, kSet, 0.95f}, {AIR, 49, kReturnAdd, -0.05f}};
constexpr Rule kEscort[] = {{HOG, 76, kSet, 1.05f}, {HOG, 77, kSet, 0.95f}, {AIR, 51, kReturnAdd, -0.1f}};

// Types without a case stay at 1.0. The lowest result these lists can give is 0.85, from HOG 77
// with AIR 51.
RuleSet BrigadeRules(int32_t type) {
  switch (type) {
    case 1:
    case 3: return Rules(kArtillery);
    case 2:
    case 4: return Rules(kSelfPropelled);
    case 5: return Rules(kAntiTank);
    case 6: return Rules(kTankDestroyer);
    case 11: return Rules(kAntiAir);
    case 14: return Rules(kCarrierGroup);
    case 15: return Rules(kEscort);
    default: return kNoRules;
  }
}

constexpr Rule kSpyActions[] = {{FM, 7, kSet, 1.1f}, {INT, 29, kReturnAdd, 0.2f}};
constexpr Rule kOil[] = {{HOG, 74, kReturn, 1.1f}};
// At most one HOS row can match, and it replaces the starting 1.0 before a HOG row shifts it. HOS
// 60 with HOG 79 gives 0.75 - 0.3 = 0.45.
constexpr Rule kMoney[] = {{HOS, 60, kSet, 0.75f}, {HOS, 62, kSet, 0.9f},  {HOS, 65, kSet, 1.05f},
                           {HOS, 66, kSet, 0.75f}, {HOS, 67, kSet, 1.25f}, {HOG, 72, kAdd, -0.05f},
                           {HOG, 79, kAdd, -0.3f}, {HOG, 80, kAdd, 0.5f}};
constexpr Rule kSupplies[] = {{HOS, 59, kSet, 1.2f}, {HOS, 61, kSet, 0.9f},   {HOS, 62, kSet, 1.1f},
                              {HOS, 63, kSet, 0.9f}, {HOS, 65, kSet, 1.05f},  {HOS, 68, kSet, 0.5f},
                              {HOG, 72, kAdd, -0.1f}, {HOG, 78, kAdd, -0.05f}, {HOG, 79, kAdd, 0.05f},
                              {HOG, 80, kAdd, 0.1f}};
constexpr Rule kTransportCapacity[] = {{HOS, 62, kReturn, 1.15f}};
constexpr Rule kOrganisation[] = {{HOS, 60, kReturn, 0.9f}};
// COS 36 has to stay first, since its kSet would discard a HOS change made before it. With HOS 64
// the result is 1.2 + 0.05 = 1.25.
constexpr Rule kSupplyUse[] = {{COS, 36, kSet, 1.2f}, {HOS, 58, kAdd, -0.05f}, {HOS, 64, kAdd, 0.05f}};
constexpr Rule kPolicy[] = {{HOS, 63, kSet, 1.2f}, {HOS, 66, kSet, 0.85f}, {HOS, 67, kSet, 1.3f}, {HOG, 70, kAdd, 0.1f}};
// These values replace the starting -0.25 rather than adding to it.
constexpr Rule kPeaceBelligerence[] = {{HOS, 57, kReturn, -0.5f}, {HOS, 58, kReturn, -0.4f}};
constexpr Rule kWarBelligerence[] = {{HOS, 57, kReturn, 0.2f}};

// The cabinet's personalities as one factor reads them: a list names few posts, and each
// post's minister is looked up once for the factor, not once a rule or once a list.
class Cabinet {
 public:
  // Keeps a reference, so it must not outlive the country. Personalities once read are not
  // refreshed; the callers here build a new Cabinet for each factor and so see a changed minister
  // on the next call.
  explicit Cabinet(const Country& country) : country_(country) {}
  int32_t At(int32_t position) {
    // Positions outside the arrays bypass the cache; GetMinister gives null for them, so the
    // answer is 0.
    if (position < 0 || position >= kCabinetPositions) return country_.GetCabinetPersonality(position);
    if (!known_[position]) {
      personality_[position] = country_.GetCabinetPersonality(position);
      known_[position] = true;
    }
    return personality_[position];
  }

 private:
  const Country& country_;
  int32_t personality_[kCabinetPositions] = {};
  // A separate flag is needed because 0 is a real answer, that of a vacant post, and cannot stand
  // for "not looked up yet".
  bool known_[kCabinetPositions] = {};
};

// Runs the rules over f; true when a rule gave the answer.
bool Apply(Cabinet& cabinet, RuleSet set, float& f) {
  for (size_t i = 0; i < set.count; ++i) {
    const Rule& r = set.rules[i];
    // Every rule works on the f left by the rules before it, so moving rows in a table can change
    // the result.
    if (cabinet.At(r.position) != r.personality) continue;
    switch (r.op) {
      case kAdd: f += r.value; break;
      case kSet: f = r.value; break;
      case kReturn: f = r.value; return true;
      case kReturnAdd: f += r.value; return true;
    }
  }
  return false;
}

// start is a copy that serves as the running factor. Apply's result is dropped, so a returning
// rule ends only its own list and not one run after it.
float Run(Cabinet& cabinet, float start, RuleSet set) {
  Apply(cabinet, set, start);
  return start;
}

// For factors made of a single list; those that chain two lists share one Cabinet through the
// overload above.
float Run(const Country& country, float start, RuleSet set) {
  Cabinet cabinet(country);
  return Run(cabinet, start, set);
}

float AtLeast(float f, float floor) { return f < floor ? floor : f; }

}  // namespace

int32_t Country::GetCabinetPersonality(int32_t position) const {
  const Minister* m = GetMinister(position);
  return m ? m->personality : 0;
}

// The sums are done in float and widened on return, so 0.8f arrives as about 0.800000012. Compare
// with a tolerance, not with ==.
double Country::GetMinisterModifier(int32_t kind) const {
  switch (kind) {
    case 0: return Run(*this, 1.0f, Rules(kConsumerGoods));
    case 1: return Run(*this, 1.0f, Rules(kIndustry));
    case 2: return Run(*this, 1.0f, Rules(kSuppliesProduction));
    default: return 1.0;
  }
}

double Country::GetResearchModifier(int32_t category) const {
  Cabinet cabinet(*this);
  float f = Run(cabinet, 1.0f, Rules(kResearchBase));
  // Guards the table index; a category outside 0 to 6 still gets the base factor.
  if (category < 0 || category > 6) return f;
  return Run(cabinet, f, kResearchByCategory[category]);
}

// The base result is the start for the type's list, and the floor applies only to the final value.
// The present tables go no lower than 0.6, for infantry with HOS 60, COS 35, HOG 75 and ARMY 39 or
// 40.
double Country::GetDivisionBuildModifier(int32_t type) const {
  Cabinet cabinet(*this);
  float f = Run(cabinet, 1.0f, Rules(kDivisionBase));
  return AtLeast(Run(cabinet, f, DivisionRules(type)), 0.01f);
}

double Country::GetBrigadeBuildModifier(int32_t type) const { return Run(*this, 1.0f, BrigadeRules(type)); }

double Country::GetActionModifier(int32_t action, uint32_t other) const {
  // An unknown other country gives 0.0, not the neutral 1.0, and this is checked before the action
  // is looked at.
  if (!GetCountryByIndex(static_cast<int32_t>(other))) return 0.0;
  if (action != 6 && action != 7) return 1.0;
  return Run(*this, 1.0f, Rules(kSpyActions));
}

// Kind 0 needs no floor, as its only rule can give nothing but 1.1.
double Country::GetResourceProductionModifier(int32_t kind) const {
  if (kind == 0) return Run(*this, 1.0f, Rules(kOil));
  if (kind == 4) return AtLeast(Run(*this, 1.0f, Rules(kMoney)), 0.01f);
  return 1.0;
}

double Country::GetSuppliesModifier() const { return AtLeast(Run(*this, 1.0f, Rules(kSupplies)), 0.01f); }

double Country::GetTransportCapacityModifier() const { return Run(*this, 1.0f, Rules(kTransportCapacity)); }

double Country::GetOrganisationModifier() const { return Run(*this, 1.0f, Rules(kOrganisation)); }

double Country::GetSupplyUseModifier() const { return AtLeast(Run(*this, 1.0f, Rules(kSupplyUse)), 0.01f); }

double Country::GetPolicyModifier() const { return AtLeast(Run(*this, 1.0f, Rules(kPolicy)), 0.01f); }

float Country::GetPeacetimeBelligerenceChange() const { return Run(*this, -0.25f, Rules(kPeaceBelligerence)); }

// Starts from the same -0.25 as in peacetime, but HOS 57 turns it into a rise of 0.2.
float Country::GetWartimeBelligerenceChange() const { return Run(*this, -0.25f, Rules(kWarBelligerence)); }

// A sum of the ministers' values, not a factor around 1. Without a foreign minister it is 0.0 even
// when the other two posts are filled.
double Country::GetActionCostModifier(int32_t action, bool sameGroup, bool smallTarget) const {
  const Minister* foreign = GetMinister(FM);
  if (!foreign) return 0.0;
  float sum = GetDiplomaticPersonalityModifier(foreign->personality, action, sameGroup, smallTarget);
  // A vacant post here is skipped and adds nothing.
  for (int32_t position : {HOS, HOG})
    if (const Minister* m = GetMinister(position))
      sum += GetDiplomaticPersonalityModifier(m->personality, action, sameGroup, smallTarget);
  return sum;
}

// The names the rules code called these by before.
float Country::GetMinisterFactor(int32_t category) const {
  // Only category 0 is passed on; any other, including 4, gives 1.0 without asking the ministers.
  return category == 0 ? static_cast<float>(GetResourceProductionModifier(0)) : 1.0f;
}
// Narrowing loses nothing, since the double was widened from a float.
float Country::GetBelligerenceMultiplier() const { return static_cast<float>(GetPolicyModifier()); }
float Country::GetDiplomaticModifier(int32_t action, bool sameGroup, bool smallTarget) const {
  return static_cast<float>(GetActionCostModifier(action, sameGroup, smallTarget));
}
float Country::GetCabinetOrgFactor() const { return static_cast<float>(GetOrganisationModifier()); }
float Country::GetOrganisationRegainFactor() const { return static_cast<float>(GetSupplyUseModifier()); }
