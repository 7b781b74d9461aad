#pragma once
// The rule servers of a running game, made and freed together: the game receiver, a new
// session receiver, the battle server, the unit server, the leader server and the diplomacy
// and espionage servers, each entered under its id in the game receiver. The game session calls these around a game.

void CreateRuleServers();
void DeleteRuleServers();
