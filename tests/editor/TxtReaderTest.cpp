/*
 * Writes short texts to files, loads them and checks the resulting tree or the exact error
 * message. The reader holds words back on a stack until a later token shows whether they are keys,
 * values or list entries, and holds comments back until a node can take them; many cases here turn
 * on what is still waiting when a line, a block or the file ends. The fixture's one document is
 * reused by a second load within a test, so a load has to replace whatever the one before left,
 * even after an error.
 */
#include <gtest/gtest.h>

#include "EditorTestUtil.h"
#include "TxtComponent.h"
#include "vcl/SysUtils.h"

namespace {

struct Reader : ::testing::Test {
  TTxtComponent doc{nullptr};
  std::string path;
  TTxtObject* root() { return doc.GetRoot(); }
  void Load(const std::string& text) {
    // The path is stored before loading, so it is known even when the load raises.
    path = edtest::WriteFile(qortest::FreshDir() / "doc.txt", text);
    doc.Load(path);
  }
  // Only parse errors become text. A file that cannot be opened raises another type, which passes
  // through and fails the test.
  std::string LoadError(const std::string& text) {
    try {
      Load(text);
    } catch (const vcl::EListError& e) {
      return e.Message();
    }
    return "no error";
  }
};

TEST_F(Reader, ValuesAndQuoting) {
  // Two pairs may share a line, and = needs no blanks around it. A quoted value ends at its second
  // quote, so r is x and the y after it is a new word with no = to follow.
  Load("a = b c = d\nx=y\nq = \"x y\"\nr = \"x\"y\n");
  EXPECT_EQ(root()->GetValue("a", 0), "b");
  EXPECT_EQ(root()->GetValue("c", 0), "d");
  EXPECT_EQ(root()->GetValue("x", 0), "y");
  EXPECT_EQ(root()->GetValue("q", 0), "x y");
  EXPECT_TRUE(root()->FindValueKey("q", 0)->WasQuoted);
  EXPECT_FALSE(root()->FindValueKey("a", 0)->WasQuoted);
  EXPECT_EQ(root()->GetValue("r", 0), "x");
  EXPECT_EQ(root()->GetInt(0), 5);  // y was left waiting and then dropped at the end
}

TEST_F(Reader, ObjectVersusList) {
  // The content decides the kind: words without = make a list, as does an empty block, while a key
  // with = makes an object. A block inside a block has no key, so n becomes an object whose entry
  // gets the key <anonymous>.
  Load("list = { 1 2 3 }\nq = { \"a b\" }\ne = { }\no = { b = 1 }\nn = { { x = 1 } }\n");
  ASSERT_NE(root()->FindListKey("list", 0), nullptr);
  EXPECT_EQ(root()->FindListKey("list", 0)->GetInt(0), 3);
  EXPECT_EQ(root()->FindListKey("q", 0)->GetString(0), "a b");
  ASSERT_NE(root()->FindListKey("e", 0), nullptr);
  EXPECT_EQ(root()->FindListKey("e", 0)->GetInt(0), 0);
  EXPECT_EQ(root()->GetSubIntValue("o", "b"), 1);
  TTxtObject* n = root()->FindObjectKey("n", 0);
  ASSERT_NE(n, nullptr);
  ASSERT_EQ(n->GetInt(0), 1);
  EXPECT_EQ(n->GetItemKey(0), "<anonymous>");
  EXPECT_EQ(n->GetItemObject(0)->GetIntValue("x"), 1);
  // The key is found in spite of the other case.
  EXPECT_EQ(doc.FindObjectKey("O"), root()->FindObjectKey("o", 0));
}

TEST_F(Reader, CommentAttachment) {
  // A comment on its own line waits for the next node, one after a value or a closing brace
  // becomes that item's line comment, and one after an opening brace belongs to the block, not to
  // v. A list takes no line comment, so "after list" waits and goes to b. The bare # adds nothing,
  // which is why b has one comment, not two.
  Load(
      "# first\n"
      "a = 1 # note\n"
      "obj = { # after brace\n"
      "  v = 2\n"
      "} # closing\n"
      "obj2 = { w = 1 } # one\n"
      "l = { 1 2 } # after list\n"
      "#\n"
      "b = 3\n"
      "# dropped at end\n");
  TTxtValue* a = root()->FindValueKey("a", 0);
  EXPECT_EQ(a->LineComment, "note");
  ASSERT_EQ(a->TTxtItem::GetInt(1), 1);
  EXPECT_EQ(a->GetComment(0), "first");
  TTxtObject* obj = root()->FindObjectKey("obj", 0);
  ASSERT_EQ(obj->TTxtItem::GetInt(1), 1);
  EXPECT_EQ(obj->GetComment(0), "after brace");
  EXPECT_EQ(obj->LineComment, "closing");
  EXPECT_EQ(obj->FindValueKey("v", 0)->TTxtItem::GetInt(1), 0);
  EXPECT_EQ(root()->FindObjectKey("obj2", 0)->LineComment, "one");
  EXPECT_EQ(root()->FindListKey("l", 0)->LineComment, "");
  TTxtValue* b = root()->FindValueKey("b", 0);
  ASSERT_EQ(b->TTxtItem::GetInt(1), 1);
  EXPECT_EQ(b->GetComment(0), "after list");
}

TEST_F(Reader, ClosingCommentsOfNestedObjects) {
  // Each comment follows a different closing brace, so it must go to the block just closed and not
  // to the one still open around it.
  Load("o = { p = { v = 1 } # inner\n} # outer\n");
  EXPECT_EQ(root()->FindObjectKey("o", 0)->FindObjectKey("p", 0)->LineComment, "inner");
  EXPECT_EQ(root()->FindObjectKey("o", 0)->LineComment, "outer");
}

TEST_F(Reader, EmptyBlockCommentGoesToNextNode) {
  // An empty block is read as a list, so its comment is passed on like that of any other list.
  Load("e = { } # c\nnext = 1\n");
  EXPECT_EQ(root()->FindListKey("e", 0)->LineComment, "");
  EXPECT_EQ(root()->FindValueKey("next", 0)->GetComment(0), "c");
}

TEST_F(Reader, Errors) {
  struct Case { const char* text; const char* message; } cases[] = {
      {"}\n", "Encountered out of context } char in %s, line 1"},
      {"a = = b\n", "Encountered out of context = char in %s, line 1"},
      {"a\n{\n", "Encountered out of context { char in %s, line 2"},
      {"a = \"open\n", "Closing \" char missing in %s, line 1"},
      {"b = { 1 2 b = 3 }\n", "Expected b to be a closure in line 1"},
      {"b = {\n c = 1\n 5 }\n", "Expected b to be a closure in line 3"},
      {"b = { 1 b = 2 }\n", "Encountered out of context = char in %s, line 1"},
      {"x y\n", "Root level cannot accept list items"},
  };
  for (const auto& c : cases) {
    // A new document for each row keeps one failed load from affecting the next.
    TTxtComponent fresh(nullptr);
    const std::string file = edtest::WriteFile(qortest::FreshDir() / "bad.txt", c.text);
    std::string message = "no error";
    try {
      fresh.Load(file);
    } catch (const vcl::EListError& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, vcl::Format(c.message, file.c_str())) << c.text;
  }
}

TEST_F(Reader, ErrorKeepsWhatWasReadAndLineEnds) {
  EXPECT_NE(LoadError("a = 1\r\nb = 2\r}\n"), "no error");
  EXPECT_EQ(root()->GetInt(0), 2);
  // Words and comments still waiting are dropped when a load fails; left behind, they would be
  // taken into the next document read.
  EXPECT_EQ(doc.ParseStack->Count(), 0);
  EXPECT_EQ(doc.PendingComments, nullptr);
  // An unterminated file keeps everything read so far.
  Load("a = { b = { c = 1\nd = 2");
  EXPECT_EQ(root()->FindObjectKey("a", 0)->FindObjectKey("b", 0)->GetIntValue("d"), 2);
}

TEST_F(Reader, QuotedTokenTextActsAsToken) {
  // A quoted "=" waiting on the stack is taken for an equals sign: the brace below it
  // becomes the key of the next word.
  Load("x = { \"=\" 1");
  EXPECT_EQ(root()->FindObjectKey("x", 0)->GetValue("{", 0), "1");
}

TEST_F(Reader, MissingFileRaisesFileError) {
  doc.FileName = "keep";
  // The fixture's Load is not used here because it would create the file. A failed open must leave
  // the old name in place.
  EXPECT_THROW(doc.Load((qortest::FreshDir() / "missing.txt").string()), vcl::EFOpenError);
  EXPECT_EQ(doc.FileName, "keep");
}

TEST_F(Reader, OverlongLinesAndDeepNesting) {
  // One line carries a value of 200,000 characters and a comment of 100,000, and the next 20,000
  // list values, so no fixed line or token buffer would do.
  std::string longValue(200000, 'v');
  std::string text = "k = " + longValue + " # " + std::string(100000, 'c') + "\nl = {";
  for (int i = 0; i < 20000; ++i) text += " " + std::to_string(i);
  text += " }\n";
  Load(text);
  EXPECT_EQ(root()->GetValue("k", 0).size(), longValue.size());
  EXPECT_EQ(root()->FindListKey("l", 0)->GetInt(0), 20000);

  // Nesting within the limit reads; far beyond it is refused with an error, not a crash.
  std::string ok, deep;
  // Exactly kMaxDepth blocks are opened and must still read. They need no closing braces, since an
  // unterminated file is accepted.
  for (int i = 0; i < TTxtComponent::kMaxDepth; ++i) ok += "a = { ";
  ok += "x = 1";
  Load(ok);
  for (int i = 0; i < 100000; ++i) deep += "a = { ";
  deep += "x = 1\n";
  const std::string message = LoadError(deep);
  EXPECT_NE(message.find("nested too deeply"), std::string::npos) << message;
  // Blocks without a key are opened by a brace alone, not by key, = and brace, so the limit has to
  // count them too.
  std::string anon = "a = {";
  for (int i = 0; i < 100000; ++i) anon += "{";
  EXPECT_NE(LoadError(anon).find("nested too deeply"), std::string::npos);
}

}  // namespace
