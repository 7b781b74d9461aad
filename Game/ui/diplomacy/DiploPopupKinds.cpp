#include "ui/diplomacy/DiploPopupKinds.h"

#include <string>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryNames.h"
#include "country/CountryTable.h"
#include "data/Globals.h"
#include "engine/Drawable.h"
#include "engine/GenericButton.h"
#include "engine/SoundInterface.h"
#include "rules/CountryGroup.h"
#include "ui/LocalPlayer.h"

namespace {

uint32_t IndexOf(const LocalPlayer* player) { return player ? player->GetCountry()->GetIndex() : 0; }

// Null for a null id, and also for an id whose object is not a CountryGroup, since the cast is
// checked at run time.
CountryGroup* FindAlliance(const TypedId& id) {
  return id.IsNull() ? nullptr : dynamic_cast<CountryGroup*>(FindObject(id));
}

// Nodes marked deleted can still be linked in the list, so walking it must skip them: three nodes
// with one marked count as 2.
size_t LiveMembers(const CountryGroup& group) {
  size_t n = 0;
  for (const ListNode<uint32_t>* m = group.GetMembers().GetHead(); m; m = m->next)
    if (!m->deleted) ++n;
  return n;
}

bool InStandingAlliance(uint32_t country) {
  if (!TheGlobals) return false;
  for (const CountryGroup* group : {TheGlobals->axis, TheGlobals->allies, TheGlobals->comintern})
    if (group && group->IsMember(country)) return true;
  return false;
}

}  // namespace

// ---- Alliance invitation

InvitationPopup::InvitationPopup(LocalPlayer* player, const TypedId& allianceId)
    : DiploPopup(kAllianceInvitationType, player), alliance(allianceId) {
  PlaySoundEffect(kProposalSound);
  CountryGroup* group = Alliance();
  if (!group) return;
  const uint32_t leader = group->GetLeader();
  SetProposalRows(leader, "ANSWERINVITATION", "INVMIL");
  if (LiveMembers(*group) > 1)
    SetRowText(4, std::string(GetText("INVALONG")) + JoinCountryNames(group->GetMembers(), 0, 0));
  if (const Country* head = InPlay(leader); head && head->IsAtWar()) {
    List<uint32_t> enemies;
    for (uint32_t c = 0; c < static_cast<uint32_t>(kCountryCount); ++c)
      if (InPlay(c) && head->relations.IsAtWarWith(c)) enemies.AddTail(c);
    SetRowText(4, std::string(GetText("INWARWITH")) + JoinCountryNames(enemies, 0, 0));
  }
  if (player && player->GetCountry()->alliance) SetRowText(5, GetText("LEAVECURRENT"));
  ShowFor(leader, 0);
}

// An alliance that exists but has lost its last live member counts as gone for all the
// invitation's methods.
CountryGroup* InvitationPopup::Alliance() const {
  CountryGroup* group = FindAlliance(alliance);
  return group && LiveMembers(*group) > 0 ? group : nullptr;
}

void InvitationPopup::Accept() {
  if (const CountryGroup* group = Alliance(); group && playerCountry)
    playerCountry->GetCountry()->PostJoinAllianceRequest(alliance, group->GetLeader());
}

void InvitationPopup::Decline() {
  if (const CountryGroup* group = Alliance(); group && playerCountry)
    playerCountry->GetCountry()->PostDeclineAllianceOfferRequest(alliance, group->GetLeader());
}

const char* InvitationPopup::GetRollOverText() {
  const CountryGroup* group = Alliance();
  return group ? RollOverFor("INV_M_ROLL", group->GetLeader()) : StoreRollOver("");
}

// Void when the alliance is gone, when the player is in the Axis, the Allies or the Comintern or
// already a member, or when a member in play is at war with him. Membership in some other alliance
// does not void it; that case gets the LEAVECURRENT row.
bool InvitationPopup::IsStillValid() {
  const CountryGroup* group = Alliance();
  const uint32_t me = IndexOf(playerCountry);
  if (!group || !playerCountry || InStandingAlliance(me) || group->IsMember(me)) return false;
  for (const ListNode<uint32_t>* n = group->GetMembers().GetHead(); n; n = n->next) {
    const Country* member = n->deleted ? nullptr : InPlay(n->value);
    if (member && member->relations.IsAtWarWith(me)) return false;
  }
  return true;
}

// ---- Territorial demand

DemandPopup::DemandPopup(LocalPlayer* player, uint32_t demandingCountry)
    : DiploPopup(kDemandType, player), demanding(demandingCountry) {
  PlaySoundEffect(kProposalSound);
  SetProposalRows(demanding, "ANSWERDEMAND1", "ANSWERDEMAND2", "ANSWERDEMAND3");
  if (const Country* claimant = InPlay(demanding); claimant && player)
    SetRowText(5, claimant->FormatNationalProvincesHeldBy(*player->GetCountry()));
  ShowFor(demanding, 0);
  // Enter never gives provinces away.
  acceptButton->hotkey = -1;
}

void DemandPopup::Accept() {
  if (playerCountry) playerCountry->GetCountry()->PostDemandTerritory(demanding);
}

void DemandPopup::Decline() {
  if (playerCountry) playerCountry->GetCountry()->PostDemandTerritoryRefusal(demanding);
}

const char* DemandPopup::GetRollOverText() {
  return RollOverFor("INV_DEM", demanding);
}

// A claim of 0 against the player voids the demand. The player is tested before IndexOf, so the 0
// it gives for null is never used as an index into claims.
bool DemandPopup::IsStillValid() {
  const Country* claimant = InPlay(demanding);
  return claimant && playerCountry && claimant->claims[IndexOf(playerCountry)] != 0;
}

// ---- Request to join the player's alliance

JoinRequestPopup::JoinRequestPopup(LocalPlayer* player, const TypedId& allianceId, uint32_t askingCountry)
    : DiploPopup(kJoinRequestType, player), alliance(allianceId), asking(askingCountry) {
  PlaySoundEffect(kProposalSound);
  if (!FindAlliance(alliance)) return;
  SetProposalRows(asking, "ANSWERJOIN1", "ANSWERJOIN2");
  ShowFor(asking, 3);
}

void JoinRequestPopup::Accept() {
  if (FindAlliance(alliance) && playerCountry) playerCountry->GetCountry()->PostAcceptJoinAllianceRequest(alliance, asking);
}

void JoinRequestPopup::Decline() {
  if (FindAlliance(alliance) && playerCountry) playerCountry->GetCountry()->PostDeclineAllianceJoinRequest(alliance, asking);
}

const char* JoinRequestPopup::GetRollOverText() {
  return FindAlliance(alliance) ? RollOverFor("JOIN_ROLL", asking) : StoreRollOver("");
}

// Void as soon as the asker is in an alliance, whichever it is.
bool JoinRequestPopup::IsStillValid() {
  const Country* asker = InPlay(asking);
  return FindAlliance(alliance) && asker && !asker->relations.IsInAlliance();
}

// ---- Non-aggression pact

NonAggressionPopup::NonAggressionPopup(LocalPlayer* player, uint32_t proposingCountry)
    : DiploPopup(kNonAggressionType, player), proposer(proposingCountry) {
  PlaySoundEffect(kProposalSound);
  SetProposalRows(proposer, "ANSWERNAP1", "ANSWERNAP2");
  ShowFor(proposer, 6);
}

void NonAggressionPopup::Accept() {
  if (playerCountry) playerCountry->GetCountry()->PostDiplomaticEvent(proposer);
}

void NonAggressionPopup::Decline() {
  if (playerCountry) playerCountry->GetCountry()->PostNonAggressionRefusal(proposer);
}

const char* NonAggressionPopup::GetRollOverText() {
  return RollOverFor("NAP_ROLL", proposer);
}

// Falls away once the two countries have a pact, however it came about.
bool NonAggressionPopup::IsStillValid() {
  const Country* other = InPlay(proposer);
  return other && playerCountry && !other->relations.HasNonAggressionPact(IndexOf(playerCountry));
}

// ---- Offer to be annexed

AnnexationPopup::AnnexationPopup(LocalPlayer* player, uint32_t proposingCountry)
    : DiploPopup(kAnnexationType, player), proposer(proposingCountry) {
  PlaySoundEffect(kProposalSound);
  SetProposalRows(proposer, "AOW_ANNEX", "AOW_ANNEX2", "AOW_ANNEX3");
  ShowFor(proposer, 7);
}

void AnnexationPopup::Accept() {
  if (playerCountry) playerCountry->GetCountry()->PostSetAnnexationRequest(proposer);
}

void AnnexationPopup::Decline() {
  if (playerCountry) playerCountry->GetCountry()->PostDeclineAnnexationRequest(proposer);
}

const char* AnnexationPopup::GetRollOverText() {
  return RollOverFor("ANNEX_ROLL", proposer);
}

// Only the proposer's being in play matters; a missing player is left to the null tests in Accept
// and Decline.
bool AnnexationPopup::IsStillValid() { return InPlay(proposer) != nullptr; }

// ---- Request for military access

MilitaryAccessPopup::MilitaryAccessPopup(LocalPlayer* player, uint32_t askingCountry)
    : DiploPopup(kMilitaryAccessType, player), asking(askingCountry) {
  PlaySoundEffect(kProposalSound);
  SetProposalRows(asking, "AOW_MILACC1", "AOW_MILACC2", "AOW_MILACC3");
  ShowFor(asking, 9);
}

void MilitaryAccessPopup::Accept() {
  if (playerCountry) playerCountry->GetCountry()->PostAcceptMilitaryAccessRequest(asking);
}

void MilitaryAccessPopup::Decline() {
  if (playerCountry) playerCountry->GetCountry()->PostDeclineMilitaryAccessRequest(asking);
}

const char* MilitaryAccessPopup::GetRollOverText() {
  return RollOverFor("MILACC_ROLL", asking);
}

bool MilitaryAccessPopup::IsStillValid() {
  const Country* asker = InPlay(asking);
  return asker && playerCountry && !asker->relations.HasAccess(IndexOf(playerCountry));
}
