#pragma once
// Screen objects kept in ascending order of priority: drawn lowest first (so the highest
// ends up on top) and offered events highest first. The list owns its records, not the
// objects, except for an object that asks to be deleted from HandleEvent.
#include <cstdint>

#include "core/List.h"

class CKQEvent;
class UIElement;

struct PriorityRecord {
  UIElement* value;
  uint32_t extra;    // passed to Draw; only records with 0 receive events
  int32_t priority;  // signed order key
};

class PriorityList : public List<PriorityRecord*> {
 public:
  PriorityList() = default;
  ~PriorityList() override;

  // Before the first record of greater or equal priority: among equal priorities the
  // latest comes first.
  void Insert(UIElement* object, int32_t priority, uint32_t extra);
  // The first record of this object and extra; the object is not deleted.
  bool Remove(UIElement* object, uint32_t extra);
  // Every record of this object; the object is not deleted.
  void RemoveValue(UIElement* object);

  // From the highest priority down; an object answering 1 is taken out and deleted, and
  // the walk ends with 3. 0 otherwise.
  virtual int HandleEvent(CKQEvent* event);
  // From the lowest priority up. Returns 0.
  virtual int DrawAll();

  using List<PriorityRecord*>::Remove;

 private:
  void FreeRecords();
};

// The one priority list of the program: the animated screen objects drawn every frame.
// Made at start-up, none before.
extern PriorityList* AnimationList;
