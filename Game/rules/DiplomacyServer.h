#pragma once
// The diplomacy server (2,9): on the authority it judges every diplomatic request of a
// player or a computer opponent (messages, access, guarantees, annexation, alliances, wars,
// peace, liberation) and answers it with the executing event, run at once on every machine;
// the countries' handlers of the answers make the change. A request that fails its test is
// dropped without an answer. It keeps the trade proposals it relayed until they are
// answered or expire: an acceptance is carried out only for the goods proposed. A request of
// another machine's player is carried out only when the sender's own test passes here as well
// (RequestSenders.h), and an answer of his only to an offer that stands.
#include <cstdint>
#include <vector>

#include "core/GameDate.h"
#include "core/Identity.h"
#include "rules/TradeRecord.h"

class CKQEvent;
class Country;

class DiplomacyServer : public FixedIdObject {
 public:
  // Always 0; nothing happens off the authority.
  int HandleEvent(CKQEvent* event) override;

  // A trade proposal on its way to the addressed country, until answered or past its date.
  struct RelayedTrade {
    uint32_t proposer = 0;
    uint32_t addressed = 0;
    TradeRecord goods;
    GameDate expires;
  };
  static constexpr int kRelayedTradeDays = 60;
  static constexpr size_t kMaxRelayedTrades = 512;
  std::vector<RelayedTrade> relayedTrades;

  // An offer relayed to the country it was made to, standing until that country answers it.
  // The kind is the diplomatic action of a message (11, 17, 19) or the type of the request
  // that made the offer (military access, annexation, an invitation into an alliance, a
  // request to join one). A newer offer of the kind between the two replaces the older.
  struct StandingOffer {
    uint16_t kind = 0;
    uint32_t from = 0;
    uint32_t to = 0;
  };
  static constexpr size_t kMaxStandingOffers = 512;
  std::vector<StandingOffer> standingOffers;
  void NoteOffer(uint16_t kind, uint32_t from, uint32_t to);
  // True, and the offer answered, when it stands.
  bool TakeOffer(uint16_t kind, uint32_t from, uint32_t to);

  // A send date queued for the sender towards the target and not carried out yet: the week
  // another machine's request must wait has begun all the same.
  struct QueuedWait {
    uint32_t sender = 0;
    uint32_t target = 0;
    GameDate until;
  };
  static constexpr size_t kMaxQueuedWaits = 1024;
  std::vector<QueuedWait> queuedWaits;
  // Queues the send date of the sender towards the target, a week from today.
  void QueueSendDate(uint32_t sender, uint32_t target);
  bool IsWaiting(uint32_t sender, uint32_t target) const;

  // False for an answer that matches no proposal relayed.
  bool TakeRelayedTrade(const DiplomaticPayload& d);
};

// The chance in per cent that the target heeds the sender's influence, before the draw; the
// modulus of the answer drawn on success (5, or 2 for a target of a far ideology).
float GetInfluenceChance(const Country& sender, const Country& target, int32_t* modulus);
