/*
 * Builds small trees of values, objects and lists and checks the text they are written as: what
 * fits on one line, how equals signs line up, where comments go and when lists wrap. The layout
 * tests send the root through one helper and compare the resulting lines, so a single blank too
 * many fails them. The last test goes through files and a stream instead, and there the line ends
 * are checked as well.
 */
#include <gtest/gtest.h>

#include "EditorTestUtil.h"
#include "TxtComponent.h"
#include "vcl/SysUtils.h"

namespace {

// Writes from the root at depth 0 with the document's own Indent and LineWidth, so settings
// changed through SetInt take effect here. The copy into a vector lets gtest compare and print
// whole outputs.
std::vector<std::string> Write(const TTxtComponent& doc) {
  vcl::TStringList lines;
  WriteTxtObject(doc.GetRoot(), 0, &lines, doc.Indent, doc.LineWidth, "", "");
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  return out;
}

using Lines = std::vector<std::string>;

TEST(TxtWriter, OneLineAndLongObjects) {
  TTxtComponent doc(nullptr);
  TTxtObject* tech = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("tech"));
  tech->AddValue("id", 1);
  tech->AddValue("name", "x", false);
  EXPECT_EQ(Write(doc), Lines({"tech = { id = 1 name = x }"}));

  // A comment runs to the end of its line, so no brace can follow it there and the object opens
  // out. Its keys are then padded to the longest, which gives "id" two extra blanks to match
  // "name".
  tech->FindValueKey("name", 0)->LineComment = "c";
  EXPECT_EQ(Write(doc), Lines({"tech =", "{ id   = 1", "  name = x # c", "}"}));

  // A comment on the object itself comes after the closing brace, so it does not force the long
  // form.
  TTxtComponent e(nullptr);
  e.GetRoot()->GetItemObject(e.GetRoot()->AddObject("e"))->LineComment = "c";
  EXPECT_EQ(Write(e), Lines({"e = { } # c"}));
}

TEST(TxtWriter, AlignmentNestingAndComments) {
  TTxtComponent doc(nullptr);
  TTxtObject* root = doc.GetRoot();
  root->AddValue("a", 1);
  root->GetItemValue(0)->AddComment("head");
  TTxtObject* longer = root->GetItemObject(root->AddObject("longkey"));
  longer->AddValue("v", "two words", false);
  // A comment before the first item shares the line of the opening brace, while the one before the
  // root's first value gets a line of its own.
  longer->GetItemValue(0)->AddComment("first item comment");
  longer->AddValue("quoted", "q", true);
  longer->AddValue("empty", "", true);
  // An empty text is written as "" even with the quote flag false, and so is a text holding a
  // blank or an equals sign put in quotes.
  longer->AddValue("bare", "", false);
  longer->AddValue("eq", "a=b", false);
  // This comment lines up with the start of the last item. Here that is the anonymous object at
  // column 10, counted from 0, so nine blanks follow the brace.
  longer->LineComment = "end";
  TTxtObject* anon = longer->GetItemObject(longer->AddObject("<anonymous>"));
  anon->AddValue("x", 1);
  root->AddValue("b", 2);
  root->GetItemValue(2)->LineComment = "tail";
  EXPECT_EQ(Write(doc), Lines({
                            "# head",
                            "a       = 1",
                            "longkey =",
                            "{ # first item comment",
                            "  v      = \"two words\"",
                            "  quoted = \"q\"",
                            "  empty  = \"\"",
                            "  bare   = \"\"",
                            "  eq     = \"a=b\"",
                            "          { x = 1 }",
                            "}         # end",
                            "b       = 2 # tail",
                        }));
}

TEST(TxtWriter, ClosingCommentAlignsWithLastValue) {
  TTxtComponent doc(nullptr);
  TTxtObject* o = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("o"));
  o->AddValue("keyofnine", 1);  // its value starts at column 2 + 9 + 1 + 2 = 14
  o->AddValue("k", 1);
  // Without a comment inside, the object would stay on one line and the last line would not begin
  // with its brace.
  o->GetItemValue(1)->AddComment("forces the long form");
  o->LineComment = "c";
  const Lines out = Write(doc);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "}" + std::string(13, ' ') + "# c");
  EXPECT_EQ(out.back().find('#'), 14u);
}

TEST(TxtWriter, ListsOnOneLineAndWrapped) {
  TTxtComponent doc(nullptr);
  TTxtObject* root = doc.GetRoot();
  root->AddList("none");
  root->GetItemList(root->AddList("one"))->AddValue("1", false, false);
  TTxtList* two = root->GetItemList(root->AddList("two"));
  two->AddValue("a", false, false);
  two->AddValue("b c", false, false);
  // A value holding a blank is quoted, or it would read back as two.
  EXPECT_EQ(Write(doc), Lines({"none = { }", "one  = { 1 }", "two  = { a \"b c\" }"}));

  TTxtComponent wide(nullptr);
  TTxtList* l = wide.GetRoot()->GetItemList(wide.GetRoot()->AddList("abcdefghij"));
  // Each value takes six characters, a blank and five digits, after the 14 of the header. After 39
  // values the line has 14 + 234 = 248, still under 250, so a 40th is added and gives 254. The 100
  // values thus split into 40, 40 and 20.
  for (int i = 0; i < 100; ++i) l->AddValue(std::to_string(10000 + i), false, false);
  const Lines out = Write(wide);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].rfind("abcdefghij = { 10000 10001", 0), 0u);
  EXPECT_EQ(out[0].size(), 254u);  // 40 values: the line reached 250
  EXPECT_EQ(out[1].size(), 254u);
  EXPECT_EQ(out[1].substr(0, 15), std::string(14, ' ') + " ");
  EXPECT_EQ(out[1].substr(14, 6), " 10040");
  EXPECT_EQ(out[2].substr(14, 6), " 10080");
  // The closing brace stands alone under the opening one, at column 13.
  EXPECT_EQ(out[3], std::string(13, ' ') + "}");
}

TEST(TxtWriter, TwoValueListWrapsAtTheWidth) {
  // header with brace: "k = {" (5); values 60 + 10 = 70; 5 + 70 + 6 = 81.
  for (int width : {80, 81}) {
    TTxtComponent doc(nullptr);
    doc.SetInt(1, width);
    TTxtList* l = doc.GetRoot()->GetItemList(doc.GetRoot()->AddList("k"));
    l->AddValue(std::string(60, 'a'), false, false);
    l->AddValue(std::string(10, 'b'), false, false);
    // At 81 the sum just meets the limit and the list stays whole; at 80 it is one too long.
    EXPECT_EQ(Write(doc).size(), width == 81 ? 1u : 3u) << width;
  }
}

TEST(TxtWriter, IndentationZeroKeepsBraces) {
  TTxtComponent doc(nullptr);
  // A negative indent is stored as 0.
  doc.SetInt(2, -4);
  EXPECT_EQ(doc.GetInt(2), 0);
  TTxtObject* o = doc.GetRoot()->GetItemObject(doc.GetRoot()->AddObject("o"));
  o->AddValue("a", 1);
  o->GetItemValue(0)->LineComment = "x";
  // Even at indent 0 the first item follows the brace on the same line.
  EXPECT_EQ(Write(doc), Lines({"o =", "{ a = 1 # x", "}"}));
}

TEST(TxtComponent, SaveSaveAsAndStreams) {
  const auto dir = qortest::FreshDir();
  TTxtComponent doc(nullptr);
  doc.GetRoot()->AddValue("a", 1);
  EXPECT_EQ(doc.Save(), 0);  // never loaded: nothing written
  const std::string first = edtest::WriteFile(dir / "first.txt", "old = 1\n");
  // Loading replaces the tree: the value "a" set above is in none of the outputs below.
  doc.Load(first);
  doc.GetRoot()->AddValue("b", "x", false);
  const std::string other = (dir / "other.txt").string();
  // SaveAs writes a copy. The document keeps its FileName and the loaded file stays untouched,
  // while the copy gets CR LF although the source had bare LF.
  doc.SaveAs(other);
  EXPECT_EQ(doc.FileName, first);
  EXPECT_EQ(edtest::ReadFile(other), "old = 1\r\nb   = x\r\n");
  EXPECT_EQ(edtest::ReadFile(first), "old = 1\n");
  EXPECT_THROW(doc.SaveAs((dir / "missing" / "x.txt").string()), vcl::EFCreateError);
  EXPECT_EQ(doc.FileName, first);

  vcl::TMemoryStream stream;
  doc.Save(&stream);
  EXPECT_EQ(stream.Data(), "old = 1\r\nb   = x\r\n");
  EXPECT_EQ(doc.Save(nullptr), 0);
}

}  // namespace
