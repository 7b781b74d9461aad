// The hour's index of a production list: after every kind of change to the list it holds the
// live orders in list order with what each builds, as a walk over the list finds them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "country/ProductionPassIndex.h"
#include "rules/Development.h"

namespace {

std::vector<ProductionPassIndex::Entry> Walk(const List<Development*>& orders) {
  std::vector<ProductionPassIndex::Entry> out;
  for (const ListNode<Development*>* n = orders.GetHead(); n; n = n->next)
    if (!n->deleted && n->value)
      out.push_back({n->value, KindOf(*n->value), n->value->type, n->value->model});
  return out;
}

void ExpectEntries(const std::vector<ProductionPassIndex::Entry>& kept,
                   const std::vector<ProductionPassIndex::Entry>& plain) {
  ASSERT_EQ(kept.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(kept[i].order, plain[i].order) << i;
    EXPECT_EQ(kept[i].kind, plain[i].kind) << i;
    EXPECT_EQ(kept[i].type, plain[i].type) << i;
    EXPECT_EQ(kept[i].model, plain[i].model) << i;
  }
}

// Every change of the list comes between two calls: the settling of the last call is dropped.
void ExpectSame(ProductionPassIndex& index, const List<Development*>& orders, const char* after) {
  SCOPED_TRACE(after);
  const std::vector<ProductionPassIndex::Entry> plain = Walk(orders);
  std::vector<ProductionPassIndex::Entry> read;
  bool convoys = false, others = false;
  for (const ProductionPassIndex::Entry& e : plain)
    if (e.kind == BuildKind::kConvoy && (e.type == 0 || e.type == 1))
      convoys = true;
    else if (e.kind == BuildKind::kConvoy || e.kind == BuildKind::kBuilding)
      others = true;
    else
      read.push_back(e);
  ProductionPassIndex::ConvoyInputs inputs;
  inputs.factor = 7;
  // Asked twice: the second answer comes from the index as it stands.
  for (int ask = 0; ask < 2; ++ask) {
    ExpectEntries(index.Of(orders), plain);
    ExpectEntries(index.ReadEntries(), read);
    EXPECT_EQ(index.ConvoysOnly(), convoys && !others);
    EXPECT_EQ(index.IsSettled(2, inputs), ask == 1) << ask;
    EXPECT_FALSE(index.IsSettled(1, inputs));
    ProductionPassIndex::ConvoyInputs other = inputs;
    other.modifiers[1] = 1;
    EXPECT_FALSE(index.IsSettled(2, other));
    index.Settle(2, inputs);
  }
}

TEST(ProductionPassIndex, FollowsEveryChangeOfTheList) {
  DivisionDevelopment division;
  BrigadeDevelopment brigade;
  ConvoyDevelopment convoy;
  ProvinceDevelopment building;
  convoy.type = 1;
  building.type = 7;
  division.model = 2;
  DivisionDevelopment second;
  List<Development*> orders;
  ProductionPassIndex index;
  ExpectSame(index, orders, "empty");
  orders.AddTail(&division);
  orders.AddTail(&brigade);
  ExpectSame(index, orders, "two added");
  orders.AddHead(&convoy);
  ExpectSame(index, orders, "one put first");
  ConvoyDevelopment transports;
  orders.AddTail(&transports);
  ExpectSame(index, orders, "transports added");
  orders.Remove(&transports);
  ExpectSame(index, orders, "the transports gone");
  orders.InsertAfter(&building, orders.GetHead());
  ExpectSame(index, orders, "one put after the first");
  orders.Remove(&brigade);
  ExpectSame(index, orders, "one removed");
  // A priority change takes the order out and puts it back at the other end.
  ListNode<Development*>* node = orders.Find(&division).GetNode();
  orders.RemoveNode(node);
  orders.AddHead(&division);
  ExpectSame(index, orders, "moved to the head");
  orders.Lock();
  orders.Remove(&convoy);
  ExpectSame(index, orders, "marked while locked");
  orders.AddTail(&second);
  ExpectSame(index, orders, "added while locked");
  orders.Unlock();
  ExpectSame(index, orders, "marked ones freed");
  orders.RemoveAll();
  ExpectSame(index, orders, "emptied");
  // Another list never passes for the one the index was built from.
  List<Development*> other;
  other.AddTail(&brigade);
  ExpectSame(index, other, "another list");
  ExpectSame(index, orders, "back to the first");
}

// An order that is freed leaves the index at once: the hour's first look ahead, before the pass
// builds the index anew, never forms an address from it.
TEST(ProductionPassIndex, AFreedOrderLeavesTheIndex) {
  DivisionDevelopment division;
  BrigadeDevelopment brigade;
  ProvinceDevelopment building;
  List<Development*> orders;
  for (Development* order : {static_cast<Development*>(&division), static_cast<Development*>(&brigade),
                             static_cast<Development*>(&building)})
    orders.AddTail(order);
  ProductionPassIndex index;
  EXPECT_EQ(index.Of(orders).size(), 3u);
  EXPECT_EQ(index.ReadEntries().size(), 2u);
  orders.Remove(&division);
  index.Forget(&division);
  EXPECT_TRUE(index.HasReadOrders()) << "the brigade is still read";
  EXPECT_TRUE(index.Prefetch());
  orders.Remove(&brigade);
  index.Forget(&brigade);
  EXPECT_FALSE(index.HasReadOrders()) << "no order the pass reads is left";
  EXPECT_TRUE(index.Prefetch());
  ExpectSame(index, orders, "after two orders left");
  orders.Remove(&building);
  index.Forget(&building);
  EXPECT_TRUE(index.Of(orders).empty());
  EXPECT_FALSE(index.Prefetch());
}

TEST(ProductionPassIndex, TellsEachKindOfOrder) {
  const std::unique_ptr<Development> orders[] = {
      std::make_unique<DivisionDevelopment>(), std::make_unique<BrigadeDevelopment>(),
      std::make_unique<ProvinceDevelopment>(), std::make_unique<ConvoyDevelopment>()};
  const BuildKind kinds[] = {BuildKind::kDivision, BuildKind::kBrigade, BuildKind::kBuilding,
                             BuildKind::kConvoy};
  for (size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(KindOf(*orders[i]), kinds[i]) << i;
}

}  // namespace
