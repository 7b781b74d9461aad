/*
 * Turns a list of country indices into a phrase for messages. The string version does the work;
 * the buffer version appends its result after the text already there. Both report whether an
 * excepted country was in the list.
 */
#include "country/CountryNames.h"

#include <algorithm>
#include <cstring>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"

std::string JoinCountryNames(const List<uint32_t>& countries, uint32_t exceptA, uint32_t exceptB, bool* held) {
  if (held) *held = countries.Contains(exceptA) || countries.Contains(exceptB);
  auto named = [&](uint32_t index) {
    return index != exceptA && index != exceptB && GetCountryByIndex(static_cast<int32_t>(index)) != nullptr;
  };
  // Only the names that will be written count, so the last one never gets a separator.
  int32_t remaining = 0;
  for (auto* n = countries.GetHead(); n; n = n->next)
    if (!n->deleted && named(n->value)) ++remaining;
  std::string text;
  for (auto* n = countries.GetHead(); n; n = n->next) {
    if (n->deleted || !named(n->value)) continue;
    --remaining;
    text += GetCountryName(n->value);
    // The count already excludes the name just written: with three names, a comma follows the
    // first, the joining word the second and nothing the last.
    if (remaining > 1)
      text += ", ";
    else if (remaining == 1)
      text += GetText("INVAND");
  }
  return text;
}

bool JoinCountryNames(char* out, size_t outSize, const List<uint32_t>& countries, uint32_t exceptA,
                      uint32_t exceptB) {
  if (!out || outSize == 0) return false;
  size_t length = strnlen(out, outSize);
  if (length == outSize) {  // not terminated: the buffer is full
    out[outSize - 1] = '\0';
    length = outSize - 1;
  }
  bool held = false;
  const std::string names = JoinCountryNames(countries, exceptA, exceptB, &held);
  // Names that don't fit are cut off, with one byte kept for the terminator.
  const size_t n = std::min(names.size(), outSize - 1 - length);
  std::memcpy(out + length, names.data(), n);
  out[length + n] = '\0';
  return held;
}
