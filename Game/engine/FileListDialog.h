#pragma once
// The panel in which the player picks or types the name of a saved game: the sub-folders
// and the files of one extension in a folder, walking into sub-folders and back up, a
// name field filled by clicking a file, and OK, Enter, a double click or CANCEL to end.
// It draws itself onto a parent window and takes its coordinates from that window.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Rect.h"
#include "engine/UIElement.h"

class Button;
class Drawable;
class TextInput;
class WidgetList;

// The kinds of list entries, in the high 16 bits of an entry's value.
inline constexpr int32_t kEntrySubFolder = 0;
inline constexpr int32_t kEntryFile = 1;
inline constexpr int32_t kEntryParent = 2;

class FileListDialog : public UIElement {
 public:
  static constexpr size_t kFolderSize = 1024;
  static constexpr size_t kPathSize = 256;

  // No folder lists the data folder itself.
  FileListDialog(const char* title, Drawable* parent, const char* proposedName, const char* folder,
                 const char* extension);
  ~FileListDialog() override;
  FileListDialog(const FileListDialog&) = delete;
  FileListDialog& operator=(const FileListDialog&) = delete;

  int HandleEvent(CKQEvent* event) override;
  int Draw(uint32_t arg) override;

  // The folder and the typed name joined by a backslash; empty when that path would not
  // fit the path buffer.
  std::string GetSelectedPath() const;

  Drawable* parent = nullptr;
  std::unique_ptr<Button> cancelButton;
  std::unique_ptr<Button> okButton;
  std::unique_ptr<TextInput> nameField;
  std::unique_ptr<WidgetList> list;
  uint8_t done = 0;
  uint8_t accepted = 0;
  char folder[kFolderSize] = {};
  std::string title;
  std::string extension;

 private:
  void Refresh();
  void ListFolder(bool foldersOnly);
  void GoUp();
  void GoDown(const char* entryText);
  void CopyName(const char* entryText);
  void End(bool choose);
  Point ParentPosition() const;
};
