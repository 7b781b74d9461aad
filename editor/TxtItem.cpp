/*
 * Holds the document tree: values, lists and objects as nodes that can be looked up, changed,
 * copied and moved by key or index. A node's key is kept in its parent's Items list beside the
 * pointer to the node, so a node asks its parent for its own key and index. The parent owns its
 * nodes; the slot and the node's Parent pointer must change together, and Parent is cleared before
 * a parent deletes a node so that the destructor does not reach back into Items. Numbers are
 * stored as text and converted on access. Keyed lookups compare without regard to case.
 */
#include "TxtItem.h"

#include "NumberText.h"
#include "vcl/SysUtils.h"

namespace {
const char kAnonymous[] = "<anonymous>";
bool Empty(const char* s) { return !s || !*s; }
}  // namespace

std::string FixedPointText(int32_t value, int places) { return FormatFixedPoint(value, places, false, true, false); }

// ---------------------------------------------------------------- TTxtItem

TTxtItem::~TTxtItem() {
  // A node deleted on its own takes its slot out of the parent here, leaving no dangling pointer;
  // one deleted by its parent has Parent already null.
  Detach();
  delete Comments;
}

TTxtComponent* TTxtItem::GetOwner() const { return Parent ? Parent->GetOwner() : nullptr; }

void TTxtItem::Clear() { ClearComments(); }

// Text 0 is the key, found by searching the parent for this node; a detached node has none.
// SetString ignores 0, as keys change through Rename.
std::string TTxtItem::GetString(int i) const {
  if (i == 0) {
    if (!Parent) return std::string();
    const int index = Parent->IndexOfItem(this);
    return index < 0 ? std::string() : Parent->GetItemKey(index);
  }
  if (i == 1) return LineComment;
  return std::string();
}

void TTxtItem::SetString(int i, const std::string& s) {
  if (i == 1) LineComment = s;
}

int TTxtItem::GetInt(int i) const {
  if (i == 0) return Parent ? Parent->IndexOfItem(this) : -1;
  if (i == 1) return CommentCount();
  return 0;
}

bool TTxtItem::GetBool(int i) const {
  if (i == 0) return !LineComment.empty();
  if (i == 1) return CommentCount() > 0;
  return false;
}

std::string TTxtItem::GetComment(int i) const {
  if (i < 0 || i >= CommentCount()) return std::string();
  return Comments->Get(i);
}

void TTxtItem::SetComment(int i, const std::string& s) {
  if (i >= 0 && i < CommentCount()) Comments->Put(i, s);
}

int TTxtItem::AddComment(const std::string& s) {
  if (!Comments) Comments = new vcl::TStringList;
  Comments->Add(s);
  return Comments->Count();
}

// Null clears the line comment as well, through ClearComments; a list of strings replaces only the
// comment lines.
int TTxtItem::AssignComments(const vcl::TStrings* strings) {
  if (!strings) {
    ClearComments();
    return 0;
  }
  if (!Comments) Comments = new vcl::TStringList;
  // Clearing first would destroy the source when a node is given its own comments.
  if (strings != Comments) {
    Comments->Clear();
    for (int i = 0; i < strings->Count(); ++i) Comments->Add(strings->Get(i));
  }
  return Comments->Count();
}

int TTxtItem::AppendComments(const vcl::TStrings* strings) {
  if (!strings) return CommentCount();
  if (!Comments) Comments = new vcl::TStringList;
  // Counted once, so appending a node's own comments doubles them and then stops.
  const int n = strings->Count();
  for (int i = 0; i < n; ++i) Comments->Add(strings->Get(i));
  return Comments->Count();
}

void TTxtItem::ClearComments() {
  delete Comments;
  Comments = nullptr;
  LineComment.clear();
}

void TTxtItem::Detach() {
  if (!Parent) return;
  TTxtObject* parent = Parent;
  const int index = parent->IndexOfItem(this);
  // keepOld is true because the caller still uses this node, and a null item removes the slot with
  // its key: later siblings move down one index.
  if (index >= 0) parent->SetItem(index, nullptr, true);
  Parent = nullptr;
}

int TTxtItem::Rename(const std::string& newKey) { return Parent ? Parent->RenameItem(this, newKey) : -1; }

int TTxtItem::Rename(const char* newKey) { return Parent ? Parent->RenameItem(this, newKey) : -1; }

// ---------------------------------------------------------------- TTxtValue

void TTxtValue::Clear() {
  TTxtItem::Clear();
  Value.clear();
}

std::string TTxtValue::GetString(int i) const {
  if (i == 0) return Value;
  if (i == 1) {
    // Text 1 is the written form: red fox becomes "red fox" in quotes because of its blank, while
    // a value read in quotes keeps them.
    if (WasQuoted || Value.find_first_of(" \t#{}") != std::string::npos) return "\"" + Value + "\"";
    return Value;
  }
  return std::string();
}

void TTxtValue::SetString(int i, const std::string& s) {
  if (i == 0) Value = s;
}

bool TTxtValue::GetBool(int i) const { return i == 0 ? WasQuoted : false; }

void TTxtValue::SetBool(int i, bool b) {
  if (i == 0) WasQuoted = b;
}

int32_t TTxtValue::GetInt(int i) const {
  if (i == 0) return ParseInt(Value);
  if (i == 1) return ParseFpInt3(Value);
  return 0;
}

// Numbers are stored unquoted even if the old text was quoted. Index 1 takes a fixed-point number
// with three places, the counterpart of GetInt(1).
void TTxtValue::SetInt(int i, int32_t n) {
  if (i == 0) {
    Value = std::to_string(n);
    WasQuoted = false;
  } else if (i == 1) {
    Value = FixedPointText(n, 3);
    WasQuoted = false;
  }
}

// ---------------------------------------------------------------- TTxtList

TTxtList::TTxtList() : Values(new vcl::TStringList) {}

TTxtList::~TTxtList() { delete Values; }

void TTxtList::Clear() {
  TTxtItem::Clear();
  Values->Clear();
}

std::string TTxtList::GetString(int i) const {
  if (i < 0 || i >= Values->Count()) return std::string();
  return Values->Get(i);
}

void TTxtList::SetString(int i, const std::string& s) {
  if (i >= 0 && i < Values->Count()) Values->Put(i, s);
}

int32_t TTxtList::GetAsInt(int i) const {
  if (i < 0 || i >= Values->Count()) return 0;
  return ParseInt(Values->Get(i));
}

void TTxtList::SetAsInt(int i, int32_t n) { SetString(i, std::to_string(n)); }

int TTxtList::GetInt(int i) const {
  const int n = Values->Count();
  if (i == 0) return n;
  // 1 gives the total length and 2 the longest: for "ab" and "cdef" that is 6 and 4. Separators
  // are not counted.
  if (i == 1 || i == 2) {
    int sum = 0, longest = 0;
    for (int k = 0; k < n; ++k) {
      const int len = static_cast<int>((*Values)[k].size());
      sum += len;
      if (len > longest) longest = len;
    }
    return i == 1 ? sum : longest;
  }
  return 0;
}

// Returns the number of values afterwards, not an index, so a duplicate skipped by unique shows as
// an unchanged count.
int TTxtList::AddValue(const std::string& s, bool unique, bool sort) {
  if (!unique || Values->IndexOf(s) < 0) Values->Add(s);
  if (sort) Values->Sort();
  return Values->Count();
}

int TTxtList::AddValue(int32_t n, bool unique, bool sort) { return AddValue(std::to_string(n), unique, sort); }

int TTxtList::DeleteValue(const std::string& s, bool all) {
  if (all) {
    // Backwards, so that a deletion does not shift values still to be checked.
    for (int i = Values->Count() - 1; i >= 0; --i)
      if ((*Values)[i] == s) Values->Delete(i);
  } else {
    const int i = Values->IndexOf(s);
    if (i >= 0) Values->Delete(i);
  }
  return Values->Count();
}

int TTxtList::DeleteValue(int32_t n, bool all) { return DeleteValue(std::to_string(n), all); }

bool TTxtList::HasValue(const std::string& s) const { return Values->IndexOf(s) >= 0; }

bool TTxtList::HasValue(int32_t n) const { return HasValue(std::to_string(n)); }

void TTxtList::Get(vcl::TStrings* strings) const {
  if (!strings) return;
  for (int i = 0; i < Values->Count(); ++i) strings->Add(Values->Get(i));
}

void TTxtList::Append(const vcl::TStrings* strings) {
  if (!strings) return;
  // The count is fixed first, so that appending Values to itself ends.
  const int n = strings->Count();
  for (int i = 0; i < n; ++i) Values->Add(strings->Get(i));
}

// Given its own Values, only the comments go: Clear would empty the source before it is copied.
// Null leaves the list empty.
void TTxtList::Assign(const vcl::TStrings* strings) {
  if (strings == Values) {
    TTxtItem::Clear();
    return;
  }
  Clear();
  Append(strings);
}

void TTxtList::Sort() { Values->Sort(); }

// Follows the list's comma style, taken as in use when at least two values exist and each but the
// last ends in one: "a," "b" plus "c" gives "a," "b," "c". With a single value the style is
// unknown and no comma is added.
int TTxtList::AppendSeparated(const std::string& s) {
  const int n = Values->Count();
  bool commas = n >= 2;
  for (int i = 0; i + 1 < n && commas; ++i) commas = !(*Values)[i].empty() && (*Values)[i].back() == ',';
  if (commas && ((*Values)[n - 1].empty() || (*Values)[n - 1].back() != ',')) Values->Put(n - 1, (*Values)[n - 1] + ",");
  return AddValue(s, false, false);
}

// ---------------------------------------------------------------- TTxtObject

TTxtObject::TTxtObject(const std::string& name, TTxtComponent* owner, TTxtObject* parent)
    : Name(name), Items(new vcl::TStringList), Owner(owner) {
  // Sets the pointer only; the slot in the parent's Items is made by AppendItem or SetItem.
  Parent = parent;
}

TTxtObject::~TTxtObject() {
  Clear();
  delete Items;
  Items = nullptr;
  // The base destructor detaches this node from its parent.
}

// A nested object asks its parent, so only the topmost object's Owner counts and a moved subtree
// follows its new tree.
TTxtComponent* TTxtObject::GetOwner() const { return Parent ? Parent->GetOwner() : Owner; }

void TTxtObject::Clear() {
  TTxtItem::Clear();
  for (int i = Count() - 1; i >= 0; --i) {
    TTxtItem* item = Slot(i);
    if (item) {
      // Otherwise the destructor's Detach would delete slots from Items while this loop walks
      // them.
      item->Parent = nullptr;
      delete item;
    }
  }
  Items->Clear();
}

std::string TTxtObject::GetString(int i) const { return i == 0 ? Name : std::string(); }

bool TTxtObject::GetBool() const { return Name.empty() || Name == kAnonymous; }

int TTxtObject::GetInt(int i) const {
  const int n = Count();
  // Emptied slots and the anonymous placeholder count as length 0.
  auto keyLength = [this](int k) -> int {
    if (!Slot(k)) return 0;
    const std::string& key = (*Items)[k];
    return key == kAnonymous ? 0 : static_cast<int>(key.size());
  };
  switch (i) {
    case 0:
      return n;
    case 1: {
      int longest = 0;
      for (int k = 0; k < n; ++k)
        if (keyLength(k) > longest) longest = keyLength(k);
      return longest;
    }
    case 2: {
      int shortest = 0;
      for (int k = 0; k < n; ++k) {
        const int len = keyLength(k);
        if (shortest == 0 || len < shortest) shortest = len;
      }
      return shortest;
    }
    // Maps to the node types: 3 counts values (type 0), 4 lists (1) and 5 objects (2).
    case 3:
    case 4:
    case 5: {
      int count = 0;
      for (int k = 0; k < n; ++k)
        if (Slot(k) && Slot(k)->GetType() == i - 3) ++count;
      return count;
    }
    default:
      return 0;
  }
}

TTxtItem* TTxtObject::GetItem(int i) const { return Inside(i) ? Slot(i) : nullptr; }

// The type check makes the cast valid. An index of -1 gives null too, so results of IndexOfKey can
// be passed in unchecked.
TTxtValue* TTxtObject::GetItemValue(int i) const {
  TTxtItem* item = GetItem(i);
  return item && item->GetType() == 0 ? static_cast<TTxtValue*>(item) : nullptr;
}

TTxtList* TTxtObject::GetItemList(int i) const {
  TTxtItem* item = GetItem(i);
  return item && item->GetType() == 1 ? static_cast<TTxtList*>(item) : nullptr;
}

TTxtObject* TTxtObject::GetItemObject(int i) const {
  TTxtItem* item = GetItem(i);
  return item && item->GetType() == 2 ? static_cast<TTxtObject*>(item) : nullptr;
}

std::string TTxtObject::GetItemKey(int i) const { return Inside(i) ? (*Items)[i] : std::string(); }

// 3 stands for no node, either a key without one or an index out of range.
int TTxtObject::GetItemType(int i) const {
  TTxtItem* item = GetItem(i);
  return item ? item->GetType() : 3;
}

int TTxtObject::IndexOfItem(const TTxtItem* item) const {
  if (!item || !Items) return -1;
  return Items->IndexOfObject(item);
}

// Takes ownership but does not look at a former parent, so item must be unattached; AddItem
// accepts attached ones.
int TTxtObject::AppendItem(const std::string& key, TTxtItem* item) {
  const int index = Items->AddObject(key, item);
  if (item) item->Parent = this;
  return index;
}

int TTxtObject::AddValue(const std::string& key, const std::string& value, bool quoted) {
  return AppendItem(key, new TTxtValue(value, quoted));
}

int TTxtObject::AddValue(const char* key, const std::string& value, bool quoted) {
  if (Empty(key)) return -1;
  return AddValue(std::string(key), value, quoted);
}

int TTxtObject::AddValue(const char* key, const char* value, bool quoted) {
  if (Empty(key)) return -1;
  // Marked as quoted so that GetString(1) gives a pair of quotes instead of nothing.
  if (Empty(value)) return AddValue(std::string(key), std::string(), true);
  return AddValue(std::string(key), std::string(value), quoted);
}

int TTxtObject::AddValue(const std::string& key, int32_t value) { return AddValue(key, std::to_string(value), false); }

int TTxtObject::AddValue(const char* key, int32_t value) {
  if (Empty(key)) return -1;
  return AddValue(std::string(key), std::to_string(value), false);
}

int TTxtObject::AddList(const std::string& key) { return AppendItem(key, new TTxtList); }

int TTxtObject::AddObject(const std::string& key) { return AppendItem(key, new TTxtObject(key, Owner, nullptr)); }

int TTxtObject::AddEmptyKey(const std::string& key) { return Items->Add(key); }

int TTxtObject::AddItem(const std::string& key, TTxtItem* item) {
  // A node already in this object keeps its place and only gets the new key.
  if (item && item->Parent == this && IndexOfItem(item) >= 0) return RenameItem(item, key);
  const int index = Items->Add(key);
  if (item) return SetItem(index, item, false);
  return index;
}

// Puts item into slot i under the slot's key and takes ownership of it, deleting it if i is out of
// range. A null item removes the slot. The result is the final index, which may be lower than i,
// or -1. With keepOld the former node survives, detached, and belongs to the caller.
int TTxtObject::SetItem(int i, TTxtItem* item, bool keepOld) {
  if (!Inside(i)) {
    delete item;
    return -1;
  }
  TTxtItem* old = Slot(i);
  if (old == item && item) {
    // Already in this slot: nothing to move.
    item->Parent = this;
    if (item->GetType() == 2) static_cast<TTxtObject*>(item)->Name = (*Items)[i];
    return i;
  }
  // Emptied before the old node goes, so that the slot does not point to a deleted node.
  Items->PutObject(i, nullptr);
  if (old && !keepOld) {
    old->Parent = nullptr;
    delete old;
  } else if (old && keepOld && old->Parent == this) {
    old->Parent = nullptr;
  }
  if (item && item->Parent) {
    // Detaching from this very object would shift our indices: that case is AddItem's.
    if (item->Parent == this) {
      // The item's former slot closes up: moving it from slot 1 to slot 4 deletes slot 1 and makes
      // i 3.
      const int at = IndexOfItem(item);
      if (at >= 0) {
        Items->Delete(at);
        if (at < i) --i;
      }
      item->Parent = nullptr;
    } else {
      item->Detach();
    }
  }
  if (!item) {
    Items->Delete(i);
    return -1;
  }
  Items->PutObject(i, item);
  item->Parent = this;
  if (item->GetType() == 2) static_cast<TTxtObject*>(item)->Name = (*Items)[i];
  return i;
}

void TTxtObject::MoveItem(int from, int to) {
  if (!Inside(from)) return;
  if (to < 0) to = 0;
  // With three items a target of 9 becomes 2.
  if (to > Count() - 1) to = Count() - 1;
  Items->Move(from, to);
}

int TTxtObject::DeleteItem(int i) {
  if (Inside(i)) {
    TTxtItem* item = Slot(i);
    // Slot first, then Parent, then the node: the destructor finds nothing to detach.
    Items->Delete(i);
    if (item) {
      item->Parent = nullptr;
      delete item;
    }
  }
  return Count();
}

int TTxtObject::DeleteItem(TTxtItem* item) { return DeleteItem(IndexOfItem(item)); }

// Deletes the node but keeps its key and position, unlike DeleteItem, so other indices stay valid.
int TTxtObject::EmptyItem(int i) {
  if (Inside(i)) {
    TTxtItem* item = Slot(i);
    Items->PutObject(i, nullptr);
    if (item) {
      item->Parent = nullptr;
      delete item;
    }
  }
  return Count();
}

int TTxtObject::RenameItem(int i, const std::string& newKey) {
  if (Inside(i)) {
    Items->Put(i, newKey);
    // An object also carries its key in Name; both must change together.
    if (TTxtObject* obj = GetItemObject(i)) obj->Name = newKey;
  }
  return i;
}

int TTxtObject::RenameItem(const TTxtItem* item, const std::string& newKey) {
  return RenameItem(IndexOfItem(item), newKey);
}

int TTxtObject::RenameItem(const TTxtItem* item, const char* newKey) {
  return RenameItem(IndexOfItem(item), std::string(newKey ? newKey : ""));
}

int TTxtObject::Rename(const std::string& newName) { return Parent ? Parent->RenameItem(this, newName) : -1; }

int TTxtObject::Rename(const char* newName) { return Parent ? Parent->RenameItem(this, newName) : -1; }

int TTxtObject::CopyObject(const TTxtObject* src) {
  if (!src) return -1;
  // The copy is filled before it is attached, so that copying an object into itself (or
  // into one of its own items) never walks into the copy being made.
  auto* copy = new TTxtObject(src->Name, Owner, nullptr);
  copy->CopyObjectContents(src);
  return AppendItem(src->Name, copy);
}

// Adds copies behind the existing items and counts only the direct ones. Keys without a node are
// skipped, and comments are not carried over.
int TTxtObject::CopyObjectContents(const TTxtObject* src) {
  if (!src) return 0;
  // Copying an object into itself must not see its own new items.
  const int n = src->Count();
  int copied = 0;
  for (int i = 0; i < n; ++i) {
    TTxtItem* item = src->Slot(i);
    if (!item) continue;
    // Copied because src may be this object, and adding items can then move the key's storage.
    const std::string key = (*src->Items)[i];
    switch (item->GetType()) {
      case 0: {
        auto* v = static_cast<TTxtValue*>(item);
        AddValue(key, v->Value, v->WasQuoted);
        break;
      }
      case 1: {
        const int at = AddList(key);
        GetItemList(at)->Append(static_cast<TTxtList*>(item)->Values);
        break;
      }
      case 2: {
        CopyObject(static_cast<TTxtObject*>(item));
        break;
      }
      default:
        continue;
    }
    ++copied;
  }
  return copied;
}

// ---------------------------------------------------------------- keyed access

int TTxtObject::IndexOfKey(const std::string& key, int n) const {
  // n picks among equal keys, counting from 0 and going down only on a match: with keys a, b, A,
  // asking for "a" and n = 1 gives 2.
  if (n < 0) return -1;
  for (int i = 0; i < Count(); ++i)
    if (vcl::AnsiSameText((*Items)[i], key) && n-- == 0) return i;
  return -1;
}

int TTxtObject::IndexOfKey(const char* key, int n) const { return Empty(key) ? -1 : IndexOfKey(std::string(key), n); }

bool TTxtObject::HasKey(const std::string& key) const { return IndexOfKey(key, 0) != -1; }

bool TTxtObject::HasKey(const char* key) const { return IndexOfKey(key, 0) != -1; }

TTxtItem* TTxtObject::FindKey(const std::string& key, int n) const { return GetItem(IndexOfKey(key, n)); }

TTxtItem* TTxtObject::FindKey(const char* key, int n) const { return GetItem(IndexOfKey(key, n)); }

// n counts items of all types with the key; if that one is not a value the result is null, even
// when a later one is.
TTxtValue* TTxtObject::FindValueKey(const std::string& key, int n) const { return GetItemValue(IndexOfKey(key, n)); }
TTxtValue* TTxtObject::FindValueKey(const char* key, int n) const { return GetItemValue(IndexOfKey(key, n)); }
TTxtList* TTxtObject::FindListKey(const std::string& key, int n) const { return GetItemList(IndexOfKey(key, n)); }
TTxtList* TTxtObject::FindListKey(const char* key, int n) const { return GetItemList(IndexOfKey(key, n)); }
TTxtObject* TTxtObject::FindObjectKey(const std::string& key, int n) const { return GetItemObject(IndexOfKey(key, n)); }
TTxtObject* TTxtObject::FindObjectKey(const char* key, int n) const { return GetItemObject(IndexOfKey(key, n)); }

// Tests one known index instead of searching: null unless item i has both this key and this type.
TTxtValue* TTxtObject::AsValueKey(int i, const std::string& key) const {
  return Inside(i) && vcl::AnsiSameText((*Items)[i], key) ? GetItemValue(i) : nullptr;
}
TTxtValue* TTxtObject::AsValueKey(int i, const char* key) const { return AsValueKey(i, std::string(key ? key : "")); }
TTxtList* TTxtObject::AsListKey(int i, const std::string& key) const {
  return Inside(i) && vcl::AnsiSameText((*Items)[i], key) ? GetItemList(i) : nullptr;
}
TTxtList* TTxtObject::AsListKey(int i, const char* key) const { return AsListKey(i, std::string(key ? key : "")); }
TTxtObject* TTxtObject::AsObjectKey(int i, const std::string& key) const {
  return Inside(i) && vcl::AnsiSameText((*Items)[i], key) ? GetItemObject(i) : nullptr;
}
TTxtObject* TTxtObject::AsObjectKey(int i, const char* key) const {
  return AsObjectKey(i, std::string(key ? key : ""));
}

TTxtList* TTxtObject::GetListKey(const std::string& key) {
  const int i = IndexOfKey(key, 0);
  if (TTxtList* list = GetItemList(i)) return list;
  // The first item with the key is a node of another type, or has none; it is deleted and the new
  // list goes to the end.
  if (i >= 0) DeleteItem(i);
  return GetItemList(AddList(key));
}

TTxtList* TTxtObject::GetListKey(const char* key) { return GetListKey(std::string(key ? key : "")); }

TTxtObject* TTxtObject::GetObjectKey(const std::string& key) {
  const int i = IndexOfKey(key, 0);
  if (TTxtObject* obj = GetItemObject(i)) return obj;
  // As in GetListKey, the item in the way is replaced, losing its content.
  if (i >= 0) DeleteItem(i);
  return GetItemObject(AddObject(key));
}

TTxtObject* TTxtObject::GetObjectKey(const char* key) { return GetObjectKey(std::string(key ? key : "")); }

std::string TTxtObject::GetValue(const std::string& key, int n) const {
  const TTxtValue* v = FindValueKey(key, n);
  // A missing key and an empty value look the same here; HasKey tells them apart.
  return v ? v->Value : std::string();
}

std::string TTxtObject::GetValue(const char* key, int n) const {
  const TTxtValue* v = FindValueKey(key, n);
  return v ? v->Value : std::string();
}

int32_t TTxtObject::GetIntValue(const std::string& key) const {
  const TTxtValue* v = FindValueKey(key, 0);
  return v ? ParseInt(v->Value) : 0;
}

int32_t TTxtObject::GetIntValue(const char* key) const {
  const TTxtValue* v = FindValueKey(key, 0);
  return v ? ParseInt(v->Value) : 0;
}

int32_t TTxtObject::GetFpIntValue(const std::string& key, int places) const {
  const TTxtValue* v = FindValueKey(key, 0);
  if (!v) return 0;
  // The text is read with three places and then rescaled to one or two. Other counts of places
  // give 0.
  switch (places) {
    case 0:
      return ParseInt(v->Value);
    case 1:
    case 2:
      return RescaleFpInt(ParseFpInt3(v->Value), 3, places);
    case 3:
      return ParseFpInt3(v->Value);
    default:
      return 0;
  }
}

int32_t TTxtObject::GetFpIntValue(const char* key, int places) const {
  return Empty(key) ? 0 : GetFpIntValue(std::string(key), places);
}

// Looks only in the first item called objKey; if that is not an object, the result is as for a
// missing key.
std::string TTxtObject::GetSubValue(const std::string& objKey, const std::string& key) const {
  const TTxtObject* obj = FindObjectKey(objKey, 0);
  return obj ? obj->GetValue(key, 0) : std::string();
}

std::string TTxtObject::GetSubValue(const char* objKey, const char* key) const {
  const TTxtObject* obj = FindObjectKey(objKey, 0);
  return obj ? obj->GetValue(key, 0) : std::string();
}

int32_t TTxtObject::GetSubIntValue(const std::string& objKey, const std::string& key) const {
  const TTxtObject* obj = FindObjectKey(objKey, 0);
  return obj ? obj->GetIntValue(key) : 0;
}

int32_t TTxtObject::GetSubIntValue(const char* objKey, const char* key) const {
  const TTxtObject* obj = FindObjectKey(objKey, 0);
  return obj ? obj->GetIntValue(key) : 0;
}

int32_t TTxtObject::GetSubFpIntValue(const std::string& objKey, const std::string& key, int places) const {
  const TTxtObject* obj = FindObjectKey(objKey, 0);
  return obj ? obj->GetFpIntValue(key, places) : 0;
}

int32_t TTxtObject::GetSubFpIntValue(const char* objKey, const char* key, int places) const {
  const TTxtObject* obj = FindObjectKey(objKey, 0);
  return obj ? obj->GetFpIntValue(key, places) : 0;
}

int TTxtObject::IndexOfValue(const std::string& key, const std::string& value) const {
  for (int i = 0; i < Count(); ++i) {
    // Unlike FindValueKey this goes on past items of the key that are lists, objects or other
    // values.
    if (!vcl::AnsiSameText((*Items)[i], key)) continue;
    const TTxtValue* v = GetItemValue(i);
    if (v && vcl::AnsiSameText(v->Value, value)) return i;
  }
  return -1;
}

int TTxtObject::IndexOfValue(const std::string& key, const char* value) const {
  return value ? IndexOfValue(key, std::string(value)) : -1;
}

int TTxtObject::IndexOfValue(const char* key, const char* value) const {
  return Empty(key) || !value ? -1 : IndexOfValue(std::string(key), std::string(value));
}

int TTxtObject::IndexOfValue(const char* key, int32_t value) const {
  // Compared as text, so a stored 05 is not found by 5.
  return Empty(key) ? -1 : IndexOfValue(std::string(key), std::to_string(value));
}

bool TTxtObject::HasValue(const std::string& key, const std::string& value) const { return IndexOfValue(key, value) != -1; }
bool TTxtObject::HasValue(const std::string& key, const char* value) const { return IndexOfValue(key, value) != -1; }
bool TTxtObject::HasValue(const char* key, const char* value) const { return IndexOfValue(key, value) != -1; }
bool TTxtObject::HasValue(const char* key, int32_t value) const { return IndexOfValue(key, value) != -1; }

// Changes the first item with the key in place, keeping its position, comments and source offsets.
// If that item is not a value it stays and a new value is appended.
int TTxtObject::ReplaceValue(const std::string& key, const std::string& value, bool quoted) {
  const int i = IndexOfKey(key, 0);
  if (TTxtValue* v = GetItemValue(i)) {
    v->Value = value;
    v->WasQuoted = quoted;
    return i;
  }
  return AddValue(key, value, quoted);
}

int TTxtObject::ReplaceValue(const char* key, const std::string& value, bool quoted) {
  if (Empty(key)) return -1;
  return ReplaceValue(std::string(key), value, quoted);
}

int TTxtObject::ReplaceValue(const char* key, const char* value, bool quoted) {
  if (Empty(key)) return -1;
  if (Empty(value)) return ReplaceValue(std::string(key), std::string(), true);
  return ReplaceValue(std::string(key), std::string(value), quoted);
}

int TTxtObject::ReplaceValue(const std::string& key, int32_t value) {
  return ReplaceValue(key, std::to_string(value), false);
}

int TTxtObject::ReplaceValue(const char* key, int32_t value) {
  if (Empty(key)) return -1;
  return ReplaceValue(std::string(key), std::to_string(value), false);
}

// value is a fixed-point number with the given number of places; GetFpIntValue takes the same
// places argument when reading.
int TTxtObject::ReplaceValue(const std::string& key, int32_t value, int places) {
  return ReplaceValue(key, FixedPointText(value, places), false);
}

int TTxtObject::ReplaceValue(const char* key, int32_t value, int places) {
  if (Empty(key)) return -1;
  return ReplaceValue(std::string(key), FixedPointText(value, places), false);
}

// The result depends on remove: the count of items left after deleting the first match, or else
// the index of the value written.
int TTxtObject::UpdateValue(const std::string& key, const std::string& value, bool quoted, bool remove) {
  return remove ? DeleteKey(key, 0) : ReplaceValue(key, value, quoted);
}

int TTxtObject::UpdateValue(const char* key, const std::string& value, bool quoted, bool remove) {
  return remove ? DeleteKey(key, 0) : ReplaceValue(key, value, quoted);
}

int TTxtObject::UpdateValue(const char* key, const char* value, bool quoted, bool remove) {
  return remove ? DeleteKey(key, 0) : ReplaceValue(key, value, quoted);
}

int TTxtObject::UpdateValue(const std::string& key, int32_t value, bool remove) {
  return remove ? DeleteKey(key, 0) : ReplaceValue(key, value);
}

int TTxtObject::UpdateValue(const char* key, int32_t value, bool remove) {
  return remove ? DeleteKey(key, 0) : ReplaceValue(key, value);
}

template <class Act>
int TTxtObject::ForKeyItems(const std::string& key, int n, Act act) {
  // A match number of 0 or more acts on that item alone, a negative n on all items with the key.
  // Both return the item count afterwards.
  if (n >= 0) {
    const int i = IndexOfKey(key, n);
    if (i >= 0) act(i);
    return Count();
  }
  // From the last back, so that deleting an item does not move the ones still to come.
  for (int i = Count() - 1; i >= 0; --i)
    if (vcl::AnsiSameText((*Items)[i], key)) act(i);
  return Count();
}

int TTxtObject::DeleteKey(const std::string& key, int n) {
  return ForKeyItems(key, n, [this](int i) { DeleteItem(i); });
}

int TTxtObject::DeleteKey(const char* key, int n) { return Empty(key) ? -1 : DeleteKey(std::string(key), n); }

// The keys stay as slots without nodes; see EmptyItem.
int TTxtObject::EmptyKey(const std::string& key, int n) {
  return ForKeyItems(key, n, [this](int i) { EmptyItem(i); });
}

int TTxtObject::EmptyKey(const char* key, int n) { return Empty(key) ? -1 : EmptyKey(std::string(key), n); }

// With n of 0 or more returns the index renamed or -1; with a negative n, the number of keys
// renamed. Renaming moves no item, so this loop can run forwards.
int TTxtObject::RenameKey(const std::string& oldKey, const std::string& newKey, int n) {
  if (n >= 0) {
    const int i = IndexOfKey(oldKey, n);
    return i < 0 ? -1 : RenameItem(i, newKey);
  }
  int changed = 0;
  for (int i = 0; i < Count(); ++i) {
    if (vcl::AnsiSameText((*Items)[i], oldKey)) {
      RenameItem(i, newKey);
      ++changed;
    }
  }
  return changed;
}

int TTxtObject::RenameKey(const char* oldKey, const char* newKey, int n) {
  if (Empty(oldKey) || Empty(newKey)) return -1;
  return RenameKey(std::string(oldKey), std::string(newKey), n);
}
