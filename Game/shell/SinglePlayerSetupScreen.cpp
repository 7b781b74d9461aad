#include "shell/SinglePlayerSetupScreen.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/DataPath.h"
#include "core/ScriptFile.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/PlayerTable.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/MusicPlayer.h"
#include "engine/Palette.h"
#include "engine/WidgetList.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "net/NetSession.h"
#include "shell/CountrySelection.h"
#include "shell/GameOptionsDialog.h"
#include "shell/NationInfoPanel.h"
#include "shell/ScenarioList.h"
#include "shell/SetupScreenParts.h"

namespace {

constexpr const char* kMessageFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kHeadingFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kScenarioNameFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr int32_t kMessageWidth = 346;

// The value keys of one of the dialog's options.
const GameOption& OptionById(int32_t id) {
  for (const GameOption& o : kGameOptions)
    if (o.id == id) return o;
  // An unknown id gives the first option, so the caller still gets a valid reference.
  return kGameOptions[0];
}

}  // namespace

// Replaces the first two "%s" in order and turns "%%" into "%"; a third "%s" or another conversion
// is copied as it stands. "%s: %s%%" with "Speed" and "50" gives "Speed: 50%". The inserted texts
// are not scanned again, so a percent sign in them is harmless, and null arguments count as empty.
std::string FillTwoTexts(const char* format, const char* first, const char* second) {
  std::string out;
  const char* texts[2] = {first ? first : "", second ? second : ""};
  int used = 0;
  for (const char* p = format ? format : ""; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 's' && used < 2) {
      out += texts[used++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------

SinglePlayerSetupScreen::SinglePlayerSetupScreen(const char* backgroundPath) : FrontEndScreen(backgroundPath) {
  MakeSetupButtons(buttons);

  lists[0] = std::make_unique<ScenarioList>(200, 350);
  lists[0]->SetPosition(40, 80);
  LoadFileList(*lists[0], "scenarios", "kqg", true);
  lists[1] = std::make_unique<ScenarioList>(200, 214);
  lists[1]->SetPosition(40, 504);
  LoadFileList(*lists[1], "scenarios\\save games", "kqg", false);
  // Update reads a list's currentItem only after the list has handled the mouse release, so the
  // item has to outlast that event.
  for (int k = 0; k < 2; ++k) lists[k]->clearCurrentOnRelease = false;

  // The dialog borrows these two buttons; the screen goes on owning them.
  optionsDialog = std::make_unique<GameOptionsDialog>(buttons[kDialogBack].get(), buttons[kAccept].get());
  messages = std::make_unique<WidgetList>(680, 160, 0, 0);
  messages->SetPosition(290, 475);

  // The buttons under the pointer highlight at once.
  if (TheScheduler) {
    const Point mouse = GetMousePosition();
    PostEvent(MakeInputEvent(CKQEVT_MOUSEMOVE, 0, 0, mouse.x, mouse.y));
  }
}

SinglePlayerSetupScreen::~SinglePlayerSetupScreen() = default;

// chosenNation is a position in the header's nationList, not a country index: with chosenNation 2
// the country is nationList[2]. The result is -1 while no file is loaded or no nation in range is
// chosen.
int32_t SinglePlayerSetupScreen::ChosenCountry() const {
  if (!countrySelection || !countrySelection->header || chosenNation < 0 ||
      chosenNation >= countrySelection->nationCount)
    return -1;
  return static_cast<int32_t>(countrySelection->header->nationList[chosenNation]);
}

void SinglePlayerSetupScreen::AddMessage(const char* text, uint16_t colour) {
  auto* label = new TextLabel(GetFont(kMessageFont), text, kMessageWidth, colour, false, true);
  label->destination = messages->destination;
  messages->AddTail(label);
  messages->ScrollDown();
}

void SinglePlayerSetupScreen::TakeFile(ScenarioEntry& entry) {
  // Both lists are cleared, so a saved game and a scenario are not marked at the same time.
  for (int k = 0; k < 2; ++k) lists[k]->ForEachEntry([](ScenarioEntry& e) { e.selected = 0; });
  entry.selected = 1;
  // The panel points into the header the new selection replaces.
  infoPanel.reset();
  countrySelection.reset();
  // The path comes back empty when it would not fit in scenarioPath, so the copy below does not
  // cut it short.
  const std::string path = EntryPath(entry, sizeof scenarioPath);
  countrySelection = std::make_unique<CountrySelection>(path.c_str());
  // This has to come before the player texts are read, because a match with the player's name sets
  // chosenNation again.
  chosenNation = -1;
  std::snprintf(scenarioPath, sizeof scenarioPath, "%s", path.c_str());
  ForEachPlayerText(*countrySelection, [this](const char* text) {
    AutoSelectByPlayerName(text);
    AddMessage(text, RgbTo16(255, 255, 224));
  });
  // A scenario can bring its own options file. What it changes is not reported in the messages,
  // since the copy used for comparison is taken only when the options dialog opens.
  if (ScenarioHeader* header = countrySelection->header)
    if (header->optionFile[0] && TheUserSettings) TheUserSettings->LoadFrom(header->optionFile);
  // Taking a file also closes an open options dialog, without reporting its changes. Start stays
  // disabled until Update looks at the choice again.
  optionsOpen = 0;
  infoPanel.reset();
  buttons[kOptions]->Release();
  DisableButton(*buttons[kStart]);
}

int SinglePlayerSetupScreen::Update(CKQEvent* event) {
  if (int result = FrontEndScreen::Update(event)) return result;
  // Start is enabled first here; the check further down disables it again while no nation is
  // chosen.
  if (!optionsOpen) {
    buttons[kOptions]->Enable();
    buttons[kStart]->Enable();
  } else {
    DisableButton(*buttons[kStart]);
  }
  if (int result = messages->HandleEvent(event)) return result;
  const bool release = event && event->GetType() == CKQEVT_MOUSELBUP;
  for (auto& list : lists) {
    if (!list || list->HandleEvent(event) == 0) continue;
    selectedEntry = dynamic_cast<ScenarioEntry*>(list->currentItem);
    if (!selectedEntry) return 3;
    // Only the release of the left button loads the file. Other events the list handled, such as
    // the press, go on to the rest of the screen.
    if (!release) continue;
    TakeFile(*selectedEntry);
    return 3;
  }
  if (optionsDialog && optionsOpen) {
    DisableButton(*buttons[kStart]);
    const uint32_t result = optionsDialog->Update(event);
    // Result 1 ends the dialog: changes against settingsBackup are reported and options and Start
    // become usable again. Other nonzero results end the pass with the dialog still open, and 0
    // lets the event go on to the nation selection.
    if (result == 1) {
      optionsOpen = 0;
      ReportOptionChanges();
      buttons[kOptions]->Release();
      buttons[kStart]->Enable();
      return 3;
    }
    if (result != 0) return static_cast<int>(result);
  }
  if (chosenNation < 0) DisableButton(*buttons[kStart]);
  if (countrySelection) {
    const int result = countrySelection->Update(event);
    if (result != 0) {
      const int32_t slot = countrySelection->chosenSlot;
      // A slot of -1 means that the choice was dropped, so the panel goes too. Picking the nation
      // already chosen keeps its panel.
      if (slot == -1) {
        chosenNation = -1;
        countrySelection->SetChosenCountry(-1);
        infoPanel.reset();
      } else if (slot != chosenNation) {
        // The old panel goes before the new one is built, as both are given the same info back
        // button.
        infoPanel.reset();
        chosenNation = slot;
        infoPanel = std::make_unique<NationInfoPanel>(countrySelection->header, chosenNation, buttons[kInfoBack].get());
      }
      return static_cast<int>(result);
    }
    if (infoPanel && !optionsOpen) {
      if (const uint32_t panelResult = infoPanel->Update(event)) return static_cast<int>(panelResult);
    }
  }
  return HandleButtons(event);
}

int SinglePlayerSetupScreen::HandleButtons(CKQEvent* event) {
  if (optionsOpen) return 0;
  for (int32_t i : {kOptions, kStart, kBack}) {
    Button& button = *buttons[i];
    button.HandleEvent(event);
    if (!button.clicked) continue;
    // A button going down first releases options, then is pressed again, because the clicked
    // button may be options itself. Without that Press, options would be up at the test below and
    // the dialog would not open.
    if (button.IsDown()) {
      buttons[kOptions]->Release();
      optionsOpen = 0;
      button.Press();
    }
    if (i == kOptions) {
      if (!optionsOpen && buttons[kOptions]->IsDown() && optionsDialog) {
        optionsOpen = 1;
        // ReportOptionChanges compares with this copy when the dialog closes.
        if (TheUserSettings) settingsBackup = TheUserSettings->GetOptionsBlock();
        optionsDialog->Build();
      } else {
        optionsOpen = 0;
      }
      return 3;
    }
    if (i == kStart) {
      const int32_t country = ChosenCountry();
      // Stops both the -1 for no choice and country 0, and keeps the index into
      // CountryControllerTable below kCountryCount. The event still counts as taken.
      if (country <= 0 || country >= kCountryCount) return 3;
      ResetPlayerTable();
      CountryControllerTable[country] = 1;
      if (TheNetSession && TheNetSession->ownSlot >= 0 &&
          static_cast<size_t>(TheNetSession->ownSlot) < TheNetSession->slots.size()) {
        PlayerSlot& own = TheNetSession->slots[static_cast<size_t>(TheNetSession->ownSlot)];
        // The choice is posted only when it differs from the country the slot already holds.
        if (own.country != country) {
          own.country = country;
          TheNetSession->PostCountryChoice();
        }
      }
      if (TheMusicPlayer) {
        // countrySelection and its header cannot be null here: ChosenCountry returns -1 without
        // them, and that was turned away above.
        const SelectableNation* nation = countrySelection->header->GetNation(static_cast<uint32_t>(country));
        // A playlist named by the file must stay in the data folder.
        if (nation && nation->songs[0] && !DataPathCandidates(nation->songs).empty())
          TheMusicPlayer->LoadPlaylist(MusicPlayer::kCustom, nation->songs);
        else
          TheMusicPlayer->ClearPlaylist(MusicPlayer::kCustom);
      }
      return 1;
    }
    // Start and Back both return 1; Back clears forward first, while Start leaves it as it is.
    forward = 0;
    return 1;
  }
  return 0;
}

// Adds one green line for a changed option and nothing for an unchanged one. The two language
// texts are joined into one format, which takes the caption first and the value second. A value
// with no key in the table is shown as a number.
void SinglePlayerSetupScreen::ReportOptionChange(int32_t newValue, int32_t oldValue, const char* const* valueKeys,
                                                 size_t keyCount, const char* captionKey) {
  if (newValue == oldValue) return;
  std::string format = GetText("FECLI_HOSTSET1");
  format += GetText("FECLI_HOSTSET2");
  std::string value;
  if (valueKeys && newValue >= 0 && static_cast<size_t>(newValue) < keyCount) value = GetText(valueKeys[newValue]);
  else value = std::to_string(newValue);
  const std::string line = FillTwoTexts(format.c_str(), GetText(captionKey), value.c_str());
  AddMessage(line.c_str(), RgbTo16(0, 255, 0));
}

void SinglePlayerSetupScreen::ReportOptionChanges() {
  if (!TheUserSettings) return;
  const GameOptionsBlock now = TheUserSettings->GetOptionsBlock();
  const GameOptionsBlock& before = settingsBackup;
  const GameOption& ai = OptionById(1);
  const GameOption& difficulty = OptionById(0);
  ReportOptionChange(now.aiAggressiveness, before.aiAggressiveness, ai.valueKeys, static_cast<size_t>(ai.count),
                     "FEOPT_AIAGGRE");
  ReportOptionChange(now.difficulty, before.difficulty, difficulty.valueKeys, static_cast<size_t>(difficulty.count),
                     "FEOPT_DIFFICULTY");
  // The speed keys start at game speed 2, so speed 4 uses kGameSpeedKeys[2]. A speed of 1 becomes
  // -1, has no key and is shown as "-1".
  ReportOptionChange(now.gameSpeed - 2, before.gameSpeed - 2, kGameSpeedKeys, std::size(kGameSpeedKeys),
                     "FEOPT_GAMESPEED");
  ReportOptionChange(now.shareCountry, before.shareCountry, kOnOffKeys, std::size(kOnOffKeys), "FEOPT_MULTI");
  ReportOptionChange(now.windowSettings[2], before.windowSettings[2], kOnOffKeys, std::size(kOnOffKeys),
                     "FEOPT_COUNTERS");
}

// TakeFile calls this for each player text of the file. A text without a match changes nothing,
// and when several match, the last one sets chosenNation.
void SinglePlayerSetupScreen::AutoSelectByPlayerName(const char* playerText) {
  if (!countrySelection) return;
  const int32_t slot = countrySelection->AutoSelectByPlayerName(playerText);
  if (slot < 0) return;
  infoPanel = std::make_unique<NationInfoPanel>(countrySelection->header, slot, buttons[kInfoBack].get());
  chosenNation = slot;
}

// Later items cover earlier ones: the messages come first, then the dialog or the nation panel,
// then the selection, with the lists and buttons last. The centre shows a hint instead when no
// file is loaded or no panel is open, but not while the options dialog is up.
int SinglePlayerSetupScreen::Draw(uint32_t arg) {
  FrontEndScreen::Draw(arg);
  for (int32_t i : {kOptions, kStart, kBack})
    DrawFrontEndShadow(FrontEndShadows.button, buttons[i]->x, buttons[i]->y);
  messages->Draw(0);
  CImage* screen = backBuffer;
  Font* heading = GetFont(kHeadingFont);
  if (heading && screen) {
    heading->DrawTextCenteredShadowed(GetText("FESTR_SCENARIOS"), 132, 40, screen, 0xFFFF);
    heading->DrawTextCenteredShadowed(GetText("FESTR_SAVEDGAMES"), 132, 474, screen, 0xFFFF);
  }
  if (optionsOpen && optionsDialog) optionsDialog->Draw(arg);
  if (!countrySelection) {
    if (!optionsOpen && heading && screen)
      heading->DrawTextCenteredShadowed(GetText("FESTR_NOSCENARIO"), 618, 286, screen, 0xFFFF);
  } else {
    if (infoPanel && !optionsOpen) infoPanel->Draw(arg);
    if (!infoPanel && !optionsOpen && heading && screen) {
      heading->DrawTextCenteredShadowed(GetText("FESTR_NOCOUNTRY"), 618, 280, screen, 0xFFFF);
      if (countrySelection->header && countrySelection->header->free)
        heading->DrawTextCenteredShadowed(GetText("FESTR_CHANGECOUNTRY"), 618, 300, screen, 0xFFFF);
    }
    countrySelection->Draw(0);
  }
  for (auto& list : lists)
    if (list) list->Draw(0);
  for (int32_t i : {kOptions, kStart, kBack}) buttons[i]->Draw(0);
  return 0;
}
