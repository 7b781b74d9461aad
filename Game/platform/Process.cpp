/*
 * Starts child programs and reports how they ended, with the process id as the handle. A child can
 * be reaped only once, so whichever of GetProcessExitCode and TerminateProcess does it records the
 * code in g_finished, which both consult under g_mutex before waiting.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/ProgramEnvironment.h"

namespace platform {
namespace {

// Exit codes of children already reaped, so that asking again answers the same.
std::mutex g_mutex;
std::map<int64_t, uint32_t> g_finished;

// A child ended by SIGTERM (15) reports 143. Exit statuses stop at 255, so no result here can be
// mistaken for kStillActive, 259.
uint32_t ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<uint32_t>(WTERMSIG(status));
  return 1;
}

}  // namespace

int64_t StartProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingFolder) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // Programs expect an argument 0, so an empty list gets the program's path.
  if (argv.empty()) argv.push_back(const_cast<char*>(program.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change happens in the child; this process keeps its own.
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  // Given the environment the game was started with, not what it set for its own libraries.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), StartingEnvironment());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 0;
  return pid;
}

bool GetProcessExitCode(int64_t process, uint32_t& exitCode) {
  if (process <= 0) return false;
  std::lock_guard lock(g_mutex);
  if (auto it = g_finished.find(process); it != g_finished.end()) {
    exitCode = it->second;
    return true;
  }
  int status = 0;
  const pid_t r = waitpid(static_cast<pid_t>(process), &status, WNOHANG);
  // Zero from a WNOHANG wait means the child exists but has not ended.
  if (r == 0) {
    exitCode = kStillActive;
    return true;
  }
  if (r != static_cast<pid_t>(process)) return false;
  exitCode = ExitCodeOf(status);
  g_finished[process] = exitCode;
  return true;
}

void TerminateProcess(int64_t process) {
  if (process <= 0) return;
  std::lock_guard lock(g_mutex);
  if (g_finished.count(process)) return;
  int status = 0;
  // An ended but unreaped child is collected here without a signal. Until it is reaped its id
  // cannot pass to another process, so the kill reaches the right one.
  if (waitpid(static_cast<pid_t>(process), &status, WNOHANG) == 0) {
    kill(static_cast<pid_t>(process), SIGTERM);
    waitpid(static_cast<pid_t>(process), &status, 0);
  }
  g_finished[process] = ExitCodeOf(status);
}

}  // namespace platform
