// The player's interface layers over the map, each at its own depth in the draw list: the
// sidebar panel, the carried units, the status bar, the selection markers, the pause window
// and the tooltip box.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/CImage.h"
#include "engine/Dialog.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/PriorityList.h"
#include "engine/SidebarPanel.h"
#include "engine/TextRecord.h"
#include "engine/WidgetList.h"
#include "events/ConsoleSwitches.h"
#include "events/GameTimer.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "military/UnitMarker.h"
#include "military/UnitStack.h"
#include "ui/GameScreen.h"
#include "ui/InterfaceButton.h"
#include "ui/ListItems.h"
#include "ui/PauseWindow.h"
#include "ui/DeclareWarConfirm.h"
#include "ui/LocalPlayer.h"
#include "ui/TooltipSpacer.h"
#include "ui/TooltipText.h"
#include "world/Map.h"
#include "world/Province.h"
#include "world/UnitSprite.h"

namespace {

constexpr const char* kFont14 = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kFont14Bold = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kFont24Bold = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr int32_t kPhasePriorities[] = {2151, 501, 2202, 400, 2400, 9000};
constexpr uint32_t kUnitsLayer = 1u;
constexpr int32_t kUnitPanel = 5;
constexpr int32_t kPauseButton = 56;
constexpr int32_t kTooltipMaxWidth = 292, kTooltipMaxHeight = 590, kTooltipMargin = 23;
constexpr int32_t kTooltipSpacer = 4;
constexpr uint32_t kTooltipDelay = 50;
constexpr int32_t kSeaTerrain = 8, kRiverTerrain = 9;

// One of the country's six entries in the draw list.
class InterfaceLayer : public UIElement {
 public:
  InterfaceLayer(LocalPlayer* country, uint32_t layerPhase) : owner(country), phase(layerPhase) {}
  int Draw(uint32_t /*arg*/) override { return owner->DrawInterface(phase); }
  LocalPlayer* owner;
  uint32_t phase;
};

uint16_t White() { return RgbTo16(255, 255, 255); }
// A light red: it stands out by 4.5:1 from both skins' top bars and from the plate.
uint16_t Red() { return RgbTo16(255, 144, 144); }
uint16_t Green() { return RgbTo16(100, 255, 100); }
uint16_t Black() { return RgbTo16(0, 0, 0); }
// The date while the clock stands: a grey dark enough to read on the date's plate (at least
// 4.5:1), yet plainly not the running clock's black.
uint16_t StoppedDateGrey() { return RgbTo16(80, 80, 80); }

void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
  CImage* buffer = Display::backBuffer;
  if (!buffer) return;
  buffer->penColor = colour;
  buffer->DrawLine(x1, y1, x2, y2);
}

void DrawIcon(Drawable* icon, int32_t x, int32_t y) {
  if (!icon) return;
  icon->SetPosition(x, y);
  icon->Draw(0);
}

// A value of the status bar; the x after it.
int32_t DrawValue(Font* font, const std::string& text, int32_t x, uint16_t colour) {
  if (!font) return x;
  font->DrawTextShadowed(text.c_str(), x, 8, Display::backBuffer, colour);
  return x + font->GetTextWidth(text.c_str());
}

// The width of the text's widest line.
int32_t WidestLine(Font& font, const char* text) {
  int32_t widest = 0;
  std::string line;
  for (const char* c = text;; ++c) {
    if (*c == '\n' || *c == '\0') {
      widest = std::max(widest, font.GetTextWidth(line.c_str()));
      line.clear();
      if (*c == '\0') break;
    } else {
      line += *c;
    }
  }
  return widest;
}

}  // namespace

void LocalPlayer::CreateInterfaceLayers() {
  if (!AnimationList) return;
  for (uint32_t phase = 0; phase < std::size(kPhasePriorities); ++phase) {
    interfaceLayers.push_back(std::make_unique<InterfaceLayer>(this, phase));
    AnimationList->Insert(interfaceLayers.back().get(), kPhasePriorities[phase], phase);
  }
}

void LocalPlayer::DestroyInterfaceLayers() {
  if (AnimationList)
    for (auto* owned : {&interfaceLayers, &anchors})
      for (auto& element : *owned) AnimationList->RemoveValue(element.get());
  interfaceLayers.clear();
  anchors.clear();
  delete tooltipList;
  tooltipList = nullptr;
  delete tooltipBackground;
  tooltipBackground = nullptr;
}

int LocalPlayer::DrawInterface(uint32_t phase) {
  switch (phase) {
    case 1: DrawCarriedUnitsAndBox(); break;
    case 2: DrawStatusBar(); break;
    case 3: DrawSelectionMarkers(); break;
    case 4:
      if (pauseWindow) pauseWindow->Draw(4);
      break;
    case 5: DrawTooltipBox(); break;
    default:
      if (hoverPicture) hoverPicture->Draw(0);
      if (SidebarPanel* panel = panels[static_cast<size_t>(currentPanel)].get()) {
        panel->Draw(0);
        if (panel->HasNavigation()) panel->DrawNavigation(0, 640);
      }
      // The chat line and the chat log are not drawn here: the draw list draws them at their own
      // priorities (ChatWindow, ChatLog), above the panel.
      // The confirmation that blocks the map lies over the panel.
      if (confirmDialog) {
        TextLayer over;
        confirmDialog->Draw(0);
      }
      break;
  }
  return 0;
}

void LocalPlayer::DrawCarriedUnitsAndBox() {
  if (!TheMap || !(TheMap->GetDrawFlags() & kUnitsLayer)) return;
  // The units aboard a ship or carrier that the player is about to move: drawn as a stack of
  // their own, one pass per placement group.
  UnitStack carried;
  for (Unit* unit : Items(GetCountry()->units)) {
    if (!unit || !unit->GetCarrier()) continue;
    const bool taken = currentPanel == kUnitPanel ? unit->isSelected : !unit->movePath.IsEmpty();
    if (taken) carried.AddTail(unit);
  }
  if (IsMapPanelActive() && !carried.IsEmpty()) carried.DrawAll(false);
  carried.RemoveAll();
  if (IsLeftButtonDown() && IsDragSelecting()) {
    const Point mouse = GetMousePosition();
    const uint16_t white = White();
    Line(mouseDownX, mouseDownY, mouse.x, mouseDownY, white);
    Line(mouse.x, mouseDownY, mouse.x, mouse.y, white);
    Line(mouse.x, mouse.y, mouseDownX, mouse.y, white);
    Line(mouseDownX, mouse.y, mouseDownX, mouseDownY, white);
  }
}

namespace {

constexpr int32_t kDateX = 864, kDateY = 51;
constexpr int32_t kDateMargin = 2;

// The stretch of the date's rows around x that no shown button covers, a little inside it.
std::pair<int32_t, int32_t> FreeDateSpan(const InterfaceButtonSet* set, int32_t x, int32_t top,
                                         int32_t bottom) {
  int32_t left = 0, right = GetScreenWidth();
  if (set)
    for (const auto& b : set->buttons) {
      if (!b || b->hidden || b->x <= kParkedAt) continue;
      if (b->y >= bottom || b->y + b->GetHeight() <= top) continue;
      if (b->x + b->GetWidth() / 2 < x)
        left = std::max(left, b->x + b->GetWidth());
      else
        right = std::min(right, b->x);
    }
  return {left + kDateMargin, right - kDateMargin};
}

}  // namespace

void LocalPlayer::DrawStatusBar() {
  Font* font = GetFont(kFont14);
  Font* bold = GetFont(kFont14Bold);
  Font* large = GetFont(kFont24Bold);
  const int32_t width = GetScreenWidth(), height = GetScreenHeight();
  const Point mouse = GetMousePosition();
  if (ConsoleSwitches.showIds && bold) {
    PickProvinceAt(mouse.x, mouse.y);
    const std::string text = FormatCheckedArgs("PROV #%d", {static_cast<int>(hoverProvince)});
    bold->DrawTextRightShadowed(text.c_str(), width - 4, height - bold->cellHeight, Display::backBuffer, White());
  }
  if (ConsoleSwitches.showCoordinates && !TheInputState.shiftDown && bold && TheMap) {
    const MapPoint at = TheMap->ScreenToMap(mouse.x, mouse.y);
    const int32_t line = bold->cellHeight;
    const std::string screen = FormatCheckedArgs("ScrX:%d ScrY:%d", {static_cast<int>(mouse.x), static_cast<int>(mouse.y)});
    const std::string world = FormatCheckedArgs("Wx:%d Wy:%d", {static_cast<int>(at.x), static_cast<int>(at.y)});
    bold->DrawTextRightShadowed(screen.c_str(), width - 4, height - 2 * line, Display::backBuffer, White());
    bold->DrawTextRightShadowed(world.c_str(), width - 4, height - 3 * line, Display::backBuffer, White());
  }
  DrawPopupIcons();
  const PlayerSessionLink* session = GetPlayerSessionLink();
  const bool savePending = session && session->isSavePending && session->isSavePending();
  const uint32_t savesWritten = session && session->savesWritten ? session->savesWritten() : 0;
  if (const char* notice = saveNotices.Next(saveNotice != 0, savePending, savesWritten); notice && large)
    large->DrawTextCenteredShadowed(GetText(notice), (width - 256) / 2 + 256, 76, Display::backBuffer, White());
  saveNotice = 0;
  if (InterfaceButton* pause = buttons ? buttons->GetButton(kPauseButton) : nullptr) {
    pause->SetPosition(784, 48);
    pause->Draw(0);
  }
  if (bold) {
    // Centred at 864 between the pause button and the menu button, never under either: moved
    // aside where it would touch one, in short month names where the long ones do not fit.
    const auto [left, right] = FreeDateSpan(buttons, kDateX, kDateY, kDateY + bold->cellHeight);
    std::string date = FormatDateTime(GetGameDate());
    if (bold->GetTextWidth(date.c_str()) > right - left) date = FormatDateTimeShort(GetGameDate());
    const int32_t half = bold->GetTextWidth(date.c_str()) / 2;
    const int32_t x = std::max(left + half, std::min(kDateX, right - half));
    const bool running = TheGameTimer && TheGameTimer->IsRunning();
    bold->DrawTextCentered(date.c_str(), x, kDateY, Display::backBuffer, running ? Black() : StoppedDateGrey());
  }
  if (!font) return;
  const auto pick = [](bool green) { return green ? Green() : Red(); };
  const auto stock = [&](int32_t icon, int32_t iconX, int32_t kind) {
    DrawIcon(resourceIcons[static_cast<size_t>(icon)].get(), iconX, 4);
    DrawValue(font, FormatThousands(static_cast<int32_t>(GetCountry()->GetStockpile(kind))), iconX + 22,
              pick(GetCountry()->GetResourceExpense(kind) <= GetCountry()->GetResourceIncome(kind)));
  };
  stock(5, 200, 1);
  stock(1, 272, 2);
  stock(2, 344, 3);
  stock(0, 416, 0);
  stock(7, 488, 5);
  stock(3, 560, 4);
  DrawIcon(resourceIcons[4].get(), 632, 4);
  DrawValue(font, FormatThousands(static_cast<int32_t>(std::lround(GetCountry()->manpower))), 654,
            pick(GetCountry()->reinforcement_manpower_need <= GetCountry()->manpower));
  DrawIcon(nukeIcon.get(), 704, 4);
  DrawValue(font, std::to_string(GetCountry()->nuke), 728, White());
  DrawIcon(resourceIcons[8].get(), 752, 4);
  DrawValue(font, FormatCheckedArgs("%.2f\\%%", {static_cast<double>(GetCountry()->dissent)}), 774,
            pick(GetCountry()->GetDailyDissentChange() <= 0.0f));
  DrawIcon(resourceIcons[9].get(), 824, 4);
  DrawValue(font, FormatCheckedArgs("%d/%d", {static_cast<int>(GetCountry()->tc_used), static_cast<int>(GetCountry()->tc)}), 846,
            pick(GetCountry()->tc_used <= GetCountry()->tc));
  DrawIcon(resourceIcons[6].get(), 908, 4);
  const int32_t freeTc = GetCountry()->tc - GetCountry()->tc_used;
  const int32_t end = DrawValue(font, std::to_string(freeTc), 930, pick(freeTc <= 0));
  DrawValue(font, FormatCheckedArgs("/%d/%d", {static_cast<int>(GetCountry()->tc_used), static_cast<int>(GetCountry()->tc)}), end + 22,
            pick(!(GetCountry()->tc > GetCountry()->tc_used)));
  if (IsMapPanelActive()) {
    DrawIcon(blackStripe.get(), 248, 68);
    DrawIcon(minimapOverlay.get(), 8, 664);
  }
}

void LocalPlayer::DrawSelectionMarkers() {
  if (!selectedUnits || selectedUnits->IsEmpty()) return;
  const bool counters = TheUserSettings && TheUserSettings->counters;
  for (Unit* unit : Items<Unit*>(*selectedUnits)) {
    if (!unit) continue;
    Province* p = unit->GetProvince();
    if (counters) {
      if (selectCounter && unit->HasPictures()) {
        const Point at = unit->GetPictures().counterStrip.GetPosition();
        selectCounter->SetPosition(at.x, at.y);
        selectCounter->hidden = false;
        selectCounter->Draw(0);
      }
      continue;
    }
    if (!p || !TheMap) continue;
    Drawable* marker = nullptr;
    MapPoint where{};
    if (!unit->IsNaval()) {
      marker = selectMarkers[1].get();
      if (const UnitSprite* figure = unit->GetFigure()) where = {figure->GetPosition().x, figure->GetPosition().y};
    } else if (p->terrain == kSeaTerrain || p->terrain == kRiverTerrain) {
      marker = selectMarkers[0].get();
      if (const UnitSprite* figure = unit->GetFigure()) where = {figure->GetPosition().x, figure->GetPosition().y};
    } else {
      marker = selectMarkers[2].get();
      where = {p->port_point.x, p->port_point.y};
    }
    MapPoint screen{};
    if (!marker || !TheMap->MapToScreen(where.x, where.y, &screen)) continue;
    marker->SetPosition(screen.x, screen.y);
    marker->Draw(3);
  }
}

void LocalPlayer::PrepareTooltipFrame(int32_t w, int32_t h) {
  const int32_t frameW = 8 * (w / 8) + 1, frameH = 8 * (h / 8) + 1;
  if (tooltipBackground && tooltipFrameWidth == frameW && tooltipFrameHeight == frameH) return;
  delete tooltipBackground;
  const Point origin{0, 0};
  tooltipBackground = new Dialog(&origin, frameW, frameH, kFrameKindTooltip);
  tooltipFrameWidth = frameW;
  tooltipFrameHeight = frameH;
}

bool LocalPlayer::IsDelayedTooltipDue() const {
  return delayedTooltipText[0] != '\0' && GetTimerTick() - TheInputState.lastMoveTick > kTooltipDelay;
}

void LocalPlayer::LayoutTooltipBox(TooltipBox& box) {
  box = TooltipBox{};
  Font* font = GetFont(kFont14);
  if (!font) return;
  const bool delayedDue = IsDelayedTooltipDue();
  if (!tooltipList) {
    tooltipList = new WidgetList(kTooltipMaxWidth - 20, GetScreenHeight() - 10, 4, 0);
    tooltipList->shadowed = false;
  }
  if (tooltipText[0] == '\0' && !delayedDue) return;
  int32_t width = std::min(WidestLine(*font, tooltipText) + kTooltipMargin, kTooltipMaxWidth);
  if (delayedDue) width = std::min(std::max(width, WidestLine(*font, delayedTooltipText) + kTooltipMargin), kTooltipMaxWidth);
  // Refilled only when what it shows changes: a long text wraps into hundreds of lines.
  std::string texts = std::to_string(width);
  texts.append(1, '\0').append(tooltipText).append(1, '\0');
  if (delayedDue) texts.append(delayedTooltipText);
  if (texts != tooltipListTexts) {
    tooltipListTexts = std::move(texts);
    for (Widget* item : Items<Widget*>(*tooltipList)) delete item;
    tooltipList->RemoveAll();
    // 10 pixels of margin at either side.
    tooltipList->width = width - 20;
    tooltipList->font = font;
    const uint16_t black = Black();
    if (tooltipText[0] != '\0') tooltipList->AddWrappedText(tooltipText, black);
    if (delayedDue) {
      if (tooltipText[0] != '\0') tooltipList->AddTail(new TooltipSpacer(kTooltipSpacer, width - kTooltipMargin, black));
      tooltipList->AddWrappedText(delayedTooltipText, black);
    }
    tooltipList->ScrollToTop();
  }
  const Point mouse = GetMousePosition();
  box.width = width;
  box.height = std::min(tooltipList->GetTotalHeight() + 14, kTooltipMaxHeight);
  box.x = std::min(mouse.x + 32, GetScreenWidth() - 8 - box.width);
  box.y = std::min(mouse.y + 32, GetScreenHeight() - 8 - box.height);
  box.x &= ~1;
  box.shown = true;
}

void LocalPlayer::DrawTooltipBox() {
  // The open menu (a window of the game screen) lies under the pointer; a tooltip would hide
  // its entries and name what lies under it.
  if (contextMenu) return;
  TooltipBox box;
  LayoutTooltipBox(box);
  CImage* buffer = Display::backBuffer;
  if (!box.shown || !buffer || !tooltipList) return;
  PrepareTooltipFrame(box.width, box.height);
  if (tooltipBackground && tooltipBackground->background)
    tooltipBackground->background->BlitAt(box.x, box.y, buffer);
  // Only the whole lines that fit inside the frame's margins.
  const int32_t room = (tooltipBackground ? tooltipBackground->height : box.height) - 10;
  int32_t fit = 0;
  for (Widget* item : Items<Widget*>(*tooltipList)) {
    if (fit + item->GetHeight() > room) break;
    fit += item->GetHeight();
  }
  tooltipList->height = fit;
  tooltipList->SetDestination(buffer);
  tooltipList->SetPosition(box.x + 10, box.y + 5);
  tooltipList->Draw(0);
  if (tooltipPictureCountry != 0 && tooltipPicture) DrawIcon(tooltipPicture.get(), box.x + box.width - 40, box.y + 5);
}
