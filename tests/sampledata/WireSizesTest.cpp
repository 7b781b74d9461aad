// Every event type, its size on the wire against what builds it and what reads it. The
// catalogue gives the bytes a message of the type carries; the game's sources name the class
// each builder makes for a type; and in the sample 1936 game each type, as the network decoder
// rebuilds it, is handed to every kind of receiver the game has, noting each record a handler
// reads and each event that the handlers build in turn. A type whose builder makes another
// size, or whose reader reads past what the wire carries, is a row of the failure.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleFolderTest.h"
#include "SampleGameOnTwoProcesses.h"
#include "country/CountryTag.h"
#include "events/CKQEvent.h"
#include "events/EventCatalogue.h"
#include "events/EventRouting.h"
#include "events/NetworkEvent.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "military/Division.h"
#include "military/Unit.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

std::string Demangled(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- What the sources build: `new SomeEvent(CKQEVT_NAME` with the class's aliases resolved.

struct BuilderSite {
  std::string where;      // file under Game/
  std::string className;  // as written
  uint32_t type = 0;
};

std::vector<BuilderSite> ScanBuilders(const fs::path& game) {
  std::map<std::string, uint32_t> types;
  const std::regex constant(R"(inline constexpr uint16_t (\w+) = (\d+);)");
  const std::string names = ReadText(game / "events" / "EventTypes.h");
  for (std::sregex_iterator m(names.begin(), names.end(), constant), end; m != end; ++m)
    types[(*m)[1].str()] = static_cast<uint32_t>(std::stoul((*m)[2].str()));
  std::vector<BuilderSite> sites;
  const std::regex built(R"(new\s+(\w+)\s*\(\s*(CKQEVT_\w+))");
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = ReadText(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), built), end; m != end; ++m) {
      const auto type = types.find((*m)[2].str());
      if (type == types.end()) continue;
      sites.push_back({fs::relative(entry.path(), game).string(), (*m)[1].str(), type->second});
    }
  }
  return sites;
}

// `using Alias = Class;` of the game's headers.
std::map<std::string, std::string> ScanAliases(const fs::path& game) {
  std::map<std::string, std::string> aliases;
  const std::regex alias(R"(using\s+(\w+)\s*=\s*(\w+)\s*;)");
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    if (entry.path().extension() != ".h") continue;
    const std::string text = ReadText(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), alias), end; m != end; ++m)
      aliases[(*m)[1].str()] = (*m)[2].str();
  }
  return aliases;
}

// ---- What the handlers read and build, noted in the probing machine.

std::vector<std::string>* g_notes = nullptr;

void NoteRead(const CKQEvent& event, size_t recordSize) {
  if (g_notes) g_notes->push_back("read " + std::to_string(event.GetType()) + " " + std::to_string(recordSize));
}

void NoteProcessed(const CKQEvent* event) {
  if (g_notes && event)
    g_notes->push_back("built " + std::to_string(event->GetType()) + " " + std::to_string(event->GetSize()) + " " +
                       Demangled(typeid(*event)));
}

// The event of the type as a receiver meets it: from the network as the decoder rebuilds the
// catalogue's record, else as the catalogue's class makes it.
CKQEvent* AsReceived(const EventTypeInfo& info, uint16_t type, const TypedId& receiver) {
  CKQEvent* made = info.create(type, receiver);
  if (!info.network) return made;
  NetworkEvent sent(*made);
  delete made;
  NetworkEvent received(sent.GetBuffer(), sent.GetLength());
  return DecodeNetworkEvent(received);
}

// Every kind of receiver of the running game: the session-wide chain, the servers, two
// countries, a province, a unit of each kind and a division of each.
std::vector<TypedId> Receivers(uint32_t germany, uint32_t france) {
  std::vector<TypedId> out = {kBroadcastId,       kGameReceiverId,       kAllServersId,        kCombatServerId,
                              kUnitServerId,      kRandomLeaderReceiverId, kEconomyReceiverId, kScriptedEventReceiverId,
                              kDiplomacyReceiverId, kRequestReceiverId,  kSessionReceiverId,   TypedId(3, germany),
                              TypedId(3, france)};
  const Country* c = CountryTable[germany];
  bool land = false, sea = false, air = false;
  for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    if (!u || u->divisions.IsEmpty()) continue;
    bool& seen = u->IsLand() ? land : u->IsNaval() ? sea : air;
    if (seen) continue;
    seen = true;
    out.push_back(*u->GetTypedId());
    out.push_back(*u->divisions.GetHead()->value->GetTypedId());
    if (u->IsLand()) out.push_back(TypedId(4, u->location));
  }
  return out;
}

void Probe(TwoProcesses& machine, const fs::path& base, uint32_t germany, uint32_t france) {
  EnterMachineFolder(machine, base);
  StartSampleGame(machine, germany, france);
  if (!machine.IsHost()) return;
  // Alone from here: no session, so this machine decides every request itself.
  machine.Net().active = false;
  const std::vector<TypedId> receivers = Receivers(germany, france);
  std::vector<std::string> notes;
  g_notes = &notes;
  SetRecordReadObserver(&NoteRead);
  SetProcessObserver(&NoteProcessed);
  for (uint32_t type = 0; type < kEventTypeCount; ++type) {
    const EventTypeInfo* info = GetEventTypeInfo(type);
    if (!info || !info->create) continue;
    for (const TypedId& receiver : receivers) {
      CKQEvent* event = AsReceived(*info, static_cast<uint16_t>(type), receiver);
      if (!event) {
        notes.push_back("undecodable " + std::to_string(type));
        continue;
      }
      ExecEvent(event);
      TheScheduler->RunAll();
      TheScheduler->SendOutgoing();
    }
  }
  SetProcessObserver(nullptr);
  SetRecordReadObserver(nullptr);
  g_notes = nullptr;
  for (const std::string& note : notes) machine.Report(note);
}

struct Row {
  std::set<std::string> builders;     // "Class (size) in file"
  std::set<size_t> reads;             // record sizes read
  std::set<std::string> wrongBuilds;  // builders of another size
  std::set<size_t> wrongReads;        // records past the wire's bytes
};

class WireSizes : public SampleFolderTest {};

TEST_F(WireSizes, EveryTypeIsBuiltAndReadAtTheSizeItTravelsAt) {
  if (!ScriptFile("scenarios\\1936.kqg", "r").IsOpen()) GTEST_SKIP() << "no sample data";
  const fs::path game = fs::path(QOR_TEST_SOURCE_DIR) / ".." / ".." / "Game";
  ASSERT_TRUE(fs::exists(game / "events" / "EventTypes.h")) << game;

  // The record size of every event class, by the names the sources use.
  std::map<std::string, const EventTypeInfo*> classes;
  for (uint32_t type = 0; type < kEventTypeCount; ++type)
    if (const EventTypeInfo* info = GetEventTypeInfo(type); info && info->eventClass)
      classes.emplace(Demangled(*info->eventClass), info);
  const std::map<std::string, std::string> aliases = ScanAliases(game);
  auto classInfo = [&](std::string name) -> const EventTypeInfo* {
    for (int hops = 0; hops < 4 && !classes.count(name) && aliases.count(name); ++hops) name = aliases.at(name);
    const auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second;
  };

  std::map<uint32_t, Row> rows;
  const std::vector<BuilderSite> sites = ScanBuilders(game);
  ASSERT_GT(sites.size(), 100u) << "the scan found the game's builders";
  for (const BuilderSite& site : sites) {
    const EventTypeInfo* wire = GetEventTypeInfo(site.type);
    const EventTypeInfo* built = classInfo(site.className);
    Row& row = rows[site.type];
    const std::string text = site.className + " in " + site.where;
    row.builders.insert(text);
    // Either the catalogue's own class, or a class of the same fixed size.
    const bool same = built && wire && (built == wire || built->eventClass == wire->eventClass ||
                                        (built->sizePerItem == 0 && wire->sizePerItem == 0 &&
                                         built->sizeBase == wire->sizeBase));
    if (!same) row.wrongBuilds.insert(text + " (" + (built ? std::to_string(built->sizeBase) : "?") + " bytes)");
  }

  const uint32_t germany = FindCountryByTag("GER"), france = FindCountryByTag("FRA");
  const fs::path base = qortest::FreshDir();
  const TwoProcesses::Outcome outcome =
      TwoProcesses::Run([&](TwoProcesses& machine) { Probe(machine, base, germany, france); }, std::chrono::seconds(500));
  ASSERT_EQ(outcome.failure[0], "") << "the probing machine";
  ASSERT_EQ(outcome.failure[1], "");
  size_t reads = 0;
  for (const std::string& note : outcome.lines[0]) {
    std::istringstream in(note);
    std::string what;
    uint32_t type = 0;
    size_t size = 0;
    in >> what >> type;
    const EventTypeInfo* wire = GetEventTypeInfo(type);
    Row& row = rows[type];
    if (what == "undecodable") {
      row.wrongBuilds.insert("the catalogue's own record, refused by the decoder");
    } else if (what == "read") {
      in >> size;
      ++reads;
      row.reads.insert(size);
      // A counted record is its fixed part; the entries are read within the event's size.
      if (!wire || size > wire->sizeBase) row.wrongReads.insert(size);
    } else if (what == "built") {
      std::string className;
      in >> size >> className;
      if (!IsCatalogueSize(type, static_cast<uint32_t>(size)))
        row.wrongBuilds.insert(className + " built by a handler (" + std::to_string(size) + " bytes)");
    }
  }
  EXPECT_GT(reads, 1000u) << "the handlers were reached";

  for (uint32_t type = 0; type < kEventTypeCount; ++type) {
    const EventTypeInfo* wire = GetEventTypeInfo(type);
    const Row& row = rows[type];
    if (row.wrongBuilds.empty() && row.wrongReads.empty()) continue;
    std::ostringstream failure;
    failure << type << ' ' << GetEventName(type) << ": " << (wire ? wire->sizeBase : 0) << " bytes on the wire";
    for (const std::string& b : row.wrongBuilds) failure << "\n  built as " << b;
    for (size_t r : row.wrongReads) failure << "\n  read as a record of " << r << " bytes";
    ADD_FAILURE() << failure.str();
  }
}

}  // namespace
