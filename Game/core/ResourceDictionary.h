#pragma once
// A string-keyed dictionary of value pointers: a ternary search tree whose character
// comparisons ignore ASCII letter case. In bulk mode insertions are only collected;
// Build sorts them and inserts them in a spread-out order, so the top of the tree stays
// balanced although the input files are sorted.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "core/List.h"
#include "core/NodePool.h"
#include "core/TextHelpers.h"

template <typename T>
class ResourceDictionary {
 public:
  struct Node {
    T* value = nullptr;
    char split = 0;  // the character of the key that created the node, unconverted
    Node* lower = nullptr;
    Node* higher = nullptr;
    Node* equal = nullptr;

    // A node per key character, tens of thousands for the texts: from the pool.
    static void* operator new(size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, size_t size) { PoolFree(p, size); }
  };
  struct PendingRecord {
    T* value;
    char* key;  // the dictionary's own copy
    uint8_t inserted;

    static void* operator new(size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, size_t size) { PoolFree(p, size); }
  };

  ResourceDictionary() = default;
  virtual ~ResourceDictionary() {
    DestroyNodes(root);
    FreePending();
  }
  ResourceDictionary(const ResourceDictionary&) = delete;
  ResourceDictionary& operator=(const ResourceDictionary&) = delete;

  virtual T* Find(const char* key) const {
    if (!key || !*key) return nullptr;
    const Node* n = root;
    while (n) {
      int d = Fold(*key) - Fold(n->split);
      if (d < 0) {
        n = n->lower;
      } else if (d > 0) {
        n = n->higher;
      } else {
        if (key[1] == '\0') return n->value;
        ++key;
        n = n->equal;
      }
    }
    return nullptr;
  }

  virtual void BeginBulk() { bulk = 1; }

  virtual void Build() {
    bulk = 0;
    const size_t n = pending.GetCount();
    std::vector<PendingRecord*> order;
    order.reserve(n);
    for (auto* node = pending.GetHead(); node; node = node->next) order.push_back(node->value);
    // Sorted as CompareNoCase orders the keys: each key is lowered once, and the lowered
    // copies are compared byte by byte, which gives the same order and the same ties.
    std::vector<size_t> at(n);
    std::vector<unsigned char> lowered;
    {
      size_t total = 0;
      for (const PendingRecord* rec : order) total += std::strlen(rec->key) + 1;
      lowered.resize(total);
      size_t pos = 0;
      for (size_t i = 0; i < n; ++i) {
        at[i] = pos;
        for (const char* k = order[i]->key;; ++k) {
          lowered[pos++] = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(*k)));
          if (!*k) break;
        }
      }
    }
    std::vector<uint32_t> rank(n);
    for (size_t i = 0; i < n; ++i) rank[i] = static_cast<uint32_t>(i);
    const auto keyOf = [&](uint32_t i) { return reinterpret_cast<const char*>(lowered.data() + at[i]); };
    std::stable_sort(rank.begin(), rank.end(),
                     [&](uint32_t a, uint32_t b) { return std::strcmp(keyOf(a), keyOf(b)) < 0; });
    std::vector<PendingRecord*> byKey(n);
    for (size_t i = 0; i < n; ++i) byKey[i] = order[rank[i]];
    order.swap(byKey);
    // A key collected twice keeps its last value, as a direct insertion would; the
    // values it replaces go to ReleaseDuplicate.
    for (size_t i = 0; i + 1 < n; ++i) {
      if (std::strcmp(keyOf(rank[i]), keyOf(rank[i + 1])) == 0) {
        order[i]->inserted = 1;
        if (order[i]->value != order[i + 1]->value) ReleaseDuplicate(order[i]->value);
      }
    }
    size_t step = n + 1, start = n;
    for (;;) {
      step /= 2;
      start /= 2;
      if (step < 1) break;
      for (size_t i = start; i < n; i += step) {
        if (!order[i]->inserted) {
          InsertDirect(order[i]->key, order[i]->value);
          order[i]->inserted = 1;
        }
      }
      if (step > 2) ++step;
    }
    for (auto* rec : order)
      if (!rec->inserted) InsertDirect(rec->key, rec->value);
    FreePending();
  }

  virtual void Clear() {
    DeleteNodes(root);
    root = nullptr;
    FreePending();
    count = 0;
  }

  virtual void ForEach(const std::function<void(T*)>& callback) const { Visit(root, callback); }

  virtual void Insert(const char* key, T* value) {
    // A value without a key can never be found again: it goes where a replaced one goes.
    if (!key || !*key) {
      if (value) ReleaseDuplicate(value);
      return;
    }
    if (bulk) {
      size_t n = std::strlen(key);
      char* copy = new char[n + 1];
      std::memcpy(copy, key, n + 1);
      pending.AddTail(new PendingRecord{value, copy, 0});
    } else {
      InsertDirect(key, value);
    }
  }

  virtual void ClearAll() {
    DeleteNodesAndValues(root);
    root = nullptr;
    for (auto* node = pending.GetHead(); node; node = node->next)
      if (node->value->value) FreeValue(node->value->value);
    FreePending();
    count = 0;
  }

  virtual void DeleteNodes(Node* node) { DestroyNodes(node); }

  virtual void DeleteNodesAndValues(Node* node) {
    if (!node) return;
    DeleteNodesAndValues(node->equal);
    DeleteNodesAndValues(node->lower);
    DeleteNodesAndValues(node->higher);
    if (node->value) FreeValue(node->value);
    delete node;
  }

  virtual void FreeValue(T* value) { delete value; }

  const Node* GetRoot() const { return root; }
  uint32_t GetInsertionCount() const { return count; }
  bool IsBulk() const { return bulk != 0; }
  size_t GetPendingCount() const { return pending.GetCount(); }

 protected:
  // A value that Build drops because a later one of the same key replaced it. The
  // dictionary does not own its values in general: nothing by default.
  virtual void ReleaseDuplicate(T* /*value*/) {}

  static int Fold(char c) {
    int s = static_cast<signed char>(c);
    return (s >= 'A' && s <= 'Z') ? s + ('a' - 'A') : s;
  }

  void InsertDirect(const char* key, T* value) {
    Node** link = &root;
    for (;;) {
      if (!*link) {
        *link = new Node;
        (*link)->split = *key;
      }
      Node* n = *link;
      int d = Fold(*key) - Fold(n->split);
      if (d < 0) {
        link = &n->lower;
      } else if (d > 0) {
        link = &n->higher;
      } else if (key[1] == '\0') {
        // The later value wins, as in a bulk insert; the one it replaces is released.
        if (n->value && n->value != value) ReleaseDuplicate(n->value);
        n->value = value;
        ++count;
        return;
      } else {
        ++key;
        link = &n->equal;
      }
    }
  }

  // Deletes the pending records with their key copies; the values stay.
  void FreePending() {
    for (auto* node = pending.GetHead(); node; node = node->next) {
      delete[] node->value->key;
      delete node->value;
    }
    pending.RemoveAll();
  }

  static void DestroyNodes(Node* node) {
    if (!node) return;
    DestroyNodes(node->equal);
    DestroyNodes(node->lower);
    DestroyNodes(node->higher);
    delete node;
  }

  static void Visit(const Node* node, const std::function<void(T*)>& callback) {
    if (!node) return;
    Visit(node->lower, callback);
    if (node->value) callback(node->value);
    Visit(node->equal, callback);
    Visit(node->higher, callback);
  }

  Node* root = nullptr;
  uint8_t bulk = 0;
  uint32_t count = 0;
  List<PendingRecord*> pending;
};
