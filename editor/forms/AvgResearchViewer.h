#pragma once
// The average research viewer: per technology tree the average, minimum and maximum of one
// column of a rated technology list; the three newest summaries stand side by side.
#include <array>
#include <string>

#include "forms/ListHelpers.h"

namespace forms {

class TAvgResearchViewer : public TForm {
 public:
  static constexpr int kTrees = 9;
  static constexpr int kColumns = 7;
  static constexpr int kFirstTreeImage = 34;

  TAvgResearchViewer();

  // Adds a summary of column (0 the caption, k the sub-item k - 1) of source; nothing for
  // a null source.
  void AddResearchColumn(const std::string& title, const TListView* source, int column);
  static void AddTreeRow(TLvUpdater& lv, const char* caption, int image);

  TListView lvResearch;
  std::array<std::string, kColumns> columnTitles{};
};

}  // namespace forms
