#include "rules/CountryGroup.h"

#include "country/Country.h"

CountryGroup::CountryGroup(const TypedId& id, uint8_t groupKind) : kind(groupKind) {
  if (id.IsNull())
    AssignNewId();
  else
    SetId(id);
}

uint32_t CountryGroup::GetLeader() const { return members.IsEmpty() ? 0 : members.GetHead()->value; }

void CountryGroup::ElectLeader() {
  for (ListNode<uint32_t>* n = members.GetHead(); n; n = n->next) {
    if (n->deleted || !GetCountryByIndex(static_cast<int32_t>(n->value))) continue;
    const uint32_t leader = n->value;
    if (n == members.GetHead()) return;
    members.RemoveNode(n);
    members.AddHead(leader);
    return;
  }
}
