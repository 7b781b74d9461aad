#include "country/ProductionPassIndex.h"

#include "rules/Development.h"

BuildKind KindOf(const Development& order) {
  if (order.IsDivisionDevelopment()) return BuildKind::kDivision;
  if (order.IsBrigadeDevelopment()) return BuildKind::kBrigade;
  if (order.IsProvinceDevelopment()) return BuildKind::kBuilding;
  if (order.IsConvoyDevelopment()) return BuildKind::kConvoy;
  return BuildKind::kNone;
}

std::vector<ProductionPassIndex::Entry>& ProductionPassIndex::Of(const List<Development*>& orders) {
  if (valid_ && version_ == orders.GetVersion()) return entries_;
  entries_.clear();
  for (const ListNode<Development*>* n = orders.GetHead(); n; n = n->next)
    if (Development* d = n->deleted ? nullptr : n->value)
      entries_.push_back({d, KindOf(*d), d->type, d->model});
  version_ = orders.GetVersion();
  valid_ = true;
  return entries_;
}
