// Saved games written and read by the game's own writer and reader: writing next to one
// fwrite of the same bytes, reading next to the tokenizer alone over the same file, baselines
// in the same run, each side's figure the median of its rounds. Three games: the sample
// folder's 1936 save, the sample 1936 game saved after a game year of its clock, and a
// generated save of tens of MB (every country with a large preference block, every province
// with saved state, a long event history).
//
// The sample data folder is QOR_BENCH_DATA when set, else the build's own data folder; the
// saves are written into a private folder that links to it. QOR_SAVE_BENCH_NO_YEAR=1 leaves
// out the game a year on (its year of play takes minutes) while iterating.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "SampleGame.h"
#include "core/DataPath.h"
#include "core/ScriptBlockStream.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "country/Country.h"
#include "country/CountryRecordWriter.h"
#include "country/CountrySeams.h"
#include "country/CountryTag.h"
#include "engine/Palette.h"
#include "military/Unit.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "platform/ProcessMemory.h"
#include "scenario/SaveGameWriter.h"
#include "scenario/ScenarioReader.h"
#include "scripting/EventDatabase.h"
#include "world/Province.h"

namespace {

constexpr const char* kSourceName = "source.kqg";
constexpr const char* kSaveName = "bench.kqg";

void DeleteCountries() {
  // Units are not owned by their country yet.
  for (Country* c : CountryTable) {
    if (!c) continue;
    std::vector<Unit*> all;
    for (ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
      if (!n->deleted) all.push_back(n->value);
    c->units.RemoveAll();
    for (Unit* u : all) {
      u->PlaceIn(0);
      delete u;
    }
  }
  for (Country* c : CountryTable) delete c;
  ClearCountryTable();
  DeleteAllPalettes();
}

// The rest of a full country record: provinces, technologies, people, forces, orders,
// convoys, dates and spies. Run-time ids are 4712 with numbers from the country's index.
std::string CountryRecordText(int32_t index, const std::string& owned, uint32_t home) {
  std::string text;
  char buf[1400];
  const uint32_t base = static_cast<uint32_t>(index) * 100;
  text += "  ownedprovinces = {" + owned + " }\r\n  controlledprovinces = {" + owned + " }\r\n";
  text += "  nationalprovinces = {" + owned + " }\r\n  techapps = {";
  for (int n = 0; n < 60; ++n) text += ' ' + std::to_string(1000 + n * 7 + index % 5);
  text += " }\r\n  inventions = { 11 12 13 } blueprints = { 2001 2002 } deactivate = { 2003 }\r\n";
  snprintf(buf, sizeof buf, "  team_slots = { %u 0 0 0 0 } money = %d.5 oil = 120 manpower = 300 consumer = 0.3\r\n",
           90000 + index, index);
  text += buf;
  snprintf(buf, sizeof buf,
           "  tech_team = { id = { type = 10 id = %d } name = \"Team %d\" skill = 4 startyear = 1930 }\r\n",
           90000 + index, index);
  text += buf;
  for (int k = 0; k < 6; ++k) {
    snprintf(buf, sizeof buf, "  leader = { id = { type = 6 id = %u } name = \"Gen %d-%d\" skill = %d }\r\n",
             base + 50000 + k, index, k, k % 4);
    text += buf;
  }
  for (int k = 0; k < 4; ++k) {
    snprintf(buf, sizeof buf,
             "  landunit = { id = { type = 4712 id = %u } name = \"%d. Army %d\" location = %u\r\n"
             "    division = { id = { type = 4712 id = %u } name = \"%d. Div %d\" strength = 90 }\r\n"
             "    division = { id = { type = 4712 id = %u } name = \"%d. Div %db\" strength = 80 } }\r\n",
             base + 100000 + k * 3, k + 1, index, home, base + 100001 + k * 3, k + 1, index, base + 100002 + k * 3, k + 1,
             index);
    text += buf;
  }
  snprintf(buf, sizeof buf,
           "  landdivision = { id = { type = 4712 id = %u } name = \"Pool %d\" }\r\n"
           "  convoy = { id = { type = 4712 id = %u } transports = 5 escorts = 2 path = { %u %u %u } }\r\n"
           "  division_development = { id = { type = 4712 id = %u } name = \"New %d\" size = 3 done = 1 type = infantry }\r\n"
           "  province_development = { id = { type = 4712 id = %u } location = %u type = ic days = 200 }\r\n"
           "  convoy_development = { id = { type = 4712 id = %u } type = transports size = 4 }\r\n"
           "  diplomaticdates = { GER = { year = 1938 month = may } } wardates = { ENG = { year = 1937 } }\r\n"
           "  SpyInfo = { country = \"GER\" NumberOfSpies = 3 spyFriendly = yes date = { year = 1941 } }\r\n",
           base + 100020, index, base + 100021, home, home + 1, home + 2, base + 100022, index, base + 100023, home,
           base + 100024);
  text += buf;
  return text;
}

// The game's text before it went through the writer: every known tag once.
std::string GameText() {
  std::string text = "name = \"Bench\" header = { name = \"Bench\" saved = yes startdate = { year = 1939 month = may day = 4 } }\r\n";
  char buf[256];
  for (uint32_t id = 1; id < 2608; ++id) {
    std::snprintf(buf, sizeof buf,
                  "province = { id = %u nationalism = { year = 1938 month = june day = %u } points = %u oilpool = %u.25 "
                  "supplypool = %u.5 }\r\n",
                  id, id % 28, id % 7 + 1, id % 50, id % 90);
    text += buf;
  }
  // The provinces shared out among the countries, each owned once.
  std::vector<int32_t> countries;
  for (int32_t index = 1; index < kCountryCount; ++index) {
    const char* tag = CountryTagTable[index].tag;
    if (tag[0] && FindCountryByTag(tag) == static_cast<uint32_t>(index)) countries.push_back(index);
  }
  std::vector<std::string> owned(kCountryCount);
  std::vector<uint32_t> firstOwned(kCountryCount, 0);
  for (uint32_t id = 1; id < 2608; ++id) {
    const int32_t owner = countries[id % countries.size()];
    owned[owner] += ' ' + std::to_string(id);
    if (!firstOwned[owner]) firstOwned[owner] = id;
  }
  for (int32_t index : countries) {
    const char* tag = CountryTagTable[index].tag;
    text += "country = {\r\n  tag = ";
    text += tag;
    // The preferences' own flags: a large block of names and numbers.
    text += "\r\n  ai = {\r\n    flags = {\r\n";
    for (int pref = 0; pref < 90; ++pref)
      for (int a = 0; a < 40; ++a) {
        std::snprintf(buf, sizeof buf, "      pref%d_area%d = %d\r\n", pref, a, (index * 31 + pref * 7 + a * 13) % 2600);
        text += buf;
      }
    text += "    }\r\n  }\r\n  capital = ";
    text += std::to_string(index * 9 % 2600);
    text += " belligerence = 0.25 dissent = 1.5 war = { year = 1939 month = september day = 1 }\r\n";
    text += CountryRecordText(index, owned[index], firstOwned[index]);
    text += "}\r\n";
  }
  text += "history = {";
  for (int n = 0; n < 200000; ++n) {
    text += ' ';
    text += std::to_string(1000 + n % 9000);
  }
  text += " }\r\nsleepevent = { 7 8 9 }\r\n";
  return text;
}

struct Game {
  Game() {
    std::filesystem::create_directories(dir);
    platform::SetDataRoot(dir.string());
    platform::ClearPathCache();
    ModFolder[0] = ModPrefix[0] = '\0';
    platform::SetPromptHandler([](const std::string&, const std::string& text) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return platform::PromptAnswer::Ignore;
    });
    InstallCountrySeams();
    TheEventDatabase = &events;
    CreateProvinceArray();
    std::ofstream(dir / kSourceName, std::ios::binary) << GameText();
    platform::ClearPathCache();
    ok = Read(kSourceName) == 0 && SaveGameFile(kSaveName) == 0;
    if (ok) {
      std::ifstream in(dir / kSaveName, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      ok = !bytes.empty();
    }
    // The written game reads back and writes the same bytes again.
    if (ok && (Read(kSaveName) != 0 || SaveGameFile(kSaveName) != 0)) ok = false;
    if (ok) {
      std::ifstream in(dir / kSaveName, std::ios::binary);
      const std::string again((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (again != bytes) {
        std::fprintf(stderr, "the saved game did not read back to the same bytes\n");
        ok = false;
      }
    }
    // A copy of the written game, to compare writers: QOR_SAVE_BENCH_COPY=<file>.
    if (const char* copy = std::getenv("QOR_SAVE_BENCH_COPY"); ok && copy && *copy)
      std::ofstream(copy, std::ios::binary) << bytes;
  }
  ~Game() {
    DeleteCountries();
    DestroyProvinceArray();
    TheEventDatabase = nullptr;
    RemoveCountrySeams();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A fresh game read from the file.
  int32_t Read(const char* name) {
    DeleteCountries();
    events.GetHistory().RemoveAll();
    events.GetSleeping().RemoveAll();
    ScriptFile file(name, "r");
    ScenarioReader reader(&file);
    return ReadWholeScenarioFile(reader);
  }

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qor_save_bench." + std::to_string(getpid()));
  EventDatabase events;
  std::string bytes;
  bool ok = false;
};

Game& Shared() {
  static Game game;
  return game;
}

double Seconds(double t0) {
  return bench::ThreadSeconds() - t0;
}

// The baselines are the median of their runs, as the game's own figures are the median of
// theirs: one statistic on both sides, so a slow outlier weighs the same on either.
constexpr int kBaselineRuns = 9;

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
  return values[middle];
}

// The tokenizer over a file.
double TokenizeFileMBps(const char* name, size_t size) {
  std::vector<double> runs;
  for (int run = 0; run < kBaselineRuns; ++run) {
    const double t0 = bench::ThreadSeconds();
    ScriptFile f(name, "r");
    size_t tokens = 0;
    while (f.Next()) ++tokens;
    benchmark::DoNotOptimize(tokens);
    runs.push_back(static_cast<double>(size) / Seconds(t0) / 1e6);
  }
  return Median(std::move(runs));
}

// One fwrite of the bytes.
double FwriteBytesMBps(const std::string& path, const std::string& bytes) {
  std::vector<double> runs;
  for (int run = 0; run < kBaselineRuns; ++run) {
    const double t0 = bench::ThreadSeconds();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    if (written) runs.push_back(static_cast<double>(bytes.size()) / Seconds(t0) / 1e6);
  }
  return Median(std::move(runs));
}

// The baselines of the generated game, once.
double FwriteMBps() {
  static const double mbps = FwriteBytesMBps((Shared().dir / "plain.kqg").string(), Shared().bytes);
  return mbps;
}

double TokenizeMBps() {
  static const double mbps = TokenizeFileMBps(kSaveName, Shared().bytes.size());
  return mbps;
}

// The figure of the median round beside the baseline's median.
void ReportSample(benchmark::State& state, size_t size, const std::vector<double>& rounds, double baseline,
                  const char* baselineName) {
  const double mbps = static_cast<double>(size) / Median(rounds) / 1e6;
  state.counters["MB/s"] = mbps;
  state.counters[baselineName] = baseline;
  state.counters["ratio"] = mbps / baseline;
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}

void Report(benchmark::State& state, const std::vector<double>& rounds, double baseline,
            const char* baselineName) {
  const size_t size = Shared().bytes.size();
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  ReportSample(state, size, rounds, baseline, baselineName);
}

void BM_WriteSaveGame(benchmark::State& state) {
  Game& g = Shared();
  if (!g.ok) {
    state.SkipWithError("the generated game does not read or save");
    return;
  }
  std::vector<double> rounds;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    const int32_t r = SaveGameFile(kSaveName);
    rounds.push_back(Seconds(t0));
    if (r != 0) state.SkipWithError("the save failed");
  }
  Report(state, rounds, FwriteMBps(), "fwrite_MB/s");
}

void BM_ReadSaveGame(benchmark::State& state) {
  Game& g = Shared();
  if (!g.ok) {
    state.SkipWithError("the generated game does not read or save");
    return;
  }
  std::vector<double> rounds;
  for (auto _ : state) {
    // Only the reading counts; the countries of the last round go before it.
    DeleteCountries();
    g.events.GetHistory().RemoveAll();
    g.events.GetSleeping().RemoveAll();
    const double t0 = bench::ThreadSeconds();
    ScriptFile file(kSaveName, "r");
    ScenarioReader reader(&file);
    const int32_t r = ReadWholeScenarioFile(reader);
    rounds.push_back(Seconds(t0));
    if (r != 0) state.SkipWithError("the saved game does not read back");
  }
  Report(state, rounds, TokenizeMBps(), "tokenize_MB/s");
}

// The sample folder seen through links, with a save games folder of its own to write into.
struct SampleSaves {
  static constexpr const char* kSample = "scenarios\\save games\\1936 sample.kqg";
  static constexpr const char* kYear = "scenarios\\save games\\a year later.kqg";
  static constexpr const char* kOut = "scenarios\\save games\\bench out.kqg";
  static constexpr int kYearHours = 360 * 24;

  SampleSaves() {
    namespace fs = std::filesystem;
    const char* env = std::getenv("QOR_BENCH_DATA");
    const fs::path data = env && *env ? fs::path(env) : fs::path(QOR_DATA_DIR);
    std::error_code ec;
    if (!fs::exists(data / "scenarios" / "1936.kqg", ec)) return;
    fs::create_directories(root / "scenarios" / "save games");
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename() != "scenarios") fs::create_directory_symlink(e.path(), root / e.path().filename());
    for (const auto& e : fs::directory_iterator(data / "scenarios"))
      if (e.path().filename() != "save games") fs::create_symlink(e.path(), root / "scenarios" / e.path().filename());
    fs::copy_file(data / "scenarios" / "save games" / "1936 sample.kqg", HostPath(kSample));
    if (const char* noYear = std::getenv("QOR_SAVE_BENCH_NO_YEAR"); noYear && *noYear && *noYear != '0') {
      ok = true;
      yearLeftOut = true;
      return;
    }
    // The game as a player has it after a year: its clock run hour by hour, events and all.
    {
      bench::SampleGame game("scenarios\\1936.kqg", true, root.string());
      if (!game.loaded) return;
      for (int h = 0; h < kYearHours; ++h) game.Hour();
      if (!RecordsStreamAsTrees()) return;
      if (SaveGameFile(kYear) != 0) return;
    }
    ok = true;
  }
  ~SampleSaves() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The save streams each country's record: the text must be the record tree's, also for a
  // game a year on.
  bool RecordsStreamAsTrees() const {
    const auto written = [this](const char* name, auto write) {
      ScriptFileRef out;
      out.Open(name, "w");
      out->crlf = true;
      const bool done = write(out) == 0;
      out.Close();
      return done ? Bytes(name) : std::string();
    };
    for (Country* country : CountryTable) {
      if (!country) continue;
      ScriptBlockNode* tree = country->ToScriptNode();
      tree->AddRef();
      const std::string treeText = written("tree.txt", [tree](ScriptFileRef& out) { return tree->Write(out, 0); });
      tree->Release();
      const std::string streamText = written("stream.txt", [country](ScriptFileRef& out) {
        ScriptBlockStream block(out, 0);
        WriteCountryRecord(*country, block);
        return block.Close();
      });
      if (treeText.empty() || streamText != treeText) {
        std::fprintf(stderr, "%s: the streamed record differs from its tree's text\n", country->tag);
        return false;
      }
    }
    return true;
  }
  std::filesystem::path HostPath(const char* name) const {
    std::string rel = name;
    for (char& c : rel)
      if (c == '\\') c = '/';
    return root / rel;
  }
  std::string Bytes(const char* name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static const char* File(int64_t which) { return which == 0 ? kSample : kYear; }

  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("qor_sample_saves." + std::to_string(getpid()));
  bool ok = false;
  bool yearLeftOut = false;
};

SampleSaves& Samples() {
  static SampleSaves saves;
  return saves;
}


// Arg 0: the 1936 sample save; 1: the same game a year later. Each round reads the save into
// a fresh game; only the reader's own time counts.
void BM_ReadSampleSave(benchmark::State& state) {
  SampleSaves& saves = Samples();
  if (!saves.ok) {
    state.SkipWithError("the sample saves could not be made");
    return;
  }
  if (saves.yearLeftOut && state.range(0) == 1) {
    state.SkipWithError("the game a year on is left out (QOR_SAVE_BENCH_NO_YEAR)");
    return;
  }
  const char* name = SampleSaves::File(state.range(0));
  const size_t size = saves.Bytes(name).size();
  std::vector<double> rounds;
  for (auto _ : state) {
    bench::SampleGame game(name, true, saves.root.string());
    if (!game.loaded) state.SkipWithError("the saved game does not read");
    rounds.push_back(game.readSeconds);
    state.SetIterationTime(game.readSeconds);
  }
  platform::SetDataRoot(saves.root.string());
  platform::ClearPathCache();
  ReportSample(state, size, rounds, TokenizeFileMBps(name, size), "tokenize_MB/s");
}

// The game of each save, read once, written again and again.
void BM_WriteSampleSave(benchmark::State& state) {
  SampleSaves& saves = Samples();
  if (!saves.ok) {
    state.SkipWithError("the sample saves could not be made");
    return;
  }
  if (saves.yearLeftOut && state.range(0) == 1) {
    state.SkipWithError("the game a year on is left out (QOR_SAVE_BENCH_NO_YEAR)");
    return;
  }
  bench::SampleGame game(SampleSaves::File(state.range(0)), true, saves.root.string());
  if (!game.loaded) {
    state.SkipWithError("the saved game does not read");
    return;
  }
  std::vector<double> rounds;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    const int32_t r = SaveGameFile(SampleSaves::kOut);
    const double t = Seconds(t0);
    rounds.push_back(t);
    state.SetIterationTime(t);
    if (r != 0) state.SkipWithError("the save failed");
  }
  const std::string bytes = saves.Bytes(SampleSaves::kOut);
  // The save as written, to compare writers: QOR_SAVE_BENCH_KEEP=<folder> gets sample-<arg>.kqg.
  if (const char* keep = std::getenv("QOR_SAVE_BENCH_KEEP"); keep && *keep)
    std::ofstream(std::filesystem::path(keep) / ("sample-" + std::to_string(state.range(0)) + ".kqg"), std::ios::binary)
        << bytes;
  ReportSample(state, bytes.size(), rounds, FwriteBytesMBps(saves.HostPath("plain.kqg").string(), bytes),
               "fwrite_MB/s");
}

// Before the generated game: it stays in place until the program ends.
BENCHMARK(BM_WriteSampleSave)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSampleSave)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSaveGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSaveGame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The game's process takes its memory so from its first step: the saves are read and written
  // here as the game reads and writes them.
  platform::PrepareProcessMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
