#pragma once
// The console's command words: the session commands (ConsoleCommands.cpp) and the game
// commands of a single-player game (ConsoleGameCommands.cpp).
#include <cstdint>

class ConsoleWindow;
class Country;

namespace console {

// The longest word a pattern reads: the input line holds at most 100 characters.
inline constexpr int kWordSize = 128;

// Runs the line when its first word is a game command: false when it is none.
bool RunGameCommand(ConsoleWindow& console, const char* word, const char* line);

// The existing country whose tag equals the text without regard to case, first by index.
Country* FindCountryByTagText(const char* tag);

// The branch of `event`: the event fires for the country at once, its traces echoed.
void FireEventFor(ConsoleWindow& console, uint32_t eventId, int32_t countryIndex);
// The branch of `tech`: the country is handed the technology on every machine.
void GiveTechnology(ConsoleWindow& console, uint32_t techId, int32_t countryIndex);

// A file name for load, save and ai: one name in its folder, no separators, no "..".
bool IsPlainFileName(const char* name);

}  // namespace console
