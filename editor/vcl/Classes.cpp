/*
 * Implements index-checked lists, a tree of owned components and a growing memory stream. TStrings
 * builds its text and file operations on a few virtual methods, and its bulk additions go through
 * AddObject, so a sorted TStringList keeps its order while loading. The lists only refer to their
 * objects and never free them, whereas a component deletes the ones it owns. Files are reached
 * through the current FileSystem().
 */
#include "vcl/Classes.h"

#include <algorithm>
#include <cstring>

#include "vcl/FileSystem.h"
#include "vcl/SysUtils.h"

namespace vcl {

// ---- TList

void TList::IndexError(int index) { throw EListError(Format("List index out of bounds (%d)", index)); }

int TList::Add(TObject* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TList::Insert(int index, TObject* item) {
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) IndexError(index);
  items_.insert(items_.begin() + index, item);
}

TObject* TList::Get(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return items_[static_cast<size_t>(index)];
}

void TList::Put(int index, TObject* item) {
  if (index < 0 || index >= Count()) IndexError(index);
  items_[static_cast<size_t>(index)] = item;
}

void TList::Delete(int index) {
  if (index < 0 || index >= Count()) IndexError(index);
  items_.erase(items_.begin() + index);
}

// The target counts in the list as it is after the removal: moving 0 to 2 in A B C D gives B C A
// D. Equal indexes return before the range checks.
void TList::Move(int from, int to) {
  if (from == to) return;
  if (from < 0 || from >= Count()) IndexError(from);
  if (to < 0 || to >= Count()) IndexError(to);
  TObject* item = items_[static_cast<size_t>(from)];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, item);
}

int TList::IndexOf(const TObject* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return static_cast<int>(i);
  return -1;
}

void TList::Clear() { items_.clear(); }

// ---- TStrings

int TStrings::AddObject(const std::string& s, TObject* obj) {
  const int index = Count();
  InsertObject(index, s, obj);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  // The count is fixed beforehand, so a list added to itself stops after its original entries.
  const int n = other.Count();
  for (int i = 0; i < n; ++i) AddObject(other.Get(i), other.GetObject(i));
}

void TStrings::Assign(const TStrings& other) {
  // Clearing first would empty the source when both are the same list.
  if (&other == this) return;
  Clear();
  AddStrings(other);
}

int TStrings::IndexOf(const std::string& s) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(Get(i), s)) return i;
  return -1;
}

// A null finds the first string that has no object.
int TStrings::IndexOfObject(const TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

std::string TStrings::GetText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(const std::string& text) {
  Clear();
  size_t start = 0;
  const size_t n = text.size();
  // The text "a\r\n\nb" gives "a", "" and "b". A line end at the very end adds no empty line, so
  // text from GetText splits into the same number of lines if none contains a line break.
  while (start < n) {
    size_t i = start;
    while (i < n && text[i] != '\r' && text[i] != '\n') ++i;
    Add(text.substr(start, i - start));
    // The pair is tested first, or CR LF would count as two line ends.
    if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') i += 2;
    else if (i < n) ++i;
    start = i;
  }
}

// The file is read before SetText clears the list, so a failed read leaves the old strings in
// place.
void TStrings::LoadFromFile(const std::string& fileName) { SetText(FileSystem().ReadFile(fileName)); }

void TStrings::SaveToFile(const std::string& fileName) const { FileSystem().WriteFile(fileName, GetText()); }

// ---- TStringList

void TStringList::Check(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
}

std::string TStringList::Get(int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].text;
}

// The reference points into the list and must not be kept across changes to it.
const std::string& TStringList::operator[](int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].text;
}

TObject* TStringList::GetObject(int index) const {
  Check(index);
  return items_[static_cast<size_t>(index)].object;
}

// Replaces the text where it stands, even in a sorted list; Find relies on the order, so a new
// text there must fit its neighbours.
void TStringList::Put(int index, const std::string& s) {
  Check(index);
  items_[static_cast<size_t>(index)].text = s;
}

void TStringList::PutObject(int index, TObject* obj) {
  Check(index);
  items_[static_cast<size_t>(index)].object = obj;
}

void TStringList::InsertObject(int index, const std::string& s, TObject* obj) {
  // The position is taken as given whether or not Sorted is set; choosing the place is AddObject's
  // work.
  if (index < 0 || index > Count()) throw EListError(Format("List index out of bounds (%d)", index));
  items_.insert(items_.begin() + index, Entry{s, obj});
}

void TStringList::Delete(int index) {
  Check(index);
  items_.erase(items_.begin() + index);
}

void TStringList::Move(int from, int to) {
  if (from == to) return;
  Check(from);
  Check(to);
  Entry e = std::move(items_[static_cast<size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(e));
}

int TStringList::AddObject(const std::string& s, TObject* obj) {
  if (!Sorted) return TStrings::AddObject(s, obj);
  int index = 0;
  if (Find(s, index)) {
    // The object passed in is not stored in this case; the held entry keeps its own.
    if (Duplicates == dupIgnore) return index;
    if (Duplicates == dupError) throw EListError("String list does not allow duplicates");
  }
  items_.insert(items_.begin() + index, Entry{s, obj});
  return index;
}

// Needs a list in Sort's order. A match does not end the search but moves hi down, which leads to
// the first of equal strings: for "b" in a b b c, mid 1 matches, mid 0 is smaller, and lo ends at
// 1.
bool TStringList::Find(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = AnsiCompareText(items_[static_cast<size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

int TStringList::IndexOf(const std::string& s) const {
  if (!Sorted) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

// Uses the same comparison as Find. Setting Sorted does not reorder strings already held, so such
// a list needs this call before look-ups.
void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Entry& a, const Entry& b) { return AnsiCompareText(a.text, b.text) < 0; });
}

// ---- TComponent

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // The others hear of the removal while this one's own list is already taken down.
  std::vector<TComponent*> others;
  // Emptied by a swap, so a Notification that changes the links cannot disturb the loops over
  // others.
  others.swap(notified_);
  for (TComponent* other : others) {
    auto& v = other->notified_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // The derived parts of this component are already destroyed here, so receivers should only
  // compare the pointer and forget it.
  for (TComponent* other : others) other->Notification(this, opRemove);
  // Frees the newest first. Each child is unhooked before its deletion, so its destructor does not
  // reach back into this list.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
  // A component deleted by itself leaves its owner's list, or the owner would free it a second
  // time.
  if (owner_) {
    auto& v = owner_->components_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

// Each side is entered at most once, so repeated calls change nothing and a single removal cuts
// the link.
void TComponent::FreeNotification(TComponent* other) {
  if (!other || other == this) return;
  if (std::find(notified_.begin(), notified_.end(), other) == notified_.end()) notified_.push_back(other);
  if (std::find(other->notified_.begin(), other->notified_.end(), this) == other->notified_.end())
    other->notified_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* other) {
  if (!other || other == this) return;
  notified_.erase(std::remove(notified_.begin(), notified_.end(), other), notified_.end());
  auto& v = other->notified_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TComponent::Notification(TComponent*, TOperation) {}

TComponent* TComponent::Component(int index) const {
  // Returns null outside the range, where the lists raise EListError.
  if (index < 0 || index >= ComponentCount()) return nullptr;
  return components_[static_cast<size_t>(index)];
}

// ---- TMemoryStream

size_t TMemoryStream::Write(const void* data, size_t count) {
  if (count == 0) return 0;
  // Overwrites from the position and grows only for the rest: 5 bytes written at 8 in a stream of
  // 10 make it 13 long.
  if (position_ + count > data_.size()) data_.resize(position_ + count);
  std::memcpy(data_.data() + position_, data, count);
  position_ += count;
  return count;
}

size_t TMemoryStream::Read(void* data, size_t count) {
  // The position never exceeds the size, since SetPosition clamps it, so the difference cannot
  // wrap; at the end it is 0.
  const size_t n = std::min(count, data_.size() - position_);
  if (n) std::memcpy(data, data_.data() + position_, n);
  position_ += n;
  return n;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const { FileSystem().WriteFile(fileName, data_); }

}  // namespace vcl
