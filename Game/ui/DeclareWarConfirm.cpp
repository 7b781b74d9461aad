#include "ui/DeclareWarConfirm.h"

#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/WidgetList.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kTextWidth = 288;
constexpr int32_t kExtraHeight = 120;
constexpr int32_t kButtonWidth = 64;
constexpr int32_t kReturnKey = 13;
constexpr int32_t kEscapeKey = 14;
constexpr uint16_t kWhite = 0xFFFF;
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kLineFont = "gfx\\fonts\\eurostilecond14bold.bmp";

void DrawCentred(const char* fontName, const char* key, int32_t atY, CImageBase* into) {
  if (Font* font = GetFont(fontName); font && into) font->DrawTextCenteredShadowed(GetText(key), kWidth / 2, atY, into, kWhite);
}

}  // namespace

DeclareWarConfirm::DeclareWarConfirm(const char* text, int32_t confirmKind, LocalPlayer* country)
    : kind(confirmKind), owner(country) {
  x = GetScreenWidth() / 2 - kWidth / 2;
  // The message is measured and drawn into the picture once.
  auto message = std::make_unique<WidgetList>(kTextWidth, GetScreenHeight(), 0, 0);
  message->AddWrappedText(text ? text : "", RgbTo16(255, 255, 255));
  const int32_t h = message->GetTotalHeight() + kExtraHeight;
  picture = std::make_unique<Dialog>(nullptr, kWidth, h, kFrameKind16);
  if (picture->background) {
    message->SetPosition(16, 50);
    message->SetDestination(picture->background);
    message->Draw(0);
  }
  message.reset();
  y = GetScreenHeight() / 2 - h / 2;
  DrawCentred(kTitleFont, "DWMLORD", 18, picture->background);
  DrawCentred(kLineFont, "DWAREYOUSURE1", h - 50, picture->background);
  DrawCentred(kLineFont, "DWAREYOUSURE2", h - 36, picture->background);
  auto make = [&](const char* key, int32_t hotkey, int32_t centre) {
    auto button = std::make_unique<GenericButton>(GetText(key), GetFont(kLineFont), kButtonWidth);
    button->hotkey = hotkey;
    button->SetPosition(centre - button->GetWidth() / 2, y + h - 30);
    return button;
  };
  ok = make("OK", kReturnKey, x + 240);
  cancel = make("CANCEL", kEscapeKey, x + 80);
}

DeclareWarConfirm::~DeclareWarConfirm() = default;

int DeclareWarConfirm::HandleEvent(CKQEvent* event) {
  const int okAnswer = ok->HandleEvent(event);
  if (ok->clicked) {
    // The order may replace this dialog: nothing of it is touched after the call.
    if (owner) owner->ExecuteConfirmation(kind);
    return kCloseMe;
  }
  // An event that OK has used is not offered to CANCEL.
  if (okAnswer != 0) return okAnswer;
  const int cancelAnswer = cancel->HandleEvent(event);
  return cancel->clicked ? kCloseMe : cancelAnswer;
}

int DeclareWarConfirm::Draw(uint32_t arg) {
  if (picture->background && Display::backBuffer) picture->background->BlitAt(x, y, Display::backBuffer);
  ok->Draw(arg);
  cancel->Draw(arg);
  return 0;
}
