#pragma once
// Hints that ask for memory ahead of its use, for walks that would otherwise wait on a cache
// miss item after item. They read nothing and decide nothing.
#include <cstddef>
#include <cstdint>

// A helper made of hints alone looks free of effects to the compiler, which may then drop the
// calls it has not inlined: the helpers pass a line through this empty statement, which the
// compiler must keep. It emits nothing.
inline void KeepHint(const void* line) { asm volatile("" : : "r"(line)); }

// Asks for the line holding the address (to write it, when write).
inline void AskForLine(const void* line, bool write = false) {
  if (write)
    __builtin_prefetch(line, 1);
  else
    __builtin_prefetch(line);
  KeepHint(line);
}

// Asks for every line of the bytes [first, first + size).
inline void AskForLines(const void* first, size_t size) {
  constexpr uintptr_t kLine = 64;
  const auto from = reinterpret_cast<uintptr_t>(first);
  for (uintptr_t at = from & ~(kLine - 1); at < from + size; at += kLine)
    AskForLine(reinterpret_cast<const void*>(at));
}
