#include "core/NamedObject.h"

int NamedObject::HandleEvent(CKQEvent* /*event*/) { return 0; }

int NamedObject::Load(ScriptReader& /*reader*/) { return -2; }

const char* NamedObject::GetName() const { return name.c_str(); }
