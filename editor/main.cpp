#include <cstdio>

int main() {
  std::fprintf(stderr, "qor2edit: the editor's forms are not built yet.\n");
  return 1;
}
