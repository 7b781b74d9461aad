// The player's side of other countries' offers: while the player is in control a pop-up
// asks for the answer (or the settings answer a trade at once); and the notices of leaders
// taking command or falling.
#include <cstring>

#include "core/UserSettings.h"
#include "country/Deal.h"
#include "data/Globals.h"
#include "events/CKQEvent.h"
#include "events/EventPayloads.h"
#include "events/SessionState.h"
#include "military/Leader.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/TradeRecord.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/PeacePopup.h"
#include "ui/diplomacy/TradeOfferPopup.h"
#include "ui/LocalPlayer.h"
#include "world/PlayerMessage.h"
#include "world/Province.h"

namespace {

constexpr uint32_t kAssumeMilitaryControl = 11, kDemandTerritory = 17, kTradeOffer = 18, kNonAggression = 19,
                   kOfferTradeAgreement = 21;
constexpr int32_t kLeaderDies = 111, kOtherLeaderDies = 112, kLeaderNew = 113;
constexpr int32_t kUnitLink = 5;

bool AutomaticTradeAnswers() { return TheUserSettings && TheUserSettings->autoTradeReply != 0; }

bool IsInPlay(uint32_t country) {
  return country < static_cast<uint32_t>(kCountryCount) && GetCountryByIndex(static_cast<int32_t>(country));
}

}  // namespace

int LocalPlayer::AnswerDiplomaticMessage(CKQEvent* event, int result) {
  Country& country = *GetCountry();
  const auto* d = RecordOf<DiplomaticPayload>(event);
  if (!d || d->reply != 0 || !country.IsLocalPlayerInControl()) return result;
  Country* from = d->proposer < static_cast<uint32_t>(kCountryCount) ? GetCountryByIndex(static_cast<int32_t>(d->proposer))
                                                                    : nullptr;
  if (!from || from == &country) return 3;
  switch (d->action) {
    case kAssumeMilitaryControl:
      country.PostAssumeMilitaryControl(d->proposer);
      break;
    case kDemandTerritory:
      new DemandPopup(this, d->proposer);
      break;
    case kTradeOffer:
      new TradeOfferPopup(this, *d);
      break;
    case kNonAggression:
      new NonAggressionPopup(this, d->proposer);
      break;
    case kOfferTradeAgreement: {
      if (!AutomaticTradeAnswers()) {
        new TradeOfferPopup(this, *d);
        break;
      }
      // Drawn on this machine only: the cosmetic generator keeps the game's sequence in
      // step; the others learn the answer from its event.
      const int32_t chance = from->EvaluateDeal(&country, DealOfProposal(*d));
      const TradeRecord goods = TradeAnswerTerms(*d);
      if (platform::CosmeticRand() % 100 < chance)
        country.PostTradeAcceptance(d->proposer, goods);
      else
        country.PostTradeRefusal(d->proposer, goods);
      break;
    }
    default:
      break;
  }
  return 3;
}

void LocalPlayer::AnswerMilitaryAccess(CKQEvent* event) {
  const auto* r = RecordOf<DiplomaticRequestPayload>(event);
  if (r && GetCountry()->IsLocalPlayerInControl() && IsInPlay(r->requester)) new MilitaryAccessPopup(this, r->requester);
}

void LocalPlayer::AnswerAnnexation(CKQEvent* event) {
  const auto* r = RecordOf<ReqOfferAnnexationPayload>(event);
  if (r && GetCountry()->IsLocalPlayerInControl() && IsInPlay(r->offerer)) new AnnexationPopup(this, r->offerer);
}

// The player's answer replaces the handler's result: the offer is taken here.
int LocalPlayer::AnswerPeace(CKQEvent* event, int /*result*/) {
  Country& country = *GetCountry();
  const auto* r = RecordOf<OfferPeacePayload>(event);
  if (!r || !country.IsLocalPlayerInControl()) return 3;
  // A country that holds nothing has nothing to refuse with.
  if (country.controlled_provinces.IsEmpty())
    country.PostAcceptPeaceRequest(r->requester, r->offer);
  else
    new PeacePopup(this, r->offer, r->requester);
  return 3;
}

void LocalPlayer::AnswerAllianceInvitation(CKQEvent* event) {
  const auto* r = RecordOf<AllianceMemberPayload>(event);
  if (r && GetCountry()->IsLocalPlayerInControl()) new InvitationPopup(this, r->alliance);
}

void LocalPlayer::AnswerJoinRequest(CKQEvent* event) {
  const auto* r = RecordOf<AllianceMemberPayload>(event);
  if (r && GetCountry()->IsLocalPlayerInControl()) new JoinRequestPopup(this, r->alliance, r->requester);
}

void LocalPlayer::OnLeaderActivated(CKQEvent* event) {
  const auto* p = RecordOf<Size26Payload>(event);
  const Leader* leader = p ? FindLeaderById(p->leader) : nullptr;
  const auto* unit = p ? dynamic_cast<const Unit*>(FindObject(p->unit)) : nullptr;
  const Province* where = unit ? unit->GetProvince() : nullptr;
  // Leaders called up as the scenario opens are no news.
  GameDate quietUntil = TheGlobals ? TheGlobals->startDate : GameDate{};
  quietUntil.AddDays(10);
  if (leader && !quietUntil.IsAfter(GetGameDate()))
    NotifyPlayerMessage(kLeaderNew, GetCountry()->GetIndex(), "", leader->GetName(), where ? where->GetName() : "",
                            static_cast<int32_t>(where ? where->GetId() : 0));
}

void LocalPlayer::OnLeaderKilled(CKQEvent* event) {
  const auto* p = RecordOf<KillLeaderPayload>(event);
  const Leader* leader = p ? FindLeaderById(p->leader) : nullptr;
  const Country* side = leader ? GetCountryByIndex(static_cast<int32_t>(leader->countryIndex)) : nullptr;
  if (side) {
    if (side->IsLocalPlayer()) {
      const TypedId unitId = leader->unit ? *leader->unit->GetTypedId() : kNullId;
      NotifyPlayerMessage(kLeaderDies, GetCountry()->GetIndex(), "", leader->GetName(), unitId, leader->unit ? kUnitLink : 0);
    } else {
      NotifyPlayerMessage(kOtherLeaderDies, GetCountry()->GetIndex(), "", leader->GetName());
    }
  }
}
