#include "rules/RelationFlags.h"

#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/War.h"

namespace {

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// True when both countries exist and the flag was set.
bool SetBothWays(uint32_t a, uint32_t b, uint8_t Relation::*flag) {
  Country* ca = CountryAt(a);
  Country* cb = CountryAt(b);
  if (!ca || !cb) return false;
  ca->relations.Get(b).*flag = 1;
  cb->relations.Get(a).*flag = 1;
  return true;
}

void MarkSide(const std::vector<uint32_t>& side) {
  for (uint32_t a : side)
    for (uint32_t other : side)
      if (other != a) SetBothWays(a, other, &Relation::coBelligerent);
}

}  // namespace

void RecomputeRelationFlags() {
  // Each country's at-war flag is gathered on the way instead of by a second walk of every
  // record: the war bytes already set are seen while the records are cleared, those the wars
  // set below as they are set (both ways, between existing countries), and no country comes
  // or goes while the flags are rebuilt.
  bool atWar[kCountryCount] = {};
  for (int32_t i = 0; i < kCountryCount; ++i) {
    Country* c = GetCountryByIndex(i);
    if (!c) continue;
    // Every record of every country is cleared here: the loop is kept free of branches, and
    // the records at war are looked at again only when there is one.
    Relation* records = c->relations.records;
    uint8_t wars = 0;
#pragma GCC unroll 4
    for (uint32_t k = 0; k < RelationTable::kCount; ++k) {
      records[k].ClearDerivedFlags();
      wars |= records[k].war;
    }
    bool any = false;
    for (uint32_t k = 0; wars && !any && k < RelationTable::kCount; ++k)
      any = records[k].war && GetCountryByIndex(static_cast<int32_t>(k)) != nullptr;
    atWar[i] = any;
  }

  for (int32_t a = 0; a < kCountryCount; ++a) {
    Country* ca = GetCountryByIndex(a);
    if (!ca || !ca->alliance || ca->alliance->dissolved) continue;
    for (int32_t b = 0; b < kCountryCount; ++b) {
      const Country* cb = CountryTable[b];
      if (cb && cb->alliance == ca->alliance) SetBothWays(static_cast<uint32_t>(a), static_cast<uint32_t>(b), &Relation::allied);
    }
  }

  if (TheGlobals) {
    // Emptied wars go after the walk: nothing leaves the list while it is walked.
    std::vector<War*> ended;
    for (ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next) {
      War* war = n->value;
      if (n->deleted || !war) continue;
      const std::vector<uint32_t> sideA = MembersOf(war->GetAttackers());
      const std::vector<uint32_t> sideB = MembersOf(war->GetDefenders());
      MarkSide(sideA);
      for (uint32_t a : sideA)
        for (uint32_t b : sideB)
          if (SetBothWays(a, b, &Relation::war)) atWar[a] = atWar[b] = true;
      MarkSide(sideB);
      if (war->startDate.year <= 0) continue;
      for (CountryGroup* side : {war->GetAttackers(), war->GetDefenders()})
        for (uint32_t m : MembersOf(side))
          if (!CountryAt(m)) side->GetMembers().Remove(m);
      const uint32_t leftA = war->GetAttackers() ? war->GetAttackers()->GetMembers().GetCount() : 0;
      const uint32_t leftB = war->GetDefenders() ? war->GetDefenders()->GetMembers().GetCount() : 0;
      if (leftA == 0 || leftB == 0) ended.push_back(war);
    }
    for (War* war : ended)
      if (TheGlobals->wars.Remove(war)) delete war;

    for (ListNode<Peace*>* n = TheGlobals->peaceOffers.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) SetBothWays(n->value->from, n->value->to, &Relation::peaceOfferPending);
  }

  for (int32_t i = 0; i < kCountryCount; ++i)
    if (Country* c = GetCountryByIndex(i)) c->relations.atWar = atWar[i] ? 1 : 0;
}
