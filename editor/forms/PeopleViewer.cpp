/*
 * Holds the state and helpers that the viewers built on TPeopleViewer share. The country list and
 * the held tag are separate: refilling the list drops the selection but keeps the tag, so
 * SelectCurrentTag can find it again afterwards. The text helpers filter what is typed before it
 * reaches a table or a number, and ShowPhoto remembers the last id to spare repeated loading.
 */
#include "forms/PeopleViewer.h"

#include "vcl/SysUtils.h"

namespace forms {

int TComboState::Find(const std::string& text) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (vcl::SameTextAscii(Items[i], text)) return static_cast<int>(i);
  return -1;
}

TPeopleViewer::TPeopleViewer() : watch_([this](vcl::TComponent* model) { ModelFreed(model); }) {}

TPeopleViewer::~TPeopleViewer() { destroying_ = true; }

void TPeopleViewer::Watch(vcl::TComponent* oldModel, vcl::TComponent* newModel) {
  watch_.Watch(oldModel, newModel);
}

// The folder ends in a separator afterwards, because ShowPhoto appends relative paths directly. An
// empty folder becomes ".\".
void TPeopleViewer::SetRootDir(const std::string& folder) {
  rootDir_ = folder.empty() ? "." : folder;
  if (rootDir_.back() != '\\' && rootDir_.back() != '/') rootDir_ += '\\';
}

std::string TPeopleViewer::CellText(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ';' && c != '\r' && c != '\n') out += c;
  return out;
}

// The checks before TryStrToInt keep out blanks and the "$" that marks hexadecimal in Delphi-style
// conversion. "-12" passes the loop, "1-2" does not.
bool TPeopleViewer::ReadInt(const std::string& text, int& value) {
  if (text.empty() || text[0] == ' ' || text[0] == '\t' || text[0] == '$') return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] >= '0' && text[i] <= '9') && !(i == 0 && (text[i] == '-' || text[i] == '+'))) return false;
  return vcl::TryStrToInt(text, value);
}

std::string TPeopleViewer::Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void TPeopleViewer::FillCountries(TWorld* world) {
  lvCountries.clear();
  lvCountriesIndex = -1;
  if (!world) return;
  vcl::TStringList tags;
  world->AssignTags(&tags);
  for (int i = 0; i < tags.Count(); ++i) lvCountries.push_back(tags.Get(i));
}

// The comparison is exact, letter case included. A tag that is not found stays held, so a later
// list may still match it.
bool TPeopleViewer::SelectCurrentTag() {
  lvCountriesIndex = -1;
  for (size_t i = 0; i < lvCountries.size(); ++i)
    if (!currentTag_.empty() && lvCountries[i] == currentTag_) lvCountriesIndex = static_cast<int>(i);
  return lvCountriesIndex >= 0;
}

// An index outside the list clears the held tag as well as the selection.
void TPeopleViewer::SetCurrentTag(int index) {
  lvCountriesIndex = index >= 0 && index < static_cast<int>(lvCountries.size()) ? index : -1;
  currentTag_ = lvCountriesIndex >= 0 ? lvCountries[lvCountriesIndex] : std::string();
}

// A width of 540 gives 12 columns.
void TPeopleViewer::ResizeCountries(int width) {
  const int columns = width / 45;
  if (columns != lvCountriesColumns) lvCountriesColumns = columns;
}

void TPeopleViewer::ShowPhoto(const std::string& id, const char* fallback) {
  // The same id again returns at once, so a picture changed on disk is not reread until another id
  // has been shown.
  if (id == photoId_) return;
  photoId_ = id;
  if (id.empty()) {
    iPhoto.Clear();
    return;
  }
  // A photo id names a file of the pictures folder, never a path out of it.
  const bool plain = id.find_first_of("/\\") == std::string::npos && id.find("..") == std::string::npos &&
                     id.find('\0') == std::string::npos;
  if (plain && !LoadPicture(&iPhoto, rootDir_ + "gfx\\interface\\pics\\" + id + ".bmp")) return;
  // LoadPicture returns true on failure here, so the picture is cleared when the fallback cannot
  // be loaded either.
  if (LoadPicture(&iPhoto, rootDir_ + fallback)) iPhoto.Clear();
}

}  // namespace forms
