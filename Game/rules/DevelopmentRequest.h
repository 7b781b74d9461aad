#pragma once
// A production order as its request carries it, whoever asks (the production screen, the
// province panel, the computer opponent): the new id travels, but nothing registers under it
// on this machine, so the executing event finds the id free.
#include <algorithm>
#include <cstring>
#include <string>

#include "rules/Development.h"

class DevelopmentRequest : public Development {
 public:
  explicit DevelopmentRequest(const TypedId& id) : Development(kNullId) { RegisteredObject::typedId = id; }
  ~DevelopmentRequest() override { RegisteredObject::typedId = kNullId; }
  DevelopmentRequest(const DevelopmentRequest&) = delete;
  DevelopmentRequest& operator=(const DevelopmentRequest&) = delete;
  // Cut to the record's field.
  void SetName(const std::string& text) {
    const size_t n = std::min(text.size(), sizeof name - 1);
    std::memcpy(name, text.data(), n);
    name[n] = '\0';
  }
};
