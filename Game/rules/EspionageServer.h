#pragma once
// The espionage server (2,10): on the authority each spy mission (types 443 to 456 but 453)
// becomes the executing event of the acting country, run at once on every machine, and all
// but 456 queue the target a notice (453) dated eight days on. The sending machine rolls a
// mission's success and discovery; for a mission another machine sent, the host rolls them
// again itself, so that only its roll counts.
#include <cstdint>

#include "core/Identity.h"

class CKQEvent;
class Country;
namespace platform {
class RandomGenerator;
}

class EspionageServer : public FixedIdObject {
 public:
  // Always 0; nothing happens off the authority.
  int HandleEvent(CKQEvent* event) override;
};

// A mission's two rolls: success, and the second roll (1: the spy stays undetected).
struct SpyRoll {
  uint8_t success = 0;
  uint8_t secondRoll = 0;
};

// The espionage action (0..14) a mission event (443..456) carries out.
uint32_t SpyActionOfMission(uint16_t type);
// The console's accept-all switch, which makes every mission succeed in a game of one player.
bool IsSpyAcceptAll();
// A roll of an action against the target from the given generator: the action's chance plus
// the actor's spies in the target times the chance per spy, above a roll of 0..99 (strictly;
// accept-all makes it succeed); the second roll 1 with a chance of 4 in 10.
SpyRoll DrawSpyRoll(uint32_t action, const Country& actor, uint32_t target, platform::RandomGenerator& random);
// A counter-espionage hunt's draw r: the action's chance alone above r mod 100.
bool HuntSucceeds(const Country& actor, int r);
// One draw of a counter-espionage hunt at home.
SpyRoll DrawHuntRoll(const Country& actor, platform::RandomGenerator& random);
