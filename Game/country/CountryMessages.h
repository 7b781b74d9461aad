#pragma once
// What the countries tell the local player (through the local player's side,
// world/LocalPlayerSide.h), and where the player's session slot is (kept above the model,
// which installs it at start-up).
#include <cstdint>
#include <string>
#include <vector>

// A game message of a type, for a country, with its text argument and the province where
// it is placed (name and id). Nothing happens without the local player's side.
void NotifyPlayer(int32_t type, uint32_t country, const char* text, const char* provinceName, uint32_t province);

// A game message with all its text arguments, placed at the province (by its id; 0 for
// none). Nothing happens without the local player's side.
void NotifyPlayerTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts, uint32_t province);

// The message type that shows the text key; -1 when none does.
int32_t MessageTypeOfKey(const char* key);

// Of the network session's player slots in order, the first that holds the country: 1 when
// it is this machine's own, 0 when another's, -1 when none holds it.
using PlayerSlotLookup = int32_t (*)(uint32_t country);
void InstallPlayerSlotLookup(PlayerSlotLookup lookup);

// A country's change of tag moves the network session's player slots from the old index to
// the new one. Nothing happens without a hook.
using TagChangeHook = void (*)(uint32_t oldIndex, uint32_t newIndex);
void InstallTagChangeHook(TagChangeHook hook);
