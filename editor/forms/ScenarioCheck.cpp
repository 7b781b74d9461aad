// The scenario viewer's check page: the log lines of its checks and the relations check.
#include "forms/ScenarioViewer.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {

constexpr int kLowestTreatyType = 5000;
constexpr int kLowestTradeType = 4950;
// CheckTreaty uses this as the top of the type range for a complete id, while the two lower bounds
// differ by kind: type 4960 passes for a trade deal but not for a non aggression pact.
constexpr int kHighestType = 32767;
constexpr int kHighestReservedType = 32737;
// GetFpIntValue is asked for three decimals, so a relation of 200 compares as 200000.
constexpr int kRelationLimit = 200000;  // 200 in thousandths

bool Same(const std::string& a, const std::string& b) { return vcl::SameTextAscii(a, b); }

// Changes only the ASCII letters a to z and leaves other bytes alone. CheckRelations compares tags
// through it, so their order does not depend on the case they are written in.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

// The subject is printed before the key although the key comes first in the parameters: key
// "Master", subject "Puppet" and value "GER" give "Puppet : Master = GER, ..." in the log.
void TScenarioViewer::LogItemKey(const char* key, const std::string& subject, const std::string& value,
                                 const std::string& text) {
  LogLine(vcl::Format("%s : %s = %s, %s", subject.c_str(), key, value.c_str(), text.c_str()));
}

void TScenarioViewer::LogKey(const char* key, const std::string& value, const std::string& text) {
  LogLine(vcl::Format("%s = %s, %s", key, value.c_str(), text.c_str()));
}

// Runs one check over the countries of the scenario. The heading is logged under the country's tag
// before the check runs, so the lines that follow belong to that country. An index that yields no
// country is skipped.
void TScenarioViewer::CheckEachCountry(const char* heading, void (TScenarioViewer::*check)(TTxtObject*)) {
  for (int i = 0; i < scenario->GetInt(0); ++i)
    if (TTxtObject* each = scenario->GetCountry(i)) {
      LogItem(scenario->GetTag(i), heading);
      (this->*check)(each);
    }
}

// A null country means the whole scenario: CheckEachCountry calls this method back with real
// countries, so the recursion goes one level deep. Treaties name two parties and are checked only
// in that mode, after the countries.
void TScenarioViewer::CheckRelations(TTxtObject* country) {
  if (!country) {
    CheckEachCountry("Checking relations", &TScenarioViewer::CheckRelations);
    LogText("Checking non aggression pact treaties");
    for (int i = 0; i < scenario->GetInt(2); ++i) CheckTreaty(scenario->GetTreaty(i), "Treaty", kLowestTreatyType);
    LogText("Checking trade deal treaties");
    for (int i = 0; i < scenario->GetInt(3); ++i)
      CheckTreaty(scenario->GetTrade(i), "Trade deal", kLowestTradeType);
    return;
  }
  const std::string tag = country->GetValue("tag", 0);

  struct TRole {
    const char* key;
    const char* subject;
    const char* logKey;
    const char* undefined;
    const char* itself;
    const char* chained;
  };
  // Puppet master and military controller follow the same rules, so one loop serves both and only
  // the key and the log texts differ.
  const TRole roles[] = {
      {"puppet", "Puppet", "Master", "Specified master tag is not defined as a country in the scenario",
       "Country specified itself as puppet master", "Specified master tag is itself a puppet from "},
      {"control", "Mil. Control", "Controller",
       "Specified military controller tag is not defined as a country in the scenario",
       "Country specified itself as military controller", "Specified mil. controller tag is itself controlled by "}};
  for (const TRole& role : roles) {
    const std::string master = country->GetValue(role.key, 0);
    if (master.empty()) continue;
    // The result is compared by pointer, so a country naming itself is recognised by its object
    // and not by the spelling of the tag.
    const TTxtObject* masterObject = scenario->FindCountryTag(master);
    if (!masterObject) {
      LogItemKey(role.logKey, role.subject, master, role.undefined);
    } else if (masterObject == country) {
      LogItemKey(role.logKey, role.subject, master, role.itself);
    } else if (const std::string above = masterObject->GetValue(role.key, 0); !above.empty()) {
      // Looks one level up only. If A names B and B names C, the line is logged for A and ends
      // with C.
      LogItemKey(role.logKey, role.subject, master, role.chained + above);
    }
  }

  const std::string regular = country->GetValue("regular_id", 0);
  if (!regular.empty() && Same(regular, tag)) LogKey("Regular Id", regular, "Country specified itself as regular Id");

  const TTxtObject* diplomacy = country->FindObjectKey("diplomacy", 0);
  for (int i = 0; diplomacy && i < diplomacy->GetInt(0); ++i) {
    const TTxtObject* relation = diplomacy->AsObjectKey(i, "relation");
    if (!relation) continue;
    const std::string target = relation->GetValue("tag", 0);
    auto log = [&](const std::string& text) { LogItemKey("Target tag", "Relation", target, text); };
    const TTxtObject* targetObject = scenario->FindCountryTag(target);
    if (!targetObject) {
      log("Diplomatic relations defined for undefined country");
      // The checks below read the target's own diplomacy, so an undefined target ends the work on
      // this relation.
      continue;
    }
    // Presence is tested apart from the number: a relation with no value draws no message here,
    // while a written 0 gets the warning and skips the range and reverse checks.
    if (relation->FindValueKey("value", 0)) {
      const int value = relation->GetFpIntValue("value", 3);
      if (value == 0) {
        log("Warning: relation value is set to 0. This means internal default will be used");
      } else {
        if (value < -kRelationLimit) log("Relation value is lower than the minimum of -200");
        if (value > kRelationLimit) log("Relation value is higher than the maximum of 200");
        const TTxtObject* reverse = FindRelationObject(targetObject->FindObjectKey("diplomacy", 0), tag);
        // A missing reverse value is logged for whichever country holds the nonzero one. For
        // differing values, say ENG to FRA 50 and FRA to ENG 60, the line comes while ENG is
        // checked, because ENG sorts before FRA.
        if (!reverse || !reverse->FindValueKey("value", 0))
          log("Reverse relation value is missing");
        else if (Upper(tag) < Upper(target) && reverse->GetFpIntValue("value", 3) != value)
          // Reported under the tag that sorts first: once per pair.
          log("Relation value is not equal to the value in the reverse relation");
      }
    }
    if (relation->FindObjectKey("guaranteed", 0) && scenario->CalcDays(relation, "guaranteed") >= 1)
      log("Guarantee of independance has a start date that is beyond the scenario start date");
  }

  // Spy entries lie directly under the country. The else chain gives at most one message per
  // entry, and the number is read only after the target has proved to be another defined country.
  for (int i = 0; i < country->GetInt(0); ++i) {
    const TTxtObject* info = country->AsObjectKey(i, "spyinfo");
    if (!info) continue;
    const std::string target = info->GetValue("country", 0);
    auto log = [&](const char* text) { LogItemKey("Target tag", "Spy assignment", target, text); };
    const TTxtObject* targetObject = scenario->FindCountryTag(target);
    if (!targetObject)
      log("Spies assigned to undefined country");
    else if (targetObject == country)
      log("Spies assigned to operate within domestic borders");
    else if (!info->FindValueKey("numberofspies", 0))
      log("No amount of spies specified");
    else if (info->GetIntValue("numberofspies") < 1)
      log("Warning: Not a valid amount of spies specified");
  }
}

// Works in two stages. With a type in range and a positive id, only the parties are checked;
// otherwise only the id is reported and the parties are not looked at.
void TScenarioViewer::CheckTreaty(TTxtObject* treaty, const char* subject, int lowestType) {
  if (!treaty) return;
  const std::string a = treaty->GetValue("country", 0);
  const std::string b = treaty->GetValue("country", 1);
  const int type = treaty->GetSubIntValue("id", "type");
  const int id = treaty->GetSubIntValue("id", "id");
  // The type is folded into the key so that LogItemKey prints both parts of the id, as in "Treaty
  // : type = 5000, id = 7, ...".
  const std::string key = vcl::Format("type = %d, id", type);
  const std::string idText = std::to_string(id);
  if (type >= lowestType && type <= kHighestType && id > 0) {
    const bool aDefined = Defined(a);
    const bool bDefined = Defined(b);
    if (!aDefined && !bDefined)
      LogItemKey(key.c_str(), subject, idText, "Treaty specified between two undefined countries");
    else if (!aDefined || !bDefined)
      LogItemKey(key.c_str(), subject, idText, "Treaty specified with undefined country tag " + (aDefined ? b : a));
    else if (Same(a, b))
      LogItemKey(key.c_str(), subject, idText, "Both parties of the treaty refer to the same country");
    return;
  }
  if (type == 0) {
    LogItem(subject, "Treaty Id is missing a type field");
  } else if (type < lowestType || type > kHighestReservedType) {
    // An id of 0 gets its own line further down, so here only the type is shown. Type 100 with id
    // 0 therefore logs two lines.
    if (id != 0)
      LogItemKey(key.c_str(), subject, idText, "Treaty Id has an invalid or reserved type value");
    else
      LogItemKey("type", subject, std::to_string(type), "Treatyt Id has an invalid or reserved type value");
  }
  if (id == 0)
    LogItemKey("type", subject, std::to_string(type), "Treaty Id is missing an id field");
  else if (id < 0)
    LogItemKey(key.c_str(), subject, idText, "Treaty Id has an invalid id value");
}

// Checks the selected country alone; with no tag or an unknown one, nothing is logged. Since a
// country is passed on, CheckRelations leaves the treaties out.
void TScenarioViewer::btnCheckClick() {
  TTxtObject* country = scenario->FindCountryTag(currentTag);
  if (currentTag.empty() || !country) return;
  LogEvent(("Start checking country tag " + currentTag).c_str());
  LogEvent("Start checking ministers");
  CheckCabinets(country);
  // The technology and OOB checks come with their pages.
  LogEvent("Start checking provinces");
  CheckProvinces(country);
  LogEvent("Start checking relations");
  CheckRelations(country);
}

void TScenarioViewer::btnCheckProvincesClick() {
  LogEvent("Start checking provinces in scenario");
  CheckProvinces(nullptr);
}

void TScenarioViewer::btnCheckCabinetsClick() {
  LogEvent("Start checking cabinets in scenario");
  CheckCabinets(nullptr);
}

// The null argument selects the scenario-wide mode, which includes both treaty lists.
void TScenarioViewer::btnCheckRelationsClick() {
  LogEvent("Start checking inter-country relations in scenario");
  CheckRelations(nullptr);
}

}  // namespace forms
