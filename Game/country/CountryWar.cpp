// The war handlers: a declaration reaching the attacker (189) and the defender (190), a
// country joining a side (191), leaving a war (188) and a separate peace that splits a war
// in two (187). They run on every machine with the same data.
#include <cstdio>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/TextDatabase.h"
#include "country/AIEventRouter.h"
#include "country/Country.h"
#include "country/CountryMessages.h"
#include "country/CountryNames.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "rules/CountryGroup.h"
#include "rules/DiplomaticChanges.h"
#include "rules/RelationFlags.h"
#include "rules/War.h"
#include "world/LocalPlayerSide.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kDeclareWarAction = 0;
constexpr uint32_t kCancelNonAggressionAction = 20;
constexpr int32_t kPoliticalMapMode = 3;

// Accepts any number from an event: an index past the table gives null, so callers test the
// pointer and not the range.
Country* CountryAt(uint32_t index) {
  return index < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(index)) : nullptr;
}

// The dynamic cast also gives null when the id belongs to an object of another class, so a result
// that is not null is a war.
War* FindWar(const TypedId& id) { return id.IsNull() ? nullptr : dynamic_cast<War*>(FindObject(id)); }

CountryGroup* FindSide(const TypedId& id) {
  return id.IsNull() ? nullptr : dynamic_cast<CountryGroup*>(FindObject(id));
}

// A country is listed once however often it joins. OnLeaveWar does not itself take it out of this
// list.
void AddInvolved(War& war, uint32_t country) {
  if (!war.involved.Contains(country)) war.involved.AddTail(country);
}

void ReapplyPoliticalMap() {
  if (TheMap && TheMap->GetMapMode() == kPoliticalMapMode)
    TheMap->ApplyMapMode(kPoliticalMapMode, TheMap->GetMapModeCountry());
}

// Asks the joiner, here only, to take its side in the war against the enemy.
void PostJoinWar(uint32_t joiner, const TypedId& war, const TypedId& side, uint32_t enemy) {
  // The callers already run on every machine, so each machine posts its own copy. Sent over the
  // network as well, the join would arrive once per machine.
  if (!CountryAt(joiner)) return;
  // The side to join travels in the attacking-side field even when it is the defending one;
  // OnJoinWar reads it from there and works out by itself which side it is.
  PostEventLocal(new EventSetupWar(CKQEVT_JOIN_WAR, TypedId(3, joiner), war, side, kNullId, joiner, enemy, 0));
}

std::string SideNames(const CountryGroup* side, uint32_t except = 0) {
  return side ? JoinCountryNames(side->GetMembers(), except, except) : std::string();
}

// The day count of a date, so a war started earlier today still counts as today's.
int DayOf(const GameDate& date) { return date.ToHours() / GameDate::kHoursPerDay; }

// The country's score row and column of a side's table back to 0.
void ClearScores(WarSide& table, uint32_t country) {
  table.GetRow(country).Clear();
  for (uint32_t row = 0; row < static_cast<uint32_t>(kCountryCount); ++row) table.GetRow(row).cells[country] = 0;
}

// A new war of a split: one country against the remaining members of the side it faced.
void BuildSplitWar(const War& old, const TypedId& id, const TypedId& attackingId, const TypedId& defendingId,
                   uint32_t leader, const WarSide& leaderScores, const std::vector<uint32_t>& enemies,
                   const WarSide& enemyScores) {
  // Without the globals there is no list to hold the new war, so nothing is created.
  if (!TheGlobals) return;
  auto* war = new War(id);
  war->startDate = old.startDate;
  war->endDate = GetGameDate();
  war->SetAttackers(new CountryGroup(attackingId, CountryGroup::kWarSide));
  war->SetDefenders(new CountryGroup(defendingId, CountryGroup::kWarSide));
  TheGlobals->wars.AddTail(war);
  // The rows are emptied first, so the pairs copied below are the only ones that start with a
  // score.
  for (uint32_t row = 0; row < static_cast<uint32_t>(kCountryCount); ++row) {
    war->attackerScores.GetRow(row).Clear();
    war->defenderScores.GetRow(row).Clear();
  }
  // AddCountryToGroup takes the id of a group, not a pointer, so both groups have to exist before
  // this point.
  AddCountryToGroup(*war->GetAttackers()->GetTypedId(), leader, 0);
  // The leader always attacks in the new war, even if it defended in the old one, so its scores go
  // to the attackers' table and those of its enemies to the defenders'. Just the scores between
  // the leader and these enemies are carried over.
  for (uint32_t m : enemies) {
    AddCountryToGroup(*war->GetDefenders()->GetTypedId(), m, 0);
    war->attackerScores.GetRow(leader).SetScore(m, leaderScores.GetRow(leader).GetScore(m));
    war->defenderScores.GetRow(m).SetScore(leader, enemyScores.GetRow(m).GetScore(leader));
  }
}

}  // namespace

// The attacker's half of a declaration: relations, belligerence, the call to its allies and its
// own state of war. The war object is optional here, while OnTheyDeclareWar, the defender's half,
// does nothing without it.
int Country::OnWeDeclareWar(CKQEvent* event) {
  const auto* record = RecordOf<SetupWarPayload>(event);
  const uint32_t self = GetIndex();
  Country* defender = record ? CountryAt(record->target) : nullptr;
  if (!defender || defender == this) return 3;
  const uint32_t d = record->target;

  Relation& towardsD = relations.Get(d);
  towardsD.SetValue(towardsD.GetValue() - 400.0f);
  // The value is read back after SetValue, so both countries hold the same number whatever
  // SetValue made of it. The defender's earlier value is overwritten, not lowered by 400.
  defender->relations.Get(self).SetValue(towardsD.GetValue());
  RaiseBelligerenceOnWar(d);
  const int32_t category = GetIdeologyCategory();
  for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c) {
    Country* third = CountryAt(c);
    if (!third || c == self || c == d) continue;
    const int32_t distance = third->GetIdeologyCategory() - category;
    // Third countries resent the attack by ideological distance, 3 points per step and double for
    // neighbours: a distance of 2 costs 6, or 12 next door, and a country of the same category
    // takes no offence.
    float penalty = 3.0f * static_cast<float>(distance < 0 ? -distance : distance);
    if (neighbours[c]) penalty *= 2.0f;
    Relation& towardsC = relations.Get(c);
    towardsC.SetValue(towardsC.GetValue() - penalty);
    third->relations.Get(self).SetValue(towardsC.GetValue());
  }
  // A country that attacks its master is no longer its subject; zero stands for no master.
  if (relations.master == d) relations.master = 0;
  towardsD.warDeclared = 0;
  if (War* war = FindWar(record->war)) AddInvolved(*war, self);
  ReapplyPoliticalMap();
  // Allies already at war with the defender are not asked again.
  if (alliance)
    for (uint32_t m : MembersOf(alliance))
      if (m != self && !defender->relations.Get(m).war) PostJoinWar(m, record->war, record->attackingSide, d);
  BeginWarWith(d);
  return 3;
}

int Country::OnTheyDeclareWar(CKQEvent* event) {
  const auto* record = RecordOf<SetupWarPayload>(event);
  War* war = record ? FindWar(record->war) : nullptr;
  Country* attacker = war ? CountryAt(record->requester) : nullptr;
  if (!attacker || attacker == this) return 3;
  const uint32_t self = GetIndex();
  const uint32_t a = record->requester;

  // The attacker pays for the declaration here, in the defender's handler; OnWeDeclareWar takes no
  // money.
  attacker->AddMoney(-static_cast<float>(attacker->relations.GetDiplomaticActionCost(kDeclareWarAction, 0, this)));
  AddInvolved(*war, self);
  attacker->AddDissent(GetInterventionScore(attacker));
  // Being attacked lowers this country's belligerence, by 12.5 if the attacker is a major power
  // and by 5 otherwise. Between countries of the same parent nation it stays as it is.
  float fall = attacker->IsMajorPower() ? -12.5f : -5.0f;
  if (IsSameParentNation(a)) fall = 0.0f;
  AddBelligerence(fall);

  std::string first, second;
  // With an attacking side in the event, the state of war is set here and the allies are called
  // in. Without one, this branch just gathers the names for the message: the side the attacker
  // stands on, and this country alone.
  if (!record->attackingSide.IsNull()) {
    BeginWarWith(a);
    relations.Get(a).warDeclared = 0;
    ReapplyPoliticalMap();
    AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, a, self);
    ReviewUnitsAfterWarChange();
    attacker->ReviewUnitsAfterWarChange();
    if (alliance)
      for (uint32_t m : MembersOf(alliance))
        if (m != self) PostJoinWar(m, record->war, record->defendingSide, a);
    first = SideNames(war->GetAttackers());
    second = SideNames(war->GetDefenders());
  } else {
    // The attacker may stand on either side of an existing war, so membership decides which names
    // are shown.
    CountryGroup* side = war->GetAttackers();
    if (!side || !side->IsMember(a)) side = war->GetDefenders();
    first = SideNames(side);
    second = GetName();
  }

  const Province* capitalHere = GetProvince(GetCapital());
  // Countries that guarantee the victim turn more interventionist, provided they are not at war
  // with it and both capitals lie on the same continent. The slider moves two steps and stops at
  // 9: 6 becomes 8, and 8 becomes 9.
  for (uint32_t g = 0; g < static_cast<uint32_t>(kCountryCount); ++g) {
    Country* guarantor = CountryAt(g);
    if (!guarantor || g == a || g == self || guarantor->IsAtWarWith(self)) continue;
    if (!guarantor->relations.IsGuaranteeing(self)) continue;
    const Province* theirs = GetProvince(guarantor->GetCapital());
    if (!capitalHere || !theirs || theirs->continent != capitalHere->continent || !guarantor->policy) continue;
    auto& slider = guarantor->policy->sliders[kSliderInterventionism];
    slider = slider + 2 > 9 ? 9 : slider + 2;
  }

  // Cleared before the master is called to help, so a master that attacks its own subject is not
  // asked to join the defence against itself.
  if (relations.master == a) relations.master = 0;
  if (const uint32_t master = relations.master; master != 0 && !attacker->relations.Get(master).war)
    PostJoinWar(master, record->war, record->defendingSide, a);

  if (IsLocalPlayer()) {
    // Only the local player sees the words: the cosmetic generator keeps the game's
    // sequence the same on every machine.
    char key[32];
    std::snprintf(key, sizeof key, "MESS_BADWORDS%d", platform::CosmeticRand() % 4 + 1);
    NotifyPlayerTexts(18, a, {GetText(key), first}, attacker->GetCapital());
  } else {
    NotifyPlayerTexts(42, a, {attacker->GetName(), first, second}, attacker->GetCapital());
  }
  // Both sides are at war by now (the attacker heard first): a player's diplomacy panel shows
  // the war at once, not the actions of peace time.
  if (IsLocalPlayer() || attacker->IsLocalPlayer())
    if (LocalPlayerSide* side = GetLocalPlayerSide()) side->RefreshDiplomacyPanel();
  return 3;
}

int Country::OnJoinWar(CKQEvent* event) {
  const auto* record = RecordOf<SetupWarPayload>(event);
  if (!record) return 3;
  const uint32_t self = GetIndex();
  // Joining comes first because the code below expects this country among the members: it may move
  // it to the head of the list, and it leaves it out of the names in the message.
  AddCountryToGroup(record->attackingSide, self, 0);
  War* war = FindWar(record->war);
  CountryGroup* side = FindSide(record->attackingSide);
  if (war && side) {
    if (alliance) {
      // When the leader of an alliance joins a side led by one of its own allies, it moves to the
      // head of the member list. AddHead runs only if Remove found the country, so it is not
      // listed twice.
      const uint32_t leader = side->GetLeader();
      const CountryGroup* common = relations.GetCommonAlliance(leader);
      if (leader != self && common && common->GetLeader() == self && side->GetMembers().Remove(self))
        side->GetMembers().AddHead(self);
    }
    CountryGroup* defenders = war->GetDefenders();
    CountryGroup* attackers = war->GetAttackers();
    const bool defending = side == defenders;
    const std::string list1 = SideNames(defenders, self);
    const std::string list2 = SideNames(attackers, self);
    const std::string name = GetName();
    NotifyPlayerTexts(44, self, {name, name, defending ? list1 : list2, defending ? list2 : list1}, GetCapital());

    // Joining the attackers on the day the war began raises belligerence as a declaration does,
    // measured against the leader of the defenders. From the next day on, joining adds none here.
    if (!defending && defenders && defenders->GetMembers().GetCount() > 0 &&
        DayOf(war->startDate) >= DayOf(GetGameDate()))
      RaiseBelligerenceOnWar(defenders->GetLeader());
    // The count starts at zero, also for a country that left this war and now returns.
    ClearScores(defending ? war->defenderScores : war->attackerScores, self);

    for (uint32_t x : MembersOf(defending ? attackers : defenders)) {
      Country* enemy = CountryAt(x);
      if (!enemy) continue;
      // This event goes out over the network, so one machine alone may post it; otherwise the pact
      // would be cancelled once per machine.
      if (IsAuthority() && relations.Get(x).nonAggression)
        PostEventNetLocal(new EventDiplomatic(CKQEVT_DIPLOMATIC_EVENT, TypedId(3, x), kCancelNonAggressionAction, 2,
                                              self, x, 0, kNullId));
      // Each country keeps its own relations, so the war has to be begun from both ends.
      enemy->BeginWarWith(self);
      BeginWarWith(x);
      AIEventRouter::Broadcast2(AIEventRouter::kWarStarted, x, self);
    }
    // The units are reviewed after the loop, when the war with the last enemy has been set too.
    for (uint32_t m : MembersOf(side))
      if (Country* member = CountryAt(m)) member->ReviewUnitsAfterWarChange();
    AddInvolved(*war, self);
  }
  // Done even if the war or side was not found, since the country may have entered a group above.
  RecomputeRelationFlags();
  ReapplyPoliticalMap();
  return 3;
}

int Country::OnLeaveWar(CKQEvent* event) {
  const auto* record = RecordOf<LeaveWarPayload>(event);
  War* war = record ? FindWar(record->war) : nullptr;
  if (!war) return 3;
  const uint32_t self = GetIndex();
  CountryGroup* own = nullptr;
  CountryGroup* other = nullptr;
  if (war->GetDefenders() && war->GetDefenders()->IsMember(self)) {
    own = war->GetDefenders();
    other = war->GetAttackers();
  } else if (war->GetAttackers() && war->GetAttackers()->IsMember(self)) {
    own = war->GetAttackers();
    other = war->GetDefenders();
  } else {
    return 3;
  }
  // Peace is made with each member opposite, in both directions. The former partners on the own
  // side stay at war.
  for (uint32_t x : MembersOf(other)) {
    MakePeaceWith(x);
    if (Country* enemy = CountryAt(x)) enemy->MakePeaceWith(self);
  }
  // This country is a member, so a count of one means it is alone. Nothing after the delete may
  // touch the war.
  if (own->GetMembers().GetCount() == 1) {
    // The last member leaves: the war ends.
    if (TheGlobals && TheGlobals->wars.Remove(war)) delete war;
  } else {
    RemoveCountryFromGroup(*own->GetTypedId(), self);
  }
  RecomputeRelationFlags();
  return 3;
}

int Country::OnSplitWar(CKQEvent* event) {
  const auto* record = RecordOf<SplitWarPayload>(event);
  if (!record) return 3;
  if (War* war = FindWar(record->oldWar.AsTypedId()); war && war->GetAttackers() && war->GetDefenders()) {
    CountryGroup* attackers = war->GetAttackers();
    CountryGroup* defenders = war->GetDefenders();
    // The event may name the two countries in either order; from here on a is the attacker and b
    // the defender.
    const bool pAttacks = attackers->IsMember(record->firstCountry);
    const uint32_t a = pAttacks ? record->firstCountry : record->secondCountry;
    const uint32_t b = pAttacks ? record->secondCountry : record->firstCountry;
    Country* ca = CountryAt(a);
    Country* cb = CountryAt(b);
    if (ca && cb) {
      ca->MakePeaceWith(b);
      cb->MakePeaceWith(a);
      AIEventRouter::Broadcast2(AIEventRouter::kPeace, a, b);
    }
    for (auto [side, country] : {std::pair{attackers, a}, std::pair{defenders, b}}) {
      // Read before the removal, which takes the country out of the list the leadership belongs
      // to.
      const bool led = side->GetLeader() == country;
      side->GetMembers().Remove(country);
      if (led) side->ElectLeader();
    }
    // The member lists are read after a and b have left, so neither meets the other again. If A
    // and C attack B and D, and A makes peace with B, the old war goes on as C against D, and the
    // new ones are A against D and B against C.
    BuildSplitWar(*war, record->firstWar.AsTypedId(), record->firstAttackingSide.AsTypedId(),
                  record->firstDefendingSide.AsTypedId(), a,
                  war->attackerScores, MembersOf(defenders), war->defenderScores);
    // The score tables change places: b defended, so its own scores are in the defenders' table
    // and those of its enemies in the attackers'.
    BuildSplitWar(*war, record->secondWar.AsTypedId(), record->secondAttackingSide.AsTypedId(),
                  record->secondDefendingSide.AsTypedId(), b,
                  war->defenderScores, MembersOf(attackers), war->attackerScores);
  }
  RecomputeRelationFlags();
  return 3;
}
