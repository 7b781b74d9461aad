/*
 * Supplies the defaults a derived class inherits: events go unhandled, loading reads nothing, and
 * the name is copied.
 */
#include "core/NamedObject.h"

NamedObject::NamedObject(const char* name) { SetName(name); }

void NamedObject::SetName(const char* newName) { name = newName ? newName : ""; }

int NamedObject::HandleEvent(CKQEvent* /*event*/) { return 0; }

int NamedObject::Load(ScriptReader& /*reader*/) { return -2; }

const char* NamedObject::GetName() const { return name.c_str(); }
