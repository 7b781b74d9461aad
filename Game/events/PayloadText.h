#pragma once
// Text fields of fixed width in payload records. A text that fills its field has no
// terminating zero, so reads are always bounded by the field.
#include <cstddef>
#include <cstring>
#include <string_view>

// The text of a field, up to its first zero or its full width.
template <size_t N>
std::string_view BoundedText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// Copies at most N characters and zero-fills the rest; a text of N or more fills the field
// without a terminator.
template <size_t N>
void StoreBoundedText(char (&field)[N], const char* text) {
  const size_t n = text ? strnlen(text, N) : 0;
  std::memcpy(field, text ? text : "", n);
  std::memset(field + n, 0, N - n);
}

// Copies at most N - 1 characters and always leaves a terminating zero.
template <size_t N>
void StoreTerminatedText(char (&field)[N], const char* text) {
  static_assert(N > 0);
  const size_t n = text ? strnlen(text, N - 1) : 0;
  std::memcpy(field, text ? text : "", n);
  std::memset(field + n, 0, N - n);
}
