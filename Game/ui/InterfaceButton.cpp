#include "ui/InterfaceButton.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextDatabase.h"
#include "core/TextHelpers.h"
#include "engine/Font.h"
#include "engine/PriorityList.h"
#include "engine/UIEventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventTypes.h"
#include "events/SessionState.h"
#include "ui/GameScreen.h"
#include "ui/TutorialPlayer.h"

namespace {

constexpr const char* kButtonArea = "gfx\\interface\\button area\\";
constexpr const char* kBuildings = "gfx\\interface\\piw\\buildings\\";
constexpr const char* kLabelFont = "gfx\\fonts\\eurostilecond14.bmp";
// A hold button tells its listener once more for every 7 frames held.
constexpr int32_t kHoldFramesPerRepeat = 7;

// Ids 9 and 10 have no name.
constexpr const char* kButtonNames[kInterfaceButtonCount] = {
    "BUTTON_LOCATE_ARMIES", "BUTTON_LOCATE_NAVIES", "BUTTON_VIEW_TECH", "BUTTON_VIEW_PROD",
    "BUTTON_VIEW_DIP", "BUTTON_ZOOM_IN", "BUTTON_ZOOM_OUT", "BUTTON_SHOW_ALL",
    "BUTTON_SHOW_OWN", nullptr, nullptr, "BUTTON_SPLIT_ARMY",
    "BUTTON_CREATE_DETACHMENT", "BUTTON_CREATE_UNIT", "BUTTON_REORGANISE_ARMY", "BUTTON_DISBAND_ARMY",
    "BUTTON_UNLOAD_ARMY", "BUTTON_BUILD_ARMY", "BUTTON_BUILD_NAVY", "BUTTON_DECLARE_WAR",
    "BUTTON_OFFER_PEACE", "BUTTON_SAVE_GAME", "BUTTON_LOAD_GAME", "BUTTON_GAME_SETTING",
    "BUTTON_EXIT_HALVANE", "BUTTON_VIEW_STATISTICS", "BUTTON_VIEW_PROVINCES", "BUTTON_VIEW_ARMY",
    "BUTTON_VIEW_NAVY", "BUTTON_VIEW_AIR", "BUTTON_VIEW_COMBAT", "BUTTON_VIEW_FORCEPOOL",
    "BUTTON_MAPMODE_WEATHER", "BUTTON_MAPMODE_POLITICAL", "BUTTON_MAPMODE_NORMAL", "BUTTON_MAPMODE_D",
    "BUTTON_MAPMODE_E", "BUTTON_MAPMODE_F", "BUTTON_MAPMODE_G", "BUTTON_MAPMODE_H",
    "BUTTON_MAPMODE_I", "BUTTON_MAPMODE_J", "BUTTON_MAPMODE_K", "BUTTON_MAPMODE_L",
    "BUTTON_VP", "BUTTON_CANCEL_CONSTRUCTION", "BUTTON_QUICK_SAVE", "BUTTON_QUICK_LOAD",
    "BUTTON_SELECT_ALL", "BUTTON_REORGANISE", "BUTTON_VIEW_PROVINCE", "BUTTON_ENTER_PROVINCE",
    "BUTTON_VIEW_COUNTRY", "BUTTON_SEND_DIPLOMAT", "BUTTON_VIEW_PORT", "BUTTON_VIEW_EYR_PAGE",
    "BUTTON_PAUSE", "BUTTON_EDITOR_CITY", "BUTTON_EDITOR_PORT", "BUTTON_EDITOR_UNIT",
    "BUTTON_EDITOR_MANUFACTORY", "BUTTON_EDITOR_FORT", "BUTTON_EDITOR_AA", "BUTTON_VIEW_INT",
    "BUTTON_SHOW_ARROWS",
};

bool IsSlot(int32_t id) { return id >= 0 && id < kInterfaceButtonCount; }

std::string FormatWithValue(const char* format, int32_t value) {
  // A text counts as a format just when it passes the check for one integer; otherwise it is
  // returned as it stands, so a stray percent sign in a tooltip does no harm.
  return IsFormatFor(format, FormatArgKind::Int) ? FormatChecked(format, static_cast<long>(value)) : std::string(format);
}

TutorialPlayer* Tutorial() { return GetTutorialPlayer(); }

}  // namespace

// The id is the position in kButtonNames, so the order of that table must not change:
// BUTTON_ZOOM_IN is 5. Letter case is ignored, and -1, which is no slot, stands for an unknown
// name.
int32_t FindInterfaceButtonId(const char* name) {
  if (!name) return -1;
  for (int32_t id = 0; id < kInterfaceButtonCount; ++id)
    if (kButtonNames[id] && CompareNoCase(kButtonNames[id], name) == 0) return id;
  return -1;
}

int32_t ShortcutKeyCode(const char* word) {
  struct Named {
    const char* word;
    int32_t code;
  };
  static constexpr Named kNamed[] = {
      {"enter", 13}, {"esc", 14},  {"del", 7},   {"f1", 255}, {"f2", 354}, {"f3", 353}, {"f4", 352},
      {"f5", 351},   {"f6", 350},  {"f7", 349},  {"f8", 348}, {"f9", 347}, {"f10", 346},
  };
  if (!word) return 0;
  for (const Named& n : kNamed)
    if (CompareNoCase(n.word, word) == 0) return n.code;
  // A word that is not in the table counts by its first character, case kept: \"a\" gives 97 and
  // \"A\" gives 65. An empty word gives 0, and a character above 127 comes out negative.
  return static_cast<signed char>(word[0]);
}

// --- InterfaceButton -------------------------------------------------------------

InterfaceButton::InterfaceButton(InterfaceButtonSet* owner) : set(owner) {
  // The buttons stay down until their command or group lets them up.
  momentary = false;
  // An empty label to start with, so that there is something to place before a script names a
  // picture.
  label = std::make_unique<Drawable>(0, 0, kMemoryInterface);
  if (TheGameScreen) TheGameScreen->AddInterfaceButton(this);
  Park();
}

InterfaceButton::~InterfaceButton() {
  if (set) set->Forget(this);
  if (AnimationList) AnimationList->RemoveValue(this);
  if (TheGameScreen) TheGameScreen->RemoveInterfaceButton(this);
}

void InterfaceButton::SetLabel(const char* name) {
  label = std::make_unique<Drawable>((std::string(kButtonArea) + name).c_str());
  // The new label has no place yet; setting the button's own position again centres it.
  SetPosition(x, y);
}

void TextButton::SetLabel(const char* name) {
  Font* font = GetFont(kLabelFont);
  const char* text = GetText(name);
  const int32_t w = font ? font->GetTextWidth(text) : 0;
  // The picture is at least 1 wide, even for an empty text or without a font.
  label = std::make_unique<Drawable>(std::max(w, 1), font ? font->cellHeight : 1, kMemoryKeyed);
  // Filled with the colour key first, so that just the letters show over the button.
  if (label->image) label->image->Fill(static_cast<uint16_t>(Display::colorKey));
  if (font && label->image) font->DrawText(text, 0, 0, label->image, RgbTo16(255, 255, 255));
  SetPosition(x, y);
}

int InterfaceButton::Read(ScriptReader& reader) {
  // Reads one button block field by field. The caller takes 0 as a complete block and reports
  // anything else as cut off by the end of the file.
  const int32_t read = reader.ReadBlock(CutBlock::Fail, [&]() -> int32_t {
    const Token& v = reader.value;
    switch (reader.key.id) {
      case KW_bitmap: SetLabel(v.text); break;
      case KW_background: {
        const std::string path = std::string(BackgroundFromBuildings() ? kBuildings : kButtonArea) + v.text;
        ReplaceImage(path.c_str());
        // The lit kind shows its looks as shades of the first frame.
        SetFrameCount(4);
        ShowNormal();
        // The new background may have another size, so the label has to be centred again.
        SetPosition(x, y);
        break;
      }
      case KW_shortcut:
        shortcut = ShortcutKeyCode(v.text);
        hotkey = shortcut;
        break;
      case KW_upper: CopyString(v.text[0] ? GetText(v.text) : "", tooltipFormat); break;
      case KW_lower: CopyString(v.text[0] ? GetText(v.text) : "", delayedTooltipFormat); break;
      case KW_up: {
        if (v.id != TOK_OPEN_BRACE) reader.ReportParseError("No Left Curly");
        ScriptFile* file = reader.file;
        for (;;) {
          // Looks ahead before taking a token, so the end of the file is seen inside the list and
          // ends the block with -1.
          const uint32_t next = file->Peek().id;
          if (next == TOK_END) return -1;
          file->Next();
          if (next == TOK_CLOSE_BRACE) break;
          if (next == TOK_COMMA) continue;
          // An unknown name adds -1, which ReleaseButton ignores, but the list is then no longer
          // empty and OnClick keeps the button down. A list of BUTTON_ZOOM_IN, BUTTON_ZOOM_OUT
          // gives 5 and 6.
          releases.push_back(FindInterfaceButtonId(file->current.text));
        }
        break;
      }
      case KW_shadow:
        if (v.id == KW_yes) shadow = 1;
        else if (v.id != KW_no) reader.ReportParseError("Illegal Argument");
        break;
      case KW_id: id = FindInterfaceButtonId(v.text); break;
      default: reader.ReportParseError("InterfaceButton : Unexpected Field");
    }
    return kReadOn;
  });
  return read;
}

int InterfaceButton::Draw(uint32_t arg) {
  Button::Draw(arg);
  if (label) label->Draw(arg);
  // Drawn last, so the shadow lies over both the button and its label.
  if (disabled && shadow && set && set->shadowPicture) set->shadowPicture->MoveToAndDraw(x, y);
  return 0;
}

void InterfaceButton::SetPosition(int32_t px, int32_t py) {
  Button::SetPosition(px, py);
  // The label sits in the middle of the button.
  if (label) label->SetPosition(px + (GetWidth() - label->GetWidth()) / 2, py + (GetHeight() - label->GetHeight()) / 2);
}

void InterfaceButton::SetHomePosition(int32_t px, int32_t py) {
  homeX = px;
  homeY = py;
  SetPosition(px, py);
}

void InterfaceButton::OnClick() {
  if (listener) listener->OnInterfaceButton(id);
  if (TutorialPlayer* tutorial = Tutorial()) tutorial->lastPressedButton = id;
  if (releases.empty()) {
    Release();
    return;
  }
  for (int32_t other : releases)
    if (other != id) set->ReleaseButton(other);
  Press();
}

void InterfaceButton::SwitchOff() {
  // The constructor clears momentary, so a button that still has it cleared keeps its down state
  // while switched off.
  if (momentary) Release();
  ShowDisabled();
  disabled = true;
}

void InterfaceButton::Update() {
  if (TutorialPlayer* tutorial = Tutorial(); tutorial && tutorial->IsButtonSwitchedOff(id)) {
    SwitchOff();
  } else if (disabled) {
    ShowNormal();
    disabled = false;
  }
}

void InterfaceButton::SetTooltipTexts(const char* upper, const char* lower) {
  CopyString(upper ? upper : "", tooltipFormat);
  CopyString(lower ? lower : "", delayedTooltipFormat);
}

std::string InterfaceButton::GetTooltip() const { return FormatWithValue(tooltipFormat, value); }
std::string InterfaceButton::GetDelayedTooltip() const { return FormatWithValue(delayedTooltipFormat, value); }

LitButton::LitButton(InterfaceButtonSet* owner) : InterfaceButton(owner) {
  // One frame in place of the four that Read sets for a background; the looks are shades of it.
  SetFrameCount(1);
  ShowNormal();
}

int HoldButton::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_TIMER_TICK_LOOP) {
    if (!IsDown()) {
      holdCounter = 0;
    } else if (disabled) {
      Release();
      holdCounter = 0;
    } else {
      ++holdCounter;
      // The calls per tick grow with the time held: none for ticks 1 to 6, one on each tick from 7
      // to 13, two from 14 to 20. The listener is tested again before each call, in case the last
      // one cleared it.
      for (int32_t n = holdCounter / kHoldFramesPerRepeat; n > 0 && listener; --n) listener->OnInterfaceButton(id);
    }
  }
  return InterfaceButton::HandleEvent(event);
}

// --- InterfaceButtonSet ----------------------------------------------------------

InterfaceButtonSet::InterfaceButtonSet(const char* fileName) {
  ScriptFile file(fileName, "r");
  // Without the file the set stays empty, and GetButton answers null for every id.
  if (!file.IsOpen()) return;
  ScriptReader reader(&file);
  Read(reader);
}

InterfaceButtonSet::~InterfaceButtonSet() {
  // Emptied by hand while the array still exists, because each button's destructor calls Forget,
  // which looks into it. reset clears the slot before deleting, so Forget finds no match and
  // releases nothing.
  for (auto& slot : buttons) slot.reset();
}

void InterfaceButtonSet::Read(ScriptReader& reader) {
  reader.ReadFile([&]() -> int32_t {
    std::unique_ptr<InterfaceButton> button;
    switch (reader.key.id) {
      case KW_lighted: button = std::make_unique<LitButton>(this); break;
      case KW_press: button = std::make_unique<PressButton>(this); break;
      case KW_hold: button = std::make_unique<HoldButton>(this); break;
      case KW_generic: button = std::make_unique<TextButton>(this); break;
      default: reader.ReportParseError("Unexpected field");
    }
    if (reader.value.id != TOK_OPEN_BRACE) {
      reader.ReportParseError("No Left Curly");
      return kReadOn;
    }
    if (button->Read(reader) != 0) reader.ReportParseError("InterfaceButton block cut off by the end of the file");
    // A name that is no button's has no slot: the block is dropped.
    if (!IsSlot(button->id)) return kReadOn;
    // A second block with the same id replaces the first. The slot already holds the new button
    // when the old one is destroyed, so the pointer comparison in Forget leaves the new one alone.
    buttons[static_cast<size_t>(button->id)] = std::move(button);
    return kReadOn;
  });
}

InterfaceButton* InterfaceButtonSet::GetButton(int32_t buttonId) const {
  // Null for an id out of range as well as for an empty slot; the methods below rely on this to
  // ignore unknown buttons.
  return IsSlot(buttonId) ? buttons[static_cast<size_t>(buttonId)].get() : nullptr;
}

void InterfaceButtonSet::UpdateButton(int32_t buttonId) {
  if (InterfaceButton* b = GetButton(buttonId)) b->Update();
}

void InterfaceButtonSet::DisableButton(int32_t buttonId) {
  if (InterfaceButton* b = GetButton(buttonId)) b->SwitchOff();
}

void InterfaceButtonSet::ReleaseButton(int32_t buttonId) {
  if (InterfaceButton* b = GetButton(buttonId)) b->Release();
}

void InterfaceButtonSet::ShowButton(int32_t buttonId) {
  if (InterfaceButton* b = GetButton(buttonId)) b->ShowAtHome();
}

void InterfaceButtonSet::HideButton(int32_t buttonId) {
  if (InterfaceButton* b = GetButton(buttonId)) b->Park();
}

void InterfaceButtonSet::SetButtonValue(int32_t buttonId, int32_t newValue) {
  // The tooltips are built when asked for, so the next one shows the new value.
  if (InterfaceButton* b = GetButton(buttonId)) b->value = newValue;
}

void InterfaceButtonSet::HideAll() {
  for (auto& slot : buttons)
    if (slot) slot->Park();
}

void InterfaceButtonSet::Forget(const InterfaceButton* button) {
  // Releases the slot without deleting, since the button is already being destroyed and the slot
  // would otherwise delete it a second time. The comparison protects another button that has the
  // same id.
  if (button && IsSlot(button->id) && buttons[static_cast<size_t>(button->id)].get() == button)
    buttons[static_cast<size_t>(button->id)].release();
}
