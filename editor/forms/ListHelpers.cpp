/*
 * Carries the machinery that forms share. Forms enter themselves in one process-wide registry, and
 * NotifyForms walks a copy of it to pass on changes to a model. A TLvUpdater brackets a list fill:
 * its constructor remembers the selection and opens the update, the caller adds rows and then
 * their cells, and its destructor settles the selection before closing the update.
 * CompareListItems works on cell texts, so a list must show its new values before it is sorted.
 */
#include "forms/ListHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "NumberText.h"
#include "vcl/Bitmap.h"
#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace forms {

namespace {
std::vector<TForm*>& Forms() {
  static std::vector<TForm*> forms;
  return forms;
}
TCursorSink* cursorSink = nullptr;
constexpr long long kSentinel = 99999999;

// The bound is tested after each digit, so the sum cannot overflow however long the text is:
// 2147483648 already gives the sentinel, as do an empty text and a lone sign.
long long ReadInteger(const std::string& s) {
  // A decimal integer, whole text, optional sign; anything else is the sentinel.
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i == s.size()) return kSentinel;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return kSentinel;
    v = v * 10 + (s[i] - '0');
    if (v > INT_MAX) return kSentinel;
  }
  return neg ? -v : v;
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Column 0 is the caption and column n is SubItems[n - 1]; a row with too few sub-items yields an
// empty cell, which sorts last.
const std::string& Cell(const TListItem* item, int column) {
  static const std::string empty;
  if (column == 0) return item->Caption;
  const size_t k = static_cast<size_t>(column - 1);
  return k < item->SubItems.size() ? item->SubItems[k] : empty;
}
}  // namespace

TForm::TForm() { Forms().push_back(this); }
TForm::~TForm() {
  auto& f = Forms();
  f.erase(std::remove(f.begin(), f.end(), this), f.end());
}

const std::vector<TForm*>& ApplicationForms() { return Forms(); }

void NotifyForms(int msg, vcl::TObject* sender, vcl::TObject* model, void* record) {
  // Dispatch may create or free forms, which changes the registry and would invalidate an iterator
  // over it. Pointers in the copy may dangle, so each is looked up among the live forms by address
  // before it is used.
  const std::vector<TForm*> snapshot = Forms();
  for (TForm* form : snapshot) {
    if (form == nullptr || form == sender) continue;
    const auto& live = Forms();
    if (std::find(live.begin(), live.end(), form) == live.end()) continue;
    TMessage m{msg, model, record};
    form->Dispatch(m);
  }
}

void TModelWatch::Watch(vcl::TComponent* oldModel, vcl::TComponent* newModel) {
  if (oldModel) RemoveFreeNotification(oldModel);
  if (newModel) FreeNotification(newModel);
}

void TModelWatch::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  // The component is already being destroyed here, so a handler can rely on its address but not on
  // its contents.
  if (operation == vcl::opRemove && freed_) freed_(component);
}

TLvUpdater::TLvUpdater(TListView* list, bool clear, bool reselect, bool beginUpdate)
    : list_(list), reselect_(reselect) {
  if (!list_) return;
  // The selection must be read before Clear drops it; BeginUpdate also precedes Clear, so the
  // emptied list is not announced.
  if (const TListItem* sel = list_->Selected()) {
    selectCaption_ = sel->Caption;
    selectData_ = sel->Data;
  }
  if (beginUpdate) {
    list_->BeginUpdate();
    updating_ = true;
  }
  if (clear) list_->Clear();
}

TLvUpdater::~TLvUpdater() {
  if (!list_) return;
  // Data identifies a row more exactly than a caption, so it is tried first; the caption serves
  // when the rows were rebuilt with new objects. With no match the selection is cleared. Selecting
  // before EndUpdate lets the outermost update announce the whole fill once.
  if (reselect_) {
    TListItem* found = selectData_ ? FindData(selectData_) : nullptr;
    if (!found && !selectCaption_.empty()) found = FindCaption(selectCaption_);
    list_->Select(found);
    list_->MakeVisible(found);
  }
  if (updating_) list_->EndUpdate();
}

TListItem* TLvUpdater::Add(const std::string& caption, vcl::TObject* data) {
  return Insert(GetCount(), caption, data);
}

TListItem* TLvUpdater::Insert(int index, const std::string& caption, vcl::TObject* data) {
  if (!list_) return nullptr;
  lastItem_ = list_->Insert(index);
  lastItem_->Caption = caption;
  lastItem_->Data = data;
  return lastItem_;
}

void TLvUpdater::AddColumn(const std::string& text) {
  if (lastItem_) lastItem_->SubItems.push_back(text);
}

void TLvUpdater::AddColumn(int value, int decimals, bool blankZero, bool trimZeros) {
  AddColumn(FormatFixedPoint(value, decimals, blankZero, trimZeros, false));
}

void TLvUpdater::AddColumn(bool value, bool blankWhenFalse) {
  AddColumn(std::string(value ? "Yes" : (blankWhenFalse ? "" : "No")));
}

void TLvUpdater::SetColumn(TListItem* item, int column, const std::string& text) {
  // Cells are replaced, not appended: with two sub-items, columns 0 to 2 are valid and column 3 is
  // ignored.
  if (!list_ || !item || column < 0 || column > static_cast<int>(item->SubItems.size())) return;
  if (column == 0)
    item->Caption = text;
  else
    item->SubItems[static_cast<size_t>(column - 1)] = text;
}

void TLvUpdater::SetColumn(TListItem* item, int column, int value, int decimals, bool blankZero, bool trimZeros) {
  SetColumn(item, column, FormatFixedPoint(value, decimals, blankZero, trimZeros, false));
}

void TLvUpdater::SetColumn(TListItem* item, int column, bool value, bool blankWhenFalse) {
  SetColumn(item, column, std::string(value ? "Yes" : (blankWhenFalse ? "" : "No")));
}

TListItem* TLvUpdater::FindData(const vcl::TObject* data) const { return FindItemByData(list_, data); }
TListItem* TLvUpdater::FindCaption(const std::string& caption) const { return FindItemByCaption(list_, caption); }

void TLvUpdater::Clear() {
  if (list_) list_->Clear();
  lastItem_ = nullptr;
}

// Overrides the remembered selection, even if the constructor was told not to reselect. Clearing
// the caption removes the fallback, so a missing object leaves nothing selected; null data changes
// nothing.
void TLvUpdater::SelectItemWithData(vcl::TObject* data) {
  if (!data) return;
  reselect_ = true;
  selectData_ = data;
  selectCaption_.clear();
}

void TLvUpdater::SelectItemWithCaption(const std::string& caption) {
  if (caption.empty()) return;
  reselect_ = true;
  selectData_ = nullptr;
  selectCaption_ = caption;
}

TListItem* TLvUpdater::GetItem(int i) const {
  if (i == -1) return lastItem_;
  return list_ ? list_->Item(i) : nullptr;
}

vcl::TObject* TLvUpdater::GetData(int i) const {
  // Unlike GetItem, where -1 is the row added last, -1 here gives the object due to be selected.
  if (i == -1) return selectData_;
  const TListItem* item = list_ ? list_->Item(i) : nullptr;
  return item ? item->Data : nullptr;
}

// The code is the column plus one, since column 0 could not carry a sign. Clicking column 2
// repeatedly gives 3, -3, 3; the list's Tag holds the last code.
void ToggleColumnSort(TListView* list, int columnIndex) {
  if (!list) return;
  int code = columnIndex + 1;
  if (code == list->Tag) code = -code;
  list->CustomSort(code);
  list->Tag = code;
}

// Reads three decimals and rounds on the fourth: 1.2345 gives 1 and 234, the 5 lifts that to 235,
// and the result is 1235. In 1.9996 the fraction becomes 1000 and carries, giving 2000. Text after
// the number is ignored.
int ParseFixedPoint3(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  auto digit = [&](size_t k) { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
  if (!digit(i)) return 0;
  long long whole = 0;
  for (; digit(i); ++i) whole = std::min<long long>(whole * 10 + (text[i] - '0'), INT_MAX / 1000);
  long long frac = 0;
  int places = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; digit(i) && places < 3; ++i, ++places) frac = frac * 10 + (text[i] - '0');
    for (; places < 3; ++places) frac *= 10;
    if (digit(i) && text[i] >= '5') ++frac;
  }
  const long long v = whole * 1000 + frac;
  return static_cast<int>(neg ? -v : v);
}

// Empty cells end the list in both directions; numbers compare as numbers (a text counts
// as 0 against a number), two texts as texts. Three-way, so no difference can overflow.
int CompareListItems(const TListItem* item1, const TListItem* item2, int sortCode, bool textsFirst) {
  if (!item1 || !item2 || sortCode == 0) return 0;
  const int column = (sortCode < 0 ? -sortCode : sortCode) - 1;
  const std::string& s1 = Cell(item1, column);
  const std::string& s2 = Cell(item2, column);
  if (s1 == s2) return 0;
  if (s1.empty()) return 1;
  if (s2.empty()) return -1;
  long long a = ReadInteger(s1);
  long long b = ReadInteger(s2);
  // One cell that is no whole number sends both through the fixed-point reading, so they share a
  // scale: 1.5 against 2 compares 1500 with 2000. If both come out 0, as two names do, they are
  // compared as texts.
  if (a == kSentinel || b == kSentinel) {
    a = ParseFixedPoint3(s1);
    b = ParseFixedPoint3(s2);
    if (a == 0 && b == 0) a = b = kSentinel;
  }
  const int dir = sortCode < 0 ? -1 : 1;
  if (a != kSentinel && b != kSentinel) return dir * Sign(a - b);
  if (a == kSentinel && b == kSentinel) {
    const int c = std::strcoll(s1.c_str(), s2.c_str());
    return dir * Sign(c);
  }
  const int numberFirst = textsFirst ? 1 : -1;
  return a != kSentinel ? numberFirst : -numberFirst;
}

bool LoadPicture(TPicture* image, const std::string& fileName) {
  std::string bytes;
  try {
    bytes = vcl::FileSystem().ReadFile(fileName);
  } catch (const vcl::EFOpenError&) {
    return true;
  }
  vcl::TBitmapInfo info;
  // The picture is written only after the header proved readable, so this exception leaves it
  // unchanged. With a null image the file is still checked.
  if (!vcl::ReadBitmapInfo(bytes, info)) throw vcl::Exception("Bitmap image is not valid: " + fileName);
  if (image) {
    image->FileName = fileName;
    image->Width = info.Width;
    image->Height = info.Height;
  }
  return false;
}

// Takes the first match. Null data matches a row without an object, so ~TLvUpdater tests for null
// before asking.
TListItem* FindItemByData(const TListView* list, const vcl::TObject* data) {
  if (!list) return nullptr;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Item(i)->Data == data) return list->Item(i);
  return nullptr;
}

TListItem* FindItemByCaption(const TListView* list, const std::string& caption) {
  if (!list) return nullptr;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Item(i)->Caption == caption) return list->Item(i);
  return nullptr;
}

TListItem* SelectItemByData(TListView* list, const vcl::TObject* data) {
  if (!list) return nullptr;
  TListItem* item = FindItemByData(list, data);
  list->Select(item);
  list->MakeVisible(item);
  return item;
}

TListItem* SelectItemByCaption(TListView* list, const std::string& caption) {
  if (!list) return nullptr;
  TListItem* item = FindItemByCaption(list, caption);
  list->Select(item);
  list->MakeVisible(item);
  return item;
}

void SetCursorSink(TCursorSink* sink) { cursorSink = sink; }

// The sink is kept from construction, so push and pop reach the same one even if SetCursorSink
// runs in between.
THourGlass::THourGlass() : sink_(cursorSink) {
  if (sink_) sink_->PushWait();
}
THourGlass::~THourGlass() {
  if (sink_) sink_->PopWait();
}

}  // namespace forms
