// Tokenizer and reader throughput on a large generated script file, each reported next
// to a plain byte scan of the same file measured in the same run.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/List.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "platform/PathResolver.h"

namespace {

constexpr const char* kFileName = "bench_script.txt";

// A saved-game-like text: nested blocks, keywords, names, numbers, dates, strings and
// comments, about 16 MB.
struct TempDir {
  // The process id in the name keeps two benches running at once out of each other's folder.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qor_script_bench." + std::to_string(getpid()));
  // The error_code overload reports a failed removal through ec instead of throwing out of a
  // destructor.
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The file is written once, on the first call; later calls only return its path. That first call
// also sets the data root, which has to happen before a ScriptFile is opened by its bare name. The
// static folder object removes everything at program exit.
const std::string& BenchFile() {
  static const TempDir tempDir;
  static const std::string path = [] {
    const auto& dir = tempDir.path;
    std::filesystem::create_directories(dir);
    platform::SetDataRoot(dir.string());
    std::ofstream out(dir / kFileName, std::ios::binary);
    // The size is checked before each unit, so the file ends with a whole unit, at or just past
    // 16,777,216 bytes.
    for (int unit = 0; out.tellp() < 16 * 1024 * 1024; ++unit) {
      // The remainders vary the values while keeping them in range: unit 2745 gets name number 29,
      // location 138, strength 4.5 and day 15.
      out << "# unit " << unit << "\r\n"
          << "landunit = {\r\n"
          << "    id = { type = 4712 id = " << unit << " }\r\n"
          << "    name = \"" << unit % 97 << ". Infanterie-Division\"\r\n"
          << "    location = " << unit % 2607 << " strength = " << (unit % 100) / 10.0 << "\r\n"
          << "    date = { year = 1936 month = march day = " << unit % 30 << " hour = 6 }\r\n"
          << "    division = { type = infantry strength = 100 organisation = 28.5000 experience = 0 }\r\n"
          << "    provinces = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } owner = GER moving = yes\r\n"
          << "}\r\n";
    }
    return (dir / kFileName).string();
  }();
  return path;
}

size_t FileSize() { return std::filesystem::file_size(BenchFile()); }

// The baseline: read the file in the tokenizer's chunk size and look at every byte.
size_t ByteScan() {
  FILE* f = std::fopen(BenchFile().c_str(), "rb");
  static char buffer[64 * 1024];
  size_t lines = 0, n;
  // The last chunk is usually short, so the inner loop stops at n and not at the buffer's size.
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    for (size_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
  std::fclose(f);
  return lines;
}

// Takes the fastest of five scans, the one least disturbed by other work, and keeps it for later
// calls. A megabyte here is 1,000,000 bytes.
double ByteScanMBps() {
  static const double mbps = [] {
    const size_t bytes = FileSize();
    double best = 0;
    for (int run = 0; run < 5; ++run) {
      double t0 = bench::ThreadSeconds();
      benchmark::DoNotOptimize(ByteScan());
      double s = bench::ThreadSeconds() - t0;
      best = std::max(best, bytes / s / 1e6);
    }
    return best;
  }();
  return mbps;
}

// The seconds and tokens are totals over all iterations, so the file size is multiplied by the
// iteration count to match. A ratio of 0.25 means a quarter of the plain scan's speed. The first
// call also runs the baseline scans, so call this after the timed loop.
void ReportAgainstBaseline(benchmark::State& state, double seconds, double tokens = 0) {
  if (tokens > 0) state.counters["tokens/s"] = tokens / seconds;
  const double bytes = static_cast<double>(FileSize()) * static_cast<double>(state.iterations());
  // The library divides these bytes by its own measured time, while the MB/s counter below uses
  // the seconds passed in.
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  const double mbps = bytes / seconds / 1e6;
  state.counters["MB/s"] = mbps;
  state.counters["scan_MB/s"] = ByteScanMBps();
  state.counters["ratio"] = mbps / ByteScanMBps();
}

void BM_ByteScan(benchmark::State& state) {
  // Called before the loop so that generating the file does not fall into the first iteration.
  BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(ByteScan());
  state.SetBytesProcessed(static_cast<int64_t>(FileSize()) * state.iterations());
}

void BM_Tokenize(benchmark::State& state) {
  BenchFile();
  double seconds = 0, allTokens = 0;
  for (auto _ : state) {
    double t0 = bench::ThreadSeconds();
    // Opened after t0, so opening the file is part of the measured time; closing it comes after
    // the sum is taken.
    ScriptFile f(kFileName, "r");
    size_t tokens = 0;
    while (f.Next()) ++tokens;
    benchmark::DoNotOptimize(tokens);
    seconds += bench::ThreadSeconds() - t0;
    allTokens += static_cast<double>(tokens);
  }
  ReportAgainstBaseline(state, seconds, allTokens);
}

// The reader's assignment loop over the same file, descending into every block.
void BM_TokenizeAndRead(benchmark::State& state) {
  BenchFile();
  double seconds = 0;
  for (auto _ : state) {
    double t0 = bench::ThreadSeconds();
    ScriptFile f(kFileName, "r");
    ScriptReader reader(&f);
    size_t assignments = 0;
    // Counts the open blocks, so that a 0 from the reader can be told apart as the end of a block
    // or the end of the loop.
    int depth = 0;
    for (;;) {
      int32_t r = reader.ReadAssignment();
      if (r == 1) {
        ++assignments;
        if (reader.value.id != TOK_OPEN_BRACE) continue;
        // A block that starts with a number, such as provinces, is read whole as a list and leaves
        // the depth alone. In "id = { type = 4712" the next token is a word, so the loop descends
        // instead.
        if (f.Peek().id == TOK_NUMBER) {
          List<int32_t> numbers;
          reader.ReadIntList(numbers);
        } else {
          ++depth;
        }
      } else if (r == 0 && depth > 0) {
        // Steps over the token that ended the block, so that the enclosing block's assignments can
        // go on.
        f.Next();
        --depth;
      } else {
        break;
      }
    }
    benchmark::DoNotOptimize(assignments);
    seconds += bench::ThreadSeconds() - t0;
  }
  // No token total is passed, so the tokens/s counter is left out.
  ReportAgainstBaseline(state, seconds);
}

BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TokenizeAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
