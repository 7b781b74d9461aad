/*
 * Decides whether script conditions on people, flags, events, chance, losses, technology,
 * intelligence and politics hold, and builds their text lines. Evaluate is handed the country
 * under test, but several conditions ignore it and work from the id or country stored in the
 * trigger. GetLine looks names up afresh, so it needs no earlier Evaluate, and it mostly gives
 * NoLine when the name cannot be found. Small helpers share the minister and technology lookups,
 * and a single loop serves the three loss conditions.
 */
#include "scripting/PeopleConditions.h"

#include "core/ConsoleLines.h"
#include "core/Identity.h"
#include "core/NamedObject.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Difficulty.h"
#include "data/DomesticPolicy.h"
#include "data/Minister.h"
#include "events/GameTimer.h"
#include "military/Leader.h"
#include "platform/GameRandom.h"
#include "scripting/ConditionSupport.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "world/Province.h"

using namespace conditions;

namespace {

constexpr uint16_t kLeaderType = 6;
constexpr uint16_t kMinisterType = 9;
constexpr uint16_t kTechnologyType = 17;
constexpr int32_t kCabinetSize = 10;
constexpr int32_t kIntelligencePosition = 5;
// A personality number; it only happens to equal the 30 points IntelDiffTrigger adds for it.
constexpr int32_t kDismalEnigma = 30;
constexpr int32_t kIntelligenceDifficulty = 9;

Minister* FindMinister(int32_t id) {
  // Null both when nothing has the id and when the object found is no Minister.
  return dynamic_cast<Minister*>(FindObject(TypedId(kMinisterType, static_cast<uint32_t>(id))));
}

TriggerLine MinisterLine(int32_t id) {
  const Minister* m = FindMinister(id);
  return m ? Line(m->GetName()) : NoLine();
}

// The technology's name; none when no technology has the id.
const char* TechnologyName(int32_t id) {
  const auto* named =
      dynamic_cast<NamedObject*>(FindReceiver(TypedId(kTechnologyType, static_cast<uint32_t>(id))));
  return named ? named->GetName() : nullptr;
}

bool SitsAt(const Country* c, int32_t position, int32_t id) {
  // A null country or an empty seat gives false.
  const Minister* m = c ? c->GetMinister(position) : nullptr;
  return m && m->GetTypedId()->id == static_cast<uint32_t>(id);
}

}  // namespace

bool LeaderTrigger::Evaluate(Country*) {
  return FindLeaderById(TypedId(kLeaderType, static_cast<uint32_t>(value))) != nullptr;
}

TriggerLine LeaderTrigger::GetLine(Country*) const {
  const Leader* l = FindLeaderById(TypedId(kLeaderType, static_cast<uint32_t>(value)));
  return l ? Line(l->GetName()) : NoLine();
}

bool MinisterTrigger::Evaluate(Country* c) {
  Minister* m = FindMinister(value);
  // Only years are compared: a minister of 1940 fails through 1939 and passes from the first day
  // of 1940.
  if (!m || !c || m->year > CurrentDate().year) return false;
  return !c->GetDormantMinisters()->Contains(*m->GetTypedId());
}

TriggerLine MinisterTrigger::GetLine(Country*) const { return MinisterLine(value); }

bool HeadOfStateTrigger::Evaluate(Country* c) { return SitsAt(c, 0, value); }
TriggerLine HeadOfStateTrigger::GetLine(Country*) const { return MinisterLine(value); }
bool HeadOfGovernmentTrigger::Evaluate(Country* c) { return SitsAt(c, 1, value); }
TriggerLine HeadOfGovernmentTrigger::GetLine(Country*) const { return MinisterLine(value); }

bool InCabinetTrigger::Evaluate(Country* c) {
  for (int32_t position = 0; position < kCabinetSize; ++position)
    if (SitsAt(c, position, value)) return true;
  return false;
}

TriggerLine InCabinetTrigger::GetLine(Country*) const { return MinisterLine(value); }

bool GlobalFlagTrigger::Evaluate(Country*) { return IsGlobalFlagSet(name); }
bool LocalFlagTrigger::Evaluate(Country* c) { return IsLocalFlagSet(c, name); }

bool EventTrigger::Evaluate(Country*) {
  // A missing database counts as the event not having happened, so the console line is printed
  // then too.
  if (TheEventDatabase && TheEventDatabase->HasEventHappened(static_cast<uint32_t>(value))) return true;
  PrintConsoleLine("Event %d has not occurred.", {static_cast<int>(value)});
  return false;
}

TriggerLine EventTrigger::GetLine(Country*) const {
  const GameEvent* e = TheEventDatabase ? TheEventDatabase->FindEvent(static_cast<uint32_t>(value)) : nullptr;
  return e ? Line(static_cast<const char*>(e->name)) : NoLine();
}

bool RandomTrigger::Evaluate(Country*) {
  // Without a timer the seed is 0, so each call then draws the same number.
  platform::RandomGenerator draw(TheGameTimer ? TheGameTimer->totalTicks.load() : 0u);
  return draw.Next() % 100 <= value;
}

namespace {

enum class Loss : uint8_t { Points, National, Industry };

// lost / total >= percent / 100 over the country's owned provinces; with total 0 it holds.
bool HasLost(int32_t index, int32_t percent, Loss kind) {
  const Country* c = InPlay(index);
  if (!c) return false;
  int32_t total = 0, lost = 0;
  // Lost means still owned but controlled by another; a province whose ownership has passed on
  // leaves both sums.
  for (auto* n = c->owned_provinces.GetHead(); n; n = n->next) {
    const Province* p = GetProvince(n->value);
    if (!p) continue;
    // Victory points count over every owned province, the other two kinds over national ones only.
    if (kind != Loss::Points && !p->IsNationalOf(c)) continue;
    const bool isLost = p->controller != c;
    switch (kind) {
      case Loss::Points:
        total += p->points;
        if (isLost) lost += p->points;
        break;
      case Loss::National:
        ++total;
        if (isLost) ++lost;
        break;
      case Loss::Industry:
        // The sum is cut to a whole number after each province: 2.5 and 2.5 give 2, then 4, not 5.
        // lost is cut the same way.
        total = static_cast<int32_t>(static_cast<float>(total) + p->GetBaseIndustry());
        if (isLost) lost = static_cast<int32_t>(static_cast<float>(lost) + p->GetBaseIndustry());
        break;
    }
  }
  if (total == 0) return true;
  // For example, 4 lost of 12 is 0.333, which meets 30 per cent but not 40.
  return static_cast<float>(lost) / static_cast<float>(total) >= static_cast<float>(percent) * 0.01f;
}

TriggerLine LossLine(int32_t index, int32_t percent) {
  const Country* c = InPlay(index);
  return c ? Line(static_cast<int>(percent), NameOf(c)) : NoLine();
}

}  // namespace

bool LostVpTrigger::Evaluate(Country*) { return HasLost(country, value, Loss::Points); }
TriggerLine LostVpTrigger::GetLine(Country*) const { return LossLine(country, value); }
bool LostNationalTrigger::Evaluate(Country*) { return HasLost(country, value, Loss::National); }
TriggerLine LostNationalTrigger::GetLine(Country*) const { return LossLine(country, value); }
bool LostIcTrigger::Evaluate(Country*) { return HasLost(country, value, Loss::Industry); }
TriggerLine LostIcTrigger::GetLine(Country*) const { return LossLine(country, value); }

bool TechnologyTrigger::Evaluate(Country* c) {
  Country* tested = Tested(c, country);
  return tested &&
         tested->GetKnownTechs()->Contains(TypedId(kTechnologyType, static_cast<uint32_t>(technology)));
}

TriggerLine TechnologyTrigger::GetLine(Country*) const {
  const char* tech = TechnologyName(technology);
  if (!tech) return NoLine();
  // The own-country text takes one argument, the other text two. GetKey splits on country in the
  // same way, so the two must change together.
  if (country == 0) return Line(tech);
  const Country* named = InPlay(country);
  return named ? Line(NameOf(named), tech) : NoLine();
}

std::string TechnologyTrigger::GetKey(bool negated) const {
  if (country == 0) return negated ? "TCNOT_TECH_KNOWN" : "TC_TECH_KNOWN";
  return negated ? "TCNOT_OTHER_TECH_KNOWN" : "TC_OTHER_TECH_KNOWN";
}

bool IsTechActiveTrigger::Evaluate(Country* c) {
  // Only the deactivated list is asked, so a technology the country does not know still counts as
  // active.
  return c && !c->GetDeactivatedTechs()->Contains(TypedId(kTechnologyType, static_cast<uint32_t>(value)));
}

TriggerLine IsTechActiveTrigger::GetLine(Country*) const {
  const char* tech = TechnologyName(value);
  return tech ? Line(tech) : NoLine();
}

bool IntelDiffTrigger::Evaluate(Country* c) {
  if (!c) return false;
  const float friendly = c->intelligence * (1.0f + GetDifficultyModifier(c, kIntelligenceDifficulty));
  const int32_t freedom = c->GetDomesticSlider(kSliderFreedom);
  // The divisor is 1 at freedom 5 and falls by 0.1 for each step above it: at 7 it is 0.8, so an
  // enemy figure of 40 counts as 50.
  const float enemy = c->enemy_intelligence / (1.0f - 0.1f * static_cast<float>(freedom - 5));
  float difference = friendly - enemy;
  if (const Minister* spy = c->GetMinister(kIntelligencePosition); spy && spy->personality == kDismalEnigma)
    difference += 30.0f;
  // The cast cuts toward zero: a lead of 9.9 fails a value of 10, and -0.5 becomes 0 and meets a
  // value of 0.
  return static_cast<int32_t>(difference) >= value;
}

bool DissentTrigger::Evaluate(Country* c) { return c && c->dissent >= static_cast<float>(value); }

bool GovernmentTrigger::Evaluate(Country* c) {
  if (!c) return false;
  // Numbers other than 0 and 2 ask for the right authoritarian side. GetLine maps them alike, so
  // keep both in step.
  switch (government) {
    case 0:
      return c->IsLeftAuthoritarian();
    case 2:
      return c->IsDemocratic();
    default:
      return c->IsRightAuthoritarian();
  }
}

TriggerLine GovernmentTrigger::GetLine(Country*) const {
  return Line(GetText(government == 0 ? "ALIGN_C" : government == 2 ? "ALIGN_D" : "ALIGN_F"));
}

bool IdeologyTrigger::Evaluate(Country* c) {
  // The sign check keeps a negative category from ever matching.
  return c && category >= 0 && c->GetIdeologyCategory() == category;
}

TriggerLine IdeologyTrigger::GetLine(Country*) const {
  const char* name = GetIdeologyName(category);
  return name ? Line(name) : NoLine();
}

bool IsPuppetTrigger::Evaluate(Country*) {
  const Country* named = InPlay(country);
  // A master of 0 means none; a country out of play is never a puppet.
  return named && named->relations.master != 0;
}

TriggerLine IsPuppetTrigger::GetLine(Country*) const { return Line(DisplayName(country)); }
