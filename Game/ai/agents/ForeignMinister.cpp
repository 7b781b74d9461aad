#include "ai/agents/ForeignMinister.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ai/agents/King.h"
#include "ai/plans/Garrison.h"
#include "core/Identity.h"
#include "core/Prefetch.h"
#include "country/AIPreferences.h"
#include "country/DiplomaticRequests.h"
#include "country/RevoltDefinition.h"
#include "country/WarDesire.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "data/Technology.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/UnitList.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/TradeRecord.h"
#include "rules/War.h"
#include "world/Area.h"
#include "world/AreaGroup.h"
#include "world/Province.h"

using foreign_minister::CountryAt;
using foreign_minister::Rand;

namespace {

// Highest country index a round weighs, itself included; CandidateLines sizes its order array from
// it, so the loops and the array must move together.
constexpr uint32_t kLastCandidate = 282;
static_assert(ForeignMinister::kWarSideCountries == static_cast<uint32_t>(kCountryCount));
// NotifyTick leaves before it schedules the next tick for this index, so such a country gets no
// diplomacy round.
constexpr uint32_t kSilentCountry = 163;
// A score must be strictly above this to be sent. ScoreTrade tests the same mark before it writes
// a deal, so both places have to agree.
constexpr float kSendThreshold = 50.0f;

bool IsComputerKind(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) && CountryControllerTable[index] == 0;
}

float ValueOf(const Country& own, uint32_t other) { return own.relations.Get(other).GetValue(); }

const AIPreferences* PrefsOf(const Country& c) { return c.ai_preferences; }

// Without preferences this and the three readers below answer 0, so a country lacking them is
// scored on relations, ideology and strength alone.
float Neutrality(const Country& c) { return PrefsOf(c) ? PrefsOf(c)->neutrality : 0.0f; }
float Befriend(const Country& own, uint32_t c) {
  return PrefsOf(own) ? static_cast<float>(PrefsOf(own)->GetBefriendValue(c)) : 0.0f;
}
float Protect(const Country& own, uint32_t c) {
  return PrefsOf(own) ? static_cast<float>(PrefsOf(own)->GetProtectValue(c)) : 0.0f;
}
float CombatPref(const Country& own, uint32_t c) {
  return PrefsOf(own) ? static_cast<float>(PrefsOf(own)->GetCombatValue(c)) : 0.0f;
}

bool Listed(const std::vector<uint32_t>& list, uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// A quotient of two strengths; two empty sides stand even and an empty divisor gives the cap.
float StrengthRatio(float numerator, float denominator, float cap) {
  // Only an empty divisor brings in the cap; an ordinary quotient can exceed it, 900 over 100
  // gives 9 even with a cap of 3. Callers that need a bound clamp the result themselves.
  if (denominator > 0.0f) return numerator / denominator;
  return numerator > 0.0f ? cap : 1.0f;
}

// Each point of slider 6 below 5 costs one step, and 5 or more costs nothing: a slider of 2 with a
// step of 20 gives 60.
float InterventionPenalty(const Country& own, float step) {
  return std::max(0.0f, static_cast<float>(5 - own.GetDomesticSlider(6)) * step);
}

// Counts whole months, so a month not yet completed by day is taken off. From day 20 of month 10
// to day 10 of month 1 in the next year is -9 + 12 - 1 = 2.
int32_t MonthsBetween(const GameDate& from, const GameDate& to) {
  return (to.month - from.month) + 12 * (to.year - from.year) - (to.day < from.day ? 1 : 0);
}

// Every land area with an owner: the access search looks for whose land lies on the way.
class AnyLandAreaCost : public AreaCostRule {
 public:
  using AreaCostRule::AreaCostRule;
  float GetCost(CountryArea& area) const override {
    // An area is judged by its first province alone; one with no province or no owner there gets
    // -1 instead of a cost.
    const Province* first = area.GetFirstProvince();
    return first && first->owner ? 1.0f : -1.0f;
  }
};

bool HubHasPort(const Area& area) {
  const Province* hub = GetProvince(static_cast<uint32_t>(area.hub));
  return hub && hub->GetPort();
}

// A round's first read of each of a candidate's lines misses the cache, and each decides
// whether a draw follows, so none can be left out: the round asks for them before it weighs
// the candidate. The candidate's own lines are asked for two countries ahead, and what they
// point to (its preferences and its policy) one country ahead, once they have come. Hints
// only: nothing is read for an answer.
class CandidateLines {
 public:
  // The remainder keeps the subscript inside each candidate's relation records even if the
  // caller's index was a negative number cast to unsigned.
  CandidateLines(const Country& self, uint32_t ownIndex, bool major)
      : own(self), index(ownIndex % RelationTable::kCount), askStrength(major) {
    for (uint32_t i = 0; i <= kLastCandidate; ++i)
      if (CountryTable[i]) order[count++] = static_cast<uint16_t>(i);
  }

  // The countries that existed when the round began, in increasing order.
  size_t Count() const { return count; }
  // The position k must be below Count(); the country may have gone since the list was made, so
  // the caller looks it up in the table again.
  uint32_t At(size_t k) const { return order[k]; }

  // Before an existing candidate is weighed; candidates come in increasing order.
  void Before(uint32_t candidate, uint32_t enemy) {
    while (at < count && order[at] < candidate) ++at;
    Ahead(enemy);
  }
  // Before the k-th country of the order is weighed.
  void BeforeAt(size_t k, uint32_t enemy) {
    at = k;
    Ahead(enemy);
  }

 private:
  // In a steady walk each step asks for just one new country, the one two places ahead. At the
  // start, or after a jump over skipped countries, asked lags behind and the current and next ones
  // are asked for as well: going from position 1 to 5 asks for 5, 6 and 7.
  void Ahead(uint32_t enemy) {
    if (at >= count) return;
    if (asked <= at) AskOwn(at, enemy);
    if (asked <= at + 1 && at + 1 < count) AskOwn(at + 1, enemy);
    if (at + 2 < count) AskOwn(at + 2, enemy);
    if (at + 1 < count) AskLeads(CountryTable[order[at + 1]]);
  }

  void AskOwn(size_t k, uint32_t enemy) {
    asked = k + 1;
    const uint32_t i = order[k];
    // The table is read again: a country may have gone since the round began.
    const Country* c = CountryTable[i];
    if (!c) return;
    __builtin_prefetch(&c->ai_preferences);
    __builtin_prefetch(&c->policy);
    __builtin_prefetch(&c->relations.atWar);
    __builtin_prefetch(&c->relations.records[index].war);
    __builtin_prefetch(&c->belligerence);
    __builtin_prefetch(&c->alliance);
    if (askStrength) __builtin_prefetch(&c->land_strength);
    if (enemy < static_cast<uint32_t>(kCountryCount)) __builtin_prefetch(&c->neighbours[enemy]);
    __builtin_prefetch(&own.relations.records[i].war);
    KeepHint(c);
  }

  static void AskLeads(const Country* c) {
    // The preferences and policy pointers are really read here, which is why this runs one country
    // later than AskOwn, when their lines should have arrived.
    if (!c) return;
    if (const AIPreferences* prefs = c->ai_preferences) __builtin_prefetch(&prefs->neutrality);
    if (const DomesticPolicy* policy = c->policy) __builtin_prefetch(policy->sliders);
    KeepHint(c);
  }

  const Country& own;
  const uint32_t index;
  const bool askStrength;
  uint16_t order[kLastCandidate + 1];
  size_t count = 0;
  size_t at = 0;
  // One past the last position asked for, so that Ahead can tell which positions still need a
  // hint.
  size_t asked = 0;
};

}  // namespace

// The live units are gathered into a list of their own first, because the count is a method of
// UnitList and removed or empty nodes must stay out of it.
int32_t ForeignMinister::LandDivisionsOf(const Country& c) {
  UnitList own;
  for (const ListNode<Unit*>* n = c.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) own.AddTail(n->value);
  return own.CountLandDivisions(true);
}

// Gives null for an index out of range as well as for an empty slot, so one null test also clears
// the index for the per-country arrays.
Country* foreign_minister::CountryAt(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? CountryTable[index] : nullptr;
}

int foreign_minister::Rand() { return platform::AuthorityRand(); }

// Counts every month as 30 days, so the result serves for differences and not as a calendar day:
// day 31 of one month and day 1 of the next get the same number. The waits of 45 and 182 days are
// measured this way.
int32_t AbsoluteDay(const GameDate& date) { return date.day + 30 * (date.month + 12 * date.year); }

namespace {

// The happenings the minister listens to (it answers none of them yet), and those it leaves.
constexpr int kHeardKinds[] = {22, 23, 27, 28, 21, 29, 30, 25};
// Has to contain every kind in kHeardKinds, or a subscription would outlive Deactivate; the kinds
// 31 to 34 are left here though Activate does not subscribe to them.
constexpr int kLeftKinds[] = {25, 22, 23, 27, 28, 21, 29, 30, 31, 32, 33, 34};

}  // namespace

void ForeignMinister::Activate() {
  CAIAgent::Activate();
  for (int kind : kHeardKinds) Subscribe(kind, IsPlan());
  // The first delay is drawn from 1 to 3, which spreads the ministers' first ticks; after that
  // NotifyTick schedules each following one itself.
  ScheduleTick(Rand() % 3 + 1, 0);
}

void ForeignMinister::Deactivate() {
  for (int kind : kLeftKinds) Unsubscribe(kind);
  CAIAgent::Deactivate();
}

// Order matters: a stale war target is dropped before the round, since warDesire sets the mark a
// new wish must pass, and best is emptied before anything is scored. Liberation and the war
// request act on their own, so a tick can send more than best alone.
void ForeignMinister::NotifyTick(int) {
  if (!country) return;
  const bool diplomacy = GameRules.diplomacy != 0;
  if (diplomacy && !country->IsLocalPlayer()) RunEspionage();
  TraceTick("foreignminister");
  if (!diplomacy || GetCountryIndex() == static_cast<int>(kSilentCountry)) return;
  // Index 0 means no target. A target that is gone or already fought is cleared with its desire,
  // for a leftover desire would keep raising the bar for other countries.
  if (warTarget && (!CountryAt(warTarget) || country->relations.IsAtWarWith(warTarget))) {
    warTarget = 0;
    warDesire = 0.0f;
  }
  // Major powers think again after 1 to 3, others after 2 to 6. The early returns above skip this,
  // so without the diplomacy rule the chain of ticks is not renewed here.
  ScheduleTick(country->IsMajorPower() ? Rand() % 3 + 1 : Rand() % 5 + 2, 0);
  best = Candidate{};
  // Lets the first demand scored in this tick rebuild the claim list and later ones reuse it; a
  // round without a demand never pays for it.
  claimListStale = true;
  if (country->IsAtWar())
    DecideInWar();
  else
    DecideInPeace();
  claimListStale = false;
  ConsiderLiberation();
  RequestWar();
  SendBestIfWorth();
}

// Overwrites best without comparing, so the caller must already have settled that this score wins.
// The cost is fixed now and checked against the money only when the action is sent.
void ForeignMinister::Take(int32_t action, uint32_t target, float score) {
  const Country* c = CountryAt(target);
  const int32_t cost = country ? country->relations.GetDiplomaticActionCost(static_cast<uint32_t>(action), 0, c) : 0;
  best = Candidate{action, 0, target, score, static_cast<float>(cost)};
}

bool ForeignMinister::IsSkipped(uint32_t i) const { return IsSkippedOn(i, AbsoluteDay(GetGameDate())); }

// A last date in the future skips the country until that day comes. A country whose controller
// entry is not 0 is also left alone for 45 days after its date: at 44 days it is skipped, at 45 it
// is weighed. Computer countries have no such wait.
bool ForeignMinister::IsSkippedOn(uint32_t i, int32_t today) const {
  const Country* c = CountryAt(i);
  if (!c || c == country) return true;
  const GameDate& since = country->diplomatic_dates[i];
  const int32_t days = today - AbsoluteDay(since);
  if (days < 0) return true;
  return days < 45 && !IsComputerKind(i);
}

ForeignMinister::DecisionRound::DecisionRound(ForeignMinister& minister) : owner(minister) {
  owner.inRound = true;
  owner.roundEnemyKnown = false;
  owner.roundWarSidesKnown = false;
  owner.roundCountriesKnown = false;
  owner.roundGuaranteesKnown = false;
  owner.roundArmedKnown = false;
  owner.roundDivisionsKnown = false;
  owner.roundBarKnown = false;
  owner.ownKnown = false;
  owner.aboutKnown = false;
  owner.roundOwnSide.Forget();
}

// Runs on every way out, including the early return of DecideInWar after a peace, so later calls
// outside the round read fresh values again.
ForeignMinister::DecisionRound::~DecisionRound() {
  owner.inRound = false;
  owner.accessListStale = false;
}

// Built on first use after a round has marked it stale, since most candidates fail a cheaper test
// in ScoreAccess and the path searches behind the list may not be needed at all.
const std::vector<uint32_t>& ForeignMinister::AccessList() {
  if (accessListStale) {
    accessList.clear();
    CollectAccessCandidates(accessList);
    accessListStale = false;
  }
  return accessList;
}

uint32_t ForeignMinister::PreferredEnemy() {
  if (!inRound) return country->GetPreferredEnemy();
  if (!roundEnemyKnown) {
    roundEnemy = country->GetPreferredEnemy();
    roundEnemyKnown = true;
  }
  return roundEnemy;
}

// False means surely on no side; true outside a round only means that the wars must be walked to
// find out. In a round the first call marks the members of every live war in a bitmap, so later
// ones cost a shift: country 70 is bit 6 of word 1.
bool ForeignMinister::ReadWarSide(uint32_t index) {
  if (!TheGlobals) return false;
  if (!inRound || index >= static_cast<uint32_t>(kCountryCount)) return true;
  if (!roundWarSidesKnown) {
    std::fill(std::begin(roundWarSides), std::end(roundWarSides), 0);
    const auto mark = [&](const CountryGroup* side) {
      if (!side) return;
      // As List::Contains finds them: every node, removed ones too.
      for (const ListNode<uint32_t>* m = side->GetMembers().GetHead(); m; m = m->next)
        if (m->value < static_cast<uint32_t>(kCountryCount))
          roundWarSides[m->value / 64] |= uint64_t{1} << m->value % 64;
    };
    for (const ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next)
      if (const War* war = n->deleted ? nullptr : n->value) {
        mark(war->GetAttackers());
        mark(war->GetDefenders());
      }
    roundWarSidesKnown = true;
  }
  return (roundWarSides[index / 64] >> index % 64) & 1;
}

// Null outside a round, which tells the war desire functions to do without the list; callers must
// pass that null on and not read through it.
const std::vector<uint32_t>* ForeignMinister::RoundCountries() {
  if (!inRound) return nullptr;
  if (!roundCountriesKnown) {
    roundCountries = ExistingCountryIndices();
    roundCountriesKnown = true;
  }
  return &roundCountries;
}

const std::vector<uint32_t>* ForeignMinister::RoundGuarantees() {
  if (!inRound) return nullptr;
  if (!roundGuaranteesKnown) {
    // RoundCountries cannot be null at this point, because the round was tested above.
    roundGuarantees = GuaranteedCountryIndices(*country, *RoundCountries());
    roundGuaranteesKnown = true;
  }
  return &roundGuarantees;
}

bool ForeignMinister::RoundHasLandDivisions() {
  if (!inRound) return HasLandDivisions(*country);
  if (!roundArmedKnown) {
    roundArmed = HasLandDivisions(*country);
    roundArmedKnown = true;
  }
  return roundArmed;
}

bool ForeignMinister::MayDeclareWarOn(uint32_t target) {
  if (!inRound) return country->CanDeclareWarOn(target, false);
  if (!roundBarKnown) {
    roundBar = country->GetDeclarationBar();
    roundBarKnown = true;
  }
  return country->CanDeclareWarOnWith(target, roundBar);
}

int32_t ForeignMinister::RoundLandDivisionCount() {
  if (!inRound) return LandDivisionsOf(*country);
  if (!roundDivisionsKnown) {
    roundDivisions = LandDivisionsOf(*country);
    roundDivisionsKnown = true;
  }
  return roundDivisions;
}

// Fills one shared record and marks it known only inside a round, so outside one the facts are
// read again. The penalties are worked out here for both steps, 20 and 25, to save the slider
// reads per candidate.
const ForeignMinister::OwnFacts& ForeignMinister::ReadOwnFacts() {
  ownFacts.index = static_cast<uint32_t>(GetCountryIndex());
  ownFacts.master = country->GetMasterIndex();
  ownFacts.ideology = country->GetIdeologyCategory();
  ownFacts.neutrality = Neutrality(*country);
  ownFacts.penalty20 = InterventionPenalty(*country, 20.0f);
  ownFacts.penalty25 = InterventionPenalty(*country, 25.0f);
  ownFacts.democratic = country->IsDemocratic();
  ownFacts.major = country->IsMajorPower();
  ownKnown = inRound;
  return ownFacts;
}

// There is a single slot, so a reference obtained for one country shows another as soon as facts
// for a different index are read. Finish with one candidate before asking about the next.
const ForeignMinister::CandidateFacts& ForeignMinister::ReadCandidateFacts(uint32_t i) {
  const Country* c = CountryAt(i);
  aboutFacts.target = i;
  aboutFacts.ideology = c ? c->GetIdeologyCategory() : 0;
  aboutFacts.sameAlliance = country->GetRelationFlag37(i);
  aboutKnown = inRound;
  return aboutFacts;
}

void ForeignMinister::DecideInPeace() {
  const DecisionRound round(*this);
  // Set after the round is opened; its destructor clears the mark again, so a list not asked for
  // in this round is not built afterwards.
  accessListStale = true;
  CandidateLines lines(*country, static_cast<uint32_t>(GetCountryIndex()), country->IsMajorPower());
  // The round is one game hour's: the day is read once. Nothing it does makes a country, so
  // the countries there at its start are all it weighs; one gone since is passed over.
  const int32_t today = AbsoluteDay(GetGameDate());
  for (size_t k = 0; k < lines.Count(); ++k)
    if (const uint32_t i = lines.At(k); CountryTable[i] && !IsSkippedOn(i, today)) {
      lines.BeforeAt(k, KnownEnemy());
      DecideFor(i, false);
    }
  // Hands the wish to the King only if he holds no country value at all, so wishes already
  // recorded stand until they are removed. RequestWar reads these values later in the same tick.
  if (King* king = OwnerKing(); king && king->GetCountryValues().empty() && warTarget)
    king->SetCountryValue(warTarget, warDesire);
}

void ForeignMinister::DecideInWar() {
  const DecisionRound round(*this);
  accessListStale = true;
  CandidateLines lines(*country, static_cast<uint32_t>(GetCountryIndex()), country->IsMajorPower());
  const int32_t today = AbsoluteDay(GetGameDate());
  for (uint32_t i = 0; i <= kLastCandidate; ++i) {
    if (!CountryTable[i] || IsSkippedOn(i, today)) continue;
    lines.Before(i, KnownEnemy());
    // A false answer means peace was dealt with, and the round stops there: the remaining
    // countries are not weighed and the King is told nothing this time.
    if (!DecideFor(i, true)) return;
  }
  if (King* king = OwnerKing(); king && king->GetCountryValues().empty() && warTarget)
    king->SetCountryValue(warTarget, warDesire);
}

void ForeignMinister::AllianceStep(uint32_t i) {
  const Country* c = CountryAt(i);
  if (!c) return;
  const CountryGroup* own = country->alliance;
  // At most one of the three applies: an offer and a joining ask for no own alliance, a bringing
  // for one, and an offer and a bringing for a candidate without an alliance. The tests only read.
  int32_t action = 0;
  if (!own) {
    if (!c->alliance ? country->CanOfferAlliance(i)
                     : country->CanJoinAllianceByPolicy(c->alliance) && c->alliance->GetLeader() == i)
      action = c->alliance ? kJoinAlliance : kOfferAlliance;
  } else if (!c->alliance && own->GetLeader() == static_cast<uint32_t>(GetCountryIndex()) &&
             country->CanOfferAlliance(i) && country->CanInviteToAlliance(own, i)) {
    action = kBringToAlliance;
  }
  // Score's own test of the candidate is passed: it exists.
  if (action) Consider(action, i, WeighAlliance(i));
}

bool ForeignMinister::DecideFor(uint32_t i, bool atWar) {
  const Country* c = CountryAt(i);
  if (!atWar) {
    if (country->claims[i]) {
      const int32_t today = AbsoluteDay(GetGameDate());
      // One day is shared by all targets: after a demand on anyone, a country not run by the
      // computer waits more than 182 days. The day is stored even when the score then comes out as
      // -1.
      if (today - lastDemandDay > 182 || (c && c->IsComputerControlled())) {
        lastDemandDay = today;
        Consider(kDemandTerritory, i, Score(kDemandTerritory, i));
      }
    }
    if (About(i).sameAlliance) {
      if (country->CanLeaveAlliance(country->alliance)) Consider(kLeaveAlliance, i, Score(kLeaveAlliance, i));
    } else {
      AllianceStep(i);
    }
    ConsiderWarWish(i);
    if (country->relations.Get(i).warOverride && c)
      for (uint32_t g = 1; g <= kLastCandidate; ++g)
        if (country->relations.IsGuaranteeing(g) && c->IsAtWarWith(g)) {
          // Large enough to beat every other score made here, including the 1e10 of ScoreLeave.
          // One guaranteed country at war with the candidate is enough, hence the break.
          Consider(kCancelNonAggression, i, 1e13f);
          break;
        }
    // As Score gives them: -1 without the candidate.
    if (Own().major) {
      Consider(kGuarantee, i, c ? ScoreGuarantee(i) : -1.0f);
      if (c && !c->IsAtWar()) Consider(kAskAccess, i, ScoreAccess(i));
    }
    Consider(kInfluence, i, c ? ScoreInfluence(i) : -1.0f);
    Consider(kTrade, i, c ? ScoreTrade(i) : -1.0f);
    return true;
  }
  if (country->relations.IsAtWarWith(i)) {
    // A conquered enemy scores 10000, far above the usual range, so annexing wins over influence,
    // trade and alliances in the same round.
    Consider(kAnnex, i, c && country->HasConquered(i) ? 10000.0f : -1.0f);
    Consider(kPuppet, i, Score(kPuppet, i));
    if (ConsiderPeace(i)) return false;
  } else {
    ConsiderWarWish(i);
  }
  Consider(kInfluence, i, Score(kInfluence, i));
  AllianceStep(i);
  if (c && !c->IsAtWar()) Consider(kAskAccess, i, Score(kAskAccess, i));
  Consider(kTrade, i, Score(kTrade, i));
  return true;
}

// Tests the target once for all the scorers below, which read through CountryAt without a test.
// Code that calls a scorer directly must have made sure that the country exists.
float ForeignMinister::Score(int32_t action, uint32_t target) {
  if (!country || !CountryAt(target)) return -1.0f;
  switch (action) {
    case kDemandTerritory: return ScoreDemand(target);
    case kOfferAlliance:
    case kBringToAlliance:
    case kJoinAlliance: return ScoreAlliance(target);
    case kPuppet: return ScorePuppet(target);
    case kInfluence: return ScoreInfluence(target);
    case kLeaveAlliance: return ScoreLeave(target);
    case kGuarantee: return ScoreGuarantee(target);
    case kAskAccess: return ScoreAccess(target);
    case kTrade: return ScoreTrade(target);
    default: return -1.0f;
  }
}

float ForeignMinister::ScoreDemand(uint32_t i) {
  const Country& c = *CountryAt(i);
  const AIPreferences* prefs = PrefsOf(*country);
  if (claimListStale) {
    RebuildClaimList();
    claimListStale = false;
  }
  if (country->relations.IsAtWarWith(i) || !Listed(claimList, i) || !prefs || !Listed(prefs->demand_claims, i))
    return -1.0f;
  // The strength ratio multiplies only the base, before the fixed deductions. With a draw of 70, a
  // relation of -40 and a ratio of 1.5 the base is 80 and becomes 120; an unallied neighbour two
  // ideology steps away ends at 140. A target that is no neighbour loses 300, which a good ratio
  // rarely makes up.
  float s = static_cast<float>(Rand() % 75 + 50) - 0.25f * ValueOf(*country, i);
  // The outer minimum is needed because StrengthRatio applies its cap only when the other side has
  // no strength.
  s *= std::min(StrengthRatio(country->GetSideStrength(false, nullptr), c.GetSideStrength(true, nullptr), 3.0f), 3.0f);
  if (c.alliance) {
    s -= 25.0f;
    if (c.alliance == country->alliance) s -= 200.0f;
  }
  if (!c.neighbours[GetCountryIndex()]) s -= 300.0f;
  return s + 10.0f * IdeologyGap(i);
}

float ForeignMinister::ScoreAlliance(uint32_t i) { return WeighAlliance(i); }

float ForeignMinister::WeighAlliance(uint32_t i) {
  const Country& c = *CountryAt(i);
  const OwnFacts& o = Own();
  const uint32_t own = o.index;
  const uint32_t master = o.master;
  // The candidate's facts are the round's, read before its first score.
  const CandidateFacts& about = About(i);
  // The tests only read: those of the own country go first, the candidate's next and the
  // preferred enemy last, so a round whose every candidate fails early never looks for it.
  if (i == kRebelCountry || (master && master != i) || o.neutrality >= 150.0f || about.sameAlliance ||
      country->relations.IsAtWarWith(i))
    return -1.0f;
  const float theirNeutrality = Neutrality(c);
  if (theirNeutrality >= 150.0f) return -1.0f;
  const uint32_t enemy = PreferredEnemy();
  if (enemy == i) return -1.0f;
  float s = static_cast<float>(Rand() % 50) - 50.0f;
  const float befriend = Befriend(*country, i);
  if (befriend < 1.0f && o.neutrality >= 100.0f) return 0.0f;
  s += 0.5f * ValueOf(*country, i);
  if (enemy < static_cast<uint32_t>(kCountryCount) && c.neighbours[enemy]) s += 50.0f;
  if (country->neighbours[i]) s += 40.0f;
  const float gap = static_cast<float>(std::abs(o.ideology - about.ideology));
  s -= 20.0f * gap;
  s += befriend;
  s -= 2.0f * CombatPref(*country, i);
  if (master == i) s += 75.0f;
  if (c.GetMasterIndex() == own) s += 75.0f;
  float w = 0.0f;
  if (OnAWarSide(i) && !WarSidesWeight(i, w)) return -1.0f;
  if (w != 0.0f && RoundLandDivisionCount() == 0) return -1.0f;
  s = s + w - o.neutrality - theirNeutrality;
  if (IsComputerKind(i) && s > 0.0f) {
    if (const Minister* head = country->GetMinister(0)) {
      if (head->personality == 57 && !c.IsDemocratic()) s += 50.0f;
      if (head->personality == 58 && c.IsDemocratic()) s += 30.0f;
    }
    if (const Minister* second = country->GetMinister(1)) {
      if (second->personality == 71 && gap < 3.0f) s += 50.0f;
      if (second->personality == 74) s -= 20.0f;
    }
  }
  s -= o.penalty20;
  if (o.democratic) s -= 5.0f * c.belligerence;
  if (!country->alliance && !c.alliance) s *= 0.2f;
  return s;
}

bool ForeignMinister::WarSidesWeight(uint32_t i, float& w) {
  const uint32_t own = Own().index;
  const GameDate today = GetGameDate();
  for (const ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next) {
    const War* war = n->deleted ? nullptr : n->value;
    if (!war) continue;
    const CountryGroup* other = nullptr;
    if (war->GetAttackers() && war->GetAttackers()->GetMembers().Contains(i))
      other = war->GetDefenders();
    else if (war->GetDefenders() && war->GetDefenders()->GetMembers().Contains(i))
      other = war->GetAttackers();
    if (!other) continue;
    float sum = 0.0f;
    int count = 0;
    for (const ListNode<uint32_t>* m = other->GetMembers().GetHead(); m; m = m->next) {
      const Country* member = m->deleted ? nullptr : CountryAt(m->value);
      if (!member) continue;
      if (member->GetRelationFlag37(own) || MonthsBetween(country->war_dates[m->value], today) < 60)
        return false;
      if (country->relations.IsAtWarWith(m->value)) {
        w = 100.0f;
      } else {
        const float v = MayDeclareWarOn(m->value) && RoundHasLandDivisions()
                            ? WarDesireWhenDeclarable(*country, m->value, RoundCountries(), RoundGuarantees(),
                                                      RoundOwnSide())
                            : -1.0f;
        sum += v;
        ++count;
        if (v > 50.0f && v > warDesire + 40.0f) {
          warTarget = m->value;
          warDesire = v;
        }
      }
    }
    if (count > 0) w = sum / static_cast<float>(count) * 0.25f;
  }
  return true;
}

float ForeignMinister::ScorePuppet(uint32_t i) const {
  const Country& c = *CountryAt(i);
  const Province* capital = c.GetCapitalProvince();
  // The capital must be held by the own country itself; one held by an ally does not count. A
  // claim by any other alliance member then rules the puppet out.
  if (!country->CanForcePuppet(i) || !capital || capital->controller != country) return -1.0f;
  if (const CountryGroup* own = country->alliance)
    for (const ListNode<uint32_t>* m = own->GetMembers().GetHead(); m; m = m->next)
      if (const Country* member = m->deleted ? nullptr : CountryAt(m->value);
          member && member != country && member->claims[i])
        return -1.0f;
  const uint32_t o = static_cast<uint32_t>(GetCountryIndex());
  if ((o == 12 && i == 53) || (o == 53 && i == 12) || (o == 8 && i == 52) || (o == 52 && i == 8)) return -1.0f;
  if (country->IsSameParentNation(i)) return -1.0f;
  return 0.0f;
}

float ForeignMinister::ScoreInfluence(uint32_t i) {
  const Country& c = *CountryAt(i);
  const OwnFacts& o = Own();
  const uint32_t own = o.index;
  // The tests only read: the candidate's record of the own country, on a line of its own, is
  // read last.
  const CandidateFacts& about = About(i);
  if (!Country::IsRegularCountryIndex(i) || i == own || o.master || about.ideology == o.ideology ||
      (c.alliance && c.alliance != country->alliance) || (c.GetMasterIndex() && c.GetMasterIndex() != own) ||
      c.relations.IsAtWarWith(own))
    return -1.0f;
  float s = static_cast<float>(Rand() % 30 - 10);
  if (o.major) s += static_cast<float>(Rand() % 20);
  // Holds back a second influence on the same country right after the first; lastAction and
  // lastTarget change only when SendBest runs.
  if (lastAction == kInfluence && lastTarget == i) s -= 40.0f;
  s += 0.1f * ValueOf(*country, i) + Befriend(*country, i) + 0.25f * Protect(*country, i);
  s -= CombatPref(*country, i);
  if (country->neighbours[i]) s += 20.0f;
  s += c.dissent;
  if (c.IsAtWar()) s -= 30.0f;
  // Ideology helps only from the third step on: one step costs 10, two are neutral and three add
  // 10.
  s += 10.0f * static_cast<float>(std::abs(o.ideology - about.ideology)) - 20.0f;
  return s - o.penalty20;
}

float ForeignMinister::ScoreLeave(uint32_t i) {
  const Country& c = *CountryAt(i);
  const CountryGroup* own = country->alliance;
  if (!own || (c.alliance && c.alliance != own) || country->IsAtWar() ||
      c.GetMasterIndex() == static_cast<uint32_t>(GetCountryIndex()))
    return -1.0f;
  // A member whose master stands outside the alliance makes leaving nearly certain, as only the
  // 1e13 of a cancelled pact ranks higher.
  if (c.GetMasterIndex() && !own->IsMember(c.GetMasterIndex())) return 1e10f;
  return static_cast<float>(Rand() % 10 - 20) - 0.25f * ValueOf(*country, i) + 10.0f * IdeologyGap(i);
}

float ForeignMinister::ScoreGuarantee(uint32_t i) {
  const Country& c = *CountryAt(i);
  const OwnFacts& o = Own();
  if (!Country::IsRegularCountryIndex(i) || country->relations.IsAtWarWith(i) || About(i).sameAlliance ||
      country->relations.IsGuaranteeing(i) || !o.major || o.master || c.GetMasterIndex() ||
      StrengthRatio(country->GetStrength(), c.GetStrength(), 1.5f) < 1.5f)
    return -1.0f;
  return static_cast<float>(Rand() % 50 - 50) + 0.25f * ValueOf(*country, i) - 15.0f * IdeologyGap(i) +
         Protect(*country, i) - o.neutrality - o.penalty25;
}

float ForeignMinister::ScoreAccess(uint32_t i) {
  const Country& c = *CountryAt(i);
  if (country->relations.HasAccess(i) || country->relations.IsAtWarWith(i) || About(i).sameAlliance ||
      Own().master || !Listed(AccessList(), i) || PreferredEnemy() == i)
    return -1.0f;
  const float s = static_cast<float>(Rand() % 40) + 0.25f * ValueOf(*country, i) - CombatPref(*country, i) -
                  5.0f * IdeologyGap(i);
  // A stronger partner makes access worth more. A base of 55 becomes 110 when the other is twice
  // as strong and 27.5 when it is half as strong, which is too little to send.
  return s * std::clamp(StrengthRatio(c.GetStrength(), country->GetStrength(), 3.0f), 0.33f, 3.0f);
}

float ForeignMinister::ScoreTrade(uint32_t i) {
  const Country& c = *CountryAt(i);
  if (country->relations.IsAtWarWith(i) || lastAction == kTrade) return -1.0f;
  const float s = -static_cast<float>(Rand() % 50);
  // Neither a gift between master and puppet nor an ally: no further draw, and no offer.
  if (Own().master != i && c.GetMasterIndex() != Own().index && !About(i).sameAlliance) return -1.0f;
  return ScoreTradeOffer(i, s);
}

float ForeignMinister::ScoreTradeOffer(uint32_t i, float s) {
  Country& c = *CountryAt(i);
  const uint32_t own = Own().index;
  const AIPreferences* prefs = PrefsOf(*country);
  if (prefs && prefs->tech_sharing.IsEmbargoed(i)) return -1.0f;
  bool gift = false;
  if (country->GetMasterIndex() == i) {
    s += static_cast<float>(Rand() % 100);
    gift = true;
  }
  if (c.GetMasterIndex() == own) {
    s += static_cast<float>(Rand() % 30);
    gift = true;
  }
  std::vector<int32_t> provinces, techs;
  if (About(i).sameAlliance && !country->IsSameParentNation(i)) {
    s += static_cast<float>(Rand() % 20);
    if (!c.GetMasterIndex())
      for (const ListNode<uint32_t>* n = country->owned_provinces.GetHead(); n; n = n->next)
        if (!n->deleted && !country->HasNationalProvince(n->value) && c.HasNationalProvince(n->value)) {
          provinces.push_back(static_cast<int32_t>(n->value));
          s += 50.0f;
        }
  } else if (!gift) {
    return -1.0f;
  }
  for (const ListNode<TypedId>* n = country->GetKnownTechs()->GetHead(); n; n = n->next) {
    if (n->deleted) continue;
    auto* tech = FindTechApplication(n->value);
    if (!tech) continue;
    if (prefs && std::find(prefs->tech_sharing.never.begin(), prefs->tech_sharing.never.end(),
                           static_cast<int32_t>(n->value.id)) != prefs->tech_sharing.never.end())
      continue;
    if (c.GetBlueprints()->Contains(n->value)) continue;
    const uint32_t state = tech->CheckResearchable(&c);
    if (state == 0 || state == 6) techs.push_back(static_cast<int32_t>(n->value.id));
  }
  if (provinces.empty() && techs.empty()) return -1.0f;
  s += 0.5f * ValueOf(*country, i) - 10.0f * IdeologyGap(i) +
       (prefs ? static_cast<float>(prefs->tech_sharing.GetFavored(i)) : 0.0f);
  if (!(s > kSendThreshold && s > best.score)) return -1.0f;
  tradeOffer = Deal();
  for (size_t k = 0; k < provinces.size() && k < static_cast<size_t>(Deal::kSlots); ++k)
    tradeOffer.provincesGiven[k] = provinces[k];
  for (size_t k = 0; k < techs.size() && k < static_cast<size_t>(Deal::kSlots); ++k) tradeOffer.techsGiven[k] = techs[k];
  return s;
}

// Lists each foreign owner of a province national to the own country once, however many such
// provinces it holds.
void ForeignMinister::RebuildClaimList() {
  claimList.clear();
  for (const ListNode<uint32_t>* n = country->national_provinces.GetHead(); n; n = n->next) {
    const Province* p = n->deleted ? nullptr : GetProvince(n->value);
    if (!p || !p->owner || p->owner == country) continue;
    const uint32_t owner = p->owner->GetIndex();
    if (!Listed(claimList, owner)) claimList.push_back(owner);
  }
}

// Walks the area paths to the own areas whose hub has no port, from each enemy capital in war and
// from the own capital when there is more than one area. Controllers met on the way are listed
// once, unless they already give access or are allies; enemies may get in, and ScoreAccess turns
// those away.
void ForeignMinister::CollectAccessCandidates(std::vector<uint32_t>& out) const {
  if (!country) return;
  std::vector<Area*> ownAreas;
  for (const ListNode<const void*>* n = country->tracked_objects.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) ownAreas.push_back(static_cast<Area*>(const_cast<CountryArea*>(static_cast<const CountryArea*>(n->value))));
  const auto walk = [&](Area* from) {
    if (!from) return;
    for (Area* to : ownAreas) {
      if (to == from || HubHasPort(*to)) continue;
      const std::vector<Area*>* path = AccessPathBetween(from, to);
      if (!path) continue;
      for (const Area* area : *path) {
        const Country* k = area ? area->GetController() : nullptr;
        if (!k || k == country) continue;
        const uint32_t index = k->GetIndex();
        if (Listed(out, index) || country->relations.HasAccess(index) || country->GetRelationFlag37(index)) continue;
        out.push_back(index);
      }
    }
  };
  if (country->IsAtWar())
    for (uint32_t x = 0; x < static_cast<uint32_t>(kCountryCount); ++x)
      if (const Country* enemy = CountryAt(x); enemy && country->relations.IsAtWarWith(x)) walk(enemy->GetCapitalArea());
  if (ownAreas.size() > 1) walk(country->GetCapitalArea());
}

// Keeps each search, failed ones included, until borders or neighbours change, as the two epochs
// show. The pointer leads into the kept list, which may move or be cleared on the next call, so
// use the path before asking for another. The pair is ordered: the way back is a separate entry.
const std::vector<Area*>* ForeignMinister::AccessPathBetween(Area* from, Area* to) const {
  const uint32_t border = Province::GetBorderEpoch();
  const uint32_t neighbours = Province::GetNeighbourEpoch();
  // A list that grows past the few pairs one country asks for is begun again.
  constexpr size_t kKeptPaths = 512;
  if (!accessPathsKept || accessPathsBorderEpoch != border || accessPathsNeighbourEpoch != neighbours ||
      accessPaths.size() >= kKeptPaths) {
    accessPaths.clear();
    accessPathsKept = true;
    accessPathsBorderEpoch = border;
    accessPathsNeighbourEpoch = neighbours;
  }
  for (const AccessPath& kept : accessPaths)
    if (kept.from == from && kept.to == to) return kept.found ? &kept.areas : nullptr;
  List<Area*> path;
  const AnyLandAreaCost rule(country);
  AccessPath found{from, to, FindAreaPath(from, to, rule, path), {}};
  for (const ListNode<Area*>* n = path.GetHead(); n; n = n->next) found.areas.push_back(n->value);
  accessPaths.push_back(std::move(found));
  // The local result has been moved from by now, so the answer must come from the list.
  return accessPaths.back().found ? &accessPaths.back().areas : nullptr;
}

void ForeignMinister::ConsiderWarWish(uint32_t i) {
  if (!MayDeclareWarOn(i)) return;
  King* king = OwnerKing();
  // Only a wish over both marks moves the war target, and its sign matters only to a King who
  // keeps a low value for the country: in a round, most wishes are settled below the marks
  // without the wars on the country and the two sides.
  const bool kingAsks = king && king->HasCountryValue(i) && king->GetCountryValue(i) < 1000.0f;
  float v = -1.0f;
  if (RoundHasLandDivisions()) {
    const std::vector<uint32_t>* existing = RoundCountries();
    const std::vector<uint32_t>* guaranteed = RoundGuarantees();
    v = existing && guaranteed
            ? WarDesireAnswer(*country, i, WarWishQuestion{std::max(50.0f, warDesire + 40.0f), kingAsks},
                              *existing, *guaranteed, RoundOwnSide())
            : WarDesireWhenDeclarable(*country, i, existing, guaranteed, RoundOwnSide());
  }
  if (v > 50.0f && v > warDesire + 40.0f) {
    warTarget = i;
    warDesire = v;
  }
  if (!(v < 0.0f)) return;
  if (kingAsks) {
    king->RemoveCountryValue(i);
    if (warTarget == i) {
      warTarget = 0;
      warDesire = 0.0f;
    }
  }
}

// A null answer is remembered as well, so the cast is made once; the owner must therefore be the
// final one by the first call.
King* ForeignMinister::OwnerKing() {
  if (!ownerKingKnown) {
    ownerKing = dynamic_cast<King*>(GetOwner());
    ownerKingKnown = true;
  }
  return ownerKing;
}

void ForeignMinister::ConsiderLiberation() {
  if (country->IsAtWar() || (TheGlobals && TheGlobals->axis && !TheGlobals->axis->GetMembers().IsEmpty())) return;
  const AIPreferences* prefs = PrefsOf(*country);
  List<uint32_t> nations;
  // Only nations the preferences name are ever freed: without one, there is nothing to look for.
  if (prefs && !prefs->liberate.empty()) country->GetLiberatableNations(nations);
  for (const ListNode<uint32_t>* n = nations.GetHead(); n; n = n->next) {
    const uint32_t nation = n->value;
    if (n->deleted || !prefs || !Listed(prefs->liberate, nation) || nation >= static_cast<uint32_t>(kCountryCount))
      continue;
    const RevoltDefinition& record = RevoltDefinitions[nation];
    const auto capital = static_cast<uint32_t>(record.capital);
    if (country->HasNationalProvince(capital) || country->IsSameParentNation(nation)) continue;
    // The continue belongs to the loop over nations, so these government types skip the nation,
    // while the break only leaves the switch.
    switch (record.intrinsicGovType) {
      case 0: case 1: case 2: case 7: case 8: case 9: continue;
      default: break;
    }
    const Province* p = GetProvince(capital);
    // A chance of 15 in 100 per nation, or 1 in 100 for a capital in a special region. The loop
    // ends at the first success, so at most one nation is freed per tick.
    const int chance = p && p->IsSpecialRegion() ? 1 : 15;
    if (Rand() % 100 < chance) {
      country->PostLiberateVassal(nation, 0, 0, 0);
      break;
    }
  }
  if (!country->IsDemocratic()) return;
  const uint32_t own = static_cast<uint32_t>(GetCountryIndex());
  for (uint32_t x = 0; x < static_cast<uint32_t>(kCountryCount); ++x) {
    const Country* puppet = CountryAt(x);
    if (!puppet || puppet == country || puppet->GetMasterIndex() != own) continue;
    const Province* capital = puppet->GetCapitalProvince();
    if (country->money < static_cast<float>(country->relations.GetDiplomaticActionCost(kReleasePuppet, 0, puppet)) ||
        (capital && capital->IsSpecialRegion()))
      continue;
    // The score is used as a chance out of 300: 30 releases the puppet one time in ten, and 0 or
    // less never does. The sliders count from their middle value of 5. Each puppet gets its own
    // draw, so several may go in one tick.
    const float s = 0.1f * ValueOf(*country, x) - 20.0f + 0.5f * Protect(*country, x) + 0.5f * Befriend(*country, x) +
                    static_cast<float>(country->GetDomesticSlider(0) - 5) +
                    2.0f * static_cast<float>(country->GetDomesticSlider(2) - 5) -
                    static_cast<float>(country->GetDomesticSlider(5) - 5);
    // The release goes to the puppet itself, already agreed: no server weighs it.
    if (Rand() % 300 < static_cast<int>(std::lround(s)))
      PostEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, *puppet->GetTypedId(), kReleasePuppet,
                                            kDiplomaticAccepted, own, x, 0, kNullId));
  }
}

void ForeignMinister::RequestWar() {
  King* king = OwnerKing();
  Garrison* garrison = king ? king->GetGarrison() : nullptr;
  // A country at war keeps its garrison for the war it has.
  if (!garrison || country->IsAtWar()) return;
  // Takes the first country in the King's order that exists and that the garrison is secure
  // against, and declares one war at most per tick.
  for (const King::CountryValue& record : king->GetCountryValues())
    if (CountryAt(record.country) && garrison->IsSecureAgainst(record.country)) {
      SendPlainDiplomaticAction(*country, DIP_DECLARE_WAR, record.country);
      return;
    }
}

void ForeignMinister::SendBestIfWorth() {
  if (best.score > kSendThreshold && country->money >= best.cost) SendBest();
}

void ForeignMinister::SendBest() {
  // Noted before the target is looked up, so even an action that finds its target gone counts as
  // the last one for ScoreInfluence and ScoreTrade.
  lastTarget = best.target;
  lastAction = best.action;
  Country* target = CountryAt(best.target);
  if (!target) return;
  switch (best.action) {
    case kTrade:
      country->PostDiplomaticMessage(best.target, tradeOffer.ToTradeRecord(kTrade));
      break;
    case kBringToAlliance:
      // The alliance is looked at again when sending: if the own country has none by now, the
      // invitation goes out as an offer of a new alliance.
      SendPlainDiplomaticAction(*country, country->alliance ? DIP_BRING_TO_ALLIANCE : DIP_OFFER_ALLIANCE, best.target);
      break;
    default:
      // The action number is passed on unchanged as the diplomatic code, so an action that reaches
      // this case must have the same value in both sets.
      SendPlainDiplomaticAction(*country, static_cast<uint32_t>(best.action), best.target);
      break;
  }
}
