/*
 * Shows the game options as rows and moves their values between the user settings and the screen.
 * Build first applies what the scenario fixes, then makes one row per built-in option and one per
 * custom option. Edits stay in the rows until the accept button makes TakeValues store them and,
 * in a network game, send them on. A machine without authority sees the same rows with locked
 * values and can only close the box. Option ids tie the table, the reading and the storing
 * together, while custom options are matched by their order.
 */
#include "shell/GameOptionsDialog.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "data/ScenarioHeader.h"
#include "engine/Button.h"
#include "engine/Display.h"
#include "engine/Drawable.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/RadioGroup.h"
#include "engine/UIEventTypes.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "events/SessionState.h"

namespace {

constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";

// The texts run backwards: value 0 shows FE_DIFFI5 and value 4 shows FE_DIFFI1.
constexpr const char* kDifficultyKeys[] = {"FE_DIFFI5", "FE_DIFFI4", "FE_DIFFI3", "FE_DIFFI2", "FE_DIFFI1"};
constexpr const char* kAiKeys[] = {"FEOPT_AI_LEVEL1", "FEOPT_AI_LEVEL2", "FEOPT_AI_LEVEL3", "FEOPT_AI_LEVEL4",
                                   "FEOPT_AI_LEVEL5"};
constexpr const char* kAutosaveKeys[] = {"FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3", "FEOPT_AUTOSAVE4",
                                         "FEOPT_AUTOSAVE5"};
constexpr const char* kEndDateKeys[] = {"FEOPT_1940", "FEOPT_1946", "FEOPT_1952", "FEOPT_1958", "FEOPT_1964"};
// Must stay in step with kEndDateKeys and in ascending order, because the end-date setting is an
// index into both.
constexpr int32_t kEndYears[] = {1940, 1946, 1952, 1958, 1964};

// The speeds the front end offers are stored 2..6.
constexpr int32_t kSpeedBase = 2;

// A stored 5 is shown as 3; a stored 7 would be 5 and is held at 4, the last value the row offers.
int32_t ShownSpeed(uint32_t stored) { return std::clamp(static_cast<int32_t>(stored) - kSpeedBase, 0, 4); }

// The setting a row stands for, as the rows' order lists them.
int32_t CurrentValue(const UserSettings& s, int32_t id) {
  // The cases go by option id, not by row position: kGameOptions lists id 5 before id 4.
  switch (id) {
    case 0: return s.difficulty;
    case 1: return s.aiAggressiveness;
    case 2: return ShownSpeed(s.gameSpeed);
    case 3: return s.shareCountry;
    case 4: return s.counters;
    case 5: return s.autosave;
    case 6: return s.democracyWar;
    case 7: return s.endDate;
    case 8: return s.icTakeover;
    case 9: return s.teamTakeover;
    default: return 0;
  }
}

// Mirrors CurrentValue case by case; an id that meant different fields in the two would copy one
// setting into another on accept.
void StoreValue(UserSettings& s, int32_t id, int32_t v) {
  switch (id) {
    case 0: s.difficulty = v; break;
    case 1: s.aiAggressiveness = v; break;
    // The inverse of ShownSpeed: the row's 3 is stored as 5.
    case 2: s.gameSpeed = static_cast<uint32_t>(std::clamp(v, 0, 4) + kSpeedBase); break;
    case 3: s.shareCountry = v; break;
    case 4: s.counters = v != 0 ? 1 : 0; break;
    case 5: s.autosave = v; break;
    case 6: s.democracyWar = v; break;
    case 7: s.endDate = v; break;
    case 8: s.icTakeover = v; break;
    case 9: s.teamTakeover = v; break;
    default: break;
  }
}

// The scenario's value of a row; -1 where it fixes nothing (autosave and counters never).
int32_t ScenarioValue(const ScenarioHeader& h, int32_t id) {
  switch (id) {
    case 0: return h.difficulty;
    case 1: return h.aiAggressiveness;
    case 2: return h.gameSpeed;
    case 3: return h.shareCountry;
    case 6: return h.democracyWar;
    // This is a year, not the row's index; Build only compares it with -1, and
    // ApplyScenarioOptions does the conversion.
    case 7: return h.endYear;
    case 8: return h.icTakeover;
    case 9: return h.teamTakeover;
    default: return -1;
  }
}

// The button has to handle the event before its clicked state is read; a missing button counts as
// not clicked.
bool Clicked(Button* b, CKQEvent* event) { return b && b->HandleEvent(event) != 0 && b->clicked; }

}  // namespace

const char* const kOnOffKeys[2] = {"FEOPT_OFF", "FEOPT_ON"};
const char* const kGameSpeedKeys[6] = {"FEOPT_GAMESPEED2", "FEOPT_GAMESPEED3", "FEOPT_GAMESPEED4",
                                       "FEOPT_GAMESPEED5", "FEOPT_GAMESPEED6", "FEOPT_GAMESPEED7"};

// Each count must not exceed the length of its key array, since ValueKeyAt clamps to the count
// alone.
const GameOption kGameOptions[kGameOptionCount] = {
    {0, "FEOPT_DIFFICULTY", 5, kDifficultyKeys},  {1, "FEOPT_AIAGGRE", 5, kAiKeys},
    {2, "FEOPT_GAMESPEED", 5, kGameSpeedKeys},     {3, "FEOPT_MULTI", 2, kOnOffKeys},
    {5, "FEOPT_AUTOSAVE", 5, kAutosaveKeys},       {4, "FEOPT_COUNTERS", 2, kOnOffKeys},
    {6, "FEOPT_DEMWAR", 2, kOnOffKeys},            {7, "FEOPT_ENDDATE", 5, kEndDateKeys},
    {8, "FEOPT_ICTAKEOVER", 2, kOnOffKeys},        {9, "FEOPT_TECHTEAMTAKEOVER", 2, kOnOffKeys},
};

// Later matches overwrite earlier ones: 1950 passes 1940 and 1946 but not 1952 and gives 1, while
// 1970 passes all five and gives 4.
int32_t EndDateIndexOfYear(int32_t year) {
  int32_t index = 0;
  for (int32_t i = 0; i < 5; ++i)
    if (year >= kEndYears[i]) index = i;
  return index;
}

const char* ValueKeyAt(const char* const* keys, int32_t count, int32_t value) {
  // An empty range must leave here, because std::clamp is undefined when its upper bound lies
  // below the lower.
  if (!keys || count <= 0) return "";
  return keys[std::clamp(value, 0, count - 1)];
}

std::string FormatOptionChange(int32_t newValue, int32_t oldValue, const char* const* keys, int32_t count,
                               const char* captionKey) {
  if (newValue == oldValue) return {};
  // The halves are joined before filling, so the two arguments may fall in either of them.
  const std::string format = std::string(GetText("FECLI_HOSTSET1")) + GetText("FECLI_HOSTSET2");
  // The caption and value texts go in as arguments; a format that does not take two texts
  // is shown as it stands.
  std::string caption = GetText(captionKey);
  std::string value = GetText(ValueKeyAt(keys, count, newValue));
  return FormatCheckedArgs(format.c_str(), {caption.c_str(), value.c_str()});
}

void ApplyScenarioOptions(const ScenarioHeader& h) {
  if (!TheUserSettings) return;
  UserSettings& s = *TheUserSettings;
  if (h.aiAggressiveness != -1) s.aiAggressiveness = h.aiAggressiveness;
  if (h.difficulty != -1) s.difficulty = h.difficulty;
  if (h.shareCountry != -1) s.shareCountry = h.shareCountry;
  // The header counts speeds from 0 like the row does, so StoreValue adds the base: a header value
  // of 3 is stored as 5.
  if (h.gameSpeed != -1) StoreValue(s, 2, h.gameSpeed);
  if (h.democracyWar != -1) s.democracyWar = h.democracyWar;
  // The header keeps the end as a year; the setting is its index.
  if (h.endYear != -1) s.endDate = EndDateIndexOfYear(h.endYear);
  if (h.icTakeover != -1) s.icTakeover = h.icTakeover;
  if (h.teamTakeover != -1) s.teamTakeover = h.teamTakeover;
}

// ---- OptionRow ----

OptionRow::OptionRow(Font* font, const char* caption, int32_t value, int32_t valueCount, const char* const* keys,
                     int32_t rowId)
    : OptionChoice(font, caption, 158, value, valueCount, keys, rowId, 674, 216, 24) {}

// Build clears enabledRow only after the row is constructed, so the lock counts on being called
// later, once all count buttons exist.
void OptionRow::LockValues() {
  if (!IsAuthority() || !enabledRow)
    for (int32_t i = 0; i < count; ++i) buttons[i]->Disable();
}

// ---- GameOptionsDialog ----

GameOptionsDialog::GameOptionsDialog(Button* cancel, Button* accept)
    : box(std::make_unique<Drawable>("gfx\\interface\\frontend\\box_options.bmp")),
      cancelButton(cancel),
      acceptButton(accept),
      okButton(std::make_unique<Button>("gfx\\interface\\frontend\\btn_frontend.bmp", 0, 0)) {
  okButton->ReloadImage();
  okButton->SetFrameCount(4);
  okButton->SetFrame(0);
  DrawEngravedText("FEOPT_OK", okButton.get(), GetFont(kBoldFont));
}

GameOptionsDialog::~GameOptionsDialog() = default;

void GameOptionsDialog::Build() {
  // The pointer refers to a row of the old list and must be dropped before that list is replaced.
  openRow = nullptr;
  rows = std::make_unique<WidgetList>(158, 222, 0, 0);
  rows->SetPosition(392, 212);
  rows->clearCurrentOnRelease = false;
  box->SetPosition(384, 208);
  if (acceptButton) acceptButton->SetPosition(396, 380);
  if (cancelButton) cancelButton->SetPosition(760, 380);
  // Centres the button on x 656: a width of 100 puts its left edge at 606.
  okButton->SetPosition(656 - okButton->GetWidth() / 2, 368);
  const ScenarioHeader* header = TheScenarioHeader;
  const bool fixed = header && header->optionMode == 1;
  // Has to come before the rows are made, as they take their starting values from the settings.
  if (fixed) ApplyScenarioOptions(*header);
  if (!TheUserSettings) return;
  Font* bold = GetFont(kBoldFont);
  for (const GameOption& o : kGameOptions) {
    auto* row = new OptionRow(bold, GetText(o.captionKey), CurrentValue(*TheUserSettings, o.id), o.count,
                              o.valueKeys, o.id);
    // Only values the scenario really fixes are locked; a row whose header value is -1 stays free.
    if (fixed && ScenarioValue(*header, o.id) != -1) row->enabledRow = 0;
    rows->AddTail(row);
  }
  for (size_t i = 0; i < TheUserSettings->OptionCount(); ++i) {
    const ScenarioOption& option = TheUserSettings->GetOption(i);
    // The id -1 marks a custom option. Its name is shown as it stands, without a text lookup.
    rows->AddTail(new OptionRow(bold, option.name, option.status, 2, kOnOffKeys, -1));
  }
}

void GameOptionsDialog::TakeValues() {
  if (!TheUserSettings || !rows) return;
  size_t custom = 0;
  for (auto it = rows->Begin(); it.IsValid();) {
    auto* row = static_cast<OptionRow*>(it.Next().Get());
    if (row->id >= 0) {
      StoreValue(*TheUserSettings, row->id, row->GetValue());
    } else if (custom < TheUserSettings->OptionCount()) {
      // Rows carry no option index: the first row with id -1 is option 0, the next option 1, so
      // this relies on the order in which Build added them.
      TheUserSettings->SetOptionStatus(custom++, row->GetValue() != 0 ? 1 : 0);
    }
  }
  if (IsNetworkActive()) SendOptionsToPlayers();
}

void SendOptionsToPlayers() {
  if (!TheUserSettings) return;
  // The other players take the host's options: the whole block, then the custom options.
  auto* options = new AppsetOptionsEvent(APPSET_OPTIONS, kBroadcastId);
  const GameOptionsBlock block = TheUserSettings->GetOptionsBlock();
  // The copy below fills the record from its options field to the end; a size change on one side
  // alone stops the build instead of copying too much or too little.
  static_assert(sizeof(AppsetOptionsPayload) - offsetof(AppsetOptionsPayload, options) == sizeof block);
  std::memcpy(reinterpret_cast<uint8_t*>(&options->Record()) + offsetof(AppsetOptionsPayload, options), &block,
              sizeof block);
  ExecEventNetOnly(options);
  std::vector<uint8_t> states;
  // One byte per option without a name, so only the position tells which option a state belongs
  // to.
  for (size_t i = 0; i < TheUserSettings->OptionCount(); ++i) states.push_back(TheUserSettings->GetOption(i).status);
  ExecEventNetOnly(new SetOptionsEvent(kBroadcastId, states.data(), states.size()));
}

uint32_t GameOptionsDialog::Update(CKQEvent* event) {
  if (!IsAuthority()) {
    // Closing here takes no values, so the settings of a machine without authority are not changed
    // by its rows.
    if (Clicked(okButton.get(), event)) {
      result = 1;
      return 1;
    }
  } else {
    if (Clicked(acceptButton, event)) {
      result = 1;
      TakeValues();
      return 1;
    }
    // Edits live only in the rows, so cancelling needs no undo; values the scenario fixed in Build
    // stay applied.
    if (Clicked(cancelButton, event)) {
      result = 0;
      return 1;
    }
  }
  if (!rows) return 0;
  const int r = rows->HandleEvent(event);
  if (r == 0) return 0;
  auto* current = static_cast<OptionRow*>(rows->currentItem);
  // The first handled event on a row only makes it the open one and lowers the flag of the row
  // before; a further one on the same row raises its flag.
  if (current && current == openRow) {
    openRow->flag = true;
  } else {
    if (openRow) openRow->flag = false;
    openRow = current;
  }
  return static_cast<uint32_t>(r);
}

int GameOptionsDialog::Draw(uint32_t arg) {
  if (Font* bold = GetFont(kBoldFont))
    bold->DrawTextCentered(GetText("FEOPT_HEADER"), 636, 190, Display::backBuffer, RgbTo16(255, 255, 255));
  // The box is drawn before the buttons and rows, which lie on top of it.
  box->Draw(arg);
  // The same split as in Update, so the buttons shown are the ones that answer.
  if (IsAuthority()) {
    if (cancelButton) cancelButton->Draw(arg);
    if (acceptButton) acceptButton->Draw(arg);
  } else {
    okButton->Draw(arg);
  }
  if (rows) rows->Draw(arg);
  return 0;
}
