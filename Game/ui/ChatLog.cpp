#include "ui/ChatLog.h"

#include <algorithm>
#include <optional>

#include "core/ChangeCount.h"
#include "core/FormatArgs.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/PriorityList.h"
#include "engine/UiTimer.h"
#include "events/CKQEvent.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/ChatSlots.h"
#include "ui/ChatWindow.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"

class Country;

namespace {

constexpr const char* kLineFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kMapPanelLeft = 264;

// The line as this machine shows it; none when it is addressed to another slot. A sender
// with a name prefixes "name (scope):"; the country is then the sender's.
std::optional<std::string> DisplayLine(const ChatStringEvent& chat, int32_t& country) {
  country = 0;
  const auto sender = static_cast<int32_t>(chat.Record().senderSlot);
  const auto recipient = static_cast<int32_t>(chat.Record().recipientSlot);
  const NetworkFacts* net = GetNetworkFacts();
  const int32_t own = net ? net->ownSlot : 0;
  std::string_view text = chat.GetText();
  // The cap applies to the chat text alone, before the name goes in front, so the finished line
  // can exceed kMaxChatText.
  if (text.size() > ChatLog::kMaxChatText) text = text.substr(0, ChatLog::kMaxChatText);
  // A negative sender has no slot, so its line passes whatever the recipient and is returned below
  // without a prefix or a country.
  if (sender >= 0 && recipient != own) return std::nullopt;
  ChatSlots* slots = GetChatSlots();
  const ChatPlayer player = sender >= 0 && sender < ChatSlots::kSlotCount && slots ? slots->Get(sender) : ChatPlayer{};
  if (sender < 0 || player.name.empty()) return std::string(text);
  country = player.country;
  // A string, never a fixed buffer: a long name and scope text cut nothing of the chat.
  return FormatCheckedArgs("%s (%s):", {player.name.c_str(), ChatScopeText(chat.Record().scope)}) + std::string(text);
}

}  // namespace

ChatLine::ChatLine(int32_t country, std::string line) : text(std::move(line)) {
  if (country != 0) {
    flag = std::make_unique<Drawable>(Country::GetFlagFile(static_cast<uint32_t>(country)).c_str());
    flag->SetFrameCount(25);
    flag->SetFrame(0);
    flag->ticksPerFrame = 10;
    flag->SetImagePalette(GetPalette("flag palette.bmp"));
  }
  expiry = std::make_unique<UiTimer>(kLifeUnits, nullptr);
}

ChatLine::~ChatLine() = default;

ChatLog::ChatLog() {
  // Record extra 0: the draw list also hands it the animation tick, which ages the lines.
  if (AnimationList) AnimationList->Insert(this, kDrawPriority, 0);
}

ChatLog::~ChatLog() {
  if (AnimationList) AnimationList->RemoveValue(this);
}

int ChatLog::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  if (event->GetType() == APPMSG_CHATSTRING) {
    const auto* chat = dynamic_cast<const ChatStringEvent*>(event);
    if (!chat) return kNotHandled;
    int32_t country = 0;
    std::optional<std::string> line = DisplayLine(*chat, country);
    if (!line) return kNotHandled;
    lines.push_back(std::make_unique<ChatLine>(country, *line));
    // The log entry takes the string by move, so this has to follow the push_back above, which
    // copies it.
    if (TheMessageLogWindow) TheMessageLogWindow->Add(std::make_unique<MessageLogEntry>(std::move(*line)), -1);
    return kNotHandled;
  }
  if (event->GetType() == CKQEVT_TICK_ANIMATIONS) {
    for (auto& line : lines) {
      if (line->flag) line->flag->HandleEvent(event);
      line->expiry->HandleEvent(event);
    }
    // Lines go only after all of them have had the tick, since erasing inside the loop would
    // invalidate its iterators.
    if (std::erase_if(lines, [](const std::unique_ptr<ChatLine>& line) { return line->expiry->IsExpired() != 0; }))
      MarkChanged();
  }
  return kNotHandled;
}

int ChatLog::Draw(uint32_t pass) {
  Font* font = GetFont(kLineFont);
  CImage* buffer = Display::backBuffer;
  if (!font || !buffer || lines.empty()) return 0;
  const int32_t p = TheLocalPlayer && TheLocalPlayer->IsMapPanelActive() ? kMapPanelLeft : 0;
  int32_t y = 2 * font->cellHeight + 30;
  for (auto& line : lines) {
    int32_t f = 0;
    if (line->flag) {
      f = line->flag->GetWidth() + 2;
      line->flag->SetPosition(p, y + 2);
      line->flag->Draw(pass);
    }
    const int32_t room = GetScreenWidth() - p - f;
    for (const std::string& row : WrapLogText(line->text.c_str(), room, [font](const std::string& s) {
           return static_cast<int32_t>(font->GetTextWidth(s.c_str()));
         })) {
      font->DrawText(row.c_str(), p + f, y, buffer, RgbTo16(255, 255, 255));
      y += font->cellHeight;
    }
  }
  return 0;
}
