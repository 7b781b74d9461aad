#include "ui/ContextMenu.h"

#include <algorithm>

#include "core/Identity.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Input.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "ui/GameScreen.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr const char* kMenuFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr int32_t kMenuWidth = 200;
constexpr int32_t kMenuHeight = 200;
constexpr int32_t kFramePadX = 20, kFramePadY = 24;
constexpr int32_t kOffScreen = -10000;

uint16_t MenuBlue() { return RgbTo16(208, 232, 248); }

}  // namespace

ContextMenuItem::ContextMenuItem(uint32_t command, const char* text, uint8_t isEnabled, uint32_t itemParameter)
    : SelectableTextLabel(GetFont(kMenuFont), text, kMaxTextWidth, static_cast<int32_t>(command), kNullId),
      parameter(itemParameter) {
  enabled = isEnabled != 0;
  colour = RgbTo16(255, 255, 255);
  highlightColour = MenuBlue();
  textWidth = font ? font->GetTextWidth(shownText) : 0;
}

MenuSeparator::MenuSeparator(ContextMenu* owner) : menu(owner) { colour = MenuBlue(); }

// The width is read at drawing time because Open settles it only after the separators have been
// added.
int MenuSeparator::Draw(uint32_t /*arg*/) {
  DrawMidLineTo(menu ? menu->width : 0);
  return 0;
}

ContextMenuFrame::~ContextMenuFrame() {
  // Clears the link only if the menu still points here, so a frame already replaced cannot wipe
  // out its successor.
  if (menu && menu->frame == this) menu->frame = nullptr;
}

int ContextMenuFrame::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_MOUSELBUP) return kNotHandled;
  return Dialog::HandleEvent(event);
}

ContextMenu::ContextMenu() : WidgetList(kMenuWidth, kMenuHeight, 0, 0) {}

ContextMenu::~ContextMenu() {
  if (ContextMenuFrame* gone = frame) {
    // Both links are cut before the delete, so the frame's destructor finds no menu to write to.
    frame = nullptr;
    gone->menu = nullptr;
    if (TheGameScreen) TheGameScreen->RemoveWindow(gone);
    delete gone;
  }
}

void ContextMenu::AddItem(uint32_t command, const char* text, bool isEnabled, uint32_t parameter) {
  AddTail(new ContextMenuItem(command, text, isEnabled ? 1 : 0, parameter));
}

void ContextMenu::AddSeparator() { AddTail(new MenuSeparator(this)); }

void ContextMenu::Open() {
  int32_t total = 0, widest = 0;
  for (Node* n = head; n; n = n->next) {
    total += n->value->GetHeight();
    widest = std::max(widest, n->value->GetWidth());
  }
  // The height is capped, the width is not: entries of 120 and 180 give a width of 180 before the
  // frame's padding.
  height = std::min(total, kMaxHeight);
  width = widest;
  // Opening again drops the old frame, since the size may have changed.
  if (frame) {
    frame->menu = nullptr;
    if (TheGameScreen) TheGameScreen->RemoveWindow(frame);
    delete frame;
  }
  frame = new ContextMenuFrame(this);
  frame->Init(nullptr, width + kFramePadX, height + kFramePadY, kFrameKind8, 255, false);
  const Point mouse = GetMousePosition();
  frame->x = mouse.x - kPointerX;
  frame->y = mouse.y - kPointerY;
  if (TheGameScreen) TheGameScreen->AddWindow(frame);
  SetDestination(frame->background);
  frame->ClampToScreen();
  // The entries stand in the frame from the first frame drawn on.
  RenderEntries();
}

int ContextMenu::HandleEvent(CKQEvent* event) {
  if (!frame) return kCloseMe;
  if (event && event->GetType() == CKQEVT_CLOSEALLWINDOWS) return kCloseMe;
  const Point mouse = GetMousePosition();
  // Leaving the frame with the pointer closes the menu at the next event, before the list sees
  // that event.
  if (!frame->HitTest(mouse.x, mouse.y)) return kCloseMe;
  if (const int result = WidgetList::HandleEvent(event)) return result;
  return event && event->GetType() == CKQEVT_MOUSELBUP ? kConsumed : kNotHandled;
}

void ContextMenu::RenderEntries() {
  if (!frame) return;
  // The list starts showing its first entry once it has seen an event; a menu just opened
  // has seen none.
  if (!firstVisible) firstVisible = head;
  // The list draws into the frame's own image, so it needs positions relative to the frame.
  // Afterwards it goes back to screen coordinates, to match the mouse position.
  SetPosition(kListX, kListY);
  WidgetList::Draw(0);
  SetPosition(frame->x + kListX, frame->y + kListY);
}

int ContextMenu::Draw(uint32_t /*arg*/) {
  if (!frame) return 0;
  RenderEntries();
  if (frame->background && backBuffer) frame->background->BlitAt(frame->x, frame->y, backBuffer);
  return 0;
}

void ContextMenu::SelectItem(Widget* item) {
  WidgetList::SelectItem(item);
  OnItemChosen(item);
}

void ContextMenu::OnItemChosen(Widget* item) {
  auto* entry = dynamic_cast<ContextMenuItem*>(item);
  if (!entry || !entry->enabled) return;
  if (TheLocalPlayer) TheLocalPlayer->ExecuteMenuCommand(entry->GetCommand(), entry->parameter);
  // The pointer now lies outside the frame: the next event closes the menu.
  if (frame) {
    frame->x = kOffScreen;
    frame->y = kOffScreen;
  }
}
