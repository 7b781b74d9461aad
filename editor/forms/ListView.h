#pragma once
// What the forms need of a report-style list view, kept in memory: items with sub-items and
// Data, one selection, the sort code in Tag and a custom sort. The Qt list mirrors it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace forms {

struct TListItem {
  std::string Caption;
  std::vector<std::string> SubItems;
  vcl::TObject* Data = nullptr;
  int ImageIndex = -1;
  // The image of each sub-item's cell; -1 or a missing entry for none.
  std::vector<int> SubItemImages;
  bool Checked = false;  // the row's check box, in lists that have them
  int SubItemImage(size_t i) const { return i < SubItemImages.size() ? SubItemImages[i] : -1; }
  void SetSubItemImage(size_t i, int image) {
    if (SubItemImages.size() <= i) SubItemImages.resize(i + 1, -1);
    SubItemImages[i] = image;
  }
};

class TListView {
 public:
  using CompareFn = std::function<int(const TListItem* a, const TListItem* b, int sortCode)>;

  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int i) const;  // null outside the list
  TListItem* Add();
  TListItem* Insert(int index);
  // Frees the item; a selection on it is dropped.
  void Delete(TListItem* item);
  void Clear();
  void BeginUpdate() { ++updates_; }
  void EndUpdate();
  bool Updating() const { return updates_ > 0; }

  TListItem* Selected() const { return selected_; }
  void Select(TListItem* item);
  void MakeVisible(TListItem* item) { visible_ = item; }
  TListItem* VisibleItem() const { return visible_; }

  // A stable merge: the mixed number-and-text rule is no strict order.
  void CustomSort(int sortCode);

  int Tag = 0;
  CompareFn OnCompare;
  // Called when the list changed outside an update; the Qt list repaints from it.
  std::function<void()> OnChanged;

 private:
  void Changed();
  std::vector<std::unique_ptr<TListItem>> items_;
  TListItem* selected_ = nullptr;
  TListItem* visible_ = nullptr;
  int updates_ = 0;
};

}  // namespace forms
