#pragma once
// Whether an object is still the one registered under its id while work that may destroy it goes
// on. The object registry's stamp for the id's type stands while no entry of the type is made or
// taken out: an answer found under it stays right, so the table is asked again only once the
// stamp has moved.
#include <cstdint>

#include "core/Identity.h"

class RegistrationWatch {
 public:
  // Asked of the table at the first question.
  RegistrationWatch(const TypedId& id, const RegisteredObject* object) : RegistrationWatch(id, object, 0) {}
  // The object was found under its id while the type's stamp was `foundAt` (0: not known, the
  // table is asked at the first question).
  RegistrationWatch(const TypedId& id, const RegisteredObject* object, uint64_t foundAt)
      : id_(id), object_(object), stamp_(foundAt), registered_(object != nullptr) {}
  // The same, and each time the table finds the object, the stamp it was found under is kept in
  // `kept` (a field of the object itself, written only while it is known to exist): the next
  // watch passes it as `foundAt`.
  RegistrationWatch(const TypedId& id, const RegisteredObject* object, uint64_t foundAt, uint64_t* kept)
      : id_(id), object_(object), kept_(kept), stamp_(foundAt), registered_(object != nullptr) {}

  bool operator()() {
    const uint64_t stamp = ObjectRegistryTypeStamp(id_.type);
    if (stamp == 0 || stamp != stamp_) {
      stamp_ = stamp;
      registered_ = object_ && FindObject(id_) == object_;
      if (registered_ && kept_) *kept_ = stamp;
    }
    return registered_;
  }

 private:
  TypedId id_;
  const RegisteredObject* object_;
  uint64_t* kept_ = nullptr;
  uint64_t stamp_;
  bool registered_;
};
