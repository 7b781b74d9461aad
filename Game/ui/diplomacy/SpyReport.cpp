/*
 * Works out what one country learns of another from its spy count and a repeatable noise. SpySeed
 * draws a number from the month, the country and its research teams, PrimeNoise shrinks it to one
 * digit, and EstimateDivisions and TeamInformationLevel weigh that noise against the spies in
 * place. GroupEstimates then folds the per-type counts and errors into the report's groups, and
 * SpyLevel turns a value into the suffix of a text key. No state is kept, so the same country data
 * gives the same answers.
 */
#include "ui/diplomacy/SpyReport.h"

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "data/Research.h"
#include "events/SessionState.h"
#include "military/DivisionTypes.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Development.h"

namespace {

constexpr int32_t kPrimes[26] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41,
                                 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101};
// Indexed by the SpyText value, so the order here must follow that enum.
constexpr const char* kFamilies[] = {"SPY_INF_LVL",     "SPY_ARM_LVL",      "SPY_FIGHTER_LVL", "SPY_BOMBER_LVL",
                                     "SPY_IND_LVL",     "SPY_THEIR_SPY_LVL", "SPY_OWER_SPY_LVL", "SPY_SHIP_LVL",
                                     "SPY_SMALLSHIP_LVL", "SPY_NUKES_LVL"};
constexpr const char* kFocusKeys[] = {"SPY_PRODINF", "SPY_PRODMECH", "SPY_PRODBOMBER", "SPY_PRODFIGHTER",
                                      "SPY_PRODNAVY"};
constexpr int32_t kLandLeader = 0;

// The remainder of the signed 32-bit product, formed without overflow.
int32_t PrimeNoise(int32_t k, uint32_t seed) {
  // The double remainder keeps the index within 0 to 25 even for a negative k: -1 gives 25 and 27
  // gives 1. With k = 0 and seed 17 the product is 34 and the result 4; a product that is negative
  // as a signed value gives -9 to 0.
  const uint32_t product = static_cast<uint32_t>(kPrimes[((k % 26) + 26) % 26]) * seed;
  return static_cast<int32_t>(product) % 10;
}

bool InAnyAlliance(const Country& c) { return c.alliance && c.alliance->IsMember(c.GetIndex()); }

}  // namespace

int32_t SpyLevel(int32_t value) {
  if (value <= -5) return 0;
  if (value <= -1) return 1;
  if (value <= 10) return 2;
  return 3;
}

std::string SpyLevelKey(SpyText family, int32_t value) {
  return std::string(kFamilies[static_cast<int32_t>(family)]) + std::to_string(SpyLevel(value));
}

const char* GetSpyLevelText(SpyText family, int32_t value) { return GetText(SpyLevelKey(family, value).c_str()); }

uint32_t SpiesIn(const Country& spying, uint32_t target) {
  return target < static_cast<uint32_t>(kCountryCount) ? spying.per_country_value[target] : 0;
}

bool SpiesAsleep(const Country& spying, uint32_t target) {
  return target < static_cast<uint32_t>(kCountryCount) && spying.allies[target] != 0;
}

bool IsSpyAlly(const Country& player, const Country& subject) {
  return player.alliance && player.alliance->GetMembers().Contains(subject.GetIndex());
}

uint32_t SpySeed(const Country& country) {
  // Only the month, the index and the team ids go in, so the noise stays put between calls until
  // one of them changes.
  uint32_t seed = static_cast<uint32_t>(GetGameDate().GetMonth()) + country.GetIndex();
  for (const ListNode<RegisteredObject*>* n = country.research_projects.GetHead(); n; n = n->next) {
    const auto* project = n->deleted ? nullptr : dynamic_cast<const ResearchProject*>(n->value);
    if (const TechTeam* team = project ? project->GetTeam() : nullptr) seed += team->GetTypedId()->id;
  }
  return seed;
}

int32_t SpyNoise(const Country& player, const Country& subject, int32_t k) {
  if (IsSpyAlly(player, subject) || player.relations.GetCommonAlliance(subject.GetIndex())) return 10;
  return PrimeNoise(k, SpySeed(subject));
}

int32_t TeamInformationLevel(const Country& player, const Country& subject, int32_t k) {
  int32_t level = SpyNoise(player, subject, k) + static_cast<int32_t>(SpiesIn(player, subject.GetIndex()));
  if (IsSpyAlly(player, subject))
    level = 100;
  else if (SpiesIn(player, subject.GetIndex()) == 0)
    level = -100;
  // Comes last because a country without spies in itself would otherwise keep the -100. For
  // another country outside the alliance, 3 spies and a noise of 7 give 10.
  if (&player == &subject) level = 100;
  return level;
}

int32_t DistortCount(int32_t count, int32_t f) {
  if (f == 0) return 0;
  // A factor of 2 leaves the count unchanged and 1 raises it by half; a count of 10 with f = 4
  // becomes 7.5, cut to 7.
  return static_cast<int32_t>(static_cast<double>(count) * (1.0 / f + 0.5));
}

SpyEstimates EstimateDivisions(const Country& player, const Country& subject) {
  SpyEstimates e;
  for (const ListNode<Unit*>* n = subject.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      for (int32_t t = 0; t < kSpyDivisionTypes; ++t) e.counts[t] += n->value->CountDivisionsOfType(t);
  const bool allied = IsSpyAlly(player, subject);
  const auto spies = static_cast<int32_t>(SpiesIn(player, subject.GetIndex()));
  // Too few spies for the noise make the error negative: 3 spies against 7 give -4, and the loop
  // below then distorts that count. An ally's 10 keeps the true one.
  for (int32_t t = 0; t < kSpyDivisionTypes; ++t) e.errors[t] = allied ? 10 : spies - SpyNoise(player, subject, t);
  // The distortion is drawn from the player's own data, so it differs from the subject's noise.
  const bool steady = allied || InAnyAlliance(player);
  for (int32_t t = 0; t < kSpyDivisionTypes; ++t) {
    if (e.errors[t] >= 0) continue;
    const int32_t f = steady ? 10 : PrimeNoise(t + 10, SpySeed(player));
    e.counts[t] = DistortCount(e.counts[t], f);
  }
  return e;
}

SpyGroups GroupEstimates(const SpyEstimates& e) {
  const auto& c = e.counts;
  const auto& r = e.errors;
  SpyGroups g;
  g.infantry = c[0] + c[1] + c[2] + c[6] + c[7] + c[8] + c[9] + c[11];
  g.armour = c[3] + c[4] + c[5];
  // Aircraft are averaged over their types, not summed as the land types are, and the fraction is
  // dropped: 5 and 4 give 4.
  g.fighters = (c[12] + c[13]) / 2;
  g.bombers = (c[14] + c[15] + c[16]) / 3;
  g.battleships = c[21];
  g.carriers = c[26];
  g.battlecruisers = c[24];
  g.smallShips = c[22] + c[23] + c[25] + c[27] + c[28] + c[29];
  g.infantryLevel = ((r[6] + r[7] + r[8]) / 3 + r[0] + r[1] + r[2] + r[9] + r[11]) / 5;
  g.armourLevel = (r[3] + r[4] + r[5]) / 3;
  g.fighterLevel = (r[12] + r[13]) / 2;
  g.bomberLevel = (r[14] + r[15] + r[16]) / 3;
  g.shipLevel = (r[21] + r[24] + r[26] + r[27]) / 3;
  return g;
}

int32_t GetProductionFocus(const Country& country) {
  int32_t counts[5] = {};
  for (const ListNode<Development*>* n = country.developments.GetHead(); n; n = n->next) {
    const Development* d = n->deleted ? nullptr : n->value;
    if (!d || !d->IsDivisionDevelopment()) continue;
    const int32_t t = d->type;
    // The narrow tests must stay ahead of the broad ones, so that 3 to 5 count as armour and 12
    // and 13 as fighters whatever the general land and air tests say.
    if (t == 3 || t == 4 || t == 5)
      ++counts[1];
    else if (IsLandDivisionType(t))
      ++counts[0];
    else if (t == 12 || t == 13)
      ++counts[3];
    else if (IsAirDivisionType(t))
      ++counts[2];
    else if (IsNavalDivisionType(t))
      ++counts[4];
  }
  // A tie at the top leaves no winner: counts of 2, 3, 1, 0, 3 fall through to 0, the same value
  // as an infantry focus.
  for (int32_t k = 0; k < 5; ++k) {
    bool above = true;
    for (int32_t o = 0; o < 5; ++o) above = above && (o == k || counts[k] > counts[o]);
    if (above) return k;
  }
  return 0;
}

std::string GetProductionFocusText(int32_t category) {
  return category >= 0 && category < 5 ? GetText(kFocusKeys[category]) : "";
}

const Leader* FindBestCommander(const Country& country) {
  const Leader* best = nullptr;
  for (const ListNode<Leader*>* n = country.leaders.GetHead(); n; n = n->next) {
    const Leader* l = n->deleted ? nullptr : n->value;
    if (!l || l->category != kLandLeader || !l->IsActive() || !l->unit) continue;
    // Skill only decides between equal ranks, so rank 1 with skill 3 beats rank 2 with skill 5.
    if (!best || l->rank < best->rank || (l->rank == best->rank && l->skill > best->skill)) best = l;
  }
  return best;
}

int32_t CountActiveForeignSpies(const Country& player) {
  int32_t total = 0;
  for (int32_t i = 1; i < kCountryCount; ++i) {
    const Country* c = GetCountryByIndex(i);
    if (!c || c == &player) continue;
    const uint32_t spies = SpiesIn(*c, player.GetIndex());
    if (spies > 0 && !SpiesAsleep(*c, player.GetIndex())) total += static_cast<int32_t>(spies);
  }
  return total;
}

// Sleeping spies count here, unlike in CountActiveForeignSpies, so a country can be listed while
// that total is 0.
std::vector<uint32_t> ListSpyingCountries(const Country& player) {
  std::vector<uint32_t> out;
  for (int32_t i = 1; i < kCountryCount; ++i)
    if (const Country* c = GetCountryByIndex(i); c && c != &player && SpiesIn(*c, player.GetIndex()) > 0)
      out.push_back(static_cast<uint32_t>(i));
  return out;
}
