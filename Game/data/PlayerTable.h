#pragma once
// The country controller table as a new game starts: no human player, the two countries
// the scenario keeps for itself marked.

// Clears CountryControllerTable and marks countries 283 and 163 with 4 and 5.
void ResetPlayerTable();
