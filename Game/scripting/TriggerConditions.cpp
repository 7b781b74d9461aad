/*
 * Takes in the operands of leaf conditions and writes their description lines. An operand arrives
 * either as one token through SetValue or as a block, where Read offers each key to ReadOperand;
 * both ways fill the node's fields. Describe later asks GetLine for the arguments and GetKey for
 * the language key, and appends the formatted text behind indentation and status marker. Tags are
 * kept as country indexes, 0 meaning that none was found.
 */
#include "scripting/TriggerConditions.h"

#include <initializer_list>

#include "core/CountryTagLookup.h"
#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "data/DomesticPolicy.h"
#include "scripting/ConditionSupport.h"

namespace {

int32_t TagIndex(const Token& t) { return static_cast<int32_t>(CountryIndexOfTag(t.text)); }

// The line's text: the key's language text used as a format for the arguments in place.
std::string FormatLine(const char* format, const TriggerLine& line) {
  // Describe has already turned away a negative count, so the default case stands for three
  // arguments, the full size of TriggerLine::args.
  switch (line.count) {
    case 0:
      return FormatCheckedArgs(format, {});
    case 1:
      return FormatCheckedArgs(format, {line.args[0]});
    case 2:
      return FormatCheckedArgs(format, {line.args[0], line.args[1]});
    default:
      return FormatCheckedArgs(format, {line.args[0], line.args[1], line.args[2]});
  }
}

using conditions::Line;

// One operand key of a block condition and the field it sets, in the form it is read.
struct OperandKey {
  enum Form : uint8_t { Integer, Tag, Decimal, Slider };
  uint32_t key;
  Form form;
  void* field;  // int32_t, or float for Decimal
};

// Sets the field of the reader's key; false for a key that is none of them.
bool TakeOperand(const ScriptReader& reader, std::initializer_list<OperandKey> keys) {
  for (const OperandKey& k : keys) {
    if (k.key != reader.key.id) continue;
    const Token& v = reader.value;
    // The form alone picks the cast, since the pointer has lost its type: a Decimal entry pointing
    // at an int32_t would store the bits of a float in it.
    switch (k.form) {
      case OperandKey::Integer:
        *static_cast<int32_t*>(k.field) = TextToInt(v.text);
        break;
      case OperandKey::Tag:
        *static_cast<int32_t*>(k.field) = TagIndex(v);
        break;
      case OperandKey::Decimal:
        *static_cast<float*>(k.field) = static_cast<float>(ParseFloat(v.text));
        break;
      case OperandKey::Slider:
        *static_cast<int32_t*>(k.field) = GetPolicySliderIndex(v.id);
        break;
    }
    return true;
  }
  return false;
}

// The position is the stored continent number, so Europe is 3. Entry 0 is a filler the lookup
// skips, which leaves 0 free to mean no match.
const char* const kContinents[] = {"-",    "North America", "South America", "Europe",
                                   "Asia", "Oceania",       "Africa"};

}  // namespace

// The default count of -1 keeps a condition that does not override this out of the description.
TriggerLine ConditionTrigger::GetLine(Country*) const { return {}; }

// A keyword without a key name gives an empty string, which Describe takes as nothing to write.
std::string ConditionTrigger::GetKey(bool negated) const {
  const char* name = TriggerKeyName(keyword_);
  return name ? std::string(negated ? "TCNOT_" : "TC_") + name : std::string();
}

void ConditionTrigger::Describe(Country* country, std::string& text, bool negated, int32_t depth) {
  const TriggerLine line = GetLine(country);
  const std::string key = GetKey(negated);
  // Leaving before anything is appended keeps an unwritable condition from showing as a bare
  // indentation and marker.
  if (line.count < 0 || key.empty()) return;
  std::string formatted = FormatLine(GetText(key.c_str()), line);
  // The cut counts the formatted text alone; indentation and marker come on top of the 255
  // characters.
  if (formatted.size() > kTriggerLineLength) formatted.resize(kTriggerLineLength);
  AppendIndent(text, depth);
  AppendStatusMarker(country, text, negated);
  text += formatted;
}

void ValueTrigger::SetValue(Token t) { value = TextToInt(t.text); }

TriggerLine ValueTrigger::GetLine(Country*) const { return Line(static_cast<int>(value)); }

void TagTrigger::SetValue(Token t) { country = TagIndex(t); }

void ContinentTrigger::SetValue(Token t) {
  // Reset first, so a name that matches no entry ends as 0 and not as an earlier value.
  continent = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(std::size(kContinents)); ++i)
    if (CompareNoCase(t.text, kContinents[i]) == 0) continent = i;
}

void YesTrigger::SetValue(Token t) { flag = t.id == KW_yes; }

TriggerLine YesTrigger::GetLine(Country*) const { return Line(); }

// The negation is folded into the choice of key: yes under a not and no without one both give
// TC_NOT_MAJOR.
std::string YesTrigger::GetKey(bool negated) const { return flag != negated ? "TC_MAJOR" : "TC_NOT_MAJOR"; }

// Yes and no leave country at 0 and set the flag; any other word is looked up as a tag and leaves
// the flag as it was.
void YesNoTagTrigger::SetValue(Token t) {
  country = 0;
  if (t.id == KW_yes) {
    flag = true;
  } else if (t.id == KW_no) {
    flag = false;
  } else {
    country = TagIndex(t);
  }
}

void FlagTrigger::SetValue(Token t) { CopyString(t.text, name); }

TriggerLine FlagTrigger::GetLine(Country*) const { return Line(static_cast<const char*>(name)); }

void GovernmentTrigger::SetValue(Token t) {
  government = t.id == KW_democratic ? 2 : t.id == KW_communist ? 0 : 1;
}

// The category is turned back into its keyword to test the lookup: it is kept when the round trip
// gives the word that was read, otherwise the result is -1.
void IdeologyTrigger::SetValue(Token t) {
  const int32_t c = IdeologyFromKeyword(t.id);
  category = IdeologyToKeyword(c) == t.id ? c : -1;
}

int32_t BlockTrigger::Read(ScriptReader& reader) {
  // Known and unknown keys alike return kReadOn, so an unknown key does not end the block. The -1
  // reports that skipping a nested block failed.
  return reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    if (ReadOperand(reader)) return kReadOn;
    // An unknown key's block goes with it, so its braces never end this one.
    if (reader.value.id == TOK_OPEN_BRACE && !reader.SkipBlock()) return -1;
    return kReadOn;
  });
}

int32_t CountryPairTrigger::Read(ScriptReader& reader) {
  countryA = countryB = 0;
  // Must be cleared with the pair, or the first country of a second reading would go to B.
  haveA_ = false;
  return BlockTrigger::Read(reader);
}

// With three country keys X, Y and Z, A stays X while B is first Y and then Z.
bool CountryPairTrigger::ReadOperand(ScriptReader& reader) {
  if (reader.key.id != KW_country) return false;
  (haveA_ ? countryB : countryA) = TagIndex(reader.value);
  haveA_ = true;
  return true;
}

int32_t ProvinceTrigger::Read(ScriptReader& reader) {
  country = 0;
  return BlockTrigger::Read(reader);
}

bool ProvinceTrigger::ReadOperand(ScriptReader& reader) {
  if (reader.key.id == KW_province) {
    province = TextToInt(reader.value.text);
  } else if (reader.key.id == KW_data) {
    const int32_t tag = TagIndex(reader.value);
    // The tag lookup goes first; a word that gives index 0 is read as a number instead, so data =
    // 12 stores 12 unless 12 is itself a tag.
    country = tag != 0 ? tag : TextToInt(reader.value.text);
  } else {
    return false;
  }
  return true;
}

bool CountryValueTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader,
                     {{KW_country, OperandKey::Tag, &country}, {KW_value, OperandKey::Integer, &value}});
}

int32_t TechnologyTrigger::Read(ScriptReader& reader) {
  country = 0;
  // In the number form the current value is the whole operand, so no block is read and country
  // stays 0.
  if (reader.value.id == TOK_NUMBER) {
    technology = TextToInt(reader.value.text);
    return 0;
  }
  technology = 0;
  return BlockTrigger::Read(reader);
}

bool TechnologyTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader,
                     {{KW_country, OperandKey::Tag, &country}, {KW_value, OperandKey::Integer, &technology}});
}

int32_t DivisionTrigger::Read(ScriptReader& reader) {
  country = 0;
  count = 0;
  // A bare number is the count itself and has no closing brace to look for, so reading ends here
  // with country at 0.
  if (reader.value.id == TOK_NUMBER) {
    count = TextToInt(reader.value.text);
    return 0;
  }
  return BlockTrigger::Read(reader);
}

// Both value and size set the count; when a block has both, the later one stands.
bool DivisionTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader, {{KW_country, OperandKey::Tag, &country},
                              {KW_value, OperandKey::Integer, &count},
                              {KW_size, OperandKey::Integer, &count}});
}

bool RangeTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader, {{KW_min, OperandKey::Integer, &min}, {KW_max, OperandKey::Integer, &max}});
}

TriggerLine RangeTrigger::GetLine(Country*) const {
  return Line(static_cast<int>(min), static_cast<int>(max));
}

// A block without a value key leaves the ratio at its preset of 1.0.
bool PercentageTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader,
                     {{KW_country, OperandKey::Tag, &country}, {KW_value, OperandKey::Decimal, &ratio}});
}

bool GarrisonTrigger::ReadOperand(ScriptReader& reader) {
  const Token& v = reader.value;
  switch (reader.key.id) {
    case KW_province:
      province = TextToInt(v.text);
      return true;
    case KW_country:
      country = TagIndex(v);
      return true;
    case KW_type:
      // A word other than air or naval gives land. The preset -1, every unit, survives only in a
      // block without a type key.
      kind = v.id == KW_air ? 1 : v.id == KW_naval ? 2 : 0;
      return true;
    case KW_area:
      wholeArea = v.id == KW_yes;
      return true;
    case KW_size:
      size = TextToInt(v.text);
      return true;
    default:
      return false;
  }
}

bool DivisionExistsTrigger::ReadOperand(ScriptReader& reader) {
  if (reader.key.id == KW_type) {
    // The cast keeps the low 16 bits, so 65537 would be stored as 1.
    division.type = static_cast<uint16_t>(TextToInt(reader.value.text));
  } else if (reader.key.id == KW_id) {
    division.id = static_cast<uint32_t>(TextToInt(reader.value.text));
  } else {
    return false;
  }
  return true;
}

bool DivisionInProvinceTrigger::ReadOperand(ScriptReader& reader) {
  if (reader.key.id == KW_province) {
    province = TextToInt(reader.value.text);
    return true;
  }
  // An id that opens no block is reported as unknown, and BlockTrigger::Read then passes over it.
  if (reader.key.id != KW_id || reader.value.id != TOK_OPEN_BRACE) return false;
  // The id block's own reader stops at a key it does not know; the rest of it goes.
  if (division.Read(reader) != 0) reader.SkipBlock();
  return true;
}

// The slider is looked up by the token's keyword id, while tags and numbers are read from its
// text.
bool PolicyTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader,
                     {{KW_type, OperandKey::Slider, &slider}, {KW_value, OperandKey::Integer, &value}});
}

bool RelationTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(reader,
                     {{KW_which, OperandKey::Tag, &country}, {KW_value, OperandKey::Integer, &value}});
}

// The province is read as a whole number, but the value keeps its fraction: 2.5 stays 2.5.
bool RevoltRiskTrigger::ReadOperand(ScriptReader& reader) {
  return TakeOperand(
      reader, {{KW_province, OperandKey::Integer, &province}, {KW_value, OperandKey::Decimal, &value}});
}
