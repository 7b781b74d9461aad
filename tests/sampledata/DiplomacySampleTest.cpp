// The texts of war and diplomacy in the sample language file: every message takes exactly
// the text arguments its sender gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "DataChecks.h"

namespace fs = std::filesystem;
using namespace sampletest;

namespace {

// The conversions of a text; -1 when one of them is not "%s".
int TextArguments(const std::string& text) {
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == 's') {
      ++n;
      ++i;
    } else {
      return -1;
    }
  }
  return n;
}

TEST(DiplomacySample, EveryMessageTakesTheTextsItsSenderGives) {
  const std::map<std::string, std::string> texts = LanguageTexts(QOR_TEST_DATA_DIR);
  ASSERT_FALSE(texts.empty());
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
    ASSERT_NE(found, texts.end()) << key;
    EXPECT_FALSE(found->second.empty()) << key;
    EXPECT_EQ(TextArguments(found->second), count) << key << ": " << found->second;
  }
}

}  // namespace
