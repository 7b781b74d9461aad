// The country's inner politics: purges, dissent, a fallen regime, the skill and loyalty of
// leaders and ministers, and buildings added to or taken from a province.
#include <algorithm>
#include <bit>

#include "country/Country.h"
#include "data/Globals.h"
#include "data/Minister.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "rules/ProvinceImprovement.h"
#include "world/Province.h"

namespace {

float ValueOf(uint32_t bits) { return std::bit_cast<float>(bits); }

Minister* MinisterOf(const TypedId& id) { return dynamic_cast<Minister*>(FindObject(id)); }

// The minister leaves the game's list and is gone.
void DestroyMinister(Minister* minister) {
  if (TheGlobals) TheGlobals->ministers.Remove(minister);
  delete minister;
}

}  // namespace

// The least loyal leader goes first: the country's own pool, then the commanders of its
// units. A unit's built-in leader is part of the unit and is never a candidate.
bool Country::PurgeOneLeader() {
  Leader* candidate = nullptr;
  Unit* commanded = nullptr;
  for (ListNode<Leader*>* n = leaders.GetHead(); n; n = n->next)
    if (!n->deleted && n->value && (!candidate || n->value->loyalty < candidate->loyalty)) candidate = n->value;
  for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next) {
    Unit* unit = n->deleted ? nullptr : n->value;
    Leader* leader = unit ? unit->leader : nullptr;
    if (leader && (!candidate || leader->loyalty < candidate->loyalty)) {
      candidate = leader;
      commanded = unit;
    }
  }
  if (!candidate) return false;
  if (commanded) {
    for (ListNode<TypedId>* n = commanded->battles.GetHead(); n; n = n->next)
      if (Combat* battle = n->deleted ? nullptr : FindCombat(n->value)) battle->OnLeaderLost(candidate);
    commanded->SetLeader(nullptr);
  }
  // A leader still standing at the head of a unit must not leave it pointing at him.
  if (candidate->unit && candidate->unit->leader == candidate) candidate->unit->SetLeader(nullptr);
  leaders.Remove(candidate);
  if (TheGlobals) TheGlobals->leaders.Remove(candidate);
  delete candidate;
  return true;
}

// The least loyal minister goes: cabinet positions 2..9 first, then the candidates.
bool Country::PurgeOneMinister() {
  Minister* candidate = nullptr;
  int32_t position = -1;
  for (int32_t i = 2; i < kCabinetPositions; ++i) {
    Minister* m = MinisterOf(ministers[i]);
    if (m && (!candidate || m->loyalty < candidate->loyalty)) {
      candidate = m;
      position = i;
    }
  }
  for (ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n; n = n->next) {
    Minister* m = n->deleted || !n->value ? nullptr : MinisterOf(n->value->minister);
    if (m && (!candidate || m->loyalty < candidate->loyalty)) {
      candidate = m;
      position = -1;
    }
  }
  if (!candidate) return false;
  const TypedId victim = *candidate->GetTypedId();
  if (position >= 0) {
    // The first waiting minister other than the victim takes the post; without one the post
    // stays vacant rather than naming a minister who is gone.
    TypedId successor;
    for (const ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n && successor.IsNull(); n = n->next)
      if (!n->deleted && n->value && n->value->minister != victim) successor = n->value->minister;
    // Every machine runs the purge with the same data: the change is made here on each.
    ExecEvent(new EventMinister(CKQEVT_CHANGE_MINISTER, typedId, static_cast<uint32_t>(position), successor, 0));
    if (ministers[position] == victim) SetMinister(static_cast<uint32_t>(position), kNullId);
  }
  for (ListNode<MinisterRecord*>* n = minister_pool.GetHead(); n;) {
    ListNode<MinisterRecord*>* next = n->next;
    if (!n->deleted && n->value && n->value->minister == victim) {
      delete n->value;
      minister_pool.RemoveNode(n);
    }
    n = next;
  }
  DestroyMinister(candidate);
  return true;
}

int Country::OnPurge(CKQEvent* event) {
  const auto* p = RecordOf<PurgePayload>(event);
  if (!p) return 3;
  // The counts are signed; a purge ends once nobody is left to purge, whatever count came.
  for (int32_t i = 0; i < static_cast<int32_t>(p->leaders) && PurgeOneLeader(); ++i) {
  }
  for (int32_t i = 0; i < static_cast<int32_t>(p->ministers) && PurgeOneMinister(); ++i) {
  }
  return 3;
}

int Country::OnDissent(CKQEvent* event) {
  if (const auto* p = RecordOf<DissentPayload>(event)) AddDissent(ValueOf(p->change));
  return 3;
}

// A reduction takes away at most what nuclear strikes caused.
int Country::OnNukeDissent(CKQEvent* event) {
  const auto* p = RecordOf<DissentPayload>(event);
  if (!p) return 3;
  float change = ValueOf(p->change);
  if (change < 0.0f && -change > nuke_dissent) change = -nuke_dissent;
  dissent = std::clamp(dissent + change, 0.0f, 100.0f);
  nuke_dissent += change;
  return 3;
}

int Country::OnRegimeFalls(CKQEvent*) {
  RefitCabinet(0.0f);
  return 3;
}

int Country::OnSetLeaderSkill(CKQEvent* event) {
  const auto* p = RecordOf<SetLeaderSkillPayload>(event);
  if (Leader* leader = p ? FindLeaderById(p->leader) : nullptr) leader->SetSkill(static_cast<int32_t>(p->value));
  return 3;
}

int Country::OnSetMinisterSkill(CKQEvent*) { return 3; }

int Country::OnSetLeaderLoyalty(CKQEvent* event) {
  const auto* p = RecordOf<SetLeaderSkillPayload>(event);
  if (Leader* leader = p ? FindLeaderById(p->leader) : nullptr)
    leader->loyalty = std::max(0, leader->loyalty + static_cast<int32_t>(p->value));
  return 3;
}

int Country::OnSetMinisterLoyalty(CKQEvent* event) {
  const auto* p = RecordOf<SetMinisterSkillPayload>(event);
  if (Minister* minister = p ? MinisterOf(p->minister) : nullptr)
    minister->loyalty = std::clamp(minister->loyalty + static_cast<int32_t>(p->value), 0, 4);
  return 3;
}

int Country::OnHoldElection(CKQEvent*) { return 3; }
int Country::OnRevealLeaderLoyalty(CKQEvent*) { return 3; }
int Country::OnRevealMinisterLoyalty(CKQEvent*) { return 3; }

int Country::OnAddBuilding(CKQEvent* event) {
  const auto* p = RecordOf<AddBuildingPayload>(event);
  Province* province = p ? GetProvince(p->province) : nullptr;
  const auto kind = p ? static_cast<int32_t>(p->kind) : 0;
  if (!province || kind < 1 || kind >= kImprovementKindCount) return 3;
  AddImprovementAmount(*province, kind, ValueOf(p->amount));
  return 3;
}
