#pragma once
// Libraries bound at run time by name from the system's library search path.
#include <string>

namespace platform {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary() { Close(); }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Loads the library; false (and nothing held) when it cannot be loaded.
  bool Open(const char* name);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // The address of an exported symbol, or null.
  void* Find(const char* symbol) const;
  // What the loader said about the last failure.
  static std::string LastError();

 private:
  void* handle_ = nullptr;
};

}  // namespace platform
