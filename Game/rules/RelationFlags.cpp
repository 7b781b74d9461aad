#include "rules/RelationFlags.h"

#include <algorithm>
#include <vector>

#include "country/Country.h"
#include "data/Globals.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/War.h"

namespace {

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

bool HasRebuiltFlag(const Relation& r) { return (r.allied | r.coBelligerent | r.peaceOfferPending) != 0; }

// Sets a rebuilt flag, noting the record the first time one of its rebuilt flags is set.
void SetRebuilt(RelationTable& table, uint32_t other, uint8_t Relation::*flag) {
  Relation& r = table.Get(other);
  if (!HasRebuiltFlag(r))
    table.rebuiltRecords.push_back(static_cast<uint16_t>(other % RelationTable::kCount));
  r.*flag = 1;
}

// True when both countries exist and the flag was set.
bool SetBothWays(uint32_t a, uint32_t b, uint8_t Relation::*flag) {
  Country* ca = CountryAt(a);
  Country* cb = CountryAt(b);
  if (!ca || !cb) return false;
  SetRebuilt(ca->relations, b, flag);
  SetRebuilt(cb->relations, a, flag);
  return true;
}

bool SetWarBothWays(uint32_t a, uint32_t b) {
  Country* ca = CountryAt(a);
  Country* cb = CountryAt(b);
  if (!ca || !cb) return false;
  ca->relations.Get(b).war = 1;
  cb->relations.Get(a).war = 1;
  return true;
}

void MarkSide(const std::vector<uint32_t>& side) {
  for (uint32_t a : side)
    for (uint32_t other : side)
      if (other != a) SetBothWays(a, other, &Relation::coBelligerent);
}

}  // namespace

void RecomputeRelationFlags() {
  // The rebuilt flags are set here alone, and each country notes the records it set: only
  // those are cleared, where every record of every country was walked before (most are clear,
  // and the table is far larger than the cache). No country comes or goes while the flags are
  // rebuilt.
  uint32_t existing[kCountryCount];
  const CountryGroup* allianceOf[kCountryCount];  // by place in existing
  size_t existingCount = 0;
  for (int32_t i = 0; i < kCountryCount; ++i) {
    Country* c = CountryTable[i];
    if (!c) continue;
    allianceOf[existingCount] = c->alliance;
    existing[existingCount++] = static_cast<uint32_t>(i);
    RelationTable& table = c->relations;
    for (uint16_t k : table.rebuiltRecords) table.records[k].ClearDerivedFlags();
    table.rebuiltRecords.clear();
  }
  // Set by the wars below; the war bytes set before are looked for at the end.
  bool atWar[kCountryCount] = {};

  // Every pair of existing countries in one alliance that stands: the alliances are gathered
  // first and then the members of each, instead of a walk over every pair of existing
  // countries. The order the flags are set in changes nothing.
  const CountryGroup* standing[kCountryCount];
  size_t standingCount = 0;
  for (size_t x = 0; x < existingCount; ++x) {
    const CountryGroup* own = allianceOf[x];
    if (own && !own->dissolved &&
        std::find(standing, standing + standingCount, own) == standing + standingCount)
      standing[standingCount++] = own;
  }
  uint32_t members[kCountryCount];
  for (size_t g = 0; g < standingCount; ++g) {
    size_t count = 0;
    for (size_t x = 0; x < existingCount; ++x)
      if (allianceOf[x] == standing[g]) members[count++] = existing[x];
    for (size_t x = 0; x < count; ++x) {
      RelationTable& table = CountryTable[members[x]]->relations;
      for (size_t y = 0; y < count; ++y) SetRebuilt(table, members[y], &Relation::allied);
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
          if (SetWarBothWays(a, b)) atWar[a] = atWar[b] = true;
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

  // A country is at war when a war byte is set towards any existing country: the wars above
  // only set bytes between existing countries, so the bytes are read once they are all set,
  // and only those towards existing countries. The answer depends on nothing else, so a table
  // keeps it while no war byte has changed and the same countries exist; most rebuilds follow
  // trade deals and the like, and reading every byte touches a line per record.
  static uint32_t lastExisting[kCountryCount];
  static size_t lastExistingCount = 0;
  if (existingCount != lastExistingCount || !std::equal(existing, existing + existingCount, lastExisting)) {
    WarFlag::NoteChange();
    std::copy(existing, existing + existingCount, lastExisting);
    lastExistingCount = existingCount;
  }
  const uint32_t epoch = WarFlag::GetEpoch();
  for (size_t e = 0; e < existingCount; ++e) {
    const uint32_t i = existing[e];
    Country* c = CountryTable[i];
    if (c->relations.atWarEpoch == epoch) {
      c->relations.atWar = c->relations.atWarKept;
      continue;
    }
    bool any = atWar[i];
    // Eight bytes at a time, a branch for each eight: most countries at peace read every one.
    const Relation* records = c->relations.records;
    size_t k = 0;
    for (; !any && k + 8 <= existingCount; k += 8) {
      uint8_t bytes = 0;
      for (size_t j = 0; j < 8; ++j) bytes |= records[existing[k + j]].war;
      any = bytes != 0;
    }
    for (; !any && k < existingCount; ++k) any = records[existing[k]].war != 0;
    c->relations.atWar = c->relations.atWarKept = any ? 1 : 0;
    c->relations.atWarEpoch = epoch;
  }
}
