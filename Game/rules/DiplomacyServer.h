#pragma once
// The diplomacy server (2,9): on the authority it judges every diplomatic request of a
// player or a computer opponent (messages, access, guarantees, annexation, alliances, wars,
// peace, liberation) and answers it with the executing event, run at once on every machine;
// the countries' handlers of the answers make the change. A request that fails its test is
// dropped without an answer. It keeps the trade proposals it relayed until they are
// answered or expire: an acceptance is carried out only for the goods proposed.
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

 private:
  // False for an answer that matches no proposal relayed: an acceptance of that kind is
  // dropped.
  bool TakeRelayedTrade(const DiplomaticPayload& d);
};

// The chance in per cent that the target heeds the sender's influence, before the draw; the
// modulus of the answer drawn on success (5, or 2 for a target of a far ideology).
float GetInfluenceChance(const Country& sender, const Country& target, int32_t* modulus);
