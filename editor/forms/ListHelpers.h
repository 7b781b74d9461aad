#pragma once
// The helpers every form shares: the list builder, column sorting, finding and selecting
// items, the broadcast between forms and the wait cursor.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/ListView.h"
#include "vcl/Classes.h"

namespace forms {

enum : int { UM_RELOADED = 1026, UM_LISTCHANGED = 1028, UM_CREATED = 1029, UM_DELETING = 1030, UM_NAMESRELOADED = 1031 };

struct TMessage {
  int Msg = 0;
  vcl::TObject* WParam = nullptr;  // the model
  void* LParam = nullptr;          // a record of it, or null
};

// A form as the broadcast sees it. Forms register with the application while they live.
class TForm : public vcl::TObject {
 public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual void Dispatch(TMessage& message) { (void)message; }
};

// The forms owned by the application, in creation order.
const std::vector<TForm*>& ApplicationForms();

// Delivers to every form but the sender, over a snapshot taken on entry; a form freed
// during delivery is skipped. Re-entrant.
void NotifyForms(int msg, vcl::TObject* sender, vcl::TObject* model, void* record);

// Hears when a model a form shows is freed under it.
class TModelWatch : public vcl::TComponent {
 public:
  explicit TModelWatch(std::function<void(vcl::TComponent*)> freed)
      : vcl::TComponent(nullptr), freed_(std::move(freed)) {}
  // Stops watching oldModel and watches newModel; either may be null.
  void Watch(vcl::TComponent* oldModel, vcl::TComponent* newModel);

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  std::function<void(vcl::TComponent*)> freed_;
};

// Scope builder over one fill or refresh of a list view; a null list makes it do nothing.
class TLvUpdater {
 public:
  TLvUpdater(TListView* list, bool clear, bool reselect, bool beginUpdate);
  ~TLvUpdater();
  TLvUpdater(const TLvUpdater&) = delete;
  TLvUpdater& operator=(const TLvUpdater&) = delete;

  TListItem* Add(const std::string& caption, vcl::TObject* data);
  TListItem* Insert(int index, const std::string& caption, vcl::TObject* data);
  void AddColumn(const std::string& text);
  void AddColumn(const char* text) { AddColumn(std::string(text)); }
  void AddColumn(int value, int decimals, bool blankZero, bool trimZeros);
  void AddColumn(bool value, bool blankWhenFalse);
  void SetColumn(TListItem* item, int column, const std::string& text);
  void SetColumn(TListItem* item, int column, const char* text) { SetColumn(item, column, std::string(text)); }
  void SetColumn(TListItem* item, int column, int value, int decimals, bool blankZero, bool trimZeros);
  void SetColumn(TListItem* item, int column, bool value, bool blankWhenFalse);
  TListItem* FindData(const vcl::TObject* data) const;
  TListItem* FindCaption(const std::string& caption) const;
  void Clear();
  void SelectItemWithData(vcl::TObject* data);
  void SelectItemWithCaption(const std::string& caption);
  int GetCount() const { return list_ ? list_->Count() : 0; }
  TListItem* GetItem(int i) const;
  vcl::TObject* GetData(int i) const;
  const std::string& GetCaption() const { return selectCaption_; }

 private:
  TListView* list_;
  TListItem* lastItem_ = nullptr;
  std::string selectCaption_;
  vcl::TObject* selectData_ = nullptr;
  bool reselect_;
  bool updating_ = false;
};

// Column click: ascending, a second click on the same column descending, then ascending.
void ToggleColumnSort(TListView* list, int columnIndex);
// Three-way cell comparison of every viewer's sort; see the comments in the source.
int CompareListItems(const TListItem* item1, const TListItem* item2, int sortCode, bool textsFirst);
// Thousandths of the leading number of text; 0 without leading digits.
int ParseFixedPoint3(const std::string& text);

// A picture control as the forms see it: the bitmap file it shows, empty when cleared.
struct TPicture {
  std::string FileName;
  int Width = 0;
  int Height = 0;
  void Clear() { *this = TPicture(); }
};
// True when the file cannot be opened, leaving the picture as it was; a file that opens but
// is no bitmap raises vcl::Exception.
bool LoadPicture(TPicture* image, const std::string& fileName);

TListItem* FindItemByData(const TListView* list, const vcl::TObject* data);
TListItem* FindItemByCaption(const TListView* list, const std::string& caption);
TListItem* SelectItemByData(TListView* list, const vcl::TObject* data);
TListItem* SelectItemByCaption(TListView* list, const std::string& caption);

// How the wait cursor is shown; the Qt application installs one, tests count.
class TCursorSink {
 public:
  virtual ~TCursorSink() = default;
  virtual void PushWait() = 0;
  virtual void PopWait() = 0;
};
void SetCursorSink(TCursorSink* sink);

class THourGlass {
 public:
  THourGlass();
  ~THourGlass();
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursorSink* sink_;
};

}  // namespace forms
