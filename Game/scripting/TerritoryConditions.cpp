/*
 * Evaluates conditions on victory points, province holders, the capital's continent, revolt risk
 * and countries in play, and builds their text lines. Evaluate works on the country passed in, on
 * operands stored in the trigger, or on both. The owned and control conditions share one helper
 * and differ in which holder it reads. Several tests print a console line when they fail, so
 * evaluating can have visible output.
 */
#include "scripting/TerritoryConditions.h"

#include "core/ConsoleLines.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "scripting/ConditionSupport.h"
#include "world/Geography.h"
#include "world/Province.h"

using namespace conditions;

bool VpTrigger::Evaluate(Country* c) { return c && VictoryPoints(*c) >= value; }

bool RangeTrigger::Evaluate(Country* c) {
  if (!c) return false;
  const int32_t points = VictoryPoints(*c);
  // Both ends belong to the range: with min 10 and max 20, 10 and 20 pass and 21 fails.
  return min <= points && points <= max;
}

bool AxisTrigger::Evaluate(Country*) {
  // Without the globals the condition fails outright, even for a value of 0.
  return TheGlobals && AllianceVictoryPoints(TheGlobals->axis) >= value;
}
bool AlliesTrigger::Evaluate(Country*) {
  return TheGlobals && AllianceVictoryPoints(TheGlobals->allies) >= value;
}
bool CominternTrigger::Evaluate(Country*) {
  return TheGlobals && AllianceVictoryPoints(TheGlobals->comintern) >= value;
}

namespace {

// owned and control: the tested country is the operand's when it is above 0.
bool HoldsProvince(Country* evaluated, int32_t provinceId, int32_t operand, bool byOwner) {
  const Province* p = ProvinceOf(provinceId);
  Country* tested = Tested(evaluated, operand);
  const Country* holder = p ? (byOwner ? p->owner : p->controller) : nullptr;
  // An unknown province, one without a holder and a missing tested country all end here. Past this
  // point p and tested are set, which the names in the message below rely on.
  if (!holder || !tested) {
    PrintConsoleLine(byOwner ? "Invalid arguments in owned." : "Invalid arguments in control.");
    return false;
  }
  if (holder == tested) return true;
  PrintConsoleLine(byOwner ? "Province %s is not owned by %s" : "Province %s is not controlled by %s",
                   {NameOf(p), NameOf(tested)});
  return false;
}

TriggerLine ProvinceLine(int32_t provinceId, int32_t country) {
  const Province* p = ProvinceOf(provinceId);
  // Only an unknown province suppresses the line; the country is not checked here.
  if (!p) return NoLine();
  return Line(NameOf(p), DisplayName(country));
}

}  // namespace

bool OwnedTrigger::Evaluate(Country* c) { return HoldsProvince(c, province, country, true); }
TriggerLine OwnedTrigger::GetLine(Country*) const { return ProvinceLine(province, country); }
bool ControlTrigger::Evaluate(Country* c) { return HoldsProvince(c, province, country, false); }
TriggerLine ControlTrigger::GetLine(Country*) const { return ProvinceLine(province, country); }

bool ContinentTrigger::Evaluate(Country* c) {
  if (!c) return false;
  const Province* capital = c->GetCapitalProvince();
  // Having no capital province fails just like a capital elsewhere.
  if (capital && capital->continent == continent) return true;
  PrintConsoleLine("The capital of %s is not in desired continent.", {NameOf(c)});
  return false;
}

TriggerLine ContinentTrigger::GetLine(Country*) const { return Line(GetContinentText(continent)); }

bool ExistsTrigger::Evaluate(Country*) {
  if (InPlay(country)) return true;
  PrintConsoleLine("Country %s does not exist.", {TagOf(country)});
  return false;
}

TriggerLine ExistsTrigger::GetLine(Country*) const { return Line(DisplayName(country)); }

bool CountryTrigger::Evaluate(Country* c) { return c && static_cast<int32_t>(c->GetIndex()) == country; }

TriggerLine CountryTrigger::GetLine(Country*) const {
  const Country* named = InPlay(country);
  return named ? Line(NameOf(named)) : NoLine();
}

bool RevoltRiskTrigger::Evaluate(Country*) {
  const Province* p = ProvinceOf(province);
  // Compared as floats, so a threshold may hold a fraction: a risk of 5 fails 5.5.
  return p && static_cast<float>(p->effective_revolt_risk) >= value;
}

TriggerLine RevoltRiskTrigger::GetLine(Country*) const {
  const Province* p = ProvinceOf(province);
  return p ? Line(NameOf(p), static_cast<double>(value)) : NoLine();
}
