#pragma once
// What the minister, research-team and leader viewers share: the data folder, the country
// list, the photo with its fallback, the key filters and the cell texts, and the watch on
// the model they show, which can be freed under them.
#include <functional>
#include <string>
#include <vector>

#include "World.h"
#include "forms/ListHelpers.h"
#include "vcl/Classes.h"

namespace forms {

struct TEditState {
  std::string Text;
  bool ReadOnly = true;
};

struct TComboState {
  std::vector<std::string> Items;
  int ItemIndex = -1;
  std::string Text;
  bool Enabled = false;
  void Select(int index) {
    ItemIndex = index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
    Text = ItemIndex >= 0 ? Items[ItemIndex] : std::string();
  }
  int Find(const std::string& text) const;  // letter case ignored; -1 when absent
};

struct TCheckState {
  bool Checked = false;
  bool Enabled = false;
  bool Red = false;  // written in red instead of the window text colour
};

class TPeopleViewer : public TForm {
 public:
  ~TPeopleViewer() override;

  void SetRootDir(const std::string& folder);
  const std::string& RootDir() const { return rootDir_; }
  const std::string& CurrentTag() const { return currentTag_; }

  // Key filters: digits and backspace; everything but the table's separator.
  static bool NumKey(char key) { return (key >= '0' && key <= '9') || key == '\b'; }
  static bool AlphaKey(char key) { return key != ';'; }
  // What of a text may reach a table cell: no separator, no line break.
  static std::string CellText(const std::string& text);
  // An integer within the int range, nothing else around it.
  static bool ReadInt(const std::string& text, int& value);
  static std::string Trimmed(const std::string& text);

  std::vector<std::string> lvCountries;
  int lvCountriesIndex = -1;
  int lvCountriesColumns = 12;
  TPicture iPhoto;
  bool btnNewEnabled = false;
  bool btnDeleteEnabled = false;

 protected:
  TPeopleViewer();
  void FillCountries(TWorld* world);
  // Selects the held tag in the country list; false when it is not there.
  bool SelectCurrentTag();
  void SetCurrentTag(int index);
  // Columns of the country list for its width (one per 45 pixels).
  void ResizeCountries(int width);
  // Loads pics\<id>.bmp, else the fallback, else nothing; an id that would leave the
  // folder counts as missing.
  void ShowPhoto(const std::string& id, const char* fallback);
  void Watch(vcl::TComponent* oldModel, vcl::TComponent* newModel);
  virtual void ModelFreed(vcl::TComponent* model) = 0;
  bool Destroying() const { return destroying_; }

  std::string photoId_;
  std::string currentTag_;
  bool updating_ = false;

 private:
  std::string rootDir_;
  TModelWatch watch_;
  bool destroying_ = false;
};

}  // namespace forms
