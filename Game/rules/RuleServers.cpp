/*
 * Builds the objects that answer a game's events and enters them in the game receiver under
 * numbered slots. Three of the servers are made anew for each game, while four are static, outlive
 * it and are only entered again in the next receiver. Teardown sets each pointer to null, so a
 * second call does nothing.
 */
#include "rules/RuleServers.h"

#include "rules/CombatServer.h"
#include "rules/DiplomacyServer.h"
#include "rules/EspionageServer.h"
#include "rules/GameReceiver.h"
#include "rules/LeaderServer.h"
#include "rules/RuleRequests.h"
#include "rules/SessionReceiver.h"
#include "rules/UnitServer.h"

namespace {
CombatServer* g_combatServer = nullptr;
LeaderServer* g_leaderServer = nullptr;
RequestServer g_convoyAndUnitRequests{&HandleConvoyAndUnitRequest};
RequestServer g_economyServer{&HandleEconomyRequest};
DiplomacyServer g_diplomacyServer;
EspionageServer g_espionageServer;
}  // namespace

void CreateRuleServers() {
  DeleteRuleServers();
  TheGameReceiver = new GameReceiver();
  delete TheSessionReceiver;
  TheSessionReceiver = new SessionReceiver();
  g_combatServer = new CombatServer();
  TheUnitServer = new UnitServer();
  g_leaderServer = new LeaderServer();
  // The receiver is new each time, so it must exist before this point, and the static servers have
  // to be entered again too.
  TheGameReceiver->SetServer(2, g_combatServer);
  TheGameReceiver->SetServer(3, TheUnitServer);
  TheGameReceiver->SetServer(kLeaderServerId, g_leaderServer);
  TheGameReceiver->SetServer(1, &g_convoyAndUnitRequests);
  TheGameReceiver->SetServer(6, &g_economyServer);
  TheGameReceiver->SetServer(9, &g_diplomacyServer);
  TheGameReceiver->SetServer(10, &g_espionageServer);
}

void DeleteRuleServers() {
  delete TheUnitServer;
  TheUnitServer = nullptr;
  delete g_combatServer;
  g_combatServer = nullptr;
  delete TheGameReceiver;
  TheGameReceiver = nullptr;
  delete TheSessionReceiver;
  TheSessionReceiver = nullptr;
  delete g_leaderServer;
  g_leaderServer = nullptr;
}
