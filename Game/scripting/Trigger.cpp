#include "scripting/Trigger.h"

#include <iterator>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "military/DivisionTypes.h"
#include "scripting/TriggerConditions.h"

namespace {

// How deep the blocks being read nest; reading is main-thread only.
int32_t g_readDepth = 0;

struct DepthGuard {
  DepthGuard() { ++g_readDepth; }
  ~DepthGuard() { --g_readDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// § is the colour-code byte.
constexpr char kHolds[] = "(\xA7G*\xA7\xA7) ";
constexpr char kFails[] = "(\xA7R-\xA7\xA7) ";

}  // namespace

Trigger::~Trigger() {
  for (auto* n = GetHead(); n; n = n->next) delete n->value;
  RemoveAll();
}

void Trigger::Describe(Country*, std::string&, bool, int32_t) {}

void Trigger::AppendStatusMarker(Country* country, std::string& text, bool negated) {
  text += Evaluate(country) == negated ? kFails : kHolds;
}

void Trigger::SetValue(Token) {}

void Trigger::AppendIndent(std::string& text, int32_t depth) {
  if (depth > kMaxTriggerIndent) depth = kMaxTriggerIndent;
  for (int32_t i = 0; i < depth; ++i) text += "    ";
}

int32_t Trigger::Read(ScriptReader& reader) {
  DepthGuard guard;
  if (g_readDepth > kMaxTriggerDepth) reader.ReportParseError("Triggers nested too deep");
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const uint32_t keyword = reader.key.id;
    if (Trigger* node = CreateTrigger(keyword)) {
      AddTail(node);
      if (IsValueTriggerKeyword(keyword)) {
        node->SetValue(reader.value);
        return kReadOn;
      }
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

bool AndTrigger::Evaluate(Country* country) {
  for (auto* n = GetHead(); n; n = n->next)
    if (!n->value->Evaluate(country)) return false;
  return true;
}

void AndTrigger::Describe(Country* country, std::string& text, bool negated, int32_t depth) {
  int32_t childDepth = 0;
  if (depth > 0) {
    AppendIndent(text, depth);
    text += GetText("TC_AND");
    childDepth = depth + 1;
  }
  for (auto* n = GetHead(); n; n = n->next) n->value->Describe(country, text, negated, childDepth);
}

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

bool NotTrigger::Evaluate(Country* country) {
  for (auto* n = GetHead(); n; n = n->next)
    if (n->value->Evaluate(country)) return false;
  return true;
}

void NotTrigger::Describe(Country* country, std::string& text, bool negated, int32_t depth) {
  for (auto* n = GetHead(); n; n = n->next) n->value->Describe(country, text, !negated, depth);
}

namespace {

enum class Form : uint8_t {
  And,
  Or,
  Not,
  Value,
  Amount,
  Tag,
  Continent,
  Yes,
  YesNoTag,
  Flag,
  Government,
  Ideology,
  CountryPair,
  Province,
  CountryValue,
  Technology,
  Range,
  Percentage,
  Garrison,
  DivisionExists,
  DivisionInProvince,
  Policy,
  Relation,
  RevoltRisk,
};

struct FactoryEntry {
  uint32_t keyword;
  Form form;
  const char* keyName;  // of the TC_ and TCNOT_ texts; null for a condition that writes none
};

// The 68 condition keywords.
constexpr FactoryEntry kFactory[] = {
    {KW_convoypool, Form::Amount, "CONVOY_POOL"},
    {KW_under_attack, Form::Tag, "UNDER_ATTACK"},
    {KW_is_tech_active, Form::Value, "TECH_ACTIVE"},
    {KW_attack, Form::Tag, "ATTACK"},
    {KW_dissent, Form::Value, "DISSENT"},
    {KW_range, Form::Range, "VP_RANGE"},
    {KW_puppet, Form::CountryPair, "PUPPET"},
    {KW_ispuppet, Form::Tag, "IS_PUPPET"},
    {KW_country, Form::Tag, "IS_COUNTRY"},
    {KW_province_revoltrisk, Form::RevoltRisk, "REVOLTRISK"},
    {KW_year, Form::Value, "YEAR"},
    {KW_month, Form::Value, "MONTH"},
    {KW_day, Form::Value, "DAY"},
    {KW_control, Form::Province, "CONTROLLED"},
    {KW_major, Form::Yes, "MAJOR"},
    {KW_leader, Form::Value, "LEADER_EXISTS"},
    {KW_relation, Form::Relation, "RELATION"},
    {KW_war, Form::CountryPair, "WAR"},
    {KW_atwar, Form::YesNoTag, "AT_WAR"},
    {KW_alliance, Form::CountryPair, "ALLIED"},
    {KW_trade, Form::CountryPair, "TRADE"},
    {KW_non_aggression, Form::CountryPair, "NON_AGGRESSION"},
    {KW_owned, Form::Province, "OWNED"},
    {KW_continent, Form::Continent, "CONTINENT"},
    {KW_exists, Form::Tag, "COUNTRY_EXISTS"},
    {KW_manpower, Form::Value, "MANPOWER"},
    {KW_land_percentage, Form::Percentage, "ARMYPER_BY"},
    {KW_naval_percentage, Form::Percentage, "NAVALPER_BY"},
    {KW_air_percentage, Form::Percentage, "AIRPER_BY"},
    {KW_vp, Form::Value, "VP"},
    {KW_division_in_province, Form::DivisionInProvince, "DIVISION_IN_PROV"},
    {KW_event, Form::Value, "EVENT_OCCURRED"},
    {KW_ai, Form::YesNoTag, nullptr},
    {KW_allies, Form::Value, "ALLIES_VP"},
    {KW_axis, Form::Value, "AXIS_VP"},
    {KW_comintern, Form::Value, "COMINTERN_VP"},
    {KW_rare_materials, Form::Amount, "RARE_MATERIALS"},
    {KW_energy, Form::Amount, "ENERGY"},
    {KW_metal, Form::Amount, "METAL"},
    {KW_oil, Form::Amount, "OIL"},
    {KW_army, Form::Value, "ARMY_SIZE"},
    {KW_minister, Form::Value, "MINISTER_EXISTS"},
    {KW_guarantee, Form::CountryPair, "GUARANTEE"},
    {KW_belligerence, Form::CountryValue, "BELLIGERENCE"},
    {KW_access, Form::CountryPair, "ACCESS"},
    {KW_difficulty, Form::Amount, "DIFFICULTY"},
    {KW_technology, Form::Technology, "TECH_KNOWN"},
    {KW_supplies, Form::Amount, "SUPPLIES"},
    {KW_nuke, Form::Value, "NUKES"},
    {KW_domestic, Form::Policy, "DOMESTIC"},
    {KW_flag, Form::Flag, "FLAG"},
    {KW_local_flag, Form::Flag, "LOCAL_FLAG"},
    {KW_and, Form::And, "AND"},
    {KW_or, Form::Or, "OR"},
    {KW_not, Form::Not, nullptr},
    {KW_can_change_policy, Form::Policy, "CANCHANGEPOLICY"},
    {KW_HeadOfState, Form::Value, "HEAD_OF_STATE"},
    {KW_HeadOfGovernment, Form::Value, "HEAD_OF_GOV"},
    {KW_InCabinet, Form::Value, "IN_CABINET"},
    {KW_random, Form::Value, "RANDOM_CHANCE"},
    {KW_intel_diff, Form::Value, "INTEL_DIFF"},
    {KW_government, Form::Government, "GOV_TYPE"},
    {KW_ideology, Form::Ideology, "IDEOLOGY"},
    {KW_lost_VP, Form::CountryValue, "LOST_VP"},
    {KW_lost_national, Form::CountryValue, "LOST_NATIONAL"},
    {KW_lost_IC, Form::CountryValue, "LOST_IC"},
    {KW_garrison, Form::Garrison, "GARRISON"},
    {KW_division_exists, Form::DivisionExists, "DIVISION_EXISTS"},
};
static_assert(std::size(kFactory) == 68);

const FactoryEntry* FindEntry(uint32_t keyword) {
  for (const FactoryEntry& e : kFactory)
    if (e.keyword == keyword) return &e;
  return nullptr;
}

}  // namespace

const char* TriggerKeyName(uint32_t keyword) {
  if (const FactoryEntry* e = FindEntry(keyword)) return e->keyName;
  return DivisionTypeFromKeyword(keyword) != kNoDivisionType ? "DIVISION" : nullptr;
}

bool IsValueTriggerKeyword(uint32_t keyword) {
  const FactoryEntry* e = FindEntry(keyword);
  if (!e) return false;
  switch (e->form) {
    case Form::Value:
    case Form::Amount:
    case Form::Tag:
    case Form::Continent:
    case Form::Yes:
    case Form::YesNoTag:
    case Form::Flag:
    case Form::Government:
    case Form::Ideology:
      return true;
    default:
      return false;
  }
}

Trigger* CreateTrigger(uint32_t keyword) {
  const FactoryEntry* e = FindEntry(keyword);
  if (!e) return nullptr;
  switch (e->form) {
    case Form::And:
      return new AndTrigger;
    case Form::Or:
      return new OrTrigger;
    case Form::Not:
      return new NotTrigger;
    case Form::Value:
      return new ValueTrigger(keyword);
    case Form::Amount:
      return new AmountTrigger(keyword);
    case Form::Tag:
      return new TagTrigger(keyword);
    case Form::Continent:
      return new ContinentTrigger(keyword);
    case Form::Yes:
      return new YesTrigger(keyword);
    case Form::YesNoTag:
      return new YesNoTagTrigger(keyword);
    case Form::Flag:
      return new FlagTrigger(keyword);
    case Form::Government:
      return new GovernmentTrigger(keyword);
    case Form::Ideology:
      return new IdeologyTrigger(keyword);
    case Form::CountryPair:
      return new CountryPairTrigger(keyword);
    case Form::Province:
      return new ProvinceTrigger(keyword);
    case Form::CountryValue:
      return new CountryValueTrigger(keyword);
    case Form::Technology:
      return new TechnologyTrigger(keyword);
    case Form::Range:
      return new RangeTrigger(keyword);
    case Form::Percentage:
      return new PercentageTrigger(keyword);
    case Form::Garrison:
      return new GarrisonTrigger(keyword);
    case Form::DivisionExists:
      return new DivisionExistsTrigger(keyword);
    case Form::DivisionInProvince:
      return new DivisionInProvinceTrigger(keyword);
    case Form::Policy:
      return new PolicyTrigger(keyword);
    case Form::Relation:
      return new RelationTrigger(keyword);
    case Form::RevoltRisk:
      return new RevoltRiskTrigger(keyword);
  }
  return nullptr;
}
