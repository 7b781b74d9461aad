#pragma once
// The operand forms of the trigger tree's leaf conditions: each base reads one form and
// keeps the keyword it was made for and its operands as read. The conditions that share a
// form derive from it in their family's header (people, dates and stocks, territory,
// diplomacy, forces); a condition with a form of its own is that form's class, and its
// family's source holds its test.
#include <cstdint>
#include <string>

#include "core/FormatArgs.h"
#include "core/TypedId.h"
#include "scripting/Trigger.h"

// Longer description lines are cut.
inline constexpr size_t kTriggerLineLength = 255;

// A condition's description line: its arguments, when it can be written at all.
struct TriggerLine {
  int32_t count = -1;  // -1: nothing is written (an object the line names is missing)
  FormatArg args[3] = {0, 0, 0};
};

class ConditionTrigger : public Trigger {
 public:
  explicit ConditionTrigger(uint32_t keyword) : keyword_(keyword) {}
  bool Evaluate(Country* country) override = 0;
  // The TC_ or TCNOT_ text of the keyword, formatted with the line's arguments and cut to
  // the 255-character line, after the indentation and the status marker; nothing when the
  // line cannot be written.
  void Describe(Country* country, std::string& text, bool negated, int32_t depth) override;
  uint32_t GetKeyword() const { return keyword_; }

 protected:
  virtual TriggerLine GetLine(Country* country) const;
  // TC_ and the keyword's key name, or TCNOT_ and it when negated.
  virtual std::string GetKey(bool negated) const;

 private:
  uint32_t keyword_;
};

// value: an integer (a word that is no number reads as 0).
class ValueTrigger : public ConditionTrigger {
 public:
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  int32_t value = 0;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// oil, energy, metal, rare_materials, supplies, convoypool, difficulty: a stock threshold.
class AmountTrigger : public ValueTrigger {
 public:
  using ValueTrigger::ValueTrigger;
};

// value: a country tag, kept as its index (0 for a tag no country has).
class TagTrigger : public ConditionTrigger {
 public:
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  int32_t country = 0;
};

// continent: one of the seven continent names, 0 for none.
class ContinentTrigger : public ConditionTrigger {
 public:
  bool Evaluate(Country* country) override;
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  int32_t continent = 0;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// major: the keyword yes, or anything else for no.
class YesTrigger : public ConditionTrigger {
 public:
  bool Evaluate(Country* country) override;
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  bool flag = false;

 protected:
  TriggerLine GetLine(Country* country) const override;
  // TC_MAJOR when the flag differs from negated, else TC_NOT_MAJOR.
  std::string GetKey(bool negated) const override;
};

// atwar, ai: yes, no, or a country tag.
class YesNoTagTrigger : public ConditionTrigger {
 public:
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  bool flag = false;
  int32_t country = 0;
};

// flag, local_flag: a flag name (longer names are cut).
class FlagTrigger : public ConditionTrigger {
 public:
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  char name[256] = {};

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// government: democratic 2, communist 0, any other word 1.
class GovernmentTrigger : public ConditionTrigger {
 public:
  bool Evaluate(Country* country) override;
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  int32_t government = 1;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// ideology: a category 0..9; -1 for a word that names none.
class IdeologyTrigger : public ConditionTrigger {
 public:
  bool Evaluate(Country* country) override;
  using ConditionTrigger::ConditionTrigger;
  void SetValue(Token value) override;
  int32_t category = -1;

 protected:
  TriggerLine GetLine(Country* country) const override;
};

// A condition read from a block of operand keys. Keys it does not know are passed over,
// a block as their value with them.
class BlockTrigger : public ConditionTrigger {
 public:
  using ConditionTrigger::ConditionTrigger;
  int32_t Read(ScriptReader& reader) override;

 protected:
  // Takes one operand key; false for a key the condition does not know.
  virtual bool ReadOperand(ScriptReader& reader) = 0;
};

// The country-pair block: the first country key sets A, every later one B.
class CountryPairTrigger : public BlockTrigger {
 public:
  using BlockTrigger::BlockTrigger;
  int32_t Read(ScriptReader& reader) override;
  int32_t countryA = 0;
  int32_t countryB = 0;

 protected:
  bool ReadOperand(ScriptReader& reader) override;

 private:
  bool haveA_ = false;
};

// owned, control: province = N, data = a tag or a number.
class ProvinceTrigger : public BlockTrigger {
 public:
  using BlockTrigger::BlockTrigger;
  int32_t Read(ScriptReader& reader) override;
  int32_t province = 0;
  int32_t country = 0;

 protected:
  bool ReadOperand(ScriptReader& reader) override;
};

// belligerence, lost_VP, lost_national, lost_IC: country = TAG, value = N.
class CountryValueTrigger : public BlockTrigger {
 public:
  using BlockTrigger::BlockTrigger;
  int32_t country = 0;
  int32_t value = 0;

 protected:
  bool ReadOperand(ScriptReader& reader) override;
};

// technology: a number (the technology) or a block of country and value.
class TechnologyTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  int32_t Read(ScriptReader& reader) override;
  int32_t country = 0;
  int32_t technology = 0;

 protected:
  TriggerLine GetLine(Country* country) const override;
  std::string GetKey(bool negated) const override;
  bool ReadOperand(ScriptReader& reader) override;
};

// A division-type word: a number (the count) or a block of country, value and size.
class DivisionTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  DivisionTrigger(uint32_t keyword, int32_t divisionType)
      : BlockTrigger(keyword), divisionType(divisionType) {}
  int32_t Read(ScriptReader& reader) override;
  int32_t divisionType;
  int32_t count = 0;
  int32_t country = 0;

 protected:
  TriggerLine GetLine(Country* country) const override;
  std::string GetKey(bool negated) const override;
  bool ReadOperand(ScriptReader& reader) override;
};

// range: min and max victory points, both preset to 0.
class RangeTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  int32_t min = 0;
  int32_t max = 0;

 protected:
  bool ReadOperand(ScriptReader& reader) override;
  TriggerLine GetLine(Country* country) const override;
};

// land_percentage, naval_percentage, air_percentage: a country and a ratio (preset 1.0).
class PercentageTrigger : public BlockTrigger {
 public:
  using BlockTrigger::BlockTrigger;
  int32_t country = 0;
  float ratio = 1.0f;

 protected:
  bool ReadOperand(ScriptReader& reader) override;
};

// garrison: divisions of a kind in a province or its whole area.
class GarrisonTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  int32_t province = 0;
  int32_t country = 0;
  int32_t size = 0;
  int32_t kind = -1;  // -1 every unit, 0 land, 1 air, 2 naval
  bool wholeArea = false;

 protected:
  TriggerLine GetLine(Country* country) const override;
  std::string GetKey(bool negated) const override;
  bool ReadOperand(ScriptReader& reader) override;
};

// division_exists: type = N id = M in the block itself.
class DivisionExistsTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  TypedId division;

 protected:
  TriggerLine GetLine(Country* country) const override;
  bool ReadOperand(ScriptReader& reader) override;
};

// division_in_province: id = { type id }, province = N.
class DivisionInProvinceTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  TypedId division;
  int32_t province = 0;

 protected:
  TriggerLine GetLine(Country* country) const override;
  bool ReadOperand(ScriptReader& reader) override;
};

// domestic, can_change_policy: type = a slider keyword (7 for none), value = N.
class PolicyTrigger : public BlockTrigger {
 public:
  using BlockTrigger::BlockTrigger;
  int32_t slider = 0;
  int32_t value = 0;

 protected:
  bool ReadOperand(ScriptReader& reader) override;
};

// relation: which = TAG, value = N.
class RelationTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  int32_t country = 0;
  int32_t value = 0;

 protected:
  TriggerLine GetLine(Country* country) const override;
  bool ReadOperand(ScriptReader& reader) override;
};

// province_revoltrisk: province = N, value = X.
class RevoltRiskTrigger : public BlockTrigger {
 public:
  bool Evaluate(Country* country) override;
  using BlockTrigger::BlockTrigger;
  int32_t province = 0;
  float value = 0.0f;

 protected:
  TriggerLine GetLine(Country* country) const override;
  bool ReadOperand(ScriptReader& reader) override;
};
