// The diplomatic actions that change another country's government, allegiance or
// existence: influence, a coup, a puppet regime, a puppet's release and annexation; and
// Country::LeaveWarWith, which takes a country out of its war against another.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/RevoltDefinition.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/RelationFlags.h"
#include "rules/War.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

// These methods run on the country that is acted upon, with the acting country passed in as a, and
// they apply an outcome that the caller has already decided. A successful coup and a puppet regime
// share one course: the country is struck from its old alliance, CutTies ends its remaining ties,
// sliders are copied from the actor and the cabinet is refitted. Both keep the old alliance
// pointer in a local first, because later steps need it after the member has gone. LeaveWarWith is
// the common way out of a war, and annexation uses it too. Each action also picks its message by
// which side the local player is on.
constexpr uint32_t kCancelNonAggressionAction = 20;
constexpr int32_t kPolicySliders = 7;
const char* const kSuccessKeys[] = {"SUCC_HARDLY", "SUCC_BARELY", "SUCC_OK", "SUCC_GOOD", "SUCC_VGOOD", "SUCC_EXTREMELY"};

Country* CountryAt(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(index)) : nullptr;
}

// The new value is read back from this side and written to the other country's relation, so both
// records hold the same frustration even if they differed before.
void AddFrustration(Country& r, uint32_t a, float delta) {
  Relation& mine = r.relations.Get(a);
  mine.SetFrustration(mine.GetFrustration() + delta);
  if (Country* other = CountryAt(a)) other->relations.Get(r.GetIndex()).SetFrustration(mine.GetFrustration());
}

// Without a policy on both sides nothing is copied. The clamp keeps each slider within 0 to 9
// whatever the source holds.
void CopySliders(Country& to, const Country& from) {
  if (!to.policy || !from.policy) return;
  for (int32_t s = 0; s < kPolicySliders; ++s) to.policy->sliders[s] = std::clamp(from.policy->sliders[s], 0, 9);
}

// Every tie of R ends: control marks, access, guarantees, pacts; R's puppets leave its old
// alliance.
void CutTies(Country& r, const CountryGroup* oldAlliance) {
  // Callers that grant new access must do so after this call, because it clears access in both
  // directions with every country. The old alliance must still exist here, since its id is read
  // for each puppet that leaves.
  const uint32_t self = r.GetIndex();
  GameDate longAgo = GetGameDate();
  longAgo.AddYears(-10);
  for (uint32_t i = 0; i < static_cast<uint32_t>(kCountryCount); ++i) {
    r.military_control[i] = 0;
    r.relations.Get(i).SetAccess(0);
    Country* c = CountryAt(i);
    if (!c) continue;
    c->relations.Get(self).SetAccess(0);
    c->military_control[self] = 0;
    c->relations.Get(self).date = longAgo;
    if (c->relations.Get(self).nonAggression)
      PostEventLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, TypedId(3, i), kCancelNonAggressionAction, 2, self,
                                         i, 0, kNullId));
    if (oldAlliance && c->relations.master == self && c->alliance == oldAlliance)
      ExecLeaveAlliance(i, *oldAlliance->GetTypedId());
  }
}

// The seed's arithmetic wraps as a signed 32-bit value would: it is kept unsigned and read
// signed for the division and the remainder, which round towards zero.
int32_t AsSigned(uint32_t seed) { return static_cast<int32_t>(seed); }
// A seed of 0 never favours. Among positive seeds the last two digits decide, so 127 favours and
// 185 does not, while a negative seed has a remainder of 0 or less and so always favours.
bool SeedFavours(uint32_t seed) { return AsSigned(seed) != 0 && AsSigned(seed) % 100 < 50; }
// With seed 250 and add 5 the next seed is 250 + 2 + 5 = 257.
uint32_t NextSeed(uint32_t seed, uint32_t add) {
  return seed + static_cast<uint32_t>(AsSigned(seed) / 100) + add;
}

// The old alliance's leader takes the puppet's outlying areas and some of its forces.
void RedistributePuppet(Country& r, Country& a, Country& leader) {
  const GameDate today = GetGameDate();
  const uint32_t day = static_cast<uint32_t>(today.day);
  // The seed comes from the game date alone, so machines with the same date and data make the same
  // choices. For hour 5, day 10, month 2 and year 1940 it is 16763285, whose 85 does not favour;
  // the next is 16763285 + 167632 + 10 = 16930927, whose 27 does.
  uint32_t seed = static_cast<uint32_t>(today.hour) +
                  24u * (day + 30u * (static_cast<uint32_t>(today.month) + 12u * static_cast<uint32_t>(today.year)));
  const CountryArea* capitalArea = r.GetCapitalArea();
  // Areas and province ids are gathered before any owner changes, so every border and link test
  // sees the land as it stood at the start.
  std::vector<uint32_t> taken;
  std::vector<const void*> areas;
  for (const ListNode<const void*>* n = r.tracked_objects.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) areas.push_back(n->value);
  for (const void* object : areas) {
    const auto* area = static_cast<const CountryArea*>(object);
    // The area of the capital and those linked to it stay with the puppet. They are skipped before
    // the seed moves on, so they do not affect the draw for the others.
    if (area == capitalArea || (capitalArea && area->FindLink(capitalArea))) continue;
    if (!area->BordersAreaControlledBy(&r) && SeedFavours(seed))
      for (const ListNode<Province*>* p = area->provinces.GetHead(); p; p = p->next)
        if (!p->deleted && p->value) taken.push_back(p->value->GetId());
    seed = NextSeed(seed, day);
  }
  for (uint32_t id : taken) {
    Province* p = GetProvince(id);
    if (!p) continue;
    // Land the puppet owns passes to the leader. Land it merely holds for another goes back under
    // the control of its owner.
    if (p->owner == &r)
      p->ChangeOwner(&leader, 0);
    else if (p->owner)
      p->SetController(p->owner, 0);
  }
  // A copy is walked because the loop below removes units from the puppet's own list.
  std::vector<Unit*> units;
  for (ListNode<Unit*>* n = r.units.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) units.push_back(n->value);
  for (Unit* u : units) {
    const Province* here = u->GetProvince();
    const bool stays = here && (here->owner == &r || here->owner == &a);
    // Units standing on land of the puppet or its master stay. Of the rest, ships go without
    // needing the seed's favour, but no ship goes to a leader without ports; other units go only
    // when the seed favours it.
    const bool moves = !stays && (SeedFavours(seed) || u->IsNaval()) && !(u->IsNaval() && leader.port_count == 0);
    if (moves) {
      r.units.Remove(u);
      u->SetOwner(&leader);
      // The test keeps the unit from being listed twice under its new owner.
      if (!leader.units.Contains(u)) leader.units.AddTail(u);
    }
    // The seed moves on for units that stay as well, so the order of the list and the unit ids
    // both shape the later draws.
    seed = NextSeed(seed, u->GetTypedId()->id + day);
  }
}

}  // namespace

// The result is capped at 5, the last success text, and relations rise by 5 to 30 points: a result
// of 3 gives 5 * 3 + 5 = 20. From 2 upwards a slider may also move one step towards the actor's,
// provided that the actor's industry is at least the configured multiple of this country's.
void Country::ApplyInfluence(Country& a, uint32_t result) {
  const uint32_t r = std::min<uint32_t>(result, 5);
  const std::string success = GetText(kSuccessKeys[r]);
  AddRelation(a.GetIndex(), 5.0f * static_cast<float>(r) + 5.0f);
  std::string policyText;
  if (r > 1 && policy && a.policy &&
      GetMiscEconomy(20) * static_cast<float>(gross_ic) <= static_cast<float>(a.gross_ic)) {
    static constexpr int32_t kFirstSlider[] = {0, 0, 3, 2, 4, 5};
    int32_t slider = kFirstSlider[r];
    // Sliders on which the two already agree are passed over, wrapping from 6 back to 2, so
    // sliders 0 and 1 are never touched. A result of 5 starts at 5 and goes on to 6, 2, 3 and 4.
    // The limit on tries ends the search when all of them agree, and then the value stays as it
    // is.
    for (int tries = 0; tries < 7 && a.policy->sliders[slider] == policy->sliders[slider]; ++tries)
      slider = slider + 1 == kPolicySliders ? 2 : slider + 1;
    const int32_t mine = policy->sliders[slider];
    const int32_t theirs = a.policy->sliders[slider];
    const int32_t moved = mine + (theirs > mine ? 1 : theirs < mine ? -1 : 0);
    policy->sliders[slider] = std::clamp(moved, 0, 9);
    policyText = FormatCheckedArgs(GetText("EE_SET_DOMESTIC"), {GetPolicyLeftName(slider), moved});
  }
  const std::string nameR = GetName();
  const std::string nameA = a.GetName();
  if (a.IsLocalPlayer())
    NotifyPlayerTexts(15, GetIndex(), {nameR, success, nameR, policyText}, GetCapital());
  else if (IsLocalPlayer())
    NotifyPlayerTexts(17, a.GetIndex(), {nameA, success, nameA, policyText}, a.GetCapital());
  else
    NotifyPlayerTexts(16, GetIndex(), {"", nameR, success, nameA, policyText}, GetCapital());
}

// A result of 0 is a failure, which costs 50 points of relations and adds 2 to frustration; any
// other value is a success.
void Country::ApplyCoup(Country& a, uint32_t result) {
  const uint32_t actor = a.GetIndex();
  if (result == 0) {
    AddRelation(actor, -50.0f);
    AddFrustration(*this, actor, 2.0f);
    if (a.IsLocalPlayer())
      NotifyPlayerTexts(54, GetIndex(), {"", GetName()}, GetCapital());
    else if (IsLocalPlayer())
      NotifyPlayerTexts(55, actor, {"", a.GetName()}, GetCapital());
    else
      NotifyPlayerTexts(56, GetIndex(), {"", a.GetName(), GetName()}, GetCapital());
    return;
  }
  // Name and capital are read before the change of tag, so that the messages speak of the country
  // as it was before the coup.
  const std::string oldName = GetName();
  const uint32_t oldCapital = GetCapital();
  const uint32_t self = GetIndex();
  // The government closest to the plotter's among the nations that could take over.
  const int32_t category = a.GetIdeologyCategory();
  // The country's own distance is the mark to beat, and only a strictly smaller one replaces it,
  // so a tie keeps the present tag. With category 5 and an own type of 3 the mark is 2: a nation
  // of type 7 is no closer, while one of type 4 wins with 1.
  int32_t best = std::abs(category - intrinsic_gov_type);
  uint32_t chosen = self;
  const bool democratic = a.IsDemocratic();
  for (uint32_t i = 1; i < static_cast<uint32_t>(kCountryCount); ++i) {
    // A nation that already exists cannot take over.
    if (CountryAt(i)) continue;
    const RevoltDefinition& record = RevoltDefinitions[i];
    const int32_t distance = std::abs(category - static_cast<int32_t>(record.intrinsicGovType));
    if (record.regularId == self && !democratic) {
      if (distance < best) best = distance, chosen = i;
    } else if (i == regular_id) {
      // A democratic plotter restores the regular nation outright, whatever its distance, if that
      // nation is free.
      if (democratic && regular_id != 0) {
        chosen = i;
        break;
      }
      if (distance < best) best = distance, chosen = i;
    }
  }
  if (chosen != self) {
    // Every machine runs this branch with the same data, so each changes the tag itself;
    // sending it as well would change it twice elsewhere.
    auto* change = new BreakGuaranteeEvent(CKQEVT_CHANGE_TAG, *GetTypedId());
    change->Record().country = chosen;
    change->Record().nationalProvinces = 0;
    ExecEvent(change);
  }
  CopySliders(*this, a);
  RefitCabinet(0.0f);
  CountryGroup* old = alliance;
  // A country that shares the plotter's alliance stays in it and skips this exit from the war.
  if (old && old != a.alliance) {
    old->GetMembers().Remove(self);
    LeaveWarWith(actor, true, false);
    SetAlliance(nullptr);
  }
  CutTies(*this, old);
  SetDissent(20.0f);
  AddRelation(actor, 400.0f);
  AddFrustration(*this, actor, -1.0f);
  if (a.IsLocalPlayer())
    NotifyPlayerTexts(51, GetIndex(), {"", oldName}, oldCapital);
  else if (IsLocalPlayer())
    NotifyPlayerTexts(52, actor, {"", a.GetName()}, oldCapital);
  else
    NotifyPlayerTexts(53, GetIndex(), {"", a.GetName(), oldName}, oldCapital);
}

// The order matters throughout: provinces go back first, then the alliance changes, ties are cut,
// the new bond is made and the wars end last. A result below 1 costs the master 2.5 belligerence.
void Country::ApplyPuppetRegime(Country& a, uint32_t target, uint32_t result) {
  const uint32_t self = GetIndex();
  const uint32_t actor = a.GetIndex();
  CountryGroup* old = alliance;
  // The master takes back its national provinces, but never the puppet's capitals.
  const uint32_t supplyCapital = GetSupplyCapital();
  // The ids are copied first, so the changes of owner below cannot disturb the walk over the
  // master's list.
  std::vector<uint32_t> ids;
  for (const ListNode<uint32_t>* n = a.national_provinces.GetHead(); n; n = n->next)
    if (!n->deleted) ids.push_back(n->value);
  for (uint32_t id : ids)
    if (Province* p = GetProvince(id); p && p->owner == this && id != GetCapital() && id != supplyCapital)
      p->ChangeOwner(&a, 0);
  if (old) old->GetMembers().Remove(self);
  if (a.alliance) {
    // The target leaves its own alliance before this country joins the master's. If the target is
    // this very country, its alliance is already cleared here and the next test has nothing left
    // to do.
    if (Country* t = CountryAt(target); t && t->alliance) {
      RemoveCountryFromGroup(*t->alliance->GetTypedId(), target);
      t->SetAlliance(nullptr);
    }
    if (alliance == old) SetAlliance(nullptr);
    AddCountryToGroup(*a.alliance->GetTypedId(), self, 0);
    SetAlliance(a.alliance);
  } else {
    SetAlliance(nullptr);
  }
  CutTies(*this, old);
  // The master's access is granted only now, since CutTies has just cleared all access.
  a.relations.Get(self).SetAccess(1);
  relations.master = actor;
  if (result < 1) a.AddBelligerence(2.5f);
  CopySliders(*this, a);
  RefitCabinet(2.0f);
  if (const Province* capitalProvince = GetProvince(GetCapital()); !capitalProvince || capitalProvince->owner != this)
    EnsureCapital();
  // The leader is looked up after this country has left the membership. Land and forces are shared
  // out only if the old alliance still has members and is led by somebody else.
  if (old && !old->GetMembers().IsEmpty())
    if (Country* leader = CountryAt(old->GetLeader()); leader && leader != this) RedistributePuppet(*this, a, *leader);
  AddRelation(actor, 400.0f);
  LeaveWarWith(actor, true, false);
  if (IsLocalPlayer())
    NotifyPlayerTexts(11, actor, {"", a.GetName()}, a.GetCapital());
  else
    NotifyPlayerTexts(12, self, {"", a.GetName(), GetName()}, GetCapital());
  // The war is looked up afresh for each country, because one call can make peace with the whole
  // opposing side. All this comes before StartWar, so the loop cannot end what that call begins.
  for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c)
    if (c != self && CountryAt(c) && relations.FindWarWith(c)) LeaveWarWith(c, false, true);
  if (IsAuthority()) StartWar(self, actor, true);
  OnDiplomacyChanged();
  a.OnDiplomacyChanged();
}

void Country::ApplyReleasePuppet(Country& a) {
  // Index 0 stands for no master.
  relations.master = 0;
  a.AddBelligerence(-5.0f);
  if (IsLocalPlayer())
    NotifyPlayerTexts(13, a.GetIndex(), {"", a.GetName()}, a.GetCapital());
  else
    NotifyPlayerTexts(14, GetIndex(), {"", a.GetName(), GetName()}, GetCapital());
}

void Country::ApplyAnnexNation(Country& a) {
  const bool takeover = TheUserSettings && TheUserSettings->teamTakeover;
  std::vector<RegisteredObject*> teams;
  for (ListNode<RegisteredObject*>* n = research_teams.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) teams.push_back(n->value);
  // The list is emptied whether or not teams are taken over. The objects must outlive this call,
  // since the loop below still uses the copied pointers.
  research_teams.RemoveAll();
  if (takeover)
    for (RegisteredObject* object : teams)
      if (auto* team = dynamic_cast<TechTeam*>(object)) {
        team->project = nullptr;
        team->country = a.GetIndex();
        // The origin is set only once, so a team that changes hands again keeps the first nation
        // it came from.
        if (team->origin == 0) team->origin = GetIndex();
        a.research_teams.AddTail(team);
      }
  const std::string nameR = GetName();
  if (a.IsLocalPlayer())
    NotifyPlayerTexts(30, GetIndex(), {nameR, nameR}, GetCapital());
  else
    NotifyPlayerTexts(39, a.GetIndex(), {a.GetName(), a.GetName(), nameR}, GetCapital());
  // Peace comes before the annexation and moves no provinces, as both flags are false.
  LeaveWarWith(a.GetIndex(), false, false);
  a.RecomputeBorderStatistics();
  a.AnnexCountry(GetIndex(), 0, 0);
  RecomputeRelationFlags();
}

// Does nothing when the two are not at war. If both flags are set, cedeOccupied wins; if neither
// is, provinces stay as they are.
void Country::LeaveWarWith(uint32_t other, bool returnOccupied, bool cedeOccupied) {
  const uint32_t self = GetIndex();
  // The other country can be listed twice, here and as a member of the enemy side, so the review
  // at the end must bear being run again for the same country.
  std::vector<uint32_t> reviewed{self, other};
  War* war = relations.FindWarWith(other);
  if (!war || !TheGlobals) return;
  auto provinces = [&](uint32_t enemy) {
    if (cedeOccupied) {
      ReturnOccupiedProvinces(self, enemy);
      CedeOccupiedProvinces(self, enemy);
    } else if (returnOccupied) {
      ReturnOccupiedProvinces(self, enemy);
      ReturnOccupiedProvinces(enemy, self);
    }
  };
  CountryGroup* attackers = war->GetAttackers();
  CountryGroup* defenders = war->GetDefenders();
  CountryGroup* own = attackers && attackers->GetMembers().Contains(self)   ? attackers
                      : defenders && defenders->GetMembers().Contains(self) ? defenders
                                                                            : nullptr;
  // This country is on neither side's member list, so the war is treated as one between the two
  // alone and ends altogether.
  if (!own) {
    provinces(other);
    AIEventRouter::Broadcast2(AIEventRouter::kPeace, self, other);
    // The war is deleted only if it was really taken out of the global list, and the pointer must
    // not be used after that.
    if (TheGlobals->wars.Remove(war)) delete war;
    if (Country* o = CountryAt(other)) o->MakePeaceWith(self);
    MakePeaceWith(other);
  } else {
    for (uint32_t m : MembersOf(own == attackers ? defenders : attackers)) {
      MakePeaceWith(m);
      if (Country* enemy = CountryAt(m)) enemy->MakePeaceWith(self);
      provinces(m);
      AIEventRouter::Broadcast2(AIEventRouter::kPeace, self, m);
      reviewed.push_back(m);
    }
    war->involved.Remove(self);
    // Leadership is checked before the removal, and the election held after it, so the new leader
    // comes from the members who remain. A side left empty ends the war for everyone.
    const bool led = own->GetLeader() == self;
    own->GetMembers().Remove(self);
    if (led) own->ElectLeader();
    if (own->GetMembers().IsEmpty() && TheGlobals->wars.Remove(war)) delete war;
  }
  // Units are reviewed only once every peace and province change is done, so the review sees the
  // final state.
  for (uint32_t c : reviewed)
    if (Country* country = CountryAt(c)) country->ReviewUnitsAfterWarChange();
}
