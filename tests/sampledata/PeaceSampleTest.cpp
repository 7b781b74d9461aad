// The sample texts of peace terms and influence take the arguments the handlers give them,
// and a nation not in play has a parent and a government, so a coup has a candidate.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/FormatArgs.h"
#include "DataChecks.h"

namespace fs = std::filesystem;
using namespace sampletest;

namespace {

TEST(PeaceSample, PeaceTermsAndInfluenceTextsFitTheirArguments) {
  const std::map<std::string, std::string> texts = LanguageTextMap();
  // A missing key comes back as an empty string, so the emptiness checks below catch an absent
  // text as well as a blank one.
  auto text = [&](const char* key) {
    const auto found = texts.find(key);
    return found == texts.end() ? std::string() : found->second;
  };
  for (const char* key : {"PEACETERM_ANNEX", "PEACETERM_PROV", "PEACETERM_ACCESS", "PEACETERM_PUPPET",
                          "PEACETERM_DISARM"}) {
    ASSERT_FALSE(text(key).empty()) << key;
    // Looking for the second argument in the result shows that the text really uses it; the first
    // is not looked for.
    EXPECT_NE(FormatCheckedArgs(text(key).c_str(), {"First", "Second"}).find("Second"), std::string::npos) << key;
  }
  ASSERT_FALSE(text("PEACETERM_QUO").empty());
  // No percent sign at all means the text has no placeholder to fill.
  EXPECT_EQ(text("PEACETERM_QUO").find('%'), std::string::npos);
  for (const char* key : {"SUCC_HARDLY", "SUCC_BARELY", "SUCC_OK", "SUCC_GOOD", "SUCC_VGOOD", "SUCC_EXTREMELY"}) {
    ASSERT_FALSE(text(key).empty()) << key;
    EXPECT_EQ(text(key).find('%'), std::string::npos) << key;
  }
  ASSERT_FALSE(text("EE_SET_DOMESTIC").empty());
  // The layout is a string followed by an integer.
  EXPECT_TRUE(IsFormatForArgs(text("EE_SET_DOMESTIC").c_str(), {"Slider", 7}));
  EXPECT_NE(FormatCheckedArgs(text("EE_SET_DOMESTIC").c_str(), {"Slider", 7}).find('7'), std::string::npos);
}

TEST(PeaceSample, ANationNotInPlayHasAParentAndAGovernment) {
  const Bytes b = ReadAll(fs::path(QOR_TEST_DATA_DIR) / "db" / "revolt.txt");
  const std::string revolt(b.begin(), b.end());
  const size_t block = revolt.find("CSA = {");
  // This must stop the test, since substr throws when its start is npos.
  ASSERT_NE(block, std::string::npos);
  // The body ends at the first closing brace after the tag, so both keys must stand before any
  // nested block closes.
  const std::string body = revolt.substr(block, revolt.find('}', block) - block);
  EXPECT_NE(body.find("regular_id = USA"), std::string::npos);
  EXPECT_NE(body.find("intrinsic_gov_type"), std::string::npos);
}

}  // namespace
