#include "ui/ChatWindow.h"

#include <algorithm>
#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "country/CountryTag.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/Input.h"
#include "engine/PriorityList.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/ChatSlots.h"
#include "ui/LocalPlayer.h"

int32_t ChatScope = kChatAll;

namespace {

constexpr const char* kButtonFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kTextFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr const char* kGroupKeys[ChatWindow::kGroupCount] = {"CHAT_NEIGHBOR", "CHAT_ENEMY", "CHAT_ALLIES", "CHAT_ALL",
                                                            "CHAT_NONE"};

uint32_t PlayerCount() {
  const NetworkFacts* net = GetNetworkFacts();
  // The cap keeps slot numbers inside playerButtons, which has 32 entries.
  return net ? std::min<uint32_t>(net->playerCount, ChatSlots::kSlotCount) : 0;
}

int32_t OwnSlot() {
  const NetworkFacts* net = GetNetworkFacts();
  // Without a session the answer is -1, which equals no slot index, so no slot is taken for the
  // local one.
  return net ? net->ownSlot : -1;
}

ChatPlayer PlayerAt(int32_t slot) {
  ChatSlots* slots = GetChatSlots();
  return slots ? slots->Get(slot) : ChatPlayer{};
}

// A gone player or a negative index counts as country 0; the session's slot is not rewritten.
int32_t CountryOf(const ChatPlayer& player) { return player.gone ? 0 : std::max(player.country, 0); }

// Only the upper bound is tested here; callers pass the result of CountryOf, which is never
// negative.
Country* CountryInPlay(int32_t index) { return index < kCountryCount ? CountryTable[index] : nullptr; }

// A name button of four frames over the colour key: normal, highlighted, pressed, disabled.
std::unique_ptr<Button> MakeNameButton(const char* name, Font* font) {
  const int32_t h = font ? font->cellHeight : 0;
  const int32_t t = font ? font->GetTextWidth(name) : 0;
  // Rounds the frame width up to a multiple of 4 that is always greater than the text width: 50
  // gives 52, and 52 gives 56. The image holds four such frames side by side.
  const int32_t w = (t / 4 + 1) * 4;
  auto button = std::make_unique<Button>(4 * w, h + 1, kMemoryKeyed);
  button->SetFrameCount(4);
  if (CImageBase* image = button->image) {
    image->Fill(static_cast<uint16_t>(Display::colorKey));
    const uint16_t colours[4] = {RgbTo16(128, 128, 128), RgbTo16(255, 255, 255), RgbTo16(255, 255, 0),
                                 RgbTo16(64, 64, 64)};
    if (font)
      for (int32_t frame = 0; frame < 4; ++frame) font->DrawTextShadowed(name, frame * w, 0, image, colours[frame]);
  }
  button->momentary = false;
  button->hotkey = -1;
  return button;
}

}  // namespace

const char* ChatScopeText(uint32_t scope) {
  static constexpr const char* kKeys[] = {"TCHAT_ALL", "TCHAT_COOP", "TCHAT_ALLIES", "TCHAT_ENEMY", "TCHAT_CUSTOM"};
  // The keys follow the order of ChatScopeValue. The scope arrives in a chat event, so a value
  // past the table yields an empty text instead of a read beyond it.
  return scope < std::size(kKeys) ? GetText(kKeys[scope]) : "";
}

ChatWindow::ChatWindow(int32_t x, int32_t y)
    : TextInput(x, y, GetScreenWidth() - x, kMaxText, GetFont(kTextFont), Display::backBuffer,
                nullptr) {
  shadowed = true;
  colour = RgbTo16(208, 232, 248);
  focused = true;
  Font* font = GetFont(kButtonFont);
  const int32_t h = font ? font->cellHeight : 0;
  const auto n = static_cast<int32_t>(PlayerCount());
  const int32_t own = OwnSlot();
  ChatSlots* slots = GetChatSlots();
  for (int32_t i = 0; i < n; ++i) {
    const ChatPlayer player = PlayerAt(i);
    const int32_t country = CountryOf(player);
    if (!CountryInPlay(country)) {
      // A slot without a button cannot be deselected by the player, so its recipient mark is
      // cleared here. Its entry in playerButtons stays null, which every loop over the array has
      // to test.
      if (slots) slots->SetRecipient(i, false);
      continue;
    }
    auto button = MakeNameButton(GetCountryName(static_cast<uint32_t>(country)), font);
    // Rows go upward by slot number, so a skipped slot leaves a gap. With y 700, h 14 and three
    // players, slots 0 to 2 sit at 687, 672 and 657, and top below becomes 623.
    button->SetPosition(x + 2, y - (h + 1) * i - h + 1);
    if (player.recipient) button->Press();
    if (i == own) button->Disable();
    playerButtons[static_cast<size_t>(i)] = std::move(button);
  }
  left = x - 8;
  top = y - (h + 1) * n - 32;
  width = GetScreenWidth() - x + 7;
  height = GetScreenHeight() - top;
  int32_t bx = left;
  for (Group g : {kAll, kNone, kAllies, kEnemy, kNeighbor}) {
    auto button = std::make_unique<GenericButton>(GetText(kGroupKeys[g]), font, 0);
    button->SetPosition(bx, top + 4);
    bx += button->GetWidth();
    groupButtons[g] = std::move(button);
  }
  if (AnimationList) AnimationList->Insert(this, kDrawPriority, 1);
}

ChatWindow::~ChatWindow() {
  if (AnimationList) AnimationList->RemoveValue(this);
}

bool ChatWindow::IsOtherPlayer(int32_t slot) const {
  return slot >= 0 && slot < static_cast<int32_t>(PlayerCount()) && slot != OwnSlot() &&
         playerButtons[static_cast<size_t>(slot)];
}

// The slot must have a button, because the pointer is dereferenced untested; ApplyGroup makes sure
// through IsOtherPlayer. The session and the button are set together so that they agree.
void ChatWindow::Choose(int32_t slot, bool chosen) {
  if (ChatSlots* slots = GetChatSlots()) slots->SetRecipient(slot, chosen);
  Button& button = *playerButtons[static_cast<size_t>(slot)];
  if (chosen) button.Press();
  else button.Release();
}

void ChatWindow::ApplyGroup(Group group) {
  const LocalPlayer* local = TheLocalPlayer;
  for (int32_t i = 0; i < ChatSlots::kSlotCount; ++i) {
    if (!IsOtherPlayer(i)) continue;
    const int32_t country = CountryOf(PlayerAt(i));
    bool chosen = false;
    switch (group) {
      case kAllies: {
        const Country* other = CountryInPlay(country);
        chosen = local && other && local->GetCountry()->GetAllianceIdValue() != 0 &&
                 local->GetCountry()->GetAllianceIdValue() == other->GetAllianceIdValue();
        break;
      }
      case kEnemy:
        chosen = local && local->GetCountry()->relations.Get(static_cast<uint32_t>(country)).war;
        break;
      case kNeighbor:
        chosen = local && static_cast<uint32_t>(country) == local->GetCountry()->GetIndex();
        break;
      case kAll:
        chosen = true;
        break;
      default:
        break;
    }
    Choose(i, chosen);
  }
  static constexpr int32_t kScopes[kGroupCount] = {kChatCoop, kChatEnemy, kChatAllies, kChatAll, kChatCustom};
  ChatScope = kScopes[group];
}

int ChatWindow::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const bool key = event->GetType() == CKQEVT_KEYUP;
  if (key && EventKeyCode(event) == kKeyEscape) return kCloseMe;
  int answer = kNotHandled;
  bool playerAnswered = false;
  if (!key) {
    int last = kNotHandled;
    for (int32_t i = 0; i < ChatSlots::kSlotCount; ++i) {
      Button* button = playerButtons[static_cast<size_t>(i)].get();
      if (!button) continue;
      last = button->HandleEvent(event);
      if (button->clicked && i != OwnSlot()) {
        if (ChatSlots* slots = GetChatSlots()) slots->SetRecipient(i, button->IsDown());
        ChatScope = kChatCustom;
        return kConsumed;
      }
    }
    playerAnswered = last != kNotHandled;
    answer = last;
  }
  bool offered[kGroupCount] = {};
  if (!playerAnswered)
    for (Group g : {kAllies, kAll, kNone, kEnemy, kNeighbor}) {
      offered[g] = true;
      if ((answer = groupButtons[g]->HandleEvent(event)) != kNotHandled) break;
    }
  // Only a button offered this event can report its click.
  for (Group g : {kAllies, kEnemy, kNeighbor, kAll, kNone})
    if (offered[g] && groupButtons[g]->clicked) ApplyGroup(g);
  return answer != kNotHandled ? answer : TextInput::HandleEvent(event);
}

int ChatWindow::Draw(uint32_t pass) {
  if (CImage* buffer = Display::backBuffer)
    buffer->DarkenRect(Rect{left, top, left + width + 5, top + height});
  Font* font = GetFont(kButtonFont);
  for (int32_t i = 0; i < ChatSlots::kSlotCount; ++i) {
    Button* button = playerButtons[static_cast<size_t>(i)].get();
    if (!button) continue;
    button->Draw(pass);
    const ChatPlayer player = PlayerAt(i);
    if (font && !player.name.empty()) {
      const std::string line = FormatCheckedArgs(" - %s %s", {player.name.c_str(), player.started ? "" : "(!)"});
      font->DrawTextShadowed(line.c_str(), button->x + 200, button->y, Display::backBuffer, RgbTo16(255, 255, 255));
    }
  }
  for (auto& button : groupButtons) button->Draw(pass);
  // The back buffer is looked up at each draw, since the pointer the constructor passed may be out
  // of date.
  destination = Display::backBuffer;
  return TextInput::Draw(pass);
}
