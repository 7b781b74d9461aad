/*
 * Checks a table component that loads text separated by semicolons, edits it and writes it back.
 * The fixture writes a file, loads it and compares the saved bytes, so padding, line ends and
 * comment signs are all visible in the result. On the table GetInt(0) is the number of columns and
 * GetInt(1) the number of rows; on a row GetInt(1) is the number of cells. Whether there is a
 * header decides much of the rest, since columns come from it and short rows are padded to it.
 */
#include <gtest/gtest.h>

#include "CsvComponent.h"
#include "EditorTestUtil.h"
#include "vcl/SysUtils.h"

namespace {

struct Csv : ::testing::Test {
  TCsvComponent table{nullptr};
  std::string path;
  void Load(const std::string& text) {
    path = edtest::WriteFile(qortest::FreshDir() / "table.csv", text);
    table.Load(path);
  }
  // Save writes back to the file that was loaded, so a test must call Load before this.
  std::string Saved() {
    table.Save();
    return edtest::ReadFile(path);
  }
};

TEST_F(Csv, HeaderColumnsAndRowsAtLeastToColumnCount) {
  // Header names are trimmed but cells keep their blanks. The semicolon at the end of the header
  // opens a third column without a name, which is called Column2 after its index; that name is not
  // written to the file.
  Load(" id ; Tech Name ;\r\n1;  a b ;x;extra\n2\n\n3;c;d\r\n");
  ASSERT_EQ(table.GetInt(0), 3);
  EXPECT_EQ(table.GetColName(0), "id");
  EXPECT_EQ(table.GetColName(1), "Tech Name");
  EXPECT_EQ(table.GetColName(2), "Column2");
  EXPECT_EQ(table.GetColName(3), "");
  ASSERT_EQ(table.GetInt(1), 4);
  TCsvObject* row = table.GetObjectA(0);
  EXPECT_EQ(row->GetCell(1), "  a b ");
  EXPECT_EQ(row->GetInt(0), 1);
  EXPECT_EQ(row->GetInt(1), 4);
  EXPECT_EQ(table.GetObjectA(1)->GetInt(1), 1);   // short row
  EXPECT_EQ(table.GetObjectA(2)->GetInt(1), 0);   // empty line
  EXPECT_EQ(table.GetObjectA(3)->GetCell(2), "d");
  // Short rows are padded; a row past its header keeps its further cells.
  EXPECT_EQ(Saved(), "id;Tech Name;\r\n1;  a b ;x;extra\r\n2;;\r\n;;\r\n3;c;d\r\n");
}

TEST_F(Csv, AnEmptyOrBlankHeaderKeepsEveryCellThroughSaveAndLoad) {
  struct Case {
    const char* text;
    const char* saved;
  };
  // A blank header gives no columns, so rows are not padded and keep their own lengths. A header
  // of spaces is saved as an empty line, while one with a tab keeps the tab.
  const Case cases[] = {
      {"\na;b\nc;d;e\n", "\r\na;b\r\nc;d;e\r\n"},
      {"   \na;b\n", "\r\na;b\r\n"},
      {"\t\n1;2;3\n\n", "\t\r\n1;2;3\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // The header setting is ignored while the table has rows, so the table is cleared before it is
    // changed.
    table.Clear();
    table.SetBool(0, false);
    Load(c.text);
    ASSERT_GE(table.GetInt(1), 1) << c.text;
    EXPECT_NE(table.GetObjectA(0)->GetCell(0), "") << c.text;
    const std::string first = Saved();
    EXPECT_EQ(first, c.saved) << c.text;
    // Loading the saved text and saving it again must give the same bytes; a header line lost on
    // the way would show up here.
    table.Load(path);
    EXPECT_EQ(Saved(), first) << c.text;
  }
}

TEST_F(Csv, CommentRowsFromAFirstCommentLine) {
  // A comment on the first line switches on both NoHeader and CommentRows. Blanks before the sign
  // are dropped, those after it belong to the comment, and a comment row has no cells.
  Load("  # first\nGER;1\n\t#second\nENG;2;\n");
  EXPECT_TRUE(table.NoHeader);
  EXPECT_TRUE(table.CommentRows);
  EXPECT_EQ(table.GetInt(0), 0);
  ASSERT_EQ(table.GetInt(1), 4);
  EXPECT_TRUE(table.GetObjectA(0)->GetBool(0));
  EXPECT_EQ(table.GetObjectA(0)->GetComment(), " first");
  EXPECT_EQ(table.GetObjectA(2)->GetComment(), "second");
  EXPECT_EQ(table.GetObjectA(2)->GetInt(1), 0);
  EXPECT_EQ(table.GetObjectA(3)->GetInt(1), 3);  // a ';' at the end gives an empty last cell
  EXPECT_EQ(Saved(), "# first\r\nGER;1\r\n#second\r\nENG;2;\r\n");
}

TEST_F(Csv, NoHeaderAndEmptyFiles) {
  // Set before loading, while the table is still empty; afterwards the setting could not be
  // changed.
  table.SetBool(0, true);
  Load("a;b\nc\n\n");
  EXPECT_EQ(table.GetInt(0), 0);
  EXPECT_EQ(table.GetInt(1), 3);
  EXPECT_EQ(Saved(), "a;b\r\nc\r\n\r\n");
  table.SetBool(0, false);  // has rows: ignored
  EXPECT_TRUE(table.GetBool(0));

  TCsvComponent empty(nullptr);
  empty.Load(edtest::WriteFile(qortest::FreshDir("e") / "e.csv", ""));
  EXPECT_EQ(empty.GetInt(0), 0);
  EXPECT_EQ(empty.GetInt(1), 0);
  EXPECT_TRUE(empty.GetBool(2));
}

TEST_F(Csv, ReloadReadsTheSameFileAgain) {
  Load("id;name\r\n1;a\r\n");
  // The file changes behind the table's back, so the new row can only come from reading it again.
  edtest::WriteFile(path, "id;name\r\n1;a\r\n2;b\r\n");
  ASSERT_NO_THROW(table.Reload());
  EXPECT_EQ(table.GetInt(0), 2);
  EXPECT_EQ(table.FileName, path);
}

TEST_F(Csv, FindsColumnsAndValues) {
  Load("TechName;Value;Flag\nAlpha;10;1\n#not a comment here;x\nBeta;;0\n");
  // Column names are matched without regard to case or spaces, so Tech Name finds TechName.
  EXPECT_EQ(table.FindColumnName("Tech Name"), 0);
  // The third line starts with a comment sign but stays an ordinary row, because the file did not
  // open with a comment.
  EXPECT_EQ(table.FindColumnName("techname"), 0);
  EXPECT_EQ(table.FindColumnName("VALUE"), 1);
  EXPECT_EQ(table.FindColumnName(""), -1);
  EXPECT_EQ(table.FindColumnName(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(table.FindColumnName(std::string(1000, ' ') + "Flag"), -1);  // the copy stops at 255
  EXPECT_EQ(table.FindColumnValue(0, "beta"), 2);
  EXPECT_EQ(table.FindColumnValue(1, ""), 2);
  EXPECT_EQ(table.FindColumnIntValue(1, 10), 0);
  EXPECT_EQ(table.FindColumnIntValue(1, 0), 1);  // "x" is not a number
  EXPECT_EQ(table.FindStrValue(0, "gamma"), nullptr);
  EXPECT_EQ(table.FindIntValue(1, 10), table.GetObjectA(0));
  EXPECT_TRUE(table.GetObjectA(0)->GetCellBool(2));
  EXPECT_FALSE(table.GetObjectA(2)->GetCellBool(2));
  EXPECT_EQ(table.GetObjectA(0)->GetColName(1), "Value");
}

TEST_F(Csv, AddDeleteMoveAndCells) {
  Load("a;b;c\n1;2;3\n4;5;6\n7;8;9\n10;11;12\n");
  // A target past the end is cut to the last index, 3 of four rows, and returned. A source that
  // does not exist gives -1.
  EXPECT_EQ(table.Move(0, 99), 3);
  EXPECT_EQ(table.GetObjectA(3)->GetCell(0), "1");
  EXPECT_EQ(table.Move(9, 0), -1);
  // The header has three columns, so the row gets three cells and the 5 is not used. The table
  // without columns further down does use it.
  const int added = table.Add(5);
  EXPECT_EQ(table.GetObjectA(added)->GetInt(1), 3);
  EXPECT_EQ(table.GetObjectA(added)->GetInt(0), -1);
  TCsvObject* row = table.GetObjectA(added);
  // Writing past the end lengthens the row: index 5 makes six cells. A negative index is ignored,
  // and reading past the end gives an empty text without growing the row.
  row->SetCell(5, "far");
  row->SetCell(-1, "ignored");
  row->SetCellInt(0, 42);
  row->SetCellBool(1, true);
  // Aux cells are kept and counted apart from the ordinary cells, so index 1 makes two of them.
  row->SetAuxCell(1, "aux");
  EXPECT_EQ(row->GetInt(1), 6);
  EXPECT_EQ(row->GetInt(2), 2);
  EXPECT_EQ(row->GetAuxCell(1), "aux");
  EXPECT_EQ(row->GetCell(99), "");
  EXPECT_EQ(table.IndexOf(row), added);
  table.Delete(row);
  EXPECT_EQ(table.GetObjectA(added), nullptr);
  EXPECT_EQ(table.Delete(77), 0);
  EXPECT_EQ(table.GetInt(1), 4);

  TCsvComponent bare(nullptr);
  EXPECT_EQ(bare.GetObjectA(bare.Add(5))->GetInt(1), 5);
  EXPECT_EQ(bare.GetObjectA(bare.Add(0))->GetInt(1), 0);
  // The list of names ends at the null pointer. With no name before it, or no list, the result is
  // -1.
  const char* names[] = {"x", "y", nullptr};
  EXPECT_EQ(bare.SetupColumnHeaders(names), 2);
  const char* none[] = {nullptr};
  EXPECT_EQ(bare.SetupColumnHeaders(none), -1);
  EXPECT_EQ(bare.SetupColumnHeaders(nullptr), -1);
  TCsvObject loose(nullptr, 3);
  loose.SetComment("x");
  EXPECT_FALSE(loose.GetBool(0));
  EXPECT_FALSE(loose.GetBool(1));
}

TEST_F(Csv, MissingFileLeavesAnEmptyTable) {
  Load("a;b\n1;2\n");
  // A failed load drops the old rows and the file name as well. Save then has no target, so the
  // file loaded before stays as it was.
  EXPECT_THROW(table.Load((qortest::FreshDir("m") / "missing.csv").string()), vcl::EFOpenError);
  EXPECT_EQ(table.GetInt(1), 0);
  EXPECT_EQ(table.FileName, "");
  EXPECT_EQ(table.Save(), 0);  // nothing is written anywhere
  EXPECT_EQ(edtest::ReadFile(path), "a;b\n1;2\n");
}

}  // namespace
