#include "ui/ScenarioInfoWindow.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/TextHelpers.h"
#include "data/ScenarioHeader.h"
#include "engine/Drawable.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "engine/WindowHost.h"
#include "ui/EndGameWindow.h"
#include "ui/LocalPlayer.h"

std::string ComposeInfoText(const char* key) {
  bool complete = false;
  const std::string joined = JoinKeyTexts(key, 5, &complete);
  if (!complete) return joined;
  return FormatChecked(joined.c_str(), LocalPlayer::FormatDateTime(GoalEndDate()).c_str());
}

ScenarioInfoWindow::ScenarioInfoWindow(uint32_t country) : RowLayoutWindow(country, RowLayoutKind::Info) {
  axisPicture = std::make_unique<Drawable>("gfx\\interface\\axis_ledg.bmp");
  alliesPicture = std::make_unique<Drawable>("gfx\\interface\\alied_ledg.bmp");
  cominternPicture = std::make_unique<Drawable>("gfx\\interface\\comun_ledg.bmp");
}

ScenarioInfoWindow::~ScenarioInfoWindow() = default;

// Without a scenario header the standard key is used.
const char* ScenarioInfoWindow::TextKeyOfGame() {
  // The header's combat flag marks a scenario mission.
  return TheScenarioHeader && TheScenarioHeader->combat ? kMissionKey : kStandardKey;
}

void ScenarioInfoWindow::SetTexts(const char* key) {
  const std::string k = key ? key : "";
  mission = k == kMissionKey;
  SetRowTexts(ComposeInfoText(k.c_str()), {3, 5});
  if (mission) AddWinningConditions();
}

void ScenarioInfoWindow::AddButton() {
  // Room for three pictures stacked: 30 pixels each would add 90. A mission shows no alliance box
  // and needs none.
  const int32_t pictures = mission ? 0 : 3 * axisPicture->GetHeight();
  LayoutRows(pictures, true, false);
  emptyList = std::make_unique<WidgetList>(kWidth, 0, 0, 0);
  emptyList->SetDestination(background);
  emptyList->SetPosition(0, height - 46);
  // With pictures 30 high in a window of 400 the box starts at 400 - 90 - 46 = 264.
  alliancesTop = height - 3 * axisPicture->GetHeight() - 46;
  // The alliance box is drawn with each frame, so its totals are those of the moment.
  SaveImage();
  MakeButton("RESUME_BUTTON");
  if (WindowHost* host = GetWindowHost()) host->AddWindow(this);
}

int ScenarioInfoWindow::HandleEvent(CKQEvent* event) {
  bool clicked = false;
  // The button is asked first, then the conditions and the empty list; the first nonzero answer
  // ends the search.
  const int result = OfferToButton(event, &clicked);
  if (clicked) return kCloseMe;
  if (result) return result;
  if (int scrolled = OfferToConditions(event)) return scrolled;
  if (emptyList)
    if (int taken = emptyList->HandleEvent(event)) return taken;
  return Dialog::HandleEvent(event);
}

int ScenarioInfoWindow::Draw(uint32_t arg) {
  // Wipes the last frame's list, button and totals, which would otherwise show through.
  RestoreImage();
  rows[kConditionsRow]->Draw(arg);
  DrawButton(arg);
  if (emptyList) {
    emptyList->SetPosition(0, alliancesTop);
    emptyList->Draw(arg);
  }
  if (!mission)
    DrawAllianceBox(background, width, alliancesTop, axisPicture.get(), alliesPicture.get(), cominternPicture.get());
  return Dialog::Draw(arg);
}
