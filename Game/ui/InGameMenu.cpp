#include "ui/InGameMenu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/EngravedText.h"
#include "engine/FileListDialog.h"
#include "engine/Font.h"
#include "engine/PriorityList.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "ui/HintsWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/LocalPlayer.h"
#include "ui/QuestionDialog.h"

InGameMenu* TheInGameMenu = nullptr;
int32_t InGameMenuX = 0, InGameMenuY = 0;

namespace {

constexpr const char* kBackground = "gfx\\settings\\setupscreen_bg.bmp";
constexpr const char* kButtonPicture = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
constexpr const char* kCaptionFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kHeaderFont = "gfx\\fonts\\eurostilecond18bold.bmp";
constexpr const char* kCaptions[InGameMenu::kButtonCount] = {"OPTBTN_SAVE", "OPTBTN_OPTIONS", "OPTBTN_HINTS",
                                                             "OPTBTN_QUIT", "OPTBTN_BACK"};
constexpr int32_t kButtonHeights[InGameMenu::kButtonCount] = {110, 156, 203, 250, 351};
// Every menu that exists, the one open and one that closes and waits for its layer to delete
// it, in the order they were opened.
std::vector<InGameMenu*>& LiveMenus() {
  static std::vector<InGameMenu*> menus;
  return menus;
}

constexpr const char* kMonthKeys[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

}  // namespace

std::string DefaultSaveName(const char* countryName, const GameDate& date) {
  // The double modulo keeps the index inside kMonthKeys even for a negative month: -1 % 12 is -1,
  // plus 12 gives 11, DECEMBER, while 12 wraps to 0, JANUARY.
  const int32_t month = ((date.month % 12) + 12) % 12;
  return std::string(countryName ? countryName : "") + "_" + std::to_string(date.year) + "_" +
         GetText(kMonthKeys[month]) + "_" + std::to_string(date.day + 1);
}

std::string SaveGamePath(const std::string& selectedPath) {
  const std::string prefix = std::string(InGameMenu::kSaveFolder) + "\\";
  // The match is exact, letter case included, and a path shorter than the prefix fails it too.
  if (selectedPath.compare(0, prefix.size(), prefix) != 0) return {};
  const std::string name = selectedPath.substr(prefix.size());
  // The save stays in the save folder: no sub-folder, no way up, no drive.
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos)
    return {};
  return prefix + name + ".kqg";
}

InGameMenu::InGameMenu() {
  LiveMenus().push_back(this);
  background = std::make_unique<Drawable>(kBackground);
  InGameMenuX = (GetScreenWidth() - background->GetWidth()) / 2;
  InGameMenuY = (GetScreenHeight() - background->GetHeight()) / 2;
  background->SetPosition(InGameMenuX, InGameMenuY);
  Font* font = GetFont(kCaptionFont);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    buttons[i] = std::make_unique<Button>(kButtonPicture, 0, '\0');
    // Each caption is engraved on a picture of the button's own.
    buttons[i]->ReloadImage();
    DrawEngravedText(kCaptions[i], buttons[i].get(), font);
    buttons[i]->SetPosition(InGameMenuX + background->GetWidth() / 2 - buttons[i]->GetWidth() / 2,
                            InGameMenuY + kButtonHeights[i]);
  }
  if (AnimationList) AnimationList->Insert(this, kDrawPriority, 0);
  // Alone, the game stops while the menu is open.
  if (!IsMultiplayerGame() && TheGameTimer) TheGameTimer->Stop();
}

InGameMenu::~InGameMenu() {
  LiveMenus().erase(std::remove(LiveMenus().begin(), LiveMenus().end(), this), LiveMenus().end());
  if (AnimationList) AnimationList->RemoveValue(this);
  if (TheInGameMenu == this) TheInGameMenu = nullptr;
  if (!IsMultiplayerGame() && TheGameTimer) TheGameTimer->Resume();
}

bool InGameMenu::HitTest(int32_t px, int32_t py) const {
  // The edge itself misses: with the corner at x = 150 and a width of 500, x from 151 to 649 hits.
  return px > InGameMenuX && py > InGameMenuY && px < InGameMenuX + background->GetWidth() &&
         py < InGameMenuY + background->GetHeight();
}

int InGameMenu::HandleSaveDialog(CKQEvent* event) {
  const int result = saveDialog->HandleEvent(event);
  // Until the dialog is done its answer is dropped, and 0 keeps the menu open.
  if (!result || !saveDialog->done) return 0;
  bool saved = false;
  if (saveDialog->accepted) {
    const std::string path = SaveGamePath(saveDialog->GetSelectedPath());
    if (path.empty()) {
      SaveDebugLog("Save refused: \"%s\" leaves the save games folder\n", saveDialog->GetSelectedPath().c_str());
    } else if (const PlayerSessionLink* link = GetPlayerSessionLink(); link && link->requestSave) {
      saved = link->requestSave(path.c_str());
    }
  }
  // The selected path has been read by now, so the dialog can go.
  saveDialog.reset();
  saveDialogOpen = false;
  // The menu closes after a successful save; a cancelled dialog, a refused path, an absent session
  // link or a failed request leads back to the buttons.
  if (saved) closing = true;
  return result;
}

int InGameMenu::OnButton(int32_t index, int result) {
  switch (index) {
    case kSave: {
      const char* country =
          TheLocalPlayer ? GetCountryName(TheLocalPlayer->GetCountry()->GetIndex()) : "";
      const std::string name = DefaultSaveName(country, GetGameDate());
      saveDialog = std::make_unique<FileListDialog>(GetText("SAVEGAME"), background.get(), name.c_str(), kSaveFolder,
                                                    "kqg");
      saveDialogOpen = true;
      return result;
    }
    case kOptions:
      optionsDialog = std::make_unique<OptionsDialog>(background.get());
      optionsOpen = true;
      return result;
    case kHints:
      new HintsWindow;
      closing = true;
      return 1;
    case kQuit: {
      const char* key = !IsNetworkActive() ? "QUIT" : IsAuthority() ? "QUITHOST" : "QUITCLIENT";
      new QuestionDialog(key, 0);
      closing = true;
      if (TheInGameMenu == this) TheInGameMenu = nullptr;
      return 1;
    }
    default:
      closing = true;
      return 1;
  }
}

int InGameMenu::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  if (IsTutorialGame()) {
    // Runs ahead of the button loop, so during a tutorial the save button is already off when it
    // gets the event.
    buttons[kSave]->Release();
    buttons[kSave]->Disable();
  }
  if (closing) {
    if (TheInGameMenu == this) TheInGameMenu = nullptr;
    return 1;
  }
  if (saveDialogOpen && saveDialog) return HandleSaveDialog(event);
  if (optionsOpen && optionsDialog) {
    const int result = optionsDialog->HandleEvent(event);
    // While the options dialog is open its answer is dropped and the buttons beneath get no event.
    if (!optionsDialog->closed) return 0;
    optionsDialog.reset();
    optionsOpen = false;
    return result;
  }
  for (int32_t i = 0; i < kButtonCount; ++i) {
    const int result = buttons[i]->HandleEvent(event);
    // The first clicked button ends the loop; an answer without a click is ignored and the next
    // button gets the event.
    if (result && buttons[i]->clicked) return OnButton(i, result);
  }
  return 0;
}

int InGameMenu::Draw(uint32_t /*arg*/) {
  CImage* target = Display::backBuffer;
  background->SetTarget(target);
  background->MoveToAndDraw(InGameMenuX, InGameMenuY);
  // An open dialog takes the place of the header and buttons. The tests come in the same order as
  // in HandleEvent, so the dialog drawn is the one that gets the events.
  if (saveDialogOpen && saveDialog) {
    saveDialog->Draw(0);
    return 0;
  }
  if (optionsOpen && optionsDialog) {
    optionsDialog->Draw(0);
    return 0;
  }
  if (Font* font = GetFont(kHeaderFont))
    font->DrawTextCenteredShadowed(GetText("OPTHEADER"), InGameMenuX + background->GetWidth() / 2, InGameMenuY + 32,
                                   target, 0xFFFF);
  for (auto& button : buttons) button->Draw(0);
  return 0;
}

void OpenInGameMenu() {
  if (TheInGameMenu) return;
  TheInGameMenu = new InGameMenu;
}

void CloseInGameMenus() {
  while (!LiveMenus().empty()) delete LiveMenus().back();
  TheInGameMenu = nullptr;
}
