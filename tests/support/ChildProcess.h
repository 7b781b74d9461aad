// A program started by a test in a process of its own, its output to a file, headless: the
// environment is the test's less the names it replaces. Killed when the test leaves on any path.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qortest {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // args[0] is the program. set: NAME=value entries that replace any of the same name, beside the
  // dummy video and audio drivers; dropPrefix: entries starting with it are not passed on.
  // workDir: the child's working folder, none to keep the test's.
  ChildProcess(std::vector<std::string> args, const std::vector<std::string>& set, const std::string& dropPrefix,
               const std::filesystem::path& output, const std::filesystem::path& workDir = {}) {
    std::vector<std::string> replaced = set;
    replaced.push_back("SDL_VIDEODRIVER=dummy");
    replaced.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      bool keep = dropPrefix.empty() || entry.rfind(dropPrefix, 0) != 0;
      for (const std::string& r : replaced)
        if (entry.rfind(r.substr(0, r.find('=') + 1), 0) == 0) keep = false;
      if (keep) env.push_back(entry);
    }
    env.insert(env.end(), replaced.begin(), replaced.end());
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      if (workDir.empty() || chdir(workDir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (fd >= 0) close(fd);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const {
    if (pid_ > 0 && !status_) kill(pid_, signal);
  }
  // The exit code (128 + the signal for a killed one) once it ended by the deadline, else nothing.
  std::optional<int> WaitExit(Clock::time_point deadline) {
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  std::optional<int> WaitExit(std::chrono::milliseconds limit) { return WaitExit(Clock::now() + limit); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace qortest
