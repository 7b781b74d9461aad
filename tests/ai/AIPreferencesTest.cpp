#include "ai/AIPreferences.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DataDirFixture.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "core/ScriptReader.h"

namespace {

class AIPreferencesTest : public qortest::DataDirTest {
 protected:
  // The preferences read from `text` (a whole file) and written back as the saved game does.
  std::string ReadAndWrite(const std::string& text) {
    Put("prefs.txt", text);
    AIPreferences prefs;
    {
      ScriptFile in("prefs.txt", "r");
      ScriptReader reader(&in);
      prefs.Read(reader);
    }
    ScriptBlockNode* block = prefs.Write();
    block->AddRef();
    ScriptFileRef out;
    out.Open("out.txt", "w");
    EXPECT_EQ(block->Write(out, 0), 0);
    out.Close();
    block->Release();
    return Get("out.txt");
  }
};

// Blocks of whole numbers are kept packed; whatever else a block holds, from its start or
// after some numbers, reads and writes back as before.
TEST_F(AIPreferencesTest, NumberBlocksWriteBackAsRead) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"k = { 1 2 , 3 -4 }", "{ k = { 1 2 3 -4 } } "},
      {"k = { }", "{ k = { } } "},
      {"k = { 1 2 qzx }", "{ k = { 1 2 \"qzx\" } } "},
      {"k = { 1 2.5 3 }", "{ k = { 1 2.5000 3 } } "},
      {"k = { 1 007 = 4 }", "{ k = { 1 007 = 4 } } "},
      {"k = { 1 , = 5 }", "{ k = { 1 \",\" = 5 } } "},
      {"k = { 1 { 2 } 3 }", "{ k = { 1 { 2 } 3 } } "},
      {"k = { 1 2", "{ k = { 1 2 } } "},
      {"flags = { 1 2 } flags = { 3 }", "{ flags = { 3 } } "},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAndWrite(c.text), c.written) << c.text;
}

}  // namespace
