#pragma once
// Installs one folder's seams for a scope and removes them when it ends, for tests that
// need the real wiring of only that folder:
//   ScopedSeams seams(InstallUiSeams, RemoveUiSeams);
class ScopedSeams {
 public:
  ScopedSeams(void (*install)(), void (*remove)()) : remove_(remove) { install(); }
  ~ScopedSeams() { remove_(); }
  ScopedSeams(const ScopedSeams&) = delete;
  ScopedSeams& operator=(const ScopedSeams&) = delete;

 private:
  void (*remove_)();
};
