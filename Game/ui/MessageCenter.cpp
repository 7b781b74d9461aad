#include "ui/MessageCenter.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/FormatArgs.h"
#include "core/Log.h"
#include "core/TextDatabase.h"
#include "core/UserSettings.h"
#include "country/CountryTable.h"
#include "engine/Drawable.h"
#include "engine/GenericButton.h"
#include "engine/RadioGroup.h"
#include "engine/SoundInterface.h"
#include "engine/WidgetList.h"
#include "events/SessionState.h"
#include "platform/GameRandom.h"
#include "ui/GameMessagePopup.h"
#include "ui/GameScreen.h"
#include "ui/MessageLogWindow.h"
#include "ui/LocalPlayer.h"

MessageCenter TheMessageCenter;

// Entry 0 doubles as the fallback of GetFrameColour for an unknown type or a colour index above 8.
const FrameColour MessageFrameColours[9] = {
    {190, 223, 32}, {84, 106, 170}, {96, 159, 159}, {159, 96, 96},   {37, 154, 218},
    {204, 51, 51},  {138, 159, 96}, {159, 96, 155}, {127, 127, 127},
};

namespace {

constexpr int32_t kMessageSound = 23;
constexpr int32_t kConvoySoundEven = 12;
constexpr int32_t kConvoySoundOdd = 13;

// Shared by every MessageCenter object. While it is null the date stays empty and a log line
// starts with " : ".
MessageCenter::DateText g_dateText = nullptr;

// The form of address by the local player's victory points, a hundred a step.
const char* TitleKey() {
  static const char* const kKeys[] = {"MESS_MASTERCALL1", "MESS_MASTERCALL2", "MESS_MASTERCALL3",
                                      "MESS_MASTERCALL4", "MESS_MASTERCALL5", "MESS_MASTERCALL6"};
  if (!TheLocalPlayer) return kKeys[0];
  const auto step = static_cast<int32_t>(static_cast<double>(TheLocalPlayer->GetCountry()->victory_points) * 0.01);
  return kKeys[std::clamp(step, 0, 5)];
}

FormatArg ToFormatArg(const MessageArg& arg) {
  return arg.isNumber ? FormatArg(static_cast<int>(arg.number)) : FormatArg(arg.text.c_str());
}

// A language text is never trusted as a format: one whose placeholders do not fit is shown
// as it stands, and noted.
std::string FormatMessageText(int32_t type, const std::string& text, const std::vector<FormatArg>& args) {
  if (!IsFormatForArgs(text.c_str(), args)) {
    SaveDebugLog("Message %d: the text does not fit its arguments: %s\n", static_cast<int>(type), text.c_str());
    return text;
  }
  return FormatCheckedArgs(text.c_str(), args);
}

// LoadUserChoices and StoreUserChoices index the settings record's arrays by message type, so both
// counts must agree.
static_assert(kMessageTypeCount == static_cast<int32_t>(kSettingsMessageTypes));

// Any letter but N, L or B gives the pausing pop-up, the most intrusive choice.
int32_t ChoiceOfLetter(char c) {
  switch (c) {
    case 'N': return kDoNotDisplay;
    case 'L': return kDisplayInLog;
    case 'B': return kDisplayInBox;
    default: return kDisplayPause;
  }
}

// The flags of one copy for a choice number; choice 1 leaves inBox as it was.
void WriteChoice(MessageSetting& s, int32_t copy, int32_t choice) {
  uint8_t& inBox = s.display[copy][0];
  uint8_t& shown = s.display[copy][1];
  uint8_t& pause = s.pause[copy];
  switch (choice) {
    // A kept inBox of 1 does not disturb GetChoice or PrepareTexts, as both test shown first.
    case kDoNotDisplay: shown = 0, pause = 0; break;
    case kDisplayInLog: inBox = 0, shown = 1, pause = 0; break;
    case kDisplayInBox: inBox = 1, shown = 1, pause = 0; break;
    case kDisplayPause: inBox = 1, shown = 1, pause = 1; break;
    default: break;
  }
}

}  // namespace

// For the global TheMessageCenter this runs during static initialisation, so GetMessageTypeInfo
// must not rely on globals of other source files being constructed already.
MessageCenter::MessageCenter() { BuildTable(); }

MessageCenter::MessageCenter(const MessageCenter& other) { *this = other; }

// std::copy may not write to the start of its own source range, hence the test for
// self-assignment.
MessageCenter& MessageCenter::operator=(const MessageCenter& other) {
  if (this != &other) std::copy(std::begin(other.settings), std::end(other.settings), std::begin(settings));
  return *this;
}

void MessageCenter::BuildTable() {
  for (int32_t i = 0; i < kMessageTypeCount; ++i) {
    MessageSetting& s = settings[i];
    const MessageTypeInfo& row = GetMessageTypeInfo(i);
    // The reset comes before WriteChoice because choice 1 leaves inBox alone; without it a rebuilt
    // record could keep an old box flag.
    s = MessageSetting{};
    s.id = static_cast<uint32_t>(i);
    s.group = row.group;
    // Only the pointer is kept, so the row's key has to live as long as this table.
    s.key = row.key;
    s.colour = row.colour;
    for (int32_t copy : {kChoiceDefault, kChoiceCurrent, kChoiceBackup}) WriteChoice(s, copy, ChoiceOfLetter(row.choice));
  }
}

MessageSetting* MessageCenter::GetSetting(int32_t type) {
  return type >= 0 && type < kMessageTypeCount ? &settings[type] : nullptr;
}

// Copies raw flags without checking that they form one of the four choices. A record with shown 1,
// inBox 0 and pause 1, for instance, reads back through GetChoice as choice 2.
void MessageCenter::LoadUserChoices(const UserSettings& from) {
  for (int32_t i = 0; i < kMessageTypeCount; ++i) {
    settings[i].display[kChoiceCurrent][1] = from.messageShown[i] ? 1 : 0;
    settings[i].display[kChoiceCurrent][0] = from.messageInBox[i] ? 1 : 0;
    settings[i].pause[kChoiceCurrent] = from.messagePause[i] ? 1 : 0;
  }
}

void MessageCenter::StoreUserChoices(UserSettings& to) const {
  for (int32_t i = 0; i < kMessageTypeCount; ++i) {
    to.messageShown[i] = settings[i].display[kChoiceCurrent][1];
    to.messageInBox[i] = settings[i].display[kChoiceCurrent][0];
    to.messagePause[i] = settings[i].pause[kChoiceCurrent];
  }
}

void MessageCenter::SetChoice(int32_t type, int32_t choice) {
  if (MessageSetting* s = GetSetting(type)) WriteChoice(*s, kChoiceCurrent, choice);
}

// The tests run from shown to inBox to pause, so a later flag counts only when the earlier ones
// are set: shown 0 with inBox 1 is still choice 1.
int32_t MessageCenter::GetChoice(int32_t type) const {
  if (type < 0 || type >= kMessageTypeCount) return 0;
  const MessageSetting& s = settings[type];
  if (!s.IsShown()) return kDoNotDisplay;
  if (!s.IsInBox()) return kDisplayInLog;
  return s.PausesGame() ? kDisplayPause : kDisplayInBox;
}

// Group 4 has no case in Route's switch, so Route itself makes no pop-up for these types.
bool MessageCenter::IsProposalInBox(int32_t type) const {
  return type >= 0 && type < kMessageTypeCount && settings[type].group == 4 && settings[type].IsInBox();
}

FrameColour MessageCenter::GetFrameColour(int32_t type) const {
  const uint32_t index = type >= 0 && type < kMessageTypeCount ? settings[type].colour : 0;
  return MessageFrameColours[index < 9 ? index : 0];
}

void MessageCenter::InstallDateText(DateText text) { g_dateText = text; }

// The current inBox flag alone decides which text comes back, and Notify depends on that to get
// both texts of one type.
bool MessageCenter::PrepareTexts(int32_t type, std::string& text) const {
  if (type < 0 || type >= kMessageTypeCount) return false;
  const MessageSetting& s = settings[type];
  if (!s.IsShown()) return false;
  const std::string key = s.key;
  if (s.IsInBox()) {
    text = JoinMessageRows(key);
  } else {
    text = GetText((key + "_LOG").c_str());
  }
  // Done before any formatting, so the "%t" marks are already gone when the text is checked
  // against its arguments.
  ExpandTitle(text);
  return true;
}

void MessageCenter::ExpandTitle(std::string& text) {
  for (size_t at = text.find("%t"); at != std::string::npos; at = text.find("%t", at)) {
    const char* title = GetText(TitleKey());
    // With the title "Duke", "Hail %t!" has its mark at 5; the search resumes at 9, on the "!".
    text.replace(at, 2, title);
    // The form of address is not searched again: one holding "%t" cannot repeat forever.
    at += std::strlen(title);
  }
}

void MessageCenter::Notify(const PlayerMessage& message) {
  MessageSetting* s = GetSetting(message.type);
  std::string text;
  if (!s || !PrepareTexts(message.type, text)) return;
  std::vector<FormatArg> logArgs, popupArgs;
  // The log text takes only the arguments listed here, in the listed order: with arguments A, B, C
  // and indexes 2, 0 it gets C, then A. An index past the end is skipped, which moves the later
  // ones forward. The pop-up gets all arguments in their own order.
  for (uint8_t i : message.logArgs)
    if (i < message.args.size()) logArgs.push_back(ToFormatArg(message.args[i]));
  for (const MessageArg& arg : message.args) popupArgs.push_back(ToFormatArg(arg));
  // Captures by reference, so each call formats whatever text holds at that moment: the log text
  // first, the pop-up text afterwards.
  auto route = [&](const std::vector<FormatArg>& args) {
    Route(message.type, message.country, FormatMessageText(message.type, text, args), message.province,
          message.subject, message.panel);
  };
  if (s->IsInBox()) {
    // The log line first: the type is taken out of its box for that moment only.
    const std::string popupText = text;
    uint8_t& inBox = s->display[kChoiceCurrent][0];
    inBox = 0;
    PrepareTexts(message.type, text);
    route(logArgs);
    // Must be back at 1 before the second route, or Route would write the pop-up text as another
    // log line.
    inBox = 1;
    text = popupText;
    route(popupArgs);
  } else {
    route(logArgs);
  }
}

void MessageCenter::NotifyText(int32_t type, uint32_t country, const char* text, const char* provinceName,
                               uint32_t province) {
  // The older form names no header argument: its texts follow an empty one.
  std::vector<std::string> texts{""};
  // Null and empty texts are left out instead of becoming empty arguments, so a null text with the
  // province name "Paris" gives "", "Paris".
  for (const char* t : {text, provinceName})
    if (t && *t) texts.emplace_back(t);
  NotifyTexts(type, country, texts, province);
}

void MessageCenter::NotifyTexts(int32_t type, uint32_t country, const std::vector<std::string>& texts,
                                uint32_t province) {
  // The callers' 0 for no province becomes -1, the value the log line tests for.
  Notify(PlayerMessage::FromTexts(type, country, texts, province ? static_cast<int32_t>(province) : -1));
}

void MessageCenter::Route(int32_t type, uint32_t country, const std::string& text, int32_t province,
                          const TypedId& subject, int32_t panel) {
  const MessageSetting* s = GetSetting(type);
  if (!s) return;
  if (!s->IsInBox()) {
    char date[128] = {};
    if (g_dateText) g_dateText(date, sizeof date, GetGameDate());
    auto entry = std::make_unique<MessageLogEntry>(std::string(date) + " : " + text);
    entry->province = province;
    entry->panel = panel;
    entry->subject = subject;
    // Without a log window the entry is simply destroyed on return.
    if (TheMessageLogWindow) TheMessageLogWindow->Add(std::move(entry), type);
    return;
  }
  // Messages are raised on one machine only: the cosmetic generator keeps the game's sequence.
  const bool convoy = type == 109 || type == 110;
  // Types 109 and 110 get sound 12 or 13 at random. The sound comes before the screen test below,
  // so it is played even when no pop-up follows.
  PlaySoundEffect(convoy ? (platform::CosmeticRand() % 2 == 0 ? kConvoySoundEven : kConvoySoundOdd) : kMessageSound);
  // The game screen's window list owns the pop-ups; without it nobody could show one.
  if (!TheGameScreen) return;
  const std::string key = s->key;
  const std::string caption1 = GetText((key + "_BTN1").c_str());
  const std::string caption2 = GetText((key + "_BTN2").c_str());
  Country* shown = GetCountryByIndex(static_cast<int32_t>(country));
  // The group decides what the second button carries: none in group 0, a province in group 1, a
  // panel in group 2, whose subject goes to the constructor.
  switch (s->group) {
    case 0: {
      auto* popup = new PlainMessagePopup(shown, type);
      popup->SetRowsText(text.c_str());
      popup->SetButtons(caption1.c_str());
      break;
    }
    case 1: {
      auto* popup = new ProvinceMessagePopup(shown, type);
      popup->SetRowsText(text.c_str());
      popup->SetButtons(caption1.c_str(), caption2.c_str(), province);
      break;
    }
    case 2: {
      auto* popup = new SubjectMessagePopup(shown, subject, type);
      popup->SetRowsText(text.c_str());
      popup->SetButtons(caption1.c_str(), caption2.c_str(), panel);
      break;
    }
    default:
      break;  // proposals have their own pop-ups
  }
}

// The hooks work on the global TheMessageCenter, so choices in any other copy do not reach the
// settings record.
void InstallMessageChoiceSeam() {
  InstallMessageChoiceHooks({[](UserSettings& s) { TheMessageCenter.StoreUserChoices(s); },
                             [](const UserSettings& s) { TheMessageCenter.LoadUserChoices(s); }});
}

void RemoveMessageChoiceSeam() { InstallMessageChoiceHooks({}); }
