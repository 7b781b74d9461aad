// The alliance handlers: an alliance founded, joined, left, destroyed and banned from, the
// offers counted, an annexation by treaty carried out or declined, and the war setup that
// opens a war. The diplomacy server checked every request before it sent these events.
#include <algorithm>
#include <string>
#include <vector>

#include "country/AIEventRouter.h"
#include "country/AIPreferences.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryNames.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/UnitList.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/RelationFlags.h"
#include "rules/War.h"
#include "world/AreaGroup.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr int32_t kDiplomaticMapMode = 3;
constexpr uint32_t kLeaveAllianceAction = 4;
constexpr uint32_t kBringToAllianceAction = 2;
constexpr uint32_t kJoinAllianceAction = 3;
// The computer opponent's alliance notices: joined, left.
constexpr uint32_t kJoinedAllianceNotice = 29;
constexpr uint32_t kLeftAllianceNotice = 30;

// An index outside the country table gives null, so the handlers can pass raw indices from an
// event record and need only test the result.
Country* CountryAt(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(index)) : nullptr;
}

// Gives null for a null id, for an id that names nothing and for an object that is not a
// CountryGroup, so one null test covers all three.
CountryGroup* FindGroup(const TypedId& id) {
  return id.IsNull() ? nullptr : dynamic_cast<CountryGroup*>(FindObject(id));
}

Country* LocalPlayer() {
  for (Country* c : CountryTable)
    if (c && c->IsLocalPlayer()) return c;
  return nullptr;
}

// Redraws only when the diplomatic mode is the one on the screen, and keeps the country it is
// drawn for, so another map mode is left as it is.
void ReapplyDiplomaticMap() {
  if (TheMap && TheMap->GetMapMode() == kDiplomaticMapMode)
    TheMap->ApplyMapMode(kDiplomaticMapMode, TheMap->GetMapModeCountry());
}

void TellLocalPlayerDiplomacyChanged() {
  if (Country* local = LocalPlayer()) local->OnDiplomacyChanged();
}

// Both sides of a relation end equal.
void ChangeRelation(Country& a, uint32_t b, float delta) { a.AddRelation(b, delta); }

void UpdateProvincesOf(uint32_t country) {
  Country* c = CountryAt(country);
  if (!c) return;
  // The ids are copied out first, so the walk of the list is over before any province is updated.
  std::vector<uint32_t> ids;
  for (const ListNode<uint32_t>* n = c->controlled_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id)) {
      p->UpdateSupplyLink();
      p->UpdateRevoltRisk();
    }
}

// Takes the other country out of both embargo lists and the resistance list. A country without AI
// preferences has nothing to clean.
void DropFromPreferences(Country& c, uint32_t other) {
  if (!c.ai_preferences) return;
  AIPreferences& prefs = *c.ai_preferences;
  auto dropIndex = [other](std::vector<uint32_t>& list) { std::erase(list, other); };
  dropIndex(prefs.trade.embargo);
  dropIndex(prefs.tech_sharing.embargo);
  std::erase_if(prefs.resistance, [other](const CountryValue& v) { return v.country == other; });
}

// Two countries can be left out of the names. A caller with only one to leave out passes it twice.
std::string NamesOf(const CountryGroup& group, uint32_t exceptA, uint32_t exceptB) {
  return JoinCountryNames(group.GetMembers(), exceptA, exceptB);
}

// The country's puppets in the group follow it out.
void PuppetsLeave(uint32_t master, const CountryGroup& group) {
  // Goes through the country indices instead of the member list, because each puppet that leaves
  // shortens that list. The alliance test passes over puppets that belong to another group or to
  // none.
  for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) {
    Country* puppet = CountryAt(c);
    if (puppet && puppet->relations.master == master && puppet->alliance == &group)
      ExecLeaveAlliance(c, *group.GetTypedId());
  }
}

// Out of the member list, its alliance cleared, and nobody keeps military control of it.
void DropMember(Country& r, CountryGroup& g) {
  // Does not choose a new leader. OnExecLeaveAlliance reads the leadership before calling this and
  // holds the election itself.
  g.GetMembers().Remove(r.GetIndex());
  r.SetAlliance(nullptr);
  r.military_control.Clear();
}

// A new empty standing alliance of the destroyed one's class, in its place.
CountryGroup* ReplaceStanding(const CountryGroup& old) {
  // An ordinary alliance gives null, which tells OnExecDestroyAlliance that there is no global
  // slot to refill.
  if (old.IsAxis()) return new AxisAlliance();
  if (old.IsAllies()) return new AlliesAlliance();
  if (old.IsComintern()) return new CominternAlliance();
  return nullptr;
}

}  // namespace

int Country::OnExecSetAnnexation(CKQEvent* event) {
  const auto* record = RecordOf<ReqOfferAnnexationPayload>(event);
  if (!record) return 3;
  const uint32_t x = record->offerer;
  const uint32_t y = record->other;
  Country* annexed = CountryAt(y);
  // An unknown country, or one told to annex itself, ends the handler before any relation or
  // province changes.
  if (!annexed || annexed == this) return 3;
  const uint32_t capY = annexed->GetCapital();
  const std::string nameY = annexed->GetName();
  // The notices go out before AnnexCountry runs, because the annexed country's object may be gone
  // afterwards. The annexing player gets one text; on another country the notice names both sides.
  if (IsLocalPlayer())
    NotifyPlayerTexts(30, y, {nameY, nameY}, capY);
  else if (Country* annexer = CountryAt(x))
    NotifyPlayerTexts(39, x, {annexer->GetName(), annexer->GetName(), nameY}, capY);
  // Every country that liked the annexed one, and every neighbour, thinks less of us.
  for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) {
    Country* other = CountryAt(c);
    if (!other || other == this) continue;
    const float liking = other->relations.Get(y).GetValue();
    // The steps are tested from the highest down and each bound is exclusive, so a liking of
    // exactly 50 costs nothing. A country that likes the annexed one at 120 and borders it changes
    // by -50 - 40 = -90.
    float change = liking > 150.0f ? -100.0f : liking > 100.0f ? -50.0f : liking > 50.0f ? -25.0f : 0.0f;
    // A country that borders both counts only as a neighbour of the annexed one, so it loses 40
    // and not 65.
    if (other->neighbours[y])
      change -= 40.0f;
    else if (other->neighbours[GetIndex()])
      change -= 25.0f;
    if (change != 0.0f) ChangeRelation(*this, c, change);
  }
  // The offerer named in the record does the absorbing. If that index names no country, the
  // relation changes above still stand but nothing is annexed.
  if (Country* annexer = CountryAt(x)) {
    annexer->AnnexCountry(y, record->setProvinceDate, record->annexAll);
    if (TheMap) TheMap->ApplyMapMode(TheMap->GetMapMode(), TheMap->GetMapModeCountry());
    // Collected after the annexation, so the marks are cleared on the annexer's units as they
    // stand then.
    UnitList exiles;
    for (ListNode<Unit*>* n = annexer->units.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) exiles.AddTail(n->value);
    exiles.ClearExileMarks();
  }
  TellLocalPlayerDiplomacyChanged();
  if (TheMap) TheMap->Invalidate();
  return 3;
}

int Country::OnExecDeclineAnnexation(CKQEvent* event) {
  const auto* record = RecordOf<ReqOfferAnnexationPayload>(event);
  Country* annexed = record ? CountryAt(record->other) : nullptr;
  if (!annexed || annexed == this) return 3;
  if (IsLocalPlayer())
    NotifyPlayerTexts(31, record->other, {annexed->GetName(), annexed->GetName()}, annexed->GetCapital());
  // The refusal costs 50 with the country that was asked, whether or not a notice was shown.
  ChangeRelation(*this, record->other, -50.0f);
  return 3;
}

int Country::OnExecDestroyAlliance(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  CountryGroup* g = record ? FindGroup(record->alliance) : nullptr;
  if (g && TheGlobals) {
    // The members' pointers are cleared before the group is deleted, or they would dangle. A
    // member whose alliance is already another group keeps it.
    for (uint32_t m : MembersOf(g))
      if (Country* member = CountryAt(m); member && member->alliance == g) member->SetAlliance(nullptr);
    // The replacement is made while the old group still exists, because its class and its global
    // slot are both read from it.
    if (CountryGroup* fresh = ReplaceStanding(*g)) {
      // The last branch can take Comintern without a test, since ReplaceStanding gave a group only
      // for the three standing classes.
      CountryGroup** slot = g->IsAxis() ? &TheGlobals->axis : g->IsAllies() ? &TheGlobals->allies : &TheGlobals->comintern;
      *slot = fresh;
      TheGlobals->alliances.AddTail(fresh);
    }
    // Deleted only if the global list really held it. The group must not be used below this line.
    if (TheGlobals->alliances.Remove(g)) delete g;
    RecomputeRelationFlags();
  }
  ReapplyDiplomaticMap();
  return 3;
}

int Country::OnExecJoinAlliance(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  if (!record) return 3;
  const uint32_t self = GetIndex();
  const uint32_t j = record->requester;
  // The joiner is added before anything else, so the member count and the names read below already
  // include it.
  AddCountryToGroup(record->alliance, j, 0);
  CountryGroup* g = FindGroup(record->alliance);
  Country* joiner = CountryAt(j);
  if (g) {
    SetAlliance(g);
    if (joiner) joiner->SetAlliance(g);
    const std::string nameJ = joiner ? joiner->GetName() : std::string();
    if (IsLocalPlayer()) {
      // A non-zero flag in the record keeps the notice from the local player; the relation change
      // and the rest of the handler still run.
      if (record->flag == 0) {
        // With the joiner already counted, two members means there is nobody else to name. From
        // three on, the text lists the others without this country and the joiner.
        if (g->GetMembers().GetCount() == 2)
          NotifyPlayerTexts(23, j, {nameJ, nameJ}, 0);
        else
          NotifyPlayerTexts(26, j, {nameJ, nameJ, NamesOf(*g, self, j)}, 0);
      }
    } else {
      NotifyPlayerTexts(40, self, {GetName(), nameJ, NamesOf(*g, j, j)}, GetCapital());
    }
    ChangeRelation(*this, j, 20.0f);
    AIEventRouter::Broadcast2(kJoinedAllianceNotice, self, g->GetTypedId()->id);
    ReapplyDiplomaticMap();
    if (Country* local = LocalPlayer(); local && g->GetMembers().Contains(local->GetIndex()))
      local->OnDiplomacyChanged();
  }
  // The joiner's puppets come along, and into this member's wars where they have no enemy.
  for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) {
    Country* puppet = CountryAt(c);
    // Only direct puppets of the joiner are taken, and one that already shares this member's
    // alliance is passed over, so it is not joined a second time.
    if (!puppet || puppet->relations.master != j || (puppet->alliance && puppet->alliance == alliance)) continue;
    // The puppet joins through the same kind of event, with itself as the requester, so its own
    // puppets are looked at in turn.
    auto* join = new AllianceMemberEvent(CKQEVT_EXEC_JOIN_ALLIANCE, *GetTypedId());
    join->Record().alliance = record->alliance;
    join->Record().requester = c;
    join->Record().flag = 0;
    ExecEvent(join);
    if (!TheGlobals) continue;
    // The wars are copied out before any event is posted, so the loop does not depend on the
    // global list staying unchanged.
    std::vector<War*> wars;
    for (ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) wars.push_back(n->value);
    for (War* war : wars) {
      CountryGroup* attackers = war->GetAttackers();
      CountryGroup* defenders = war->GetDefenders();
      if (!attackers || !defenders || attackers->GetMembers().IsEmpty() || defenders->GetMembers().IsEmpty()) continue;
      // The puppet must be on neither side and at war with no member of either. Otherwise it could
      // end up on the same side as one of its enemies.
      const bool outside = !attackers->GetMembers().Contains(c) && !defenders->GetMembers().Contains(c) &&
                           !puppet->IsAtWarWithAllianceMember(attackers) &&
                           !puppet->IsAtWarWithAllianceMember(defenders);
      if (!outside) continue;
      // The puppet takes the side this member fights on, and its enemy is the leader of the
      // opposite one. If this member is a defender, the puppet joins the defenders against the
      // attackers' leader. A war without this member is passed over.
      CountryGroup* side = attackers->GetMembers().Contains(self)   ? attackers
                           : defenders->GetMembers().Contains(self) ? defenders
                                                                    : nullptr;
      if (!side) continue;
      const uint32_t enemy = (side == attackers ? defenders : attackers)->GetLeader();
      PostEventLocal(new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, c), *war->GetTypedId(), *side->GetTypedId(),
                                       kNullId, c, enemy, 0));
    }
  }
  if (g) {
    for (uint32_t m : MembersOf(g)) {
      UpdateProvincesOf(m);
      // Cleared in both directions: this country drops its embargoes against the member, and the
      // member drops its own against this country.
      if (Country* member = CountryAt(m); member && m != self) {
        DropFromPreferences(*this, m);
        DropFromPreferences(*member, self);
      }
    }
  }
  RebuildAreaNeighbourLists();
  return 3;
}

int Country::OnExecLeaveAlliance(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  if (!record) return 3;
  const uint32_t self = GetIndex();
  CountryGroup* g = FindGroup(record->alliance);
  // Without the group there is nobody to leave, but the flags, supply, map and area lists are
  // still brought up to date.
  if (!g) {
    RecomputeRelationFlags();
    UpdateProvincesOf(self);
    ReapplyDiplomaticMap();
    RebuildAreaNeighbourLists();
    return 3;
  }
  Country* local = LocalPlayer();
  // Read before anyone is removed. If the local player is the one leaving, it would no longer be
  // found in the list, and its OnDiplomacyChanged call at the end would be missed.
  const bool playerWasMember = local && g->GetMembers().Contains(local->GetIndex());
  // Also read before the removal, since an election is needed only when the leader itself goes.
  const bool wasLeader = g->GetLeader() == self;
  DropMember(*this, *g);
  // The puppets go before the election, so that the new leader is not one of those about to follow
  // their master out.
  PuppetsLeave(self, *g);
  // Stays 0 when the group is now empty. In that case there is no relation loss, no notice and no
  // cost for leaving.
  uint32_t leader = 0;
  if (!g->GetMembers().IsEmpty()) {
    if (wasLeader) g->ElectLeader();
    leader = g->GetLeader();
    ChangeRelation(*this, leader, -100.0f);
    NotifyPlayerTexts(45, self, {GetName(), GetName(), NamesOf(*g, 0, 0)}, 0);
    AddMoney(-static_cast<float>(relations.GetDiplomaticActionCost(kLeaveAllianceAction, 0, this)));
  }
  RecomputeRelationFlags();
  AIEventRouter::Broadcast2(kLeftAllianceNotice, self, g->GetTypedId()->id);
  // With the flag the leaver makes peace with the leader of each enemy side it shared with
  // the alliance's leader.
  if (IsAtWar() && record->flag && TheGlobals) {
    // The enemies are gathered first and peace is made afterwards, because a peace may change the
    // list of wars being walked. If the leaver and the leader both attack, the defenders' leader
    // is noted; an enemy leader of 0 counts as none.
    std::vector<uint32_t> enemies;
    for (ListNode<War*>* n = TheGlobals->wars.GetHead(); n; n = n->next) {
      War* war = n->deleted ? nullptr : n->value;
      if (!war || !war->GetAttackers() || !war->GetDefenders()) continue;
      const CountryGroup* enemySide = nullptr;
      if (war->GetAttackers()->GetMembers().Contains(self) && war->GetAttackers()->GetMembers().Contains(leader))
        enemySide = war->GetDefenders();
      else if (war->GetDefenders()->GetMembers().Contains(self) && war->GetDefenders()->GetMembers().Contains(leader))
        enemySide = war->GetAttackers();
      if (enemySide && enemySide->GetLeader() != 0) enemies.push_back(enemySide->GetLeader());
    }
    for (uint32_t e : enemies) {
      auto* peace = new PeaceEvent(CKQEVT_PEACE, *GetTypedId());
      peace->Record().country = e;
      peace->Record().thisCountryOnly = 1;
      ExecEvent(peace);
    }
  }
  for (uint32_t m : MembersOf(g)) UpdateProvincesOf(m);
  // The leaver is no longer among the members updated above, so its provinces need their own call.
  UpdateProvincesOf(self);
  ReapplyDiplomaticMap();
  if (playerWasMember) local->OnDiplomacyChanged();
  RebuildAreaNeighbourLists();
  return 3;
}

namespace {

// The inviting or asking country pays for its request now that it is answered.
void PayForAllianceRequest(Country& r, uint32_t payer, uint32_t action) {
  // Nothing is paid when the payer names no country or is the country that answers. Otherwise the
  // pending mark is cleared and the cost, worked out by the payer's relations, is taken as a
  // negative amount.
  Country* p = CountryAt(payer);
  if (!p || p == &r) return;
  p->relations.Get(r.GetIndex()).invitationPending = 0;
  p->AddMoney(-static_cast<float>(p->relations.GetDiplomaticActionCost(action, 0, &r)));
}

}  // namespace

int Country::OnExecInviteAlliance(CKQEvent* event) {
  if (const auto* record = RecordOf<AllianceMemberPayload>(event))
    PayForAllianceRequest(*this, record->requester, kBringToAllianceAction);
  return 3;
}

// Settled like an invitation, but at the price of the join action; here too the requester pays and
// not this country.
int Country::OnExecAskJoinAlliance(CKQEvent* event) {
  if (const auto* record = RecordOf<AllianceMemberPayload>(event))
    PayForAllianceRequest(*this, record->requester, kJoinAllianceAction);
  return 3;
}

int Country::OnExecBannedFromAlliance(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  CountryGroup* g = record ? FindGroup(record->alliance) : nullptr;
  if (!g) {
    RecomputeRelationFlags();
    return 3;
  }
  const uint32_t self = GetIndex();
  const uint32_t p = record->requester;
  // A group with a single member bans nobody, yet the refreshes below still run.
  if (g->GetMembers().GetCount() > 1) {
    ChangeRelation(*this, p, -100.0f);
    // The leader is read and the notice sent while this country is still a member.
    const uint32_t l = g->GetLeader();
    if (Country* leader = CountryAt(l))
      NotifyPlayerTexts(41, l, {leader->GetName(), GetName(), leader->GetName()}, leader->GetCapital());
    DropMember(*this, *g);
    PuppetsLeave(self, *g);
    // The members are read after the removal. In an alliance of five, with no puppets leaving,
    // four remain, and the three besides the banning country each drop 10 with it.
    if (Country* banning = CountryAt(p))
      for (uint32_t m : MembersOf(g))
        if (m != p && CountryAt(m)) ChangeRelation(*banning, m, -10.0f);
  }
  RecomputeRelationFlags();
  for (uint32_t m : MembersOf(g)) UpdateProvincesOf(m);
  UpdateProvincesOf(self);
  ReapplyDiplomaticMap();
  TellLocalPlayerDiplomacyChanged();
  if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshDiplomacyPanel();
  RebuildAreaNeighbourLists();
  return 3;
}

int Country::OnExecDeclineAllianceOffer(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  Country* p = record ? CountryAt(record->requester) : nullptr;
  if (!p || p == this) return 3;
  ChangeRelation(*this, record->requester, -10.0f);
  if (IsLocalPlayer()) NotifyPlayerTexts(24, record->requester, {p->GetName(), p->GetName()}, 0);
  return 3;
}

// Unlike a declined offer, this leaves the relations alone and only informs the local player.
int Country::OnExecDeclineAllianceJoin(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  Country* p = record ? CountryAt(record->requester) : nullptr;
  if (p && IsLocalPlayer()) NotifyPlayerTexts(24, GetIndex(), {p->GetName(), p->GetName()}, 0);
  return 3;
}

// Each call counts one more open offer, which OnAllianceSubOffer takes off again.
int Country::OnAllianceAddOffer(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  if (CountryGroup* g = record ? FindGroup(record->alliance) : nullptr) ++g->pendingOffers;
  return 3;
}

int Country::OnAllianceSubOffer(CKQEvent* event) {
  const auto* record = RecordOf<AllianceMemberPayload>(event);
  // An answer without its offer must not leave the alliance waiting for ever.
  if (CountryGroup* g = record ? FindGroup(record->alliance) : nullptr; g && g->pendingOffers > 0) --g->pendingOffers;
  return 3;
}

int Country::OnCreateAlliance(CKQEvent* event) {
  const auto* record = RecordOf<CreateAlliancePayload>(event);
  if (!record || !TheGlobals) return 3;
  // An id that already names an object would register twice.
  if (record->alliance.IsNull() || FindObject(record->alliance)) return 3;
  auto* g = new CountryGroup(record->alliance, CountryGroup::kAlliance);
  g->defensive = record->defensive;
  g->exception = record->exception;
  TheGlobals->alliances.AddTail(g);
  // The founder is added by the group's id, so the group has to exist first.
  AddCountryToGroup(record->alliance, GetIndex(), 0);
  // The founding itself counts as one open offer, to be taken off through OnAllianceSubOffer.
  ++g->pendingOffers;
  RecomputeRelationFlags();
  return 3;
}

int Country::OnExecSetupWar(CKQEvent* event) {
  const auto* record = RecordOf<SetupWarPayload>(event);
  if (!record || !TheGlobals) return 3;
  const uint32_t a = record->requester;
  const uint32_t d = record->target;
  Country* attacker = CountryAt(a);
  // A war needs two different, existing countries that are not already at war with each other;
  // otherwise nothing is created.
  if (!attacker || !CountryAt(d) || a == d || attacker->relations.Get(d).war) return 3;
  // Ids that already name objects would register twice.
  for (const TypedId& id : {record->war, record->attackingSide, record->defendingSide})
    if (id.IsNull() || FindObject(id)) return 3;
  // All three ids have passed by now, so a bad one cannot leave a half-built war behind.
  auto* war = new War(record->war);
  war->SetAttackers(new CountryGroup(record->attackingSide, CountryGroup::kWarSide));
  war->SetDefenders(new CountryGroup(record->defendingSide, CountryGroup::kWarSide));
  TheGlobals->wars.AddTail(war);
  // Both sides must exist before this, because the countries are added to them by id.
  AddCountryToGroup(record->attackingSide, a, 0);
  AddCountryToGroup(record->defendingSide, d, 0);
  war->startDate = war->endDate = GetGameDate();
  for (uint32_t row = 0; row < static_cast<uint32_t>(kCountryCount); ++row) {
    war->attackerScores.GetRow(row).Clear();
    war->defenderScores.GetRow(row).Clear();
  }
  // Both countries get the same war, sides and opponents. Only the event type and the receiver
  // differ: the attacker is told that it declares war, the defender that war is declared on it.
  for (uint16_t type : {CKQEVT_WE_DECLARE_WAR, CKQEVT_THEY_DECLARE_WAR})
    ExecEvent(new EventSetupWar(type, TypedId(3, type == CKQEVT_WE_DECLARE_WAR ? a : d), record->war,
                                record->attackingSide, record->defendingSide, a, d, 0));
  return 3;
}
