#pragma once
// The computer's preference file a country reads in a year: its own of that year or of one of
// the nine before, the latest first, else its plain one; empty when it has neither (the game
// then reads a default). `exists` answers whether the ai folder holds a file of that name.
#include <string>

template <class Exists>
std::string PreferenceFileFor(const std::string& tag, int year, Exists exists) {
  for (int k = 0; k < 10; ++k) {
    const std::string name = tag + "_" + std::to_string(year - k) + ".ai";
    if (exists(name)) return name;
  }
  const std::string plain = tag + ".ai";
  return exists(plain) ? plain : std::string();
}
