#pragma once
// The surnames random leaders are given, by name list; a country draws from the list its
// tag record names.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kRandomLeaderNameLists = 284;

// The lists by name-list index; empty until LoadRandomLeaderNames, kept until the end.
extern std::vector<std::string> RandomLeaderNames[kRandomLeaderNameLists];

// Reads db\randomleaders.csv: a tag and a name a line. An unknown tag files the name under
// list 0; fields longer than a name are cut.
void LoadRandomLeaderNames();
// The entry r mod the list's length of the country's list (a fresh random number for r
// 0); the country's own name when its list is empty.
std::string GetRandomLeaderName(uint32_t countryIndex, uint32_t r);
