#include "ui/EndGameWindow.h"

#include <string>

#include "core/TextDatabase.h"
#include "country/Country.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "engine/WindowHost.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "rules/AllianceTotals.h"
#include "ui/MessageCenter.h"

namespace {

constexpr const char* kTotalsFont = "gfx\\fonts\\eurostilecond24bold.bmp";

bool InCountryTable(uint32_t index) { return index < static_cast<uint32_t>(kCountryCount); }

// The game is over here: the local player then leaves for the end screens.
void PostGameWinner(uint32_t winnerCountry) {
  auto* winner = new GameWinnerEvent(CKQEVT_GAME_WINNER, kBroadcastId);
  winner->Record().winner = winnerCountry;
  winner->sendFlag = 0;
  winner->localFlag = 1;
  PostEvent(winner);
}

}  // namespace

const char* EndGameTextKey(uint32_t localCountry, uint32_t winnerCountry) {
  if (localCountry == winnerCountry && InCountryTable(winnerCountry)) return "END_GOOD";
  if (!InCountryTable(localCountry) || !InCountryTable(winnerCountry)) return "END_BAD";
  const Country* local = CountryTable[localCountry];
  const Country* winner = CountryTable[winnerCountry];
  if (local && winner && local->alliance && local->alliance == winner->alliance) return "END_GOOD";
  return "END_BAD";
}

void DrawAllianceBox(CImageBase* image, int32_t imageWidth, int32_t top, Drawable* axis, Drawable* allies,
                     Drawable* comintern) {
  if (!image || !axis) return;
  const int32_t step = axis->GetHeight();
  Drawable* pictures[] = {axis, allies, comintern};
  for (int32_t i = 0; i < 3; ++i)
    if (pictures[i]) {
      pictures[i]->SetTarget(image);
      pictures[i]->MoveToAndDraw(imageWidth / 2 - pictures[i]->GetWidth() / 2, top + i * step);
    }
  Font* font = GetFont(kTotalsFont);
  if (!font) return;
  const AllianceTotals totals = CountAllianceTotals();
  for (int32_t i = 0; i < 3; ++i) {
    const std::string text = std::to_string(totals.side[i]);
    font->DrawTextCenteredShadowed(text.c_str(), imageWidth / 2 - 20, top + 10 + i * step, image, 0xFFFF);
  }
}

EndGameWindow::EndGameWindow(uint32_t localCountry, uint32_t winnerCountry)
    : RowLayoutWindow(localCountry, RowLayoutKind::End), winnerIndex(winnerCountry) {
  axisPicture = std::make_unique<Drawable>("gfx\\interface\\axis_ledg.bmp");
  alliesPicture = std::make_unique<Drawable>("gfx\\interface\\alied_ledg.bmp");
  cominternPicture = std::make_unique<Drawable>("gfx\\interface\\comun_ledg.bmp");
}

EndGameWindow::~EndGameWindow() = default;

void EndGameWindow::SetTexts() {
  const std::string key = EndGameTextKey(countryIndex, winnerIndex);
  std::string text = std::string(GetText((key + "_HEADER").c_str())) + ";" + GetText((key + "_1").c_str()) + ";" +
                     GetText((key + "_2").c_str());
  MessageCenter::ExpandTitle(text);
  SetRowTexts(text, {2});
}

void EndGameWindow::AddButton() {
  const int32_t pictures = 3 * axisPicture->GetHeight();
  LayoutRows(pictures, false, true);
  eventList = std::make_unique<WidgetList>(kWidth, 0, 0, 0);
  eventList->SetDestination(background);
  eventList->SetPosition(0, height - 46);
  alliancesTop = height - pictures - 46;
  eventList->ScrollToTop();
  eventList->Draw(0);
  DrawAllianceBox(background, width, alliancesTop, axisPicture.get(), alliesPicture.get(), cominternPicture.get());
  MakeButton("END_BUTTON");
  if (WindowHost* host = GetWindowHost()) host->AddWindow(this);
}

int EndGameWindow::HandleEvent(CKQEvent* event) {
  bool clicked = false;
  const int result = OfferToButton(event, &clicked);
  if (clicked) {
    PostGameWinner(winnerIndex);
    return kCloseMe;
  }
  if (result) return result;
  if (eventList)
    if (int taken = eventList->HandleEvent(event)) return taken;
  return Dialog::HandleEvent(event);
}

int EndGameWindow::Draw(uint32_t arg) {
  DrawButton(arg);
  DrawAllianceBox(background, width, alliancesTop, axisPicture.get(), alliesPicture.get(), cominternPicture.get());
  return Dialog::Draw(arg);
}

void OpenEndGameWindow(int32_t localCountry, int32_t winnerCountry) {
  // Without a screen nobody could press its button: the game ends as the button would.
  if (!GetWindowHost()) {
    PostGameWinner(static_cast<uint32_t>(winnerCountry));
    return;
  }
  auto* window = new EndGameWindow(static_cast<uint32_t>(localCountry), static_cast<uint32_t>(winnerCountry));
  window->SetTexts();
  window->AddButton();
}
