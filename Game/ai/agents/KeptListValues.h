#pragma once
// A list's values in its order, kept while the list keeps its version (every add, mark and
// removal moves it): the walks repeated hour after hour read the copy, not the list's nodes,
// which lie apart. A list's version names one state of that very list, so a copy is never
// taken for another list made at the same address.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/List.h"

template <class T>
class KeptListValues {
 public:
  // The values not marked removed (and not null), as a snapshot of the list takes them.
  const std::vector<T>& Live(const List<T>& list) {
    if (liveVersion != list.GetVersion()) {
      live.clear();
      for (const ListNode<T>* n = list.GetHead(); n; n = n->next)
        if (!n->deleted && IsValue(n->value)) live.push_back(n->value);
      liveVersion = list.GetVersion();
    }
    return live;
  }

  // Whether the list is as the copy was last taken: then every value of the copy is on it.
  bool IsCopyOf(const List<T>& list) const { return liveVersion == list.GetVersion(); }

 private:
  static bool IsValue(const T& value) {
    if constexpr (std::is_pointer_v<T>)
      return value != nullptr;
    else
      return true;
  }

  uint64_t liveVersion = 0;  // a list's versions are never 0
  std::vector<T> live;
};
