// The texts of war and diplomacy in the sample language file: every message takes exactly
// the text arguments its sender gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "core/FormatArgs.h"
#include "platform/PathResolver.h"

namespace fs = std::filesystem;
using namespace sampletest;

namespace {

// The conversions of a text; -1 when one of them is not "%s".
int TextArguments(const std::string& text) {
  // Counts the "%s" pairs from left to right, so "%s and %s" gives 2 and a text without a percent
  // sign gives 0.
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == 's') {
      ++n;
      ++i;
    } else {
      // A percent sign followed by anything but 's' ends the count at once. That covers "%d", a
      // doubled "%%" and a lone '%' as the last character, and since no expected count is
      // negative, -1 fails the comparison for each key.
      return -1;
    }
  }
  return n;
}

// Pairs each key with the number of texts its message takes. Only the number is compared, not the
// order in which the texts are put in.
TEST(DiplomacySample, EveryMessageTakesTheTextsItsSenderGives) {
  const std::map<std::string, std::string> texts = LanguageTextMap();
  // Stops here on an empty map, so the failure points at the language texts as a whole and not at
  // the first key looked up.
  ASSERT_FALSE(texts.empty());
  // A row with 0 demands a text without any percent sign: "100%" would count as -1 and fail just
  // as "%s" would.
  const std::pair<const char*, int> keys[] = {
      {"PEACEPROV", 1},   {"DECLWAR", 2},     {"DECLWAROTHER", 3}, {"JOINWAROTHER", 4}, {"TCPTUS", 2},
      {"TCTAUS", 3},      {"TCNAUS", 2},      {"WEADT", 3},        {"THEYADT", 4},      {"ADTUS", 3},
      {"WEDDT", 2},       {"THEYDDT", 3},     {"DDTUS", 2},        {"WAMC", 2},         {"TAMC", 3},
      {"TAMCU", 2},       {"WDMC", 2},        {"TDMC", 3},         {"TDMCU", 2},        {"WCMC", 2},
      {"TCMC", 3},        {"TCMCU", 2},       {"WADD", 2},         {"TADD", 3},         {"TADDU", 2},
      {"WDDD", 2},        {"TDDD", 3},        {"TDDDU", 2},        {"WANAP", 2},        {"TANAP", 3},
      {"TANAPU", 2},      {"WDNAP", 2},       {"TDNAP", 3},        {"TDNAPU", 2},       {"GUARATOUS", 2},
      {"WEGUARA", 2},     {"ACCMILUS", 2},    {"DECMILUS", 2},     {"ACCMILOTHER", 3},  {"CANCMILUS", 2},
      {"CANMILOTHE", 3},  {"REVMILUS", 2},    {"REVMILOTHER", 3},  {"INVAND", 0},       {"NEG_TA", 0},
      {"NEG_ONE", 0},     {"NEG_FOR", 0},     {"NEG_NOTHING", 0},  {"RESOURCE_OIL", 0}, {"RESOURCE_MONEY", 0},
      {"MESS_BADWORDS1", 0}, {"MESS_BADWORDS2", 0}, {"MESS_BADWORDS3", 0}, {"MESS_BADWORDS4", 0},
  };
  for (const auto& [key, count] : keys) {
    const auto found = texts.find(key);
    // Has to end the test when the key is missing, because the next lines read through the
    // iterator.
    ASSERT_NE(found, texts.end()) << key;
    EXPECT_FALSE(found->second.empty()) << key;
    EXPECT_EQ(TextArguments(found->second), count) << key << ": " << found->second;
  }
}

TEST(DiplomacySample, ActionPanelPicturesUnderTheirNamesAndTextsThatFitTheirArguments) {
  platform::SetDataRoot(fs::path(QOR_TEST_DATA_DIR).string());
  platform::ClearPathCache();
  // Spelled as the game asks for them, "controll" and "agression" included.
  for (const char* name : {"dip_declare_war", "dip_offer_alliance", "bg_action_negotiations", "dip_leave_alliance",
                           "dip_ban_from_alliance", "dip_influence_nation", "dip_military_access",
                           "dip_military_controll", "dip_expeditionary_force", "dip_guarantee_independence",
                           "bg_action_big_negotiations", "dip_offer_non_agression_pact", "dip_cancel_nonagression",
                           "dip_offer_trade", "break_trade_agreement", "bg_peace", "hl_diplomaticaction"}) {
    const auto found = platform::ResolveExisting(std::string("gfx\\interface\\") + name + ".bmp");
    ASSERT_TRUE(found) << name;
    std::string error;
    const auto bmp = ParseBmp(ReadAll(*found), error);
    ASSERT_TRUE(bmp) << name << ": " << error;
    // Drawn at (376, 104): a text panel ends before the action list at x 760; the tall trade
    // and peace panels reach over it to their send button at x 844 and down over the cabinet
    // and the policy rows to the politics frame's foot at y 672.
    const std::string n = name;
    if (n == "hl_diplomaticaction") {
      EXPECT_EQ(bmp->width, 148) << name;
    } else if (n == "bg_action_big_negotiations" || n == "bg_peace") {
      EXPECT_EQ(bmp->width, 544) << name;
      EXPECT_GE(104 + bmp->height, 672) << name;
    } else {
      EXPECT_LE(376 + bmp->width, 760) << name;
    }
  }
  const std::map<std::string, std::string> texts = LanguageTextMap();
  const FormatArg name("Zembla"), month("March"), year(1940), cost(120.0);
  const struct {
    const char* key;
    std::vector<FormatArg> args;
  } keys[] = {
      {"DECLARE_WAR_TITLE", {name}},  {"INFLUENCE_NATION_TITLE", {name}}, {"OFFER_NAP_TITLE", {name}},
      {"DW_DISSENT", {cost}},         {"DW_HAVETREATY", {}},              {"DW_ALLIES", {}},
      {"DWCANTINVITE", {}},           {"DWCANTJOIN", {}},                 {"DIPROL_COST", {cost}},
      {"DIPROL_WAR1", {name, month, year}}, {"DIPROL_PEACE1", {month, year}}, {"DIPROL_INV1", {name, name}},
      {"DIPROL_JOIN3", {name, name}}, {"DIPROL_IN_0", {name}},            {"DIPROL_NO_INSTANT", {}},
      {"T_CHANCE", {}},
  };
  for (const auto& [key, args] : keys) {
    const auto found = texts.find(key);
    ASSERT_NE(found, texts.end()) << key;
    EXPECT_TRUE(IsFormatForArgs(found->second.c_str(), std::span<const FormatArg>(args))) << key << ": "
                                                                                          << found->second;
  }
  // Every action's name and title exists.
  for (int i = 0; i < 28; ++i) {
    static const char* const kNames[] = {
        "DIP_DECLARE_WAR", "DIP_OFFER_ALLIANCE", "DIP_BRING_TO_ALLIANCE", "DIP_JOIN_ALLIANCE", "DIP_LEAVE_ALLIANCE",
        "DIP_BAN_FROM_ALLIANCE", "DIP_INFLUENCE_NATION", "DIP_COUP_NATION", "DIP_ASK_FOR_MILITARY_ACCESS",
        "DIP_CANCEL_MILITARY_ACCESS", "DIP_REVOKE_MILITARY_ACCESS", "DIP_ASSUME_MILITARY_CONTROL",
        "DIP_CANCEL_MILITARY_CONTROL", "DIP_SEND_EXPEDITIONARY_FORCE", "DIP_GUARANTEE_INDEPENDENCE",
        "DIP_ANNEX_NATION", "DIP_PUPPET_REGIME", "DIP_DEMAND_TERRITORY", "DIP_TRADE", "DIP_OFFER_NON_AGGRESSION",
        "DIP_CANCEL_NA", "DIP_OFFER_TA", "DIP_CANCEL_TA", "DIP_CANCEL_PT", "DIP_SUE_FOR_PEACE", "DIP_RELEASE_PUPPET",
        "LIBERATE_NATION", "DONTSENDFORCES"};
    EXPECT_TRUE(texts.count(kNames[i])) << kNames[i];
  }
}

}  // namespace
