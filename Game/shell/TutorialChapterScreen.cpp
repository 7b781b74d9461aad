#include "shell/TutorialChapterScreen.h"

#include <cstdio>

#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "data/PlayerTable.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/WidgetList.h"
#include "net/NetSession.h"
#include "net/NetworkOwner.h"

namespace {

constexpr const char* kButtonPicture = "GFX\\interface\\frontend\\btn_frontend_big.bmp";
constexpr const char* kBoxPicture = "gfx\\interface\\btn_kryssruta_small.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kFirstButtonY = 210, kButtonSpacing = 40, kDescriptionGap = 40;
constexpr int32_t kLastTutorialYear = 1965;

// Indexed by button, not by place on the screen: entry 4 is chapter 5, yet its y of 160 puts it
// second from the top. The last number is the country the player gets; Back has none, hence -1 and
// no description.
constexpr TutorialChapterScreen::Chapter kChapters[TutorialChapterScreen::kButtonCount] = {
    {"TUTORIAL_DESC_1", 536, 72, 3},  {"TUTORIAL_DESC_2", 536, 424, 3}, {"TUTORIAL_DESC_3", 536, 248, 3},
    {"TUTORIAL_DESC_4", 536, 336, 3}, {"TUTORIAL_DESC_5", 536, 160, 3}, {"TUTORIAL_DESC_6", 536, 512, 11},
    {nullptr, TutorialChapterScreen::kBackX, TutorialChapterScreen::kBackY, -1},
};
// Top to bottom: chapters 1, 5, 3, 4, 2, 6.
constexpr int32_t kDrawOrder[] = {0, 4, 2, 3, 1, 5};

// The battle chapters leave while the box is ticked.
bool IsBattleOnlyHidden(int32_t button) { return button >= 1 && button <= 3; }

uint16_t DescriptionColour() { return RgbTo16(255, 189, 0); }

}  // namespace

const TutorialChapterScreen::Chapter& TutorialChapterScreen::ChapterOf(int32_t button) {
  // An index out of range gets the Back entry, so a caller must be ready for country -1 and a null
  // description key.
  return kChapters[button >= 0 && button < kButtonCount ? button : kBackButton];
}

TutorialChapterScreen::TutorialChapterScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  Font* font = GetFont(kBoldFont);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    auto button = std::make_unique<Button>(kButtonPicture, 0, static_cast<char>(0));
    // Its own copy of the picture, so that the caption goes on this button only.
    button->ReloadImage();
    button->SetFrameCount(4);
    button->SetFrame(0);
    // A centred column for the time before the first Draw, which moves the buttons to their table
    // places: button 2 starts at y 210 + 2 * 40 = 290 and is then drawn at 248.
    button->SetPosition(512 - button->GetWidth() / 2, kFirstButtonY + i * kButtonSpacing);
    char key[32];
    std::snprintf(key, sizeof key, "FETUTORIAL_%d", i + 1);
    DrawEngravedText(key, button.get(), font);
    buttons[static_cast<size_t>(i)] = std::move(button);
  }
  // Back at this screen no player of an earlier session keeps a slot.
  if (TheNetworkOwner && TheNetSession) TheNetworkOwner->NetResetPlayers();
  battleScenariosBox = std::make_unique<Button>(kBoxPicture, 0, static_cast<char>(0));
  battleScenariosBox->momentary = false;
  battleScenariosBox->solid = true;
  battleScenariosBox->SetPosition(kCheckBoxX, kCheckBoxY);
}

TutorialChapterScreen::~TutorialChapterScreen() = default;

// Takes chapter buttons only: the country indexes the controller table unchecked, and Back's -1
// would write in front of it.
void TutorialChapterScreen::StartChapter(int32_t button) {
  nextScreen = kStartGameScreenId;
  // Must come before the chapter's country is entered below, so that the reset cannot undo that
  // entry.
  ResetPlayerTable();
  const int32_t country = ChapterOf(button).country;
  CountryControllerTable[country] = 1;
  // Without a session, or with an own slot outside the slot list, only the local tables are set. A
  // country choice is posted only when it differs from the slot's present one.
  if (TheNetSession && TheNetSession->ownSlot >= 0 &&
      static_cast<size_t>(TheNetSession->ownSlot) < TheNetSession->slots.size()) {
    PlayerSlot& own = TheNetSession->slots[static_cast<size_t>(TheNetSession->ownSlot)];
    if (own.country != country) {
      own.country = country;
      TheNetSession->PostCountryChoice();
    }
  }
  // Files count from 1: button 4 gives Tutorial\Chapter5.
  std::snprintf(scenarioPath, sizeof scenarioPath, "Tutorial\\Chapter%d", button + 1);
  GameLastYear = kLastTutorialYear;
}

int TutorialChapterScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  // The box takes the event before the buttons, so a changed tick already decides in this same
  // pass which of them are enabled.
  battleScenariosBox->HandleEvent(event);
  for (int32_t i = 0; i < kButtonCount; ++i) {
    Button& button = *buttons[static_cast<size_t>(i)];
    // Enabled afresh on each pass, so the battle chapters come back once the box is no longer
    // ticked.
    button.Enable();
    if (battleScenariosBox->IsDown() && IsBattleOnlyHidden(i)) button.Disable();
    button.HandleEvent(event);
    if (!button.clicked) continue;
    if (i == kBackButton) {
      nextScreen = kMainMenuScreenId;
      return 1;
    }
    StartChapter(i);
    return 1;
  }
  return 0;
}

int TutorialChapterScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  CImage* target = Display::backBuffer;
  Font* bold = GetFont(kBoldFont);
  Font* plain = GetFont(kPlainFont);
  if (bold) bold->DrawText(GetText("TUTORIAL_MAIN_TITLE"), 96, 72, target, 0xFFFF);
  battleScenariosBox->SetTarget(target);
  battleScenariosBox->Draw(0);
  if (plain) plain->DrawText(GetText("TUTORIAL_BATTLESCENARIOS"), 120, 300, target, 0xFFFF);
  {
    WidgetList text(320, 500, 0, 0);
    text.font = plain;
    text.textColour = DescriptionColour();
    text.centred = false;
    text.SetDestination(target);
    text.SetPosition(96, 104);
    text.AddWrappedTextDefault(GetText("TUTORIAL_MAIN_DESC"));
    text.Draw(0);
  }
  // Back is left out of this order and drawn after the loop, as it has no description to wrap.
  for (int32_t i : kDrawOrder) {
    const Chapter& chapter = kChapters[i];
    Button& button = *buttons[static_cast<size_t>(i)];
    button.SetPosition(chapter.x, chapter.y);
    button.SetTarget(target);
    // The shadow takes its place from the button, so it follows SetPosition, and it goes down
    // first so that the button covers it.
    DrawFrontEndShadow(FrontEndShadows.bigButton, button.x, button.y);
    button.Draw(0);
    WidgetList description(380, 500, 0, 0);
    description.font = plain;
    description.textColour = DescriptionColour();
    description.centred = false;
    description.SetDestination(target);
    description.SetPosition(chapter.x, chapter.y + kDescriptionGap);
    description.AddWrappedTextDefault(GetText(chapter.descriptionKey));
    description.Draw(0);
  }
  Button& back = *buttons[kBackButton];
  back.SetPosition(kBackX, kBackY);
  back.SetTarget(target);
  DrawFrontEndShadow(FrontEndShadows.bigButton, back.x, back.y);
  back.Draw(0);
  return 0;
}
