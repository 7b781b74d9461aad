// Entry point of the game. Start-up grows here as the shell is built.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::printf("Qor2: the start-up sequence is not built yet.\n");
  return 0;
}
