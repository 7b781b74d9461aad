#pragma once
// The environment the program sets for itself, once, while it has one thread (what the libraries
// read when they start, such as SDL's video), and the environment it was started with, which the
// programs it starts are given.

namespace platform {

// Sets the variable for the rest of the program's run. Only while the program has one thread: no
// other may read the environment meanwhile.
void SetProgramVariable(const char* name, const char* value);

// The environment as the program was started, for the programs it starts: what the program set
// for itself is not theirs.
char* const* StartingEnvironment();

}  // namespace platform
