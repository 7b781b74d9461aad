// The ministers by owner give each owner the very ministers, in list order, that a walk of the
// list picking the owner's would, whatever the owners and the list's marked nodes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/Country.h"
#include "country/MinistersByOwner.h"
#include "data/Minister.h"

namespace {

std::vector<Minister*> Walked(const List<Minister*>& list, int32_t owner) {
  std::vector<Minister*> found;
  for (const ListNode<Minister*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && n->value->ownerCountry == owner) found.push_back(n->value);
  return found;
}

TEST(MinistersByOwner, SameAsWalkingTheList) {
  std::vector<std::unique_ptr<Minister>> made;
  List<Minister*> list;
  // Owners spread over the table, mixed in the list, some outside it.
  const int32_t owners[] = {3, 7, 3, -1, 0, kCountryCount - 1, 7, kCountryCount, 3, 12, 0, 7, 250, 3};
  for (const int32_t owner : owners) {
    made.push_back(std::make_unique<Minister>());
    made.back()->ownerCountry = owner;
    list.AddTail(made.back().get());
  }
  list.AddTail(nullptr);
  // Removed while the list is locked: marked, not unlinked, and not the owner's any more.
  list.Lock();
  list.Remove(made[2].get());
  list.Remove(made[11].get());

  const MinistersByOwner index(list);
  EXPECT_EQ(MinistersByOwner::Current(), &index);
  for (int32_t owner = -2; owner <= kCountryCount + 1; ++owner) {
    const std::span<Minister* const> of = index.Of(owner);
    EXPECT_EQ(std::vector<Minister*>(of.begin(), of.end()),
              owner >= 0 && owner < kCountryCount ? Walked(list, owner) : std::vector<Minister*>())
        << "owner " << owner;
  }
  EXPECT_EQ(index.Of(3).size(), 3u);
  EXPECT_EQ(index.Of(7).size(), 2u);
  list.RemoveAll();
}

TEST(MinistersByOwner, NestedIndexesAndEmptyList) {
  EXPECT_EQ(MinistersByOwner::Current(), nullptr);
  List<Minister*> empty;
  {
    const MinistersByOwner outer(empty);
    {
      const MinistersByOwner inner(empty);
      EXPECT_EQ(MinistersByOwner::Current(), &inner);
      for (int32_t owner = 0; owner < kCountryCount; ++owner) EXPECT_TRUE(inner.Of(owner).empty());
    }
    EXPECT_EQ(MinistersByOwner::Current(), &outer);
  }
  EXPECT_EQ(MinistersByOwner::Current(), nullptr);
}

}  // namespace
