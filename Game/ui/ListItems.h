#pragma once
// A range over a list's values for range-for, head to tail. The list must not lose the
// node the walk stands on while it runs.
#include "core/List.h"

template <class T>
class ListItems {
 public:
  explicit ListItems(const List<T>& walked) : list(walked) {}
  class Walk {
   public:
    explicit Walk(ListNode<T>* at) : node(at) {}
    T& operator*() const { return node->value; }
    Walk& operator++() {
      node = node->next;
      return *this;
    }
    bool operator!=(const Walk& other) const { return node != other.node; }

   private:
    ListNode<T>* node;
  };
  Walk begin() const { return Walk(list.GetHead()); }
  Walk end() const { return Walk(nullptr); }

 private:
  const List<T>& list;
};

template <class T>
ListItems<T> Items(const List<T>& list) {
  return ListItems<T>(list);
}
