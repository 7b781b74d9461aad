#pragma once
// The game's intrusive doubly linked list. Its operations are virtual in a fixed order so
// derived lists can change how elements compare and add operations of their own. While a
// list is locked, removal only marks a node; Unlock purges the marked nodes. This lets code
// walk a list and call into game logic that may remove elements without breaking the walk.
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "core/GameDate.h"
#include "core/NodePool.h"
#include "core/TypedId.h"

// Each list's first version: a serial of its own in the high half, its changes counted in the
// low half. A version thus names one state of one list, so an index kept by a list's address
// never takes a new list made at the same address for the old one.
inline uint64_t NewListVersion() {
  static std::atomic<uint32_t> serials{0};
  return static_cast<uint64_t>(serials.fetch_add(1, std::memory_order_relaxed) + 1) << 32;
}

// A date followed by an id (12 bytes); the date's pad byte is not compared.
#pragma pack(push, 1)
struct DatedId {
  GameDate date;
  TypedId id;
  bool operator==(const DatedId& o) const { return date == o.date && id == o.id; }
};
#pragma pack(pop)
static_assert(sizeof(DatedId) == 12);
static_assert(offsetof(DatedId, id) == 6);

// Two 32-bit values; ForEach hands them over as two arguments.
struct ListPair {
  uint32_t first = 0;
  uint32_t second = 0;
  bool operator==(const ListPair& o) const = default;
};

// How two elements compare unless a derived list overrides IsEqual.
template <class T>
struct ListEqual {
  static bool IsEqual(const T& a, const T& b) { return a == b; }
};

// The function ForEach calls for each element.
template <class T>
struct ListForEach {
  using Function = void (*)(T);
  static void Call(Function f, const T& v) { f(v); }
};
template <>
struct ListForEach<ListPair> {
  using Function = void (*)(uint32_t, uint32_t);
  static void Call(Function f, const ListPair& v) { f(v.first, v.second); }
};

template <class T>
struct ListNode {
  T value;
  ListNode* prev = nullptr;
  ListNode* next = nullptr;
  uint8_t deleted = 0;  // removed while the list was locked; only the purge reads it

  // Lists make and free their nodes one at a time, often millions together: from the pool.
  static void* operator new(size_t size) {
    if constexpr (alignof(T) <= NodePool::kGrain) return PoolAllocate(size);
    return ::operator new(size);
  }
  static void operator delete(void* p, [[maybe_unused]] size_t size) {
    if constexpr (alignof(T) <= NodePool::kGrain) return PoolFree(p, size);
    ::operator delete(p);
  }
};

// A plain position in a list; it does not keep its node alive.
template <class T>
class ListIterator {
 public:
  ListIterator() = default;
  ListIterator(ListNode<T>* n) : node(n) {}

  // Post-increment: an iterator at the current node; this one moves on.
  ListIterator Next() {
    ListIterator was = *this;
    node = node->next;
    return was;
  }
  ListIterator Prev() {
    ListIterator was = *this;
    node = node->prev;
    return was;
  }
  bool IsValid() const { return node != nullptr; }
  bool operator==(const ListNode<T>* other) const { return node == other; }
  bool operator==(const ListIterator& other) const = default;

  T& Get() const { return node->value; }
  T& GetValue() const { return node->value; }
  const TypedId& GetId(TypedId& out) const requires std::same_as<T, TypedId> {
    out = node->value;
    return out;
  }

  ListNode<T>* GetNode() const { return node; }

 private:
  ListNode<T>* node = nullptr;
};

template <class T>
class List {
 public:
  using Node = ListNode<T>;
  using Iterator = ListIterator<T>;
  using ForEachFunction = typename ListForEach<T>::Function;

  List() = default;
  List(const List&) = delete;
  List& operator=(const List&) = delete;

  // Frees every node, never the values; ignores the lock and the marks.
  virtual ~List() { FreeNodes(); }

  virtual uint32_t GetCount() const { return count; }
  // Moves on with every node added, marked or removed: an index built over the list is
  // current while the version is the one it was built at (never another list's).
  uint64_t GetVersion() const { return version; }
  virtual bool IsEmpty() const { return count == 0; }
  virtual bool IsEqual(const T& a, const T& b) const { return ListEqual<T>::IsEqual(a, b); }
  virtual void RemoveAll() { FreeNodes(); }
  virtual void Clear() { RemoveAll(); }

  // Removes the first node that matches (a marked node still matches).
  virtual bool Remove(const T& value) { return RemoveNode(Find(value).GetNode()); }

  // While locked the node is only marked; otherwise it is unlinked and freed.
  virtual bool RemoveNode(Node* node) {
    if (!node) return false;
    ++version;
    if (locked) {
      node->deleted = 1;
      return true;
    }
    if (node->prev)
      node->prev->next = node->next;
    else
      head = node->next;
    if (node->next)
      node->next->prev = node->prev;
    else
      tail = node->prev;
    delete node;
    --count;
    return true;
  }

  // Every node from head to tail, marked ones included; next is read before the call.
  virtual void ForEach(ForEachFunction function) {
    for (Node* n = head; n;) {
      Node* next = n->next;
      ListForEach<T>::Call(function, n->value);
      n = next;
    }
  }

  virtual bool Contains(const T& value) const {
    for (Node* n = head; n; n = n->next)
      if (IsEqual(n->value, value)) return true;
    return false;
  }

  virtual Iterator Find(const T& value) const { return FindFrom(Iterator(head), value); }

  // The start node itself is tested first.
  virtual Iterator FindFrom(Iterator start, const T& value) const {
    for (Node* n = start.GetNode(); n; n = n->next)
      if (IsEqual(n->value, value)) return Iterator(n);
    return Iterator();
  }

  void AddTail(const T& value) {
    Node* node = new Node{value, tail, nullptr, 0};
    ++version;
    if (tail)
      tail->next = node;
    else
      head = node;
    tail = node;
    ++count;
  }
  void AddTailId(const T& value) requires std::same_as<T, TypedId> { AddTail(value); }
  void RemoveAllIds() requires std::same_as<T, TypedId> { RemoveAll(); }

  void AddHead(const T& value) {
    Node* node = new Node{value, nullptr, head, 0};
    ++version;
    if (head)
      head->prev = node;
    else
      tail = node;
    head = node;
    ++count;
  }

  // The node must belong to this list; a null node only on an empty list.
  void InsertBefore(const T& value, Node* node) {
    if (node == head) return AddHead(value);
    Node* created = new Node{value, node->prev, node, 0};
    ++version;
    node->prev->next = created;
    node->prev = created;
    ++count;
  }
  void InsertAfter(const T& value, Node* node) {
    if (node == tail) return AddTail(value);
    Node* created = new Node{value, node, node->next, 0};
    ++version;
    node->next->prev = created;
    node->next = created;
    ++count;
  }

  // The index must be below GetCount().
  T GetAt(uint32_t index) const {
    Node* n = head;
    while (index--) n = n->next;
    return n->value;
  }

  // Every value of the other list, marked ones included.
  void AddAll(const List& other) {
    for (Node* n = other.head; n; n = n->next) AddTail(n->value);
  }

  Node* GetHead() const { return head; }
  Node* GetTail() const { return tail; }
  Iterator Begin() const { return Iterator(head); }
  bool IsLocked() const { return locked != 0; }

  void Lock() { locked = 1; }
  // Clears the flag, then frees the marked nodes in chain order.
  void Unlock() {
    locked = 0;
    for (Iterator it(head); it.IsValid();) {
      Node* node = it.Next().GetNode();
      if (node->deleted) RemoveNode(node);
    }
  }

 protected:
  Node* head = nullptr;
  Node* tail = nullptr;
  uint32_t count = 0;
  uint8_t locked = 0;
  uint64_t version = NewListVersion();

 private:
  void FreeNodes() {
    ++version;
    for (Node* n = head; n;) {
      Node* next = n->next;
      delete n;
      n = next;
    }
    head = tail = nullptr;
    count = 0;
  }
};
