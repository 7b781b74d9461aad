#pragma once
// Event classes whose record ends in a counted array: the size grows with the count, and
// every read of the count or of an entry stays inside the payload block, however the count
// came to be (a received message may claim more entries than it carries).
#include <algorithm>
#include <cstring>

#include "events/PayloadEvent.h"

template <class P, size_t kCountOffset, size_t kArrayOffset, size_t kItemSize, size_t kSizeBase>
class CountedArrayEvent : public PayloadEvent<P> {
 public:
  using PayloadEvent<P>::PayloadEvent;

  static constexpr size_t kMaxItems = MaxCountedItems(kSizeBase, kItemSize);
  static constexpr size_t SizeFor(size_t n) { return kSizeBase + kItemSize * n; }

  // An empty array.
  CountedArrayEvent(uint16_t type, const TypedId& receiver) : CountedArrayEvent(type, receiver, size_t{0}) {}

  uint16_t GetSize() const override { return this->CountedSize(kCountOffset, kSizeBase, kItemSize); }

  // The count, cut to the entries the block really holds.
  uint16_t GetCount() const { return this->BoundedCount(kCountOffset, kArrayOffset, kItemSize); }

 protected:
  // Room for n entries (at most kMaxItems) and the count stored.
  CountedArrayEvent(uint16_t type, const TypedId& receiver, size_t n)
      : PayloadEvent<P>(type, receiver, PayloadBlockSize{SizeFor(std::min(n, kMaxItems))}) {
    const uint16_t count = static_cast<uint16_t>(std::min(n, kMaxItems));
    std::memcpy(Bytes() + kCountOffset, &count, sizeof count);
  }

  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this->payload); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this->payload); }

  // Copies entries into the array, as many as the stored count allows.
  void StoreItems(const void* items, size_t n) {
    n = std::min<size_t>(n, GetCount());
    if (n) std::memcpy(Bytes() + kArrayOffset, items, n * kItemSize);
  }

  // Entry i; zero past the bounded count.
  template <class T>
  T ItemAt(size_t i, size_t part = 0) const {
    T v{};
    if (i < GetCount()) std::memcpy(&v, Bytes() + kArrayOffset + i * kItemSize + part * sizeof(T), sizeof v);
    return v;
  }
};
