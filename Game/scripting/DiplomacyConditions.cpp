/*
 * Evaluates script conditions on how countries stand to each other and on their politics, and
 * supplies the operands of their description lines. The pair conditions turn both indices into
 * countries through one shared helper and then read a relation, a master or the treaty list; a
 * missing country makes them false. The conditions on attack and defence scan the game's war list
 * instead. Some failed tests also write to the console, so evaluating a condition can have visible
 * output.
 */
#include "scripting/DiplomacyConditions.h"

#include "core/ConsoleLines.h"
#include "country/Country.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "scripting/ConditionSupport.h"

using namespace conditions;

namespace {

// The pair's countries in play, A first; each missing one is told to the console. With
// evaluatedForNone, a B of 0 stands for the evaluated country and is not tested.
bool PairInPlay(const CountryPairTrigger& t, Country* evaluated, bool evaluatedForNone, Country*& a,
                Country*& b) {
  a = InPlay(t.countryA);
  if (!a) {
    PrintConsoleLine("Country %s does not exist.", {TagOf(t.countryA)});
    return false;
  }
  // Comes before the lookup of B, because 0 here means the evaluated country and not a table
  // index. If there is no evaluated country the pair fails without a console line.
  if (evaluatedForNone && t.countryB == 0) {
    b = evaluated;
    return b != nullptr;
  }
  b = InPlay(t.countryB);
  if (!b) {
    PrintConsoleLine("Country %s does not exist.", {TagOf(t.countryB)});
    return false;
  }
  return true;
}

// alliance and war: B's index, the evaluated country's for none.
int32_t SecondOf(const CountryPairTrigger& t, const Country* evaluated) {
  // Without an evaluated country the index stays 0, so a line can be built with no country at
  // hand.
  return t.countryB == 0 && evaluated ? static_cast<int32_t>(evaluated->GetIndex()) : t.countryB;
}

TriggerLine PairLine(int32_t a, int32_t b) { return Line(DisplayName(a), DisplayName(b)); }

}  // namespace

namespace {

// alliance and war: a flag of A's relation with B (the evaluated country for none); when it
// is clear the console hears of it with both tags.
template <typename Flag>
bool PairFlagSet(const CountryPairTrigger& t, Country* evaluated, Flag Relation::*flag, const char* whenNot) {
  // PairInPlay leaves b unset when A is missing, so neither pointer may be read until it has
  // returned true.
  Country *a, *b;
  if (!PairInPlay(t, evaluated, true, a, b)) return false;
  // Only A's side of the relation is read. The index comes from b and not from countryB, which may
  // be 0 for the evaluated country.
  if (a->relations.Get(b->GetIndex()).*flag) return true;
  PrintConsoleLine(whenNot, {TagOf(t.countryA), TagOf(static_cast<int32_t>(b->GetIndex()))});
  return false;
}

}  // namespace

bool AllianceTrigger::Evaluate(Country* c) {
  return PairFlagSet(*this, c, &Relation::allied, "%s and %s are not allied..");
}
TriggerLine AllianceTrigger::GetLine(Country* c) const { return PairLine(countryA, SecondOf(*this, c)); }
bool WarTrigger::Evaluate(Country* c) {
  return PairFlagSet(*this, c, &Relation::war, "%s and %s are not at war..");
}
TriggerLine WarTrigger::GetLine(Country* c) const { return PairLine(countryA, SecondOf(*this, c)); }

bool AccessTrigger::Evaluate(Country* c) {
  Country *a, *b;
  // The grant is looked up on B's side under A's index, so swapping the operands asks a different
  // question.
  return PairInPlay(*this, c, false, a, b) && b->relations.HasAccess(a->GetIndex());
}

TriggerLine AccessTrigger::GetLine(Country*) const { return PairLine(countryA, countryB); }

bool NonAggressionTrigger::Evaluate(Country* c) {
  Country *a, *b;
  // Read from B's side towards A; a nonzero warOverride of whatever size counts.
  return PairInPlay(*this, c, false, a, b) && b->relations.Get(a->GetIndex()).warOverride != 0;
}

TriggerLine NonAggressionTrigger::GetLine(Country*) const { return PairLine(countryA, countryB); }

bool GuaranteeTrigger::Evaluate(Country* c) {
  Country *a, *b;
  // Read from A's side, the opposite direction to access and non_aggression.
  return PairInPlay(*this, c, false, a, b) && a->relations.IsGuaranteeing(b->GetIndex());
}

TriggerLine GuaranteeTrigger::GetLine(Country*) const { return PairLine(countryA, countryB); }

bool TradeTrigger::Evaluate(Country* c) {
  Country *a, *b;
  if (!PairInPlay(*this, c, false, a, b) || !TheGlobals) return false;
  const uint32_t ia = a->GetIndex(), ib = b->GetIndex();
  // The order of a treaty's two sides does not matter: for A = 5 and B = 9 both (5, 9) and (9, 5)
  // match, while (5, 7) does not. Treaties of a type other than 0 are passed over.
  for (auto* n = TheGlobals->treaties.GetHead(); n; n = n->next) {
    const Treaty* t = n->value;
    if (t && t->type == 0 && (t->first == ia || t->second == ia) && (t->first == ib || t->second == ib))
      return true;
  }
  return false;
}

TriggerLine TradeTrigger::GetLine(Country*) const { return PairLine(countryA, countryB); }

bool PuppetTrigger::Evaluate(Country* c) {
  Country *a, *b;
  return PairInPlay(*this, c, false, a, b) && a->relations.master == b->GetIndex();
}

TriggerLine PuppetTrigger::GetLine(Country*) const { return PairLine(countryA, countryB); }

bool AtWarTrigger::Evaluate(Country* c) {
  // The yes/no flag counts only in this form, where a flag of no holds for a country at peace. A
  // named country is simply tested for being at war.
  if (country == 0) return c && c->IsAtWar() == flag;
  const Country* named = InPlay(country);
  return named && named->IsAtWar();
}

TriggerLine AtWarTrigger::GetLine(Country*) const {
  return country != 0 ? Line(DisplayName(country)) : Line();
}

// Splits on the same country test as GetLine, so the text about a named country goes with a line
// of one operand and the other text with an empty line. Change both together.
std::string AtWarTrigger::GetKey(bool negated) const {
  if (country == 0) return negated ? "TCNOT_AT_WAR" : "TC_AT_WAR";
  return negated ? "TCNOT_AT_WAR_WITH" : "TC_AT_WAR_WITH";
}

bool AiTrigger::Evaluate(Country* c) {
  // A controller entry of 0 means the computer runs the country; the remainder keeps the index
  // within the table.
  if (country == 0) return c && (CountryControllerTable[c->GetIndex() % kCountryCount] == 0) == flag;
  // InPlay comes first: it turns down an index outside 0..283 before the table is read.
  return InPlay(country) && CountryControllerTable[country] == 0;
}

namespace {

// The first war of the list whose sides pass the test.
template <class Test>
bool AnyWar(Test test) {
  if (!TheGlobals) return false;
  // Empty entries and wars lacking either side are skipped, so a test may use both groups without
  // checking them.
  for (auto* n = TheGlobals->wars.GetHead(); n; n = n->next)
    if (const War* w = n->value; w && w->GetAttackers() && w->GetDefenders() && test(*w)) return true;
  return false;
}

}  // namespace

bool UnderAttackTrigger::Evaluate(Country* c) {
  const Country* x = country != 0 ? InPlay(country) : nullptr;
  // A war between the evaluated country and X rules the condition out, even if others attack X as
  // well.
  if (!x || !x->IsAtWar() || !c || c->relations.Get(static_cast<uint32_t>(country)).war) return false;
  return AnyWar([&](const War& w) { return w.GetDefenders()->IsMember(static_cast<uint32_t>(country)); });
}

TriggerLine UnderAttackTrigger::GetLine(Country*) const { return Line(DisplayName(country)); }

bool AttackTrigger::Evaluate(Country* c) {
  const Country* x = country != 0 ? InPlay(country) : nullptr;
  if (!x || !x->IsAtWar() || !c || !c->relations.Get(static_cast<uint32_t>(country)).war) return false;
  // Both memberships are tested on the same war. X attacking in one war while the evaluated
  // country defends in another does not count.
  return AnyWar([&](const War& w) {
    return w.GetAttackers()->IsMember(static_cast<uint32_t>(country)) &&
           w.GetDefenders()->IsMember(c->GetIndex());
  });
}

TriggerLine AttackTrigger::GetLine(Country*) const { return Line(DisplayName(country)); }

bool YesTrigger::Evaluate(Country* c) { return c && IsMajorPower(c->GetIndex()) == flag; }

namespace {

// Keeps script-given slider numbers within range before the country is asked for a slider.
bool IsSlider(int32_t slider) { return slider >= 0 && slider < kPolicySliderCount; }

// Slider 7 names no slider: its line has no text.
const char* LeftName(int32_t slider) {
  const char* name = GetPolicyLeftName(slider);
  return name ? name : "";
}

}  // namespace

bool DomesticTrigger::Evaluate(Country* c) {
  if (!c || !IsSlider(slider)) return false;
  // The slider is stored from 0 but scripts count from 1: a value of 6 holds from a stored 5
  // upwards.
  if (c->GetDomesticSlider(slider) >= value - 1) return true;
  PrintConsoleLine("%s has not at least %d in %s",
                   {NameOf(c), static_cast<int>(value), GetPolicyRightName(slider)});
  return false;
}

TriggerLine DomesticTrigger::GetLine(Country*) const {
  return Line(LeftName(slider), static_cast<int>(value));
}

bool CanChangePolicyTrigger::Evaluate(Country* c) {
  // The value is a change, not a target: a slider at 4 with a value of -1 asks whether 3 is
  // allowed.
  return c && IsSlider(slider) &&
         c->IsDomesticSliderValueAllowed(slider, c->GetDomesticSlider(slider) + value);
}

TriggerLine CanChangePolicyTrigger::GetLine(Country*) const {
  return Line(LeftName(slider), static_cast<int>(value));
}

bool RelationTrigger::Evaluate(Country* c) {
  // Only the index range is checked, since the relation is read by index; the other country need
  // not be in play.
  if (!c || country < 0 || country >= kCountryCount) return false;
  return c->relations.Get(static_cast<uint32_t>(country)).GetValue() >= static_cast<float>(value);
}

TriggerLine RelationTrigger::GetLine(Country*) const {
  return Line(DisplayName(country), static_cast<int>(value));
}

bool BelligerenceTrigger::Evaluate(Country* c) {
  // An operand of 0 or less selects the evaluated country, so the console message names the
  // country that was really tested.
  const Country* tested = Tested(c, country);
  if (!tested) return false;
  if (tested->belligerence >= static_cast<float>(value)) return true;
  PrintConsoleLine("%s has a belligerence lower than %d", {NameOf(tested), static_cast<int>(value)});
  return false;
}

TriggerLine BelligerenceTrigger::GetLine(Country*) const {
  // With a country the line has two operands, without one just the value; GetKey picks the
  // matching text by the same test.
  if (country != 0) return Line(DisplayName(country), static_cast<int>(value));
  return Line(static_cast<int>(value));
}

std::string BelligerenceTrigger::GetKey(bool negated) const {
  if (country != 0) return negated ? "TCNOT_BELLIGERENCE_OF" : "TC_BELLIGERENCE_OF";
  return negated ? "TCNOT_BELLIGERENCE" : "TC_BELLIGERENCE";
}
