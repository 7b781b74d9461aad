#pragma once
// A fingerprint of each record of the game state that every machine of a game holds alike:
// each province, each unit and each country (without its units), the global data, every
// province's weather and the scripted events' history, written as a saved game writes them
// and hashed one by one, so that two machines' lists show the first record where they part.
#include <cstdint>
#include <string>
#include <vector>

struct StateRecord {
  std::string name;  // "province 17", "unit 4712.33", "country GER"
  uint32_t hash = 0;
  std::string text;  // as written, runtime ids and all: what a comparison shows where they part
};

// Provinces by id, then units by id, then countries by index, then "global data", "weather"
// and "event history". Empty when the scratch file
// (records.tmp in the data folder) cannot be written.
std::vector<StateRecord> StateRecordChecksums();
