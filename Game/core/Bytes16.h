#pragma once
// Sixteen bytes as one vector, and the bits of a comparison over them: the script reader and
// the script writer scan and copy token texts sixteen bytes at a time.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

typedef unsigned char Bytes16 __attribute__((vector_size(16)));
typedef signed char Mask16 __attribute__((vector_size(16)));

// One bit per byte of sixteen: bit i set where byte i of the comparison's result is set.
inline uint32_t ByteMask(Mask16 m) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_epi8(__builtin_bit_cast(__m128i, m)));
#else
  uint32_t r = 0;
  for (int i = 0; i < 16; ++i) r |= static_cast<uint32_t>(m[i] < 0) << i;
  return r;
#endif
}
