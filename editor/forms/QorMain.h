#pragma once
// The editor's main form: owns the six models, loads a data folder into them, shows their
// counts, opens the viewers and answers the models' read-only question through the prompt.
#include <functional>
#include <memory>
#include <string>

#include "People.h"
#include "Tech.h"
#include "Units.h"
#include "World.h"
#include "forms/HandleRO.h"
#include "forms/ListHelpers.h"

namespace forms {

enum TMainStat { stProvinces, stModels, stTechs, stSecret, stTeams, stMinisters, stLeaders, kMainStatCount };
enum TMainButton {
  btnProvinceViewer,
  btnTeamsViewer,
  btnTechViewer,
  btnMinisterViewer,
  btnModelsViewer,
  btnLeaderViewer,
  btnScenario,
  btnCheck,
  btnParse,
  btnLoad,
  btnBrowse,
  kMainButtonCount
};

inline constexpr const char* kQorMainCaption = "Qor 2 Kelvast database / scenario editor";

// What the main form's logic needs of its window.
class TQorMainView {
 public:
  virtual ~TQorMainView() = default;
  virtual std::string RootDir() const = 0;
  virtual void SetRootDir(const std::string& text) = 0;
  virtual bool RootRowVisible() const = 0;
  virtual void SetRootRowVisible(bool visible) = 0;
  // Moves everything below the folder row by dy and changes the height and minimum height by it.
  virtual void ShiftBelowRootRow(int dy) = 0;
  // Top of the statistics group minus top of the folder label.
  virtual int RootRowHeight() const = 0;
  virtual void SetStatistic(TMainStat which, const std::string& text) = 0;
  virtual void EnableButton(TMainButton which, bool enabled) = 0;
  // The open dialog; false when cancelled.
  virtual bool OpenFile(const std::string& initialDir, const std::string& fileName, std::string& chosen) = 0;
  virtual void ShowError(const std::string& text) = 0;
};

// The switch: "-a" or "-A" at the start of the command line selects manual mode.
bool AutoLoadFromCommandLine(const std::string& commandLine);

class TQorMain : public TForm {
 public:
  TQorMain(TQorMainView* view, TReadOnlyPrompt* prompt);
  ~TQorMain() override;

  void ApplyStartMode(bool autoLoad);
  void btnLoadClick();  // raises what a model's Load raises
  void btnBrowseClick();
  void Dispatch(TMessage& message) override;
  void UpdateStatistics(TMessage& message);
  void HandleReadOnly(vcl::TObject* sender, const std::string& fileName, TReadOnlyAnswer& answer);

  // Viewers the program has built; a button without one stays disabled.
  std::function<void(const std::string& rootDir, TWorld* world)> OpenProvinceViewer;
  std::function<void(const std::string& rootDir)> OpenFileViewer;
  // The technology viewer, told whether to open in its extended mode.
  std::function<void(const std::string& rootDir, TTech* tech, TUnits* units, TWorld* world, bool extended)>
      OpenTechViewer;
  void btnProvinceViewerClick();
  // The people viewers.
  std::function<void(const std::string& rootDir, TMinisters* ministers, TWorld* world)> OpenMinisterViewer;
  std::function<void(const std::string& rootDir, TTech* tech, TTechTeams* teams, TWorld* world)> OpenTeamViewer;
  std::function<void(const std::string& rootDir, TLeaders* leaders, TWorld* world)> OpenLeaderViewer;
  void btnMinisterViewerClick();
  void btnTeamsViewerClick();
  void btnLeaderViewerClick();
  // The unit model viewer.
  std::function<void(const std::string& rootDir, TTech* tech, TUnits* units, TWorld* world)> OpenModelViewer;
  void btnModelsViewerClick();
  // The check form, given all six models.
  std::function<void(const std::string& rootDir, TTech* tech, TUnits* units, TMinisters* ministers,
                     TLeaders* leaders, TTechTeams* techTeams, TWorld* world)>
      OpenCheckViewer;
  void btnCheckClick();
  // A new scenario viewer on every click, given all six models.
  std::function<void(const std::string& rootDir, TTech* tech, TUnits* units, TMinisters* ministers,
                     TLeaders* leaders, TTechTeams* techTeams, TWorld* world)>
      OpenScenarioViewer;
  void btnScenarioClick();
  void btnParseClick();
  // A plain click opens the normal mode; Ctrl held while the right button is released, the extended one.
  void btnTechViewerClick(bool extended = false);
  enum TMouseButton { mbLeft, mbRight, mbMiddle };
  void btnTechViewerMouseUp(TMouseButton button, bool ctrl);

  // Runs a click handler so that no exception leaves it: the error box shows it instead.
  bool Guarded(const std::function<void()>& handler);

  TTech* tech() const { return tech_; }
  TUnits* units() const { return units_; }
  TTechTeams* techTeams() const { return techTeams_; }
  TMinisters* ministers() const { return ministers_; }
  TLeaders* leaders() const { return leaders_; }
  TWorld* world() const { return world_; }

 private:
  void SetCount(TMainStat which, int value);
  TQorMainView* view_;
  TReadOnlyPrompt* prompt_;
  std::unique_ptr<vcl::TComponent> owner_;
  TTech* tech_;
  TUnits* units_;
  TTechTeams* techTeams_;
  TMinisters* ministers_;
  TLeaders* leaders_;
  TWorld* world_;
  int rootRowHeight_;
};

}  // namespace forms
