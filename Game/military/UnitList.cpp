#include "military/UnitList.h"

#include "military/Unit.h"

void UnitList::DeselectAll() {
  for (Node* n = head; n; n = n->next)
    if (!n->deleted && n->value) n->value->Deselect();
  RemoveAll();
}
