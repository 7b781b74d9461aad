/*
 * Runs the page on which the player picks, for each message type, whether it is hidden, logged,
 * shown in a box or pauses the game. OpenSettings backs up the current choices and fills the list
 * from the row table. HandleEvent then follows the list's current line, loads that type's choice
 * into four shared radio buttons and writes a changed one straight into the settings. Because
 * edits act at once, Cancel has to undo them from the backup, while OK keeps them. HandleEvent and
 * Draw do nothing until the page is open.
 */
#include "ui/MessageSettingsWindow.h"

#include <algorithm>

#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/Font.h"
#include "engine/GenericButton.h"
#include "engine/RadioGroup.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "ui/MessageCenter.h"
#include "ui/MessageLogWindow.h"

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond24bold.bmp";
constexpr const char* kRadioPicture = "gfx\\settings\\btn_radio.bmp";
constexpr const char* kBackground = "gfx\\settings\\bg_settings_listbox.bmp";
constexpr int32_t kProposalGroup = 4;
constexpr int32_t kRadioTop[4] = {337, 354, 371, 388};
constexpr const char* kChoiceKeys[4] = {"DO_NOT_DISPLAY", "DISPLAY_IN_LOG", "DISPLAY_IN_BOX", "DISPLAY_PAUSE"};

// The answer is handed back even without a click, so the caller can stop on an event the button
// merely took. A missing button answers 0.
bool Clicked(GenericButton* button, CKQEvent* event, int* answer) {
  *answer = button ? button->HandleEvent(event) : 0;
  return *answer != 0 && button->clicked;
}

std::string SetupText(const MessageSetting& s) { return GetText((std::string(s.key) + "_SETUP").c_str()); }

}  // namespace

// Built once, at the first call. The ranges add up to 2 + 3 + 5 + 35 + 3 + 47 + 65 + 6 = 166
// types, which with four headings makes the 170 lines. Types 0, 46, 47 and those from 169 on get
// no line here.
const std::vector<MessageSettingsRow>& MessageSettingsRows() {
  static const std::vector<MessageSettingsRow> rows = [] {
    std::vector<MessageSettingsRow> out;
    auto heading = [&](const char* key) {
      out.push_back({kMessageTypeCount, MessageSettingsRow::kHeading, key, kBoldFont});
    };
    auto types = [&](int32_t first, int32_t last) {
      for (int32_t t = first; t <= last; ++t) out.push_back({t, MessageSettingsRow::kMessage, nullptr, kPlainFont});
    };
    heading("HEADER_MISSIONS_AND_MONARCHS");
    types(1, 2);
    heading("HEADER_ECONOMICAL");
    // Display order is not number order: 8 to 10 stand above 3 to 7 under this heading.
    types(8, 10);
    types(3, 7);
    heading("HEADER_DIPLOMATIC");
    types(11, 45);
    types(48, 50);
    types(57, 103);
    heading("HEADER_BATTLES_AND_MILITARY");
    types(104, 168);
    types(51, 56);
    out.push_back({0, MessageSettingsRow::kEnd, nullptr, nullptr});
    return out;
  }();
  return rows;
}

// ---- MessageSettingsLine ----

MessageSettingsLine::MessageSettingsLine(Font* textFont, const char* text, const char* picturePath,
                                         int32_t lineWidth, uint32_t lineTag)
    : tag(lineTag), width(lineWidth - kTextIndent), font(textFont) {
  // Wrapping needs width and font, which the initialisers have set by now: a lineWidth of 242
  // leaves 222 for the text. Without a font all text measures 0, so only line breaks split it.
  SetPicture(picturePath);
  lines = WrapLogText(text, width, [this](const std::string& s) { return font ? font->GetTextWidth(s.c_str()) : 0; });
}

MessageSettingsLine::~MessageSettingsLine() = default;

void MessageSettingsLine::SetPicture(const char* path) {
  picture.reset();
  if (path) picture = std::make_unique<Drawable>(path);
}

// Each text line takes one pixel more than the font's cell: three lines in a font 14 high take 3 *
// 15 = 45.
int32_t MessageSettingsLine::GetHeight() {
  return static_cast<int32_t>(lines.size()) * ((font ? font->cellHeight : 0) + 1);
}

bool MessageSettingsLine::Contains(int32_t px, int32_t py) {
  return px >= x && px <= x + width + kTextIndent && py >= y && py <= y + GetHeight();
}

// Only sets the mark; MessageCenter::HandleEvent clears that of the line chosen before.
int MessageSettingsLine::HandleEvent(CKQEvent* event) {
  if (event && event->GetType() == CKQEVT_MOUSELBUP && Contains(EventX(event), EventY(event))) selected = 1;
  return 0;
}

int MessageSettingsLine::Draw(uint32_t /*arg*/) {
  const uint16_t white = RgbTo16(255, 255, 255);
  uint16_t c = RgbTo16(208, 232, 248);
  // White marks the selected line even under the highlight; yellow is for a highlighted line not
  // selected.
  if (highlighted) c = selected ? white : RgbTo16(255, 255, 0);
  else if (selected) c = white;
  const int32_t cell = font ? font->cellHeight : 0;
  // The icon is given no clip rectangle, so it is left out when the first text row would pass the
  // lower edge.
  if (picture && y + cell <= clipRect.bottom) {
    picture->SetTarget(destination);
    picture->SetPosition(x, y + 1);
    picture->Draw(0);
  }
  if (!font || !destination) return 0;
  // An empty clip rectangle means the text is drawn unclipped, not that it is hidden.
  const Rect* clip = clipRect.bottom > clipRect.top ? &clipRect : nullptr;
  for (size_t k = 0; k < lines.size(); ++k)
    font->DrawText(lines[k].c_str(), x + kTextIndent, y + static_cast<int32_t>(k) * (cell + 1), destination, c, clip);
  return 0;
}

// ---- the page, on the message centre ----

const char* MessageChoiceIcon(int32_t choice) {
  switch (choice) {
    case kDisplayPause: return "gfx\\settings\\msg_setting_pause.bmp";
    case kDisplayInBox: return "gfx\\settings\\msg_setting_box.bmp";
    case kDisplayInLog: return "gfx\\settings\\msg_setting_log.bmp";
    // A hidden type has no icon: SetPicture drops the old picture and loads none on null.
    default: return nullptr;
  }
}

MessageCenter::~MessageCenter() { CloseSettings(); }

// Both display values and the pause value make up one choice and are copied together. A type
// without a setting is passed over.
void MessageCenter::TakeBackup(int32_t type) {
  if (MessageSetting* s = GetSetting(type)) {
    s->display[kChoiceBackup][0] = s->display[kChoiceCurrent][0];
    s->display[kChoiceBackup][1] = s->display[kChoiceCurrent][1];
    s->pause[kChoiceBackup] = s->pause[kChoiceCurrent];
  }
}

void MessageCenter::RestoreBackup(int32_t type) {
  if (MessageSetting* s = GetSetting(type)) {
    s->display[kChoiceCurrent][0] = s->display[kChoiceBackup][0];
    s->display[kChoiceCurrent][1] = s->display[kChoiceBackup][1];
    s->pause[kChoiceCurrent] = s->pause[kChoiceBackup];
  }
}

void MessageCenter::RestoreDefaults(int32_t type) {
  if (MessageSetting* s = GetSetting(type)) {
    s->display[kChoiceCurrent][0] = s->display[kChoiceDefault][0];
    s->display[kChoiceCurrent][1] = s->display[kChoiceDefault][1];
    s->pause[kChoiceCurrent] = s->pause[kChoiceDefault];
  }
}

// An open page is closed first and built afresh. The parent picture is kept by pointer and read
// again in Draw, so it must outlive the open page.
void MessageCenter::OpenSettings(Drawable* parentPicture) {
  CloseSettings();
  parent = parentPicture;
  const Point at = parent ? parent->GetPosition() : Point{0, 0};
  const int32_t w = parent ? parent->GetWidth() : 0, h = parent ? parent->GetHeight() : 0;
  Font* bold = GetFont(kBoldFont);
  // The three buttons are centred on the quarter lines: a picture 400 wide puts them at 100, 200
  // and 300.
  const int32_t q = w / 4;
  auto make = [&](const char* key, int32_t hotkey, int32_t centre) {
    auto button = std::make_unique<GenericButton>(GetText(key), bold, 64);
    button->hotkey = hotkey;
    button->SetPosition(at.x + centre - button->GetWidth() / 2, at.y + h - 48);
    return button;
  };
  cancelButton = make("CANCEL", 14, q);
  defaultButton = make("DEFAULT", 100, 2 * q);
  okButton = make("OK", 13, 3 * q);

  radioGroup = std::make_unique<RadioGroup>();
  for (int32_t i = 0; i < 4; ++i) {
    // The values 1 to 4 are used directly as choice values, so radioGroup->current can go to
    // SetChoice as it is.
    radios[i] = radioGroup->AddButton(kRadioPicture, i + 1, false);
    radios[i]->solid = true;
    // Drawn on the screen itself: the places are the screen's.
    radios[i]->offsetX = at.x + 30;
    radios[i]->offsetY = at.y + kRadioTop[i];
  }
  radioGroup->SetPosition(0, 0);
  rowList = std::make_unique<WidgetList>(254, 254, 0, 0);
  rowList->SetPosition(at.x + 48, at.y + 60);
  rowList->clearCurrentOnRelease = false;
  background = std::make_unique<Drawable>(kBackground);
  background->SetPosition(at.x + 30, at.y + 50);

  // Covers types without a line too, since the default button resets those as well and Cancel must
  // bring them back.
  for (int32_t t = 0; t < kMessageTypeCount; ++t) TakeBackup(t);
  for (const MessageSettingsRow& row : MessageSettingsRows()) {
    // The closing record has neither font nor key and must not reach the code below.
    if (row.kind == MessageSettingsRow::kEnd) break;
    Font* font = GetFont(row.fontPath);
    if (row.kind == MessageSettingsRow::kHeading) {
      rowList->AddTail(new TextLabel(font, GetText(row.headerKey), 250, RgbTo16(255, 255, 255), false, false));
    } else {
      rowList->AddTail(new MessageSettingsLine(font, SetupText(settings[row.type]).c_str(),
                                               MessageChoiceIcon(GetChoice(row.type)), 242,
                                               static_cast<uint32_t>(row.type)));
    }
  }
  rowList->ScrollToTop();
  open = 1;
  selectedType = -1;
  currentRow = nullptr;
}

// Also runs on a closed page, as OpenSettings and the destructor call it without asking. The
// radios and currentRow only point at widgets of the group and the list, so they are nulled along
// with them.
void MessageCenter::CloseSettings() {
  rowList.reset();
  radioGroup.reset();
  for (RadioButton*& r : radios) r = nullptr;
  okButton.reset();
  cancelButton.reset();
  defaultButton.reset();
  background.reset();
  currentRow = nullptr;
  open = 0;
}

void MessageCenter::SelectChoiceOfType() {
  if (!radioGroup) return;
  const int32_t choice = GetChoice(selectedType);
  if (choice > 0) radioGroup->Select(choice);
}

void MessageCenter::ApplyChoiceToType() {
  if (radioGroup) SetChoice(selectedType, radioGroup->current);
}

void MessageCenter::EnableFirstRadio(int32_t type) {
  const MessageSetting* s = GetSetting(type);
  if (!radios[0] || !s) return;
  // A proposal is never hidden altogether: it stays in the diplomacy tab at least.
  if (s->group == kProposalGroup) {
    radios[0]->Release();
    radios[0]->Disable();
  } else {
    // The four buttons serve whichever type is selected, so the lock left by a proposal must be
    // lifted again.
    radios[0]->Enable();
  }
}

int MessageCenter::HandleEvent(CKQEvent* event) {
  if (!open || !event) return 0;
  // Read before the list gets this event, so a line the list makes current now is picked up at the
  // next one. On a heading the cast gives null and the type selected before stays.
  auto* line = dynamic_cast<MessageSettingsLine*>(rowList->currentItem);
  if (line && line != currentRow) {
    if (currentRow) currentRow->selected = 0;
    currentRow = line;
  }
  int answer = 0;
  if (Clicked(defaultButton.get(), event, &answer)) {
    for (int32_t t = 0; t < kMessageTypeCount; ++t) RestoreDefaults(t);
    if (selectedType >= 0) {
      SelectChoiceOfType();
      EnableFirstRadio(selectedType);
    }
    // Every line shows its choice again at once.
    for (auto it = rowList->Begin(); it.IsValid();)
      if (auto* l = dynamic_cast<MessageSettingsLine*>(it.Next().Get()))
        l->SetPicture(MessageChoiceIcon(GetChoice(static_cast<int32_t>(l->tag))));
    return answer;
  }
  if (answer) return answer;
  // The choices take input only once a type is selected.
  if (line && selectedType >= 0) {
    if (radioGroup->HandleEvent(event)) {
      line->SetPicture(MessageChoiceIcon(radioGroup->current));
      EnableFirstRadio(selectedType);
      ApplyChoiceToType();
      return kConsumed;
    }
  }
  if (line && static_cast<int32_t>(line->tag) != selectedType) {
    selectedType = static_cast<int32_t>(line->tag);
    SelectChoiceOfType();
    EnableFirstRadio(selectedType);
  }
  if (const int listAnswer = rowList->HandleEvent(event)) return listAnswer;
  if (Clicked(okButton.get(), event, &answer)) {
    if (selectedType >= 0 && TheUserSettings) StoreUserChoices(*TheUserSettings);
    return kCloseMe;
  }
  if (answer) return answer;
  if (Clicked(cancelButton.get(), event, &answer)) {
    // Undoes single choices and a reset to defaults alike, as neither touches the backup.
    for (int32_t t = 0; t < kMessageTypeCount; ++t) RestoreBackup(t);
    return kCloseMe;
  }
  return answer;
}

int MessageCenter::Draw(uint32_t arg) {
  if (!open) return 0;
  CImage* target = Display::backBuffer;
  background->Draw(arg);
  rowList->Draw(arg);
  if (selectedType >= 0 && parent) {
    const Point at = parent->GetPosition();
    if (Font* title = GetFont(kTitleFont))
      title->DrawTextCenteredShadowed(GetText("MESSAGE_HEADER"), at.x + parent->GetWidth() / 2, at.y + 24, target,
                                      0xFFFF);
    radioGroup->Draw(arg);
    const MessageSetting* s = GetSetting(selectedType);
    if (Font* plain = GetFont(kPlainFont))
      for (int32_t i = 0; i < 4; ++i) {
        const char* key = i == 1 && s && s->group == kProposalGroup ? "DISPLAY_TAB" : kChoiceKeys[i];
        plain->DrawText(GetText(key), at.x + 48, at.y + kRadioTop[i], target, 0xFFFF);
      }
  }
  for (GenericButton* b : {okButton.get(), cancelButton.get(), defaultButton.get()}) b->Draw(arg);
  return 0;
}
