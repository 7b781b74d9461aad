#pragma once
// The diplomacy server (2,9): on the authority it judges every diplomatic request of a
// player or a computer opponent (messages, access, guarantees, annexation, alliances, wars,
// peace, liberation) and answers it with the executing event, run at once on every machine;
// the countries' handlers of the answers make the change. A request that fails its test is
// dropped without an answer. It keeps no state.
#include <cstdint>

#include "core/Identity.h"

class CKQEvent;
class Country;

class DiplomacyServer : public FixedIdObject {
 public:
  // Always 0; nothing happens off the authority.
  int HandleEvent(CKQEvent* event) override;
};

// The chance in per cent that the target heeds the sender's influence, before the draw; the
// modulus of the answer drawn on success (5, or 2 for a target of a far ideology).
float GetInfluenceChance(const Country& sender, const Country& target, int32_t* modulus);
