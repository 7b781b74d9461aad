/*
 * Wraps dlopen, dlsym and dlclose around one owned handle, where null means no library is held;
 * opening again first closes the one held before.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibrary::Open(const char* name) {
  Close();
  handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

void* SharedLibrary::Find(const char* symbol) const { return handle_ ? dlsym(handle_, symbol) : nullptr; }

std::string SharedLibrary::LastError() {
  const char* e = dlerror();
  return e ? e : "";
}

}  // namespace platform
