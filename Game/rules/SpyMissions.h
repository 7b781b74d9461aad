#pragma once
// A spy mission as its sender composes it: the rolls and the request events to the espionage
// server (2,10), in posting order. The rolls come from the generator the caller gives: a
// player's machine uses its own cosmetic one, never the game's shared sequence, so the machines
// keep drawing alike; the host rolls a client's mission again itself (EspionageServer).
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Minister.h"
#include "events/CKQEvent.h"

class Country;
namespace platform {
class RandomGenerator;
}

// The listed chance of the action plus the actor's spies in the target times the chance per
// spy, the product in single precision.
float SpyMissionTotal(uint32_t action, const Country& actor, uint32_t target);
// The total truncated toward zero; may lie outside 0..100.
int32_t GetSpyMissionChance(const Country& actor, uint32_t action, uint32_t target);

// The events of the action against the subject: target, actor, success, second roll and
// variant; 446 carries the area, 455 the cabinet position. The subject need not be in play.
std::vector<std::unique_ptr<CKQEvent>> ComposeSpyMission(int32_t action, const Country& actor, uint32_t subject,
                                                         uint32_t area, uint32_t minister,
                                                         platform::RandomGenerator& random);
