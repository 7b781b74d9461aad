#pragma once
// The countries' seams below them: a country found by its id (type 3, the country's index)
// and the country list in the broadcast.
void InstallCountryEventSeams();
void RemoveCountryEventSeams();
