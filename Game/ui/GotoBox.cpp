#include "ui/GotoBox.h"

#include <cctype>

#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/TextInput.h"
#include "engine/UIEventTypes.h"
#include "events/ConsoleSwitches.h"
#include "events/SessionState.h"
#include "ui/GameMessagePopup.h"
#include "ui/LocalPlayer.h"
#include "world/Map.h"
#include "world/Province.h"

namespace {

constexpr const char* kFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kPanel = "gfx\\interface\\searchpanel.bmp";
constexpr int32_t kSectionKey = 0xA7;
constexpr int32_t kEscKey = 14;
constexpr uint32_t kLastProvince = 2607;

// The leading digits as a number; anything else reads 0. A long run of digits stays large
// instead of wrapping round.
uint64_t LeadingNumber(const std::string& text) {
  // "12abc" gives 12 and "abc" gives 0. The loop stops above 26070, far outside the province
  // range, so the value can't overflow.
  uint64_t n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    if (n > kLastProvince * 10ull) return n;
  }
  return n;
}

}  // namespace

uint32_t FindGotoTarget(const std::string& text) {
  const uint64_t number = LeadingNumber(text);
  // A valid number wins over any name; 0 and 2608 fall through to the name searches.
  if (number >= 1 && number <= kLastProvince) return static_cast<uint32_t>(number);
  // Province 0 is no province: names are searched from 1.
  for (uint32_t id = 1; id <= kLastProvince; ++id) {
    const Province* p = GetProvince(id);
    if (p && CompareNoCase(p->GetName(), text.c_str()) == 0) return id;
  }
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* country = GetCountryByIndex(i);
    if (!country || CompareNoCase(GetCountryName(static_cast<uint32_t>(i)), text.c_str()) != 0) continue;
    // A country without a capital doesn't end the search: a later one of the same name may still
    // match.
    if (const Province* capital = country->GetCapitalProvince()) return capital->GetId();
  }
  return 0;
}

GotoBox::GotoBox()
    : panel(std::make_unique<Drawable>(kPanel)),
      input(std::make_unique<TextInput>(0, 0, 550, kMaxLength, GetFont(kFont), Display::backBuffer, "")) {
  input->SetColorCode("%777");
}

GotoBox::~GotoBox() {
  // A box that goes while open gives its pause back.
  if (holdsPause && TheLocalPlayer) TheLocalPlayer->SetPause(false);
}

void GotoBox::Close() {
  open = false;
  if (holdsPause && TheLocalPlayer) TheLocalPlayer->SetPause(false);
  holdsPause = false;
}

int GotoBox::HandleEvent(CKQEvent* event) {
  if (!event) return 0;
  const bool key = event->GetType() == CKQEVT_KEYUP;
  if (!open) {
    const int32_t code = key ? EventKeyCode(event) : 0;
    if (!key || (code != kSectionKey && code != '?')) return 0;
    input->entered = false;
    input->Clear();
    input->focused = true;
    prompt = GetText("GOTOBOX");
    open = true;
    if (!IsMultiplayerGame() && !ConsoleSwitches.handsOff && TheLocalPlayer && !holdsPause) {
      TheLocalPlayer->SetPause(true);
      holdsPause = true;
    }
    return 3;
  }
  const int answer = input->HandleEvent(event);
  if (input->entered) {
    if (const uint32_t province = FindGotoTarget(input->text.get())) {
      CentreMapOn(static_cast<int32_t>(province));
      Close();
      return answer;
    }
    input->entered = false;
    prompt = GetText("GOTOBOX_FAIL");
  }
  if (key && EventKeyCode(event) == kEscKey) {
    Close();
    return 3;
  }
  return answer;
}

int GotoBox::Draw(uint32_t arg) {
  if (!open) return 0;
  // At 1024 by 768 the centre is 512, 384, which puts the panel at 212, 352, the input at 262, 384
  // and the prompt at 222, 363.
  const int32_t cx = GetScreenWidth() / 2, cy = GetScreenHeight() / 2;
  // Set on each draw, as the back buffer may no longer be the one the constructor saw.
  panel->SetTarget(Display::backBuffer);
  panel->MoveToAndDraw(cx - 300, cy - 32);
  input->destination = Display::backBuffer;
  input->SetPosition(cx - 250, cy);
  input->Draw(arg);
  if (Font* font = GetFont(kFont); font && prompt)
    font->DrawText(prompt, cx - 290, cy - 21, Display::backBuffer, 0xFFFF);
  return 0;
}
