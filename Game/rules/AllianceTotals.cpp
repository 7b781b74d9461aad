/*
 * Counts victory points in two passes, first the provinces by their controller's alliance, then
 * the own points of each alliance's members. SideGroup gives both passes the same side order.
 */
#include "rules/AllianceTotals.h"

#include "country/Country.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kLastProvince = 2607;

const CountryGroup* SideGroup(int32_t side) {
  return side == 0 ? TheGlobals->axis : side == 1 ? TheGlobals->allies : TheGlobals->comintern;
}

// The fraction is lost at each step: 10 plus 2.7 gives 12, and another 2.7 gives 14, where adding
// both at once would give 15.
int32_t AddTruncated(int32_t sum, float points) { return static_cast<int32_t>(static_cast<float>(sum) + points); }

}  // namespace

AllianceTotals CountAllianceTotals() {
  AllianceTotals totals;
  if (!TheGlobals) return totals;
  for (uint32_t id = 1; id <= kLastProvince; ++id) {
    const Province* p = GetProvince(id);
    if (!p || p->points <= 0 || !p->controller) continue;
    totals.total += p->points;
    // Without this test a controller with no alliance would match a side whose group is null.
    if (!p->controller->alliance) continue;
    for (int32_t side = 0; side < 3; ++side)
      if (p->controller->alliance == SideGroup(side)) totals.side[side] += p->points;
  }
  for (int32_t side = 0; side < 3; ++side) {
    const CountryGroup* group = SideGroup(side);
    if (!group) continue;
    for (const ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next) {
      const Country* member =
          n->deleted || n->value >= static_cast<uint32_t>(kCountryCount) ? nullptr : CountryTable[n->value];
      if (!member) continue;
      totals.side[side] = AddTruncated(totals.side[side], member->victory_points);
      totals.total = AddTruncated(totals.total, member->victory_points);
    }
  }
  return totals;
}
