/*
 * Turns one column of a technology list into average and min / max texts per tree and puts them in
 * the first two sub-items of each lvResearch row. Earlier summaries first move two columns to the
 * right, and columnTitles has to move with them. A source row finds its tree through its image
 * index, counted from kFirstTreeImage.
 */
#include "forms/AvgResearchViewer.h"

#include <algorithm>
#include <cstdint>

#include "NumberText.h"
#include "forms/PeopleViewer.h"

namespace forms {

namespace {
const char* const kTreeCaptions[TAvgResearchViewer::kTrees] = {
    "Infantry",       "Armor / Artillery", "Aircraft",      "Navy",           "Industry",
    "Secret Weapons", "Land doctrines",    "Air doctrines", "Naval doctrines"};

std::string CellOf(const TListItem* item, int column) {
  if (column == 0) return item->Caption;
  const size_t k = static_cast<size_t>(column - 1);
  return column > 0 && k < item->SubItems.size() ? item->SubItems[k] : std::string();
}
}  // namespace

TAvgResearchViewer::TAvgResearchViewer() { columnTitles[0] = "Tech tree"; }

void TAvgResearchViewer::AddTreeRow(TLvUpdater& lv, const char* caption, int image) {
  TListItem* item = lv.Add(caption, nullptr);
  if (item) item->ImageIndex = image;
  for (int c = 1; c < kColumns; ++c) lv.AddColumn(0, 0, true, false);
}

void TAvgResearchViewer::AddResearchColumn(const std::string& title, const TListView* source, int column) {
  if (!source) return;
  TLvUpdater lv(&lvResearch, false, false, lvResearch.Count() > 0);
  if (lvResearch.Count() == 0)
    for (int r = 0; r < kTrees; ++r) AddTreeRow(lv, kTreeCaptions[r], kFirstTreeImage + r);
  for (int r = 0; r < lvResearch.Count(); ++r) {
    TListItem* item = lvResearch.Item(r);
    std::vector<std::string>& sub = item->SubItems;
    sub.resize(kColumns - 1);
    // Runs from the right so that each text is moved before its place is overwritten: 3 goes to 5,
    // 2 to 4, 1 to 3 and 0 to 2. The oldest pair drops out.
    for (size_t n = sub.size() - 1; n >= 2; --n) sub[n] = sub[n - 2];
    sub[0].clear();
  }
  for (int c = kColumns - 1; c >= 3; --c) columnTitles[static_cast<size_t>(c)] = columnTitles[static_cast<size_t>(c - 2)];
  columnTitles[1] = title;
  columnTitles[2] = "min / max";

  // Sums in 64 bits: a whole list of large values cannot overflow them.
  int64_t count[kTrees] = {}, sum[kTrees] = {};
  int minimum[kTrees] = {}, maximum[kTrees] = {};
  for (int i = 0; i < source->Count(); ++i) {
    const TListItem* row = source->Item(i);
    const int tree = row->ImageIndex - kFirstTreeImage;
    if (tree < 0 || tree >= kTrees) continue;
    int value = 0;
    // An unreadable cell counts as 0 and stays in the average and the minimum; it isn't skipped.
    if (!TPeopleViewer::ReadInt(CellOf(row, column), value)) value = 0;
    if (count[tree] == 0 || value < minimum[tree]) minimum[tree] = value;
    if (count[tree] == 0 || value > maximum[tree]) maximum[tree] = value;
    sum[tree] += value;
    ++count[tree];
  }
  for (int r = 0; r < kTrees && r < lvResearch.Count(); ++r) {
    TListItem* item = lvResearch.Item(r);
    if (count[r] == 0) {
      item->SubItems[0] = item->SubItems[1] = "N/A";
      continue;
    }
    // Works in hundredths, and half the count rounds to the nearest: values 3, 4 and 4 give (1100
    // + 1) / 3 = 367. The clamp below keeps the narrowing to 32 bits in range.
    const int64_t average = (sum[r] * 100 + count[r] / 2) / count[r];
    item->SubItems[0] = FormatFixedPoint(static_cast<int32_t>(std::clamp<int64_t>(average, INT32_MIN, INT32_MAX)), 2,
                                         true, false, false);
    item->SubItems[1] = std::to_string(minimum[r]) + " / " + std::to_string(maximum[r]);
  }
}

}  // namespace forms
