#pragma once
// The leader viewer: one country's military leaders, filtered by service and traits,
// edited in place, created, deleted, saved and reloaded.
#include <array>
#include <string>

#include "People.h"
#include "forms/PeopleViewer.h"

namespace forms {

// The leader table's columns, which are also the Tags of the controls bound to them.
enum TLeaderColumn {
  lcName = 0, lcId = 1, lcRank3Year = 3, lcRank2Year = 4, lcRank1Year = 5, lcRank0Year = 6, lcIdealRank = 7,
  lcMaxSkill = 8, lcTraits = 9, lcSkill = 10, lcExperience = 11, lcService = 13, lcPhotoId = 14,
  lcStartYear = 15, lcEndYear = 16, kLeaderColumnCount = 17
};
enum TLeaderFilterOption { foAnd, foExact, foNoFilter, foInvert, kFilterOptionCount };

class TLeaderViewer : public TPeopleViewer {
 public:
  static constexpr int kTraitCount = 19;

  TLeaderViewer();
  ~TLeaderViewer() override;

  void SetModels(TLeaders* leaders, TWorld* world);
  TLeaders* Leaders() const { return leaders_; }

  void FormShow();
  void FormResize(int countriesWidth) { ResizeCountries(countriesWidth); }
  void lvCountriesClick(int index);
  void lvLeadersColumnClick(int column) { ToggleColumnSort(&lvLeaders, column); }
  void lvLeadersSelectItem(TListItem* item, bool selected);
  // The filter boxes: a service (0 army, 1 navy, 2 air force), a trait box, an option.
  void ServiceFilterClick(int service, bool checked);
  void TraitFilterClick(int box, bool checked);
  void OptionClick(TLeaderFilterOption option, bool checked);
  // A control's new text; column is its Tag.
  void OnChange(int column, const std::string& text);
  void OnChangeTraits(int box, bool checked);
  void btnNewClick();
  void btnDeleteClick();
  void btnSaveClick();
  void btnReloadClick();
  void Dispatch(TMessage& message) override;

  bool LeaderMatchesFilter(const TCsvObject* leader) const;
  static int TraitBit(int box) { return 1 << box; }

  TListView lvLeaders;
  std::array<bool, 3> cbShow{{true, true, true}};
  std::array<bool, kFilterOptionCount> options{{false, false, true, false}};
  std::array<bool, kTraitCount> cbFilter{};
  std::array<TCheckState, kTraitCount> cbTrait{};
  std::array<TEditState, kLeaderColumnCount> edits{};  // the edits bound to a column
  TComboState cbService, cbRank;

 protected:
  void ModelFreed(vcl::TComponent* model) override;

 private:
  TCsvObject* SelectedRow() const;
  void OnChangeFilter();
  void FillLeaderList(TCsvObject* select);
  void AddColumns(TListItem* item, const TCsvObject* row, TLvUpdater& lv);
  void ShowLeader(const void* source);
  void RefreshLeaderRow();
  void ShowTraits(const TCsvObject* leader);
  void EnableTraits(const TCsvObject* leader);
  void FillRanks(int service);
  void ShowPhoto(const std::string& id) { TPeopleViewer::ShowPhoto(id, "gfx\\interface\\pics\\unknown.bmp"); }
  void RefillKeeping(int id);
  bool AllServices() const { return cbShow[0] && cbShow[1] && cbShow[2]; }

  std::array<int, 3> selectedTraits_{};
  int knownTraits_ = 0;
  int filterTraits_ = 0;
  TLeaders* leaders_ = nullptr;
};

}  // namespace forms
