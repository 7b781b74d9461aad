// The diplomatic records the Globals own: alliances, wars, treaties and peace offers, their
// part of the globaldata section and of the Globals' events.
#include <vector>

#include "core/KeywordIds.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/Country.h"
#include "country/ReachEpoch.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/RelationFlags.h"
#include "rules/Treaty.h"
#include "rules/War.h"

namespace {

// Gives null for a country that is not in play, which the callers below test for.
Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// Copies the pointers, empties the list and only then deletes, so the list never holds a freed
// element while destructors run. Deleted nodes are left out of the copy.
template <typename T>
void DeleteAll(List<T*>& list) {
  std::vector<T*> held;
  for (ListNode<T*>* n = list.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) held.push_back(n->value);
  list.RemoveAll();
  for (T* t : held) delete t;
}

// What the last walk of the treaties at the tick loop saw: the list's version, the countries'
// reach epoch and the earliest expiry date of a treaty it kept. While all three stand, no
// treaty is due and every trade agreement's efficiency is the one the walk would work out, so
// the walk is spared. The list's version names one state of one list, so a second game in the
// process (a test's second machine) never takes another's memo for its own.
struct TreatyWalkMemo {
  uint64_t list = 0;
  uint32_t reach = 0;
  GameDate due;
  bool IsCurrent(const List<Treaty*>& treaties) const {
    return reach != 0 && list == treaties.GetVersion() && reach == GetReachEpoch() && !GetGameDate().IsAfter(due);
  }
};
TreatyWalkMemo treatyWalk;

// Finds the end by walking from the head, so the cost grows with the list. The node returned may
// be marked deleted; an empty list gives null.
template <typename T>
ListNode<T*>* LastNode(const List<T*>& list) {
  ListNode<T*>* last = list.GetHead();
  while (last && last->next) last = last->next;
  return last;
}

void Add(ScriptBlockNode* block, uint32_t key, ScriptNode* value) { block->AddChild(new ScriptAssignmentNode(key, value)); }

}  // namespace

void Globals::CreateFactions() {
  if (!axis) axis = new AxisAlliance;
  if (!allies) allies = new AlliesAlliance;
  if (!comintern) comintern = new CominternAlliance;
}

void Globals::ClearDiplomacy() {
  for (CountryGroup** faction : {&axis, &allies, &comintern}) {
    // A standing alliance that is in the list is freed by DeleteAll below; deleting it here too
    // would free it twice. One made by CreateFactions but never listed has no other owner and is
    // freed here.
    if (*faction && !alliances.Contains(*faction)) delete *faction;
    *faction = nullptr;
  }
  DeleteAll(alliances);
  DeleteAll(wars);
  DeleteAll(treaties);
  DeleteAll(peaceOffers);
}

bool Globals::AreFactionLeadersAtWar() const {
  // The member lists are tested before GetLeader is asked for, as an empty alliance has no leader
  // to look up.
  if (!axis || !allies || axis->GetMembers().IsEmpty() || allies->GetMembers().IsEmpty()) return false;
  const Country* a = CountryAt(axis->GetLeader());
  // Only the axis leader's relation record is consulted for the war flag.
  return a && CountryAt(allies->GetLeader()) && a->relations.Get(allies->GetLeader()).war != 0;
}

War* Globals::GetFactionWar() const {
  if (!AreFactionLeadersAtWar()) return nullptr;
  // The pointers need no tests here, since AreFactionLeadersAtWar returned true only after
  // checking both alliances and both leaders' countries.
  return CountryAt(axis->GetLeader())->relations.FindWarWith(allies->GetLeader());
}

void Globals::ReadDiplomaticEntry(ScriptReader& reader, uint32_t key) {
  switch (key) {
    case KW_alliance: {
      auto* group = new CountryGroup(kNullId, CountryGroup::kAlliance);
      // The list holds it even when its block is cut short.
      alliances.AddTail(group);
      group->Load(reader);
      break;
    }
    case KW_war: {
      auto* war = new War(kNullId);
      wars.AddTail(war);
      war->Load(reader);
      break;
    }
    case KW_treaty: {
      auto* treaty = new Treaty(kNullId);
      // Init runs before Load, so it cannot overwrite what the block sets.
      treaty->Init(Treaty::kTrade);
      treaties.AddTail(treaty);
      treaty->Load(reader);
      break;
    }
    case KW_axis:
    case KW_allies:
    case KW_comintern: {
      // One key makes all three alliances, but only the one read joins the list: after an axis
      // entry alone, allies and comintern exist outside it. ClearDiplomacy allows for exactly
      // that.
      CreateFactions();
      CountryGroup* group = key == KW_axis ? axis : key == KW_allies ? allies : comintern;
      group->Load(reader);
      // A repeated key loads into the same group again; the test keeps it from being listed, and
      // later deleted, twice.
      if (!alliances.Contains(group)) alliances.AddTail(group);
      break;
    }
    default: break;
  }
}

void Globals::WriteTreatiesAndAlliances(ScriptBlockNode* block) const {
  for (const ListNode<Treaty*>* n = treaties.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) Add(block, KW_treaty, n->value->Save());
  for (const ListNode<CountryGroup*>* n = alliances.GetHead(); n; n = n->next) {
    const CountryGroup* g = n->deleted ? nullptr : n->value;
    if (!g) continue;
    // The key decides what is rebuilt on reading: a standing alliance written as a plain alliance
    // would come back as a new, ordinary group.
    const uint32_t key = g->IsAxis() ? KW_axis : g->IsAllies() ? KW_allies : g->IsComintern() ? KW_comintern : KW_alliance;
    Add(block, key, g->Save());
  }
}

void Globals::WriteWars(ScriptBlockNode* block) const {
  for (const ListNode<War*>* n = wars.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) Add(block, KW_war, n->value->Save());
}

int Globals::OfferToDiplomaticRecords(CKQEvent* event) {
  // Every treaty sees the tick loop, the one event a treaty takes (it expires only there); those
  // it expired leave the list after the walk. Any other event would walk the list for nothing.
  bool expired = false;
  if (event && event->GetType() == CKQEVT_TIMER_TICK_LOOP && !treatyWalk.IsCurrent(treaties)) {
    bool anyKept = false;
    GameDate due;  // an empty list's: always past, and its walk is nothing
    for (ListNode<Treaty*>* n = LastNode(treaties); n; n = n->prev)
      if (!n->deleted && n->value) {
        Treaty& t = *n->value;
        t.HandleEvent(event);
        expired = expired || t.expired;
        if (!t.expired && (!anyKept || due.IsAfter(t.expiryDate))) due = t.expiryDate;
        anyKept = anyKept || !t.expired;
      }
    // The treaties that expired leave the list below, which moves its version on.
    treatyWalk = expired ? TreatyWalkMemo{} : TreatyWalkMemo{treaties.GetVersion(), GetReachEpoch(), due};
  }
  if (expired) {
    std::vector<Treaty*> gone;
    for (ListNode<Treaty*>* n = treaties.GetHead(); n; n = n->next)
      if (!n->deleted && n->value && n->value->expired) gone.push_back(n->value);
    for (Treaty* t : gone)
      if (treaties.Remove(t)) delete t;
    RebuildTreatyFlags();
    // Once the list is settled: the open windows show the treaties as they now stand.
    SimpleEvent refresh(CKQEVT_REFRESHWINDOWS, kBroadcastId);
    CKQEvent::ProcessAtCurrentDate(&refresh);
  }
  // The first alliance that takes the event ends the offer; a dissolved one is deleted.
  for (ListNode<CountryGroup*>* n = LastNode(alliances); n; n = n->prev) {
    CountryGroup* g = n->deleted ? nullptr : n->value;
    if (!g) continue;
    const int result = g->HandleEvent(event);
    if (result == 0) continue;
    if (result == 1) {
      if (alliances.Remove(g)) delete g;
      for (CountryGroup** faction : {&axis, &allies, &comintern})
        if (*faction == g) *faction = nullptr;
    }
    return 3;
  }
  return 0;
}

// Clears the derived flags and lists of all countries first and then sets them again from the
// treaties, so a treaty that has gone leaves no trace.
void RebuildTreatyFlags() {
  for (int32_t a = 0; a < kCountryCount; ++a) {
    Country* ca = GetCountryByIndex(a);
    if (!ca) continue;
    ca->trade_treaties.RemoveAll();
    for (Relation& r : ca->relations.records) r.trade = r.nonAggression = 0;
  }
  if (!TheGlobals) return;
  std::vector<Treaty*> dropped;
  for (ListNode<Treaty*>* n = TheGlobals->treaties.GetHead(); n; n = n->next) {
    Treaty* t = n->deleted ? nullptr : n->value;
    if (!t) continue;
    Country* f = CountryAt(t->first);
    Country* s = CountryAt(t->second);
    if (!f || !s) {
      // Only noted here; removing it now would disturb the list being walked.
      dropped.push_back(t);
      continue;
    }
    Relation& fs = f->relations.Get(t->second);
    Relation& sf = s->relations.Get(t->first);
    if (t->type == Treaty::kTrade) {
      fs.trade = sf.trade = 1;
      s->trade_treaties.AddTail(t);
      f->trade_treaties.AddTail(t);
    } else if (t->type == Treaty::kNonAggression) {
      fs.nonAggression = sf.nonAggression = 1;
    } else if (fs.war) {
      // Reached only by treaties that are neither trade nor non-aggression, so a trade agreement
      // between countries at war stays in the list.
      dropped.push_back(t);
    }
  }
  for (Treaty* t : dropped) {
    if (!TheGlobals->treaties.Remove(t)) continue;
    // A country still in play must not keep a pointer to the treaty freed below.
    for (uint32_t c : {t->first, t->second})
      if (Country* country = CountryAt(c)) country->trade_treaties.Remove(t);
    delete t;
  }
}

// Works in place, so the lower index decides the order. If 10 values 20 at 50 and 20 values 10 at
// -30, the pass for a = 10 sets the first to -30; at a = 20 the value copied back is already -30,
// and both end there.
void MatchRelationValues() {
  for (int32_t a = 0; a < 283; ++a) {
    Country* ca = GetCountryByIndex(a);
    if (!ca) continue;
    for (int32_t b = 0; b < 283; ++b)
      if (const Country* cb = GetCountryByIndex(b))
        ca->relations.Get(static_cast<uint32_t>(b)).SetValue(cb->relations.Get(static_cast<uint32_t>(a)).GetValue());
  }
}
