#include "scripting/Trigger.h"

#include <iterator>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "military/DivisionTypes.h"
#include "scripting/ConditionSupport.h"
#include "scripting/DateStockConditions.h"
#include "scripting/DiplomacyConditions.h"
#include "scripting/ForceConditions.h"
#include "scripting/PeopleConditions.h"
#include "scripting/TerritoryConditions.h"
#include "scripting/TriggerConditions.h"

namespace {

// How deep the blocks being read nest; reading is main-thread only.
int32_t g_readDepth = 0;

// Counts one Read for as long as it lives; the destructor lowers the count on every way out,
// exceptions included. A copy would lower it twice, so copying is barred.
struct DepthGuard {
  DepthGuard() { ++g_readDepth; }
  ~DepthGuard() { --g_readDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// § is the colour-code byte.
constexpr char kHolds[] = "(\xA7G*\xA7\xA7) ";
// G and R are not hex digits, so the escape ends before them; a colour letter from A to F would be
// read as part of it.
constexpr char kFails[] = "(\xA7R-\xA7\xA7) ";

}  // namespace

// A trigger owns its children, so deleting the root frees the whole tree. RemoveAll comes last
// because the loop still needs the nodes.
Trigger::~Trigger() {
  for (auto* n = GetHead(); n; n = n->next) delete n->value;
  RemoveAll();
}

void Trigger::Describe(Country*, std::string&, bool, int32_t) {}

void Trigger::AppendStatusMarker(Country* country, std::string& text, bool negated) {
  const conditions::DescribingScope describing;
  text += Evaluate(country) == negated ? kFails : kHolds;
}

void Trigger::SetValue(Token) {}

void Trigger::AppendIndent(std::string& text, int32_t depth) {
  if (depth > kMaxTriggerIndent) depth = kMaxTriggerIndent;
  for (int32_t i = 0; i < depth; ++i) text += "    ";
}

int32_t Trigger::Read(ScriptReader& reader) {
  // The guard comes before the check, so the outermost block has depth 1 and one at exactly
  // kMaxTriggerDepth is still allowed.
  DepthGuard guard;
  if (g_readDepth > kMaxTriggerDepth) reader.ReportParseError("Triggers nested too deep");
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const uint32_t keyword = reader.key.id;
    if (Trigger* node = CreateTrigger(keyword)) {
      // Added before it is fed, so the tree already owns the child if reading its block fails.
      AddTail(node);
      if (IsValueTriggerKeyword(keyword)) {
        node->SetValue(reader.value);
        return kReadOn;
      }
      // Zero from the nested Read means success; any other result becomes -1.
      return node->Read(reader) == 0 ? kReadOn : -1;
    }
    // garrison is in the table above, so it never counts divisions.
    const int32_t division = DivisionTypeFromKeyword(keyword);
    if (division == kNoDivisionType) reader.ReportParseError("Unknown Trigger Type");
    auto* node = new DivisionTrigger(keyword, division);
    const int32_t read = node->Read(reader);
    AddTail(node);
    return read == 0 ? kReadOn : -1;
  });
}

// Stops at the first child that fails, so later ones are not evaluated. An empty block holds.
bool AndTrigger::Evaluate(Country* country) {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->value->Evaluate(country)) return false;
  return true;
}

void AndTrigger::Describe(Country* country, std::string& text, bool negated, int32_t depth) {
  int32_t childDepth = 0;
  // At depth 0 the block is a plain list without a heading and its children stay at 0; at depth 2
  // the heading is written and the children get 3.
  if (depth > 0) {
    AppendIndent(text, depth);
    text += GetText("TC_AND");
    childDepth = depth + 1;
  }
  for (auto* n = GetHead(); n; n = n->next) n->value->Describe(country, text, negated, childDepth);
}

// Stops at the first child that holds; an empty block fails.
bool OrTrigger::Evaluate(Country* country) {
  for (auto* n = GetHead(); n; n = n->next)
    if (n->value->Evaluate(country)) return true;
  return false;
}

void OrTrigger::Describe(Country* country, std::string& text, bool negated, int32_t depth) {
  AppendIndent(text, depth);
  text += GetText("TC_OR");
  for (auto* n = GetHead(); n; n = n->next) n->value->Describe(country, text, negated, depth);
}

// Holds when no child holds: one true and one false child make it fail. An empty block holds.
bool NotTrigger::Evaluate(Country* country) {
  for (auto* n = GetHead(); n; n = n->next)
    if (n->value->Evaluate(country)) return false;
  return true;
}

void NotTrigger::Describe(Country* country, std::string& text, bool negated, int32_t depth) {
  // No heading is written. A not inside a not flips the flag back, so its children get their plain
  // texts again.
  for (auto* n = GetHead(); n; n = n->next) n->value->Describe(country, text, !negated, depth);
}

namespace {

// How the factory feeds a condition: the token after '=' to SetValue, or the reader to Read.
enum class Fed : uint8_t { Value, Reader };

// make returns a new object for the caller to own, and fed must match the way the class takes its
// data.
struct FactoryEntry {
  uint32_t keyword;
  Fed fed;
  const char* keyName;  // of the TC_ and TCNOT_ texts; null for a condition that writes none
  Trigger* (*make)(uint32_t keyword);
};

template <class T>
Trigger* Make(uint32_t keyword) {
  return new T(keyword);
}
template <class T>
Trigger* MakeNode(uint32_t) {
  return new T;
}

constexpr Fed V = Fed::Value;
constexpr Fed R = Fed::Reader;

// The 68 condition keywords.
constexpr FactoryEntry kFactory[] = {
    {KW_convoypool, V, "CONVOY_POOL", Make<ConvoyPoolTrigger>},
    {KW_under_attack, V, "UNDER_ATTACK", Make<UnderAttackTrigger>},
    {KW_is_tech_active, V, "TECH_ACTIVE", Make<IsTechActiveTrigger>},
    {KW_attack, V, "ATTACK", Make<AttackTrigger>},
    {KW_dissent, V, "DISSENT", Make<DissentTrigger>},
    {KW_range, R, "VP_RANGE", Make<RangeTrigger>},
    {KW_puppet, R, "PUPPET", Make<PuppetTrigger>},
    {KW_ispuppet, V, "IS_PUPPET", Make<IsPuppetTrigger>},
    {KW_country, V, "IS_COUNTRY", Make<CountryTrigger>},
    {KW_province_revoltrisk, R, "REVOLTRISK", Make<RevoltRiskTrigger>},
    {KW_year, V, "YEAR", Make<YearTrigger>},
    {KW_month, V, "MONTH", Make<MonthTrigger>},
    {KW_day, V, "DAY", Make<DayTrigger>},
    {KW_control, R, "CONTROLLED", Make<ControlTrigger>},
    {KW_major, V, "MAJOR", Make<YesTrigger>},
    {KW_leader, V, "LEADER_EXISTS", Make<LeaderTrigger>},
    {KW_relation, R, "RELATION", Make<RelationTrigger>},
    {KW_war, R, "WAR", Make<WarTrigger>},
    {KW_atwar, V, "AT_WAR", Make<AtWarTrigger>},
    {KW_alliance, R, "ALLIED", Make<AllianceTrigger>},
    {KW_trade, R, "TRADE", Make<TradeTrigger>},
    {KW_non_aggression, R, "NON_AGGRESSION", Make<NonAggressionTrigger>},
    {KW_owned, R, "OWNED", Make<OwnedTrigger>},
    {KW_continent, V, "CONTINENT", Make<ContinentTrigger>},
    {KW_exists, V, "COUNTRY_EXISTS", Make<ExistsTrigger>},
    {KW_manpower, V, "MANPOWER", Make<ManpowerTrigger>},
    {KW_land_percentage, R, "ARMYPER_BY", Make<LandPercentageTrigger>},
    {KW_naval_percentage, R, "NAVALPER_BY", Make<NavalPercentageTrigger>},
    {KW_air_percentage, R, "AIRPER_BY", Make<AirPercentageTrigger>},
    {KW_vp, V, "VP", Make<VpTrigger>},
    {KW_division_in_province, R, "DIVISION_IN_PROV", Make<DivisionInProvinceTrigger>},
    {KW_event, V, "EVENT_OCCURRED", Make<EventTrigger>},
    {KW_ai, V, nullptr, Make<AiTrigger>},
    {KW_allies, V, "ALLIES_VP", Make<AlliesTrigger>},
    {KW_axis, V, "AXIS_VP", Make<AxisTrigger>},
    {KW_comintern, V, "COMINTERN_VP", Make<CominternTrigger>},
    {KW_rare_materials, V, "RARE_MATERIALS", Make<RareMaterialsTrigger>},
    {KW_energy, V, "ENERGY", Make<EnergyTrigger>},
    {KW_metal, V, "METAL", Make<MetalTrigger>},
    {KW_oil, V, "OIL", Make<OilTrigger>},
    {KW_army, V, "ARMY_SIZE", Make<ArmyTrigger>},
    {KW_minister, V, "MINISTER_EXISTS", Make<MinisterTrigger>},
    {KW_guarantee, R, "GUARANTEE", Make<GuaranteeTrigger>},
    {KW_belligerence, R, "BELLIGERENCE", Make<BelligerenceTrigger>},
    {KW_access, R, "ACCESS", Make<AccessTrigger>},
    {KW_difficulty, V, "DIFFICULTY", Make<DifficultyTrigger>},
    {KW_technology, R, "TECH_KNOWN", Make<TechnologyTrigger>},
    {KW_supplies, V, "SUPPLIES", Make<SuppliesTrigger>},
    {KW_nuke, V, "NUKES", Make<NukeTrigger>},
    {KW_domestic, R, "DOMESTIC", Make<DomesticTrigger>},
    {KW_flag, V, "FLAG", Make<GlobalFlagTrigger>},
    {KW_local_flag, V, "LOCAL_FLAG", Make<LocalFlagTrigger>},
    {KW_and, R, "AND", MakeNode<AndTrigger>},
    {KW_or, R, "OR", MakeNode<OrTrigger>},
    {KW_not, R, nullptr, MakeNode<NotTrigger>},
    {KW_can_change_policy, R, "CANCHANGEPOLICY", Make<CanChangePolicyTrigger>},
    {KW_HeadOfState, V, "HEAD_OF_STATE", Make<HeadOfStateTrigger>},
    {KW_HeadOfGovernment, V, "HEAD_OF_GOV", Make<HeadOfGovernmentTrigger>},
    {KW_InCabinet, V, "IN_CABINET", Make<InCabinetTrigger>},
    {KW_random, V, "RANDOM_CHANCE", Make<RandomTrigger>},
    {KW_intel_diff, V, "INTEL_DIFF", Make<IntelDiffTrigger>},
    {KW_government, V, "GOV_TYPE", Make<GovernmentTrigger>},
    {KW_ideology, V, "IDEOLOGY", Make<IdeologyTrigger>},
    {KW_lost_VP, R, "LOST_VP", Make<LostVpTrigger>},
    {KW_lost_national, R, "LOST_NATIONAL", Make<LostNationalTrigger>},
    {KW_lost_IC, R, "LOST_IC", Make<LostIcTrigger>},
    {KW_garrison, R, "GARRISON", Make<GarrisonTrigger>},
    {KW_division_exists, R, "DIVISION_EXISTS", Make<DivisionExistsTrigger>},
};
// Adding or dropping a row means changing this count. A keyword listed twice is not caught:
// FindEntry would return the first row.
static_assert(std::size(kFactory) == 68);

const FactoryEntry* FindEntry(uint32_t keyword) {
  for (const FactoryEntry& e : kFactory)
    if (e.keyword == keyword) return &e;
  return nullptr;
}

}  // namespace

// Null means either a row without a text or a keyword that is neither in the table nor a division
// type.
const char* TriggerKeyName(uint32_t keyword) {
  if (const FactoryEntry* e = FindEntry(keyword)) return e->keyName;
  return DivisionTypeFromKeyword(keyword) != kNoDivisionType ? "DIVISION" : nullptr;
}

bool IsValueTriggerKeyword(uint32_t keyword) {
  const FactoryEntry* e = FindEntry(keyword);
  // Division type keywords have no row and give false, in keeping with Read, which hands them the
  // reader.
  return e && e->fed == Fed::Value;
}

Trigger* CreateTrigger(uint32_t keyword) {
  const FactoryEntry* e = FindEntry(keyword);
  // Null makes Read try the keyword as a division type.
  return e ? e->make(keyword) : nullptr;
}
