#include "ui/QuestionDialog.h"

#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "events/ConsoleSwitches.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kButtonFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr int32_t kEnterKey = 13;
constexpr int32_t kButtonMargin = 16;

}  // namespace

// On top of every open window: a question under a pop-up would give the pop-up the click
// meant for its answer.
QuestionDialog::QuestionDialog(const char* prefix, uint32_t id)
    : GameMessagePopup(LocalPlayerCountry(), true), keyPrefix(prefix ? prefix : ""), answerId(id) {
  if (!IsMultiplayerGame() && !ConsoleSwitches.handsOff && TheLocalPlayer) {
    TheLocalPlayer->SetPause(true);
    holdsPause = true;
  }
  if (TheLocalPlayer) receiver = *TheLocalPlayer->GetCountry()->GetTypedId();
  Build();
}

QuestionDialog::~QuestionDialog() {
  if (holdsPause && !IsMultiplayerGame() && TheLocalPlayer) TheLocalPlayer->SetPause(false);
}

void QuestionDialog::Build() {
  SetRowsText(JoinMessageRows(keyPrefix).c_str());
  // Layout comes after the rows and before the buttons, whose places are worked out from x, y,
  // width and height.
  Layout(0);
  Font* font = GetFont(kButtonFont);
  auto make = [&](const char* suffix, int32_t centre) {
    auto button = std::make_unique<GenericButton>(GetText((keyPrefix + suffix).c_str()), font, 0);
    button->SetTarget(background);
    button->SetPosition(x + centre - button->GetWidth() / 2, y + height - button->GetHeight() - kButtonMargin);
    return button;
  };
  // The centres lie at a quarter and three quarters of the width: 75 and 225 in a window 300 wide.
  firstButton = make("_BTN1", width / 2 - width / 4);
  secondButton = make("_BTN2", width / 2 + width / 4);
  firstButton->hotkey = kEnterKey;
}

void QuestionDialog::Answer(uint16_t type) { PostEventLocal(new IntValueEvent(type, receiver, answerId)); }

int QuestionDialog::HandleEvent(CKQEvent* event) {
  const std::pair<GenericButton*, uint16_t> buttons[] = {{firstButton.get(), CKQEVT_QUESTIONBOX_OK},
                                                         {secondButton.get(), CKQEVT_QUESTIONBOX_CANCEL}};
  for (const auto& [button, answer] : buttons) {
    if (!button) continue;
    const int result = button->HandleEvent(event);
    if (result == kNotHandled) continue;
    // A button can take an event without being clicked; the question then stays open.
    if (!button->clicked) return result;
    Answer(answer);
    return kCloseMe;
  }
  return Dialog::HandleEvent(event);
}

int QuestionDialog::Draw(uint32_t arg) {
  const int answer = Dialog::Draw(arg);
  for (GenericButton* button : {firstButton.get(), secondButton.get()}) DrawButtonInWindow(button, *this, arg);
  return answer;
}
