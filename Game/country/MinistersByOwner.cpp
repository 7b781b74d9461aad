#include "country/MinistersByOwner.h"

#include <utility>

#include "country/CountryTable.h"
#include "data/Minister.h"

namespace {

const MinistersByOwner* g_current = nullptr;

}  // namespace

MinistersByOwner::MinistersByOwner(const List<Minister*>& ministers)
    : starts_(static_cast<size_t>(kCountryCount) + 1, 0), previous_(g_current) {
  // One walk of the list, then each minister put in its owner's run: a few allocations
  // rather than one per country.
  std::vector<std::pair<int32_t, Minister*>> owned;
  for (const ListNode<Minister*>* n = ministers.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->ownerCountry >= 0 && n->value->ownerCountry < kCountryCount)
      owned.emplace_back(n->value->ownerCountry, n->value);
  for (const auto& [owner, minister] : owned) ++starts_[static_cast<size_t>(owner) + 1];
  // Counts of 2, 0 and 3 for owners 0 to 2 stand as 0, 2, 0, 3 and become the starts 0, 2, 2, 5.
  for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
  ministers_.resize(owned.size());
  std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
  for (const auto& [owner, minister] : owned) ministers_[next[static_cast<size_t>(owner)]++] = minister;
  g_current = this;
}

MinistersByOwner::~MinistersByOwner() { g_current = previous_; }

std::span<Minister* const> MinistersByOwner::Of(int32_t owner) const {
  if (owner < 0 || owner >= kCountryCount) return {};
  const auto at = static_cast<size_t>(owner);
  return {ministers_.data() + starts_[at], ministers_.data() + starts_[at + 1]};
}

const MinistersByOwner* MinistersByOwner::Current() { return g_current; }
