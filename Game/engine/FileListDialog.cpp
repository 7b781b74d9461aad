/*
 * Runs a panel for choosing a file name, with a list of folders and files, a name field and two
 * buttons placed relative to a parent window. Each list entry carries its kind in the high half of
 * its value, and the event code reads it back to decide between changing folder and filling the
 * name field. A change of folder edits the one folder buffer and then rebuilds the list from it.
 * Events go to CANCEL, OK, the list and the name field in that order until one takes them. Ending
 * only sets done and accepted; GetSelectedPath builds the path from the folder and the field.
 */
#include "engine/FileListDialog.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/DataPath.h"
#include "engine/PriorityList.h"
#include "engine/Button.h"
#include "engine/CImage.h"
#include "engine/Drawable.h"
#include "engine/EngravedText.h"
#include "engine/Font.h"
#include "engine/TextInput.h"
#include "engine/UIEventTypes.h"
#include "engine/Widget.h"
#include "engine/WidgetList.h"
#include "platform/FileSystem.h"

namespace {

inline constexpr const char* kDialogFont = "gfx\\fonts\\eurostilecond20bold.bmp";
inline constexpr const char* kButtonImage = "gfx\\interface\\btn_saveload.bmp";
inline constexpr const char* kParentText = "%070[ . . ]";
inline constexpr const char* kFolderColour = "%373";
inline constexpr const char* kFileColour = "%766";
// Each colour code is a percent sign and three digits, so CopyName drops four characters:
// "%766game1" becomes "game1".
inline constexpr size_t kColourCodeLength = 4;
inline constexpr int32_t kListWidth = 260;
inline constexpr int32_t kListLines = 13;
inline constexpr int32_t kNameWidth = 260;
inline constexpr int32_t kNameLength = 128;

// A file entry with index 5 has the value (1 << 16) + 5 = 65541, which gives back kind 1.
int32_t KindOf(const SelectableTextLabel* entry) { return (entry->value >> 16) & 0xFFFF; }

// Null for no item as well as for an item of another type, so callers must test the result.
SelectableTextLabel* AsEntry(Widget* item) { return dynamic_cast<SelectableTextLabel*>(item); }

// The visible entry under the point, as the list last placed its items.
SelectableTextLabel* EntryAt(WidgetList* list, int32_t px, int32_t py) {
  // cy only adds up heights, to end the walk at the list's lower edge; the hit itself is decided
  // by each item's HitTest.
  int32_t cy = list->y;
  for (auto* n = list->firstVisible; n && cy < list->y + list->height; n = n->next) {
    if (n->value->HitTest(px, py)) return AsEntry(n->value);
    cy += n->value->GetHeight();
  }
  return nullptr;
}

}  // namespace

FileListDialog::FileListDialog(const char* titleText, Drawable* parentWindow, const char* proposedName,
                               const char* folderName, const char* extensionText)
    : parent(parentWindow), title(titleText ? titleText : ""), extension(extensionText ? extensionText : "") {
  // Without a folder the data folder itself is listed; its paths stay inside it.
  std::snprintf(folder, sizeof folder, "%s", folderName ? folderName : "");
  // The joins below add their own backslash, so one at the end is dropped: "save\" becomes "save".
  const size_t length = std::strlen(folder);
  if (length > 0 && folder[length - 1] == '\\') folder[length - 1] = '\0';

  const Point p = ParentPosition();
  Font* font = GetFont(kDialogFont);
  cancelButton = std::make_unique<Button>(kButtonImage, 0, static_cast<char>(-1));
  // The image has to be loaded before the caption, because DrawEngravedText does nothing for a
  // button without one.
  cancelButton->ReloadImage();
  DrawEngravedText("CANCEL", cancelButton.get(), font);
  cancelButton->SetPosition(p.x + 114 - cancelButton->GetWidth() / 2, p.y + 380);
  okButton = std::make_unique<Button>(kButtonImage, 0, static_cast<char>(-1));
  okButton->ReloadImage();
  DrawEngravedText("OK", okButton.get(), font);
  okButton->SetPosition(p.x + 240 - okButton->GetWidth() / 2, p.y + 380);

  // The field lies on the screen at the parent's place, as the rest of the panel does.
  nameField = std::make_unique<TextInput>(p.x + 42, p.y + 335, kNameWidth, kNameLength, font, backBuffer,
                                          proposedName ? proposedName : "");
  nameField->SetColorCode("%777");
  nameField->fileNameMode = true;
  // The caret after the proposed name: typing and Backspace edit it, Enter takes it.
  nameField->MoveCaretToEnd();

  Refresh();
  done = 0;
}

FileListDialog::~FileListDialog() = default;

Point FileListDialog::ParentPosition() const { return parent ? parent->GetPosition() : Point{0, 0}; }

void FileListDialog::Refresh() {
  Font* font = GetFont(kDialogFont);
  // Replacing the list destroys the old one, so entry pointers taken from it must not be used
  // after a Refresh. With a font cell 20 high the list is 13 * 20 = 260 high.
  list = std::make_unique<WidgetList>(kListWidth, kListLines * (font ? font->cellHeight : 0), 0, 0);
  // The panel draws its list itself.
  if (AnimationList) AnimationList->RemoveValue(list.get());
  list->font = font;
  list->centred = false;
  const Point p = ParentPosition();
  list->SetPosition(p.x + 42, p.y + 64);
  // The way up is offered only when a backslash follows the first character: "save\old" gets it,
  // "save" does not.
  if (folder[0] && std::strchr(folder + 1, '\\')) list->AddTextItem(kParentText, kEntryParent << 16, true, TypedId{});
  // Two passes keep the folders above the files.
  ListFolder(true);
  ListFolder(false);
  list->ScrollToTop();
}

void FileListDialog::ListFolder(bool foldersOnly) {
  const std::string base = ModDataPath(folder);
  const std::string prefix = base.empty() ? std::string() : base + "\\";
  const std::string patterns[2] = {prefix + "*.*", prefix + "*." + extension};
  // Counts within one pass and fills the low 16 bits of the entry's value, below the kind.
  int32_t index = 0;
  char text[kLabelTextSize];
  for (int search = 0; search < 2; ++search) {
    for (const platform::FoundFile& found : platform::FindFiles(patterns[search])) {
      const char* name = found.name.c_str();
      if (found.attributes == platform::kFileAttributeDirectory) {
        // A folder whose name fits the extension is found by both searches; it is
        // listed once.
        if (!foldersOnly || name[0] == '.' || search != 0) continue;
        // GoDown finds the folder's name again by these brackets.
        std::snprintf(text, sizeof text, "%s[%s]", kFolderColour, name);
        list->AddTextItem(text, index++, true, TypedId{});
      } else if ((found.attributes & platform::kFileAttributeArchive) && !foldersOnly && search == 1) {
        // The name is shown up to its first dot, so "game1.sav" appears as "game1", and that is
        // also what CopyName puts into the field.
        const char* dot = std::strchr(name, '.');
        const int shown = static_cast<int>(dot ? dot - name : static_cast<std::ptrdiff_t>(std::strlen(name)));
        std::snprintf(text, sizeof text, "%s%.*s", kFileColour, shown, name);
        list->AddTextItem(text, (kEntryFile << 16) + index++, true, TypedId{});
      }
    }
  }
}

// Cuts the last part of the path: "save\a\b" becomes "save\a". A path with no backslash, or with
// one only at its start, is kept.
void FileListDialog::GoUp() {
  char* last = std::strrchr(folder, '\\');
  if (last && last > folder) *last = '\0';
  Refresh();
}

// The text comes from an entry of the list that Refresh replaces, so the name is copied into the
// folder buffer before that call.
void FileListDialog::GoDown(const char* entryText) {
  const char* open = std::strchr(entryText, '[');
  if (!open) return;
  ++open;
  const char* close = std::strchr(open, ']');
  const size_t nameLength = close ? static_cast<size_t>(close - open) : std::strlen(open);
  const size_t length = std::strlen(folder);
  // An empty folder takes the name alone. Otherwise "save" and "old" need 4 + 1 + 3 = 8
  // characters, and the test below also leaves room for the terminator.
  const size_t separator = length > 0 ? 1 : 0;
  // A folder path that would not fit stays where it is.
  if (nameLength == 0 || length + separator + nameLength >= sizeof folder) return;
  if (separator) folder[length] = '\\';
  std::memcpy(folder + length + separator, open, nameLength);
  folder[length + separator + nameLength] = '\0';
  Refresh();
}

void FileListDialog::CopyName(const char* entryText) {
  const size_t length = std::strlen(entryText);
  nameField->SetText(length >= kColourCodeLength ? entryText + kColourCodeLength : "");
  nameField->MoveCaretToEnd();
}

void FileListDialog::End(bool choose) {
  done = 1;
  accepted = choose ? 1 : 0;
}

// Joins the name as it stands in the field, without adding the extension. The limit of 256 counts
// the terminator, so a path of 255 characters still passes and a longer one gives an empty string.
std::string FileListDialog::GetSelectedPath() const {
  const char* name = nameField && nameField->text ? nameField->text.get() : "";
  std::string path = folder[0] ? std::string(folder) + "\\" + name : std::string(name);
  if (path.size() >= kPathSize) return std::string();
  return path;
}

int FileListDialog::HandleEvent(CKQEvent* event) {
  if (!event) return kNotHandled;
  const uint16_t type = event->GetType();

  // CANCEL may take other events as well, but only a release of the left button ends the dialog.
  int result = cancelButton->HandleEvent(event);
  if (result != kNotHandled) {
    if (type == CKQEVT_MOUSELBUP) End(false);
    return result;
  }

  result = okButton->HandleEvent(event);
  // OK acts on the list's current entry: on a folder or the parent entry it changes folder and the
  // dialog stays open. With no entry it counts as a file, so a typed name is accepted.
  if (okButton->clicked) {
    SelectableTextLabel* entry = AsEntry(list->currentItem);
    const int32_t kind = entry ? KindOf(entry) : kEntryFile;
    if (kind == kEntryParent)
      GoUp();
    else if (kind == kEntrySubFolder)
      GoDown(entry->fullText);
    else
      End(true);
    return result;
  }
  if (result != kNotHandled) return result;

  result = list->HandleEvent(event);
  // The list itself leaves double clicks to its owner.
  SelectableTextLabel* entry = nullptr;
  if (type == CKQEVT_MOUSELBDOUBLECLICK) {
    // The entry is looked up by the mouse position, because the list's current item need not be
    // the one under a double click.
    entry = EntryAt(list.get(), EventX(event), EventY(event));
    if (entry) result = kConsumed;
  } else if (result != kNotHandled && type == CKQEVT_MOUSELBUP) {
    entry = AsEntry(list->currentItem);
  }
  if (result != kNotHandled) {
    // One click on a file fills the name field, and a double click also accepts it. Folders react
    // only to the double click, so a single one just selects them.
    if (entry) {
      const int32_t kind = KindOf(entry);
      if (kind == kEntryFile) {
        CopyName(entry->fullText);
        if (type == CKQEVT_MOUSELBDOUBLECLICK) End(true);
      } else if (type == CKQEVT_MOUSELBDOUBLECLICK) {
        if (kind == kEntryParent)
          GoUp();
        else
          GoDown(entry->fullText);
      }
    }
    return result;
  }

  // The field comes last and sees only what the buttons and the list left.
  result = nameField->HandleEvent(event);
  if (result != kNotHandled && nameField->entered) End(true);
  return result;
}

int FileListDialog::Draw(uint32_t arg) {
  // The position is asked for on each draw, but the buttons, list and field keep the places they
  // were given when they were set up.
  const Point p = ParentPosition();
  CImage* screen = backBuffer;
  if (screen) {
    screen->DarkenRect({p.x + 32, p.y + 58, p.x + 292, p.y + 334});
    screen->penColor = RgbTo16(255, 255, 255);
    screen->DrawLine(p.x + 32, p.y + 58, p.x + 292, p.y + 58);
    screen->DrawLine(p.x + 32, p.y + 334, p.x + 292, p.y + 334);
    screen->DrawLine(p.x + 32, p.y + 314, p.x + 292, p.y + 314);
    screen->DrawLine(p.x + 32, p.y + 58, p.x + 32, p.y + 314);
    screen->DrawLine(p.x + 292, p.y + 58, p.x + 292, p.y + 354);
    if (Font* font = GetFont(kDialogFont))
      font->DrawTextCenteredShadowed(title.c_str(), p.x + (parent ? parent->GetWidth() : 0) / 2, p.y + 28, screen,
                                     RgbTo16(255, 255, 255));
  }
  cancelButton->Draw(arg);
  okButton->Draw(arg);
  list->Draw(arg);
  // A display reset makes a new back buffer.
  nameField->destination = screen;
  nameField->Draw(arg);
  return 0;
}
