#pragma once
// The translation of one SDL event into window messages; used by the message pump and
// by tests, the only places besides the platform layer that see SDL's types.
#include <SDL.h>

#include "platform/WindowMessage.h"

namespace platform {

// At most this many messages come from one event (a typed text of SDL's 32-byte buffer).
inline constexpr int kMaxMessagesPerEvent = 32;

// Fills out with the messages of the event; returns how many (0 for events the game
// does not take).
int TranslateSdlEvent(const SDL_Event& event, WindowMessage out[kMaxMessagesPerEvent]);

// Mouse events carry window positions; the open window turns them into picture positions
// with this (it installs itself; null leaves positions as they are).
void SetWindowPointMapper(void (*mapper)(int& x, int& y));

// The virtual key of an SDL key, 0 when the game knows none.
uint32_t VirtualKeyOf(const SDL_Keysym& key);

}  // namespace platform
