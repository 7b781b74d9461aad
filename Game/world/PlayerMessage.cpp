#include "world/PlayerMessage.h"

#include <utility>

#include "world/LocalPlayerSide.h"

namespace {

using F = MessageForm;

// Every type in id order. Types 152, 157, 158, 163 share their texts, as do 179, 180, 185.
constexpr MessageTypeInfo kTypes[kMessageTypeCount] = {
    {"TUTORIAL", 0, 'P', 8, F::k4a},
    {"EVENTOTHER", 0, 'L', 8, F::k4a},
    {"EVENTOTHERS", 0, 'L', 8, F::k5a},
    {"BFIN", 2, 'B', 6, F::k6d},
    {"BPFIN", 2, 'B', 6, F::k6d},
    {"PFIN", 1, 'B', 6, F::k5c},
    {"CFIN", 0, 'B', 6, F::k3a},
    {"UFIN", 2, 'B', 6, F::k7b},
    {"TECHFINISHED", 1, 'B', 3, F::k4a},
    {"GAINTECH", 0, 'B', 3, F::k4a},
    {"REMOVETECH", 0, 'B', 3, F::k4a},
    {"PUPPETUS", 1, 'B', 4, F::k4c},
    {"PUPPET", 1, 'L', 4, F::k5c},
    {"RPUPPETUS", 1, 'B', 4, F::k4c},
    {"RPUPPET", 1, 'L', 4, F::k5c},
    {"WEINFL", 1, 'L', 4, F::k6b},
    {"THEYINFL", 1, 'N', 4, F::k7a},
    {"INFLUS", 1, 'B', 4, F::k6b},
    {"DECLWAR", 1, 'P', 5, F::k4c},
    {"PEACEPROP", 4, 'B', 4, F::kNone},
    {"PEACEACCEPT", 1, 'B', 4, F::k5c},
    {"PEACEREJECT", 1, 'B', 4, F::k4c},
    {"MILALLPROP", 4, 'B', 4, F::kNone},
    {"MILALLACCEPT", 0, 'B', 4, F::k3a},
    {"MILALLREJECT", 0, 'B', 4, F::k3a},
    {"MILALLINVPROP", 4, 'B', 4, F::kNone},
    {"MILALLINVACCEPT", 1, 'B', 4, F::k4a},
    {"MILALLINVREJECT", 0, 'B', 4, F::kNone},
    {"MILALLJOINPROP", 4, 'B', 4, F::kNone},
    {"MILALLBAN", 0, 'B', 4, F::kNone},
    {"ANNEXACCEPT", 1, 'B', 4, F::k4c},
    {"ANNEXREJECT", 1, 'B', 4, F::k4c},
    {"TCPTUS", 1, 'B', 4, F::k4c},
    {"TCTAUS", 1, 'B', 4, F::k5c},
    {"TCNAUS", 1, 'B', 4, F::k4c},
    {"MILALLEXPIRY", 0, 'B', 4, F::kNone},
    {"PEACEEXPIRY", 0, 'B', 4, F::k3a},
    {"TRADEEXPIRY", 0, 'B', 4, F::k3a},
    {"NAPEXPIRY", 0, 'B', 4, F::k3a},
    {"ANNEXACCEPTOTHER", 1, 'B', 4, F::k5c},
    {"MILLALLINVACCEPTOTHER", 1, 'L', 4, F::k5c},
    {"MILALLBANOTHER", 1, 'L', 4, F::k5c},
    {"DECLWAROTHER", 1, 'B', 5, F::k5c},
    {"PEACEACCEPTOTHER", 1, 'L', 4, F::k6b},
    {"JOINWAROTHER", 1, 'L', 5, F::k6b},
    {"MILALLBREAK", 0, 'L', 4, F::k4a},
    {"WHITEPEACEUS", 0, 'B', 4, F::k4a},
    {"WHITEPEACEOTHER", 0, 'L', 4, F::k4a},
    {"NEWNATION", 0, 'B', 4, F::k4a},
    {"BROKENUS", 0, 'P', 4, F::kNone},
    {"BROKENOTHER", 0, 'L', 4, F::k3a},
    {"WECOUP", 0, 'L', 4, F::k4c},
    {"THEYCOUPUS", 0, 'B', 4, F::k4c},
    {"THEYCOUP", 0, 'L', 4, F::k5c},
    {"WECOUPF", 0, 'L', 4, F::k4c},
    {"THEYCOUPUSF", 0, 'B', 4, F::k4c},
    {"THEYCOUPF", 0, 'L', 4, F::k5c},
    {"WGEXP", 1, 'L', 4, F::k5c},
    {"TGEXP", 1, 'N', 4, F::kNone},
    {"TGEXPUS", 1, 'B', 4, F::k5c},
    {"WRETEXP", 1, 'L', 4, F::k5c},
    {"TRETEXP", 1, 'N', 4, F::kNone},
    {"TRETEXPUS", 1, 'B', 4, F::k5c},
    {"DEMTERR", 4, 'B', 4, F::kNone},
    {"WEADT", 1, 'L', 4, F::k5c},
    {"THEYADT", 1, 'L', 4, F::k6b},
    {"ADTUS", 1, 'B', 4, F::k5c},
    {"WEDDT", 1, 'L', 4, F::k4c},
    {"THEYDDT", 1, 'N', 4, F::k5c},
    {"DDTUS", 1, 'B', 4, F::k4c},
    {"WAMC", 1, 'L', 4, F::k4c},
    {"TAMC", 1, 'N', 4, F::k5c},
    {"TAMCU", 1, 'B', 4, F::k4c},
    {"WDMC", 1, 'L', 4, F::k4c},
    {"TDMC", 1, 'N', 4, F::k5c},
    {"TDMCU", 1, 'B', 4, F::k4c},
    {"WCMC", 1, 'L', 4, F::k4c},
    {"TCMC", 1, 'N', 4, F::k5c},
    {"TCMCU", 1, 'B', 4, F::k4c},
    {"DEALWE", 4, 'B', 4, F::kNone},
    {"WADD", 1, 'L', 4, F::k4c},
    {"TADD", 1, 'N', 4, F::k5c},
    {"TADDU", 1, 'B', 4, F::k4c},
    {"WDDD", 1, 'L', 4, F::k4c},
    {"TDDD", 1, 'N', 4, F::k5c},
    {"TDDDU", 1, 'B', 4, F::k4c},
    {"NAGGWE", 4, 'L', 4, F::kNone},
    {"WANAP", 1, 'L', 4, F::k4c},
    {"TANAP", 1, 'N', 4, F::k5c},
    {"TANAPU", 1, 'B', 4, F::k4c},
    {"WDNAP", 1, 'N', 4, F::k4c},
    {"TDNAP", 1, 'L', 4, F::k5c},
    {"TDNAPU", 1, 'B', 4, F::k4c},
    {"ANNEXTOUS", 4, 'L', 4, F::kNone},
    {"ACCTOUS", 4, 'L', 4, F::kNone},
    {"GUARATOUS", 0, 'B', 4, F::kNone},
    {"WEGUARA", 0, 'L', 4, F::k3a},
    {"ACCMILUS", 0, 'B', 4, F::k3a},
    {"DECMILUS", 0, 'B', 4, F::k3a},
    {"ACCMILOTHER", 0, 'L', 4, F::k4a},
    {"CANCMILUS", 0, 'B', 4, F::k3a},
    {"CANMILOTHE", 0, 'L', 4, F::k4a},
    {"REVMILUS", 0, 'B', 4, F::k3a},
    {"REVMILOTHER", 0, 'L', 4, F::k4a},
    {"AMISFIN", 2, 'B', 2, F::k7b},
    {"NMISFIN", 2, 'B', 1, F::k7b},
    {"TASKFORCE", 1, 'B', 1, F::kNone},
    {"DIVDEPLOY", 2, 'L', 0, F::k8a},
    {"CONVOYSPOT", 1, 'L', 1, F::k5c},
    {"CONVOYLOSS", 1, 'L', 1, F::kNone},
    {"CONVOYLOSST", 1, 'B', 1, F::k5c},
    {"LEADERDIES", 2, 'B', 7, F::k6d},
    {"OTHER_LEADERDIES", 0, 'B', 7, F::k3a},
    {"LEADERNEW", 1, 'B', 7, F::k5c},
    {"PROVOWNOCC", 1, 'B', 0, F::k5c},
    {"ABLOSS", 1, 'L', 2, F::k5c},
    {"ABWIN", 1, 'L', 2, F::k5c},
    {"LBLOSS", 1, 'B', 0, F::k5c},
    {"LBWIN", 1, 'B', 0, F::k5c},
    {"NBLOSS", 1, 'B', 1, F::k6b},
    {"NBWIN", 1, 'B', 1, F::k6b},
    {"LIBPROV", 1, 'B', 0, F::kNone},
    {"REVOLT", 1, 'B', 0, F::k4c},
    {"LIBPROVOTHERALLY", 1, 'N', 0, F::kNone},
    {"LBWINOTHER", 1, 'N', 0, F::kNone},
    {"NBWINOTHER", 1, 'N', 2, F::k7a},
    {"ABWINOTHER", 1, 'N', 1, F::kNone},
    {"ARMYDESTROY", 1, 'B', 0, F::kNone},
    {"ARMYWASTE", 1, 'B', 0, F::kNone},
    {"NAVYDESTROY", 1, 'B', 1, F::kNone},
    {"NAVYWASTE", 1, 'B', 1, F::k4c},
    {"AIRDESTROY", 1, 'B', 2, F::kNone},
    {"AIRARRIVE", 1, 'B', 2, F::k5c},
    {"FLEETARRIVE", 1, 'L', 0, F::k5c},
    {"ARMYARRIVE", 1, 'L', 0, F::k5c},
    {"WESNCOM", 2, 'L', 1, F::k6d},
    {"THEYSNCOM", 2, 'L', 1, F::k7b},
    {"WESLCOM", 2, 'L', 0, F::k6d},
    {"THEYSLCOM", 2, 'L', 0, F::k7b},
    {"WESACOM", 2, 'L', 2, F::k6d},
    {"THEYSACOM", 2, 'L', 2, F::k7b},
    {"ARMYLOAD", 1, 'L', 1, F::k5c},
    {"ARMYUNLOAD", 1, 'L', 1, F::k5c},
    {"WSTRBOMB", 1, 'L', 2, F::k5c},
    {"TSTRBOMB", 1, 'L', 2, F::kNone},
    {"TSTRBOMBUS", 1, 'L', 2, F::k6b},
    {"WTACBOMB", 2, 'L', 2, F::k6d},
    {"WTACBOMBUS", 2, 'L', 2, F::k7b},
    {"WNAVBOMB", 2, 'L', 2, F::k6d},
    {"WNAVBOMBUS", 2, 'L', 2, F::k7b},
    {"NUKE", 1, 'P', 2, F::k4c},
    {"LEADTR", 2, 'B', 7, F::k7b},
    {"SPYAS", 0, 'B', 4, F::kNone},
    {"SPYCOUS", 0, 'B', 4, F::kNone},
    {"SPYCOUF", 0, 'B', 4, F::kNone},
    {"SPYFPS", 0, 'B', 4, F::k3b},
    {"SPYFPF", 0, 'B', 4, F::k3b},
    {"SPYAS", 0, 'B', 4, F::kNone},
    {"SPYAS", 0, 'B', 4, F::kNone},
    {"SPYBLUES", 0, 'B', 4, F::k4b},
    {"SPYBLUEF", 0, 'B', 4, F::k3b},
    {"SPYMASSS", 0, 'B', 4, F::k3b},
    {"SPYMASSF", 0, 'B', 4, F::k3b},
    {"SPYAS", 0, 'B', 4, F::k3b},
    {"SPYAF", 0, 'B', 4, F::k3b},
    {"SPYSMS", 0, 'B', 4, F::k3b},
    {"SPYSMF", 0, 'B', 4, F::k3b},
    {"SPYPRODS", 0, 'B', 4, F::k4b},
    {"SPYPRODF", 0, 'B', 4, F::k3b},
    {"SPYDTES", 0, 'B', 4, F::kNone},
    {"SPYDTEF", 0, 'B', 4, F::k4b},
    {"SPYDNUCF", 0, 'B', 4, F::k3b},
    {"SPYDNUCS", 0, 'B', 4, F::k3b},
    {"SPYASS", 0, 'B', 4, F::k3b},
    {"SPYASF", 0, 'B', 4, F::k3b},
    {"SPY3COUS", 0, 'B', 4, F::k3b},
    {"SPY3COUF", 0, 'B', 4, F::kNone},
    {"SPY3FPS", 0, 'B', 4, F::kNone},
    {"SPY3FPF", 0, 'B', 4, F::k4b},
    {"SPY3AS", 0, 'B', 4, F::kNone},
    {"SPY3AS", 0, 'B', 4, F::kNone},
    {"SPY3BLUES", 0, 'B', 4, F::k5b},
    {"SPY3BLUEF", 0, 'B', 4, F::k5b},
    {"SPY3MASSS", 0, 'B', 4, F::kNone},
    {"SPY3MASSF", 0, 'B', 4, F::k4b},
    {"SPY3AS", 0, 'B', 4, F::kNone},
    {"SPY3AF", 0, 'B', 4, F::k4b},
    {"SPY3SMS", 0, 'B', 4, F::kNone},
    {"SPY3SMF", 0, 'B', 4, F::k4b},
    {"SPY3PRODS", 0, 'B', 4, F::k5b},
    {"SPY3PRODF", 0, 'B', 4, F::kNone},
    {"SPY3DTES", 0, 'B', 4, F::kNone},
    {"SPY3DTEF", 0, 'B', 4, F::kNone},
    {"SPY3DNUCF", 0, 'B', 4, F::k3b},
    {"SPY3DNUCS", 0, 'B', 4, F::k4b},
    {"SPYCHAS", 0, 'B', 4, F::k2b},
    {"SPYCHAF", 0, 'B', 4, F::kNone},
    {"SPY3ASS", 0, 'B', 4, F::kNone},
    {"SPY3ASF", 0, 'B', 4, F::k4b},
};

// Returned for ids outside the table, so GetMessageTypeInfo has a row to refer to for any input.
// Its key is an empty string, not null, and its form asks for no texts.
constexpr MessageTypeInfo kNoType{"", 0, 'N', 0, F::kNone};

}  // namespace

// The word count in a form's name covers the country, one word per text, one for a province or
// panel and two for a subject. So k5c is country + 3 texts + province = 5, and k6d is country + 2
// texts + subject (2) + panel = 6. The letter only separates layouts of equal length: k2b to k5b
// log the header, but k6b and k7b do not.
MessageFormShape GetMessageFormShape(MessageForm form) {
  switch (form) {
    case F::kNone: return {0, false};
    case F::k2b: return {1, true};
    case F::k3a: return {2, false};
    case F::k3b: return {2, true};
    case F::k4a: return {3, false};
    case F::k4b: return {3, true};
    case F::k4c: return {2, false};
    case F::k5a: return {4, false};
    case F::k5b: return {4, true};
    case F::k5c: return {3, false};
    case F::k6b: return {4, false};
    case F::k6d: return {2, false};
    case F::k7a: return {5, false};
    case F::k7b: return {3, false};
    case F::k8a: return {4, false};
  }
  // Reached only by a value that is no enumerator. The switch has no default, which lets a
  // compiler warn when a new form lacks its case.
  return {};
}

// The id is the row's position, so a new type needs its row in place and kMessageTypeCount raised
// with it. Too few rows would still compile and leave zeroed rows with a null key at the end.
const MessageTypeInfo& GetMessageTypeInfo(int32_t type) {
  return type >= 0 && type < kMessageTypeCount ? kTypes[type] : kNoType;
}

// These are the rows THEYSNCOM, THEYSLCOM and THEYSACOM, each with the k7b layout. The test is
// tied to row positions, so inserting a row above them means changing these numbers as well.
bool SwapsLogArguments(int32_t type) { return type == 136 || type == 138 || type == 140; }

// Used by every public constructor and by FromTexts. It leaves province and panel at -1 and
// subject at its default, so the caller sets those afterwards.
PlayerMessage::PlayerMessage(int32_t messageType, uint32_t messageCountry, std::vector<MessageArg> texts,
                             bool logHeader)
    : type(messageType), country(messageCountry), args(std::move(texts)) {
  // Three texts give {1, 2} without the header and {0, 1, 2} with it; a lone header without
  // logHeader gives an empty list. Indices are stored in one byte, so args must not exceed 256
  // entries.
  for (size_t i = logHeader ? 0 : 1; i < args.size(); ++i) logArgs.push_back(static_cast<uint8_t>(i));
}

PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, LogWithHeader) : PlayerMessage(t, c, {h}, true) {}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1) : PlayerMessage(t, c, {h, t1}, false) {}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, LogWithHeader)
    : PlayerMessage(t, c, {h, t1}, true) {}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2) : PlayerMessage(t, c, {h, t1, t2}, false) {}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, LogWithHeader)
    : PlayerMessage(t, c, {h, t1, t2}, true) {}
// A plain int32_t at the end is taken as the province, because MessageArg's constructor from a
// number is explicit. A number meant as a text argument must be wrapped as MessageArg(n) by the
// caller.
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, int32_t p) : PlayerMessage(t, c, {h, t1}, false) {
  province = p;
}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, Arg t3)
    : PlayerMessage(t, c, {h, t1, t2, t3}, false) {}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, Arg t3, LogWithHeader)
    : PlayerMessage(t, c, {h, t1, t2, t3}, true) {}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, int32_t p)
    : PlayerMessage(t, c, {h, t1, t2}, false) {
  province = p;
  // args keeps h, t1, t2 for the pop-up; only the log order turns from {1, 2} to {2, 1}.
  if (SwapsLogArguments(t)) logArgs = {2, 1};
}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, Arg t3, int32_t p)
    : PlayerMessage(t, c, {h, t1, t2, t3}, false) {
  province = p;
}
// A TypedId before the number makes that number the panel instead of the province, which stays at
// -1.
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, const TypedId& s, int32_t p)
    : PlayerMessage(t, c, {h, t1}, false) {
  subject = s;
  panel = p;
}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, Arg t3, Arg t4, int32_t p)
    : PlayerMessage(t, c, {h, t1, t2, t3, t4}, false) {
  province = p;
}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, const TypedId& s, int32_t p)
    : PlayerMessage(t, c, {h, t1, t2}, false) {
  subject = s;
  panel = p;
  // The rows of the swapped types name this layout, so this is the constructor that matches them.
  if (SwapsLogArguments(t)) logArgs = {2, 1};
}
PlayerMessage::PlayerMessage(int32_t t, uint32_t c, Arg h, Arg t1, Arg t2, Arg t3, const TypedId& s, int32_t p)
    : PlayerMessage(t, c, {h, t1, t2, t3}, false) {
  subject = s;
  panel = p;
}

// Picks the layout from the type at run time, where the constructors fix it by their parameters.
// All texts arrive as strings, so isNumber stays false, and subject and panel keep their defaults
// even for a layout that has them. Surplus texts are kept and logged too. An unknown type has the
// kNone shape, so nothing is padded and the log starts at index 1.
PlayerMessage PlayerMessage::FromTexts(int32_t t, uint32_t c, const std::vector<std::string>& texts, int32_t p) {
  const MessageFormShape shape = GetMessageFormShape(GetMessageTypeInfo(t).form);
  std::vector<MessageArg> args(texts.begin(), texts.end());
  // A caller with fewer texts than the layout leaves the rest empty: no placeholder goes unfed.
  while (args.size() < shape.texts) args.emplace_back("");
  // Padding has to come first, because the constructor derives logArgs from the final length: type
  // 136 (k7b, 3 texts) called with two texts gets an empty third one and logArgs {1, 2}.
  PlayerMessage message(t, c, std::move(args), shape.logHeader);
  message.province = p;
  // Swaps only the first two entries, so a surplus text stays behind them: {1, 2, 3} becomes {2,
  // 1, 3}. The size test guards the two accesses should a swapped type ever get a shorter layout.
  if (SwapsLogArguments(t) && message.logArgs.size() >= 2) std::swap(message.logArgs[0], message.logArgs[1]);
  return message;
}

void NotifyPlayerMessage(const PlayerMessage& message) {
  // Without a side the message is dropped, not queued for later.
  if (LocalPlayerSide* side = GetLocalPlayerSide()) side->NotifyMessage(message);
}
