#pragma once
// The raw file viewer: any script-language file of the data folder as the reader reads it,
// its tree, the items of one object, the values of a list. It changes values and adds values
// to lists, and Save writes only those changes into the file.
#include <memory>
#include <string>
#include <vector>

#include "TxtComponent.h"
#include "TxtItem.h"
#include "forms/ListView.h"
#include "forms/TreeView.h"

namespace forms {

// The form's state is kept here; the Qt form shows it after each handler.
class TFileViewer {
 public:
  TFileViewer();
  ~TFileViewer();
  TFileViewer(const TFileViewer&) = delete;
  TFileViewer& operator=(const TFileViewer&) = delete;

  void SetRootFolder(const std::string& folder);
  const std::string& RootFolder() const { return rootFolder_; }

  void ebFileNameChange(const std::string& text);
  void btnLoadClick();  // raises the reader's errors
  void btnSaveClick();  // nothing before the first load
  void tvContentsChange(TTreeNode* node);
  void lvObjectSelectItem(TListItem* item);
  void ebValueChange(const std::string& text);  // the selected value takes the text
  void ebItemValueChange(const std::string& text);
  void btnItemAddClick();

  // What the form shows.
  std::string fileName;
  bool loadEnabled = false;
  bool saveEnabled = false;  // a file was read completely
  std::unique_ptr<TTreeNode> tree;  // null before a load
  TTreeNode* selectedNode = nullptr;
  TListView lvObject;
  std::string value, comment;
  bool valueEnabled = false, commentEnabled = false;
  std::vector<std::string> comments;
  bool itemsShown = false;     // pnlItems in place of lvObject
  std::vector<std::string> items;  // lbItems: the list's values in file order, without separating commas
  std::string itemValue;
  bool itemAddEnabled = false;

  TTxtComponent* Document() const { return document_.get(); }

 private:
  void AddChildren(TTreeNode* node, TTxtObject* object);
  void ShowItems(const TTxtList* list);
  std::unique_ptr<TTxtComponent> document_;
  std::string rootFolder_;
  TTxtObject* shownObject_ = nullptr;
  bool loading_ = false;
};

}  // namespace forms
