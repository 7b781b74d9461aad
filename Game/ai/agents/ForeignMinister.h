#pragma once
// The minister who conducts a computer-run country's diplomacy: every few days it funds and
// sends its spies, scores each diplomatic action it may take towards every other country and
// sends the best one, weighs peace with each enemy at war, keeps the King told of the country
// it most wants to fight and asks for war once the garrison holds. It also answers the peace
// and trade offers other countries make to its country. Every change goes out as the request
// a player's screens send; the servers judge it and the minister waits for no answer.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ai/agents/CAIMinister.h"
#include "core/GameDate.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/Deal.h"
#include "country/WarDesire.h"

class Area;
class CountryGroup;
class King;
class Peace;
class SpyPrefsData;
class War;

class ForeignMinister : public CAIMinister {
 public:
  // The diplomatic action ids it scores or sends.
  enum Action : int32_t {
    kOfferAlliance = 1,
    kBringToAlliance = 2,
    kJoinAlliance = 3,
    kLeaveAlliance = 4,
    kInfluence = 6,
    kAskAccess = 8,
    kGuarantee = 14,
    kAnnex = 15,
    kPuppet = 16,
    kDemandTerritory = 17,
    kTrade = 18,
    kCancelNonAggression = 20,
    kReleasePuppet = 25,
  };

  struct Candidate {
    int32_t action = 0;
    int32_t argument = 0;
    uint32_t target = 0;
    float score = 0.0f;
    float cost = 0.0f;
  };

  explicit ForeignMinister(CAIAgent* creator) : CAIMinister(creator) {}

  const char* GetName() const override { return "ForeignMinister"; }
  void Activate() override;
  void Deactivate() override;
  void NotifyTick(int param) override;

  // ---- Diplomacy (ForeignMinister.cpp)
  // The candidate replaces the best only when strictly better.
  void Consider(int32_t action, uint32_t target, float score) {
    if (score > best.score) Take(action, target, score);
  }
  // Consider's step once the score beats the best: only then is the cost read.
  void Take(int32_t action, uint32_t target, float score);
  // No country there, the own one, a diplomatic date to come, or one under 45 days old of a
  // country the computer does not run.
  bool IsSkipped(uint32_t target) const;
  // IsSkipped on the absolute day given.
  bool IsSkippedOn(uint32_t target, int32_t today) const;
  void DecideInPeace();
  void DecideInWar();
  // Its score towards the country; -1 when not possible.
  float Score(int32_t action, uint32_t target);
  void RebuildClaimList();
  // The countries whose military access would open land routes to the own areas.
  void CollectAccessCandidates(std::vector<uint32_t>& out) const;
  void ConsiderLiberation();
  // The first listed country the garrison is secure against gets the war request.
  void RequestWar();
  // The best candidate, when it scores above 50 and the country can pay it.
  void SendBestIfWorth();
  void SendBest();

  // ---- Peace and offers (ForeignMinisterPeace.cpp)
  // True when it sent an offer or found the enemy conquered.
  bool ConsiderPeace(uint32_t enemy);
  bool OfferPeaceWithDemands(uint32_t enemy, bool forOwnSide, bool forEnemySide, bool plain);
  bool OfferPeaceWithConcessions(uint32_t enemy, bool forOwnSide, bool forEnemySide);
  bool EvaluatePeaceOffer(uint32_t sender, const TypedId& offer);
  bool EvaluateDealOffer(uint32_t sender, const Deal& deal);

  // ---- Espionage (ForeignMinisterSpies.cpp)
  void RunEspionage();
  // Nothing goes out when it cannot be paid; a mission against the own alliance and founding
  // partisans are paid for and send nothing.
  void DoSpyAction(uint32_t action, uint32_t target, uint32_t sender);
  // Weighted by the entry; smear campaign when every weight is 0.
  static uint32_t ChooseSpyAction(const SpyPrefsData& entry);
  static int32_t LandDivisionsOf(const Country& c);

  // A round of decisions asks for the preferred enemy once per candidate and action: it is read
  // once per round, as nothing the round does before it sends an offer moves it.
  struct DecisionRound {
    explicit DecisionRound(ForeignMinister& minister);
    ~DecisionRound();
    DecisionRound(const DecisionRound&) = delete;
    DecisionRound& operator=(const DecisionRound&) = delete;
    ForeignMinister& owner;
  };
  uint32_t PreferredEnemy();
  // The round's preferred enemy once some score has asked for it; none before.
  uint32_t KnownEnemy() const { return inRound && roundEnemyKnown ? roundEnemy : ~0u; }
  // Whether the country takes part in a war of the game's list. Within a round the sides are
  // read once: nothing the round does before it sends an offer changes them.
  bool OnAWarSide(uint32_t index) {
    return inRound && roundWarSidesKnown && index < kWarSideCountries
               ? (roundWarSides[index / 64] >> index % 64) & 1
               : ReadWarSide(index);
  }
  bool ReadWarSide(uint32_t index);
  bool inRound = false;
  bool roundEnemyKnown = false;
  uint32_t roundEnemy = 0;
  bool roundWarSidesKnown = false;
  // One bit for each country of the table, in the minister's own lines.
  static constexpr uint32_t kWarSideCountries = 284;
  uint64_t roundWarSides[(kWarSideCountries + 63) / 64] = {};
  // The countries that exist, read once a round for the war wishes.
  const std::vector<uint32_t>* RoundCountries();
  bool roundCountriesKnown = false;
  std::vector<uint32_t> roundCountries;
  // Those of them the country guarantees, once a round: nothing the round does before it sends
  // an offer gives or ends a guarantee.
  const std::vector<uint32_t>* RoundGuarantees();
  bool roundGuaranteesKnown = false;
  std::vector<uint32_t> roundGuarantees;
  // Whether the country has a land division, once a round: without one every war wish ends
  // before it draws or reads its target.
  bool RoundHasLandDivisions();
  bool roundArmedKnown = false;
  bool roundArmed = false;
  // What the round's war wishes read of every country about the own one, filled by the first
  // wish that weighs the sides: nothing the round does before it sends an offer moves it.
  OwnWarSide* RoundOwnSide() { return inRound ? &roundOwnSide : nullptr; }
  OwnWarSide roundOwnSide;
  // Whether the country may declare war on the target unforced. Within a round the own country's
  // part of the answer is taken once: nothing the round does before it sends an offer moves the
  // government, the cabinet or the game's options.
  bool MayDeclareWarOn(uint32_t target);
  bool roundBarKnown = false;
  Country::DeclarationBar roundBar;
  // The own country's land divisions, once a round, for the alliances weighed in a war.
  int32_t RoundLandDivisionCount();
  bool roundDivisionsKnown = false;
  int32_t roundDivisions = 0;

  // What every score asks of the own country: read once a round, as nothing the round does
  // before it sends an offer changes the government, the preferences or the overlord.
  struct OwnFacts {
    uint32_t index = 0;
    uint32_t master = 0;
    int32_t ideology = 0;
    float neutrality = 0.0f;
    // InterventionPenalty at the two steps the scores use.
    float penalty20 = 0.0f;
    float penalty25 = 0.0f;
    bool democratic = false;
    bool major = false;
  };
  const OwnFacts& Own() { return inRound && ownKnown ? ownFacts : ReadOwnFacts(); }
  const OwnFacts& ReadOwnFacts();
  bool ownKnown = false;
  OwnFacts ownFacts;
  // What the scores of one candidate ask of it more than once: whether it shares the own
  // alliance and its ideology. Kept for the candidate the round weighs.
  struct CandidateFacts {
    uint32_t target = 0;
    int32_t ideology = 0;
    bool sameAlliance = false;
  };
  const CandidateFacts& About(uint32_t target) {
    return inRound && aboutKnown && aboutFacts.target == target ? aboutFacts : ReadCandidateFacts(target);
  }
  const CandidateFacts& ReadCandidateFacts(uint32_t target);
  bool aboutKnown = false;
  CandidateFacts aboutFacts;
  // The claim list is rebuilt on the tick's first territorial demand, which most ticks never
  // weigh; a list set from outside a tick is used as it is.
  bool claimListStale = false;
  // The access candidates, gathered on the round's first request for access: only a major
  // power asks in peace. A list set from outside a round is used as it is.
  const std::vector<uint32_t>& AccessList();
  bool accessListStale = false;
  // The land paths the access search found, kept while the border and neighbour epochs stand:
  // no province changed owner, controller, area or port, and the areas and their links are as
  // they were. Who controls each area on them is read afresh.
  struct AccessPath {
    const Area* from = nullptr;
    const Area* to = nullptr;
    bool found = false;
    std::vector<Area*> areas;
  };
  // The path FindAreaPath finds between the two areas over any owned land (the one rule the
  // paths are kept for); none without one.
  const std::vector<Area*>* AccessPathBetween(Area* from, Area* to) const;
  mutable std::vector<AccessPath> accessPaths;
  mutable bool accessPathsKept = false;
  mutable uint32_t accessPathsBorderEpoch = 0;
  mutable uint32_t accessPathsNeighbourEpoch = 0;

  Candidate best;
  uint32_t lastTarget = 0;
  int32_t lastAction = 0;
  uint32_t warTarget = 0;
  float warDesire = 0.0f;
  std::vector<uint32_t> claimList;
  Deal tradeOffer;
  std::vector<uint32_t> accessList;
  float lastOfferValue = 0.0f;
  uint32_t lastOfferTarget = 0;
  uint8_t lastOfferWasDemand = 0;
  float receivedOfferValue = 0.0f;
  uint32_t receivedOfferFrom = 0;
  uint8_t receivedOfferWasDemand = 0;
  int32_t lastDemandDay = 0;
  float spyMoney = 0.0f;
  float spyMoneySpent = 0.0f;

 private:
  // False when the war-time decision ended early.
  bool DecideFor(uint32_t target, bool atWar);
  // The steps every candidate of every round takes are taken into the decision (defined in
  // ForeignMinister.cpp alone): their calls' saving and restoring of registers was paid candidate
  // by candidate. The trade's offer, which few candidates reach, stays out of line.
  [[gnu::always_inline]] inline void AllianceStep(uint32_t target);
  [[gnu::always_inline]] inline void ConsiderWarWish(uint32_t target);
  float ScoreDemand(uint32_t target);
  float ScoreAlliance(uint32_t target);
  // ScoreAlliance's body, which the alliance step takes in.
  [[gnu::always_inline]] inline float WeighAlliance(uint32_t target);
  float ScorePuppet(uint32_t target) const;
  [[gnu::always_inline]] inline float ScoreInfluence(uint32_t target);
  float ScoreLeave(uint32_t target);
  float ScoreGuarantee(uint32_t target);
  float ScoreAccess(uint32_t target);
  [[gnu::always_inline]] inline float ScoreTrade(uint32_t target);
  // ScoreTrade past its first draw, for a gift between master and puppet or an ally.
  [[gnu::noinline]] float ScoreTradeOffer(uint32_t target, float s);
  // The weight the wars give an alliance with a candidate on a war side; false when an
  // enemy of it is allied to the own country or was at war with it within 60 months.
  [[gnu::noinline]] bool WarSidesWeight(uint32_t target, float& w);
  // The distance between the ideologies of the own country and the candidate.
  float IdeologyGap(uint32_t target) {
    return static_cast<float>(std::abs(Own().ideology - About(target).ideology));
  }
  // The offer of the war with the enemy, its war score as asked; none without that war.
  std::unique_ptr<Peace> DraftPeace(uint32_t enemy, bool forOwnSide, bool forEnemySide, bool demand, War*& war,
                                    int32_t& ws);
  // The provinces that change hands within the budget, best ranked first.
  void AddPeaceProvinces(Peace& offer, War& war, uint32_t enemy, bool concession, int32_t budget);
  void HomeDefence();
  // The owner as the King; the owner never changes, so it is looked up once.
  King* OwnerKing();

  King* ownerKing = nullptr;
  bool ownerKingKnown = false;
};

// The absolute day number of a date: day + 30 x (month + 12 x year).
int32_t AbsoluteDay(const GameDate& date);

namespace foreign_minister {
// The country of a table index; none outside the table.
Country* CountryAt(uint32_t index);
// The authority's generator, which every decision draws from.
int Rand();
}  // namespace foreign_minister
