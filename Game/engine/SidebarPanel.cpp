#include "engine/SidebarPanel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/DataPath.h"
#include "engine/Button.h"
#include "engine/Palette.h"
#include "platform/PathResolver.h"

namespace {

inline constexpr const char* kPanelImage = "gfx\\interface\\middle.bmp";
inline constexpr const char* kUnknownPicture = "gfx\\interface\\pics\\unknown.bmp";
inline constexpr const char* kPicturePalette = "leader_minister_palette.bmp";
inline constexpr char kForwardKey = '.';
inline constexpr char kBackKey = ',';
// Commands the panels keep to themselves.
inline constexpr int32_t kFirstPanelCommand = 57;
inline constexpr int32_t kLastPanelCommand = 62;
inline constexpr int32_t kSymbolFrames = 7;
inline constexpr int32_t kRatingFrames = 5;
inline constexpr int32_t kDotGap = 2;

}  // namespace

SidebarPanel::SidebarPanel() : Drawable(kPanelImage) {
  forwardButton = std::make_unique<Button>("gfx\\interface\\forward.bmp", 0, kForwardKey);
  forwardButton->solid = true;
  backButton = std::make_unique<Button>("gfx\\interface\\back.bmp", 0, kBackKey);
  backButton->solid = true;
  listHeader = std::make_unique<Drawable>("gfx\\interface\\bg_listheader.bmp");
  sidebarBackground = std::make_unique<Drawable>("gfx\\interface\\sidebar_bg.bmp");
  bar = std::make_unique<Drawable>("gfx\\interface\\balk.bmp");
  symbols = std::make_unique<Drawable>("gfx\\interface\\symbols.bmp");
  symbols->SetFrameCount(kSymbolFrames);
  ratingDots = std::make_unique<Drawable>("gfx\\interface\\prickar.bmp");
  ratingDots->SetFrameCount(kRatingFrames);
}

SidebarPanel::~SidebarPanel() = default;

int SidebarPanel::Draw(uint32_t arg) {
  sidebarBackground->SetPosition(0, 96);
  sidebarBackground->Draw(arg);
  return 0;
}

int SidebarPanel::HandleNavigation(CKQEvent* event) {
  if (IsNavigationBlocked()) return kNotHandled;
  int result = forwardButton->HandleEvent(event);
  if (result == kNotHandled) result = backButton->HandleEvent(event);
  if (forwardButton->clicked)
    ShowNext();
  else if (backButton->clicked)
    ShowPrevious();
  return result;
}

// The buttons keep to the panel's own edges; only the row comes from the caller.
void SidebarPanel::DrawNavigation(int32_t /*px*/, int32_t py) {
  forwardButton->SetPosition(x + 240, py);
  backButton->SetPosition(x + 4, py);
  forwardButton->Draw(0);
  backButton->Draw(0);
}

int SidebarPanel::OnCommand(int32_t commandId) {
  if (commandId >= kFirstPanelCommand && commandId <= kLastPanelCommand) return 0;
  return PassCommand(commandId);
}

int32_t SidebarPanel::DrawSymbol(int32_t px, int32_t py, int32_t index) {
  symbols->SetPosition(px, py);
  symbols->SetFrame(std::clamp(index, 0, kSymbolFrames - 1));
  symbols->Draw(0);
  return symbols->GetWidth();
}

void SidebarPanel::DrawRating(int32_t px, int32_t py, float value, float maximum, bool centred, int32_t slot) {
  if (maximum < 1.0f) maximum = 1.0f;
  // Clamped before the conversion so that huge or broken values stay defined.
  float steps = 4.999f * value / maximum;
  if (!(steps < static_cast<float>(kRatingFrames))) steps = static_cast<float>(kRatingFrames);
  if (steps < 0.0f) steps = 0.0f;
  const int32_t n = std::clamp(1 + static_cast<int32_t>(steps), 1, kRatingFrames);
  const int32_t step = ratingDots->GetWidth() + kDotGap;
  int32_t at = px;
  if (centred) at -= n * step / 2 - 2;
  ratingDots->SetFrame(n - 1);
  for (int32_t i = 0; i < n; ++i, at += step) {
    ratingDots->SetPosition(at, py);
    ratingDots->Draw(0);
  }
  if (slot >= 0 && slot < kRatingSlots) lastRatings[slot] = n;
}

void MakePicture(std::unique_ptr<Button>& slot, const char* name) {
  slot.reset();
  std::string path = kUnknownPicture;
  if (name && *name) {
    if (auto found = FindDataPath(name)) path = *found;
  }
  slot = std::make_unique<Button>(path.c_str(), 0, static_cast<char>(-1));
  slot->SetFrameCount(1);
  slot->SetImagePalette(GetPalette(kPicturePalette));
}
