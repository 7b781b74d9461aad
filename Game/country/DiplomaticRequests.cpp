/*
 * Routes one action code to the matching post call on the sender, testing the rules first only for
 * declaring war, inviting to an alliance and joining one. True means the call was made, not that
 * the other country agreed.
 */
#include "country/DiplomaticRequests.h"

#include "core/TypedId.h"
#include "country/Country.h"
#include "rules/CountryGroup.h"
#include "rules/RequestHelpers.h"

bool SendPlainDiplomaticAction(Country& sender, uint32_t action, uint32_t chosen) {
  const Country* target = GetCountryByIndex(static_cast<int32_t>(chosen));
  switch (action) {
    case DIP_DECLARE_WAR:
      if (!sender.CanDeclareWarOn(chosen, false)) return false;
      sender.PostSetupWarRequest(chosen);
      return true;
    case DIP_OFFER_ALLIANCE:
      sender.PostCreateAlliance(chosen, 0, 0);
      return true;
    case DIP_BRING_TO_ALLIANCE:
      // The null test comes first because the post below dereferences the sender's alliance for
      // its id.
      if (!sender.alliance || !sender.CanInviteToAlliance(sender.alliance, chosen)) return false;
      sender.PostInviteAllianceRequest(*sender.alliance->GetTypedId(), chosen);
      return true;
    case DIP_JOIN_ALLIANCE:
      // Here the alliance is the target's, so an index that yields no country ends in false before
      // it is read.
      if (!target || !target->alliance || !sender.CanJoinAllianceByPolicy(target->alliance)) return false;
      sender.PostAskJoinAllianceRequest(*target->alliance->GetTypedId());
      return true;
    case DIP_ASK_FOR_MILITARY_ACCESS:
      sender.PostOfferMilitaryAccessRequest(chosen);
      return true;
    case DIP_CANCEL_MILITARY_ACCESS:
      sender.PostCancelMilitaryAccessRequest(chosen);
      return true;
    case DIP_REVOKE_MILITARY_ACCESS:
      sender.PostRevokeMilitaryAccessRequest(chosen);
      return true;
    case DIP_GUARANTEE_INDEPENDENCE:
      sender.PostGuaranteeRequest(chosen);
      return true;
    default:
      // An action without its own case goes out under its own code, unchecked, and still returns
      // true.
      sender.PostDiplomaticAction(action, 0, chosen, 0, 0, kNullId);
      return true;
  }
}
