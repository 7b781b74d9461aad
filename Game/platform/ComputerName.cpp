/*
 * Copies the system's host name into the caller's buffer, cut to size - 1 bytes to leave room for
 * the terminator.
 */
#include "platform/ComputerName.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

bool GetComputerName(char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = '\0';
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return false;
  const size_t n = std::min(std::strlen(name), size - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
  return true;
}
