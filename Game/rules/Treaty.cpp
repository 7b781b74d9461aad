#include "rules/Treaty.h"

#include "events/SessionState.h"

List<Treaty*> TreatyList;

Treaty::Treaty(const TypedId& id) { SetId(id); }

void Treaty::Init(uint32_t treatyType) {
  type = treatyType;
  startDate = GetGameDate();
  expiryDate = startDate;
  switch (treatyType) {
    case kTrade:
      expiryDate.AddYears(100);
      break;
    case kNonAggression:
      expiryDate.AddYears(2);
      break;
    case kPeace:
      expiryDate.AddYears(1);
      expiryDate.AddMonths(6);
      break;
    default:
      break;
  }
}

namespace {

Treaty* FindIf(uint32_t a, uint32_t b, bool anyType, uint32_t type) {
  for (ListNode<Treaty*>* n = TreatyList.GetHead(); n; n = n->next) {
    if (n->deleted || !n->value) continue;
    if (n->value->Joins(a, b) && (anyType || n->value->type == type)) return n->value;
  }
  return nullptr;
}

}  // namespace

Treaty* FindTreatyBetween(uint32_t a, uint32_t b) { return FindIf(a, b, true, 0); }

Treaty* FindTreatyBetween(uint32_t a, uint32_t b, uint32_t type) { return FindIf(a, b, false, type); }

void RemoveTreaty(Treaty* treaty) {
  if (TreatyList.Remove(treaty)) delete treaty;
}

void DeleteAllTreaties() {
  for (ListNode<Treaty*>* n = TreatyList.GetHead(); n; n = n->next)
    if (!n->deleted) delete n->value;
  TreatyList.RemoveAll();
}
