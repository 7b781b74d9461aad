#pragma once
// Starting another program and waiting for it (the intro film player).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The exit code a process reports while it still runs.
inline constexpr uint32_t kStillActive = 259;

// Starts program with the arguments (argument 0 included) in the given working folder,
// with this program's environment. Returns the process id, or 0 when it could not be
// started.
int64_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingFolder);

// The process's exit code, kStillActive while it runs. False when there is no such
// child of ours (never started, or already reaped by an earlier call).
bool GetProcessExitCode(int64_t process, uint32_t& exitCode);

// Ends a process we started and reaps it.
void TerminateProcess(int64_t process);

}  // namespace platform
