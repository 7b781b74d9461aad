/*
 * Ties six data models to one window and to the viewers opened on them. A load reads the folder
 * into each model in turn, announces them to the forms, then refreshes the counts and the viewer
 * buttons. Later changes arrive as messages through Dispatch, which refresh the counts of the
 * model named and pass name changes between the technology and unit models. The viewer handlers
 * lend out raw model pointers that stay owned here, so those pointers must not be used once this
 * form is gone.
 */
#include "forms/QorMain.h"

#include <exception>

namespace forms {

// Looks at the first two characters alone: "-abc" also turns automatic loading off, while an empty
// line or " -a" with a leading blank leaves it on.
bool AutoLoadFromCommandLine(const std::string& commandLine) {
  return !(commandLine.size() >= 2 && commandLine[0] == '-' &&
           (commandLine[1] == 'a' || commandLine[1] == 'A'));
}

TQorMain::TQorMain(TQorMainView* view, TReadOnlyPrompt* prompt)
    : view_(view),
      prompt_(prompt),
      owner_(std::make_unique<vcl::TComponent>(nullptr)),
      tech_(new TTech(owner_.get())),
      units_(new TUnits(owner_.get())),
      techTeams_(new TTechTeams(owner_.get())),
      ministers_(new TMinisters(owner_.get())),
      leaders_(new TLeaders(owner_.get())),
      world_(new TWorld(owner_.get())),
      rootRowHeight_(view->RootRowHeight()) {
  auto handler = [this](vcl::TObject* sender, const std::string& fileName, TReadOnlyAnswer& answer) {
    HandleReadOnly(sender, fileName, answer);
  };
  // The world gets none: its write errors reach the user as they are.
  tech_->OnReadOnly = handler;
  units_->OnReadOnly = handler;
  techTeams_->OnReadOnly = handler;
  ministers_->OnReadOnly = handler;
  leaders_->OnReadOnly = handler;
  // The names are handed over once, before any load; later changes are only announced through
  // ExpNamesReloaded.
  tech_->SetExpNames(world_->GetExpNames());
  units_->SetExpNames(world_->GetExpNames());
  // The range relies on the enum's order: the eight viewer buttons come first, so parse, load and
  // browse stay usable before a folder is loaded.
  for (int b = btnProvinceViewer; b <= btnCheck; ++b) view_->EnableButton(static_cast<TMainButton>(b), false);
}

TQorMain::~TQorMain() {
  // Reverse order of construction, while owner_ still exists: members are destroyed only after
  // this body has run.
  delete world_;
  delete leaders_;
  delete ministers_;
  delete techTeams_;
  delete units_;
  delete tech_;
}

// Tries a load with the folder row hidden and an empty folder text, and brings the row back if
// that fails. With a row height of 40, success ends in one shift of -40; failure resets the shift
// to 0.
void TQorMain::ApplyStartMode(bool autoLoad) {
  int shift = 0;
  bool loaded = false;
  if (autoLoad && view_->RootRowVisible()) {
    view_->SetRootRowVisible(false);
    view_->SetRootDir("");
    shift = -rootRowHeight_;
    try {
      btnLoadClick();
      loaded = true;
    } catch (const std::exception&) {
      // A folder that does not load at start-up only brings the folder row back.
    }
  }
  if (!loaded && !view_->RootRowVisible()) {
    view_->SetRootRowVisible(true);
    view_->SetRootDir("");
    shift = 0;
  }
  // Moving the controls last means a failed load has nothing to move back.
  if (shift != 0) view_->ShiftBelowRootRow(shift);
}

// An exception from one Load skips everything after it: the later models are not read, no form is
// notified, and counts and buttons keep their former state.
void TQorMain::btnLoadClick() {
  THourGlass wait;
  world_->Load(view_->RootDir());
  tech_->Load(view_->RootDir());
  units_->Load(view_->RootDir());
  techTeams_->Load(view_->RootDir());
  ministers_->Load(view_->RootDir());
  leaders_->Load(view_->RootDir());
  // The notices wait until all six models are loaded, so a form that reads several of them does
  // not meet a mix of old and new folders.
  for (vcl::TObject* model : {static_cast<vcl::TObject*>(tech_), static_cast<vcl::TObject*>(units_),
                              static_cast<vcl::TObject*>(techTeams_), static_cast<vcl::TObject*>(ministers_),
                              static_cast<vcl::TObject*>(leaders_), static_cast<vcl::TObject*>(world_)})
    NotifyForms(UM_RELOADED, this, model, nullptr);
  // This count also gates the viewer buttons below: with 0 provinces they are disabled, whatever
  // the other models hold.
  const int provinces = world_->GetInt(1);
  SetCount(stProvinces, provinces);
  SetCount(stModels, units_->GetInt(3));
  SetCount(stTechs, tech_->GetInt(0));
  SetCount(stSecret, tech_->GetInt(1));
  SetCount(stTeams, techTeams_->GetInt(1));
  SetCount(stMinisters, ministers_->GetInt(1));
  SetCount(stLeaders, leaders_->GetInt(1));
  // Viewers not built yet keep their buttons disabled.
  view_->EnableButton(btnProvinceViewer, provinces > 0 && OpenProvinceViewer != nullptr);
  view_->EnableButton(btnTechViewer, provinces > 0 && OpenTechViewer != nullptr);
  view_->EnableButton(btnMinisterViewer, provinces > 0 && OpenMinisterViewer != nullptr);
  view_->EnableButton(btnTeamsViewer, provinces > 0 && OpenTeamViewer != nullptr);
  view_->EnableButton(btnLeaderViewer, provinces > 0 && OpenLeaderViewer != nullptr);
  view_->EnableButton(btnModelsViewer, provinces > 0 && OpenModelViewer != nullptr);
  view_->EnableButton(btnCheck, provinces > 0 && OpenCheckViewer != nullptr);
  view_->EnableButton(btnScenario, provinces > 0 && OpenScenarioViewer != nullptr);
}

void TQorMain::btnBrowseClick() {
  std::string folder = view_->RootDir();
  // Drops one trailing separator so that the file name appended below does not get two.
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  std::string chosen;
  if (!view_->OpenFile(folder, folder + "\\qor2.exe", chosen)) return;
  // Keeps what precedes the last separator, so "C:\Data\qor2.exe" gives "C:\Data"; a bare file
  // name gives an empty folder.
  const size_t cut = chosen.find_last_of("\\/");
  view_->SetRootDir(cut == std::string::npos ? std::string() : chosen.substr(0, cut));
}

void TQorMain::btnTechViewerClick(bool extended) {
  // Calling an empty std::function throws, so each opener is tested before use.
  if (!OpenTechViewer) return;
  THourGlass wait;
  OpenTechViewer(view_->RootDir(), tech_, units_, world_, extended);
}

void TQorMain::btnTechViewerMouseUp(TMouseButton button, bool ctrl) {
  if (button == mbRight && ctrl) btnTechViewerClick(true);
}

void TQorMain::btnProvinceViewerClick() {
  if (!OpenProvinceViewer) return;
  THourGlass wait;
  OpenProvinceViewer(view_->RootDir(), world_);
}

void TQorMain::btnMinisterViewerClick() {
  if (!OpenMinisterViewer) return;
  THourGlass wait;
  OpenMinisterViewer(view_->RootDir(), ministers_, world_);
}

void TQorMain::btnTeamsViewerClick() {
  if (!OpenTeamViewer) return;
  THourGlass wait;
  OpenTeamViewer(view_->RootDir(), tech_, techTeams_, world_);
}

void TQorMain::btnLeaderViewerClick() {
  if (!OpenLeaderViewer) return;
  THourGlass wait;
  OpenLeaderViewer(view_->RootDir(), leaders_, world_);
}

void TQorMain::btnModelsViewerClick() {
  if (!OpenModelViewer) return;
  THourGlass wait;
  OpenModelViewer(view_->RootDir(), tech_, units_, world_);
}

void TQorMain::btnCheckClick() {
  if (!OpenCheckViewer) return;
  THourGlass wait;
  OpenCheckViewer(view_->RootDir(), tech_, units_, ministers_, leaders_, techTeams_, world_);
}

void TQorMain::btnScenarioClick() {
  if (!OpenScenarioViewer) return;
  THourGlass wait;
  OpenScenarioViewer(view_->RootDir(), tech_, units_, ministers_, leaders_, techTeams_, world_);
}

void TQorMain::btnParseClick() {
  if (OpenFileViewer) OpenFileViewer(view_->RootDir());
}

void TQorMain::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case 1025:
    case UM_RELOADED:
    case UM_LISTCHANGED:
    case UM_CREATED:
    case UM_DELETING:
      UpdateStatistics(message);
      break;
    // Other messages end here; they are not passed on to the base class.
    default:
      break;
  }
}

// The model is recognised by its address alone. The world has no branch here, since its province
// count is set by btnLoadClick.
void TQorMain::UpdateStatistics(TMessage& message) {
  const int msg = message.Msg;
  vcl::TObject* model = message.WParam;
  if (msg == UM_RELOADED || msg == UM_LISTCHANGED || msg == UM_CREATED) {
    if (model == tech_) {
      SetCount(stTechs, tech_->GetInt(0));
      SetCount(stSecret, tech_->GetInt(1));
      units_->ExpNamesReloaded();
    } else if (model == units_) {
      SetCount(stModels, units_->GetInt(3));
      tech_->ExpNamesReloaded();
    } else if (model == techTeams_) {
      SetCount(stTeams, techTeams_->GetInt(1));
    } else if (model == ministers_) {
      SetCount(stMinisters, ministers_->GetInt(1));
    } else if (model == leaders_) {
      SetCount(stLeaders, leaders_->GetInt(1));
    }
  }
  // The model that was reloaded is not told about itself: a world reload reaches both technology
  // and units, a units reload only technology. The forms get the world as the subject in each
  // case.
  if (msg == UM_RELOADED && (model == world_ || model == tech_ || model == units_)) {
    if (model != tech_) tech_->ExpNamesReloaded();
    if (model != units_) units_->ExpNamesReloaded();
    NotifyForms(UM_NAMESRELOADED, this, world_, nullptr);
  }
}

void TQorMain::HandleReadOnly(vcl::TObject*, const std::string& fileName, TReadOnlyAnswer& answer) {
  // Without a prompt the answer stays as the caller set it.
  if (prompt_) ApplyModalResult(prompt_->Ask(fileName), answer);
}

// Returns true only if the handler ran to its end; after an exception, the work it did before the
// throw is not undone.
bool TQorMain::Guarded(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    view_->ShowError(e.what());
  } catch (...) {
    view_->ShowError("Unknown error");
  }
  return false;
}

void TQorMain::SetCount(TMainStat which, int value) { view_->SetStatistic(which, std::to_string(value)); }

}  // namespace forms
