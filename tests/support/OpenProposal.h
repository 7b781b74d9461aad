#pragma once
// Another country's proposal waiting for the local player (a trade offer, a pact, a demand),
// open as a window or waiting as an icon at the right edge, and the player's answer to it as
// a test gives it: a click on the icon to open it, then a click on its decline button.
#include "country/Country.h"
#include "engine/GenericButton.h"
#include "support/OpenEventPopup.h"
#include "support/PlayerInput.h"
#include "ui/DiploPopup.h"
#include "ui/EventPopup.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"
#include "ui/diplomacy/DiploPopupKinds.h"
#include "ui/diplomacy/TradeOfferPopup.h"

namespace qortest {

using ProposalFilter = bool (*)(const DiploPopup&);

inline bool AnyProposal(const DiploPopup&) { return true; }
// For a test that answers the other proposals itself.
inline bool TradeOffersOnly(const DiploPopup& popup) { return dynamic_cast<const TradeOfferPopup*>(&popup) != nullptr; }
// For a test whose players trade with each other: only the computer's offers.
inline bool ComputerTradeOffers(const DiploPopup& popup) {
  const auto* offer = dynamic_cast<const TradeOfferPopup*>(&popup);
  if (!offer || offer->proposer >= static_cast<uint32_t>(kCountryCount)) return false;
  const Country* proposer = CountryTable[offer->proposer];
  return proposer && proposer->IsComputerLed();
}

// For a test whose players propose to each other: whatever the computer's countries propose
// (offers of trade, pacts, access, alliances, demands), never a person's.
inline bool ComputerProposals(const DiploPopup& popup) {
  const auto computer = [](uint32_t c) {
    return c < static_cast<uint32_t>(kCountryCount) && CountryTable[c] && CountryTable[c]->IsComputerLed();
  };
  if (dynamic_cast<const TradeOfferPopup*>(&popup)) return ComputerTradeOffers(popup);
  if (dynamic_cast<const InvitationPopup*>(&popup)) return true;
  if (const auto* p = dynamic_cast<const NonAggressionPopup*>(&popup)) return computer(p->proposer);
  if (const auto* p = dynamic_cast<const MilitaryAccessPopup*>(&popup)) return computer(p->asking);
  if (const auto* p = dynamic_cast<const JoinRequestPopup*>(&popup)) return computer(p->asking);
  if (const auto* p = dynamic_cast<const AnnexationPopup*>(&popup)) return computer(p->proposer);
  if (const auto* p = dynamic_cast<const DemandPopup*>(&popup)) return computer(p->demanding);
  return false;
}

// The local player's pending proposal of those the filter takes that he sees first: the
// topmost open window, else the first waiting icon; null when none waits.
inline DiploPopup* OpenProposal(ProposalFilter which = AnyProposal) {
  if (!TheLocalPlayer) return nullptr;
  for (ListNode<UIElement*>* n = TheGameScreen ? TheGameScreen->windows.GetTail() : nullptr; n; n = n->prev)
    if (auto* popup = n->deleted ? nullptr : dynamic_cast<DiploPopup*>(n->value); popup && !popup->iconified && which(*popup))
      return popup;
  for (ListNode<UIElement*>* n = TheLocalPlayer->popupWindows.GetHead(); n; n = n->next)
    if (auto* popup = n->deleted ? nullptr : dynamic_cast<DiploPopup*>(n->value); popup && which(*popup)) return popup;
  return nullptr;
}

// While a proposal waits the player declines it: once it has settled for a few frames, a click
// on its icon opens it, and a few frames later a click on its decline button answers it. True
// while one waits, so that the caller lets its own steps wait.
inline bool DeclineOpenProposal(int& framesSeen, ProposalFilter which = AnyProposal) {
  DiploPopup* popup = OpenProposal(which);
  if (!popup) {
    framesSeen = 0;
    return false;
  }
  if (++framesSeen < 4) return true;
  framesSeen = 0;
  if (popup->iconified) {
    // The icon stands where the last frame drew it.
    if (popup->icon)
      PlayerInput::Click(popup->icon->x + popup->icon->GetWidth() / 2, popup->icon->y + popup->icon->GetHeight() / 2);
    return true;
  }
  const GenericButton& no = *popup->declineButton;
  PlayerInput::Click(no.x + no.GetWidth() / 2, no.y + no.GetHeight() / 2);
  return true;
}

// Whether a proposal window lies over every scripted event's sheet: the topmost game screen
// window of either kind is a proposal the filter takes.
inline bool ProposalOnTop(ProposalFilter which = AnyProposal) {
  for (ListNode<UIElement*>* n = TheGameScreen ? TheGameScreen->windows.GetTail() : nullptr; n; n = n->prev) {
    if (n->deleted) continue;
    if (dynamic_cast<EventPopup*>(n->value)) return false;
    if (auto* popup = dynamic_cast<DiploPopup*>(n->value); popup && !popup->iconified && which(*popup)) return true;
  }
  return false;
}

// The topmost message box that lies over an event's sheet; null when none does.
inline MessageBoxPopup* MessageOverEvent() {
  MessageBoxPopup* box = nullptr;
  for (ListNode<UIElement*>* n = TheGameScreen ? TheGameScreen->windows.GetTail() : nullptr; n; n = n->prev) {
    if (n->deleted) continue;
    if (dynamic_cast<EventPopup*>(n->value)) return box;
    if (auto* b = dynamic_cast<MessageBoxPopup*>(n->value); b && !box) box = b;
  }
  return nullptr;
}

// The box, once it has settled for a few frames, closed with its first button. True while it
// lies there.
inline bool CloseMessage(MessageBoxPopup* box, int& framesSeen) {
  if (!box) return false;
  if (++framesSeen < 4 || !box->firstButton) return true;
  framesSeen = 0;
  const GenericButton& ok = *box->firstButton;
  PlayerInput::Click(ok.x + ok.GetWidth() / 2, ok.y + ok.GetHeight() / 2);
  return true;
}

// A message that came over an event's sheet is closed first. True while one lies there.
inline bool CloseMessageOverEvent(int& framesSeen) { return CloseMessage(MessageOverEvent(), framesSeen); }

// The topmost message box on the game screen, whatever lies under it; null when none is open.
inline MessageBoxPopup* OpenMessage() {
  for (ListNode<UIElement*>* n = TheGameScreen ? TheGameScreen->windows.GetTail() : nullptr; n; n = n->prev)
    if (auto* box = n->deleted ? nullptr : dynamic_cast<MessageBoxPopup*>(n->value)) return box;
  return nullptr;
}

// The player reads the open messages away, topmost first, each with its first button once it
// has settled for a few frames. True while one lies there.
inline bool CloseOpenMessage(int& framesSeen) {
  MessageBoxPopup* box = OpenMessage();
  if (!box) framesSeen = 0;
  return CloseMessage(box, framesSeen);
}

// Whether a window waits for the player: a proposal, a message box or an event's sheet.
inline bool AnyPopupOpen() { return OpenProposal() || OpenMessage() || OpenEventPopup(); }

// The player answers what lies on top first: a proposal is declined, a message over an
// event's sheet closed, the sheet gets its first option, then the proposals still waiting are
// declined. True while any is open.
inline bool AnswerOpenPopups(int& eventFrames, int& proposalFrames, ProposalFilter which = AnyProposal) {
  if (ProposalOnTop(which)) return DeclineOpenProposal(proposalFrames, which);
  if (CloseMessageOverEvent(eventFrames)) return true;
  if (AnswerOpenEventPopup(eventFrames)) return true;
  return DeclineOpenProposal(proposalFrames, which);
}

// Whatever pauses the game answered as a player does, the top first: the popups above, then
// the messages left open. True while any is open.
inline bool AnswerPausingWindows(int& eventFrames, int& proposalFrames, int& messageFrames) {
  return AnswerOpenPopups(eventFrames, proposalFrames) || CloseOpenMessage(messageFrames);
}

}  // namespace qortest
