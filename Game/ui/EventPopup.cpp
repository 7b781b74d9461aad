#include "ui/EventPopup.h"

#include <algorithm>
#include <cstdio>

#include "core/TextDatabase.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Palette.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/ConsoleSwitches.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "scripting/GameEvent.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kInvisibleStyle = 4;
constexpr int32_t kEnterKey = 13;
constexpr int32_t kFrameKind = 16;
constexpr const char* kFont14 = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kFont14Bold = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kFont20Bold = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kPaperHeights[] = {176, 208, 224, 240, 256, 288, 320, 368, 384, 436, 468, 488, 532};

struct RowLook {
  const char* font;
  uint8_t r, g, b;
};
const RowLook kRows[kPopupRowCount] = {
    {kFont14, 208, 232, 248}, {kFont20Bold, 0, 0, 0}, {kFont14, 0, 0, 0},         {kFont14Bold, 0, 0, 0},
    {kFont14, 208, 232, 248}, {kFont14Bold, 255, 255, 255}, {kFont14, 208, 232, 248}, {kFont14, 208, 232, 248},
};

bool PausesGame() { return !IsMultiplayerGame() && !ConsoleSwitches.handsOff && TheLocalPlayer; }

int32_t TextHeight(const WidgetList& row) {
  return static_cast<int32_t>(row.GetCount()) * (row.font ? row.font->cellHeight : 0);
}

}  // namespace

int32_t EventPopup::PaperHeight(int32_t contentHeight) {
  const int32_t rounded = (contentHeight + 15) / 16 * 16 + 16;
  for (const int32_t h : kPaperHeights)
    if (h >= rounded) return h;
  return 620;
}

EventPopup::EventPopup(GameEvent* shown) : PicturePopup(0, LocalPlayerCountry()), event(shown) {
  if (PausesGame()) {
    TheLocalPlayer->SetPause(true);
    holdsPause = true;
  }
}

EventPopup::~EventPopup() {
  if (holdsPause && TheLocalPlayer) TheLocalPlayer->SetPause(false);
}

void EventPopup::Build() {
  if (!event) return;
  SetHeader("gfx\\empty.bmp");
  const int32_t visible = std::string(event->picture) == "532" ? 320 : 400;
  for (int32_t i = 0; i < kPopupRowCount; ++i) {
    rows[i] = std::make_unique<WidgetList>(i == 1 ? 216 : 336, visible, kInvisibleStyle, 0);
    rows[i]->font = GetFont(kRows[i].font);
    rows[i]->textColour = RgbTo16(kRows[i].r, kRows[i].g, kRows[i].b);
    rows[i]->centred = true;
    rows[i]->shadowed = i < 1 || i > 4;
  }
  rows[1]->AddWrappedTextDefault(event->name);
  int32_t at = std::max(TextHeight(*rows[1]) + 60, 116);
  const int32_t descriptionY = at;
  rows[2]->AddWrappedTextDefault(event->desc);
  at += TextHeight(*rows[2]) + 21;
  const int32_t helpY = at;
  bool single = event->actions[0].commands.GetCount() >= 1 && event->actions[0].commands.GetCount() <= 4;
  for (int32_t a = 1; a < kEventActionCount; ++a) single = single && event->actions[a].commands.GetCount() == 0;
  const std::string help = single ? GetButtonTooltip(0) : GetText("EVENTBUTTON_INFO");
  rows[3]->AddWrappedTextDefault(help.c_str());
  at += TextHeight(*rows[3]) + 5;
  for (const EventAction& action : event->actions)
    if (action.commands.GetCount() > 0) at += 23;
  paperHeight = PaperHeight(at);

  Init(nullptr, kWidth, paperHeight, kFrameKind, 0, false);
  Drawable paper(("gfx\\interface\\paper_400_" + std::to_string(paperHeight) + ".bmp").c_str());
  paper.SetTarget(background);
  paper.SetPosition(0, 0);
  paper.Draw(0);
  Drawable picture((std::string("gfx\\events_pics\\") + event->picture + ".bmp").c_str());
  picture.SetTarget(background);
  picture.SetPosition(216, 0);
  picture.Draw(0);
  Drawable clip("gfx\\interface\\paperclip.bmp");
  clip.SetTarget(background);
  clip.SetPosition(250, 0);
  clip.Draw(0);
  for (auto& row : rows) row->SetDestination(background);
  rows[1]->SetPosition(32, 32);
  rows[2]->SetPosition((kWidth - rows[2]->width) / 2, descriptionY);
  rows[3]->SetPosition((kWidth - rows[3]->width) / 2, helpY);
  for (auto& row : rows) row->Draw(0);

  Font* font = GetFont(kFont14Bold);
  int32_t top = paperHeight - 31;
  buttons.clear();
  for (int32_t a = kEventActionCount - 1; a >= 0; --a) {
    if (event->actions[a].commands.GetCount() == 0) continue;
    auto button = std::make_unique<GenericButton>(event->GetActionLabel(a).c_str(), font, 0);
    button->value = a;
    button->SetTarget(background);
    button->SetPosition(x + (kWidth - button->GetWidth()) / 2, y + top);
    top -= 4 + button->GetHeight();
    buttons.insert(buttons.begin(), std::move(button));
  }
  if (buttons.size() == 1) buttons[0]->hotkey = kEnterKey;
}

int EventPopup::OnButton(int32_t index) {
  if (!event || index < 0 || index >= kEventActionCount) return 0;
  if (TheLocalPlayer) event->firingCountry = LocalPlayerCountry();
  event->PostChoice(index);
  return 1;
}

const char* EventPopup::GetButtonTooltip(int32_t index) {
  tooltip.clear();
  if (event && index >= 0 && index < kEventActionCount)
    for (auto* n = event->actions[index].commands.GetHead(); n; n = n->next) tooltip += n->value->Describe() + "\n";
  return tooltip.c_str();
}

int EventPopup::HandleEvent(CKQEvent* e) {
  for (auto& button : buttons) {
    const int answer = button->HandleEvent(e);
    if (button->clicked) return OnButton(button->value) ? kCloseMe : kConsumed;
    if (answer != kNotHandled) return answer;
  }
  if (const int answer = PicturePopup::HandleEvent(e)) return answer;
  if (buttons.empty()) return kCloseMe;
  switch (e ? e->GetType() : 0) {
    case CKQEVT_MOUSELBUP:
    case CKQEVT_MOUSELBDOWN:
    case CKQEVT_MOUSELBDOUBLECLICK:
    case CKQEVT_KEYUP: return kConsumed;
    default: return kNotHandled;
  }
}

int EventPopup::Draw(uint32_t arg) {
  const int answer = PicturePopup::Draw(arg);
  for (auto& button : buttons) DrawButtonInWindow(button.get(), *this, arg);
  return answer;
}

const char* EventPopup::GetTooltip(int32_t px, int32_t py) {
  for (auto& button : buttons)
    if (px >= button->x && px < button->x + button->GetWidth() && py >= button->y && py < button->y + button->GetHeight())
      return GetButtonTooltip(button->value);
  return PicturePopup::GetTooltip(px, py);
}
