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
  // The first few entries the pass walks; a longer list's later ones follow as it walks them.
  const std::vector<Entry>& walked = settledWriter_ != 0 ? readEntries_ : entries_;
  AskForLines(walked.data(), std::min(walked.size(), kPrefetchedEntries) * sizeof(Entry));
  // Orders no longer listed are only asked for, never read.
  for (uint8_t i = 0; i < readCount_; ++i) AskForLine(&read_[i]->type);
  return true;
}

void ProductionPassIndex::Forget(const Development* order) {
  if (!order) return;
  const auto kept = std::remove(read_, read_ + readCount_, order);
  readCount_ = static_cast<uint8_t>(kept - read_);
  auto holds = [order](const Entry& e) { return e.order == order; };
  if (std::any_of(entries_.begin(), entries_.end(), holds)) {
    // Whatever the list says now, no entry may name a freed order.
    std::erase_if(entries_, holds);
    std::erase_if(readEntries_, holds);
    valid_ = false;
  }
}

std::vector<ProductionPassIndex::Entry>& ProductionPassIndex::Of(const List<Development*>& orders) {
  if (valid_ && version_ == orders.GetVersion()) return entries_;
  entries_.clear();
  readEntries_.clear();
  readCount_ = 0;
  bool convoys = false, others = false;
  for (const ListNode<Development*>* n = orders.GetHead(); n; n = n->next)
    if (Development* d = n->deleted ? nullptr : n->value) {
      const BuildKind kind = KindOf(*d);
      entries_.push_back({d, kind, d->type, d->model});
      // Only convoy types 0 and 1 are covered by ConvoyInputs; one convoy of another type, or one
      // building, makes ConvoysOnly false.
      if (kind == BuildKind::kConvoy && (d->type == 0 || d->type == 1)) {
        convoys = true;
      } else if (kind == BuildKind::kBuilding || kind == BuildKind::kConvoy) {
        others = true;
      } else {
        readEntries_.push_back(entries_.back());
        if (readCount_ < kReadOrders) read_[readCount_++] = d;
      }
    }
  convoysOnly_ = convoys && !others;
  // The new entries start with writer 0, so an earlier settlement no longer describes them.
  settledWriter_ = 0;
  version_ = orders.GetVersion();
  valid_ = true;
  return entries_;
}
