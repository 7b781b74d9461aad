#pragma once
// The nodes of a script-language document: values, lists of bare values and objects of
// ordered keys that may repeat. Every node keeps the comment lines written before it and
// the comment behind it on its line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QorBase.h"
#include "vcl/Classes.h"

class TTxtComponent;
class TTxtObject;

class TTxtItem : public TQorObject {
 public:
  TTxtItem() = default;
  ~TTxtItem() override;
  TTxtItem(const TTxtItem&) = delete;
  TTxtItem& operator=(const TTxtItem&) = delete;

  // 0 value, 1 list, 2 object; 3 for the base.
  virtual int GetType() const { return 3; }
  virtual TTxtComponent* GetOwner() const;
  virtual void Clear();

  TTxtObject* GetParent() const { return Parent; }
  std::string GetString(int i) const;
  void SetString(int i, const std::string& s);
  int GetInt(int i) const;
  bool GetBool(int i) const;
  std::string GetComment(int i) const;
  void SetComment(int i, const std::string& s);
  int AddComment(const std::string& s);
  int AssignComments(const vcl::TStrings* strings);
  int AppendComments(const vcl::TStrings* strings);
  void ClearComments();
  void Detach();
  int Rename(const std::string& newKey);
  int Rename(const char* newKey);

  TTxtObject* Parent = nullptr;
  vcl::TStringList* Comments = nullptr;
  std::string LineComment;
  // Where the reader found the node in its file's text, as byte offsets: a value's token
  // (quotes included); for a list or an object, the token that opened its content. -1 for a
  // node the program made.
  int64_t SourceStart = -1;
  int64_t SourceEnd = -1;

 protected:
  int CommentCount() const { return Comments ? Comments->Count() : 0; }
};

class TTxtValue : public TTxtItem {
 public:
  TTxtValue() = default;
  TTxtValue(const std::string& value, bool quoted) : Value(value), WasQuoted(quoted) {}
  int GetType() const override { return 0; }
  void Clear() override;

  // 0: the raw value; 1: the value as written in a file (quoted where needed).
  std::string GetString(int i) const;
  void SetString(int i, const std::string& s);
  bool GetBool(int i) const;
  void SetBool(int i, bool b);
  int32_t GetInt(int i) const;
  void SetInt(int i, int32_t n);

  std::string Value;
  bool WasQuoted = false;
};

class TTxtList : public TTxtItem {
 public:
  TTxtList();
  ~TTxtList() override;
  int GetType() const override { return 1; }
  void Clear() override;

  std::string GetString(int i) const;
  void SetString(int i, const std::string& s);
  int32_t GetAsInt(int i) const;
  void SetAsInt(int i, int32_t n);
  int GetInt(int i) const;
  int AddValue(const std::string& s, bool unique, bool sort);
  int AddValue(int32_t n, bool unique, bool sort);
  int DeleteValue(const std::string& s, bool all);
  int DeleteValue(int32_t n, bool all);
  bool HasValue(const std::string& s) const;
  bool HasValue(int32_t n) const;
  void Get(vcl::TStrings* strings) const;
  void Append(const vcl::TStrings* strings);
  void Assign(const vcl::TStrings* strings);
  void Sort();
  // Appends s as the last value, separated as the values before it are: when they end in the
  // comma that separates a list in the game's files, the value that was last gets one too.
  int AppendSeparated(const std::string& s);

  vcl::TStringList* Values;
  // The tokens of the values read from the file, in order, and the list's closing brace
  // (-1 when the file ended first); byte offsets into the file's text.
  std::vector<std::pair<int64_t, int64_t>> ValueSources;
  int64_t SourceClose = -1;
};

class TTxtObject : public TTxtItem {
 public:
  TTxtObject(const std::string& name, TTxtComponent* owner, TTxtObject* parent);
  ~TTxtObject() override;
  int GetType() const override { return 2; }
  TTxtComponent* GetOwner() const override;
  void Clear() override;

  std::string GetString(int i) const;
  void SetString(int, const std::string&) {}
  // The object is anonymous.
  bool GetBool() const;
  int GetInt(int i) const;

  TTxtItem* GetItem(int i) const;
  TTxtValue* GetItemValue(int i) const;
  TTxtList* GetItemList(int i) const;
  TTxtObject* GetItemObject(int i) const;
  std::string GetItemKey(int i) const;
  int GetItemType(int i) const;
  int IndexOfItem(const TTxtItem* item) const;

  int AddValue(const std::string& key, const std::string& value, bool quoted);
  int AddValue(const char* key, const std::string& value, bool quoted);
  int AddValue(const char* key, const char* value, bool quoted);
  int AddValue(const std::string& key, int32_t value);
  int AddValue(const char* key, int32_t value);
  int AddList(const std::string& key);
  int AddObject(const std::string& key);
  int AddEmptyKey(const std::string& key);
  int AddItem(const std::string& key, TTxtItem* item);
  int SetItem(int i, TTxtItem* item, bool keepOld);
  void MoveItem(int from, int to);
  int DeleteItem(int i);
  int DeleteItem(TTxtItem* item);
  int EmptyItem(int i);
  int RenameItem(int i, const std::string& newKey);
  int RenameItem(const TTxtItem* item, const std::string& newKey);
  int RenameItem(const TTxtItem* item, const char* newKey);
  int Rename(const std::string& newName);
  int Rename(const char* newName);
  int CopyObject(const TTxtObject* src);
  int CopyObjectContents(const TTxtObject* src);

  // Keyed access: keys match without regard to case; n counts matching items of any kind.
  int IndexOfKey(const std::string& key, int n) const;
  int IndexOfKey(const char* key, int n) const;
  bool HasKey(const std::string& key) const;
  bool HasKey(const char* key) const;
  TTxtItem* FindKey(const std::string& key, int n) const;
  TTxtItem* FindKey(const char* key, int n) const;
  TTxtValue* FindValueKey(const std::string& key, int n) const;
  TTxtValue* FindValueKey(const char* key, int n) const;
  TTxtList* FindListKey(const std::string& key, int n) const;
  TTxtList* FindListKey(const char* key, int n) const;
  TTxtObject* FindObjectKey(const std::string& key, int n) const;
  TTxtObject* FindObjectKey(const char* key, int n) const;
  TTxtValue* AsValueKey(int i, const std::string& key) const;
  TTxtValue* AsValueKey(int i, const char* key) const;
  TTxtList* AsListKey(int i, const std::string& key) const;
  TTxtList* AsListKey(int i, const char* key) const;
  TTxtObject* AsObjectKey(int i, const std::string& key) const;
  TTxtObject* AsObjectKey(int i, const char* key) const;
  TTxtList* GetListKey(const std::string& key);
  TTxtList* GetListKey(const char* key);
  TTxtObject* GetObjectKey(const std::string& key);
  TTxtObject* GetObjectKey(const char* key);

  std::string GetValue(const std::string& key, int n) const;
  std::string GetValue(const char* key, int n) const;
  int32_t GetIntValue(const std::string& key) const;
  int32_t GetIntValue(const char* key) const;
  int32_t GetFpIntValue(const std::string& key, int places) const;
  int32_t GetFpIntValue(const char* key, int places) const;
  std::string GetSubValue(const std::string& objKey, const std::string& key) const;
  std::string GetSubValue(const char* objKey, const char* key) const;
  int32_t GetSubIntValue(const std::string& objKey, const std::string& key) const;
  int32_t GetSubIntValue(const char* objKey, const char* key) const;
  int32_t GetSubFpIntValue(const std::string& objKey, const std::string& key, int places) const;
  int32_t GetSubFpIntValue(const char* objKey, const char* key, int places) const;
  int IndexOfValue(const std::string& key, const std::string& value) const;
  int IndexOfValue(const std::string& key, const char* value) const;
  int IndexOfValue(const char* key, const char* value) const;
  int IndexOfValue(const char* key, int32_t value) const;
  bool HasValue(const std::string& key, const std::string& value) const;
  bool HasValue(const std::string& key, const char* value) const;
  bool HasValue(const char* key, const char* value) const;
  bool HasValue(const char* key, int32_t value) const;

  int ReplaceValue(const std::string& key, const std::string& value, bool quoted);
  int ReplaceValue(const char* key, const std::string& value, bool quoted);
  int ReplaceValue(const char* key, const char* value, bool quoted);
  int ReplaceValue(const std::string& key, int32_t value);
  int ReplaceValue(const char* key, int32_t value);
  int ReplaceValue(const std::string& key, int32_t value, int places);
  int ReplaceValue(const char* key, int32_t value, int places);
  int UpdateValue(const std::string& key, const std::string& value, bool quoted, bool remove);
  int UpdateValue(const char* key, const std::string& value, bool quoted, bool remove);
  int UpdateValue(const char* key, const char* value, bool quoted, bool remove);
  int UpdateValue(const std::string& key, int32_t value, bool remove);
  int UpdateValue(const char* key, int32_t value, bool remove);
  int DeleteKey(const std::string& key, int n);
  int DeleteKey(const char* key, int n);
  int EmptyKey(const std::string& key, int n);
  int EmptyKey(const char* key, int n);
  int RenameKey(const std::string& oldKey, const std::string& newKey, int n);
  int RenameKey(const char* oldKey, const char* newKey, int n);

  std::string Name;
  vcl::TStringList* Items;
  TTxtComponent* Owner;

 private:
  int Count() const { return Items->Count(); }
  bool Inside(int i) const { return i >= 0 && i < Items->Count(); }
  TTxtItem* Slot(int i) const { return static_cast<TTxtItem*>(Items->GetObject(i)); }
  int AppendItem(const std::string& key, TTxtItem* item);
  int FirstValueIndex(const std::string& key) const;
  // Applies act to the n-th item under key, or with n < 0 to every item under it; returns
  // the item count after.
  template <class Act>
  int ForKeyItems(const std::string& key, int n, Act act);
};

// The text of a fixed-point value as the documents store it: no plus sign, no trailing zeros.
std::string FixedPointText(int32_t value, int places);
