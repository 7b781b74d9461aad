#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The language texts of the 1936 scenario: its name and the majors' descriptions.
std::vector<std::pair<std::string, std::string>> Scenario1936Texts();

// The 1936 scenario on the sample world, made of the game's own objects and written by their
// own writers: scenarios\1936.kqg with its includes (scenarios\1936\), Tutorial\Chapter1, the
// saved game "scenarios\save games\1936 sample.kqg" (the scenario read back and saved by the
// game) and db\country.csv for every tag in play. Needs the world's files, the palettes and
// the language files already written. Throws std::runtime_error naming the owner table's line
// on an area without owner, an unknown tag, area or region, or a point in no land province.
void WriteScenario1936(DataFolder& out);

// Loads scenarios\1936.kqg in the editor's model and saves it unedited as the editor's Save
// button does, so that the editor's first save of the sample changes no byte. Needs the whole
// data folder the editor loads: runs last.
void LayOutScenario1936(DataFolder& out);

}  // namespace sample
