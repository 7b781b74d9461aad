// Two headless programs on 127.0.0.1: one hosts, one joins (the test-only QOR2_TEST_NET
// setting). The client logs the host's player data and chat line to its savedebug.txt, and
// ending the host posts "session removed" there, after which the client ends itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef QOR2_EXE
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program run in its own data folder; killed when the test leaves on any path.
class Program : public qortest::ChildProcess {
 public:
  Program(const fs::path& dir, const std::string& netSetting)
      : ChildProcess({QOR2_EXE, "WINDOWED"}, {"QOR2_PROMPT_ANSWER=ignore", "QOR2_TEST_NET=" + netSetting}, "",
                     dir / "output.txt", dir),
        dir_(dir) {}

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
