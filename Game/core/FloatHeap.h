#pragma once
// A binary min-heap of element pointers, kept as a complete tree of separately allocated
// nodes that the element count addresses: position 1 is the root, the children of k are
// 2k and 2k+1, and the path to position p follows p's binary digits after the leading 1.
// The heap never owns its elements. Among equal keys the element that came first stays on
// top. TreeHeap holds the shape; Less orders two elements (strictly).
//
// A Less with a static KeyOf(const T*) gives each element a key that orders exactly as
// Less does (a plain `<`); the heap keeps it in the node, so sifting never reads the
// element. Such an element's key must not change while it is queued.
#include <cstdint>

// The key a node carries: the element itself, ordered by Less ...
template <class T, class Less>
struct TreeHeapKey {
  using Type = T*;
  static Type Of(T* element) { return element; }
  static bool Below(Type a, Type b) { return Less()(a, b); }
};

// ... or the Less's own key, ordered by `<`.
template <class T, class Less>
  requires requires(const T* e) { Less::KeyOf(e); }
struct TreeHeapKey<T, Less> {
  using Type = decltype(Less::KeyOf(static_cast<const T*>(nullptr)));
  static Type Of(const T* element) { return Less::KeyOf(element); }
  static bool Below(Type a, Type b) { return a < b; }
};

template <class T, class Less>
class TreeHeap {
 public:
  using ForEachFunction = void (*)(T*);
  using Keys = TreeHeapKey<T, Less>;
  using Key = typename Keys::Type;

  struct Node {
    T* value;
    Node* left;
    Node* right;
    Key key;
  };

  TreeHeap() = default;
  TreeHeap(const TreeHeap&) = delete;
  TreeHeap& operator=(const TreeHeap&) = delete;

  virtual ~TreeHeap() { RemoveAllNodes(); }

  virtual T* Top() const { return count ? root->value : nullptr; }
  virtual uint32_t GetCount() const { return count; }
  virtual bool IsEmpty() const { return count == 0; }
  // Takes out the smallest element; none when empty.
  virtual T* Pop() { return ReplaceTop(RemoveLast()); }
  virtual void RemoveAll() { RemoveAllNodes(); }
  // Pre-order: a node, its left subtree, then its right subtree.
  virtual void ForEach(ForEachFunction function) { Walk(root, function); }
  // The same walk with any callable, for visitors that carry state.
  template <class F>
  void Visit(F&& function) const {
    VisitBelow(root, function);
  }

  // Null elements are not stored.
  void Insert(T* element) {
    if (!element) return;
    if (count == 0) {
      count = 1;
      level = 1;
      root = new Node{element, nullptr, nullptr, Keys::Of(element)};
      return;
    }
    ++count;
    if (count >= 2 * level) level *= 2;
    InsertBelow(root, element, Keys::Of(element), level, level);
  }

  // Takes the node at the last position; the order is restored by ReplaceTop.
  T* RemoveLast() {
    if (count == 0) return nullptr;
    T* value;
    if (count == 1) {
      value = root->value;
      delete root;
      root = nullptr;
    } else {
      Node* node = root;
      uint32_t span = level, base = level;
      for (;;) {
        span /= 2;
        uint32_t mid = base + span;
        Node*& child = count < mid ? node->left : node->right;
        if (count >= mid) base = mid;
        if (span == 1) {
          value = child->value;
          delete child;
          child = nullptr;
          break;
        }
        node = child;
      }
    }
    --count;
    if (count < level) level /= 2;
    return value;
  }

  // Returns the old top and sifts the element down in its place. A null element changes
  // nothing; on an empty heap the element comes straight back.
  T* ReplaceTop(T* element) {
    if (!element) return nullptr;
    if (count == 0) return element;
    T* top = root->value;
    SiftDown(root, element, Keys::Of(element));
    return top;
  }

 private:
  // Descends along the path of position count; exchanges values on the way back up while
  // the child's key is strictly below its parent's.
  void InsertBelow(Node* node, T* element, Key key, uint32_t span, uint32_t base) {
    span /= 2;
    uint32_t mid = base + span;
    bool goLeft = count < mid;
    if (!goLeft) base = mid;
    Node*& child = goLeft ? node->left : node->right;
    if (span == 1)
      child = new Node{element, nullptr, nullptr, key};
    else
      InsertBelow(child, element, key, span, base);
    if (Keys::Below(child->key, node->key)) {
      T* v = child->value;
      child->value = node->value;
      node->value = v;
      const Key k = child->key;
      child->key = node->key;
      node->key = k;
    }
  }

  void SiftDown(Node* node, T* x, Key xKey) {
    for (;;) {
      Node* l = node->left;
      Node* r = node->right;
      if (!l && !r) break;
      Node* c;
      if (!l || !r) {
        c = l ? l : r;
        if (!Keys::Below(c->key, xKey)) break;
      } else if (!Keys::Below(r->key, l->key) && Keys::Below(l->key, xKey)) {
        c = l;
      } else {
        if (!Keys::Below(r->key, xKey)) break;
        c = r;
      }
      node->value = c->value;
      node->key = c->key;
      node = c;
    }
    node->value = x;
    node->key = xKey;
  }

  void RemoveAllNodes() {
    while (RemoveLast()) {
    }
  }

  template <class F>
  static void VisitBelow(Node* node, F& function) {
    if (!node) return;
    function(node->value);
    VisitBelow(node->left, function);
    VisitBelow(node->right, function);
  }

  static void Walk(Node* node, ForEachFunction function) {
    if (!node) return;
    function(node->value);
    Walk(node->left, function);
    Walk(node->right, function);
  }

  Node* root = nullptr;
  uint32_t count = 0;
  uint32_t level = 0;  // the largest power of two not above count
};

// The key of a float-keyed heap element: its `key` member.
template <class T>
struct FloatKeyLess {
  bool operator()(const T* a, const T* b) const { return a->key < b->key; }
};

// The float-keyed heap of the province-area search.
template <class T>
class FloatHeap : public TreeHeap<T, FloatKeyLess<T>> {};
