/*
 * Grows and searches an unbalanced tree in which each node owns heap copies of its key and text;
 * insertion and lookup must order names by the same CompareNoCase.
 */
#include "core/KeywordTree.h"

#include <cstring>

#include "core/Log.h"
#include "core/TextHelpers.h"

namespace {
char* HeapCopy(const char* s) {
  size_t n = std::strlen(s);
  char* copy = new char[n + 1];
  std::memcpy(copy, s, n + 1);
  return copy;
}
}  // namespace

KeywordTree::~KeywordTree() {
  delete[] key;
  delete[] text;
  delete left;
  delete right;
}

void KeywordTree::Insert(const char* newKey, const char* newText, uint32_t newId) {
  KeywordTree* node = this;
  for (;;) {
    if (!node->key) {
      node->id = newId;
      node->key = HeapCopy(newKey);
      node->text = HeapCopy(newText);
      return;
    }
    int d = CompareNoCase(newKey, node->key);
    // If the report returns, the duplicate goes into the left subtree, where lookups miss it
    // because they stop at the first match.
    if (d == 0) ReportCriticalError(" Duplicate string in text database %s", newKey);
    // A reference to the child pointer, so the assignment below links the new node, which the next
    // pass fills.
    KeywordTree*& next = d > 0 ? node->right : node->left;
    if (!next) next = new KeywordTree;
    node = next;
  }
}

const KeywordTree* KeywordTree::FindNode(const char* wanted) const {
  const KeywordTree* node = this;
  // The key test keeps an empty root's null key out of the compare.
  while (node && node->key) {
    int d = CompareNoCase(wanted, node->key);
    if (d == 0) return node;
    node = d < 0 ? node->left : node->right;
  }
  return nullptr;
}

const char* KeywordTree::GetText(const char* wanted) const {
  if (const KeywordTree* node = FindNode(wanted)) return node->text;
  DebugTrace("Unable to find string for tag: %s\n", wanted);
  return "UNKNOWN STRING WANTED\n";
}

int32_t KeywordTree::GetId(const char* wanted) const {
  const KeywordTree* node = FindNode(wanted);
  // A stored id of 0xFFFFFFFF would also read as -1, like a miss.
  return node ? static_cast<int32_t>(node->id) : -1;
}
