#pragma once
// The research-team viewer: one country's teams with their specialties, the number of
// teams available in each year, edited in place, created, deleted, saved and reloaded.
#include <array>
#include <string>

#include "People.h"
#include "Tech.h"
#include "forms/PeopleViewer.h"
#include "forms/TechTeamMatchViewer.h"

namespace forms {

// The team table's columns that the viewer edits; specialties follow from tcSkill1.
enum TTeamColumn { tcId, tcName, tcPhotoId, tcSkill, tcFrom, tcTo, tcSkill1 };
enum TTeamEdit { teName, teFrom, teTo, teSkill, teId, tePhotoId, kTeamEditCount };

class TTeamViewer : public TPeopleViewer {
 public:
  static constexpr int kYears = 13;  // 1936 to 1948
  static constexpr int kBoxes = 5;

  TTeamViewer();
  ~TTeamViewer() override;

  void SetModels(TTech* tech, TTechTeams* techTeams, TWorld* world);
  TTechTeams* TechTeams() const { return techTeams_; }

  void FormShow();
  void FormResize(int countriesWidth) { ResizeCountries(countriesWidth); }
  void lvCountriesClick(int index);
  void lvTechsColumnClick(int column) { ToggleColumnSort(&lvTeams, column); }
  void lvTeamsSelectItem(TListItem* item, bool selected);
  void ebValueChange(TTeamEdit edit, const std::string& text);
  void cbTeamSkillChange(int box, int itemIndex);  // box 0..4
  void btnNewTeamClick();
  void btnDelTeamClick();
  void btnSaveClick();
  void btnReloadClick();
  // The country's best matches; from the Ctrl + right-click the days option is shown too.
  void btnTeamMatchClick(bool fromMouseUp = false);
  void btnTeamMatchMouseUp(bool rightButton, bool ctrl);
  void Dispatch(TMessage& message) override;

  // The skill index of a specialty token; -1 for an empty or unknown one.
  static int SkillOf(const std::string& token);

  TListView lvTeams;
  std::array<std::string, kYears> lvAvail{};  // the "Available" row; empty for none
  std::array<TEditState, kTeamEditCount> edits{};
  std::array<TComboState, kBoxes> cbTeamSkill{};
  bool btnTeamMatchEnabled = false;
  // The match viewer made at start-up and how it is shown (modally); none: no best matches.
  TTechTeamMatchViewer* teamMatchViewer = nullptr;
  std::function<void()> ShowTeamMatchViewer;

 protected:
  void ModelFreed(vcl::TComponent* model) override;

 private:
  TCsvObject* SelectedRow() const;
  TCsvComponent* Table() const;
  void FillTeamList(TCsvObject* select);
  void RefreshTeamRow(TListItem* item);
  void ShowTeam();
  void UpdateAvailability();
  void FillSkillBox(TComboState& box);
  void EnableBoxes();
  void ShowPhoto(const std::string& id) { TPeopleViewer::ShowPhoto(id, "gfx\\interface\\tech\\team_noimage.bmp"); }
  void RefillKeeping(const TListItem* shown);

  TTech* tech_ = nullptr;
  TTechTeams* techTeams_ = nullptr;
};

}  // namespace forms
