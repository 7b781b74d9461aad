/*
 * Keeps a tree of nodes in memory, each owned by its parent's Children or by roots_ and linked
 * back through a bare Parent pointer. Add goes through Insert, which sets both links; Delete and
 * Clear free nodes and also drop a selection that would be left dangling. FindData rides on
 * ForEach, whose visitor ends the whole walk by returning false.
 */
#include "forms/TreeView.h"

namespace forms {

int TTreeNode::Index() const {
  // A top-level node gets -1 although roots_ holds it in order, because a node has no link back to
  // its view.
  if (!Parent) return -1;
  for (size_t i = 0; i < Parent->Children.size(); ++i)
    if (Parent->Children[i].get() == this) return static_cast<int>(i);
  return -1;
}

TTreeNode* TTreeView::Add(TTreeNode* parent, const std::string& text, TTxtItem* data, int image) {
  return Insert(parent, nullptr, text, data, image);
}

TTreeNode* TTreeView::Insert(TTreeNode* parent, const TTreeNode* sibling, const std::string& text,
                             TTxtItem* data, int image) {
  auto& list = parent ? parent->Children : roots_;
  auto node = std::make_unique<TTreeNode>();
  node->Caption = text;
  node->Data = data;
  node->ImageIndex = image;
  node->SelectedIndex = image;
  node->Parent = parent;
  TTreeNode* raw = node.get();
  // A sibling that is not in this list leaves at on end(), so the node is appended.
  auto at = list.end();
  for (auto it = list.begin(); sibling && it != list.end(); ++it)
    if (it->get() == sibling) {
      at = it;
      break;
    }
  list.insert(at, std::move(node));
  return raw;
}

namespace {
bool Contains(const TTreeNode* node, const TTreeNode* inner) {
  for (const TTreeNode* n = inner; n; n = n->Parent)
    if (n == node) return true;
  return false;
}
}  // namespace

void TTreeView::Delete(TTreeNode* node) {
  if (!node) return;
  // Must come before the erase: Contains climbs Parent pointers of nodes that the erase frees.
  if (Contains(node, selected_)) selected_ = nullptr;
  auto& list = node->Parent ? node->Parent->Children : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == node) {
      list.erase(it);
      return;
    }
}

void TTreeView::Clear() {
  selected_ = nullptr;
  roots_.clear();
}

void TTreeView::ForEach(const std::function<bool(TTreeNode*)>& visit) const {
  std::function<bool(const std::vector<std::unique_ptr<TTreeNode>>&)> walk =
      [&](const std::vector<std::unique_ptr<TTreeNode>>& nodes) {
        for (const auto& n : nodes)
          if (!visit(n.get()) || !walk(n->Children)) return false;
        return true;
      };
  walk(roots_);
}

TTreeNode* TTreeView::FindData(const TTxtItem* data) const {
  TTreeNode* found = nullptr;
  // A null would otherwise match the first node without data.
  if (!data) return nullptr;
  ForEach([&](TTreeNode* n) {
    if (n->Data == data) found = n;
    return found == nullptr;
  });
  return found;
}

}  // namespace forms
