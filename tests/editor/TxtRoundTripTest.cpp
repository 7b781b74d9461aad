#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "EditorTestUtil.h"
#include "TxtComponent.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace fs = std::filesystem;

namespace {

// Two trees are equal when keys, kinds, values, quoting, list values and comments match.
void ExpectSameItem(const TTxtItem* a, const TTxtItem* b, const std::string& where);

void ExpectSameObject(const TTxtObject* a, const TTxtObject* b, const std::string& where) {
  ASSERT_EQ(a->GetInt(0), b->GetInt(0)) << where;
  for (int i = 0; i < a->GetInt(0); ++i) {
    EXPECT_EQ(a->GetItemKey(i), b->GetItemKey(i)) << where;
    ASSERT_EQ(a->GetItemType(i), b->GetItemType(i)) << where << "/" << a->GetItemKey(i);
    if (a->GetItem(i)) ExpectSameItem(a->GetItem(i), b->GetItem(i), where + "/" + a->GetItemKey(i));
  }
}

void ExpectSameItem(const TTxtItem* a, const TTxtItem* b, const std::string& where) {
  EXPECT_EQ(a->LineComment, b->LineComment) << where;
  ASSERT_EQ(a->TTxtItem::GetInt(1), b->TTxtItem::GetInt(1)) << where;
  for (int c = 0; c < a->TTxtItem::GetInt(1); ++c) EXPECT_EQ(a->GetComment(c), b->GetComment(c)) << where;
  switch (a->GetType()) {
    case 0: {
      auto* va = static_cast<const TTxtValue*>(a);
      auto* vb = static_cast<const TTxtValue*>(b);
      EXPECT_EQ(va->Value, vb->Value) << where;
      EXPECT_EQ(va->WasQuoted, vb->WasQuoted) << where;
      break;
    }
    case 1: {
      auto* la = static_cast<const TTxtList*>(a);
      auto* lb = static_cast<const TTxtList*>(b);
      ASSERT_EQ(la->GetInt(0), lb->GetInt(0)) << where;
      for (int i = 0; i < la->GetInt(0); ++i) EXPECT_EQ(la->GetString(i), lb->GetString(i)) << where;
      break;
    }
    case 2:
      ExpectSameObject(static_cast<const TTxtObject*>(a), static_cast<const TTxtObject*>(b), where);
      break;
  }
}

// Reads a file, writes it, reads the written file back to an equal document, and writes
// that again byte for byte the same, with the given indentation step.
void CheckRoundTrip(const std::string& source, const fs::path& dir, int indent = 2) {
  TTxtComponent original(nullptr);
  original.Load(source);
  original.SetInt(2, indent);
  // Saved without a change, the file keeps every byte.
  EXPECT_EQ(TxtSourceWithChanges(original.Source, original.GetRoot()), edtest::ReadFile(source)) << source;
  const std::string first = (dir / "first.txt").string();
  const std::string second = (dir / "second.txt").string();
  original.SaveAs(first);
  TTxtComponent reread(nullptr);
  reread.Load(first);
  reread.SetInt(2, indent);
  ExpectSameObject(original.GetRoot(), reread.GetRoot(), source);
  reread.SaveAs(second);
  const std::string a = edtest::ReadFile(first), b = edtest::ReadFile(second);
  EXPECT_EQ(a, b) << source;
  // Every line ends in CR LF and holds no lone line-end character.
  if (original.GetRoot()->GetInt(0) == 0) return;
  ASSERT_GE(a.size(), 2u);
  EXPECT_EQ(a.substr(a.size() - 2), "\r\n");
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == '\n') {
      EXPECT_TRUE(i > 0 && a[i - 1] == '\r') << source;
    }
    if (a[i] == '\r') {
      EXPECT_TRUE(i + 1 < a.size() && a[i + 1] == '\n') << source;
    }
  }
}

TEST(TxtRoundTrip, Fixtures) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(fs::path(QOR_TEST_SOURCE_DIR) / "fixtures")) {
    const auto ext = e.path().extension();
    if (ext != ".txt" && ext != ".kqg" && ext != ".inc") continue;
    CheckRoundTrip(e.path().string(), qortest::FreshDir(e.path().filename().string()));
    ++n;
  }
  EXPECT_GE(n, 2);
}

TEST(TxtRoundTrip, FixtureReadsAsExpected) {
  TTxtComponent doc(nullptr);
  doc.Load(std::string(QOR_TEST_SOURCE_DIR) + "/fixtures/tech_sample.txt");
  TTxtObject* tech = doc.FindObjectKey("technology");
  ASSERT_NE(tech, nullptr);
  EXPECT_EQ(tech->GetComment(0), "Infantry technologies");
  EXPECT_EQ(tech->GetComment(1), "second header line");
  EXPECT_EQ(tech->GetFpIntValue("cost", 1), 125);
  EXPECT_EQ(tech->FindObjectKey("effects", 0)->GetComment(0), "effects follow");
  EXPECT_EQ(tech->FindObjectKey("components", 0)->LineComment, "end of components");
  EXPECT_EQ(tech->FindObjectKey("components", 0)->GetItemKey(1), "<anonymous>");
  EXPECT_EQ(tech->FindListKey("provinces", 0)->GetInt(0), 100);
  EXPECT_EQ(doc.GetRoot()->FindObjectKey("technology", 1)->GetValue("nothing", 0), "");
}

// Documents whose keys or values need quotes or stand for bare blocks read back as the
// same document.
TEST(TxtRoundTrip, KeysAndValuesThatNeedQuotesOrNoKey) {
  const char* const texts[] = {
      "a = { { 1 2 } }\n",
      "a = { { } b = 3 { x y } }\n",
      "\"x y\" = 1\n",
      "\"a#b\" = { c = 1 }\n",
      "s = { \"p q\" = 2 \"r{\" = { 1 } }\n",
      "<anonymous> = 5\n",
      "<anonymous> = { x = 1 }\n",
      "<anonymous> = { 1 2 }\n",
      "a = { <anonymous> = 5 }\n",
      "a = { \"x y\" z \"#\" \"\" }\n",
  };
  const auto dir = qortest::FreshDir();
  int n = 0;
  for (const char* text : texts) {
    const std::string path = edtest::WriteFile(dir / ("doc" + std::to_string(n) + ".txt"), text);
    CheckRoundTrip(path, qortest::FreshDir("quoted" + std::to_string(n++)));
  }
}

// Bare blocks inside a block keep their braces at every indentation, also where one
// follows another item of its block and its line has nothing in front of it.
TEST(TxtRoundTrip, NestedBareBlocksAtEveryIndentation) {
  const char* const texts[] = {
      "o = { b = 2 { a = 1 } }\n",
      "p = { { a = 1 } { c = 1 } }\n",
      "q = { b = 2 { a = 1 # long form\n } }\n",
      "r = { k = { x = 1 { { y = 2 } z = 3 } } }\n",
      "s = { b = 2 { 1 2 } { } }\n",
  };
  const auto dir = qortest::FreshDir();
  for (size_t t = 0; t < std::size(texts); ++t)
    for (int indent : {0, 1, 2, 4}) {
      const std::string name = "bare" + std::to_string(t) + "-" + std::to_string(indent);
      const std::string path = edtest::WriteFile(dir / (name + ".txt"), texts[t]);
      SCOPED_TRACE(name);
      CheckRoundTrip(path, qortest::FreshDir(name), indent);
    }
}

// Every script file of the generated sample data folder, when there is one.
TEST(TxtRoundTrip, SampleData) {
  const fs::path data(QOR_TEST_DATA_DIR);
  if (!fs::is_directory(data)) GTEST_SKIP() << "no sample data folder";
  int n = 0;
  std::set<std::string> checked;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    std::string ext = vcl::LowerCase(e.path().extension().string());
    if (ext != ".txt" && ext != ".kqg" && ext != ".inc") continue;
    TTxtComponent probe(nullptr);
    try {
      probe.Load(e.path().string());
    } catch (const vcl::EListError&) {
      continue;  // not a script file (plain text of another kind)
    }
    CheckRoundTrip(e.path().string(), qortest::FreshDir(std::to_string(n)));
    checked.insert(fs::relative(e.path(), data).generic_string());
    ++n;
  }
  RecordProperty("files", n);
  // A folder of script files the editor all refuses would check nothing.
  EXPECT_GT(n, 0);
  for (const char* file : {"scenarios/1936.kqg", "db/misc.txt", "scenarios/1936/GER.inc"})
    EXPECT_TRUE(checked.count(file)) << file << " was not read as a script file";
}

TEST(TxtDocumentSafety, FailedParseIsNeverSavedOverTheFile) {
  const auto dir = qortest::FreshDir();
  const std::string text = "a = 1\nb = { c = 2 }\n} broken\nd = 4\n";
  const std::string path = edtest::WriteFile(dir / "doc.txt", text);
  TTxtComponent doc(nullptr);
  EXPECT_THROW(doc.Load(path), vcl::EListError);
  EXPECT_EQ(doc.GetRoot()->GetInt(0), 2);  // what was read before the bad line stays
  EXPECT_THROW(doc.Save(), vcl::EWriteError);
  EXPECT_EQ(edtest::ReadFile(path), text);
  // Saving the part that was read somewhere else is fine.
  doc.SaveAs((dir / "part.txt").string());
  EXPECT_EQ(edtest::ReadFile(dir / "part.txt"), "a = 1\r\nb = { c = 2 }\r\n");

  // A load whose file cannot be read leaves the document empty: the old file is kept.
  const std::string good = edtest::WriteFile(dir / "good.txt", "x = 1\n");
  TTxtComponent other(nullptr);
  other.Load(good);
  EXPECT_THROW(other.Load((dir / "nope.txt").string()), vcl::EFOpenError);
  EXPECT_EQ(other.FileName, good);
  EXPECT_THROW(other.Save(), vcl::EWriteError);
  EXPECT_EQ(edtest::ReadFile(good), "x = 1\n");

  // After a good load the document saves again.
  edtest::WriteFile(dir / "doc.txt", "a = 1\n");
  doc.Load(path);
  doc.Save();
  EXPECT_EQ(edtest::ReadFile(path), "a = 1\r\n");
}

// A file system whose writes fail half-way, as a full disk would.
struct FailingWrites : vcl::TFileSystem {
  void WriteFile(const std::string& path, const std::string& data) override {
    vcl::TFileSystem::WriteFile(path + ".partial", data.substr(0, data.size() / 2));
    throw vcl::EWriteError("disk full");
  }
};

TEST(TxtDocumentSafety, FailedWriteLeavesTheOldFile) {
  const auto dir = qortest::FreshDir();
  const std::string path = edtest::WriteFile(dir / "doc.txt", "a = 1\n");
  TTxtComponent doc(nullptr);
  doc.Load(path);
  doc.GetRoot()->AddValue("b", 2);
  FailingWrites failing;
  vcl::TFileSystem* old = vcl::SetFileSystem(&failing);
  EXPECT_THROW(doc.Save(), vcl::EWriteError);
  vcl::SetFileSystem(old);
  EXPECT_EQ(edtest::ReadFile(path), "a = 1\n");
  // The real writer leaves no temporary file behind.
  doc.Save();
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.path().extension() == ".tmp";
  EXPECT_EQ(files, 0);
}

TEST(TxtDocumentSafety, PathsWithBackslashesAndAnyCase) {
  const auto dir = qortest::FreshDir();
  edtest::WriteFile(dir / "Db" / "Tech" / "Infantry_Tech.txt", "a = 1\r\n");
  TTxtComponent doc(nullptr);
  doc.Load(dir.string() + "\\db\\tech\\infantry_tech.TXT");
  EXPECT_EQ(doc.GetRoot()->GetIntValue("a"), 1);
  doc.GetRoot()->AddValue("b", 2);
  doc.Save();
  EXPECT_EQ(edtest::ReadFile(dir / "Db" / "Tech" / "Infantry_Tech.txt"), "a = 1\r\nb = 2\r\n");
}

}  // namespace
