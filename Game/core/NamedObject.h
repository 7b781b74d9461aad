#pragma once
// The common first base of most classes: an owned name and the three operations the rest
// of the game calls without knowing the concrete class.
#include <string>

class CKQEvent;
class ScriptReader;

class NamedObject {
 public:
  NamedObject() = default;
  explicit NamedObject(const char* name);
  virtual ~NamedObject() = default;

  // 0: not handled.
  virtual int HandleEvent(CKQEvent* event);
  // -2: nothing readable; derived readers follow ScriptReader::ReadAssignment's results.
  virtual int Load(ScriptReader& reader);
  // Never null while the object lives.
  virtual const char* GetName() const;

  // A null name is taken as the empty one.
  void SetName(const char* newName);

 private:
  std::string name;
};
