#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

  // A list node: sorted values in place of the list view; blanks trimmed, blanks alone add nothing.
  v.tvContentsChange(v.tree->Children[2].get());
  EXPECT_TRUE(v.itemsShown);
  EXPECT_EQ(v.items, (std::vector<std::string>{"a", "b", "c"}));
  v.ebItemValueChange("   ");
  v.btnItemAddClick();
  v.ebItemValueChange("  d  ");
  EXPECT_TRUE(v.itemAddEnabled);
  v.btnItemAddClick();
  v.tvContentsChange(v.tree.get());
  EXPECT_FALSE(v.itemsShown);
  v.btnSaveClick();

  forms::TFileViewer again;
  again.SetRootFolder(dir.string() + "/");
  again.ebFileNameChange("unit.txt");
  again.btnLoadClick();
  again.tvContentsChange(again.tree->Children[2].get());
  EXPECT_EQ(again.items, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(FileViewer, SaveBeforeLoadAndMissingFile) {
  forms::TFileViewer v;
  EXPECT_NO_THROW(v.btnSaveClick());
  v.SetRootFolder(qortest::FreshDir("fileviewer-missing").string());
  v.ebFileNameChange("none.txt");
  EXPECT_ANY_THROW(v.btnLoadClick());
  v.tvContentsChange(nullptr);  // not loading any more
  EXPECT_EQ(v.lvObject.Count(), 0);
}

}  // namespace
