/*
 * Keeps rows behind unique_ptr, so the addresses used for the selection, the visible row and
 * callers stay valid through insertions and sorts; changes inside an update are announced once, by
 * the outermost EndUpdate.
 */
#include "forms/ListView.h"

#include <algorithm>

namespace forms {

TListItem* TListView::Item(int i) const {
  return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr;
}

TListItem* TListView::Add() { return Insert(Count()); }

TListItem* TListView::Insert(int index) {
  index = std::clamp(index, 0, Count());
  auto it = items_.insert(items_.begin() + index, std::make_unique<TListItem>());
  Changed();
  return it->get();
}

void TListView::Delete(TListItem* item) {
  const auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
  if (it == items_.end()) return;
  if (selected_ == item) selected_ = nullptr;
  if (visible_ == item) visible_ = nullptr;
  items_.erase(it);
  Changed();
}

void TListView::Clear() {
  items_.clear();
  selected_ = nullptr;
  visible_ = nullptr;
  Changed();
}

void TListView::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, so the count cannot go below zero.
  if (updates_ > 0 && --updates_ == 0) Changed();
}

void TListView::Select(TListItem* item) {
  selected_ = item;
  Changed();
}

// Without OnCompare the order stays as it is. Tag is not touched; ToggleColumnSort sets it after
// sorting.
void TListView::CustomSort(int sortCode) {
  if (!OnCompare) return;
  std::stable_sort(items_.begin(), items_.end(), [&](const auto& a, const auto& b) {
    return OnCompare(a.get(), b.get(), sortCode) < 0;
  });
  Changed();
}

void TListView::Changed() {
  if (updates_ == 0 && OnChanged) OnChanged();
}

}  // namespace forms
