/*
 * Runs the file list dialog against a small folder tree on disk and checks what it lists, how it
 * walks folders and which path it ends with. The fixture builds the tree and a parent window, Open
 * creates a dialog on them, and the click and key helpers send it events. Tests then read the
 * list, the name field, the done and accepted flags and the selected path. An entry's position is
 * known only once the list has been drawn, so clicks on entries go through EntryPoint.
 */
#include "engine/FileListDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "core/DataPath.h"
#include "engine/Button.h"
#include "engine/Drawable.h"
#include "engine/TextInput.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "platform/PathResolver.h"
#include "support/TestDir.h"

using namespace dialogtest;
namespace fs = std::filesystem;

namespace {

// A data folder of its own (its pictures and fonts borrowed from the sample folder) with a
// folder of saved games.
class FileListDialogTest : public WidgetFixture {
 protected:
  // The tree holds two proper saves plus cases the list must sort out: another extension, a
  // leading dot, a save inside a subfolder, and a folder whose name ends like a save.
  void SetUp() override {
    WidgetFixture::SetUp();
    root = qortest::FreshDir();
    fs::create_directory_symlink(fs::path(QOR_TEST_DATA_DIR) / "gfx", root / "gfx");
    saves = root / "scenarios" / "save games";
    fs::create_directories(saves / "old");
    Touch(saves / "alpha.kqg");
    Touch(saves / "notes.txt");
    Touch(saves / "zulu.kqg");
    Touch(saves / ".hidden.kqg");
    Touch(saves / "old" / "ancient.kqg");
    fs::create_directories(saves / "odd.kqg");
    platform::SetDataRoot(root.string());
    // Paths looked up earlier must not answer for the folder just created.
    platform::ClearPathCache();
    window = std::make_unique<Drawable>(320, 420, kMemorySystem);
    window->SetPosition(100, 50);
  }
  // The dialog was given a bare pointer to the window, so it goes first. ModFolder is global and
  // would redirect the tests that follow if it stayed set.
  void TearDown() override {
    dialog.reset();
    window.reset();
    std::strcpy(ModFolder, "");
    WidgetFixture::TearDown();
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "save"; }

  // The folder uses backslashes and the extension has no dot. Opening again replaces the previous
  // dialog, so pointers and references into the old one no longer hold.
  void Open(const char* folder = "scenarios\\save games", const char* name = "proposed") {
    dialog = std::make_unique<FileListDialog>("SAVE GAME", window.get(), name, folder, "kqg");
  }
  // Returns the raw text, including the leading % and three digits that each entry carries.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (auto* n = dialog->list->GetHead(); n; n = n->next) out.push_back(static_cast<TextLabel*>(n->value)->fullText);
    return out;
  }
  std::vector<int32_t> Values() const {
    std::vector<int32_t> out;
    for (auto* n = dialog->list->GetHead(); n; n = n->next)
      out.push_back(static_cast<SelectableTextLabel*>(n->value)->value);
    return out;
  }
  // Places the list's items as drawing does, then the point in the middle of entry i.
  Point EntryPoint(size_t i) {
    dialog->list->Draw(0);
    Widget* item = dialog->list->GetAt(static_cast<uint32_t>(i));
    return {item->x + 10, item->y + item->GetHeight() / 2};
  }
  // Returns the answer to the release, not to the press.
  int Click(Point at) {
    dialog->HandleEvent(Mouse(CKQEVT_MOUSELBDOWN, at.x, at.y).get());
    return dialog->HandleEvent(Mouse(CKQEVT_MOUSELBUP, at.x, at.y).get());
  }
  // A full click comes first, so the entry is already selected when the double click arrives.
  int DoubleClick(Point at) {
    Click(at);
    return dialog->HandleEvent(Mouse(CKQEVT_MOUSELBDOUBLECLICK, at.x, at.y).get());
  }
  int ClickButton(Button* button) {
    return Click({button->x + button->GetWidth() / 2, button->y + button->GetHeight() / 2});
  }
  // The cast keeps bytes above 127 from turning into negative key codes.
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) dialog->HandleEvent(Key(static_cast<uint8_t>(*p)).get());
  }

  fs::path root, saves;
  std::unique_ptr<Drawable> window;
  std::unique_ptr<FileListDialog> dialog;
};

// The parent entry has the value 0x20000, folders count from 0 and files from 0x10000. "odd.kqg"
// is listed among the folders with its full name, while the saves lose their extension.
TEST_F(FileListDialogTest, ListsParentThenFoldersThenSavedGames) {
  Open();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%070[ . . ]", "%373[odd.kqg]", "%373[old]", "%766alpha", "%766zulu"}));
  EXPECT_EQ(Values(), (std::vector<int32_t>{0x20000, 0, 1, 0x10000, 0x10001}));
  EXPECT_EQ(dialog->list->x, 100 + 42);
  EXPECT_EQ(dialog->list->y, 50 + 64);
  // Buttons are centred on a point of the window: an OK button 80 wide would start at 100 + 240 -
  // 40 = 300.
  EXPECT_EQ(dialog->okButton->x, 100 + 240 - dialog->okButton->GetWidth() / 2);
  EXPECT_EQ(dialog->cancelButton->x, 100 + 114 - dialog->cancelButton->GetWidth() / 2);
  EXPECT_EQ(dialog->okButton->y, 50 + 380);
  EXPECT_FALSE(dialog->done);
  EXPECT_EQ(dialog->Draw(0), 0);
}

TEST_F(FileListDialogTest, ClickingAFileTakesItsNameAndOkChoosesIt) {
  Open();
  // Entry 3 is "alpha", after the parent and two folders. One click fills in the name but does not
  // end the dialog.
  EXPECT_EQ(Click(EntryPoint(3)), kConsumed);
  EXPECT_STREQ(dialog->nameField->text.get(), "alpha");
  EXPECT_FALSE(dialog->done);
  ClickButton(dialog->okButton.get());
  EXPECT_TRUE(dialog->done);
  EXPECT_TRUE(dialog->accepted);
  EXPECT_EQ(dialog->GetSelectedPath(), "scenarios\\save games\\alpha");
}

TEST_F(FileListDialogTest, FoldersAreWalkedByDoubleClickAndOk) {
  Open();
  EXPECT_EQ(DoubleClick(EntryPoint(2)), kConsumed);  // old
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%070[ . . ]", "%766ancient"}));
  EXPECT_STREQ(dialog->folder, "scenarios\\save games\\old");
  EXPECT_FALSE(dialog->done);

  DoubleClick(EntryPoint(0));  // up again
  EXPECT_STREQ(dialog->folder, "scenarios\\save games");
  // Entry 0 is the parent entry at each level that has one, so this goes up once more.
  DoubleClick(EntryPoint(0));
  EXPECT_STREQ(dialog->folder, "scenarios");
  // No parent entry for a folder without a backslash.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%373[save games]"}));

  // OK with a folder selected walks into it instead of ending.
  Click(EntryPoint(0));
  ClickButton(dialog->okButton.get());
  EXPECT_FALSE(dialog->done);
  EXPECT_STREQ(dialog->folder, "scenarios\\save games");
  // Back in the save folder, entry 0 is the parent again, and OK follows it just as it follows a
  // folder.
  Click(EntryPoint(0));
  ClickButton(dialog->okButton.get());
  EXPECT_STREQ(dialog->folder, "scenarios");
}

TEST_F(FileListDialogTest, DoubleClickOnAFileChoosesIt) {
  Open();
  DoubleClick(EntryPoint(4));
  EXPECT_TRUE(dialog->done);
  EXPECT_TRUE(dialog->accepted);
  EXPECT_EQ(dialog->GetSelectedPath(), "scenarios\\save games\\zulu");
}

TEST_F(FileListDialogTest, EnterEndsWithTheTypedNameAndSeparatorsAreRefused) {
  Open("scenarios\\save games", "");
  // The dot, slash, colon, semicolon, comma and backslash are dropped as they are typed; the
  // letters and digits around them stay.
  Type("my.save/game:1;2,3\\x");
  EXPECT_STREQ(dialog->nameField->text.get(), "mysavegame123x");
  EXPECT_FALSE(dialog->done);
  dialog->HandleEvent(Key(13).get());
  EXPECT_TRUE(dialog->done);
  EXPECT_TRUE(dialog->accepted);
  EXPECT_EQ(dialog->GetSelectedPath(), "scenarios\\save games\\mysavegame123x");
}

// The proposed name is what the save is made under: the player sees it in the field on the
// screen and edits it from its end.
TEST_F(FileListDialogTest, TheProposedNameShowsOnTheScreenAndIsEditedFromItsEnd) {
  Open("scenarios\\save games", "Germany_1936_January_8");
  const TextInput& field = *dialog->nameField;
  // Counts pixels of exactly the name's colour within the field's rectangle.
  auto namePixels = [&] {
    const uint16_t nameColour = RgbTo16(224, 224, 224);
    int count = 0;
    for (int32_t y = field.top; y < field.bottom; ++y)
      for (int32_t x = field.left; x < field.right; ++x) count += ScreenPixel(x, y) == nameColour;
    return count;
  };
  // The field's area is blanked first, so that pixels left from earlier drawing are not counted as
  // the name.
  for (int32_t y = field.top; y < field.bottom; ++y)
    for (int32_t x = field.left; x < field.right; ++x) ScreenPixel(x, y) = 0;
  dialog->Draw(0);
  EXPECT_GT(namePixels(), 40) << "the name is drawn in its field on the screen";

  // The text goes from "_8" to "_8x", then two backspaces leave "_", and the last key makes it
  // "_9". This works only if the cursor starts at the end.
  Type("x");
  dialog->HandleEvent(Key(8).get());
  dialog->HandleEvent(Key(8).get());
  Type("9");
  EXPECT_STREQ(field.text.get(), "Germany_1936_January_9");
  EXPECT_FALSE(dialog->done);
  dialog->HandleEvent(Key(13).get());
  EXPECT_TRUE(dialog->accepted);
  EXPECT_EQ(dialog->GetSelectedPath(), "scenarios\\save games\\Germany_1936_January_9");

  // A clicked file's name is edited from its end too.
  Open();
  Click(EntryPoint(3));
  Type("2");
  EXPECT_STREQ(dialog->nameField->text.get(), "alpha2");
}

TEST_F(FileListDialogTest, CancelEndsWithoutChoosing) {
  Open();
  ClickButton(dialog->cancelButton.get());
  EXPECT_TRUE(dialog->done);
  EXPECT_FALSE(dialog->accepted);
}

// The mod's folder replaces the plain one rather than adding to it: alpha and zulu are not listed.
// ModFolder must be set before the dialog reads its folder.
TEST_F(FileListDialogTest, ModFolderIsListedInstead) {
  fs::create_directories(root / "mymod" / "scenarios" / "save games");
  Touch(root / "mymod" / "scenarios" / "save games" / "modded.kqg");
  std::strcpy(ModFolder, "mymod");
  Open();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%070[ . . ]", "%766modded"}));
}

TEST_F(FileListDialogTest, PathsStayInsideTheDataFolder) {
  // No folder lists the data folder itself; the path is the name alone.
  Open(nullptr, "game");
  // The borrowed pictures are a symbolic link, which is listed like a real folder. There is no
  // parent entry here.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%373[gfx]", "%373[scenarios]"}));
  EXPECT_EQ(dialog->GetSelectedPath(), "game");

  // A missing folder lists nothing but its parent entry.
  Open("scenarios\\nowhere");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%070[ . . ]"}));
  // A folder leading out of the data folder finds nothing.
  Open("..\\..", "x");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"%070[ . . ]"}));
}

// A path that is too long comes back empty rather than cut: 300 characters of folder are refused,
// while 210 plus "\name" make 215 and pass.
TEST_F(FileListDialogTest, LongPathsAreRefusedNotOverrun) {
  std::string deep(300, 'd');
  Open(deep.c_str(), "name");
  EXPECT_EQ(dialog->GetSelectedPath(), "");
  std::string fits = "scenarios\\" + std::string(200, 'f');
  Open(fits.c_str(), "name");
  EXPECT_EQ(dialog->GetSelectedPath(), fits + "\\name");

  // The folder never grows past its buffer when walking down.
  std::string longest(1015, 'a');
  Open(longest.c_str());
  // Copies the text, since walking would change the folder in place.
  const std::string before = dialog->folder;
  // No such folder exists on disk, so the entry is added by hand with a folder's value, 0.
  // Entering it would need 1015 + 1 + 9 = 1025 characters, and the folder must stay as it was.
  dialog->list->AddTextItem("%373[subfolder]", 0, true, TypedId{});
  DoubleClick(EntryPoint(dialog->list->GetCount() - 1));
  EXPECT_EQ(dialog->folder, before);
}

}  // namespace
