#pragma once
// What the set-up screens share: their seven buttons, the message lines, and for the two
// multiplayer screens the chat, the player list, the option reports and the owner notice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/UserSettings.h"

class Button;
class CKQEvent;
class CountrySelection;
class FrontEndScreen;
class ScenarioEntry;
struct PlayerSlot;
class NamedObject;
class TextInput;
class WidgetList;

inline constexpr int32_t kSetupButtonCount = 7;
enum SetupButton : int32_t {
  kSetupOptions = 0,
  kSetupStart = 1,
  kSetupAccept = 2,
  kSetupBack = 3,
  kSetupInfoBack = 4,
  kSetupDialogBack = 5,
  kSetupCancel = 6
};

// The buttons with their captions engraved; options, start and back in their places, the
// others off screen for the dialogs that borrow them. Options does not auto-repeat.
void MakeSetupButtons(std::unique_ptr<Button> (&buttons)[kSetupButtonCount]);
// The event offered to options, start and back in turn: the index of the one it clicked (a
// button going down releases options and closes them), kSetupButtonTaken when a button only took
// it, kSetupButtonNone when none did.
constexpr int32_t kSetupButtonTaken = -1, kSetupButtonNone = -2;
int32_t ClickSetupButtons(std::unique_ptr<Button> (&buttons)[kSetupButtonCount], CKQEvent* event, uint8_t& optionsOpen);
// Released when down, shown disabled, and takes clicks without acting.
void DisableButton(Button& button);
// A green or coloured line of the message font, 346 pixels wide, left-aligned and shadowed;
// the list scrolls down to it.
void AddSetupLine(WidgetList& list, const char* text, uint16_t colour);

// "folder\name" of a list entry; empty when it does not fit in size - 1 characters (it would
// name another file).
std::string EntryPath(const ScenarioEntry& entry, size_t size);
// The selection's nations' player texts ("country : player"), in list order, none empty.
void ForEachPlayerText(const CountrySelection& selection, const std::function<void(const char*)>& f);
// The country of the selection's nation at that index, -1 when there is none.
int32_t NationCountry(const CountrySelection& selection, int32_t index);

// The machine's own slot of the session; none without a session.
PlayerSlot* OwnPlayerSlot();
// The own slot takes the country; a change is told to the others.
void SetOwnCountry(int32_t country);

// The multiplayer screens' chat list, chat entry and player list in their places.
std::unique_ptr<WidgetList> MakeChatList();
std::unique_ptr<TextInput> MakeChatEntry();
std::unique_ptr<WidgetList> MakePlayerList();
// One row per named slot of the session, scrolled to the top.
void RebuildPlayerList(WidgetList& list);
// A received chat line: white for the own slot, green for the session's notices (-1),
// yellow for the other players.
void ShowChatLine(WidgetList& list, const CKQEvent& event);
// The entry's completed line goes to every player as "<name> : line" and shows here through
// its local delivery. False while no line was completed.
bool SendChatLine(TextInput& entry);

// Lines for the first `count` of the nine reported options whose value changed.
void ReportOptionChanges(WidgetList& list, const GameOptionsBlock& now, const GameOptionsBlock& before, int count);
inline constexpr int kHostReportedOptions = 5;
inline constexpr int kAllReportedOptions = 9;
// The host's options block as received: the nine reported options are reported and taken,
// each kept within its values; the other bytes stay as they are.
void TakeReceivedOptions(WidgetList& list, const uint8_t* block, size_t size);
// The custom options' values as the host sent them, in list order.
void TakeReceivedCustomOptions(const CKQEvent& event);

// The set-up and transfer messages: the settling of a new screen, which lets its first events
// pass by, must not lose them (the host's player data arrive just as the screen opens).
bool IsSetupMessage(uint16_t type);
// The base screen's Update for everything but those messages.
int SettlingUpdate(FrontEndScreen& screen, CKQEvent* event);

// The owner (the lobby) gets one game-started event, once; later calls do nothing.
void NotifySetupOwner(NamedObject*& owner);
// True for an index of a slot the session holds.
bool IsSessionSlot(int32_t slot);
// The front end's chosen seed; the host's seed reaches the clients in the scenario message.
uint32_t FrontEndSeed();

// The headings of both multiplayer screens: "FESTR_SCENARIOS" and the player count.
void DrawSetupHeadings();
// A heading text centred at (x, y) in the heading font.
void DrawSetupHeading(const char* key, int32_t x, int32_t y);
