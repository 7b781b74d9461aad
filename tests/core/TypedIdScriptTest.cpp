/*
 * Checks how typed ids and points are read from script text, what they return on broken input, and
 * where they leave the reader. Each case writes its text to a file and opens it through the
 * fixture; the value then reads its members up to the closing brace, and the next token is peeked
 * at. The opening brace must already be consumed before such a read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataDirFixture.h"
#include "core/GamePoint.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"
#include "core/TypedId.h"

namespace {

class ScriptFormTest : public qortest::DataDirTest {
 protected:
  // The returned reader points into file_, which this class owns and the next call replaces.
  // Keeping the file as a member lets a test peek at the token that follows the block.
  ScriptReader& Read(const std::string& text) {
    Put("ids.txt", text);
    file_ = std::make_unique<ScriptFile>("ids.txt", "r");
    reader_.file = file_.get();
    return reader_;
  }
  std::unique_ptr<ScriptFile> file_;
  ScriptReader reader_;
};

TEST_F(ScriptFormTest, TypedIdReadsItsBlockInEitherOrder) {
  // Reading gives 0 after the closing brace, -1 when the text ends first and -2 at an unknown
  // member; members read before a failure keep their values. Ids are cut to 32 bits: 4294967298 is
  // 2^32 + 2 and gives 2. Without its equals sign a member stays unset.
  struct Case {
    const char* text;
    int result;
    TypedId id;
    const char* next;
  } cases[] = {
      {"type = 5 id = 7 } next", 0, {5, 7}, "next"},
      {"id = 7 type = 5 } next", 0, {5, 7}, "next"},
      {"id = -1 type = -1 } next", 0, kBroadcastId, "next"},
      {"id = 4000000000 type = 4712 } next", 0, {4712, 4000000000u}, "next"},
      {"type = 5 } next", 0, {5, 0}, "next"},
      {"id = 12abc type = 0005 } next", 0, {5, 12}, "next"},
      {"id = 4294967298 type = 6 } next", 0, {6, 2}, "next"},
      {"type 5 id = 7 } next", 0, {0, 7}, "next"},
      {"type = 5 size = 3 } next", -2, {5, 0}, "}"},
      {"type = 5 id = 7", -1, {5, 7}, ""},
      {"type = 5 id", -1, {5, 0}, ""},
  };
  for (const auto& c : cases) {
    TypedId id;
    EXPECT_EQ(id.Read(Read(c.text)), c.result) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
    EXPECT_STREQ(file_->Peek().text, c.next) << c.text;
  }
  EXPECT_TRUE(prompts.empty());
}

TEST_F(ScriptFormTest, TypedIdRefusesAnIllegalType) {
  TypedId id;
  EXPECT_EQ(id.Read(Read("type = 32761 id = 1 }")), 0);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_NE(prompts[0].find("Illegal id-type 32761"), std::string::npos);
  id.Read(Read("type = 32760 id = 1 }"));
  EXPECT_EQ(prompts.size(), 1u);
  // Judged as the whole number it is, never cut to fewer bits.
  id.Read(Read("type = 4294967301 id = 1 }"));
  id.Read(Read("type = 123456789012345678901 id = 1 }"));
  EXPECT_EQ(prompts.size(), 3u);
}

TEST_F(ScriptFormTest, TypedIdSurvivesWriteAndRead) {
  for (TypedId original : {TypedId(4713, 58), TypedId(7, 1), TypedId(32760, 0xFFFFFFFF), TypedId(17, 0)}) {
    ScriptFileRef out;
    out.Open("id.txt", "w");
    ScriptIdNode* node = original.ToScriptNode();
    EXPECT_EQ(node->Write(out, 0), 0);
    node->Release();
    // Closed before the file is opened again, so that everything written can be read back.
    out.Close();
    ScriptFile in("id.txt", "r");
    // Consumes the brace that the node wrote, since TypedId::Read starts behind it.
    ASSERT_EQ(in.Next(), 1u);
    ASSERT_EQ(in.current.id, TOK_OPEN_BRACE);
    ScriptReader reader(&in);
    TypedId back;
    EXPECT_EQ(back.Read(reader), 0);
    EXPECT_EQ(back, original);
  }
}

TEST_F(ScriptFormTest, GamePointRead) {
  // A member that is missing or lacks its equals sign keeps its starting value. Unlike a typed id,
  // a point passes over unknown members such as z.
  struct Case {
    const char* text;
    GamePoint start;
    int result;
    int x, y;
  } cases[] = {
      {"x = 10 y = 20 } next", {0, 0}, 0, 10, 20},
      {"y = 3 } next", {5, 6}, 0, 5, 3},
      {"z = 1 x = -2 } next", {5, 6}, 0, -2, 6},
      {"x 1 y = 2 } next", {5, 6}, 0, 5, 2},
      {"x = 10 y = 20", {0, 0}, -1, 10, 20},
  };
  for (const auto& c : cases) {
    GamePoint p = c.start;
    EXPECT_EQ(p.Read(Read(c.text)), c.result) << c.text;
    EXPECT_EQ(p.x, c.x) << c.text;
    EXPECT_EQ(p.y, c.y) << c.text;
    if (c.result == 0) {
      EXPECT_STREQ(file_->Peek().text, "next") << c.text;
    }
  }
}

}  // namespace
