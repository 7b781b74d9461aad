#pragma once
// The class library the editor's documents stand on: objects, pointer lists, string
// lists with attached objects, components with owners, and streams.
#include <cstddef>
#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

// A list of object references. Clear is virtual so that owning lists can free entries.
class TList : public TObject {
 public:
  ~TList() override = default;
  int Count() const { return static_cast<int>(items_.size()); }
  int Add(TObject* item);
  void Insert(int index, TObject* item);
  TObject* Get(int index) const;  // raises EListError outside the list
  void Put(int index, TObject* item);
  void Delete(int index);  // removes the slot; raises EListError outside the list
  void Move(int from, int to);
  int IndexOf(const TObject* item) const;
  virtual void Clear();

 protected:
  std::vector<TObject*> items_;
  [[noreturn]] static void IndexError(int index);
};

// Strings with one object reference each; duplicates and insertion order are kept.
// Look-ups and sorting ignore letter case.
class TStrings : public TObject {
 public:
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual TObject* GetObject(int index) const = 0;
  virtual void Put(int index, const std::string& s) = 0;
  virtual void PutObject(int index, TObject* obj) = 0;
  virtual void InsertObject(int index, const std::string& s, TObject* obj) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  int Add(const std::string& s) { return AddObject(s, nullptr); }
  virtual int AddObject(const std::string& s, TObject* obj);
  void Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }
  void AddStrings(const TStrings& other);
  void Assign(const TStrings& other);
  int IndexOf(const std::string& s) const;
  int IndexOfObject(const TObject* obj) const;
  // Lines joined with CR LF, each line followed by one.
  std::string GetText() const;
  // Splits at CR LF, LF or CR; a last line without line end still counts.
  void SetText(const std::string& text);
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName) const;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
 public:
  // A sorted list keeps its strings in Sort's order: AddObject puts each string in its
  // place, and with dupIgnore a string already held is not added again (the index of the
  // one held is returned). With dupAccept a string goes before the equal ones it meets.
  bool Sorted = false;
  TDuplicates Duplicates = dupIgnore;
  int AddObject(const std::string& s, TObject* obj) override;
  // Sorted lists: true when s is held; index is its first position, or where it belongs.
  bool Find(const std::string& s, int& index) const;
  // Sorted lists search by halving; others as TStrings.
  int IndexOf(const std::string& s) const;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const std::string& s) override;
  void PutObject(int index, TObject* obj) override;
  void InsertObject(int index, const std::string& s, TObject* obj) override;
  void Delete(int index) override;
  void Clear() override { items_.clear(); }
  void Move(int from, int to);
  // Ascending without regard to case; equal strings keep their order.
  void Sort();
  const std::string& operator[](int index) const;

 private:
  struct Entry {
    std::string text;
    TObject* object = nullptr;
  };
  std::vector<Entry> items_;
  void Check(int index) const;
};

enum TOperation { opInsert, opRemove };

// A component belongs to its owner, which frees it when it is freed itself. A component
// that holds another one it does not own asks for its free notification, so that it
// can forget the other one before the pointer dangles.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  TComponent* GetOwner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Component(int index) const;

  // Asks that this component's Notification hear (other, opRemove) when other is
  // freed; the link holds both ways, so neither keeps a pointer to a freed one.
  void FreeNotification(TComponent* other);
  void RemoveFreeNotification(TComponent* other);

 protected:
  virtual void Notification(TComponent* component, TOperation operation);

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> notified_;
};

class TStream : public TObject {
 public:
  virtual size_t Write(const void* data, size_t count) = 0;
  virtual size_t Read(void* data, size_t count) = 0;
  void WriteString(const std::string& s) { Write(s.data(), s.size()); }
};

class TMemoryStream : public TStream {
 public:
  size_t Write(const void* data, size_t count) override;
  size_t Read(void* data, size_t count) override;
  size_t Size() const { return data_.size(); }
  size_t Position() const { return position_; }
  void SetPosition(size_t pos) { position_ = pos < data_.size() ? pos : data_.size(); }
  void Clear() { data_.clear(); position_ = 0; }
  const std::string& Data() const { return data_; }
  void SaveToFile(const std::string& fileName) const;

 private:
  std::string data_;
  size_t position_ = 0;
};

}  // namespace vcl
