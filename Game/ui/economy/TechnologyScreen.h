#pragma once
// Sidebar panel 15, full screen: research. Down the left one card per research slot (or the
// list of teams that may be hired into one), along the top a button per technology tree and
// the overview button, in the centre the chosen tree with the selected technology's detail,
// the selected team's project, or the overview. The screen changes research only by the
// requests it posts; with research switched off for the scenario it only shows.
#include <cstdint>
#include <memory>

#include "ui/PlayerPanel.h"

class GenericButton;
class ProjectView;
class TeamCardList;
class TechApplication;
class TechDetailView;
class TechOverview;
class TechTeam;
class TechTreeView;
class WidgetList;

class TechnologyScreen : public PlayerPanel {
 public:
  static constexpr int32_t kTreeCount = 9;
  static constexpr int32_t kMaxCards = 5;

  explicit TechnologyScreen(LocalPlayer* owner);
  ~TechnologyScreen() override;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;
  void Update() override;
  void Rebuild() override {}
  const char* GetTooltip(int32_t px, int32_t py) override;
  const char* GetTooltipDetail(int32_t px, int32_t py) override;
  virtual TeamCardList* GetTeamList() { return teamCards.get(); }

  void RebuildTeamList();
  void OpenTeamSelection(TechTeam* team, int32_t slot);
  // The tree view, when one is shown, is made again for its tree.
  void RebuildTreeView();
  // A card asks while drawing; the tree is made again at the next event.
  void AskTreeRebuild() { treeRebuildAsked = true; }
  // The technology the speciality icons mark: the shown project's, else the detail's.
  const TechApplication* GetCurrentTechnology() const;
  // The cards the country's slots give, at most five.
  int32_t CardCount() const;
  bool IsResearchOn() const;

  int32_t currentTree = -1;
  std::unique_ptr<GenericButton> overviewButton;
  std::unique_ptr<TechOverview> overview;
  std::unique_ptr<Drawable> overlay;
  std::unique_ptr<Drawable> background;
  std::unique_ptr<GenericButton> treeButtons[kTreeCount];
  std::unique_ptr<TeamCardList> teamCards;
  std::unique_ptr<GenericButton> startButton;
  std::unique_ptr<GenericButton> cancelButton;
  bool teamSelection = false;
  std::unique_ptr<Drawable> teamSelectionBackground;
  std::unique_ptr<WidgetList> teamChoices;
  std::unique_ptr<TechTreeView> treeView;
  std::unique_ptr<TechDetailView> detail;
  std::unique_ptr<ProjectView> projectView;
  std::unique_ptr<GenericButton> abandonButton;
  int32_t choiceSlot = 0;

 private:
  bool CardsOutOfStep() const;
  void ClearChoices();
  void ClearCards();
  TechApplication* AbandonableSelection() const;
  bool treeRebuildAsked = false;
};

// The local player's technology screen (panel 15); none outside a game.
TechnologyScreen* GetLocalTechnologyScreen();
