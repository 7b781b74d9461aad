#include <cstdio>
#include <exception>

#include "World.h"

// Writes only the world's files, for working on the geography on its own.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sampleworld <data folder>\n");
    return 2;
  }
  try {
    WriteWorld(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sampleworld: %s\n", e.what());
    return 1;
  }
  return 0;
}
