/*
 * The tests pin down the question asked before a read-only file is overwritten, and how its answer
 * affects the documents that follow. Model::Save hands one answer variable through a row of
 * SaveDocument calls, so an answer "to all" carries on to later documents, while a true return
 * means abort and skips the rest. SaveProtocol supplies five edited documents, a scripted handler
 * and a status string that shows the result per file. The last tests call the save functions
 * directly for tables, streams and failures.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>

#include "CsvComponent.h"
#include "EditorTestUtil.h"
#include "SaveDocument.h"
#include "TxtComponent.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

// A model with five documents saved in a fixed order, as every model's Save() does.
struct Model : vcl::TComponent {
  Model() : vcl::TComponent(nullptr) {}
  std::vector<vcl::TComponent*> docs;
  TReadOnlyEvent OnReadOnly;
  std::string RootFolder;
  // The answer is local to one call, so a "yes to all" or "no to all" ends with the Save that
  // received it. It is passed by reference because SaveDocument both reads the earlier answer and
  // stores the new one.
  void Save() {
    TReadOnlyAnswer answer = raNo;
    bool aborted = false;
    for (auto* d : docs)
      if (!aborted) aborted = SaveDocument(this, d, answer, OnReadOnly, RootFolder);
  }
};

struct SaveProtocol : ::testing::Test {
  std::filesystem::path dir;
  Model model;
  std::deque<TReadOnlyAnswer> script;  // answers the handler gives, in order
  std::vector<std::string> asked;
  std::vector<std::string> paths;

  // The documents are changed but not saved here, so a file still reading "v = old" was not
  // written. The handler takes its answers from the front of script, which a test must fill before
  // it saves.
  void SetUp() override {
    dir = qortest::FreshDir();
    model.RootFolder = dir.string();
    for (int i = 0; i < 5; ++i) {
      const std::string p = edtest::WriteFile(dir / ("doc" + std::to_string(i) + ".txt"), "v = old\n");
      paths.push_back(p);
      auto* doc = new TTxtComponent(&model);
      doc->Load(p);
      doc->GetRoot()->ReplaceValue("v", "new", false);
      model.docs.push_back(doc);
    }
    model.OnReadOnly = [this](vcl::TObject* sender, const std::string& file, TReadOnlyAnswer& answer) {
      EXPECT_EQ(sender, &model);
      asked.push_back(file);
      // A failed assertion returns from the handler at once, so front() is not called on an empty
      // queue and answer keeps its old value.
      ASSERT_FALSE(script.empty()) << "unexpected question for " << file;
      answer = script.front();
      script.pop_front();
    };
  }
  void ReadOnly(int i) { ASSERT_EQ(vcl::FileSystem().Chmod(paths[i], vcl::kPermRead), 0); }
  bool Written(int i) { return edtest::ReadFile(paths[i]) == "v = new\r\n"; }
  // The mode is looked at only for written files: a read-only file that was skipped shows as '-',
  // the same as a writable one that was skipped. R therefore proves both the write and the
  // restored protection.
  std::string Status() {
    std::string s;
    for (int i = 0; i < 5; ++i) s += Written(i) ? (vcl::FileSystem().IsReadOnly(paths[i]) ? 'R' : 'W') : '-';
    return s;
  }
};

TEST_F(SaveProtocol, AllWritableNeverAsks) {
  model.Save();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Status(), "WWWWW");
}

// In "yes then abort" document 0 is writable and gives W, document 1 is asked about, written and
// protected again (R), and document 2 aborts. Documents 3 and 4 are writable but stay '-', because
// an abort also stops files that need no question.
TEST_F(SaveProtocol, AnswerMatrix) {
  struct Case {
    const char* name;
    std::vector<int> readOnly;
    std::deque<TReadOnlyAnswer> answers;
    int questions;
    const char* status;  // per document: W written, R written and read-only again, - not written
  } cases[] = {
      {"yes each time", {1, 3}, {raYes, raYes}, 2, "WRWRW"},
      {"no, then yes", {1, 3}, {raNo, raYes}, 2, "W-WRW"},
      {"yes to all", {0, 2, 4}, {raYesToAll}, 1, "RWRWR"},
      {"no to all", {0, 2, 4}, {raNoToAll}, 1, "-W-W-"},
      {"abort at the third", {2, 3}, {raAbort}, 1, "WW---"},
      {"yes then abort", {1, 2}, {raYes, raAbort}, 2, "WR---"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 5; ++i) {
      // The case before may have left files read-only, so they are made writable before their old
      // text is put back. The documents still hold "new" in memory and need no reload.
      vcl::FileSystem().Chmod(paths[i], vcl::kPermRead | vcl::kPermWrite);
      edtest::WriteFile(paths[i], "v = old\n");
    }
    for (int i : c.readOnly) ReadOnly(i);
    asked.clear();
    script = c.answers;
    model.Save();
    EXPECT_EQ(static_cast<int>(asked.size()), c.questions);
    // Leftover answers would mean that fewer questions came than the script expects.
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(Status(), c.status);
  }
}

// The list of questions is not cleared between the saves: entry 0 belongs to the first, and
// entries 1 and 2 to the second, which asks for both files despite the earlier "no to all".
TEST_F(SaveProtocol, EverySaveStartsAskingAgain) {
  ReadOnly(1);
  ReadOnly(3);
  script = {raNoToAll};
  model.Save();
  EXPECT_EQ(asked.size(), 1u);
  script = {raNo, raNo};
  model.Save();
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1], paths[1]);
  EXPECT_EQ(asked[2], paths[3]);
}

TEST_F(SaveProtocol, OtherErrorsReachTheCaller) {
  // A document that failed to parse refuses to be saved over its file; that is no
  // read-only question.
  const std::string bad = edtest::WriteFile(dir / "bad.txt", "a = }\n");
  TTxtComponent doc(nullptr);
  EXPECT_THROW(doc.Load(bad), vcl::EListError);
  TReadOnlyAnswer answer = raNo;
  EXPECT_THROW(SaveDocument(&model, &doc, answer, model.OnReadOnly, model.RootFolder), vcl::EWriteError);
  EXPECT_TRUE(asked.empty());

  // Neither document kind: nothing happens.
  vcl::TComponent other(nullptr);
  // False means only "not aborted", so a component of another kind does not stop the documents
  // after it.
  EXPECT_FALSE(SaveDocument(&model, &other, answer, model.OnReadOnly, model.RootFolder));
}

TEST_F(SaveProtocol, TablesAndStreams) {
  const std::string csvPath = edtest::WriteFile(dir / "t.csv", "a;b\n1;2\n");
  TCsvComponent csv(nullptr);
  csv.Load(csvPath);
  // This protection is for the stream save further down, which targets paths[0].
  ReadOnly(0);
  vcl::FileSystem().Chmod(csvPath, vcl::kPermRead);
  TReadOnlyAnswer answer = raNo;
  script = {raYes};
  EXPECT_FALSE(SaveDocument(&model, &csv, answer, model.OnReadOnly, model.RootFolder));
  EXPECT_EQ(edtest::ReadFile(csvPath), "a;b\r\n1;2\r\n");
  EXPECT_TRUE(vcl::FileSystem().IsReadOnly(csvPath));

  vcl::TMemoryStream stream;
  stream.WriteString("x = 1\r\n");
  // The plain yes given for the table does not carry over: with the same answer variable the next
  // read-only file is asked about again, and this time the save is aborted.
  script = {raAbort};
  EXPECT_TRUE(SaveStreamDocument(&model, &stream, paths[0], answer, model.OnReadOnly, model.RootFolder));
  EXPECT_EQ(asked.back(), paths[0]);
  EXPECT_EQ(edtest::ReadFile(paths[0]), "v = old\n");
  // A null stream is skipped without an abort, even for a read-only path.
  EXPECT_FALSE(SaveStreamDocument(&model, nullptr, paths[0], answer, model.OnReadOnly, model.RootFolder));
  const std::string fresh = (dir / "fresh.kqg").string();
  EXPECT_FALSE(SaveStreamDocument(&model, &stream, fresh, answer, model.OnReadOnly, model.RootFolder));
  EXPECT_EQ(edtest::ReadFile(fresh), "x = 1\r\n");

  // Yes for a file whose folder is missing: the permission change fails, nothing is
  // written, and the caller hears of it.
  TTxtComponent lost(nullptr);
  // The name is set without a Load, so the document has a path with neither a file nor a folder
  // behind it.
  lost.FileName = (dir / "gone" / "x.txt").string();
  script = {raYes};
  EXPECT_THROW(SaveDocument(&model, &lost, answer, model.OnReadOnly, model.RootFolder), vcl::EFCreateError);
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));

  // Without a handler a read-only file is left alone.
  answer = raNo;
  EXPECT_FALSE(SaveDocument(&model, model.docs[0], answer, TReadOnlyEvent(), model.RootFolder));
  EXPECT_EQ(edtest::ReadFile(paths[0]), "v = old\n");
}

}  // namespace
