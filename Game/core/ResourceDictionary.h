#pragma once
// A string-keyed dictionary of value pointers: a ternary search tree whose character
// comparisons ignore ASCII letter case. In bulk mode insertions are only collected;
// Build sorts them and inserts them in a spread-out order, so the top of the tree stays
// balanced although the input files are sorted.
//
// A bulk load into an empty dictionary keeps its sorted keys and answers Find from them
// until something needs the nodes (GetRoot, ForEach, a direct Insert, another Build):
// the tree is then made exactly as Build would have made it. The texts' tree is tens of
// thousands of nodes that a plain lookup never needs.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/List.h"
#include "core/NodePool.h"
#include "core/StringBlocks.h"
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
    uint64_t head;  // the key's first eight bytes lowered, for sorting and finding
    const char* key;  // the dictionary's own copy
    T* value;
    uint32_t seq;  // the order of insertion, which decides between equal keys
    uint8_t inserted;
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
    if (!sorted.empty()) return FindSorted(key);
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
    const size_t n = pending.size();
    // Sorted as CompareNoCase orders the keys: compared lowered, byte by byte, equal keys in
    // the order they came, as a stable sort leaves them.
    const unsigned char* lower = LowerTable();
    std::sort(pending.begin(), pending.end(), [&](const PendingRecord& a, const PendingRecord& b) {
      const int d = CompareKeys(a, b, lower);
      return d != 0 ? d < 0 : a.seq < b.seq;
    });
    // A key collected twice keeps its last value, as a direct insertion would; the
    // values it replaces go to ReleaseDuplicate.
    for (size_t i = 0; i + 1 < n; ++i) {
      if (CompareKeys(pending[i], pending[i + 1], lower) == 0) {
        pending[i].inserted = 1;
        if (pending[i].value != pending[i + 1].value) ReleaseDuplicate(pending[i].value);
      }
    }
    if (!root && sorted.empty()) {
      // Into an empty dictionary: the tree can wait. The keys Build would insert stay in key
      // order; the places of the others are noted for the spread insertion.
      size_t kept = 0;
      for (size_t i = 0; i < n; ++i) {
        if (pending[i].inserted)
          droppedPlaces.push_back(static_cast<uint32_t>(i));
        else
          pending[kept++] = pending[i];
      }
      pending.resize(kept);
      sorted.swap(pending);
      sortedCount = static_cast<uint32_t>(n);
      count += static_cast<uint32_t>(kept);
      sortedKeys = std::move(keyBlocks);
      FreePending();
      return;
    }
    MakeTree();
    SpreadInsert(n, [&](size_t i) {
      PendingRecord& rec = pending[i];
      if (rec.inserted) return;
      InsertDirect(rec.key, rec.value);
      rec.inserted = 1;
    });
    FreePending();
  }

  virtual void Clear() {
    DeleteNodes(root);
    root = nullptr;
    FreeSorted();
    FreePending();
    count = 0;
  }

  virtual void ForEach(const std::function<void(T*)>& callback) const {
    // The visit follows the tree's order.
    const_cast<ResourceDictionary*>(this)->MakeTree();
    Visit(root, callback);
  }

  virtual void Insert(const char* key, T* value) {
    // A value without a key can never be found again: it goes where a replaced one goes.
    if (!key || !*key) {
      if (value) ReleaseDuplicate(value);
      return;
    }
    if (bulk) {
      const char* copy = CopyKey(key);
      pending.push_back({HeadOf(copy, LowerTable()), copy, value, static_cast<uint32_t>(pending.size()), 0});
    } else {
      MakeTree();
      InsertDirect(key, value);
    }
  }

  virtual void ClearAll() {
    DeleteNodesAndValues(root);
    root = nullptr;
    for (const PendingRecord& entry : sorted)
      if (entry.value) FreeValue(entry.value);
    FreeSorted();
    for (const PendingRecord& rec : pending)
      if (rec.value) FreeValue(rec.value);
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

  const Node* GetRoot() const {
    const_cast<ResourceDictionary*>(this)->MakeTree();
    return root;
  }
  uint32_t GetInsertionCount() const { return count; }
  bool IsBulk() const { return bulk != 0; }
  size_t GetPendingCount() const { return pending.size(); }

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

  // Room for this many more records of a bulk load, taken at once.
  void ReservePending(size_t more) { pending.reserve(pending.size() + more); }

  // Deletes the pending records with their key copies; the values stay.
  void FreePending() {
    std::vector<PendingRecord>().swap(pending);
    keyBlocks.Clear();
  }

  // The key copies of a bulk load sit packed in a few blocks, freed together.
  char* CopyKey(const char* key) { return keyBlocks.Copy(key, std::strlen(key)); }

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
  std::vector<PendingRecord> pending;

 private:
  static constexpr size_t kKeyBlockBytes = 16 * 1024;

  // The C library's lowering of every byte, looked up rather than called.
  static const unsigned char* LowerTable() {
    static const auto table = [] {
      std::array<unsigned char, 256> t{};
      for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<unsigned char>(std::tolower(c));
      return t;
    }();
    return table.data();
  }

  // The first eight lowered bytes, the first in the highest place, zeros after the end.
  static uint64_t HeadOf(const char* key, const unsigned char* lower) {
    uint64_t head = 0;
    for (int i = 0; i < 8 && key[i]; ++i)
      head |= static_cast<uint64_t>(lower[static_cast<unsigned char>(key[i])]) << (56 - 8 * i);
    return head;
  }

  static int CompareKeys(const PendingRecord& a, const PendingRecord& b, const unsigned char* lower) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    return (a.head & 0xFF) == 0 ? 0 : CompareTails(a.key, b.key, lower);
  }

  // Two keys of equal heads, both at least eight bytes long, compared lowered from the ninth.
  static int CompareTails(const char* a, const char* b, const unsigned char* lower) {
    for (size_t i = 8;; ++i) {
      const int ca = lower[static_cast<unsigned char>(a[i])];
      const int cb = lower[static_cast<unsigned char>(b[i])];
      if (ca != cb) return ca - cb;
      if (ca == 0) return 0;
    }
  }

  // The program keeps the C locale, where lowering folds only 'A' to 'Z', as the tree does:
  // keys equal lowered are the keys the tree takes for one.
  T* FindSorted(const char* key) const {
    const unsigned char* lower = LowerTable();
    const uint64_t head = HeadOf(key, lower);
    size_t low = 0, high = sorted.size();
    while (low < high) {
      const size_t mid = low + (high - low) / 2;
      const PendingRecord& entry = sorted[mid];
      int d;
      if (entry.head != head)
        d = entry.head < head ? -1 : 1;
      else
        d = (head & 0xFF) == 0 ? 0 : CompareTails(entry.key, key, lower);
      if (d < 0)
        low = mid + 1;
      else if (d > 0)
        high = mid;
      else
        return entry.value;
    }
    return nullptr;
  }

  // The spread insertion over positions 0..n-1 of the sorted keys; insert(i) inserts the
  // key at position i unless it is already in.
  template <typename Insert>
  static void SpreadInsert(size_t n, Insert&& insert) {
    size_t step = n + 1, start = n;
    for (;;) {
      step /= 2;
      start /= 2;
      if (step < 1) break;
      for (size_t i = start; i < n; i += step) insert(i);
      if (step > 2) ++step;
    }
    for (size_t i = 0; i < n; ++i) insert(i);
  }

  // Makes the nodes of the keys Build kept, in the order Build would have inserted them.
  void MakeTree() {
    if (sorted.empty()) return;
    std::vector<int32_t> at(sortedCount, -1);
    for (size_t place = 0, k = 0, d = 0; place < sortedCount; ++place) {
      if (d < droppedPlaces.size() && droppedPlaces[d] == place)
        ++d;
      else
        at[place] = static_cast<int32_t>(k++);
    }
    const uint32_t counted = count;  // counted when Build kept them
    SpreadInsert(sortedCount, [&](size_t i) {
      if (at[i] < 0) return;
      const PendingRecord& entry = sorted[static_cast<size_t>(at[i])];
      InsertDirect(entry.key, entry.value);
      at[i] = -1;
    });
    count = counted;
    FreeSorted();
  }

  void FreeSorted() {
    std::vector<PendingRecord>().swap(sorted);
    std::vector<uint32_t>().swap(droppedPlaces);
    sortedKeys.Clear();
    sortedCount = 0;
  }

  StringBlocks keyBlocks{kKeyBlockBytes};
  std::vector<PendingRecord> sorted;   // the keys Build kept, in key order
  std::vector<uint32_t> droppedPlaces;  // the places of the keys it dropped, ascending
  uint32_t sortedCount = 0;
  StringBlocks sortedKeys{kKeyBlockBytes};
};
