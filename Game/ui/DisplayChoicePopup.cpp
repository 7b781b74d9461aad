/*
 * Edits the display setting of one message type directly in TheMessageCenter, with a backup taken
 * on opening as the way back. A radio click is applied at once, so OK has nothing left to store
 * and just closes, while CANCEL restores the backup first. DEFAULT changes the setting and leaves
 * the window open with the matching radio button selected. Radio buttons, labels and name are
 * painted into the dialog's background, while the controls' positions follow the window on the
 * screen.
 */
#include "ui/DisplayChoicePopup.h"

#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/RadioGroup.h"
#include "engine/WidgetList.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageCenter.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kRadioPicture = "gfx\\settings\\btn_radio.bmp";
constexpr int32_t kProposalGroup = 4;
constexpr int32_t kRadioTop[4] = {56, 73, 90, 107};
constexpr int32_t kLabelTop[4] = {59, 76, 93, 107};
constexpr const char* kChoiceKeys[4] = {"DO_NOT_DISPLAY", "DISPLAY_IN_LOG", "DISPLAY_IN_BOX", "DISPLAY_PAUSE"};
constexpr int32_t kButtonTop = 127;

// Gives back the button's answer and tells separately whether it was clicked, since a button can
// use an event without being clicked. A null button answers 0, and the test of the answer then
// keeps it from being dereferenced.
bool Clicked(GenericButton* button, CKQEvent* event, int* answer) {
  *answer = button ? button->HandleEvent(event) : 0;
  return *answer != 0 && button->clicked;
}

}  // namespace

MessageDisplayChoice::MessageDisplayChoice(int32_t messageType, const Point& position)
    : Dialog(&position, kWidth, kHeight, kFrameKind8), type(messageType) {
  setting = TheMessageCenter.GetSetting(type);
  // The backup must be taken before any radio button can be clicked, because each choice
  // overwrites the setting CANCEL has to bring back.
  TheMessageCenter.TakeBackup(type);
  radioGroup = std::make_unique<RadioGroup>();
  radioGroup->SetDestination(background);
  const bool proposal = setting && setting->group == kProposalGroup;
  // A proposal has no button for "DO_NOT_DISPLAY". The ids still follow the row, so its three
  // buttons carry 2, 3 and 4, and an id means the same choice for every type.
  for (int32_t i = proposal ? 1 : 0; i < 4; ++i) {
    radios[i] = radioGroup->AddButton(kRadioPicture, i + 1, false);
    radios[i]->solid = true;
    radios[i]->offsetX = 16;
    radios[i]->offsetY = kRadioTop[i];
  }
  Font* font = GetFont(kPlainFont);
  auto make = [&](const char* key, int32_t hotkey) {
    auto button = std::make_unique<GenericButton>(GetText(key), font, 64);
    button->hotkey = hotkey;
    button->SetTarget(background);
    return button;
  };
  okButton = make("OK", 13);
  cancelButton = make("CANCEL", 14);
  defaultButton = make("DEFAULT", -1);
  nameList = std::make_unique<WidgetList>(284, 56, 0, 0);
  nameList->SetDestination(background);
  nameList->textColour = RgbTo16(208, 232, 248);
  if (setting) nameList->AddWrappedTextDefault(GetText((std::string(setting->key) + "_SETUP").c_str()));
  // A name of two lines starts higher.
  nameList->SetPosition(8, nameList->GetCount() > 1 ? 27 : 34);
  PlaceControls();
  if (TheGameScreen) TheGameScreen->AddWindow(this);
  SelectCurrent();
}

MessageDisplayChoice::~MessageDisplayChoice() = default;

// The tests run in order of precedence: a type that pauses the game is shown as such whatever its
// other flags say, and the log is what remains for a shown type that is not in the box. Without a
// setting no button is selected.
void MessageDisplayChoice::SelectCurrent() {
  if (!setting) return;
  int32_t choice = kDisplayInLog;
  if (setting->PausesGame()) choice = kDisplayPause;
  else if (!setting->IsShown()) choice = kDoNotDisplay;
  else if (setting->IsInBox()) choice = kDisplayInBox;
  radioGroup->Select(choice);
}

void MessageDisplayChoice::ApplyChoice() { TheMessageCenter.SetChoice(type, radioGroup->current); }

void MessageDisplayChoice::PlaceControls() {
  // The dialog may have been dragged: the controls follow it on screen.
  radioGroup->SetPosition(x, y);
  const std::pair<GenericButton*, int32_t> buttons[] = {
      {defaultButton.get(), 66}, {cancelButton.get(), 150}, {okButton.get(), 222}};
  // Each number is the button's centre within the window: an OK button 64 wide starts at x + 190.
  for (const auto& [button, centre] : buttons) button->SetPosition(x + centre - button->GetWidth() / 2, y + kButtonTop);
}

int MessageDisplayChoice::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  PlaceControls();
  // The radio group comes first, and an event it uses goes no further, neither to the buttons nor
  // to the dragging of the window.
  if (radioGroup->HandleEvent(event)) {
    ApplyChoice();
    return kConsumed;
  }
  int answer = 0;
  if (Clicked(defaultButton.get(), event, &answer)) {
    // The backup is left alone here, so CANCEL after DEFAULT still returns to the setting found on
    // opening.
    TheMessageCenter.RestoreDefaults(type);
    SelectCurrent();
    return answer;
  }
  if (answer) return answer;
  if (Clicked(okButton.get(), event, &answer)) return kCloseMe;
  if (answer) return answer;
  if (Clicked(cancelButton.get(), event, &answer)) {
    TheMessageCenter.RestoreBackup(type);
    return kCloseMe;
  }
  if (answer) return answer;
  return Dialog::HandleEvent(event);
}

int MessageDisplayChoice::Draw(uint32_t arg) {
  // The frame is rendered anew for each draw, and the labels and controls must follow it, or it
  // would paint over them.
  RenderFrame();
  PlaceControls();
  const uint16_t light = RgbTo16(208, 232, 248);
  if (Font* bold = GetFont(kBoldFont))
    bold->DrawTextCentered(GetText("MESSAGE_HEADER_PROPERTIES"), 140, 12, background, light);
  if (Font* plain = GetFont(kPlainFont))
    for (int32_t i = 0; i < 4; ++i) {
      if (!radios[i]) continue;
      const bool proposal = setting && setting->group == kProposalGroup;
      // The second row is labelled "DISPLAY_TAB" for a proposal, but its button and id are those
      // of the log choice.
      plain->DrawText(GetText(i == 1 && proposal ? "DISPLAY_TAB" : kChoiceKeys[i]), 32, kLabelTop[i], background,
                      light);
    }
  nameList->Draw(arg);
  radioGroup->Draw(arg);
  for (GenericButton* b : {defaultButton.get(), cancelButton.get(), okButton.get()}) DrawButtonInWindow(b, *this, arg);
  return Dialog::Draw(arg);
}
