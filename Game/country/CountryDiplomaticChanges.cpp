// The country's own diplomatic state changes, run by the handlers of executing events on
// every machine; the changes to groups and provinces are in rules/DiplomaticChanges.
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "rules/CountryGroup.h"
#include "rules/Treaty.h"
#include "world/Province.h"

namespace {

Country* CountryAt(uint32_t index) { return GetCountryByIndex(static_cast<int32_t>(index)); }

// The bound keeps the table lookup in range; an index of 284 or more counts as not computer-run.
bool IsComputerRun(uint32_t index) { return index < 284 && CountryControllerTable[index] == 0; }

}  // namespace

void Country::MakePeaceWith(uint32_t other) {
  if (other < static_cast<uint32_t>(kCountryCount)) war_dates[other] = GetGameDate();
  // Looking for a peace treaty first keeps a repeated call from adding a second one. Without a
  // country at that index no treaty is made, but the war entry below is still cleared.
  if (CountryAt(other) && !FindTreatyBetween(GetIndex(), other, Treaty::kPeace)) {
    auto* treaty = new Treaty(NewTypedId());
    treaty->Init(Treaty::kPeace);
    treaty->first = GetIndex();
    treaty->second = other;
    AddTreaty(treaty);
  }
  // Only this country's entry changes here; the other side's war entry is left alone.
  relations.Get(other).war = 0;
  relations.UpdateAtWarFlag();
}

void Country::BeginWarWith(uint32_t enemyIndex) {
  const uint32_t self = GetIndex();
  Country* enemy = CountryAt(enemyIndex);

  GameDate longAgo = GetGameDate();
  // Both sides' dates are set ten years back: in March 1940 the entry gets March 1930.
  longAgo.AddYears(-10);
  relations.Get(enemyIndex).SetAccess(0);
  relations.Get(enemyIndex).date = longAgo;
  if (enemy) {
    enemy->relations.Get(self).SetAccess(0);
    enemy->relations.Get(self).date = longAgo;
  }

  // A war ends every trade agreement and peace between the two; a pact outlives it.
  std::vector<Treaty*> ended;
  List<Treaty*>* treaties = GetTreatyList();
  for (ListNode<Treaty*>* n = treaties ? treaties->GetHead() : nullptr; n; n = n->next) {
    Treaty* t = n->value;
    if (n->deleted || !t || !t->Joins(self, enemyIndex)) continue;
    if (t->type == Treaty::kTrade && enemy) {
      relations.Get(enemyIndex).trade = 0;
      enemy->relations.Get(self).trade = 0;
    }
    if (t->type != Treaty::kNonAggression) ended.push_back(t);
  }
  // Removal waits until the walk is over, because RemoveTreaty must not change the list while the
  // loop above still steps through it.
  for (Treaty* t : ended) RemoveTreaty(t);

  // Only the authority posts the request; otherwise each machine running this handler would post
  // its own.
  if (CountryGroup* shared = relations.GetCommonAlliance(enemyIndex); shared && IsAuthority())
    PostDestroyAllianceRequest(*shared->GetTypedId(), 1);

  if (enemy && !IsSameParentNation(enemyIndex)) {
    std::vector<Unit*> caught;
    auto standsWithEnemy = [enemy](const Unit* u) {
      const Province* p = u->location > 0 ? u->GetProvince() : nullptr;
      return p && p->controller == enemy;
    };
    // First the enemy's units under this country's control, then this country's own, in both cases
    // only those standing in a province the enemy controls. Each search is skipped when the
    // computer runs the country whose list it would walk.
    if (!IsComputerRun(enemyIndex))
      for (ListNode<Unit*>* n = enemy->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->GetController() == this && standsWithEnemy(n->value))
          caught.push_back(n->value);
    if (!IsComputerRun(self))
      for (ListNode<Unit*>* n = units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value && n->value->owner == this && standsWithEnemy(n->value))
          caught.push_back(n->value);
    for (Unit* unit : caught) {
      for (ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next)
        if (!d->deleted && d->value) d->value->SetOrganisation(0.0f);
      // Units from the second search belong to this country, so they lose their organisation but
      // cause no control event.
      if (IsAuthority() && unit->owner != this) {
        auto* event = new SetUnitControlEvent(CKQEVT_SET_UNIT_CONTROL, kUnitServerId);
        event->Record().unit = *unit->GetTypedId();
        event->Record().country = self;
        event->Record().flag = 0;
        PostEventByAuthority(event);
      }
    }
  }

  // The war entry is set on this side only and before the flag is updated, so that the update can
  // take the new war into account.
  relations.Get(enemyIndex).war = 1;
  relations.UpdateAtWarFlag();
  // A country cannot stay under a master it fights; 0 stands for no master here.
  if (relations.master == enemyIndex) relations.master = 0;
  if (enemyIndex < static_cast<uint32_t>(kCountryCount)) military_control[enemyIndex] = 0;
}
