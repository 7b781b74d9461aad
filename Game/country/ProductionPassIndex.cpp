#include "country/ProductionPassIndex.h"

#include <algorithm>

#include "core/Prefetch.h"
#include "rules/Development.h"

BuildKind KindOf(const Development& order) {
  if (order.IsDivisionDevelopment()) return BuildKind::kDivision;
  if (order.IsBrigadeDevelopment()) return BuildKind::kBrigade;
  if (order.IsProvinceDevelopment()) return BuildKind::kBuilding;
  if (order.IsConvoyDevelopment()) return BuildKind::kConvoy;
  return BuildKind::kNone;
}

bool ProductionPassIndex::Prefetch() const {
  if (valid_ && entries_.empty()) return false;
  // The first few entries; a longer list's later ones follow as the pass walks it.
  AskForLines(entries_.data(), std::min(entries_.size(), kPrefetchedEntries) * sizeof(Entry));
  // Orders no longer listed are only asked for, never read.
  for (uint8_t i = 0; i < readCount_; ++i) AskForLine(&read_[i]->type);
  return true;
}

std::vector<ProductionPassIndex::Entry>& ProductionPassIndex::Of(const List<Development*>& orders) {
  if (valid_ && version_ == orders.GetVersion()) return entries_;
  entries_.clear();
  readCount_ = 0;
  for (const ListNode<Development*>* n = orders.GetHead(); n; n = n->next)
    if (Development* d = n->deleted ? nullptr : n->value) {
      const BuildKind kind = KindOf(*d);
      entries_.push_back({d, kind, d->type, d->model});
      if (kind != BuildKind::kBuilding && kind != BuildKind::kConvoy && readCount_ < kReadOrders)
        read_[readCount_++] = d;
    }
  version_ = orders.GetVersion();
  valid_ = true;
  return entries_;
}
