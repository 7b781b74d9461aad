/*
 * Deletes the objects a list holds when their slots go, whether through Delete, Clear or the
 * destructor, which calls Clear.
 */
#include "QorBase.h"

TQorList::~TQorList() { Clear(); }

TQorObject* TQorList::GetObjectA(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return static_cast<TQorObject*>(items_[static_cast<size_t>(i)]);
}

void TQorList::Delete(int i) {
  if (i >= 0 && i < Count()) delete items_[static_cast<size_t>(i)];
  vcl::TList::Delete(i);
}

void TQorList::Clear() {
  for (auto* obj : items_) delete obj;
  items_.clear();
}
