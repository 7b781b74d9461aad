/*
 * Supplies the pieces the set-up screens share: buttons, chat, player list, headings and the
 * handling of options and messages from the net. One table of reported options, with captions,
 * byte offsets and ranges, drives both the change report and the taking of a received block, so
 * the two cannot disagree. Chat goes out as a posted event from SendChatLine, and ShowChatLine
 * turns such an event into a coloured line. TheNetSession and TheUserSettings may be null, and the
 * functions test them before use.
 */
#include "shell/SetupScreenParts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/NamedObject.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "engine/TextInput.h"
#include "engine/WidgetList.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/Posting.h"
#include "net/NetSession.h"
#include "data/ScenarioHeader.h"
#include "shell/CountrySelection.h"
#include "shell/FrontEndManager.h"
#include "shell/FrontEndScreen.h"
#include "shell/GameOptionsDialog.h"
#include "shell/PlayerRow.h"
#include "shell/ScenarioList.h"

namespace {

constexpr const char* kButtonPicture = "GFX\\interface\\frontend\\btn_frontend.bmp";
constexpr const char* kCaptionFont = "gfx\\fonts\\eurostilecond14bold.bmp";
constexpr const char* kMessageFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kHeadingFont = "gfx\\fonts\\eurostilecond20bold.bmp";
constexpr int32_t kMessageWidth = 346;
// The chat entry takes at most this many characters.
constexpr int32_t kChatLength = 256;

struct ButtonPlace {
  const char* captionKey;
  int32_t x, y;
};

// The order must match the kSetup indices, which pick both the button and its place. Those at
// -100, -100 are made like the rest, so every slot of the array holds a button, but they lie off
// the screen.
constexpr ButtonPlace kButtons[kSetupButtonCount] = {
    {"FEBTN_OPTIONS", 544, 704}, {"FEBTN_START", 864, 704},  {"FEBTN_ACCEPT", -100, -100},
    {"FEBTN_BACK", 704, 704},    {"FEBTN_BACK", -100, -100}, {"FEBTN_BACK", -100, -100},
    {"FEBTN_CANCEL", -100, -100},
};

const GameOption& OptionById(int32_t id) {
  for (const GameOption& o : kGameOptions)
    if (o.id == id) return o;
  // An unknown id falls back to the first option, so the reference is good for any id.
  return kGameOptions[0];
}

// One reported option: where it sits in the block, how its value is shown, and the range
// of values a received block may set.
struct ReportedOption {
  const char* captionKey;
  // In bytes from the start of GameOptionsBlock; a change to that block's layout must be followed
  // in the table below.
  size_t offset;
  int32_t optionId;  // whose value keys; -1 the game speed's six
  // The game speed has 2 here: a speed of 2 takes key 0 and a speed of 7 takes key 5, the last of
  // the six.
  int32_t shownLess; // subtracted before the value indexes its keys
  // Applied in TakeReceivedOptions only; ReportOptionChanges shows the values as they are.
  int32_t lowest, highest;
};

// The order counts: ReportOptionChanges reports the first rows up to its count.
constexpr ReportedOption kReported[kAllReportedOptions] = {
    {"FEOPT_AIAGGRE", 0, 1, 0, 0, 4},
    {"FEOPT_DIFFICULTY", 4, 0, 0, 0, 4},
    {"FEOPT_GAMESPEED", 8, -1, 2, 0, 7},
    {"FEOPT_MULTI", 12, 3, 0, 0, 1},
    {"FEOPT_COUNTERS", 36, 4, 0, 0, 1},
    {"FEOPT_DEMWAR", 92, 6, 0, 0, 1},
    {"FEOPT_ENDDATE", 96, 7, 0, 0, 4},
    {"FEOPT_ICTAKEOVER", 100, 8, 0, 0, 1},
    {"FEOPT_TECHTEAMTAKEOVER", 104, 9, 0, 0, 1},
};

int32_t ValueAt(const GameOptionsBlock& block, size_t offset) {
  int32_t v = 0;
  // Copying the bytes reads the number at any offset without alignment or aliasing trouble; the
  // offset must leave four bytes inside the block.
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&block) + offset, sizeof v);
  return v;
}

void SetValueAt(GameOptionsBlock& block, size_t offset, int32_t v) {
  std::memcpy(reinterpret_cast<uint8_t*>(&block) + offset, &v, sizeof v);
}

// Both values are shifted by shownLess before they index the keys. An empty result from
// FormatOptionChange adds no line.
void ReportOne(WidgetList& list, const ReportedOption& option, int32_t now, int32_t before) {
  const char* const* keys = kGameSpeedKeys;
  int32_t count = static_cast<int32_t>(std::size(kGameSpeedKeys));
  if (option.optionId >= 0) {
    const GameOption& o = OptionById(option.optionId);
    keys = o.valueKeys;
    count = o.count;
  }
  const std::string line =
      FormatOptionChange(now - option.shownLess, before - option.shownLess, keys, count, option.captionKey);
  if (!line.empty()) AddSetupLine(list, line.c_str(), RgbTo16(0, 255, 0));
}

}  // namespace

// Offers the event to the Options, Start and Back buttons only, in that order, and stops at the
// first that reacts. A click returns the button's index, an event used without a click
// kSetupButtonTaken, and anything else kSetupButtonNone.
int32_t ClickSetupButtons(std::unique_ptr<Button> (&buttons)[kSetupButtonCount], CKQEvent* event, uint8_t& optionsOpen) {
  for (int32_t i : {kSetupOptions, kSetupStart, kSetupBack}) {
    Button& button = *buttons[i];
    const int taken = button.HandleEvent(event);
    if (!button.clicked) {
      if (taken) return kSetupButtonTaken;
      continue;
    }
    // Releasing Options closes it when another button is clicked. The press comes after the
    // release because the clicked button may be Options itself, which must end up down. If the
    // clicked button is not down, optionsOpen stays as it was.
    if (button.IsDown()) {
      buttons[kSetupOptions]->Release();
      optionsOpen = 0;
      button.Press();
    }
    return i;
  }
  return kSetupButtonNone;
}

void MakeSetupButtons(std::unique_ptr<Button> (&buttons)[kSetupButtonCount]) {
  Font* captionFont = GetFont(kCaptionFont);
  for (int32_t i = 0; i < kSetupButtonCount; ++i) {
    auto button = std::make_unique<Button>(kButtonPicture, 0, static_cast<char>(0));
    // Its own copy of the picture, so that the caption goes on this button only.
    button->ReloadImage();
    button->SetFrameCount(4);
    button->SetFrame(0);
    button->SetPosition(kButtons[i].x, kButtons[i].y);
    DrawEngravedText(kButtons[i].captionKey, button.get(), captionFont);
    buttons[i] = std::move(button);
  }
  // Not momentary, so it can stay down between clicks until ClickSetupButtons or a further click
  // lets it go.
  buttons[kSetupOptions]->momentary = false;
}

void DisableButton(Button& button) {
  // Let go first, so that the button does not stay down behind its disabled look.
  if (button.IsDown()) button.Release();
  button.ShowDisabled();
  button.disabled = true;
}

void AddSetupLine(WidgetList& list, const char* text, uint16_t colour) {
  auto* label = new TextLabel(GetFont(kMessageFont), text, kMessageWidth, colour, false, true);
  // Taken over once, when the line is added; a later change of the list's destination does not
  // reach lines already in it.
  label->destination = list.destination;
  list.AddTail(label);
  // The newest line at the bottom, the ones before it above.
  list.ScrollToFraction(1.0);
}

std::string EntryPath(const ScenarioEntry& entry, size_t size) {
  std::string path = entry.folder + "\\" + entry.name;
  // The size counts the closing zero of the caller's buffer: "saves\a" has 7 characters and needs
  // a size of 8. A path that is too long comes back empty rather than cut, since a cut path would
  // name another file.
  if (path.size() >= size) path.clear();
  return path;
}

// Calls f for named nations only; without a header it is not called at all.
void ForEachPlayerText(const CountrySelection& selection, const std::function<void(const char*)>& f) {
  const ScenarioHeader* header = selection.header;
  if (!header) return;
  for (int32_t i = 0; i < selection.nationCount; ++i) {
    const SelectableNation* nation = header->GetNation(header->nationList[i]);
    if (nation && nation->playerName[0]) f(nation->playerName);
  }
}

// Turns a place in the header's nation list into the country there. With three nations, 0 to 2 are
// valid and 3 gives -1, as does a missing header.
int32_t NationCountry(const CountrySelection& selection, int32_t index) {
  if (!selection.header || index < 0 || static_cast<uint32_t>(index) >= selection.header->nationCount) return -1;
  return static_cast<int32_t>(selection.header->nationList[index]);
}

// The pointer leads into the session's own slot array, so it must not be kept beyond the session.
// It is null while no valid slot has been given to this player.
PlayerSlot* OwnPlayerSlot() {
  if (!TheNetSession || TheNetSession->ownSlot < 0 || TheNetSession->ownSlot >= NetSession::kMaxPlayers) return nullptr;
  return &TheNetSession->slots[static_cast<size_t>(TheNetSession->ownSlot)];
}

void SetOwnCountry(int32_t country) {
  PlayerSlot* own = OwnPlayerSlot();
  // Choosing the same country again posts nothing.
  if (!own || own->country == country) return;
  // Set before posting, because PostCountryChoice gets no country passed to it.
  own->country = country;
  TheNetSession->PostCountryChoice();
}

std::unique_ptr<WidgetList> MakeChatList() {
  auto list = std::make_unique<WidgetList>(680, 160, 0, 0);
  list->SetPosition(290, 473);
  list->font = GetFont(kMessageFont);
  return list;
}

std::unique_ptr<TextInput> MakeChatEntry() {
  auto entry = std::make_unique<TextInput>(290, 648, 540, kChatLength, GetFont(kMessageFont), Display::backBuffer, "");
  entry->colour = 0xFFFF;
  return entry;
}

std::unique_ptr<WidgetList> MakePlayerList() {
  Font* font = GetFont(kMessageFont);
  const int32_t rowHeight = font ? font->cellHeight : 16;
  // Room for 16 rows and one pixel more: 257 high with the fallback row height of 16.
  auto list = std::make_unique<WidgetList>(130, 16 * rowHeight + 1, 0, 0);
  list->SetPosition(40, 504);
  list->font = font;
  return list;
}

void RebuildPlayerList(WidgetList& list) {
  // Cleared before the rows go, or it could still point at a deleted one.
  list.currentItem = nullptr;
  // The rows are gathered first and removed afterwards, because removing them during the walk
  // could free the node whose next is still needed.
  std::vector<Widget*> rows;
  for (auto* n = list.GetHead(); n; n = n->next)
    if (!n->deleted) rows.push_back(n->value);
  for (Widget* row : rows) list.RemoveAndDelete(row);
  if (TheNetSession) {
    // The count is held to the array's size, so the loop cannot run past the slots.
    const auto count = std::min<uint32_t>(TheNetSession->playerCount, NetSession::kMaxPlayers);
    for (uint32_t i = 0; i < count; ++i) {
      const PlayerSlot& slot = TheNetSession->slots[i];
      // A row keeps its slot number, not its place in the list: with slot 1 unnamed, the second
      // row stands for slot 2.
      if (slot.name.empty()) continue;
      auto* row = new PlayerRow(GetFont(kMessageFont), slot.name.c_str(), i);
      row->destination = list.destination;
      list.AddTail(row);
    }
  }
  list.ScrollToTop();
}

void ShowChatLine(WidgetList& list, const CKQEvent& event) {
  const auto* chat = dynamic_cast<const ChatStringEvent*>(&event);
  if (!chat) return;
  // Compared as a signed number, because -1 is a sender of its own and is shown in green. The
  // player's own lines are white and the others yellow.
  const auto sender = static_cast<int32_t>(chat->Record().senderSlot);
  uint16_t colour = RgbTo16(255, 255, 0);
  if (TheNetSession && sender == TheNetSession->ownSlot)
    colour = RgbTo16(255, 255, 255);
  else if (sender == -1)
    colour = RgbTo16(0, 255, 0);
  const std::string text(chat->GetText());
  list.AddWrappedText(text.c_str(), colour);
  list.ScrollToFraction(1.0);
}

// Does nothing until the entry is marked entered, then clears text and mark, so each line is sent
// once.
bool SendChatLine(TextInput& entry) {
  if (!entry.entered) return false;
  const char* name = TheUserSettings ? TheUserSettings->playerName : "";
  // Name and signs count towards the limit: for "Bob" the lead "<Bob> : " takes 8 characters,
  // which leaves 248 of the 256 for the text. The line is built before the entry is cleared, as it
  // copies the entry's text.
  std::string line = FormatCheckedArgs("<%s> : %s", {name, entry.text.get()});
  // No longer than the entry takes; the event cuts it again to its payload.
  if (line.size() > static_cast<size_t>(kChatLength)) line.resize(kChatLength);
  const int32_t own = TheNetSession ? TheNetSession->ownSlot : 0;
  entry.Clear();
  entry.entered = false;
  PostEventNetLocal(new ChatStringEvent(line.c_str(), static_cast<uint32_t>(own), 0, 0));
  return true;
}

// A count of 4 reports the rows up to FEOPT_MULTI; a larger count than the table has stops at its
// end.
void ReportOptionChanges(WidgetList& list, const GameOptionsBlock& now, const GameOptionsBlock& before, int count) {
  for (int i = 0; i < count && i < kAllReportedOptions; ++i)
    ReportOne(list, kReported[i], ValueAt(now, kReported[i].offset), ValueAt(before, kReported[i].offset));
}

void TakeReceivedOptions(WidgetList& list, const uint8_t* block, size_t size) {
  if (!TheUserSettings || !block) return;
  GameOptionsBlock settings = TheUserSettings->GetOptionsBlock();
  // Starting from the player's own settings lets a short block leave the rest unchanged: 8 bytes
  // reach only the options at offsets 0 and 4. A longer block is cut to the structure's size.
  GameOptionsBlock received = settings;
  std::memcpy(&received, block, std::min(size, sizeof received));
  for (const ReportedOption& option : kReported) {
    // A received game speed of 9 becomes 7, for example. Fields of the block that the table does
    // not list keep the player's own values.
    const int32_t value = std::clamp(ValueAt(received, option.offset), option.lowest, option.highest);
    // Reported before the value is stored, while the settings still hold the old one to compare
    // with.
    ReportOne(list, option, value, ValueAt(settings, option.offset));
    SetValueAt(settings, option.offset, value);
  }
  TheUserSettings->SetOptionsBlock(settings);
}

void TakeReceivedCustomOptions(const CKQEvent& event) {
  const auto* options = dynamic_cast<const SetOptionsEvent*>(&event);
  if (!options || !TheUserSettings) return;
  // Stops at the shorter of the two lists, so options the event does not carry keep their status.
  for (size_t i = 0; i < options->GetCount() && i < TheUserSettings->OptionCount(); ++i)
    TheUserSettings->SetOptionStatus(i, options->GetOption(i));
}

bool IsSetupMessage(uint16_t type) {
  switch (type) {
    case APPMSG_CHATSTRING:
    case APPMSG_LOADGAME:
    case APPMSG_SCENARIO:
    case APPMSG_COUNTRY:
    case APPSET_OPTIONS:
    case CKQEVT_UPDATE_PLAYERS:
    case CKQEVT_PLAYER_DATA:
    case CKQEVT_PLAYER_REMOVE:
    case CKQEVT_SESSION_REMOVED:
    case CKQEVT_FRONTEND_COUNTRY_CHANGE:
    case CKQEVT_KICKOUT_PLAYER:
    case CKQEVT_I_WANT_SCENARIO:
    case CKQEVT_INIT_PACKET:
    case CKQEVT_PACKET:
    case CKQEVT_PACKET_RECIVED:
    case CKQEVT_SET_OPTIONS:
      return true;
    default:
      return false;
  }
}

int SettlingUpdate(FrontEndScreen& screen, CKQEvent* event) {
  // Set-up messages end here with 0; other events, and a null event, go on to the base screen.
  if (event && IsSetupMessage(event->GetType())) return 0;
  // The qualified name calls the base version directly; a virtual call could lead back into the
  // screen's own override.
  return screen.FrontEndScreen::Update(event);
}

void NotifySetupOwner(NamedObject*& owner) {
  if (!owner) return;
  NamedObject* told = owner;
  // Cleared before the owner is told, so that a call coming back here from its handler finds null
  // and does not tell it twice.
  owner = nullptr;
  // The event lives on the stack, so the handler must not keep a pointer to it.
  SimpleEvent started(CKQEVT_GAME_STARTED, kBroadcastId);
  told->HandleEvent(&started);
}

// The slot must lie within both the array and the player count before it is looked up, so any
// number can be passed in.
bool IsSessionSlot(int32_t slot) {
  return TheNetSession && slot >= 0 && slot < NetSession::kMaxPlayers &&
         static_cast<uint32_t>(slot) < TheNetSession->playerCount && TheNetSession->slots[slot].inUse;
}

uint32_t FrontEndSeed() { return TheFrontEndManager ? TheFrontEndManager->chosenSeed : 0; }

void DrawSetupHeading(const char* key, int32_t x, int32_t y) {
  Font* heading = GetFont(kHeadingFont);
  if (heading && Display::backBuffer) heading->DrawTextCenteredShadowed(GetText(key), x, y, Display::backBuffer, 0xFFFF);
}

void DrawSetupHeadings() {
  DrawSetupHeading("FESTR_SCENARIOS", 132, 40);
  Font* heading = GetFont(kHeadingFont);
  if (!heading || !Display::backBuffer) return;
  char line[128];
  // Gives "3" and the text of FESTR_PLAYERS for three players, and 0 without a session; a line
  // longer than 127 characters is cut.
  std::snprintf(line, sizeof line, "%u %s", TheNetSession ? TheNetSession->playerCount : 0u, GetText("FESTR_PLAYERS"));
  heading->DrawTextCenteredShadowed(line, 132, 474, Display::backBuffer, 0xFFFF);
}
