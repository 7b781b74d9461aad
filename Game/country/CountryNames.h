#pragma once
// Lists of country names as running text ("A, B and C"), as the game's messages name the
// members of a side or an alliance.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/List.h"

// The names of the listed countries, leaving out the two excepted ones and countries no
// longer in play; the last two are joined by the text of "INVAND". held (when given) is set
// when the list holds either excepted country.
std::string JoinCountryNames(const List<uint32_t>& countries, uint32_t exceptA, uint32_t exceptB,
                             bool* held = nullptr);

// The same appended to out, never writing more than outSize bytes, terminator included.
// True when the list holds either excepted country.
bool JoinCountryNames(char* out, size_t outSize, const List<uint32_t>& countries, uint32_t exceptA,
                      uint32_t exceptB);
