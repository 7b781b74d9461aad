#pragma once
// The leader panel: its card, rule, book and sort pictures in flat colours of their own, its
// texts, and German land leaders of every rank for its list.
#include <string>
#include <utility>
#include <vector>

#include "Bitmap.h"
#include "DataFolder.h"

namespace sample {

// The colours the tests look for on the panel.
inline constexpr Rgb kLeaderCardColour{92, 74, 120};
inline constexpr Rgb kLeaderBookColour{130, 60, 40};

// The German land leaders the sample adds, one per rank 0..3; the first holds a trait.
struct SampleLeader {
  const char* name;
  int rank;
  int skill;
  unsigned traits;
};
inline constexpr SampleLeader kGermanFieldLeaders[] = {
    {"Gen. Ostrik Valdane", 0, 3, 1u << 7},
    {"Gen. Berrin Holtmar", 1, 4, 0},
    {"Gen. Casmir Ledeborn", 2, 2, 0},
    {"Gen. Dalvin Aschenmoor", 3, 5, 0},
};

void WriteLeaderPanelPictures(DataFolder& out);
void WriteGermanFieldLeaders(DataFolder& out);
std::vector<std::pair<std::string, std::string>> LeaderPanelTexts();

}  // namespace sample
