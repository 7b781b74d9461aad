#pragma once
// A list of object pointers that owns its elements: it deletes them when it goes, and it
// offers an event to them from the last (topmost) to the first.
#include "core/List.h"
#include "core/NamedObject.h"

class CKQEvent;

template <class T = NamedObject>
class OwningList : public List<T*> {
  using Base = List<T*>;
  using Node = typename Base::Node;

 public:
  OwningList() = default;

  // Marked nodes are skipped: their elements were removed, and whoever removed them owns
  // or has already deleted them.
  ~OwningList() override {
    for (Node* n = this->head; n; n = n->next)
      if (n->value && !n->deleted) delete n->value;
  }

  // Deletes the object only when this list held it; an object held elsewhere stays alive.
  bool RemoveAndDelete(T* object) {
    if (!object) return false;
    for (Node* n = this->head; n; n = n->next) {
      if (n->deleted || !this->IsEqual(n->value, object)) continue;
      this->RemoveNode(n);
      delete object;
      return true;
    }
    return false;
  }

  // 1 from an element: it is removed and deleted. 2: it moves to the end (on top). Any
  // non-zero result ends the walk with 3; 0 when no element took the event.
  virtual int HandleEvent(CKQEvent* event) {
    for (Node* n = this->tail; n;) {
      Node* prev = n->prev;
      T* element = n->value;
      if (element && !n->deleted) {
        int result = element->HandleEvent(event);
        if (result == 1) {
          this->RemoveNode(n);
          delete element;
          return 3;
        }
        if (result == 2) {
          this->RemoveNode(n);
          this->AddTail(element);
          return 3;
        }
        if (result != 0) return 3;
      }
      n = prev;
    }
    return 0;
  }
};
