#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "forms/FileViewer.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

TEST(FileViewer, TreeListValuesAndAddedValueSurvivesSaveAndReload) {
  const fs::path dir = qortest::FreshDir("fileviewer");
  std::ofstream(dir / "unit.txt", std::ios::binary)
      << "# the unit\r\nname = \"First Army\" # quoted\r\nmodel = { type = 3 }\r\nlist = { b a c }\r\n";
  forms::TFileViewer v;
  v.SetRootFolder(dir.string());
  EXPECT_FALSE(v.loadEnabled);
  v.ebFileNameChange("unit.txt");
  EXPECT_TRUE(v.loadEnabled);
  v.btnLoadClick();
  ASSERT_TRUE(v.tree);
  EXPECT_TRUE(v.tree->Expanded);
  ASSERT_EQ(v.tree->Children.size(), 3u);
  EXPECT_EQ(v.tree->Children[1]->Children.size(), 1u);

  // A value node: its object's items, its comment lines, nothing selected.
  v.tvContentsChange(v.tree->Children[0].get());
  ASSERT_EQ(v.lvObject.Count(), 3);
  EXPECT_EQ(v.lvObject.Item(0)->SubItems[0], "First Army");
  EXPECT_EQ(v.lvObject.Item(1)->SubItems[0], "[Object]");
  EXPECT_EQ(v.lvObject.Item(2)->SubItems[0], "[List]");
  EXPECT_EQ(v.lvObject.Selected(), nullptr);
  EXPECT_EQ(v.comments, (std::vector<std::string>{"the unit"}));
  v.lvObjectSelectItem(v.lvObject.Item(0));
  EXPECT_EQ(v.value, "First Army");
  EXPECT_TRUE(v.valueEnabled);
  v.lvObjectSelectItem(v.lvObject.Item(2));
  EXPECT_FALSE(v.valueEnabled);

  // A list node: its values in file order in place of the list view; blanks trimmed, blanks
  // alone add nothing, an added value shows at once.
  v.tvContentsChange(v.tree->Children[2].get());
  EXPECT_TRUE(v.itemsShown);
  EXPECT_EQ(v.items, (std::vector<std::string>{"b", "a", "c"}));
  v.ebItemValueChange("   ");
  v.btnItemAddClick();
  EXPECT_EQ(v.items.size(), 3u);
  v.ebItemValueChange("  d  ");
  EXPECT_TRUE(v.itemAddEnabled);
  v.btnItemAddClick();
  EXPECT_EQ(v.items, (std::vector<std::string>{"b", "a", "c", "d"}));
  v.tvContentsChange(v.tree.get());
  EXPECT_FALSE(v.itemsShown);
  v.btnSaveClick();

  forms::TFileViewer again;
  again.SetRootFolder(dir.string() + "/");
  again.ebFileNameChange("unit.txt");
  again.btnLoadClick();
  again.tvContentsChange(again.tree->Children[2].get());
  EXPECT_EQ(again.items, (std::vector<std::string>{"b", "a", "c", "d"}));
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

forms::TTreeNode* Child(forms::TTreeNode* node, const std::string& caption) {
  for (auto& c : node->Children)
    if (c->Caption == caption) return c.get();
  return nullptr;
}

forms::TListItem* Row(forms::TFileViewer& v, const std::string& key) {
  for (int i = 0; i < v.lvObject.Count(); ++i)
    if (v.lvObject.Item(i)->Caption == key) return v.lvObject.Item(i);
  return nullptr;
}

// A file in a layout of its own: its values typed over and values added to its lists are the
// only bytes Save changes.
TEST(FileViewer, EditAndAddChangeOnlyThoseBytesOfTheFile) {
  const fs::path dir = qortest::FreshDir("fileviewer-layout");
  const std::string original =
      "# tuning\r\nwar=50   # keep\n\tname = \"Old Guard\"\r\neconomy = {\r\n\t0.50,\r\n\t0.75\r\n}\r\n"
      "ids = { 3 1 2 }\r\nnone = {}\r\nblock = { a = 1\r\n  b = { x, y } }";
  std::ofstream(dir / "tuning.txt", std::ios::binary) << original;
  forms::TFileViewer v;
  v.SetRootFolder(dir.string());
  v.ebFileNameChange("tuning.txt");
  v.btnLoadClick();
  ASSERT_TRUE(v.saveEnabled);

  v.tvContentsChange(Child(v.tree.get(), "war"));
  v.lvObjectSelectItem(Row(v, "war"));
  EXPECT_EQ(v.value, "50");
  v.ebValueChange("75");
  EXPECT_EQ(Row(v, "war")->SubItems[0], "75");
  v.lvObjectSelectItem(Row(v, "name"));
  EXPECT_EQ(v.value, "Old Guard");
  v.ebValueChange("Young Guard");

  struct Add {
    const char* node;
    std::vector<std::string> shown;  // before the value is added
    const char* value;
  } adds[] = {{"economy", {"0.50", "0.75"}, "1.00"}, {"ids", {"3", "1", "2"}, "4"}, {"none", {}, "5"}};
  for (const Add& a : adds) {
    v.tvContentsChange(Child(v.tree.get(), a.node));
    EXPECT_EQ(v.items, a.shown) << a.node;
    v.ebItemValueChange(a.value);
    v.btnItemAddClick();
    std::vector<std::string> after = a.shown;
    after.push_back(a.value);
    EXPECT_EQ(v.items, after) << a.node;
  }
  forms::TTreeNode* block = Child(v.tree.get(), "block");
  v.tvContentsChange(Child(block, "b"));
  EXPECT_EQ(v.items, (std::vector<std::string>{"x", "y"}));
  v.ebItemValueChange("z");
  v.btnItemAddClick();
  v.tvContentsChange(Child(block, "a"));
  v.lvObjectSelectItem(Row(v, "a"));
  v.ebValueChange("2");

  v.btnSaveClick();
  EXPECT_EQ(Read(dir / "tuning.txt"),
            "# tuning\r\nwar=75   # keep\n\tname = \"Young Guard\"\r\neconomy = {\r\n\t0.50,\r\n\t0.75,\r\n\t1.00\r\n}\r\n"
            "ids = { 3 1 2 4 }\r\nnone = { 5 }\r\nblock = { a = 2\r\n  b = { x, y, z } }");
  // Saved again after one more change: every change since the load is in the file once.
  v.tvContentsChange(Child(v.tree.get(), "ids"));
  v.ebItemValueChange("6");
  v.btnItemAddClick();
  v.btnSaveClick();
  EXPECT_NE(Read(dir / "tuning.txt").find("ids = { 3 1 2 4 6 }\r\nnone = { 5 }\r\n"), std::string::npos);

  // Loaded again, the file shows what was saved.
  v.btnLoadClick();
  v.tvContentsChange(Child(v.tree.get(), "economy"));
  EXPECT_EQ(v.items, (std::vector<std::string>{"0.50", "0.75", "1.00"}));
}

// Typing into the value edit of anything but a value changes nothing.
TEST(FileViewer, OnlyValuesTakeTypedText) {
  const fs::path dir = qortest::FreshDir("fileviewer-typed");
  const std::string original = "o = { k = 1 }\r\nl = { 1 }\r\n";
  std::ofstream(dir / "f.txt", std::ios::binary) << original;
  forms::TFileViewer v;
  v.SetRootFolder(dir.string());
  v.ebFileNameChange("f.txt");
  v.btnLoadClick();
  v.tvContentsChange(v.tree.get());
  for (const char* key : {"o", "l"}) {
    v.lvObjectSelectItem(Row(v, key));
    EXPECT_FALSE(v.valueEnabled) << key;
    v.ebValueChange("9");
  }
  v.lvObjectSelectItem(nullptr);
  v.ebValueChange("9");
  v.btnSaveClick();
  EXPECT_EQ(Read(dir / "f.txt"), original);
}

TEST(FileViewer, SaveBeforeLoadAndMissingFile) {
  forms::TFileViewer v;
  EXPECT_FALSE(v.saveEnabled);
  EXPECT_NO_THROW(v.btnSaveClick());
  const fs::path dir = qortest::FreshDir("fileviewer-missing");
  v.SetRootFolder(dir.string());
  v.ebFileNameChange("none.txt");
  EXPECT_ANY_THROW(v.btnLoadClick());
  EXPECT_FALSE(v.saveEnabled);
  v.tvContentsChange(nullptr);  // not loading any more
  EXPECT_EQ(v.lvObject.Count(), 0);
  // A file that cannot be read to its end offers no Save, and is never written over.
  std::ofstream(dir / "bad.txt", std::ios::binary) << "a = 1\r\n} b = 2\r\n";
  v.ebFileNameChange("bad.txt");
  EXPECT_ANY_THROW(v.btnLoadClick());
  EXPECT_FALSE(v.saveEnabled);
  EXPECT_NO_THROW(v.btnSaveClick());
  EXPECT_EQ(Read(dir / "bad.txt"), "a = 1\r\n} b = 2\r\n");
}

}  // namespace
