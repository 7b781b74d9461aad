#pragma once
// Ending a country's research into a technology it has come to know another way.
class Country;
class TechApplication;

// Every team leaves the country's team list and the project it worked on. The global team
// list owns the teams it holds; only a team it no longer holds is deleted here, so that no
// team is freed by both.
void ReleaseResearchTeams(Country& country);

// Every project of the country into the technology ends: its team is freed first.
void EndResearchProjectsOf(Country& country, const TechApplication* technology);

// The projects of every country in the table take the teams their files named: a scenario
// names teams that are read only after it.
void ResolveResearchTeams();
