#pragma once
// The computer's network name, for the default player name.
#include <cstddef>

// Writes the name, cut to the buffer and always ended; false (buffer left empty) when the
// system has none.
bool GetComputerName(char* out, size_t size);
