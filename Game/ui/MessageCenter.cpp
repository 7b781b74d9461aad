#include "ui/MessageCenter.h"

#include "core/UserSettings.h"

MessageCenter TheMessageCenter;

const FrameColour MessageFrameColours[9] = {
    {190, 223, 32}, {84, 106, 170}, {96, 159, 159}, {159, 96, 96},   {37, 154, 218},
    {204, 51, 51},  {138, 159, 96}, {159, 96, 155}, {127, 127, 127},
};

namespace {

static_assert(kMessageTypeCount == static_cast<int32_t>(kSettingsMessageTypes));

// One type as the table lists it: key, group, default choice (N, L, B or P), colour.
struct TypeRow {
  const char* key;
  uint32_t group;
  char choice;
  uint32_t colour;
};

constexpr TypeRow kTypes[kMessageTypeCount] = {
    {"TUTORIAL", 0, 'P', 8},
    {"EVENTOTHER", 0, 'L', 8},
    {"EVENTOTHERS", 0, 'L', 8},
    {"BFIN", 2, 'B', 6},
    {"BPFIN", 2, 'B', 6},
    {"PFIN", 1, 'B', 6},
    {"CFIN", 0, 'B', 6},
    {"UFIN", 2, 'B', 6},
    {"TECHFINISHED", 1, 'B', 3},
    {"GAINTECH", 0, 'B', 3},
    {"REMOVETECH", 0, 'B', 3},
    {"PUPPETUS", 1, 'B', 4},
    {"PUPPET", 1, 'L', 4},
    {"RPUPPETUS", 1, 'B', 4},
    {"RPUPPET", 1, 'L', 4},
    {"WEINFL", 1, 'L', 4},
    {"THEYINFL", 1, 'N', 4},
    {"INFLUS", 1, 'B', 4},
    {"DECLWAR", 1, 'P', 5},
    {"PEACEPROP", 4, 'B', 4},
    {"PEACEACCEPT", 1, 'B', 4},
    {"PEACEREJECT", 1, 'B', 4},
    {"MILALLPROP", 4, 'B', 4},
    {"MILALLACCEPT", 0, 'B', 4},
    {"MILALLREJECT", 0, 'B', 4},
    {"MILALLINVPROP", 4, 'B', 4},
    {"MILALLINVACCEPT", 1, 'B', 4},
    {"MILALLINVREJECT", 0, 'B', 4},
    {"MILALLJOINPROP", 4, 'B', 4},
    {"MILALLBAN", 0, 'B', 4},
    {"ANNEXACCEPT", 1, 'B', 4},
    {"ANNEXREJECT", 1, 'B', 4},
    {"TCPTUS", 1, 'B', 4},
    {"TCTAUS", 1, 'B', 4},
    {"TCNAUS", 1, 'B', 4},
    {"MILALLEXPIRY", 0, 'B', 4},
    {"PEACEEXPIRY", 0, 'B', 4},
    {"TRADEEXPIRY", 0, 'B', 4},
    {"NAPEXPIRY", 0, 'B', 4},
    {"ANNEXACCEPTOTHER", 1, 'B', 4},
    {"MILLALLINVACCEPTOTHER", 1, 'L', 4},
    {"MILALLBANOTHER", 1, 'L', 4},
    {"DECLWAROTHER", 1, 'B', 5},
    {"PEACEACCEPTOTHER", 1, 'L', 4},
    {"JOINWAROTHER", 1, 'L', 5},
    {"MILALLBREAK", 0, 'L', 4},
    {"WHITEPEACEUS", 0, 'B', 4},
    {"WHITEPEACEOTHER", 0, 'L', 4},
    {"NEWNATION", 0, 'B', 4},
    {"BROKENUS", 0, 'P', 4},
    {"BROKENOTHER", 0, 'L', 4},
    {"WECOUP", 0, 'L', 4},
    {"THEYCOUPUS", 0, 'B', 4},
    {"THEYCOUP", 0, 'L', 4},
    {"WECOUPF", 0, 'L', 4},
    {"THEYCOUPUSF", 0, 'B', 4},
    {"THEYCOUPF", 0, 'L', 4},
    {"WGEXP", 1, 'L', 4},
    {"TGEXP", 1, 'N', 4},
    {"TGEXPUS", 1, 'B', 4},
    {"WRETEXP", 1, 'L', 4},
    {"TRETEXP", 1, 'N', 4},
    {"TRETEXPUS", 1, 'B', 4},
    {"DEMTERR", 4, 'B', 4},
    {"WEADT", 1, 'L', 4},
    {"THEYADT", 1, 'L', 4},
    {"ADTUS", 1, 'B', 4},
    {"WEDDT", 1, 'L', 4},
    {"THEYDDT", 1, 'N', 4},
    {"DDTUS", 1, 'B', 4},
    {"WAMC", 1, 'L', 4},
    {"TAMC", 1, 'N', 4},
    {"TAMCU", 1, 'B', 4},
    {"WDMC", 1, 'L', 4},
    {"TDMC", 1, 'N', 4},
    {"TDMCU", 1, 'B', 4},
    {"WCMC", 1, 'L', 4},
    {"TCMC", 1, 'N', 4},
    {"TCMCU", 1, 'B', 4},
    {"DEALWE", 4, 'L', 4},
    {"WADD", 1, 'L', 4},
    {"TADD", 1, 'N', 4},
    {"TADDU", 1, 'B', 4},
    {"WDDD", 1, 'L', 4},
    {"TDDD", 1, 'N', 4},
    {"TDDDU", 1, 'B', 4},
    {"NAGGWE", 4, 'L', 4},
    {"WANAP", 1, 'L', 4},
    {"TANAP", 1, 'N', 4},
    {"TANAPU", 1, 'B', 4},
    {"WDNAP", 1, 'N', 4},
    {"TDNAP", 1, 'L', 4},
    {"TDNAPU", 1, 'B', 4},
    {"ANNEXTOUS", 4, 'L', 4},
    {"ACCTOUS", 4, 'L', 4},
    {"GUARATOUS", 0, 'B', 4},
    {"WEGUARA", 0, 'L', 4},
    {"ACCMILUS", 0, 'B', 4},
    {"DECMILUS", 0, 'B', 4},
    {"ACCMILOTHER", 0, 'L', 4},
    {"CANCMILUS", 0, 'B', 4},
    {"CANMILOTHE", 0, 'L', 4},
    {"REVMILUS", 0, 'B', 4},
    {"REVMILOTHER", 0, 'L', 4},
    {"AMISFIN", 2, 'B', 2},
    {"NMISFIN", 2, 'B', 1},
    {"TASKFORCE", 1, 'B', 1},
    {"DIVDEPLOY", 2, 'L', 0},
    {"CONVOYSPOT", 1, 'L', 1},
    {"CONVOYLOSS", 1, 'L', 1},
    {"CONVOYLOSST", 1, 'B', 1},
    {"LEADERDIES", 2, 'B', 7},
    {"OTHER_LEADERDIES", 0, 'B', 7},
    {"LEADERNEW", 1, 'B', 7},
    {"PROVOWNOCC", 1, 'B', 0},
    {"ABLOSS", 1, 'L', 2},
    {"ABWIN", 1, 'L', 2},
    {"LBLOSS", 1, 'B', 0},
    {"LBWIN", 1, 'B', 0},
    {"NBLOSS", 1, 'B', 1},
    {"NBWIN", 1, 'B', 1},
    {"LIBPROV", 1, 'B', 0},
    {"REVOLT", 1, 'B', 0},
    {"LIBPROVOTHERALLY", 1, 'N', 0},
    {"LBWINOTHER", 1, 'N', 0},
    {"NBWINOTHER", 1, 'N', 2},
    {"ABWINOTHER", 1, 'N', 1},
    {"ARMYDESTROY", 1, 'B', 0},
    {"ARMYWASTE", 1, 'B', 0},
    {"NAVYDESTROY", 1, 'B', 1},
    {"NAVYWASTE", 1, 'B', 1},
    {"AIRDESTROY", 1, 'B', 2},
    {"AIRARRIVE", 1, 'B', 2},
    {"FLEETARRIVE", 1, 'L', 0},
    {"ARMYARRIVE", 1, 'L', 0},
    {"WESNCOM", 2, 'L', 1},
    {"THEYSNCOM", 2, 'L', 1},
    {"WESLCOM", 2, 'L', 0},
    {"THEYSLCOM", 2, 'L', 0},
    {"WESACOM", 2, 'L', 2},
    {"THEYSACOM", 2, 'L', 2},
    {"ARMYLOAD", 1, 'L', 1},
    {"ARMYUNLOAD", 1, 'L', 1},
    {"WSTRBOMB", 1, 'L', 2},
    {"TSTRBOMB", 1, 'L', 2},
    {"TSTRBOMBUS", 1, 'L', 2},
    {"WTACBOMB", 2, 'L', 2},
    {"WTACBOMBUS", 2, 'L', 2},
    {"WNAVBOMB", 2, 'L', 2},
    {"WNAVBOMBUS", 2, 'L', 2},
    {"NUKE", 1, 'P', 2},
    {"LEADTR", 2, 'B', 7},
    {"SPYAS", 0, 'B', 4},
    {"SPYCOUS", 0, 'B', 4},
    {"SPYCOUF", 0, 'B', 4},
    {"SPYFPS", 0, 'B', 4},
    {"SPYFPF", 0, 'B', 4},
    {"SPYAS", 0, 'B', 4},
    {"SPYAS", 0, 'B', 4},
    {"SPYBLUES", 0, 'B', 4},
    {"SPYBLUEF", 0, 'B', 4},
    {"SPYMASSS", 0, 'B', 4},
    {"SPYMASSF", 0, 'B', 4},
    {"SPYAS", 0, 'B', 4},
    {"SPYAF", 0, 'B', 4},
    {"SPYSMS", 0, 'B', 4},
    {"SPYSMF", 0, 'B', 4},
    {"SPYPRODS", 0, 'B', 4},
    {"SPYPRODF", 0, 'B', 4},
    {"SPYDTES", 0, 'B', 4},
    {"SPYDTEF", 0, 'B', 4},
    {"SPYDNUCF", 0, 'B', 4},
    {"SPYDNUCS", 0, 'B', 4},
    {"SPYASS", 0, 'B', 4},
    {"SPYASF", 0, 'B', 4},
    {"SPY3COUS", 0, 'B', 4},
    {"SPY3COUF", 0, 'B', 4},
    {"SPY3FPS", 0, 'B', 4},
    {"SPY3FPF", 0, 'B', 4},
    {"SPY3AS", 0, 'B', 4},
    {"SPY3AS", 0, 'B', 4},
    {"SPY3BLUES", 0, 'B', 4},
    {"SPY3BLUEF", 0, 'B', 4},
    {"SPY3MASSS", 0, 'B', 4},
    {"SPY3MASSF", 0, 'B', 4},
    {"SPY3AS", 0, 'B', 4},
    {"SPY3AF", 0, 'B', 4},
    {"SPY3SMS", 0, 'B', 4},
    {"SPY3SMF", 0, 'B', 4},
    {"SPY3PRODS", 0, 'B', 4},
    {"SPY3PRODF", 0, 'B', 4},
    {"SPY3DTES", 0, 'B', 4},
    {"SPY3DTEF", 0, 'B', 4},
    {"SPY3DNUCF", 0, 'B', 4},
    {"SPY3DNUCS", 0, 'B', 4},
    {"SPYCHAS", 0, 'B', 4},
    {"SPYCHAF", 0, 'B', 4},
    {"SPY3ASS", 0, 'B', 4},
    {"SPY3ASF", 0, 'B', 4},
};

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
    case kDoNotDisplay: shown = 0, pause = 0; break;
    case kDisplayInLog: inBox = 0, shown = 1, pause = 0; break;
    case kDisplayInBox: inBox = 1, shown = 1, pause = 0; break;
    case kDisplayPause: inBox = 1, shown = 1, pause = 1; break;
    default: break;
  }
}

}  // namespace

MessageCenter::MessageCenter() { BuildTable(); }

void MessageCenter::BuildTable() {
  for (int32_t i = 0; i < kMessageTypeCount; ++i) {
    MessageSetting& s = settings[i];
    const TypeRow& row = kTypes[i];
    s = MessageSetting{};
    s.id = static_cast<uint32_t>(i);
    s.group = row.group;
    s.key = row.key;
    s.colour = row.colour;
    for (int32_t copy : {kChoiceDefault, kChoiceCurrent, kChoiceBackup}) WriteChoice(s, copy, ChoiceOfLetter(row.choice));
  }
}

MessageSetting* MessageCenter::GetSetting(int32_t type) {
  return type >= 0 && type < kMessageTypeCount ? &settings[type] : nullptr;
}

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

int32_t MessageCenter::GetChoice(int32_t type) const {
  if (type < 0 || type >= kMessageTypeCount) return 0;
  const MessageSetting& s = settings[type];
  if (!s.IsShown()) return kDoNotDisplay;
  if (!s.IsInBox()) return kDisplayInLog;
  return s.PausesGame() ? kDisplayPause : kDisplayInBox;
}

bool MessageCenter::IsProposalInBox(int32_t type) const {
  return type >= 0 && type < kMessageTypeCount && settings[type].group == 4 && settings[type].IsInBox();
}

FrameColour MessageCenter::GetFrameColour(int32_t type) const {
  const uint32_t index = type >= 0 && type < kMessageTypeCount ? settings[type].colour : 0;
  return MessageFrameColours[index < 9 ? index : 0];
}

void MessageCenter::Notify(int32_t type, uint32_t country, const char* text, const char* provinceName,
                           uint32_t province) {
  const MessageSetting* setting = GetSetting(type);
  // A type not shown yields nothing at all, whatever its other flags say.
  if (!setting || !setting->IsShown()) return;
  recent.push_back({type, country, text ? text : "", provinceName ? provinceName : "", province});
  if (recent.size() > kRecentMessages) recent.pop_front();
}

void InstallMessageChoiceSeam() {
  InstallMessageChoiceHooks({[](UserSettings& s) { TheMessageCenter.StoreUserChoices(s); },
                             [](const UserSettings& s) { TheMessageCenter.LoadUserChoices(s); }});
}

void RemoveMessageChoiceSeam() { InstallMessageChoiceHooks({}); }
