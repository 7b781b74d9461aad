#pragma once
// Two machines of one game in one process. Each machine holds its own game state: countries
// and their controllers, the id registries, the provinces, Globals, the scheduler, the game
// timer, its network facts and its rule receivers. Use(i) makes one machine current; the
// state outside both comes back when the fixture ends. What the current machine sends goes,
// as the bytes of a network message, into the other machine's inbox; Deliver(i) decodes
// each message there, stamps it with the sender's player id (as the network session does)
// and runs it, judged by the table of who may send what as the game judges it.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Identity.h"
#include "core/OwningList.h"
#include "country/Country.h"
#include "data/Globals.h"
#include "data/ScenarioHeader.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/CKQEvent.h"
#include "events/EventRouting.h"
#include "events/GameTimer.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "platform/GameRandom.h"
#include "rules/GameReceiver.h"
#include "rules/RequestSenders.h"
#include "rules/SessionReceiver.h"
#include "world/Map.h"
#include "world/Province.h"

class TwoMachines {
 public:
  static constexpr int kHost = 0;
  static constexpr int kClient = 1;

  struct Machine {
    uint32_t playerId = 0;
    GameTimer timer;
    Scheduler scheduler;
    Globals globals;
    NetworkFacts net;
    GameReceiver receiver;
    // Held here while the machine is not current; the globals' values while it is.
    GameTimer* timerSlot = &timer;
    Scheduler* schedulerSlot = &scheduler;
    Globals* globalsSlot = &globals;
    GameReceiver* receiverSlot = &receiver;
    SessionReceiver* sessionSlot = nullptr;
    Province* provinces = nullptr;
    uint32_t provinceCount = 0;
    IdRegistryState ids;
    std::array<Country*, kCountryCount> countries{};
    std::array<uint32_t, kCountryCount> controllers{};
    std::vector<std::vector<uint8_t>> inbox;
    uint32_t randomState = 1;  // the game's generator while the machine is not current
    uint32_t authorityState = 1;  // the authority's own generator, likewise
    // The machine's own country list (not owning: the countries are the table's), scenario
    // header and rules switches.
    OwningList<Country>* countryList = nullptr;
    ScenarioHeader* header = nullptr;
    GameRuleSwitches rules{};
  };

  // Player ids 1 (the host) and 2; each machine gets its registries and provinceCount
  // province records.
  explicit TwoMachines(uint32_t provinceCount = 16) {
    outsideNetwork = TheSessionState.network;
    outsideJudge = SetReceivedEventJudge(AcceptReceivedEvent);
    SetNetworkLink(&link);
    link.owner = this;
    for (int i = 0; i < 2; ++i) {
      Machine& m = machine(i);
      m.playerId = static_cast<uint32_t>(i + 1);
      m.net = NetworkFacts{true, i == kHost, 2, 1, {}};
      Use(i);
      InitIdRegistries(kNullId, static_cast<uint32_t>(i));
      CreateProvinceArray(provinceCount);
      TheSessionReceiver = new SessionReceiver();
    }
    Use(kHost);
  }
  ~TwoMachines() {
    for (int i = 0; i < 2; ++i) {
      Use(i);
      TheScheduler->Clear();
      TheScheduler->SendOutgoing();
      for (auto& done : onRelease[i]) done();
      if (CountryList) {
        CountryList->RemoveAll();  // the table below deletes the countries
        delete CountryList;
        CountryList = nullptr;
      }
      delete TheSessionReceiver;
      TheSessionReceiver = nullptr;
      for (int32_t c = 0; c < kCountryCount; ++c) {
        delete CountryTable[c];
        CountryTable[c] = nullptr;
      }
      DestroyProvinceArray();
      DestroyIdRegistries();
    }
    Use(-1);
    SetNetworkLink(nullptr);
    SetReceivedEventJudge(outsideJudge);
    TheSessionState.network = outsideNetwork;
  }
  TwoMachines(const TwoMachines&) = delete;
  TwoMachines& operator=(const TwoMachines&) = delete;

  Machine& machine(int i) { return *machines[static_cast<size_t>(i)]; }
  int Current() const { return current; }

  // Makes machine i current (-1: neither, the state outside both).
  void Use(int i) {
    if (i == current) return;
    if (current >= 0) Exchange(machine(current), false);
    current = i;
    if (current >= 0) Exchange(machine(current), true);
  }

  // Run on the machine when the fixture ends, before its countries and provinces go (units
  // and other objects of its registries).
  void AtEnd(int i, std::function<void()> release) { onRelease[i].push_back(std::move(release)); }

  // A global the fixture does not know (an event database, a service of the test's) that each
  // machine holds its own value of: the values go in and out with their machine. Release what
  // they point at with AtEnd, while the machine is current.
  template <class T>
  void PerMachine(T*& global, T* hostValue, T* clientValue) {
    auto slots = std::make_shared<std::array<T*, 2>>(std::array<T*, 2>{hostValue, clientValue});
    if (current >= 0) std::swap(global, (*slots)[static_cast<size_t>(current)]);
    exchanges.push_back([&global, slots](int i) { std::swap(global, (*slots)[static_cast<size_t>(i)]); });
  }

  // Who leads which country, the same table on both machines.
  void SetLeader(uint32_t playerId, int32_t country) {
    for (int i = 0; i < 2; ++i) machine(i).net.leaders.push_back({playerId, country});
  }

  // Runs what is due on the current machine and sends what it produced.
  void Pump() {
    TheScheduler->RunAll();
    TheScheduler->SendOutgoing();
  }
  // Machine i takes its inbox, then pumps.
  void Deliver(int i) {
    Use(i);
    Machine& m = machine(i);
    std::vector<std::vector<uint8_t>> messages = std::move(m.inbox);
    m.inbox.clear();
    for (const auto& bytes : messages) {
      NetworkEvent received(bytes.data(), bytes.size());
      CKQEvent* event = DecodeNetworkEvent(received);
      if (!event) continue;
      event->fromPlayer = machine(1 - i).playerId;
      PostEvent(event);
    }
    Pump();
  }
  // Both machines until neither has anything left to say.
  void Settle() {
    for (int round = 0; round < 16; ++round) {
      const int start = current < 0 ? kHost : current;
      Use(start);
      Pump();
      Deliver(1 - start);
      Deliver(start);
      if (machine(0).inbox.empty() && machine(1).inbox.empty()) return;
    }
  }
  // Sets both machines' game date.
  void SetDate(const GameDate& date) {
    machine(0).timer.date = date;
    machine(1).timer.date = date;
  }

  // The usual start: both machines at the date, country a led by the host's player and b by
  // the client's, provinces 1..row placed 100 apart from west to east; `more` finishes each
  // machine's world while it is current. Ends with the host current.
  void StartTwoCountries(const GameDate& date, uint32_t a, uint32_t b, uint32_t row,
                         const std::function<void(int)>& more) {
    SetDate(date);
    SetLeader(1, static_cast<int32_t>(a));
    SetLeader(2, static_cast<int32_t>(b));
    for (int i = 0; i < 2; ++i) {
      Use(i);
      for (uint32_t c : {a, b}) CountryTable[c] = new Country(c);
      CountryControllerTable[a] = i == kHost ? 1 : 2;
      CountryControllerTable[b] = i == kHost ? 2 : 1;
      for (uint32_t id = 1; id <= row; ++id) {
        Province* p = GetProvince(id);
        p->army_point = {static_cast<int32_t>(100 * id), 100};
        p->city_point = p->army_point;
      }
      more(i);
    }
    Use(kHost);
  }
  // Both machines read the sample world of the data folder (the caller sets the data root;
  // the fixture needs kProvinceRecordCount provinces): the province table and graph and the
  // tuning values. The geography lists are the process's own and end up as the host's.
  bool LoadSampleWorld() {
    const int was = current;
    bool ok = true;
    for (int i : {kClient, kHost}) {
      Use(i);
      Map map;
      ok = map.ReloadProvinces() && ok;
      TheGlobals->ReadMiscFile();
    }
    Use(was);
    return ok;
  }
  // The state of machine i's game generator: a machine that never draws keeps its seed.
  uint32_t RandomState(int i) { return i == current ? platform::GameRandom().State() : machine(i).randomState; }
  // The same of its authority generator.
  uint32_t AuthorityState(int i) {
    return i == current ? platform::AuthorityRandom().State() : machine(i).authorityState;
  }

  // Makes two provinces of the current machine neighbours.
  static void Link(uint32_t a, uint32_t b) {
    GetProvince(a)->AddNeighbour({static_cast<int32_t>(b), 0, 0});
    GetProvince(b)->AddNeighbour({static_cast<int32_t>(a), 0, 0});
  }

  enum UnitKind { kArmy, kAirGroup, kFleet };
  // The same unit on both machines, under the next id, in the province, deleted when the
  // fixture ends: `divisions` divisions of the type, and `finish` for each machine's copy
  // before it is placed.
  TypedId AddUnit(uint32_t owner, uint32_t province, int kind, uint32_t divisions, int32_t divisionType,
                  const std::function<void(Unit&)>& finish = {}) {
    const TypedId id(4712, ++lastUnit);
    // The divisions too take the same ids on both machines.
    std::vector<TypedId> divisionIds;
    for (uint32_t d = 0; d < divisions; ++d) divisionIds.emplace_back(4712, ++lastUnit);
    const int was = current;
    for (int i = 0; i < 2; ++i) {
      Use(i);
      Country* country = CountryTable[owner];
      Unit* unit = kind == kArmy      ? static_cast<Unit*>(new LandUnit(id, country))
                   : kind == kAirGroup ? static_cast<Unit*>(new AirUnit(id, country))
                                       : static_cast<Unit*>(new NavalUnit(id, country));
      for (const TypedId& divisionId : divisionIds) {
        Division* division = kind == kAirGroup ? static_cast<Division*>(new AirWing(divisionId, country))
                             : kind == kFleet  ? static_cast<Division*>(new Ship(divisionId, country))
                                               : static_cast<Division*>(new ArmyDivision(divisionId, country));
        division->type = divisionType;
        division->unit = unit;
        unit->divisions.AddTail(division);
      }
      if (finish) finish(*unit);
      unit->PlaceIn(province);
      AtEnd(i, [id] { delete UnitOf(id); });
    }
    Use(was);
    return id;
  }
  // The army off the map and aboard the fleet, on both machines.
  void Board(const TypedId& army, const TypedId& fleet) {
    const int was = current;
    for (int i = 0; i < 2; ++i) {
      Use(i);
      Unit* carried = UnitOf(army);
      if (Province* p = carried->GetProvince()) p->RemoveUnit(carried);
      carried->location = 0;
      carried->aboard = &UnitOf(fleet)->AsNavalUnit()->carried;
      carried->aboard->AddTail(carried);
    }
    Use(was);
  }
  // The current machine's unit of the id.
  static Unit* UnitOf(const TypedId& id) { return dynamic_cast<Unit*>(FindObject(id)); }

  // ---- The clock on both machines: each machine's countries in its country list, and game
  // hours sent by the host as its game clock sends them.
  // The session's facts of a game that runs and has started: the countries take broadcasts
  // only then (install with ScopedValue on TheSessionState.game).
  static GameFacts* RunningGame() {
    static GameFacts facts;
    facts.running = facts.started = true;
    return &facts;
  }
  // The current machine's countries of the table, in index order, take the broadcasts.
  static void ListCountries() {
    if (!CountryList) CountryList = new OwningList<Country>;
    CountryList->RemoveAll();
    for (Country* c : CountryTable)
      if (c) CountryList->AddTail(c);
  }
  // The host sends one timer date of one hour at a time; both machines run each before the
  // next. after runs on each machine, current, once the hour has run there.
  void RunHours(int hours, const std::function<void(int, const GameDate&)>& after = {}) {
    for (int h = 0; h < hours; ++h) {
      Use(kHost);
      auto* date = new TimerHourEvent(CKQEVT_TIMER_DATE, kSessionReceiverId);
      date->Record().hours = 1;
      date->Record().randomValue = static_cast<uint32_t>(platform::AuthorityRand());
      PostEventNetLocal(date);
      Settle();
      if (after)
        for (int i : {kHost, kClient}) {
          Use(i);
          after(i, TheGameTimer->date);
        }
    }
    Use(kHost);
  }
  static std::vector<uint32_t> Path(const Unit* unit) {
    std::vector<uint32_t> out;
    for (auto* n = unit->movePath.GetHead(); n; n = n->next) out.push_back(n->value);
    return out;
  }

 private:
  class Wire : public NetworkLink {
   public:
    void SendEvent(NetworkEvent* event) override {
      if (!owner || owner->current < 0) return;
      const uint8_t* bytes = event->GetBuffer();
      owner->machine(1 - owner->current).inbox.emplace_back(bytes, bytes + event->GetLength());
    }
    void SendEventTo(NetworkEvent* event, uint32_t) override { SendEvent(event); }
    TwoMachines* owner = nullptr;
  };

  static NetworkFacts*& CurrentNet() {
    static NetworkFacts* facts = nullptr;
    return facts;
  }

  void Exchange(Machine& m, bool entering) {
    std::swap(TheGameTimer, m.timerSlot);
    std::swap(TheScheduler, m.schedulerSlot);
    std::swap(TheGlobals, m.globalsSlot);
    std::swap(TheGameReceiver, m.receiverSlot);
    std::swap(TheSessionReceiver, m.sessionSlot);
    std::swap(ProvinceArray, m.provinces);
    std::swap(ProvinceArraySize, m.provinceCount);
    ExchangeIdRegistries(m.ids);
    std::swap(CountryList, m.countryList);
    std::swap(TheScenarioHeader, m.header);
    std::swap(GameRules, m.rules);
    const uint32_t drawn = platform::GameRandom().State();
    platform::GameRandom().Seed(m.randomState);
    m.randomState = drawn;
    const uint32_t authorityDrawn = platform::AuthorityRandom().State();
    platform::AuthorityRandom().Seed(m.authorityState);
    m.authorityState = authorityDrawn;
    for (int32_t c = 0; c < kCountryCount; ++c) {
      std::swap(CountryTable[c], m.countries[static_cast<size_t>(c)]);
      std::swap(CountryControllerTable[c], m.controllers[static_cast<size_t>(c)]);
    }
    for (auto& exchange : exchanges) exchange(&m == machines[0].get() ? kHost : kClient);
    // The network facts: the machine's own while it is current.
    if (entering) {
      CurrentNet() = &m.net;
      TheSessionState.network = [] { return CurrentNet(); };
    } else {
      CurrentNet() = nullptr;
      TheSessionState.network = outsideNetwork;
    }
  }

  std::array<std::unique_ptr<Machine>, 2> machines{std::make_unique<Machine>(), std::make_unique<Machine>()};
  std::array<std::vector<std::function<void()>>, 2> onRelease;
  std::vector<std::function<void(int)>> exchanges;
  NetworkFacts* (*outsideNetwork)() = nullptr;
  ReceivedEventJudge outsideJudge = nullptr;
  Wire link;
  int current = -1;
  uint32_t lastUnit = 100;
};

// Two machines as two processes, for a whole game whose state the process holds once (areas,
// control areas, weather, the technologies, the rule servers' tables): two children forked from
// the test, the host and the client, each holding the whole process state as its own. Their
// network links meet over a socket pair, in the rounds TwoMachines::Settle uses; each child
// reports lines, which the test compares. The test's own state stays as it was. The children
// end with _exit: in `play` throw (or call Fail) rather than use the test macros.
class TwoProcesses {
 public:
  static constexpr int kHost = TwoMachines::kHost;
  static constexpr int kClient = TwoMachines::kClient;

  struct Outcome {
    std::array<std::vector<std::string>, 2> lines;
    std::array<std::string, 2> failure;  // empty for a machine that played to its end
  };

  // Runs `play` on both machines at once; a machine still playing at the deadline is killed.
  static Outcome Run(const std::function<void(TwoProcesses&)>& play, std::chrono::seconds limit) {
    Outcome outcome;
    int link[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, link) != 0) {
      outcome.failure = {"no socket pair", "no socket pair"};
      return outcome;
    }
    std::fflush(nullptr);
    std::array<pid_t, 2> child{-1, -1};
    std::array<std::FILE*, 2> reports{std::tmpfile(), std::tmpfile()};
    for (int i : {kHost, kClient}) {
      child[static_cast<size_t>(i)] = fork();
      if (child[static_cast<size_t>(i)] != 0) continue;
      close(link[1 - i]);
      std::FILE* report = reports[static_cast<size_t>(i)];
      int code = 0;
      try {
        TwoProcesses self(i, link[i]);
        play(self);
        for (const std::string& line : self.lines_) WriteLine(report, line);
      } catch (const std::exception& e) {
        WriteLine(report, std::string("!") + e.what());
        code = 1;
      }
      std::fflush(report);
      _exit(code);
    }
    close(link[0]);
    close(link[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int i : {kHost, kClient}) {
      const pid_t pid = child[static_cast<size_t>(i)];
      std::string& failure = outcome.failure[static_cast<size_t>(i)];
      int status = 0;
      if (pid < 0) {
        failure = "not forked";
        continue;
      }
      while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          failure = "killed at the deadline";
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      std::FILE* report = reports[static_cast<size_t>(i)];
      if (!report) continue;
      std::rewind(report);
      for (std::string line; ReadLine(report, line);) {
        if (!line.empty() && line[0] == '!')
          failure = line.substr(1);
        else
          outcome.lines[static_cast<size_t>(i)].push_back(line);
      }
      std::fclose(report);
      if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        failure = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "exit code " + std::to_string(WEXITSTATUS(status));
    }
    return outcome;
  }

  int Machine() const { return machine_; }
  bool IsHost() const { return machine_ == kHost; }
  // Player ids 1 (the host) and 2.
  uint32_t PlayerId() const { return static_cast<uint32_t>(machine_ + 1); }
  // The machine's network facts (a session of two players): add who leads which country.
  NetworkFacts& Net() { return net_; }
  // The machine's network facts and its link to the other machine as the session's: again
  // after installing the game's seams, which put the network session's in their place.
  void Connect() {
    SetReceivedEventJudge(AcceptReceivedEvent);
    Facts() = &net_;
    TheSessionState.network = [] { return Facts(); };
    SetNetworkLink(&wire_);
  }
  // A line for the test; the test gets each machine's lines in order.
  void Report(std::string line) { lines_.push_back(std::move(line)); }
  [[noreturn]] static void Fail(const std::string& why) { throw std::runtime_error(why); }

  // Runs what is due and sends it; the machines take turns, the host first, until a turn of
  // each has said nothing.
  void Settle() {
    for (int round = 0; round < 16; ++round) {
      bool quiet = true;
      for (int turn : {kHost, kClient}) {
        if (turn == machine_) {
          Pump();
          quiet = SendBatch() && quiet;
        } else {
          quiet = ReceiveBatch() && quiet;
        }
      }
      if (quiet) return;
    }
  }
  // The host sends one timer date of one hour at a time; both machines run each before the
  // next, then `after`.
  void RunHours(int hours, const std::function<void(const GameDate&)>& after = {}) {
    for (int h = 0; h < hours; ++h) {
      if (IsHost()) {
        auto* date = new TimerHourEvent(CKQEVT_TIMER_DATE, kSessionReceiverId);
        date->Record().hours = 1;
        date->Record().randomValue = static_cast<uint32_t>(platform::AuthorityRand());
        PostEventNetLocal(date);
      }
      Settle();
      if (after) after(TheGameTimer->date);
    }
  }

 private:
  class Wire : public NetworkLink {
   public:
    void SendEvent(NetworkEvent* event) override {
      const uint8_t* bytes = event->GetBuffer();
      outgoing.emplace_back(bytes, bytes + event->GetLength());
    }
    void SendEventTo(NetworkEvent* event, uint32_t) override { SendEvent(event); }
    std::vector<std::vector<uint8_t>> outgoing;
  };

  TwoProcesses(int machine, int fd) : machine_(machine), fd_(fd) {
    net_ = NetworkFacts{true, machine == kHost, 2, 1, {}, machine};
    Connect();
  }

  static NetworkFacts*& Facts() {
    static NetworkFacts* facts = nullptr;
    return facts;
  }

  void Pump() {
    TheScheduler->RunAll();
    TheScheduler->SendOutgoing();
  }
  // True when the batch was empty.
  bool SendBatch() {
    std::vector<std::vector<uint8_t>> batch = std::move(wire_.outgoing);
    wire_.outgoing.clear();
    WriteCount(static_cast<uint32_t>(batch.size()));
    for (const auto& bytes : batch) {
      WriteCount(static_cast<uint32_t>(bytes.size()));
      Write(bytes.data(), bytes.size());
    }
    return batch.empty();
  }
  bool ReceiveBatch() {
    const uint32_t count = ReadCount();
    for (uint32_t m = 0; m < count; ++m) {
      std::vector<uint8_t> bytes(ReadCount());
      Read(bytes.data(), bytes.size());
      NetworkEvent received(bytes.data(), bytes.size());
      CKQEvent* event = DecodeNetworkEvent(received);
      if (!event) continue;
      event->fromPlayer = static_cast<uint32_t>(2 - machine_);
      PostEvent(event);
    }
    return count == 0;
  }
  void Write(const void* data, size_t size) {
    for (auto* p = static_cast<const char*>(data); size > 0;) {
      const ssize_t n = write(fd_, p, size);
      if (n <= 0) Fail("the other machine is gone");
      p += n;
      size -= static_cast<size_t>(n);
    }
  }
  void Read(void* data, size_t size) {
    for (auto* p = static_cast<char*>(data); size > 0;) {
      const ssize_t n = read(fd_, p, size);
      if (n <= 0) Fail("the other machine is gone");
      p += n;
      size -= static_cast<size_t>(n);
    }
  }
  void WriteCount(uint32_t n) { Write(&n, sizeof n); }
  uint32_t ReadCount() {
    uint32_t n = 0;
    Read(&n, sizeof n);
    return n;
  }
  static void WriteLine(std::FILE* f, const std::string& line) {
    const auto n = static_cast<uint32_t>(line.size());
    std::fwrite(&n, sizeof n, 1, f);
    std::fwrite(line.data(), 1, line.size(), f);
  }
  static bool ReadLine(std::FILE* f, std::string& line) {
    uint32_t n = 0;
    if (std::fread(&n, sizeof n, 1, f) != 1) return false;
    line.resize(n);
    return std::fread(line.data(), 1, n, f) == n;
  }

  int machine_;
  int fd_;
  NetworkFacts net_;
  Wire wire_;
  std::vector<std::string> lines_;
};
