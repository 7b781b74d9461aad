/*
 * Each test edits a loaded document in memory, makes its file read-only (0444) and calls
 * SaveDocument with a handler that answers yes. The last argument is the folder the document
 * belongs to, and it decides whether a yes may lift the protection. Bytes and mode are checked
 * separately, because a save has to write through the protection and then put it back, while a
 * refused save must change neither.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "EditorTestUtil.h"
#include "SaveDocument.h"
#include "TxtComponent.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

// The handler keeps only the pointer, so the counter must outlive the save call.
TReadOnlyEvent AlwaysYes(int* asked) {
  return [asked](vcl::TObject*, const std::string&, TReadOnlyAnswer& answer) {
    ++*asked;
    answer = raYes;
  };
}

TEST(SaveDocumentMode, YesPutsBackTheEarlierMode) {
  const fs::path dir = qortest::FreshDir("save-mode");
  const std::string path = edtest::WriteFile(dir / "a.txt", "v = old\n");
  TTxtComponent doc(nullptr);
  doc.Load(path);
  doc.GetRoot()->ReplaceValue("v", "new", false);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  int asked = 0;
  TReadOnlyAnswer answer = raNo;
  EXPECT_FALSE(SaveDocument(nullptr, &doc, answer, AlwaysYes(&asked), dir.string()));
  EXPECT_EQ(asked, 1);
  // The "\n" of the input comes back as "\r\n", which also shows that the file was rewritten.
  EXPECT_EQ(edtest::ReadFile(path), "v = new\r\n");
  // The exact mode is compared, since a check for read-only alone would accept a changed group or
  // other bit.
  EXPECT_EQ(vcl::FileSystem().RegularFileMode(path), 0444);
}

TEST(SaveDocumentMode, YesRefusesALinkAndSaysSo) {
  const fs::path dir = qortest::FreshDir("save-link");
  const std::string target = edtest::WriteFile(dir / "outside" / "t.txt", "v = old\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  const fs::path link = dir / "data" / "a.txt";
  fs::create_directories(link.parent_path());
  fs::create_symlink(target, link);
  TTxtComponent doc(nullptr);
  doc.Load(link.string());
  doc.GetRoot()->ReplaceValue("v", "new", false);
  int asked = 0;
  TReadOnlyAnswer answer = raNo;
  EXPECT_THROW(SaveDocument(nullptr, &doc, answer, AlwaysYes(&asked), (dir / "data").string()),
               vcl::EFCreateError);
  EXPECT_EQ(edtest::ReadFile(target), "v = old\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(vcl::FileSystem().RegularFileMode(target), 0444);
}

TEST(SaveDocumentMode, YesRefusesAFileOutsideTheFolder) {
  // A name with ".." reaches a regular read-only file beside the data folder.
  const fs::path dir = qortest::FreshDir("save-outside");
  const std::string target = edtest::WriteFile(dir / "outside" / "t.txt", "v = old\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  fs::create_directories(dir / "data");
  TTxtComponent doc(nullptr);
  // The ".." stays in the stored name, so the path text begins with the data folder although the
  // file lies outside it.
  doc.Load((dir / "data" / ".." / "outside" / "t.txt").string());
  doc.GetRoot()->ReplaceValue("v", "new", false);
  int asked = 0;
  TReadOnlyAnswer answer = raNo;
  EXPECT_THROW(SaveDocument(nullptr, &doc, answer, AlwaysYes(&asked), (dir / "data").string()),
               vcl::EFCreateError);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(edtest::ReadFile(target), "v = old\n");
  EXPECT_EQ(vcl::FileSystem().RegularFileMode(target), 0444);
  // The same file saved as part of its own folder is written.
  TReadOnlyAnswer again = raNo;
  // The failed save left the edit in the document, so it can be saved again without a reload.
  EXPECT_FALSE(SaveDocument(nullptr, &doc, again, AlwaysYes(&asked), (dir / "outside").string()));
  EXPECT_EQ(edtest::ReadFile(target), "v = new\r\n");
}

}  // namespace
