// Two headless programs on 127.0.0.1: one hosts, one joins (the test-only QOR2_TEST_NET
// setting). The client logs the host's player data and chat line to its savedebug.txt, and
// ending the host posts "session removed" there, after which the client ends itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/DataFolder.h"
#include "support/TestDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef QOR2_EXE
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program run in its own data folder; killed when the test leaves on any path.
class Program {
 public:
  Program(const fs::path& dir, const std::string& netSetting) : dir_(dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      if (entry.rfind("QOR2_TEST_NET=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
          entry.rfind("SDL_AUDIODRIVER=", 0) != 0)
        env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("QOR2_PROMPT_ANSWER=ignore");
    env.push_back("QOR2_TEST_NET=" + netSetting);
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string exe = QOR2_EXE, arg = "WINDOWED";
    char* argv[] = {exe.data(), arg.data(), nullptr};
    const std::string out = (dir / "output.txt").string();
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      if (chdir(dir.c_str()) == 0) execve(argv[0], argv, envp.data());
      _exit(127);
    }
    if (fd >= 0) close(fd);
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0; }
  void Signal(int signal) const {
    if (pid_ > 0 && !status_) kill(pid_, signal);
  }
  // The exit code once it ended within the time, else nothing.
  std::optional<int> WaitExit(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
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
  std::string Log() const { return ReadFile(dir_ / "savedebug.txt"); }
  std::string Output() const { return ReadFile(dir_ / "output.txt"); }

  // Waits until the log matches; gives the match's first group.
  std::optional<std::string> WaitForLog(const std::regex& pattern, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    do {
      std::smatch m;
      const std::string log = Log();
      if (std::regex_search(log, m, pattern)) return m.size() > 1 ? m[1].str() : m[0].str();
      if (WaitExit(std::chrono::milliseconds(0))) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return std::nullopt;
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A start with the sanitizers on a busy machine reads the map for well over ten seconds.
constexpr std::chrono::seconds kStartLimit{90};
constexpr std::chrono::seconds kStepLimit{10};
#endif

TEST(NetTwoProcess, ClientSeesHostsPlayerDataAndChatThenSessionRemoved) {
#ifndef QOR2_EXE
  GTEST_SKIP() << "the program is not part of this build";
#else
  const fs::path hostDir = qortest::FreshDir(".host"), clientDir = qortest::FreshDir(".client");
  qortest::MakeDataFolder(hostDir);
  qortest::MakeDataFolder(clientDir);

  Program host(hostDir, "host:0");
  ASSERT_TRUE(host.Started());
  const auto port = host.WaitForLog(std::regex("Test network host on port ([0-9]+)"), kStartLimit);
  ASSERT_TRUE(port) << host.Log() << host.Output();
  ASSERT_NE(*port, "0");

  Program client(clientDir, "join:127.0.0.1:" + *port);
  ASSERT_TRUE(client.Started());
  EXPECT_TRUE(client.WaitForLog(std::regex("Test network player data: slot 0 name host\n"), kStartLimit))
      << client.Log() << client.Output();
  EXPECT_TRUE(client.WaitForLog(std::regex("Test network chat: hello from the host\n"), kStepLimit))
      << client.Log();

  // Ending the host closes its sockets: the client loses the session and ends itself.
  host.Signal(SIGTERM);
  if (!host.WaitExit(kStepLimit)) host.Signal(SIGKILL);
  const auto clientExit = client.WaitExit(kStepLimit);
  EXPECT_EQ(clientExit, std::optional<int>(0)) << client.Log() << client.Output();
  EXPECT_NE(client.Log().find("Test network: session removed\n"), std::string::npos) << client.Log();
#endif
}

}  // namespace
