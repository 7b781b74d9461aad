#include "ai/AISeams.h"

#include "ai/ComputerLeader.h"
#include "ai/agents/Admiral.h"
#include "ai/agents/King.h"
#include "country/AIEventRouter.h"
#include "country/AIObject.h"
#include "military/Unit.h"
#include "rules/Combat.h"
#include "world/Area.h"
#include "country/CountryController.h"
#include "events/EventRouting.h"
#include "events/SessionState.h"

namespace {

// Only the machine with authority leads the computer's countries; on the others nobody does.
std::unique_ptr<CountryController> MakeComputerLeader(Country& country) {
  return IsAuthority() ? std::make_unique<ComputerLeader>(country) : nullptr;
}
std::unique_ptr<CountryController> MakeRebelLeader(Country& country) { return std::make_unique<RebelLeader>(country); }
// The invader is led on every machine, so its daily top-ups and technologies run alike
// everywhere; its King, spawns and war requests run only where there is authority.
std::unique_ptr<CountryController> MakeInvaderLeader(Country& country) {
  return std::make_unique<InvaderLeader>(country);
}

// Every unit of the country on that side hears the outcome.
void TellOutcome(Country* country, Combat& battle, uint32_t outcome, const CombatSide*, uint32_t) {
  if (!country || !IsAuthority()) return;
  for (bool attacker : {true, false}) {
    const CombatSide& side = battle.SideOf(attacker);
    for (ListNode<Unit*>* n = side.GetUnits().GetHead(); n; n = n->next)
      if (Unit* unit = n->deleted ? nullptr : n->value; unit && unit->owner == country)
        AIEventRouter::NotifyCombatOutcome(unit, &battle, static_cast<int>(outcome));
  }
}

// A unit's agent may want its side out of the battle.
bool WantsToRetreat(Unit& unit, Combat&) { return unit.GetAIAgent() && unit.GetAIAgent()->Review(); }

// A control area is gone: the computer-run country's King ends what was aimed at it.
void DropAreaTargets(Country* country, CountryArea* area) {
  if (auto* computer = ComputerLeader::Of(country); computer && computer->GetKing())
    computer->GetKing()->OnAreaRemoved(area);
}

// A sea area came to border, or stopped bordering, a control area of a computer-run country.
void TellSeaArea(bool bordering, CountryArea* area, SeaArea* sea) {
  if (!IsAuthority() || !area) return;
  if (auto* computer = ComputerLeader::Of(area->GetController()); computer && computer->GetKing())
    computer->GetKing()->OnSeaAreaChanged(area, sea, bordering);
}

}  // namespace

void InstallAISeams() {
  SetGameStartedStep(GameStartedStep::ReplayWars, AIEventRouter::ReplayWars);
  InstallControllerMaker(0, MakeComputerLeader);
  InstallControllerMaker(4, MakeRebelLeader);
  InstallControllerMaker(5, MakeInvaderLeader);
  Combat::InstallOutcomeNotice(TellOutcome);
  Combat::InstallRetreatWish(WantsToRetreat);
  Navalcombat::InstallNavalReview(Admiral::ReviewNavalBattle);
  AIEventRouter::SubscribeTargetNotices(DropAreaTargets);
  AIEventRouter::SubscribeSeaAreaNotices(TellSeaArea);
}

void RemoveAISeams() {
  AIEventRouter::UnsubscribeSeaAreaNotices(TellSeaArea);
  AIEventRouter::UnsubscribeTargetNotices(DropAreaTargets);
  Navalcombat::InstallNavalReview(nullptr);
  Combat::InstallRetreatWish(nullptr);
  Combat::InstallOutcomeNotice(nullptr);
  InstallControllerMaker(5, nullptr);
  InstallControllerMaker(4, nullptr);
  InstallControllerMaker(0, nullptr);
  SetGameStartedStep(GameStartedStep::ReplayWars, nullptr);
}
