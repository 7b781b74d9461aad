#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataDirFixture.h"
#include "core/ScriptBlockMemo.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"

namespace {

// What one table block sets: its keys' numbers in the order read.
struct Table {
  std::vector<std::pair<std::string, int32_t>> entries;
};

// A record as the walk saw it: the table's entries, the number after it, the line of that
// number and the reader's key and value right after the table.
struct Seen {
  std::vector<std::pair<std::string, int32_t>> table;
  int32_t after = 0;
  uint32_t afterLine = 0;
  std::string keyAfterTable, valueAfterTable;
};

std::string TableText(int variant, const char* lineEnd) {
  std::string text = "{";
  text += lineEnd;
  for (int i = 0; i < 180; ++i) {
    text += "  entry_" + std::to_string(i) + " = " + std::to_string(i * 7 + variant) + lineEnd;
    if (variant == 2 && i == 90) text += std::string("  # a comment inside") + lineEnd;
  }
  text += "}";
  return text;
}

// Records whose tables come in a few texts, over more than one read buffer, so that tables
// lie across the buffer's end; some with CR LF line ends, one table unlike any other.
std::string RecordsText(int count) {
  std::string text;
  for (int r = 0; r < count; ++r) {
    const char* lineEnd = r % 5 == 3 ? "\r\n" : "\n";
    const int variant = r == count - 2 ? 9 : r % 3;
    text += std::string("record = {") + lineEnd + "  table = " + TableText(variant, lineEnd) +
            " after = " + std::to_string(r) + lineEnd + "}" + lineEnd;
  }
  return text;
}

class ScriptBlockMemoTest : public qortest::DataDirTest {
 protected:
  // Reads every record of the file, its tables through a memo or token by token; counts the
  // tables read token by token.
  std::vector<Seen> ReadAll(const char* name, bool withMemo, int* tablesRead) {
    ScriptFile file(name, "r");
    ScriptReader reader(&file);
    ScriptBlockMemo<Table> memo;
    std::vector<Seen> seen;
    *tablesRead = 0;
    const auto read = [&](Table& into) {
      ++*tablesRead;
      reader.ReadBlock(CutBlock::Keep,
                       [&] { into.entries.emplace_back(reader.key.text, TextToInt(reader.value.text)); });
    };
    reader.ReadFile([&] {
      Seen record;
      reader.ReadBlock(CutBlock::Keep, [&] {
        if (std::string(reader.key.text) == "table") {
          const auto use = [&](const Table& t) { record.table = t.entries; };
          if (withMemo) {
            memo.Take(reader, read, use);
          } else {
            Table t;
            read(t);
            use(t);
          }
          record.keyAfterTable = reader.key.text;
          record.valueAfterTable = reader.value.text;
        } else {
          record.after = TextToInt(reader.value.text);
          record.afterLine = file.line;
        }
      });
      seen.push_back(record);
    });
    return seen;
  }
};

TEST_F(ScriptBlockMemoTest, BlocksReadAgainGiveWhatReadingThemTokenByTokenGives) {
  const std::string text = RecordsText(60);
  ASSERT_GT(text.size(), 2u * 64 * 1024);
  Put("records.txt", text);
  int plainReads = 0, memoReads = 0;
  const std::vector<Seen> plain = ReadAll("records.txt", false, &plainReads);
  const std::vector<Seen> memo = ReadAll("records.txt", true, &memoReads);
  ASSERT_EQ(plain.size(), 60u);
  ASSERT_EQ(memo.size(), plain.size());
  for (size_t r = 0; r < plain.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(memo[r].table, plain[r].table);
    EXPECT_EQ(memo[r].after, static_cast<int32_t>(r));
    EXPECT_EQ(memo[r].afterLine, plain[r].afterLine);
    EXPECT_EQ(memo[r].keyAfterTable, plain[r].keyAfterTable);
    EXPECT_EQ(memo[r].valueAfterTable, plain[r].valueAfterTable);
  }
  EXPECT_EQ(plainReads, 60);
  // Each text once: three variants with LF ends, three with CR LF, and the one unlike the others.
  EXPECT_EQ(memoReads, 7);
}

TEST_F(ScriptBlockMemoTest, TextsBeyondTheFewItKeepsAreReadEachTime) {
  // Twelve texts, each twice in a row: the first eight are kept, the other four read each time.
  std::string text;
  for (int r = 0; r < 24; ++r)
    text += "record = { table = " + TableText(20 + r / 2, "\n") + " after = " + std::to_string(r) + " }\n";
  Put("many.txt", text);
  int plainReads = 0, memoReads = 0;
  const std::vector<Seen> plain = ReadAll("many.txt", false, &plainReads);
  const std::vector<Seen> memo = ReadAll("many.txt", true, &memoReads);
  ASSERT_EQ(memo.size(), 24u);
  for (size_t r = 0; r < memo.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(memo[r].table, plain[r].table);
    EXPECT_EQ(memo[r].afterLine, plain[r].afterLine);
  }
  EXPECT_EQ(memoReads, 8 + 4 * 2);
}

TEST_F(ScriptBlockMemoTest, ATableCutByTheEndOfInputIsReadAndNotKept) {
  const std::string table = TableText(0, "\n");
  Put("cut.txt", "record = { table = " + table + " after = 1 }\nrecord = { table = " + table.substr(0, 200));
  int plainReads = 0, memoReads = 0;
  const std::vector<Seen> plain = ReadAll("cut.txt", false, &plainReads);
  const std::vector<Seen> memo = ReadAll("cut.txt", true, &memoReads);
  ASSERT_EQ(memo.size(), 2u);
  EXPECT_EQ(memo[1].table, plain[1].table);
  EXPECT_EQ(memo[0].table, plain[0].table);
  EXPECT_EQ(memoReads, 2);
}

}  // namespace
