#include "ui/economy/AbandonDoctrineDialog.h"

#include <string>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "data/Technology.h"
#include "engine/CImage.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/WindowHost.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kFrameKind = 16;
constexpr int32_t kHeight = 64;

// The button placed on the background at its quarter mark, drawn there, then moved to the
// screen so that its hit test works.
void Place(GenericButton& button, double mark, int32_t w, int32_t h, int32_t dx, int32_t dy) {
  // Centres the button on the mark: with a width of 400, a mark of 0.25 and a button 100 wide, its
  // left edge is at 100 - 50 = 50.
  const auto bx = static_cast<int32_t>(w * mark - button.GetWidth() / 2.0);
  const int32_t by = h - button.GetHeight() - 8;
  button.SetPosition(bx, by);
  button.Draw(0);
  button.SetPosition(bx + dx, by + dy);
}

}  // namespace

AbandonDoctrineDialog::AbandonDoctrineDialog(TechApplication* doctrine) : technology(doctrine) {
  Font* font = GetFont(kFont);
  const std::string question =
      FormatCheckedArgs(GetText("ABONDON_DOCTRINE_Q2"), {technology ? technology->GetName() : ""});
  // Measured before Init because the dialog's width depends on it. Without a font the text counts
  // as 0 wide.
  const int32_t textWidth = font ? font->GetTextWidth(question.c_str()) : 0;
  Init(nullptr, WidthFor(textWidth), kHeight, kFrameKind, 0, false);
  if (font && background) font->DrawTextCenteredShadowed(question.c_str(), width / 2, 16, background, 0xFFFF);
  confirmButton = std::make_unique<GenericButton>(GetText("ABONDON_OK"), font, 0);
  cancelButton = std::make_unique<GenericButton>(GetText("ABONDON_CANCEL"), font, 0);
  // Needs the background that Init sets up, so the buttons come after it.
  confirmButton->SetTarget(background);
  cancelButton->SetTarget(background);
  if (WindowHost* host = GetWindowHost()) host->AddWindowFirst(this);
}

AbandonDoctrineDialog::~AbandonDoctrineDialog() = default;

int AbandonDoctrineDialog::Draw(uint32_t arg) {
  Place(*confirmButton, 0.25, width, height, x, y);
  Place(*cancelButton, 0.75, width, height, x, y);
  return Dialog::Draw(arg);
}

int AbandonDoctrineDialog::HandleEvent(CKQEvent* event) {
  confirmButton->HandleEvent(event);
  if (confirmButton->clicked) {
    if (technology && TheLocalPlayer) technology->PostRemoveTech(LocalPlayerCountry());
    return kCloseMe;
  }
  cancelButton->HandleEvent(event);
  if (cancelButton->clicked) return kCloseMe;
  return Dialog::HandleEvent(event);
}
