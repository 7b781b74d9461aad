#pragma once
// The game rules' seams below them: the game receiver found by the type-2 ids and offered
// the broadcast, the session receiver, and the relation flags rebuilt once a game starts.
void InstallRulesSeams();
void RemoveRulesSeams();
