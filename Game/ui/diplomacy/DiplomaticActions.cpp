/*
 * Decides which diplomatic actions are offered toward a country, explains each and sends the one
 * the player confirms. The three steps stand apart: the list goes by the present relations and
 * does not look at money, the explanation gives the cost or the first obstacle found, and sending
 * repeats only a few checks before it posts. Nothing here changes a country directly; a confirmed
 * action leaves through one of the player country's Post functions or SendPlainDiplomaticAction.
 * Actions that need more than a target take it from the open panel and are not sent when it has
 * nothing to give.
 */
#include "ui/diplomacy/DiplomaticActions.h"

#include <span>
#include <string>

#include "core/FormatArgs.h"
#include "core/GameDate.h"
#include "core/TextDatabase.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryNames.h"
#include "country/Deal.h"
#include "country/DiplomaticRequests.h"
#include "data/DomesticPolicy.h"
#include "rules/CountryGroup.h"
#include "rules/Peace.h"
#include "rules/Relation.h"
#include "rules/RequestHelpers.h"
#include "rules/TradeRecord.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "ui/diplomacy/DiplomaticActionPanel.h"

namespace {

constexpr const char* kMonthKeys[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Months count from 0, so 0 is January and 11 December. Any other value gives an empty text
// instead of reading past the table.
const char* MonthText(const GameDate& date) {
  return date.month >= 0 && date.month < 12 ? GetText(kMonthKeys[date.month]) : "";
}

// A text formatted without arguments, so that a doubled percent sign becomes one.
std::string Plain(const char* key) { return FormatCheckedArgs(GetText(key), std::span<const FormatArg>()); }
std::string With(const char* key, const char* name) { return FormatChecked(GetText(key), name); }
// The key's text with the month and year of the date.
std::string WithDate(const char* key, const char* name, const GameDate& date) {
  // A text with a name takes name, month and year in that order, one without takes month and year.
  // The caller must pass a null name for the second kind, or the arguments would not fit the text.
  if (name) return FormatCheckedArgs(GetText(key), {name, MonthText(date), static_cast<int>(date.year)});
  return FormatCheckedArgs(GetText(key), {MonthText(date), static_cast<int>(date.year)});
}

// The limit is strict: a democracy at 4 on the interventionism slider keeps out of wars, one at 5
// does not.
bool KeepsOutOfWars(const Country& c) { return c.IsDemocratic() && c.GetDomesticSlider(kSliderInterventionism) < 5; }

std::string OtherMembers(const CountryGroup& group, uint32_t excluded) {
  return JoinCountryNames(group.GetMembers(), excluded, excluded);
}

// An offer of peace between the two sides of their war is waiting.
bool HasPendingPeaceOffer(const Country& player, uint32_t other, const War& war) {
  // The flag in the relation is the quick answer. Otherwise the war's two sides are searched: once
  // for an offer between the sides, and twice for separate offers, because those are looked up by
  // direction.
  if (player.relations.Get(other).peaceOfferPending) return true;
  const CountryGroup* a = war.GetAttackers();
  const CountryGroup* b = war.GetDefenders();
  return HasSidePeaceOffer(a, b, *war.GetTypedId()) || HasSeparatePeaceOffer(a, b, *war.GetTypedId()) ||
         HasSeparatePeaceOffer(b, a, *war.GetTypedId());
}

// A refused request is told the player in a message window and not sent.
bool Refused(const char* textKey) {
  // Returns false so that a caller can show the message and report "not sent" in one statement.
  ShowRequestMessage(textKey);
  return false;
}

}  // namespace

// The order of the add calls is the order of the rows. With no war, alliance, claim, pact, access,
// control or trade, and a chosen country that is in an alliance and not the player's puppet, ten
// rows result, from declaring war to guaranteeing independence.
std::vector<uint32_t> ListDiplomaticActions(const Country& player, const Country& chosen) {
  const uint32_t p = player.GetIndex(), c = chosen.GetIndex();
  // Toward itself a country can only liberate; everything below supposes two different countries.
  if (p == c) return {LIBERATE_NATION};
  std::vector<uint32_t> rows;
  const auto add = [&](bool when, uint32_t action) {
    if (when) rows.push_back(action);
  };
  const bool atWar = player.relations.IsAtWarWith(c);
  add(atWar, DIP_SUE_FOR_PEACE);
  add(atWar, DIP_ANNEX_NATION);
  add(!atWar, DIP_DECLARE_WAR);
  add(!atWar && player.claims[c] != 0, DIP_DEMAND_TERRITORY);
  add(true, DIP_INFLUENCE_NATION);
  add(!atWar, DIP_OFFER_TA);
  add(!atWar, DIP_TRADE);
  // One row of the pair is always present: cancelling when the pact exists, offering when it does
  // not. Military access below works the same way.
  add(true, player.relations.HasNonAggressionPact(c) ? DIP_CANCEL_NA : DIP_OFFER_NON_AGGRESSION);
  const CountryGroup* alliance = player.alliance;
  // Read from the chosen country's side: whether its military control entry for the player is set.
  const bool controlled = chosen.military_control[p] != 0;
  if (alliance) {
    const bool member = alliance->IsMember(c);
    add(true, DIP_BRING_TO_ALLIANCE);
    add(member, DIP_LEAVE_ALLIANCE);
    add(member, DONTSENDFORCES);
    add(member && alliance->GetLeader() == p, DIP_BAN_FROM_ALLIANCE);
    // Assuming control is offered only from within an alliance, but cancelling it stands outside
    // this branch, so control that is in force can be given up without one.
    add(!controlled, DIP_ASSUME_MILITARY_CONTROL);
  } else {
    add(true, DIP_OFFER_ALLIANCE);
    add(chosen.alliance != nullptr, DIP_JOIN_ALLIANCE);
  }
  add(controlled, DIP_CANCEL_MILITARY_CONTROL);
  add(true, DIP_SEND_EXPEDITIONARY_FORCE);
  add(true, player.relations.HasAccess(c) ? DIP_CANCEL_MILITARY_ACCESS : DIP_ASK_FOR_MILITARY_ACCESS);
  // The opposite direction to the row before: here the chosen country holds the access and the
  // player can take it back.
  add(chosen.relations.HasAccess(p), DIP_REVOKE_MILITARY_ACCESS);
  add(true, DIP_GUARANTEE_INDEPENDENCE);
  add(player.relations.Get(c).trade != 0, DIP_CANCEL_TA);
  add(chosen.GetMasterIndex() == p, DIP_RELEASE_PUPPET);
  return rows;
}

// True means that the request was handed on, not that the other country agreed. The target is
// looked up once and may be none, so the cases that use it test it first.
bool SendDiplomaticAction(Country& player, uint32_t action, uint32_t chosen, DiplomaticActionPanel* panel) {
  Country* target = GetCountryByIndex(static_cast<int32_t>(chosen));
  switch (action) {
    case DIP_BRING_TO_ALLIANCE:
      if (!player.alliance || !player.CanInviteToAlliance(player.alliance, chosen)) return Refused("DWCANTINVITE");
      return SendPlainDiplomaticAction(player, action, chosen);
    case DIP_JOIN_ALLIANCE:
      if (!target || !target->alliance || !player.CanJoinAllianceByPolicy(target->alliance))
        return Refused("DWCANTJOIN");
      return SendPlainDiplomaticAction(player, action, chosen);
    case DIP_SEND_EXPEDITIONARY_FORCE: {
      // The panel may be missing, and GetSelectedUnit gives none unless a panel overrides it; in
      // both cases nothing is posted.
      Unit* unit = panel ? panel->GetSelectedUnit() : nullptr;
      if (!unit || !target) return false;
      player.PostSetUnitControl(unit, target);
      return true;
    }
    case DIP_TRADE:
    case DIP_OFFER_TA: {
      const Deal* deal = panel ? panel->GetDeal() : nullptr;
      if (!deal) return false;
      // Both trade actions share this path; the action number passed to ToTradeRecord tells them
      // apart.
      player.PostDiplomaticMessage(chosen, deal->ToTradeRecord(action));
      return true;
    }
    case DIP_CANCEL_TA: {
      const Treaty* treaty = panel ? panel->GetTradeAgreement() : nullptr;
      if (!treaty) return false;
      // The treaty's own id goes along, so that the request names the very agreement to end.
      player.PostDiplomaticAction(action, 0, chosen, 0, chosen, *treaty->GetTypedId());
      return true;
    }
    case DIP_SUE_FOR_PEACE: {
      const Peace* offer = panel ? panel->GetPeaceOffer() : nullptr;
      if (!offer) return false;
      player.PostPeaceOfferRequest(*offer);
      return true;
    }
    case LIBERATE_NATION:
      if (!panel) return false;
      // Takes the country from the panel, not from chosen, which here is the player's own country.
      player.PostLiberateVassal(panel->target, 0, 0, 0);
      return true;
    case DONTSENDFORCES:
      // Every machine flips the flag, not this one alone.
      if (chosen >= static_cast<uint32_t>(kCountryCount)) return false;
      player.PostRefuseExpeditionaryForces(chosen);
      return true;
    default:
      return SendPlainDiplomaticAction(player, action, chosen);
  }
}

// Only reads the two countries. In most cases the rule function is asked first, and the tests
// after it merely look for the reason of a refusal; their order decides which one is told when
// several hold.
std::string ExplainDiplomaticAction(const Country& playerCountry, const Country& chosenCountry, uint32_t action) {
  const Country* player = &playerCountry;
  const Country* chosen = &chosenCountry;
  const uint32_t p = player->GetIndex(), c = chosen->GetIndex();
  const char* name = chosen->GetName();
  const int32_t cost = player->relations.GetDiplomaticActionCost(action, 0, chosen);
  // Lack of money hides every other reason. With a cost of 30 and 25.5 in hand only the cost text
  // is given; with exactly 30 the action's own text follows. A cost of 0 is never held against the
  // player.
  if (cost > 0 && player->money < static_cast<float>(cost))
    return FormatChecked(GetText("DIPROL_COST"), static_cast<double>(cost));
  // Adds a blank line and the cost as a whole number. Texts that refuse an action are returned
  // without it.
  const auto costed = [&](const std::string& text) {
    return FormatCheckedArgs("%s\n \n%s: %.f", {text.c_str(), GetText("RESOURCE_MONEY"), static_cast<double>(cost)});
  };
  const GameDate& wait = player->diplomatic_dates[c];
  // True when either country has a master other than the country it is dealing with; index 0 means
  // no master. If the chosen country's master is 5 and the player is 3, both trade actions are
  // refused, but with master 3 they are not, as long as the player has no other master.
  const bool sideMaster = (chosen->GetMasterIndex() != 0 && chosen->GetMasterIndex() != p) ||
                          (player->GetMasterIndex() != 0 && player->GetMasterIndex() != c);
  switch (action) {
    case DIP_DECLARE_WAR:
      if (player->CanDeclareWarOn(c, false)) return costed(GetText("DIPROL_WAR0"));
      if (player->IsSameAlliance(c)) return With("DIPROL_WAR2", name);
      if (player->relations.HasAccess(c)) return Plain("DIPROL_WAR3");
      // The policy is tested before it is used. The war is refused here when the belligerence it
      // requires is above that of the chosen country.
      if (player->IsDemocratic() && player->policy &&
          player->policy->GetRequiredBelligerence(0) > chosen->belligerence)
        return Plain("DIPROL_WAR4");
      if (player->relations.HasNonAggressionPact(c)) return With("DIPROL_WAR5", name);
      if (chosen->GetMasterIndex() == p) return With("DIPROL_WAR6", name);
      // When none of the known reasons holds, the waiting date is given as the cause.
      return WithDate("DIPROL_WAR1", name, wait);
    case DIP_OFFER_ALLIANCE:
    case DIP_BRING_TO_ALLIANCE:
      if (player->CanOfferAlliance(c))
        return costed(With(action == DIP_BRING_TO_ALLIANCE ? "DIPROL_INV0" : "DIPROL_INV2", name));
      if (chosen->alliance)
        return FormatCheckedArgs(GetText("DIPROL_INV1"), {name, OtherMembers(*chosen->alliance, c).c_str()});
      if (player->IsAtWarWith(c)) return With("DIPROL_INV3", name);
      if (KeepsOutOfWars(*player)) return Plain("DIPROL_INV4");
      // Unlike the test of the player just before, this one lapses while the chosen country is at
      // war.
      if (chosen->IsDemocratic() && !chosen->IsAtWar() && chosen->GetDomesticSlider(kSliderInterventionism) < 5)
        return With("DIPROL_INV5", name);
      if (player->alliance && player->alliance->GetLeader() != p) return GetText("DIPROL_INV99");
      if (player->GetMasterIndex() != 0) return GetText("DIPROL_INV77");
      return With("DIPROL_INV2", name);
    case DIP_JOIN_ALLIANCE:
      // The offer is checked from the chosen country's side, since it is the one that would take
      // the player in.
      if (chosen->alliance && chosen->CanOfferAlliance(p) && player->IsValidDiplomaticTarget(c))
        return costed(FormatCheckedArgs(GetText("DIPROL_JOIN0"), {name, OtherMembers(*chosen->alliance, c).c_str()}));
      if (player->alliance) return GetText("DIPROL_JOIN1");
      if (KeepsOutOfWars(*player) && !player->IsAtWar()) return GetText("DIPROL_JOIN5");
      if (!chosen->alliance) return {};
      for (const ListNode<uint32_t>* n = chosen->alliance->GetMembers().GetHead(); n; n = n->next)
        if (const Country* member = n->deleted ? nullptr : GetCountryByIndex(static_cast<int32_t>(n->value))) {
          if (member->IsAtWarWith(p)) return With("DIPROL_JOIN2", member->GetName());
          break;
        }
      {
        const Country* leader = GetCountryByIndex(static_cast<int32_t>(chosen->alliance->GetLeader()));
        const char* leaderName = leader ? leader->GetName() : "";
        // The leader's name is passed twice because the text takes two names. A leader no longer
        // in play leaves both empty.
        return FormatCheckedArgs(GetText("DIPROL_JOIN3"), {leaderName, leaderName});
      }
    case DIP_LEAVE_ALLIANCE:
      if (!player->alliance) return GetText("DIPROL_LA_0");
      if (!player->CanLeaveAlliance(player->alliance)) return GetText("DIPROL_LA_1");
      return costed(With("DIPROL_LA_2", name));
    case DIP_BAN_FROM_ALLIANCE: {
      // Leading is settled first, so that a player who does not lead gets a different text from a
      // leader who cannot ban this member.
      const bool leads = player->alliance && player->alliance->GetLeader() == p;
      if (leads && player->CanBanFromAlliance(player->alliance, c)) return costed(With("DIPROL_BA_2", name));
      if (leads) return With("DIPROL_BA_1", name);
      return GetText("DIPROL_BA_0");
    }
    case DIP_INFLUENCE_NATION: return costed(With("DIPROL_IN_0", name));
    case DIP_COUP_NATION: return costed(With("DIPROL_CN_0", name));
    case DIP_ASK_FOR_MILITARY_ACCESS: return costed(With("DIPROL_ASKACC", name));
    case DIP_CANCEL_MILITARY_ACCESS: return costed(With("DIPROL_CANACC", name));
    case DIP_REVOKE_MILITARY_ACCESS: return costed(With("DIPROL_REVACC", name));
    case DIP_ASSUME_MILITARY_CONTROL: return costed(With("DIPROL_AMC_0", name));
    case DIP_CANCEL_MILITARY_CONTROL: return costed(With("DIPROL_CMC_0", name));
    case DIP_SEND_EXPEDITIONARY_FORCE:
      if (player->IsSameAlliance(c)) return costed(With("DIPROL_SE_0", name));
      return Plain("DIPROL_SE_1");
    case DIP_GUARANTEE_INDEPENDENCE:
      if (KeepsOutOfWars(*player)) return GetText("DIPROL_GUARANTEE_NOGO");
      return costed(With("DIPROL_GUARANTEE", name));
    case DIP_ANNEX_NATION:
      if (player->HasConquered(c)) return costed(GetText("DIPROL_ANNEX0"));
      return GetText("DIPROL_ANNEX1");
    case DIP_PUPPET_REGIME: return costed(With("DIPROL_PUP_0", name));
    case DIP_DEMAND_TERRITORY: return costed(With("DIPROL_DEMT_0", name));
    case DIP_TRADE: return sideMaster ? With("DIPROL_SAT", name) : costed(With("DIPROL_NEGOT", name));
    case DIP_OFFER_NON_AGGRESSION: return costed(With("DIPROL_NONAGG", name));
    case DIP_OFFER_TA: return sideMaster ? With("DIPROL_SAT", name) : costed(With("DIPROL_TRADE", name));
    case DIP_SUE_FOR_PEACE: {
      // Being at war is not enough, the target must also be valid. If it is not, a waiting offer
      // is named before the date, and without a war there is no text at all.
      if (player->IsAtWarWith(c) && player->IsValidDiplomaticTarget(c)) return costed(GetText("DIPROL_PEACE0"));
      const War* war = player->relations.FindWarWith(c);
      if (!war) return {};
      if (HasPendingPeaceOffer(*player, c, *war)) return GetText("DIPROL_PEACE2");
      return WithDate("DIPROL_PEACE1", nullptr, wait);
    }
    case DIP_RELEASE_PUPPET: return costed(With("DIPROL_RPUP_0", name));
    // Actions without a case, such as DIP_CANCEL_NA and DIP_CANCEL_TA, have no text of their own,
    // though the money test at the top still applies to them.
    default: return {};
  }
}
