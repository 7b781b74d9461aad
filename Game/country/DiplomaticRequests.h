#pragma once
// A diplomatic action that needs nothing composed (no deal, offer or unit) sent for a country
// towards another, as the diplomacy panel and the computer opponent both send it.
#include <cstdint>

class Country;

// False when nothing was sent: a war the rules refuse now, an invitation without an alliance
// of the sender's that may take the target, a request to join a target without an alliance
// that the sender's policy allows.
bool SendPlainDiplomaticAction(Country& sender, uint32_t action, uint32_t target);
