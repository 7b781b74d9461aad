#include "engine/PriorityList.h"

#include "engine/TextRecord.h"
#include "engine/UIElement.h"

PriorityList* AnimationList = nullptr;

PriorityList::~PriorityList() { FreeRecords(); }

void PriorityList::FreeRecords() {
  for (Node* n = head; n; n = n->next)
    if (!n->deleted) delete n->value;
  RemoveAll();
}

void PriorityList::Insert(UIElement* object, int32_t priority, uint32_t extra) {
  auto* record = new PriorityRecord{object, extra, priority};
  for (Node* n = head; n; n = n->next) {
    if (n->value->priority >= priority) {
      InsertBefore(record, n);
      return;
    }
  }
  AddTail(record);
}

bool PriorityList::Remove(UIElement* object, uint32_t extra) {
  for (Node* n = head; n; n = n->next) {
    PriorityRecord* record = n->value;
    if (record->value == object && record->extra == extra) {
      RemoveNode(n);
      delete record;
      return true;
    }
  }
  return false;
}

void PriorityList::RemoveValue(UIElement* object) {
  for (Node* n = head; n;) {
    Node* next = n->next;
    PriorityRecord* record = n->value;
    if (record->value == object) {
      RemoveNode(n);
      delete record;
    }
    n = next;
  }
}

int PriorityList::HandleEvent(CKQEvent* event) {
  for (Node* n = tail; n;) {
    Node* prev = n->prev;
    PriorityRecord* record = n->value;
    if (!n->deleted && record->extra == 0 && record->value->HandleEvent(event) == 1) {
      // Every record of the object goes with it, not only the one that took the event:
      // a record left behind would draw a deleted object on the next frame.
      UIElement* object = record->value;
      RemoveValue(object);
      delete object;
      return 3;
    }
    n = prev;
  }
  return 0;
}

int PriorityList::DrawAll() {
  // A node marked while the list is locked has already lost its record.
  // Each element lies over the ones before it: the map, the panels, the tooltip.
  for (Node* n = head; n; n = n->next)
    if (!n->deleted) {
      TextLayer layer;
      n->value->value->Draw(n->value->extra);
    }
  return 0;
}
