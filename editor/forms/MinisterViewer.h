#pragma once
// The minister viewer: one country's ministers, edited in place, created, deleted, saved
// and reloaded. The Qt form shows this state after every handler.
#include <string>

#include "People.h"
#include "forms/PeopleViewer.h"

namespace forms {

// The minister table's columns, which are also the Tags of the controls bound to them.
enum TMinisterColumn { mcId, mcFunction, mcName, mcYear, mcIdeology, mcPersonality, mcLoyalty, mcPhotoId };

class TMinisterViewer : public TPeopleViewer {
 public:
  TMinisterViewer();
  ~TMinisterViewer() override;

  void SetModels(TMinisters* ministers, TWorld* world);
  TMinisters* Ministers() const { return ministers_; }

  void FormShow();
  void lvCountriesClick(int index);
  void lvMinistersColumnClick(int column) { ToggleColumnSort(&lvMinisters, column); }
  int lvMinistersCompare(const TListItem* a, const TListItem* b, int sortCode) const;
  void lvMinistersSelectItem(TListItem* item, bool selected);
  // A control's new text; column is its Tag.
  void ebChange(int column, const std::string& text);
  void cbInCabinetClick(bool checked);
  void btnNewClick();
  void btnDeleteClick();
  void btnSaveClick();
  void btnReloadClick();
  void Dispatch(TMessage& message) override;

  static std::string FormatStartYear(const TCsvObject* minister);

  TListView lvMinisters;
  TEditState ebName, ebId, ebYear, ebPhotoId;
  TComboState cbFunction, cbPersonality, cbIdeology, cbLoyalty;
  TCheckState cbInCabinet;

 protected:
  void ModelFreed(vcl::TComponent* model) override;

 private:
  TCsvObject* SelectedRow() const;
  void FillMinisterList(TCsvObject* select);
  void AddColumns(TListItem* item, const TCsvObject* row, TLvUpdater& lv);
  void ShowMinister(const void* source);
  void RefreshSelectedRow();
  void ShowPhoto(const std::string& id) { TPeopleViewer::ShowPhoto(id, "gfx\\interface\\pics\\unknown.bmp"); }
  void FillPersonalities();
  // Refill keeping the minister of this id selected and shown.
  void RefillKeeping(int id);
  TComboState* Combo(int column);
  TEditState* Edit(int column);

  TMinisters* ministers_ = nullptr;
};

}  // namespace forms
