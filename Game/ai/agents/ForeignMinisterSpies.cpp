// The minister's spies: a share of the money income goes to the espionage budget every tick,
// and on odd days a mission goes abroad, hunts foreign spies or adds spies at home. Each mission
// is one request to the espionage server with the outcome rolled here, on the host, once.
#include <cmath>
#include <vector>

#include "ai/agents/ForeignMinister.h"
#include "country/AIPreferences.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "rules/EspionageServer.h"
#include "rules/Relation.h"
#include "rules/SpyMissions.h"

using foreign_minister::CountryAt;
using foreign_minister::Rand;

namespace {

// ChooseSpyAction returns these action numbers and DoSpyAction takes them; the request types in
// MissionType are a separate numbering.
constexpr uint32_t kSmearCampaign = 3;
constexpr uint32_t kIntelligenceFunding = 2;
constexpr uint32_t kFoundPartisans = 7;
constexpr uint32_t kCounterEspionage = 14;
const TypedId kEspionageServer(2, 10);
// The computer buys a spy with every mission the table does not name: it never topples a
// cabinet, kills a minister or wrecks a base.
constexpr uint16_t kSpyBought = 443;

float Truncated(float value) { return std::trunc(value); }

// The request type of an action; 0 for founding partisans, which sends nothing.
uint16_t MissionType(uint32_t action) {
  switch (action) {
    case 0: return 449;
    case 3: return 444;
    case 5: return 445;
    case 6: return 451;
    case kFoundPartisans: return 0;
    case 11: return 447;
    case 12: return 450;
    case 13: return 452;
    // Actions 1, 2, 4, 8, 9 and 10 end here as kSpyBought, so a drawn coup (4) buys a spy instead;
    // 14 and above give 448.
    default: return action >= kCounterEspionage ? 448 : kSpyBought;
  }
}

}  // namespace

// A weighted draw over one country's weights. With counter_espionage 2, coup 3, massmedia 5 and
// the rest 0, total is 2*5+2+3 = 15: r 0-1 gives intelligence funding, 2-4 action 4, 5-9 action
// 11, and 10-14 falls through to the smear campaign. The chain counts massmedia once and never
// reads smear_campaign, so the second massmedia share and the smear weight make up that remainder.
uint32_t ForeignMinister::ChooseSpyAction(const SpyPrefsData& e) {
  const int r0 = Rand();
  const float sum = 2.0f * e.massmedia + e.counter_espionage + e.disrupt_techteam + e.found_partisans +
                    e.nuclear_sabotage + e.sabotage_industry + e.coup + e.smear_campaign + e.minister_assassination +
                    e.steal_blueprint;
  const auto total = static_cast<int64_t>(Truncated(sum));
  // Nothing weighed (or weights below zero): the chain's remainder.
  if (total <= 0) return kSmearCampaign;
  const auto r = static_cast<float>(r0 % total);
  float s = e.counter_espionage;
  if (s > r) return kIntelligenceFunding;
  const std::pair<float, uint32_t> chain[] = {{e.coup, 4},
                                              {e.disrupt_techteam, 12},
                                              {e.found_partisans, 7},
                                              {e.massmedia, 11},
                                              {e.minister_assassination, 1},
                                              {e.nuclear_sabotage, 6},
                                              {e.sabotage_industry, 5},
                                              {e.steal_blueprint, 0}};
  for (const auto& [weight, action] : chain) {
    // The running sum loses its fraction before the next weight is added: 1.5 and then 1.0 make
    // 2.0, not 2.5.
    s = Truncated(s) + weight;
    if (s > r) return action;
  }
  return kSmearCampaign;
}

// Buys one spy at home while the own count is below NumberOfSpies in the country's record of
// itself. Sender and target are the same, which makes DoSpyAction force the success.
void ForeignMinister::HomeDefence() {
  const AIPreferences* prefs = country ? country->ai_preferences : nullptr;
  const SpyPrefsData* home = prefs ? prefs->spyprefs.GetData(static_cast<uint32_t>(GetCountryIndex()), true) : nullptr;
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  if (home && static_cast<float>(country->GetPerCountryValue(own)) < home->NumberOfSpies)
    DoSpyAction(kIntelligenceFunding, own, own);
}

void ForeignMinister::RunEspionage() {
  const AIPreferences* prefs = country ? country->ai_preferences : nullptr;
  if (!prefs) return;
  const SpyPrefs& spy = prefs->spyprefs;
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  spyMoney += country->GetSpyFunding(spy.percentage_on_spies);
  float total = 0.0f;
  // The sum is cut to a whole number after each entry: 2.7 and then 1.6 give 2, then 3. The pick
  // below adds up the same way, so its acc ends exactly on total.
  for (const auto& entry : spy.records)
    if (entry && entry->country != own) total = Truncated(total + entry->country_priorities);
  if (total < 0.0f) return;
  if (total > 0.0f && spyMoney > 0.0f && AbsoluteDay(GetGameDate()) % 2 != 0) {
    const int r = Rand() % 100;
    // A share of 0.25 becomes 25 and beats r from 0 to 24, so about a quarter of the draws go
    // abroad.
    if (static_cast<int>(Truncated(spy.percentage_foreign_mission * 100.0f)) > r) {
      // total is whole and above 0 here, so the modulo never divides by zero; p stays below total,
      // so the walk has found an entry by its last step.
      const auto p = static_cast<float>(Rand() % static_cast<int64_t>(total));
      float acc = 0.0f;
      const SpyPrefsData* chosen = nullptr;
      for (const auto& entry : spy.records) {
        if (!entry || entry->country == own) continue;
        acc = Truncated(acc + entry->country_priorities);
        if (p < acc) {
          chosen = entry.get();
          break;
        }
      }
      if (chosen && chosen->country != 0) {
        if (Rand() % 2 != 0) {
          if (static_cast<float>(country->GetPerCountryValue(chosen->country)) < chosen->NumberOfSpies)
            DoSpyAction(kIntelligenceFunding, chosen->country, own);
        } else {
          DoSpyAction(ChooseSpyAction(*chosen), chosen->country, own);
        }
      }
    } else if (Rand() % 2 != 0) {
      HomeDefence();
    } else {
      std::vector<uint32_t> spying;
      for (uint32_t x = 1; x < static_cast<uint32_t>(kCountryCount); ++x)
        if (const Country* c = CountryAt(x); c && c != country && c->GetPerCountryValue(own) > 0) spying.push_back(x);
      // Nobody spies on us: nothing to hunt, and nothing drawn.
      if (!spying.empty()) DoSpyAction(kCounterEspionage, spying[static_cast<size_t>(Rand()) % spying.size()], own);
    }
  }
  // With no foreign country weighed, home defence gets an even chance on odd and even days alike.
  if (total != 0.0f) return;
  if (Rand() % 2 != 0) HomeDefence();
}

void ForeignMinister::DoSpyAction(uint32_t action, uint32_t target, uint32_t sender) {
  Country* t = CountryAt(target);
  Country* s = CountryAt(sender);
  if (!t || !s || !country) return;
  const float cost = country->relations.GetSpyActionCost(action, 0, t);
  // The budget is compared before the cost is added, so the last mission may overshoot it: 9 spent
  // of 10 lets a cost of 5 through, and at 14 nothing more runs until spyMoney passes 14.
  if (!(cost < country->money) || !(spyMoneySpent < spyMoney)) return;
  spyMoneySpent += cost;
  if (target != sender && s->relations.GetCommonAlliance(target)) return;
  int r = Rand();
  if (r == 0) r = 1;
  // A total of 30 beats rolls 0 to 29, one of 0 loses to any roll, and one above 99 wins them all.
  // IsSpyAcceptAll overrides the roll.
  uint8_t success = SpyMissionTotal(action, *s, target) > static_cast<float>(r % 100) || IsSpyAcceptAll() ? 1 : 0;
  uint8_t undetected = Rand() % 10 < 5 ? 1 : 0;
  const uint16_t type = MissionType(action);
  if (type == 0) return;
  // A spy bought at home always arrives.
  if (type == kSpyBought && target == sender) {
    success = 1;
    undetected = 0;
  }
  auto* mission = new EventDiplomaticRequest(type, kEspionageServer);
  DiplomaticRequestPayload& record = mission->Record();
  record.target = target;
  record.requester = sender;
  record.firstFlag = success;
  record.secondFlag = undetected;
  record.thirdFlag = 1;
  ExecEventByAuthority(mission);
}
