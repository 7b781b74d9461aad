#pragma once
// Installs a service (one of the game's The* objects) for a scope and puts back what was
// there before when the scope ends, so no test leaves another's objects behind.
#include <type_traits>
#include <utility>

template <class T>
class ScopedService {
 public:
  // For a pointer service: TheX points at `value` until the scope ends.
  ScopedService(T*& slot, T* value) : pointerSlot_(&slot), oldPointer_(slot) { slot = value; }
  ~ScopedService() {
    if (pointerSlot_) *pointerSlot_ = oldPointer_;
  }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  T** pointerSlot_ = nullptr;
  T* oldPointer_ = nullptr;
};

// For a service held by value (TheInputState, TheVersionBlock, ...): the scope may change
// it freely; its old value comes back when the scope ends.
template <class T>
class ScopedValue {
 public:
  explicit ScopedValue(T& slot) : slot_(slot), old_(slot) {}
  ScopedValue(T& slot, T value) : slot_(slot), old_(slot) { slot_ = std::move(value); }
  ~ScopedValue() { slot_ = std::move(old_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& slot_;
  T old_;
};

// The slot alone names the service, so nullptr or a derived object may be installed.
template <class T>
ScopedService(T*&, std::type_identity_t<T>*) -> ScopedService<T>;
