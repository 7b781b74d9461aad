#pragma once
// The three bases of the editor's data layer: a node or row object, a list that owns its
// objects, and the component base of every document and model.
#include <string>

#include "vcl/Classes.h"

class TQorObject : public vcl::TObject {
 public:
  ~TQorObject() override = default;
};

class TQorList : public vcl::TList {
 public:
  ~TQorList() override;
  int Add(TQorObject* obj) { return vcl::TList::Add(obj); }
  // The entry at i, or null outside the list.
  TQorObject* GetObjectA(int i) const;
  // Frees the entry at i and removes the slot; raises EListError outside the list.
  void Delete(int i);
  void Clear() override;
};

class TQorComponent : public vcl::TComponent {
 public:
  explicit TQorComponent(vcl::TComponent* owner) : vcl::TComponent(owner) {}
};

// Runs save with name standing in for fileName, which is put back however save ends.
template <class SaveFn>
int SaveUnderName(std::string& fileName, const std::string& name, SaveFn save) {
  const std::string old = fileName;
  fileName = name;
  try {
    const int result = save();
    fileName = old;
    return result;
  } catch (...) {
    fileName = old;
    throw;
  }
}
