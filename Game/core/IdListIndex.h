#pragma once
// Whether a list of ids holds an id, in constant time: the index is built again from the list
// whenever the list's version has moved on since. It answers as the list's own Contains does
// (a node marked for removal still counts), for a list that is asked often and changes seldom.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/List.h"

class IdListIndex {
 public:
  bool Contains(const List<uint32_t>& list, uint32_t id) const {
    if (list_ != &list || version_ != list.GetVersion()) Build(list);
    if (id < small_.size()) return small_[id] != 0;
    return id >= kSmallLimit && std::binary_search(large_.begin(), large_.end(), id);
  }

 private:
  // Ids below this are flags; the rare larger ones are looked up in order.
  static constexpr uint32_t kSmallLimit = 1u << 16;

  void Build(const List<uint32_t>& list) const {
    small_.clear();
    large_.clear();
    for (const ListNode<uint32_t>* n = list.GetHead(); n; n = n->next) {
      const uint32_t id = n->value;
      if (id >= kSmallLimit) {
        large_.push_back(id);
        continue;
      }
      if (id >= small_.size()) small_.resize(id + 1, 0);
      small_[id] = 1;
    }
    std::sort(large_.begin(), large_.end());
    list_ = &list;
    version_ = list.GetVersion();
  }

  mutable const List<uint32_t>* list_ = nullptr;
  mutable uint64_t version_ = 0;
  mutable std::vector<uint8_t> small_;
  mutable std::vector<uint32_t> large_;
};
