#include "core/NamedCounter.h"

#include <cstring>

namespace {

struct CutName {
  explicit CutName(const char* name) { CopyString(name ? name : "", text); }
  char text[sizeof NamedCounter::name];
};

}  // namespace

NamedCounter* NamedCounterDictionary::CreateValue(const char* name, int32_t value) {
  if (!name || !*name) {
    unnamed.value = static_cast<int16_t>(value);
    return &unnamed;
  }
  auto* record = new NamedCounter{};
  CopyString(name ? name : "", record->name);
  record->value = static_cast<int16_t>(value);
  Insert(record->name, record);
  return record;
}

NamedCounter* NamedCounterDictionary::FindOrCreate(const char* name, int32_t initial, bool* created) {
  CutName key(name);
  NamedCounter* record = key.text[0] ? Find(key.text) : &unnamed;
  *created = record == nullptr;
  return record ? record : CreateValue(key.text, initial);
}

void NamedCounterDictionary::SetValue(const char* name, int32_t value) {
  bool created;
  FindOrCreate(name, value, &created)->value = static_cast<int16_t>(value);
}

void NamedCounterDictionary::AddValue(const char* name, int32_t delta) {
  bool created;
  NamedCounter* record = FindOrCreate(name, delta, &created);
  if (!created) record->value = static_cast<int16_t>(record->value + delta);
}

void NamedCounterDictionary::ResetValue(const char* name) { SetValue(name, 0); }

bool NamedCounterDictionary::IsSet(const char* name) {
  bool created;
  return FindOrCreate(name, 0, &created)->value > 0;
}

bool NamedCounterDictionary::IsAtLeast(const char* name, int32_t v) {
  bool created;
  NamedCounter* record = FindOrCreate(name, 0, &created);
  return !created && record->value >= v;
}

bool NamedCounterDictionary::Contains(const char* name) const {
  CutName key(name);
  return Find(key.text) != nullptr;
}
