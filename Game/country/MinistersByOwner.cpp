#include "country/MinistersByOwner.h"

#include "country/Country.h"
#include "data/Minister.h"

namespace {

const MinistersByOwner* g_current = nullptr;
const std::vector<Minister*> kNone;

}  // namespace

MinistersByOwner::MinistersByOwner(const List<Minister*>& ministers)
    : byOwner_(kCountryCount), previous_(g_current) {
  for (const ListNode<Minister*>* n = ministers.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->ownerCountry >= 0 && n->value->ownerCountry < kCountryCount)
      byOwner_[static_cast<size_t>(n->value->ownerCountry)].push_back(n->value);
  g_current = this;
}

MinistersByOwner::~MinistersByOwner() { g_current = previous_; }

const std::vector<Minister*>& MinistersByOwner::Of(int32_t owner) const {
  return owner >= 0 && owner < kCountryCount ? byOwner_[static_cast<size_t>(owner)] : kNone;
}

const MinistersByOwner* MinistersByOwner::Current() { return g_current; }
