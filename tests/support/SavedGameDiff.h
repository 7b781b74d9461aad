#pragma once
// Where two saved games part: saved games are megabytes, so a test shows the place and its
// neighbourhood rather than a full diff.
#include <algorithm>
#include <cstddef>
#include <string>

namespace qortest {

// The line where the two texts part, with its neighbour; empty when they are the same.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return {};
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at);
  const size_t line = static_cast<size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1;
  return "line " + std::to_string(line) + ": [" + a.substr(from, 160) + "] vs [" + b.substr(from, 160) + "]";
}

}  // namespace qortest
