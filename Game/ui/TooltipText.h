#pragma once
// Text helpers of the interface's tooltips.
#include <cstddef>
#include <cstdint>
#include <string>

// A compact number: in full up to 99,999, above in thousands (rounded half up) with the
// thousand sign. Negative values always print in full.
std::string FormatThousands(int32_t value);
// Copies the text into a fixed buffer; a text too long is cut at its last line end that fits.
void StoreTooltipText(char* buffer, size_t size, const std::string& text);
