#pragma once
// A player's or the computer's change of a convoy, as a request to the game server receiver:
// queued there on the machine with authority, sent to the host from a client.
#include <cstdint>

#include "core/TypedId.h"

class ConvoyEvent;

// The request (ships added or taken, a cargo switched, the convoy cancelled) with its value.
ConvoyEvent* MakeConvoyRequest(uint16_t type, const TypedId& convoy, int32_t value);
void PostConvoyRequest(uint16_t type, const TypedId& convoy, int32_t value);
