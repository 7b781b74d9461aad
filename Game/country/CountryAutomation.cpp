// The country's daily management: the tasks a computer country always runs and the local
// player's country runs by his automation switches, pooled brigades put aboard ships, and
// the trade automation (needs, review of agreements, offers to allies and to partners).

#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/TradeDesk.h"
#include "data/Globals.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"
#include "rules/RequestHelpers.h"

namespace {

bool Switch(int32_t UserSettings::*field) { return TheUserSettings && TheUserSettings->*field != 0; }

// The trade automation reasons through the desk the trade minister uses, on the country's
// own needs and wishes.
TradeDesk AutomationDesk(Country& c) {
  return TradeDesk(c, c.trade_needs, c.wants_to_buy, c.can_sell, TradeDesk::Style::kAutomation);
}

}  // namespace

void Country::RunAutomation(bool gameStart) {
  if (IsAuthority()) RollLeaderLosses();
  if (IsLocalPlayerInControl()) {
    if (Switch(&UserSettings::autoSupplyConvoys) && GameRules.convoy) ManageSupplyConvoys();
    if (Switch(&UserSettings::autoResourceConvoys) && GameRules.production) ManageResourceConvoys();
    if (Switch(&UserSettings::autoConvoyUpkeep) && GameRules.convoy) MaintainConvoys();
    if (Switch(&UserSettings::autoAssignLeaders)) AssignLeaders();
    const bool naval = Switch(&UserSettings::autoNavalUnits), second = Switch(&UserSettings::autoNavalSecond);
    if (naval || second) AttachPooledBrigades(naval, second);
    if (Switch(&UserSettings::autoPromoteLeaders)) PromoteLeaders();
    CancelConvoysWithoutAccess();
    const bool offers = Switch(&UserSettings::autoTradeCreate);
    // Trade is reviewed on two days of every three.
    if ((offers || Switch(&UserSettings::autoTradeReply)) && (GetGameDate().day + 1) % 3 != 0) {
      UpdateTradeNeeds();
      ReviewTradeAgreements();
      if (offers) {
        if (wants_to_buy) MakeTradeOffer();
        if (can_sell) OfferResourcesToAllies();
      }
    }
    if (!gameStart && Switch(&UserSettings::autoSliders)) AdjustSlidersAutomatically();
  } else if (IsComputerControlled()) {
    if (GameRules.convoy) ManageSupplyConvoys();
    if (GameRules.production) ManageResourceConvoys();
    if (GameRules.convoy) MaintainConvoys();
    AssignLeaders();
    PromoteLeaders();
    CancelConvoysWithoutAccess();
    AttachPooledBrigades(true, false);
  }
}

// The second switch is passed on and has no effect.
void Country::AttachPooledBrigades(bool naval, bool) {
  if (!naval) return;
  for (const ListNode<Division*>* n = division_pool.GetHead(); n; n = n->next) {
    Division* brigade = n->deleted ? nullptr : n->value;
    if (!brigade || brigade->type != kNoDivisionType || !brigade->HasBrigade()) continue;
    for (const ListNode<Unit*>* u = units.GetHead(); u; u = u->next) {
      Unit* unit = u->deleted ? nullptr : u->value;
      if (!unit || unit->divisions.IsEmpty() || !unit->IsNaval() || unit->GetController() != this) continue;
      for (const ListNode<Division*>* d = unit->divisions.GetHead(); d; d = d->next) {
        Division* ship = d->deleted ? nullptr : d->value;
        if (!ship || !ship->CanTakeBrigade() || !CanAttachBrigade(ship, brigade)) continue;
        PostAddBrigade(*GetTypedId(), *ship->GetTypedId(), brigade);
        return;  // one brigade a pass
      }
    }
  }
}

void Country::UpdateTradeNeeds() { AutomationDesk(*this).UpdateNeeds(); }
void Country::ReviewTradeAgreements() { AutomationDesk(*this).ReviewDeals(); }
void Country::OfferResourcesToAllies() { AutomationDesk(*this).OfferAid(); }
void Country::MakeTradeOffer() { AutomationDesk(*this).OfferTrade(); }
