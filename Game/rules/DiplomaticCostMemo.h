#pragma once
// One country's cost of one diplomatic action against many targets in a row, as
// RelationTable::GetDiplomaticActionCost gives it. The cost depends on the target only
// through whether it shares the owner's ideology group and whether it holds at most half the
// owner's provinces, so each of the four answers is worked out once. It holds for one walk over
// the targets during which nothing changes.
#include <cstdint>

class Country;
class RelationTable;

class DiplomaticCostMemo {
 public:
  DiplomaticCostMemo(const RelationTable& table, uint32_t action, uint32_t variant)
      : table(table), action(action), variant(variant) {}
  int32_t CostAgainst(const Country* target);

 private:
  const RelationTable& table;
  uint32_t action;
  uint32_t variant;
  int32_t costs[4] = {};
  bool known[4] = {};
  // The owner's side of the key, read at the first target.
  bool ownerKnown = false;
  const Country* owner = nullptr;
  int32_t ownerGroup = 0;
  uint32_t smallLimit = 0;
};
