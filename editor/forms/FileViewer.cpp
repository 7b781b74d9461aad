/*
 * Reads one script file into a document and shows it as a tree, as the rows of one object and as
 * the values of one list. Loading builds the tree, selecting a node fills the rows or values, and
 * selecting a row fills the edit fields. Edits go straight into the document, and saving hands
 * them on to the file. Tree nodes and rows hold bare pointers into the document, so they are
 * dropped before it is freed.
 */
#include "forms/FileViewer.h"

#include "forms/ListHelpers.h"

namespace forms {

TFileViewer::TFileViewer() = default;

TFileViewer::~TFileViewer() {
  // The nodes and items point into the document: they go first.
  tree.reset();
  lvObject.Clear();
}

void TFileViewer::SetRootFolder(const std::string& folder) {
  rootFolder_ = folder;
  // An empty folder is the working folder, not the file system's root.
  if (!rootFolder_.empty() && (rootFolder_.back() != '\\' && rootFolder_.back() != '/')) rootFolder_ += '\\';
}

void TFileViewer::ebFileNameChange(const std::string& text) {
  fileName = text;
  loadEnabled = !fileName.empty();
}

void TFileViewer::btnLoadClick() {
  // The destructor clears the flag on every way out, also when the reader throws; otherwise
  // tvContentsChange would go on ignoring selections after a failed load.
  struct Loading {
    bool& flag;
    explicit Loading(bool& f) : flag(f) { flag = true; }
    ~Loading() { flag = false; }
  } loading(loading_);
  selectedNode = nullptr;
  tree.reset();
  lvObject.Clear();
  shownObject_ = nullptr;
  document_.reset();
  // Stays false until the tree is complete, so a load that throws leaves no tree and a Save that
  // does nothing.
  saveEnabled = false;
  itemsShown = false;
  items.clear();
  value.clear();
  comment.clear();
  valueEnabled = commentEnabled = false;
  const std::string path = rootFolder_ + fileName;
  // The document is named by what follows the last separator of either kind: "tech\a.txt" gives
  // "a.txt".
  const size_t cut = path.find_last_of("\\/");
  document_ = std::make_unique<TTxtComponent>(nullptr, cut == std::string::npos ? path : path.substr(cut + 1));
  document_->Load(path);
  tree = std::make_unique<TTreeNode>();
  tree->Caption = document_->GetRoot()->GetString(0);
  tree->Data = document_->GetRoot();
  AddChildren(tree.get(), document_->GetRoot());
  tree->Expanded = true;
  saveEnabled = true;
}

// Recurses only into items that are objects; lists and plain values become leaves. Children keep
// the address of their parent, which stays valid because moving a unique_ptr into Children does
// not move the node itself.
void TFileViewer::AddChildren(TTreeNode* node, TTxtObject* object) {
  for (int i = 0; i < object->GetInt(0); ++i) {
    auto child = std::make_unique<TTreeNode>();
    child->Caption = object->GetItemKey(i);
    child->Data = object->GetItem(i);
    child->Parent = node;
    if (auto* sub = object->GetItemObject(i)) AddChildren(child.get(), sub);
    node->Children.push_back(std::move(child));
  }
}

void TFileViewer::btnSaveClick() {
  // The file keeps its own layout: only what was changed here is written into it.
  if (document_ && saveEnabled) document_->SaveChanges();
}

void TFileViewer::tvContentsChange(TTreeNode* node) {
  if (loading_) return;
  selectedNode = node;
  TTxtItem* item = node ? node->Data : nullptr;
  if (node) {
    comments.clear();
    if (item && item->Comments)
      for (int i = 0; i < item->Comments->Count(); ++i) comments.push_back(item->Comments->Get(i));
  }
  TTxtObject* object = dynamic_cast<TTxtObject*>(item);
  // An item that is not an object is shown among the rows of the object holding it. Moving between
  // such items of one object therefore finds the same shownObject_ and skips the refill.
  if (!object && node && node->Parent) object = dynamic_cast<TTxtObject*>(node->Parent->Data);
  if (object != shownObject_) {
    TLvUpdater lv(&lvObject, true, true, true);
    for (int i = 0; object && i < object->GetInt(0); ++i) {
      TTxtItem* it = object->GetItem(i);
      lv.Add(object->GetItemKey(i), it);
      switch (it ? it->GetType() : 3) {
        case 0: lv.AddColumn(static_cast<TTxtValue*>(it)->GetString(0)); break;
        case 1: lv.AddColumn("[List]"); break;
        case 2: lv.AddColumn("[Object]"); break;
        default: lv.AddColumn("[Unknown]"); break;
      }
    }
    shownObject_ = object;
  }
  if (auto* list = dynamic_cast<TTxtList*>(item)) {
    ShowItems(list);
    itemsShown = true;
  } else {
    itemsShown = false;
  }
}

void TFileViewer::ShowItems(const TTxtList* list) {
  // In file order, as the values stand in the file; the comma that separates the values of a
  // list in the game's files is not part of a value.
  items.clear();
  for (int i = 0; i < list->Values->Count(); ++i) {
    std::string v = list->Values->Get(i);
    // Takes off one comma at most: "a," becomes "a", while "a,," becomes "a,".
    if (!v.empty() && v.back() == ',') v.pop_back();
    items.push_back(v);
  }
}

void TFileViewer::lvObjectSelectItem(TListItem* listItem) {
  lvObject.Select(listItem);
  TTxtItem* item = listItem ? dynamic_cast<TTxtItem*>(listItem->Data) : nullptr;
  const int type = item ? item->GetType() : 3;
  if (type == 0) {
    value = static_cast<TTxtValue*>(item)->GetString(0);
    comment = item->LineComment;
    valueEnabled = commentEnabled = true;
  } else if (type == 2) {
    value.clear();
    comment = item->LineComment;
    valueEnabled = false;
    commentEnabled = true;
  } else {
    value.clear();
    comment.clear();
    valueEnabled = commentEnabled = false;
  }
}

void TFileViewer::ebValueChange(const std::string& text) {
  TListItem* row = lvObject.Selected();
  auto* v = row ? dynamic_cast<TTxtValue*>(row->Data) : nullptr;
  if (!v || !valueEnabled) return;
  value = text;
  v->SetString(0, text);
  // The list is not refilled after an edit, so the visible cell is set here as well.
  if (!row->SubItems.empty()) row->SubItems[0] = text;
}

void TFileViewer::ebItemValueChange(const std::string& text) {
  itemValue = text;
  itemAddEnabled = !itemValue.empty();
}

void TFileViewer::btnItemAddClick() {
  auto* list = selectedNode ? dynamic_cast<TTxtList*>(selectedNode->Data) : nullptr;
  if (!list) return;
  // Trims blanks and tabs at both ends, so "  abc " gives "abc"; text of blanks alone gives an
  // empty string and adds nothing.
  const size_t first = itemValue.find_first_not_of(" \t");
  const std::string v =
      first == std::string::npos ? std::string() : itemValue.substr(first, itemValue.find_last_not_of(" \t") - first + 1);
  if (v.empty()) return;
  list->AppendSeparated(v);
  ShowItems(list);
}

}  // namespace forms
