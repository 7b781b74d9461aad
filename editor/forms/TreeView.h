#pragma once
// What the forms need of a tree view, kept in memory: nodes with a caption, data and an
// image, one selection, and the absolute order of the nodes. The Qt tree mirrors it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TxtItem.h"

namespace forms {

struct TTreeNode {
  std::string Caption;
  TTxtItem* Data = nullptr;
  TTreeNode* Parent = nullptr;
  bool Expanded = false;
  std::vector<std::unique_ptr<TTreeNode>> Children;
  int ImageIndex = -1;
  int SelectedIndex = -1;
  int Tag = 0;  // a number the form keeps with the node, such as a province id
  int Index() const;  // among its siblings
  int Level() const { return Parent ? Parent->Level() + 1 : 0; }
};

class TTreeView {
 public:
  const std::vector<std::unique_ptr<TTreeNode>>& Roots() const { return roots_; }
  // Appends to parent's children (a top-level node without parent).
  TTreeNode* Add(TTreeNode* parent, const std::string& text, TTxtItem* data, int image);
  // Inserts before sibling, a child of parent; appends when sibling is null.
  TTreeNode* Insert(TTreeNode* parent, const TTreeNode* sibling, const std::string& text, TTxtItem* data,
                    int image);
  // Frees the node and its children; a selection inside it is cleared.
  void Delete(TTreeNode* node);
  void Clear();
  TTreeNode* Selected() const { return selected_; }
  void Select(TTreeNode* node) { selected_ = node; }
  // Every node, parents before their children.
  void ForEach(const std::function<bool(TTreeNode*)>& visit) const;
  TTreeNode* FindData(const TTxtItem* data) const;
  void BeginUpdate() { ++updates_; }
  void EndUpdate() { --updates_; }
  bool Updating() const { return updates_ > 0; }

 private:
  std::vector<std::unique_ptr<TTreeNode>> roots_;
  TTreeNode* selected_ = nullptr;
  int updates_ = 0;
};

}  // namespace forms
