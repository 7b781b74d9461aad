#pragma once
// A binary min-heap of element pointers, kept as a complete tree in one array: position 1
// is the root, the children of k are 2k and 2k+1. The heap never owns its elements. Among equal keys the element that came first stays on
// top. TreeHeap holds the shape; Less orders two elements (strictly).
//
// A Less with a static KeyOf(const T*) gives each element a key that orders exactly as
// Less does (a plain `<`); the heap keeps it in the node, so sifting never reads the
// element. Such an element's key must not change while it is queued.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// The key a node carries: the element itself, ordered by Less ...
template <class T, class Less>
struct TreeHeapKey {
  using Type = T*;
  static Type Of(T* element) { return element; }
  static bool Below(Type a, Type b) { return Less()(a, b); }
  // Less may not order every pair (NaN): no step may be skipped.
  static constexpr bool kTotal = false;
};

// ... or the Less's own key, ordered by `<`.
template <class T, class Less>
  requires requires(const T* e) { Less::KeyOf(e); }
struct TreeHeapKey<T, Less> {
  using Type = decltype(Less::KeyOf(static_cast<const T*>(nullptr)));
  static Type Of(const T* element) { return Less::KeyOf(element); }
  static bool Below(Type a, Type b) { return a < b; }
  // Integer keys order every pair: a parent never lies below its own parent.
  static constexpr bool kTotal = std::is_integral_v<Type>;
};

// The slots' memory starts on a cache line: the two children of a node, which every step down
// compares, then share one line (a plain allocation may start mid-line and split every other pair).
template <class T>
struct LineAlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  LineAlignedAllocator() = default;
  template <class U>
  LineAlignedAllocator(const LineAlignedAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }
  template <class U>
  bool operator==(const LineAlignedAllocator<U>&) const {
    return true;
  }
};

template <class T, class Less>
class TreeHeap {
 public:
  using ForEachFunction = void (*)(T*);
  using Keys = TreeHeapKey<T, Less>;
  using Key = typename Keys::Type;

  TreeHeap() = default;
  TreeHeap(const TreeHeap&) = delete;
  TreeHeap& operator=(const TreeHeap&) = delete;

  virtual ~TreeHeap() = default;

  virtual T* Top() const { return count ? slots[1].value : nullptr; }
  // The key of the top element, as kept beside it; only while the heap is not empty.
  Key TopKey() const { return slots[1].key; }
  // The element at a position of the tree (1 is the top, 2 and 3 its children); null past the
  // last. Not virtual: for a look at the next elements without changing them.
  T* ElementAt(uint32_t position) const {
    return position >= 1 && position <= count ? slots[position].value : nullptr;
  }
  virtual uint32_t GetCount() const { return count; }
  virtual bool IsEmpty() const { return count == 0; }
  // Takes out the smallest element; none when empty. The last element moves down from the
  // root with the key its slot holds: the element itself is not read.
  virtual T* Pop() {
    if (count == 0) return nullptr;
    const Slot last = slots[count--];
    if (count == 0) return last.value;
    T* top = slots[1].value;
    SiftDown(last.value, last.key);
    return top;
  }
  virtual void RemoveAll() { count = 0; }
  // Pre-order: a node, its left subtree, then its right subtree.
  virtual void ForEach(ForEachFunction function) { Walk(1, function); }
  // The same walk with any callable, for visitors that carry state.
  template <class F>
  void Visit(F&& function) const {
    VisitBelow(1, function);
  }

  // Null elements are not stored.
  void Insert(T* element) {
    if (!element) return;
    ++count;
    if (slots.size() <= count) Grow();
    // Up the whole path from the new last position, a child exchanged with its parent where
    // strictly below it: every level is compared, so keys that do not compare (NaN) keep one path.
    // Keys that order every pair stop at the first parent not above it, as no exchange could
    // follow, and move the parents down into the hole instead.
    const Key key = Keys::Of(element);
    uint32_t at = count;
    if constexpr (Keys::kTotal) {
      for (; at > 1 && Keys::Below(key, slots[at / 2].key); at /= 2) slots[at] = slots[at / 2];
      slots[at] = {element, key};
    } else {
      slots[at] = {element, key};
      for (; at > 1; at /= 2)
        if (Keys::Below(slots[at].key, slots[at / 2].key)) std::swap(slots[at], slots[at / 2]);
    }
  }

  // Takes the element at the last position; the order is restored by ReplaceTop.
  T* RemoveLast() {
    if (count == 0) return nullptr;
    return slots[count--].value;
  }

  // Returns the old top and sifts the element down in its place. A null element changes
  // nothing; on an empty heap the element comes straight back.
  T* ReplaceTop(T* element) {
    if (!element) return nullptr;
    if (count == 0) return element;
    T* top = slots[1].value;
    SiftDown(element, Keys::Of(element));
    return top;
  }

 private:
  struct Slot {
    T* value;
    Key key;
  };

  // Of two children the right one is taken when strictly below the left, or when the left is
  // not below the element.
  void SiftDown(T* x, Key xKey) {
    uint32_t at = 1;
    if constexpr (Keys::kTotal) {
      // The same choices where every pair is ordered, made in two runs: the hole first goes down
      // to a leaf along the smaller children (right only when strictly below left), without
      // asking the element; then it climbs back while its parent is not below the element, each
      // such child returning to where it was. The element ends where the one-run rule puts it:
      // above the first child on the path not below it. The sinking element, the old last one,
      // mostly belongs near the leaves: the climb is short, and the way down compares one pair
      // a level instead of two, the child picked without a branch.
      Slot* const s = slots.data();
      const uint32_t n = count;
      uint32_t hole = 1;
      uint32_t child = 2;
      for (; child < n; child = 2 * hole) {
        // The hole's eight great-grandchildren fill two lines (the slots start on a line and
        // are a quarter of one): asked for two levels ahead, they have come when a step reads them.
        if (4 * child < n) __builtin_prefetch(s + 4 * child);
        if (4 * child + 4 < n) __builtin_prefetch(s + 4 * child + 4);
        child += Keys::Below(s[child + 1].key, s[child].key) ? 1u : 0u;
        s[hole] = s[child];
        hole = child;
      }
      if (child == n) {
        s[hole] = s[child];
        hole = child;
      }
      for (; hole > 1 && !Keys::Below(s[hole / 2].key, xKey); hole /= 2) s[hole] = s[hole / 2];
      s[hole] = {x, xKey};
      return;
    }
    for (;;) {
      const uint32_t l = 2 * at;
      if (l > count) break;
      uint32_t c = l;
      if (l + 1 > count) {
        if (!Keys::Below(slots[l].key, xKey)) break;
      } else if (Keys::Below(slots[l + 1].key, slots[l].key) || !Keys::Below(slots[l].key, xKey)) {
        // The right child, or none: spelled out so that keys that do not compare (NaN) keep one path.
        if (!Keys::Below(slots[l + 1].key, xKey)) break;
        c = l + 1;
      }
      slots[at] = slots[c];
      at = c;
    }
    slots[at] = {x, xKey};
  }

  // Out of the way of the insertion, which then needs fewer registers.
  // The slots double, so that the call comes once per doubling rather than for every new high.
  [[gnu::noinline]] void Grow() { slots.resize(std::max<size_t>(count + 1, 2 * slots.size())); }

  template <class F>
  void VisitBelow(uint32_t at, F& function) const {
    if (at > count) return;
    function(slots[at].value);
    VisitBelow(2 * at, function);
    VisitBelow(2 * at + 1, function);
  }

  void Walk(uint32_t at, ForEachFunction function) {
    if (at > count) return;
    function(slots[at].value);
    Walk(2 * at, function);
    Walk(2 * at + 1, function);
  }

  // Position 0 is unused, so that the children of k are 2k and 2k+1.
  std::vector<Slot, LineAlignedAllocator<Slot>> slots;
  uint32_t count = 0;
};

// The key of a float-keyed heap element: its `key` member.
template <class T>
struct FloatKeyLess {
  bool operator()(const T* a, const T* b) const { return a->key < b->key; }
};

// The float-keyed heap of the province-area search.
template <class T>
class FloatHeap : public TreeHeap<T, FloatKeyLess<T>> {};
