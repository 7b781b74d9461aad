// The message texts of the sample language file: every type has its header, six rows, log
// line and buttons, and every placeholder has the argument the type's layout gives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataChecks.h"
#include "core/FormatArgs.h"
#include "world/PlayerMessage.h"

namespace fs = std::filesystem;
using namespace sampletest;

namespace {

// As the message centre prepares a pop-up: header, row 1, rows up to the first empty one.
std::string JoinedRows(const std::map<std::string, std::string>& texts, const std::string& key) {
  std::string text = texts.at(key + "_HEADER");
  for (int row = 1; row <= 6; ++row) {
    const std::string& part = texts.at(key + "_" + std::to_string(row));
    if (row > 1 && part.empty()) break;
    text += ";" + part;
  }
  return text;
}

std::string WithoutTitle(std::string text) {
  for (size_t at = text.find("%t"); at != std::string::npos; at = text.find("%t", at)) text.replace(at, 2, "Sir");
  return text;
}

bool Fits(const std::string& text, int arguments) {
  const std::vector<FormatArg> args(static_cast<size_t>(arguments), FormatArg("x"));
  return IsFormatForArgs(text.c_str(), args);
}

TEST(MessageSample, EveryTypeHasItsTextsAndEveryPlaceholderItsArgument) {
  const auto texts = LanguageTextMap();
  ASSERT_FALSE(texts.empty());
  for (int32_t type = 0; type < kMessageTypeCount; ++type) {
    const MessageTypeInfo& info = GetMessageTypeInfo(type);
    const std::string key = info.key;
    SCOPED_TRACE(key);
    for (const char* suffix : {"_HEADER", "_1", "_2", "_3", "_4", "_5", "_6", "_LOG", "_BTN1", "_BTN2", "_SETUP"})
      ASSERT_TRUE(texts.count(key + suffix)) << suffix;
    EXPECT_FALSE(texts.at(key + "_HEADER").empty());
    EXPECT_FALSE(texts.at(key + "_BTN1").empty());
    // Types that share a key share its texts, which fit the one of them raised with arguments.
    MessageFormShape shape = GetMessageFormShape(info.form);
    for (int32_t other = 0; other < kMessageTypeCount && shape.texts == 0; ++other)
      if (key == GetMessageTypeInfo(other).key) shape = GetMessageFormShape(GetMessageTypeInfo(other).form);
    const int logArgs = shape.logHeader ? shape.texts : std::max(shape.texts - 1, 0);
    EXPECT_TRUE(Fits(WithoutTitle(JoinedRows(texts, key)), shape.texts)) << JoinedRows(texts, key);
    EXPECT_TRUE(Fits(WithoutTitle(texts.at(key + "_LOG")), logArgs)) << texts.at(key + "_LOG");
  }
  for (int n = 1; n <= 6; ++n) {
    const std::string key = "MESS_MASTERCALL" + std::to_string(n);
    ASSERT_TRUE(texts.count(key)) << key;
    EXPECT_TRUE(Fits(texts.at(key), 0)) << key;
  }
}

// A division deployed from the pool has no place it came from: its line and pop-up read as a
// sentence, with no empty place between separators; one from another unit names that unit.
TEST(MessageSample, ADeployedDivisionReadsAsASentenceWithOrWithoutWhereItCameFrom) {
  const auto texts = LanguageTextMap();
  ASSERT_TRUE(texts.count("DIVDEPLOY_LOG") && texts.count("DIVDEPLOY_1") && texts.count("DIVFROM"));
  const std::string from = FormatCheckedArgs(texts.at("DIVFROM").c_str(), {FormatArg("1st Corps")});
  for (const std::string& key : {std::string("DIVDEPLOY_LOG"), std::string("DIVDEPLOY_1")}) {
    const std::string format = WithoutTitle(texts.at(key));
    const std::string pooled = FormatCheckedArgs(format.c_str(), {FormatArg("9th Division"), FormatArg("2nd Corps"), FormatArg("")});
    const std::string moved =
        FormatCheckedArgs(format.c_str(), {FormatArg("9th Division"), FormatArg("2nd Corps"), FormatArg(from.c_str())});
    EXPECT_EQ(pooled.find(", ,"), std::string::npos) << pooled;
    EXPECT_EQ(pooled.find(" ."), std::string::npos) << pooled;
    EXPECT_NE(pooled.find("9th Division"), std::string::npos) << pooled;
    EXPECT_NE(pooled.find("2nd Corps"), std::string::npos) << pooled;
    EXPECT_NE(moved.find("2nd Corps from 1st Corps"), std::string::npos) << moved;
  }
}

TEST(MessageSample, QuestionsAndTheLogBandsButtons) {
  const auto texts = LanguageTextMap();
  for (const std::string key : {"QUIT", "QUITCLIENT", "QUITHOST", "HOST_DROP_MSG_CLIENT"}) {
    SCOPED_TRACE(key);
    for (const char* suffix : {"_HEADER", "_1", "_2", "_3", "_4", "_5", "_6", "_BTN1", "_BTN2"})
      ASSERT_TRUE(texts.count(key + suffix)) << suffix;
    EXPECT_FALSE(texts.at(key + "_1").empty());
    EXPECT_TRUE(texts.at(key + "_2").empty()) << "the rows end after the first";
  }
  for (const char* file : {"button_historylog_min.bmp", "button_historylog_max.bmp"}) {
    const Bytes bmp = ReadAll(fs::path(QOR_TEST_DATA_DIR) / "gfx" / "interface" / file);
    ASSERT_GT(bmp.size(), 54u) << file;
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[18] | bmp[19] << 8, 64) << "four frames of 16";
    EXPECT_EQ(bmp[22] | bmp[23] << 8, 16);
  }
}

}  // namespace
