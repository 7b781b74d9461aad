#include "ui/economy/TechnologyScreen.h"

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "rules/RequestHelpers.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/AbandonDoctrineDialog.h"
#include "ui/economy/ResearchTeamCard.h"
#include "ui/economy/TechDetailViews.h"
#include "ui/economy/TechOverview.h"
#include "ui/economy/TechTreeView.h"
#include "world/Map.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kButtonWidth = 120;
constexpr size_t kTechnologyPanel = 15;
constexpr Point kCentre{368, 176};
constexpr Point kStartPlace{544, 676};

const char* ResearchStateKey(uint32_t state) {
  switch (state) {
    case kResearchable: return "TWIN_IRO_0";
    case kTechKnown: return "TWIN_IRO_1";
    case kTechDeactivated: return "TWIN_IRO_6";
    case kTechRequirementsMissing: return "TWIN_IRO_4";
    case kTechBeingResearched: return "TWIN_IRO_5";
    default: return nullptr;
  }
}

// The button's click in this event: it is asked, then its flag read.
bool Clicked(GenericButton& button, CKQEvent* event, int& r) {
  // Cleared first so that an earlier click isn't counted again. The button's answer replaces r, so
  // a caller that has to keep an earlier answer tests r before calling.
  button.clicked = false;
  r = button.HandleEvent(event);
  return button.clicked;
}

}  // namespace

TechnologyScreen* GetLocalTechnologyScreen() {
  if (!TheLocalPlayer) return nullptr;
  return dynamic_cast<TechnologyScreen*>(TheLocalPlayer->panels[kTechnologyPanel].get());
}

TechnologyScreen::TechnologyScreen(LocalPlayer* panelOwner) : PlayerPanel(panelOwner) {
  Font* bold = GetFont(kBoldFont);
  overviewButton = std::make_unique<GenericButton>(GetText("TECHOVERVIEW"), bold, kButtonWidth);
  overlay = std::make_unique<Drawable>("gfx\\interface\\bg_technology_overlay.bmp");
  background = std::make_unique<Drawable>("gfx\\interface\\bg_technology.bmp");
  background->SetImagePalette(GetPalette("bg_technology.bmp"));
  for (int32_t i = 0; i < kTreeCount; ++i) {
    const Technology* area = GetTechnologyArea(i);
    treeButtons[i] = std::make_unique<GenericButton>(area ? area->GetName() : "", bold, kButtonWidth);
  }
  teamCards = std::make_unique<TeamCardList>();
  startButton = std::make_unique<GenericButton>(GetText("STARTPROJECT"), bold, kButtonWidth);
  cancelButton = std::make_unique<GenericButton>(GetText("CANCELPROJECT"), bold, kButtonWidth);
  teamSelectionBackground = std::make_unique<Drawable>("gfx\\interface\\bg_teamselect.bmp");
  teamChoices = std::make_unique<WidgetList>(232, 540, 0, 0);
  abandonButton = std::make_unique<GenericButton>(GetText("ABONDON_TECH"), GetFont(kPlainFont), 0);
}

TechnologyScreen::~TechnologyScreen() {
  // Cards and choices are made with new and held by raw pointer, so they are deleted while their
  // lists still exist.
  ClearChoices();
  ClearCards();
}

void TechnologyScreen::ClearCards() {
  // The list's pointers to the current and the first visible card are dropped too, or they would
  // point at deleted cards. The nodes stay until RemoveAll, so the walk may delete values as it
  // goes.
  teamCards->ClearCurrentItem();
  for (auto* n = teamCards->GetHead(); n; n = n->next) delete n->value;
  teamCards->RemoveAll();
  teamCards->firstVisible = nullptr;
}

void TechnologyScreen::ClearChoices() {
  teamChoices->currentItem = nullptr;
  for (auto* n = teamChoices->GetHead(); n; n = n->next) delete n->value;
  teamChoices->RemoveAll();
  teamChoices->firstVisible = nullptr;
}

// With the rule off the trees and the overview can still be browsed, but the team cards and the
// start and cancel buttons get no events.
bool TechnologyScreen::IsResearchOn() const { return GameRules.technology != 0; }

int32_t TechnologyScreen::CardCount() const {
  const int32_t n = owner ? owner->GetCountry()->GetResearchSlotCount() : 0;
  return n > kMaxCards ? kMaxCards : n;
}

void TechnologyScreen::Update() {
  RebuildTeamList();
  if (TheMap) TheMap->SelectProvince(0);
}

void TechnologyScreen::RebuildTeamList() {
  int32_t selected = -1, k = 0;
  for (auto* n = teamCards->GetHead(); n; n = n->next, ++k)
    if (n->value == teamCards->currentItem) selected = k;
  ClearCards();
  for (int32_t i = 0; i < CardCount(); ++i) {
    auto* card = new ResearchTeamCard(FindTechTeam(owner->GetCountry()->GetResearchTeam(i)), this, i);
    teamCards->AddTail(card);
    if (i == selected) teamCards->SetCurrentItem(card);
  }
  teamCards->ScrollToTop();
}

bool TechnologyScreen::CardsOutOfStep() const {
  const int32_t n = CardCount();
  if (static_cast<int32_t>(teamCards->GetCount()) != n) return true;
  int32_t i = 0;
  for (auto* node = teamCards->GetHead(); node && i < n; node = node->next, ++i) {
    const TechTeam* shown = static_cast<ResearchTeamCard*>(node->value)->GetTeam();
    if (FindTechTeam(owner->GetCountry()->GetResearchTeam(i)) != shown) return true;
  }
  return false;
}

void TechnologyScreen::OpenTeamSelection(TechTeam* team, int32_t slot) {
  choiceSlot = slot;
  ClearChoices();
  teamSelection = true;
  if (team && team->GetTypedId()->id != 0) teamChoices->AddTail(new TeamChoiceItem(team, team, slot));
  if (owner)
    for (auto* n = owner->GetCountry()->research_teams.GetHead(); n; n = n->next) {
      auto* candidate = n->deleted ? nullptr : dynamic_cast<TechTeam*>(n->value);
      if (candidate && !candidate->IsAssigned() && candidate->IsAvailable() && candidate->GetTypedId()->id != 0)
        teamChoices->AddTail(new TeamChoiceItem(candidate, team, slot));
    }
  teamChoices->ScrollToTop();
}

void TechnologyScreen::RebuildTreeView() {
  if (!treeView) return;
  // Read before the reset destroys the view. The pressed state goes with the old buttons, so the
  // selection is not carried over.
  const int32_t tree = treeView->GetTree();
  treeView.reset();
  treeView = std::make_unique<TechTreeView>(tree);
}

const TechApplication* TechnologyScreen::GetCurrentTechnology() const {
  if (projectView)
    if (const ResearchProject* project = projectView->GetProject()) return project->GetApplication();
  return detail ? detail->GetTechnology() : nullptr;
}

TechApplication* TechnologyScreen::AbandonableSelection() const {
  TechApplication* selected = treeView ? treeView->GetSelectedTech() : nullptr;
  return selected && selected->CanAbandon(CountryOf(owner)) ? selected : nullptr;
}

int TechnologyScreen::HandleEvent(CKQEvent* event) {
  if (treeRebuildAsked) {
    treeRebuildAsked = false;
    if (currentTree >= 0 && currentTree < kTreeCount && treeView) {
      treeView.reset();
      treeView = std::make_unique<TechTreeView>(currentTree);
    }
  }
  int r = 0;
  bool started = false;
  if (TechApplication* doctrine = IsResearchOn() ? AbandonableSelection() : nullptr) {
    // The dialog puts itself on the game screen, which owns it.
    if (Clicked(*abandonButton, event, r)) new AbandonDoctrineDialog(doctrine);
  }
  if (IsResearchOn()) {
    if (teamSelection && r == 0 && teamChoices->HandleEvent(event) == 1) {
      r = kConsumed;
      teamSelection = false;
    }
    if (CardsOutOfStep()) RebuildTeamList();
  }
  ResearchTeamCard* card = teamCards->GetCurrentCard();
  if (detail) {
    if (r == 0) r = detail->HandleEvent(event);
    if (IsResearchOn() && r == 0) {
      TechApplication* technology = detail->GetTechnology();
      startButton->Enable();
      if (!technology || technology->CheckResearchable(CountryOf(owner)) != kResearchable || !card || !card->GetTeam() ||
          teamSelection)
        startButton->Disable();
      if (Clicked(*startButton, event, r) && technology && card && card->GetTeam()) {
        started = true;
        owner->GetCountry()->PostStartProject(card->teamId, *technology->GetTypedId());
      }
    }
  }
  if (IsResearchOn()) {
    card = teamCards->GetCurrentCard();
    TechTeam* team = card ? card->GetTeam() : nullptr;
    ResearchProject* project = team ? team->project : nullptr;
    if (project) {
      const ResearchProject* shown = projectView ? projectView->GetProject() : nullptr;
      if (!projectView || shown != project) {
        projectView = std::make_unique<ProjectView>(project);
        treeView.reset();
        detail.reset();
        overview.reset();
      }
    } else {
      projectView.reset();
    }
  }
  if (r == 0 && Clicked(*overviewButton, event, r)) {
    if (projectView) teamCards->ClearCurrentItem();
    treeView.reset();
    detail.reset();
    projectView.reset();
    overview = std::make_unique<TechOverview>();
  }
  if (IsResearchOn() && r == 0) r = teamCards->HandleEvent(event);
  for (int32_t i = 0; i < kTreeCount && r == 0; ++i) {
    if (!Clicked(*treeButtons[i], event, r)) continue;
    currentTree = i;
    treeView = std::make_unique<TechTreeView>(i);
    if (projectView) teamCards->ClearCurrentItem();
    projectView.reset();
    overview.reset();
  }
  if (treeView) {
    if (r == 0) r = treeView->HandleEvent(event);
    TechApplication* selected = treeView->GetSelectedTech();
    if (selected && (!detail || detail->GetTechnology() != selected)) detail = std::make_unique<TechDetailView>(selected);
  }
  if (IsResearchOn() && projectView) {
    if (r == 0 && projectView->HandleEvent(event) == 1) {
      projectView.reset();
    } else {
      const bool clicked = Clicked(*cancelButton, event, r);
      if (clicked && !started) {
        PostCancelProject(projectView->projectId);
        projectView.reset();
      }
    }
  }
  if (r == 0) r = PlayerPanel::HandleEvent(event);
  return r;
}

int TechnologyScreen::Draw(uint32_t arg) {
  background->MoveToAndDraw(48, 96);
  teamCards->SetPosition(64, 112);
  teamCards->Draw(arg);
  for (int32_t i = 0; i < kTreeCount; ++i) {
    // Four buttons in the first row, five in the second: button 3 stands at 704, 112, button 4 at
    // 344, 136 and button 8 at 824, 136, under the overview button.
    const int32_t column = i < 4 ? i : i - 4;
    treeButtons[i]->MoveToAndDraw(344 + 120 * column, i < 4 ? 112 : 136);
  }
  overviewButton->MoveToAndDraw(824, 112);
  if (teamSelection) {
    teamSelectionBackground->MoveToAndDraw(48, 96);
    teamChoices->SetPosition(64, 112);
    teamChoices->Draw(0);
  }
  if (overview) overview->MoveToAndDraw(kCentre.x, kCentre.y);
  if (treeView) treeView->MoveToAndDraw(kCentre.x, kCentre.y);
  if (detail) {
    detail->MoveToAndDraw(368, 638);
    // HandleEvent and GetTooltip may ask the start button whenever there is a detail strip, so it
    // is moved off the screen when it isn't shown.
    if (teamCards->currentItem && !projectView) startButton->MoveToAndDraw(kStartPlace.x, kStartPlace.y);
    else startButton->SetPosition(-1000, -1000);
  }
  if (projectView) {
    projectView->MoveToAndDraw(kCentre.x, kCentre.y);
    cancelButton->MoveToAndDraw(384, 240);
  }
  if (!IsResearchOn()) overlay->MoveToAndDraw(50, 96);
  if (AbandonableSelection()) abandonButton->MoveToAndDraw(kStartPlace.x, kStartPlace.y);
  return 0;
}

const char* TechnologyScreen::GetTooltip(int32_t px, int32_t py) {
  const bool on = IsResearchOn();
  if (on && teamSelection && teamChoices->HitTest(px, py)) return teamChoices->GetTooltip(px, py);
  if (on && !teamSelection && teamCards->HitTest(px, py)) return teamCards->GetTooltip(px, py);
  if (treeView && treeView->HitTest(px, py)) return treeView->GetTooltip(px, py);
  if (on && detail && startButton->HitTest(px, py)) {
    const TechApplication* technology = detail->GetTechnology();
    if (const char* key = technology ? ResearchStateKey(technology->CheckResearchable(CountryOf(owner))) : nullptr)
      return GetText(key);
  }
  if (on && projectView && cancelButton->HitTest(px, py)) return GetText("CANCELPROJ_IRO");
  for (int32_t i = 0; i < kTreeCount; ++i)
    if (treeButtons[i]->HitTest(px, py)) {
      const Technology* area = GetTechnologyArea(i);
      return area ? area->description.c_str() : nullptr;
    }
  if (overviewButton->HitTest(px, py)) return GetText("OVERVIEWBUTTON_IRO");
  if (detail) return detail->GetTooltip(px, py);
  if (on) return projectView ? projectView->GetTooltip(px, py) : nullptr;
  return GetText("RULES_TEC_DISABLED_IRO");
}

const char* TechnologyScreen::GetTooltipDetail(int32_t px, int32_t py) {
  const bool on = IsResearchOn();
  if (on && teamSelection && teamChoices->HitTest(px, py)) return teamChoices->GetTooltipDetail(px, py);
  if (on && !teamSelection && teamCards->HitTest(px, py)) return teamCards->GetTooltipDetail(px, py);
  if (treeView && treeView->HitTest(px, py)) return treeView->GetTooltipDetail(px, py);
  if (detail) return detail->GetTooltipDetail(px, py);
  if (on) return projectView ? projectView->GetTooltipDetail(px, py) : nullptr;
  return GetText("RULES_TEC_DISABLED_DRO");
}
