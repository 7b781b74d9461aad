#pragma once
// The tech-team match viewer: how many days each research team of one country needs for
// each technology of the chosen trees, the best and second-best team per technology, how
// often each team wins, and the clipboard table and per-tree summary of the result.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CsvComponent.h"
#include "People.h"
#include "Tech.h"
#include "forms/AvgResearchViewer.h"
#include "forms/ListHelpers.h"

namespace forms {

// One technology's five research components as the list shows them.
struct TTechComponents {
  std::array<int, 5> skill{{-1, -1, -1, -1, -1}};
  std::array<int, 5> difficulty{};
  std::array<bool, 5> doubled{};
};

// Days a team of that skill needs for the components; hasSkill tells whether a component
// skill is one of the team's specialties. 0 when the team cannot be rated (a rate of 0 or
// less): such a team is never ranked.
int ResearchDays(const TTechComponents& components, int skillLevel, const std::function<bool(int)>& hasSkill,
                 int nukes, int rockets);
// The fit index of a total of days; 0 for none.
int FitIndex(int totalDays);

class TTechTeamMatchViewer : public TForm {
 public:
  static constexpr int kTrees = 9;
  // lvTree cells (0 the caption).
  enum { tcId = 1, tcYear, tcComp1, tcBest = 8, tcBestValue, tcSecond, tcSecondValue, tcSel, kTreeCells };
  // lvTeams cells.
  enum { mcId = 1, mcFirst, mcLast, mcSkill, mcSpec1, mcBestCount = 10, mcSecondCount, mcSel, kTeamCells };

  TTechTeamMatchViewer();
  ~TTechTeamMatchViewer() override;

  int ShowTeamMatches(TTech* tech, TCsvComponent* teams, TTechTeams* techTeams, const vcl::TStrings* known,
                      const vcl::TStrings* disabled);
  void ShowDaysOption(bool visible) { cbDaysVisible = visible; }
  void RebuildTechList(bool beginUpdate);
  int AddTreeTechs(TLvUpdater& lv, TTxtComponent* document, int image);
  void MarkScenarioTechs();
  void FillTeamList(TCsvComponent* teams);
  void ClearMatchCounts();
  void ScoreTeams(bool techOnly, bool teamOnly, bool countWins);

  // Handlers.
  void lvTreeColumnClick(TListView* list, int column) { ToggleColumnSort(list, column); }
  void lvTreeSelect(TListItem* item);  // a click in the technology list
  void lvTeamsSelect(TListItem* item);  // a click in the list of teams
  void cbDaysClick(bool checked);
  void OnChangeFilter();
  void cbTreeClick(int tree, bool checked);
  void btnAllTreesClick(bool all);
  void cbHistoricalYearClick(bool historical, bool checked);
  static bool ebYearKeyPress(char key) { return (key >= '0' && key <= '9') || key == '\b'; }
  void ebYearChange(const std::string& text);
  void ebNukesChange(bool nukes, const std::string& text);
  void Button1Click();
  void btnToClipboardClick();
  void Dispatch(TMessage& message) override;

  TListView lvTree;
  TListView lvTeams;
  std::array<bool, kTrees> cbTrees{};
  bool cbDays = false;
  bool cbDaysVisible = false;
  bool cbHistoricalYear = false;
  bool cbSpecificYear = false;
  std::string ebYear, ebNukes, ebRockets;
  bool visible = false;
  bool loading = false;

  // The summary viewer "Avg. research" fills, and how it is shown (modally).
  TAvgResearchViewer* avgResearch = nullptr;
  std::function<void()> ShowAvgResearch;
  // Where "To clipboard" puts its text.
  std::function<void(const std::string&)> SetClipboardText;

  TTech* Tech() const { return tech_; }
  TCsvComponent* Teams() const { return teams_; }
  const std::vector<std::string>& KnownTechs() const { return knownTechs_; }
  const std::vector<std::string>& DisabledTechs() const { return disabledTechs_; }

 private:
  void Rescore();
  void ModelFreed(vcl::TComponent* model);

  TTechTeams* techTeams_ = nullptr;
  TTech* tech_ = nullptr;
  TCsvComponent* teams_ = nullptr;
  std::vector<std::string> knownTechs_;
  std::vector<std::string> disabledTechs_;
  bool marksClean_ = true;
  bool updating_ = false;
  TModelWatch watch_;
};

}  // namespace forms
