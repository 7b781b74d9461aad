#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "country/CountrySeams.h"

namespace {

// Script files read and written with the country tag table lent to them, as in the game.
class ScriptCountryTagsTest : public qortest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    InstallCountrySeams();
  }
  void TearDown() override {
    RemoveCountrySeams();
    DataDirTest::TearDown();
  }

  std::vector<uint32_t> ReadTags(const std::string& text, int32_t expected, const char* after) {
    Put("tags.txt", text);
    ScriptFile file("tags.txt", "r");
    ScriptReader reader(&file);
    List<uint32_t> list;
    EXPECT_EQ(reader.ReadTagList(list), expected) << text;
    if (after) {
      EXPECT_STREQ(file.Peek().text, after) << text;
    }
    std::vector<uint32_t> out;
    for (auto it = list.Begin(); it.IsValid();) out.push_back(it.Next().Get());
    return out;
  }
};

TEST_F(ScriptCountryTagsTest, ReadTagListResolvesTags) {
  // MIN is the keyword min, so it is dropped with the number and the equals sign.
  EXPECT_EQ(ReadTags("GER, eng XYZ MIN 5 = } next", 0, "next"), (std::vector<uint32_t>{3, 1, 0}));
  EXPECT_EQ(ReadTags("GER ENG", -2, nullptr), (std::vector<uint32_t>{3, 1}));
}

TEST_F(ScriptCountryTagsTest, CountryIdsAreWrittenAsTags) {
  struct Case {
    uint32_t country;
    const char* text;
  } cases[] = {{3, "GER "}, {0, "--- "}, {283, "REB "}, {999, "MIN "}};
  for (const Case& c : cases) {
    auto* node = new ScriptIdNode(TypedId(3, c.country));
    EXPECT_EQ(Written(node), c.text) << c.country;
    node->Release();
  }
}

}  // namespace
