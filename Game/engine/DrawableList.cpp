#include "engine/DrawableList.h"

#include <optional>

#include "engine/TextRecord.h"

DrawableList::~DrawableList() {
  // An element may take itself out of the list while it is deleted (windows leave the
  // game screen's list in their destructors), so each node goes before its element.
  locked = 0;
  while (Node* n = head) {
    UIElement* element = n->value;
    RemoveNode(n);
    delete element;
  }
}

int DrawableList::HandleEvent(CKQEvent* event) {
  for (Node* n = tail; n;) {
    // The element may remove itself.
    Node* prev = n->prev;
    UIElement* element = n->value;
    const int r = element ? element->HandleEvent(event) : 0;
    if (r != 0) {
      if (r == kCloseMe) {
        RemoveAndDelete(element);
      } else if (r == kBringToTop) {
        Remove(element);
        AddTail(element);
      }
      return kConsumed;
    }
    n = prev;
  }
  return kNotHandled;
}

int DrawableList::Draw(uint32_t arg) {
  for (Node* n = head; n; n = n->next)
    if (n->value) {
      std::optional<TextLayer> layer;
      if (layered) layer.emplace();
      n->value->Draw(arg);
    }
  return 0;
}

int DrawableList::DrawAll(uint32_t arg) {
  for (Node* n = tail; n; n = n->prev)
    if (n->value) {
      std::optional<TextLayer> layer;
      if (layered) layer.emplace();
      n->value->Draw(arg);
    }
  return 0;
}

void DrawableList::RemoveAndDelete(UIElement* element) {
  Remove(element);
  delete element;
}
