/*
 * Turns a table of condition names and their wordings into key and text pairs for the language
 * table. Each row yields a TC_ entry and, where a negated wording is given, a TCNOT_ entry right
 * after it; a few entries outside this pattern are appended by hand. The whole list then passes
 * through FreshTexts, so a key that the fixed table or the caller's texts already hold is dropped
 * here and the wording there stands.
 */
#include "TriggerTexts.h"

#include "Texts.h"

namespace sample {

namespace {

// Where a row has both wordings, they take the same conversions in the same order, because one
// list of arguments has to suit either. GARRISON_BY, for example, reads %s, %d, %s in both. In a
// printf-style text a bare percent sign would start a conversion, so percentages are spelled "per
// cent".
struct ConditionText {
  const char* name;  // after TC_ and TCNOT_
  // Must not be null: it goes straight into a std::string, which cannot be built from a null
  // pointer.
  const char* holds;
  // Null where there is no negated wording, as for AND and OR; such a row gets no TCNOT_ key.
  const char* negated;
};

// Each line ends with a line break: the descriptions put one condition on a line.
constexpr ConditionText kConditions[] = {
    {"AND", "All of these:", nullptr},
    {"OR", "One of these:", nullptr},
    {"YEAR", "The year is %d or later", "The year is before %d"},
    {"MONTH", "The month is %d or later in the year", "The month is before %d"},
    {"DAY", "The day is %d or later in the month", "The day is before %d"},
    {"MANPOWER", "More than %d manpower", "At most %d manpower"},
    {"OIL", "At least %d oil", "Less than %d oil"},
    {"ENERGY", "At least %d energy", "Less than %d energy"},
    {"METAL", "At least %d metal", "Less than %d metal"},
    {"RARE_MATERIALS", "At least %d rare materials", "Less than %d rare materials"},
    {"SUPPLIES", "At least %d supplies", "Less than %d supplies"},
    {"CONVOY_POOL", "At least %d transports in the convoy pool",
     "Fewer than %d transports in the convoy pool"},
    {"DIFFICULTY", "Played on difficulty %s", "Not played on difficulty %s"},
    {"NUKES", "At least %d nuclear bombs", "Fewer than %d nuclear bombs"},
    {"VP", "At least %d victory points", "Fewer than %d victory points"},
    {"VP_RANGE", "Between %d and %d victory points", "Not between %d and %d victory points"},
    {"AXIS_VP", "The Axis holds at least %d victory points", "The Axis holds fewer than %d victory points"},
    {"ALLIES_VP", "The Allies hold at least %d victory points",
     "The Allies hold fewer than %d victory points"},
    {"COMINTERN_VP", "The Comintern holds at least %d victory points",
     "The Comintern holds fewer than %d victory points"},
    {"ARMY_SIZE", "At least %d land divisions", "Fewer than %d land divisions"},
    {"ARMYPER_BY", "Land divisions at least %.0f per cent of those of %s",
     "Land divisions below %.0f per cent of those of %s"},
    {"NAVALPER_BY", "Ships at least %.0f per cent of those of %s",
     "Ships below %.0f per cent of those of %s"},
    {"AIRPER_BY", "Air wings at least %.0f per cent of those of %s",
     "Air wings below %.0f per cent of those of %s"},
    {"GARRISON", "At least %d divisions stand in %s", "Fewer than %d divisions stand in %s"},
    {"GARRISON_BY", "%s has at least %d divisions in %s", "%s has fewer than %d divisions in %s"},
    {"DIVISION_EXISTS", "Division %d/%d does not exist", "Division %d/%d exists"},
    {"DIVISION_IN_PROV", "Division %d/%d stands in %s", "Division %d/%d does not stand in %s"},
    {"DIVISION", "At least %d divisions of %s", "Fewer than %d divisions of %s"},
    {"OTHER_DIVISION", "%s has at least %d divisions of %s", "%s has fewer than %d divisions of %s"},
    {"OWNED", "%s is owned by %s", "%s is not owned by %s"},
    {"CONTROLLED", "%s is controlled by %s", "%s is not controlled by %s"},
    {"CONTINENT", "The capital lies in %s", "The capital does not lie in %s"},
    {"COUNTRY_EXISTS", "%s exists", "%s does not exist"},
    {"IS_COUNTRY", "We are %s", "We are not %s"},
    {"REVOLTRISK", "Revolt risk in %s is at least %.1f", "Revolt risk in %s is below %.1f"},
    {"ALLIED", "%s and %s are allied", "%s and %s are not allied"},
    {"WAR", "%s and %s are at war", "%s and %s are not at war"},
    {"ACCESS", "%s has military access through %s", "%s has no military access through %s"},
    {"NON_AGGRESSION", "%s and %s have a non-aggression pact", "%s and %s have no non-aggression pact"},
    {"GUARANTEE", "%s guarantees %s", "%s does not guarantee %s"},
    {"TRADE", "%s and %s trade", "%s and %s do not trade"},
    {"PUPPET", "%s is a puppet of %s", "%s is not a puppet of %s"},
    {"AT_WAR", "We are at war", "We are at peace"},
    {"AT_WAR_WITH", "%s is at war", "%s is at peace"},
    {"UNDER_ATTACK", "%s is under attack", "%s is not under attack"},
    {"ATTACK", "%s attacks us", "%s does not attack us"},
    {"DOMESTIC", "%s at least %d", "%s below %d"},
    {"CANCHANGEPOLICY", "%s may change by %d", "%s may not change by %d"},
    {"RELATION", "Relation with %s at least %d", "Relation with %s below %d"},
    {"BELLIGERENCE", "Belligerence at least %d", "Belligerence below %d"},
    {"BELLIGERENCE_OF", "Belligerence of %s at least %d", "Belligerence of %s below %d"},
    {"LEADER_EXISTS", "%s is alive", "%s is not alive"},
    {"MINISTER_EXISTS", "%s is available", "%s is not available"},
    {"HEAD_OF_STATE", "%s is head of state", "%s is not head of state"},
    {"HEAD_OF_GOV", "%s is head of government", "%s is not head of government"},
    {"IN_CABINET", "%s sits in the cabinet", "%s does not sit in the cabinet"},
    {"FLAG", "Flag %s is set", "Flag %s is not set"},
    {"LOCAL_FLAG", "Our flag %s is set", "Our flag %s is not set"},
    {"EVENT_OCCURRED", "%s has happened", "%s has not happened"},
    {"RANDOM_CHANCE", "A chance of %d in a hundred", "No chance of %d in a hundred"},
    {"LOST_VP", "At least %d per cent of the victory points of %s are lost",
     "Less than %d per cent of the victory points of %s are lost"},
    {"LOST_NATIONAL", "At least %d per cent of the national provinces of %s are lost",
     "Less than %d per cent of the national provinces of %s are lost"},
    {"LOST_IC", "At least %d per cent of the industry of %s is lost",
     "Less than %d per cent of the industry of %s is lost"},
    {"TECH_KNOWN", "%s is known", "%s is not known"},
    {"OTHER_TECH_KNOWN", "%s knows %s", "%s does not know %s"},
    {"TECH_ACTIVE", "%s is active", "%s is deactivated"},
    {"INTEL_DIFF", "An intelligence lead of at least %d", "An intelligence lead below %d"},
    {"DISSENT", "Dissent is %d or more", "Dissent is below %d"},
    {"GOV_TYPE", "The government is %s", "The government is not %s"},
    {"IDEOLOGY", "The ideology is %s", "The ideology is not %s"},
    {"IS_PUPPET", "%s is a puppet", "%s is not a puppet"},
};

}  // namespace

// The given texts serve only to rule out keys; they are not copied into the result, so the caller
// still has to keep them itself.
std::vector<std::pair<std::string, std::string>> TriggerTexts(
    const std::vector<std::pair<std::string, std::string>>& given) {
  std::vector<std::pair<std::string, std::string>> t;
  // Table order becomes file order. The row YEAR gives TC_YEAR and then TCNOT_YEAR. Should a name
  // stand in two rows, FreshTexts would keep the first row's wording.
  for (const ConditionText& c : kConditions) {
    // What is appended is a backslash and the letter n, two characters, not a real line break: the
    // language table holds one key a line, and a real break would cut the entry in two.
    t.emplace_back(std::string("TC_") + c.name, std::string(c.holds) + "\\n");
    // The null test has to come before the std::string is built from the pointer.
    if (c.negated) t.emplace_back(std::string("TCNOT_") + c.name, std::string(c.negated) + "\\n");
  }
  // major has no negated twin: its pair is the major and the minor line.
  t.emplace_back("TC_MAJOR", "We are a major power\\n");
  // The key is TC_NOT_MAJOR, not the TCNOT_MAJOR that a table row would produce, so this pair
  // cannot move into the table without changing its key.
  t.emplace_back("TC_NOT_MAJOR", "We are not a major power\\n");
  // A complete sentence in place of a list of conditions, so it carries no line break mark.
  t.emplace_back("NO_TRIGGERS_IN_GAME", "No conditions: it can happen at any time.");
  // Single words rather than condition lines: a line break mark here would end up in the middle of
  // any line that takes the word in.
  t.emplace_back("ALIGN_C", "Communist");
  t.emplace_back("ALIGN_D", "Democratic");
  t.emplace_back("ALIGN_F", "Fascist");
  // FreshTexts takes its list by value, so the move hands over the strings without copying them; t
  // must not be read afterwards.
  return FreshTexts(std::move(t), given);
}

}  // namespace sample
