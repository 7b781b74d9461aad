#pragma once
// What happened to the elements of a list test, one line each, in order.
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

void Note(const char* what, const char* name, const std::string& more = "") {
  std::string line = what;
  line += ' ';
  line += name;
  line += more;
  g_log.push_back(line);
}

}  // namespace
