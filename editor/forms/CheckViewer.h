#pragma once
// The check form: consistency runs over the loaded ministers, leaders, research teams,
// technology files and unit models. Every finding is one line of a time-stamped log; the
// runs only read the models and never write a file.
#include <array>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "People.h"
#include "Tech.h"
#include "Units.h"
#include "World.h"
#include "forms/CheckLog.h"
#include "forms/ListHelpers.h"

class TCsvObject;
class TTxtObject;

namespace forms {

inline constexpr const char* kCheckViewerCaption = "CheckViewer";

// What the check form's logic needs of its window: the log memo, the photo box, hiding.
class TCheckView : public TLogView {
 public:
  virtual bool CheckPhotos() const = 0;
  virtual void Hide() = 0;
};

class TCheckViewer : public TForm, public TCheckLog {
 public:
  explicit TCheckViewer(TCheckView* view);
  ~TCheckViewer() override;

  void SetRootDir(const std::string& dir);
  const std::string& RootDir() const { return rootDir_; }
  void SetModels(TTech* tech, TUnits* units, TMinisters* ministers, TLeaders* leaders, TTechTeams* techTeams,
                 TWorld* world);

  void LogItemId(const std::string& subject, const std::string& id, const std::string& text);

  void CheckMinisters();
  void CheckLeaders();
  void CheckTeams();
  void CheckTech();
  void CheckModels();

  void btnCheckMinistersClick() { Run(&TCheckViewer::CheckMinisters); }
  void btnCheckLeadersClick() { Run(&TCheckViewer::CheckLeaders); }
  void btnCheckTeamsClick() { Run(&TCheckViewer::CheckTeams); }
  void btnCheckTechClick() { Run(&TCheckViewer::CheckTech); }
  void btnCheckModelsClick() { Run(&TCheckViewer::CheckModels); }
  void btnClearClick() { ClearLog(); }
  void btnClipboardClick() { CopyLog(); }
  void btnDoneClick() { view_->Hide(); }

  TTech* Tech() const { return tech_; }
  TUnits* Units() const { return units_; }
  TMinisters* Ministers() const { return ministers_; }
  TLeaders* Leaders() const { return leaders_; }
  TTechTeams* TechTeams() const { return techTeams_; }
  TWorld* World() const { return world_; }
  int UsedIdCount() const { return usedIds_.Count(); }
  int CountryKeyCount() const { return countryKeys_.Count(); }

 private:
  enum TPictureResult { prNotTested, prMissing, prWrongSize, prGood };
  struct TRunTexts {
    const char* start;
    const char* notLoaded;
    const char* finish;
  };
  void Run(void (TCheckViewer::*check)());
  // Start line; false (after the not-loaded line) when the run has no model.
  bool BeginRun(const TRunTexts& texts, const void* model);
  void EndRun(const TRunTexts& texts);
  // Only the file's header is read; a name that would leave its folder counts as missing.
  TPictureResult TestPicture(const std::string& folder, const std::string& name, int width, int height) const;
  // A run over the person tables: every country of the world with the run's table.
  void CheckPeople(const TRunTexts& texts, const void* model, const char* noTable,
                   const std::function<TCsvComponent*(const std::string&)>& find,
                   void (TCheckViewer::*checkTable)(const std::string&, TCsvComponent*));
  // First rule of every row; idColumn is the Id cell, owner names the first user's country.
  void CheckId(const std::string& tag, const std::string& id, int number, TCsvObject* row,
               const std::function<std::string(const TCsvObject*)>& owner);
  void CheckPersonPhoto(const std::string& tag, const std::string& id, const std::string& picture,
                        const char* noPhoto, int width, int height);
  void CheckMinisterTable(const std::string& tag, TCsvComponent* table);
  void CheckLeaderTable(const std::string& tag, TCsvComponent* table);
  void CheckTeamTable(const std::string& tag, TCsvComponent* table);
  void CheckApplication(TTxtObject* app);
  void CheckComponent(TTxtObject* component, const std::string& appId, const std::string& file);
  void CheckEffects(TTxtObject* effects, const std::string& id, const std::string& file);
  void CheckPosition(TTxtObject* position, const std::string& id, const std::string& file, int maxY,
                     const char* outside);
  void CheckSecretWeapon(TTxtObject* event);
  void CheckUnitClass(int unitClass);
  void ModelFreed(vcl::TComponent* model);

  TCheckView* view_;
  std::string rootDir_;
  TTech* tech_ = nullptr;
  TMinisters* ministers_ = nullptr;
  TUnits* units_ = nullptr;
  TLeaders* leaders_ = nullptr;
  TTechTeams* techTeams_ = nullptr;
  TWorld* world_ = nullptr;
  vcl::TStringList usedIds_;
  vcl::TStringList countryKeys_;
  TModelWatch watch_;
};

// The window's logic over a plain line list: the form of the tests.
class TMemoryCheckView : public TMemoryLog<TCheckView> {
 public:
  bool photos = true;
  bool visible = true;
  bool CheckPhotos() const override { return photos; }
  void Hide() override { visible = false; }
};

}  // namespace forms
