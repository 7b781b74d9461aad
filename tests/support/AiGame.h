#pragma once
// The sample 1936 game played by the computer alone, headless: started through the game
// session's own start (a fixed seed, the game timer on a manual tick source), no local player,
// every country the scenario does not keep for itself led by the computer (controller kind 0),
// and the session receiver's hours run frame by frame as the main loop runs them until a date
// or the game's end. The end is saved with the game's writer. What became of the world is
// gathered on the way and printed as a summary. One game at a time; the destructor takes the
// whole game down again. Free of the test framework: the benchmarks use it too.
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/AISeams.h"
#include "core/DataPath.h"
#include "core/GameDate.h"
#include "core/Identity.h"
#include "core/List.h"
#include "core/UserSettings.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Difficulty.h"
#include "data/Globals.h"
#include "data/PlayerTable.h"
#include "engine/Palette.h"
#include "events/EventClasses.h"
#include "events/EventTypes.h"
#include "events/GameClock.h"
#include "events/GameTimer.h"
#include "events/Posting.h"
#include "events/Scheduler.h"
#include "events/SessionState.h"
#include "military/Unit.h"
#include "platform/ErrorPrompt.h"
#include "platform/PathResolver.h"
#include "platform/TickSource.h"
#include "rules/Combat.h"
#include "rules/CountryGroup.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "scenario/SaveGameWriter.h"
#include "shell/GameSession.h"
#include "shell/Seams.h"
#include "world/Geography.h"
#include "world/Map.h"
#include "world/Province.h"

namespace qortest {

// What the world came to, as far as the model shows it.
struct AiGameSummary {
  struct Row {
    std::string tag;
    int provinces = 0, divisions = 0, wars = 0, ic = 0;
  };
  std::vector<Row> countries;                 // in country order, those still in play
  std::map<uint32_t, int> battlesByKind;      // CombatKind -> battles begun
  int alliancesJoined = 0;                    // a country entering an alliance, new ones included
  int warsDeclared = 0;
  int peaceTreaties = 0;
  int tradeAgreements = 0;
  int nonAggressionPacts = 0;
  GameDate date;
  int64_t hours = 0;
  bool ended = false;

  // What each game year brought; a year is that of the day the change was first seen.
  struct Year {
    int wars = 0, fallen = 0, controlChanges = 0, landBattles = 0, seaBattles = 0, airBattles = 0;
    int landings = 0, peaceTreaties = 0, tradeAgreements = 0;
    std::vector<std::string> fallenTags;      // annexed, or made another's puppet
    std::vector<std::string> capitalHolders;  // per great power, at the year's last sample
    std::vector<int> divisions;               // per great power, at the year's last sample
  };
  std::map<int, Year> years;
  // Two countries (tags in alphabetical order) and the first and last days they were seen at
  // war with each other.
  std::map<std::pair<std::string, std::string>, std::pair<GameDate, GameDate>> warsBetween;
  int landings = 0;
  int fallen = 0;  // countries annexed or made puppets since the start
  // The first day the two were at war; the zero date when never.
  GameDate FirstWar(const std::string& a, const std::string& b) const {
    auto it = warsBetween.find(a < b ? std::pair{a, b} : std::pair{b, a});
    return it == warsBetween.end() ? GameDate() : it->second.first;
  }
  // The last day they were seen at war; the zero date when never.
  GameDate LastWar(const std::string& a, const std::string& b) const {
    auto it = warsBetween.find(a < b ? std::pair{a, b} : std::pair{b, a});
    return it == warsBetween.end() ? GameDate() : it->second.second;
  }
  const Year* YearOf(int year) const {
    auto it = years.find(year);
    return it == years.end() ? nullptr : &it->second;
  }
};

class AiGame {
 public:
  static constexpr uint32_t kSeed = 1936;
  static constexpr const char* kScenario = "scenarios\\1936.kqg";
  // The great powers whose capitals the summary follows, in its column order.
  static constexpr const char* kGreatPowers[] = {"GER", "FRA", "ENG", "ITA", "SOV", "JAP", "USA", "CHI"};
  static constexpr const char* kSaveName = "scenarios\\save games\\aigame.kqg";
  // Frames without a game hour before a run gives up: a clock that stands.
  static constexpr int kStallFrames = 1000;

  // dataRoot: the data folder (its "scenarios\save games" is written). Without the computer
  // opponent its seams stay out: every country is a plain one. The game file may be a saved game.
  explicit AiGame(const std::string& dataRoot, bool computerOpponent = true, uint32_t seed = kSeed,
                  int32_t endDateChoice = 4, const char* gameFile = kScenario)
      : computer_(computerOpponent) {
    platform::SetDataRoot(dataRoot);
    platform::ClearPathCache();
    ModFolder[0] = ModPrefix[0] = '\0';
    platform::SetPromptHandler([this](const std::string&, const std::string& text) {
      prompts_.push_back(text);
      return platform::PromptAnswer::Ignore;
    });
    InstallSeams();
    if (!computer_) RemoveAISeams();
    // The program's services a game needs, as start-up makes them (no display, no screens).
    settings_.gameSpeed = 7;
    settings_.endDate = endDateChoice;
    TheUserSettings = &settings_;
    previousScheduler_ = TheScheduler;
    previousDifficulty_ = TheDifficultyTable;
    TheScheduler = &scheduler_;
    TheGameTimer = nullptr;
    GameTimer::Create(15, &ticks_);
    timer_ = TheGameTimer;
    TheGlobals = &globals_;
    CreateProvinceArray();
    TheMap = &map_;
    globals_.LoadDatabase();
    // No human player: the scenario's own two countries keep their kinds, all others kind 0.
    ResetPlayerTable();
    session_ = new GameSession(gameFile, seed);
    TheGameSession = session_;
    scheduler_.RunAll();
    scheduler_.SendOutgoing();
    // The goal window's close starts the clock in a player's game; nobody waits here.
    StopWaitingForPlayers();
    timer_->Resume();
    Sample();
    started_ = session_->IsLoaded() && session_->started && CountryList && CountryList->GetCount() > 10;
  }

  ~AiGame() {
    delete session_;
    TheGameSession = nullptr;
    globals_.Unload();
    ClearGeographyLists();
    DestroyProvinceArray();
    DeleteAllPalettes();
    TheMap = nullptr;
    TheGameTimer = timer_;
    GameTimer::Shutdown();
    TheGlobals = nullptr;
    // The program's own scheduler again: a later test posts into it.
    TheScheduler = previousScheduler_;
    // The database's difficulty table goes with the game, as a later test reads without it.
    TheDifficultyTable = previousDifficulty_;
    TheUserSettings = nullptr;
    if (!computer_) InstallAISeams();
    RemoveSeams();
    platform::SetPromptHandler(nullptr);
  }
  AiGame(const AiGame&) = delete;
  AiGame& operator=(const AiGame&) = delete;

  bool Started() const { return started_; }
  bool Ended() const { return session_->gameOver; }
  bool Stalled() const { return stalled_; }
  GameDate Date() const { return timer_->date; }
  const std::vector<std::string>& Prompts() const { return prompts_; }

  // One main-loop frame that runs one game hour: the clock's ticks of an hour at the speed
  // set, the clock's step, the due events, the frame's end. False once no hour came.
  bool Frame() {
    const int32_t before = timer_->date.ToHours();
    ticks_.Tick(timer_->ticksPerHour);
    GameClock::Tick();
    scheduler_.RunAll();
    scheduler_.SendOutgoing();
    ExecEvent(new SimpleEvent(CKQEVT_TIMER_TICK_LOOP, kBroadcastId));
    scheduler_.RunAll();
    session_->ProcessPending();
    const int32_t now = timer_->date.ToHours();
    if (now == before) return false;
    hours_ += now - before;
    ObserveBattles();
    ObserveLandings();
    if (now / 24 != before / 24) Sample();
    return true;
  }

  // Hours until the date is reached or the game ends; false when the clock stood still.
  bool RunUntil(const GameDate& until) {
    int idle = 0;
    while (!Ended() && until.IsAfter(timer_->date)) {
      idle = Frame() ? 0 : idle + 1;
      if (idle > kStallFrames) return !(stalled_ = true);
    }
    return true;
  }
  bool RunDays(int days) {
    GameDate until = timer_->date;
    until.AddHours(days * 24);
    return RunUntil(until);
  }

  // The game as it stands into the data folder's save name: the game's own writer.
  bool Save(const char* name = kSaveName) { return SaveGameFile(name) == 0; }

  AiGameSummary Summary() const {
    AiGameSummary s;
    s.date = timer_->date;
    s.hours = hours_;
    s.ended = Ended();
    s.battlesByKind = battles_;
    s.years = years_;
    s.warsBetween = warsBetween_;
    s.landings = landings_;
    for (const auto& [year, row] : years_) s.fallen += row.fallen;
    s.alliancesJoined = static_cast<int>(memberships_.size()) - startMemberships_;
    s.warsDeclared = static_cast<int>(wars_.size()) - startWars_;
    for (const auto& [id, type] : treaties_) {
      if (startTreaties_.count(id)) continue;
      if (type == Treaty::kPeace) ++s.peaceTreaties;
      if (type == Treaty::kTrade) ++s.tradeAgreements;
      if (type == Treaty::kNonAggression) ++s.nonAggressionPacts;
    }
    std::vector<AiGameSummary::Row> rows(kCountryCount);
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (const Province* p = GetProvince(id); p && p->owner) ++rows[p->owner->GetIndex()].provinces;
    for (uint32_t index = 0; index < static_cast<uint32_t>(kCountryCount); ++index) {
      const Country* c = CountryTable[index];
      if (!c) continue;
      AiGameSummary::Row& row = rows[index];
      row.tag = c->tag;
      row.ic = c->GetIC();
      for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
        if (!n->deleted && n->value) row.divisions += static_cast<int>(n->value->divisions.GetCount());
      if (TheGlobals)
        for (auto it = TheGlobals->wars.Begin(); it.IsValid(); it.Next())
          if (const War* w = it.Get(); w && ((w->GetAttackers() && w->GetAttackers()->IsMember(index)) ||
                                             (w->GetDefenders() && w->GetDefenders()->IsMember(index))))
            ++row.wars;
      if (row.provinces > 0 || row.divisions > 0) s.countries.push_back(row);
    }
    return s;
  }

  static const char* KindName(uint32_t kind) {
    switch (kind) {
      case kLandCombat: return "land";
      case kNavalCombat: return "sea";
      case kAirCombat: return "air";
      case kGroundStrike: return "ground strike";
      case kNavalStrike: return "naval strike";
      case kStrategicStrike: return "strategic strike";
      case kPortStrike: return "port strike";
      case kAirbaseStrike: return "airbase strike";
      default: return "other";
    }
  }

  static void Print(const AiGameSummary& s, std::FILE* out) {
    std::fprintf(out, "date %d-%02d-%02d after %lld game hours%s\n", s.date.year, s.date.month + 1, s.date.day + 1,
                 static_cast<long long>(s.hours), s.ended ? " (the game ended)" : "");
    std::fprintf(out, "%-4s %9s %9s %4s %5s\n", "tag", "provinces", "divisions", "wars", "IC");
    for (const AiGameSummary::Row& r : s.countries)
      std::fprintf(out, "%-4s %9d %9d %4d %5d\n", r.tag.c_str(), r.provinces, r.divisions, r.wars, r.ic);
    std::fprintf(out, "battles:");
    for (const auto& [kind, count] : s.battlesByKind) std::fprintf(out, " %s %d;", KindName(kind), count);
    std::fprintf(out, "\nwars declared %d, alliance entries %d, peace treaties %d, trade agreements %d, "
                      "non-aggression pacts %d\n",
                 s.warsDeclared, s.alliancesJoined, s.peaceTreaties, s.tradeAgreements, s.nonAggressionPacts);
    std::fprintf(out, "landings %d, countries annexed or made puppets %d\n", s.landings, s.fallen);
    std::fprintf(out, "wars between a great power and another country (first and last day seen):\n");
    for (const auto& [pair, days] : s.warsBetween) {
      bool great = false;
      for (const char* tag : kGreatPowers) great = great || pair.first == tag || pair.second == tag;
      if (!great) continue;
      std::fprintf(out, "  %s-%s %d-%02d-%02d to %d-%02d-%02d\n", pair.first.c_str(), pair.second.c_str(),
                   days.first.year, days.first.month + 1, days.first.day + 1, days.second.year, days.second.month + 1,
                   days.second.day + 1);
    }
    std::fprintf(out, "year wars fallen control land  sea  air landings peace trade  capitals held by:");
    for (const char* tag : kGreatPowers) std::fprintf(out, " %s", tag);
    std::fprintf(out, "\n");
    for (const auto& [year, y] : s.years) {
      std::fprintf(out, "%4d %4d %6d %7d %4d %4d %4d %8d %5d %5d  ", year, y.wars, y.fallen, y.controlChanges,
                   y.landBattles, y.seaBattles, y.airBattles, y.landings, y.peaceTreaties, y.tradeAgreements);
      std::fprintf(out, "%*s", 18, "");
      for (const std::string& holder : y.capitalHolders) std::fprintf(out, " %-3s", holder.c_str());
      for (const std::string& tag : y.fallenTags) std::fprintf(out, " -%s", tag.c_str());
      std::fprintf(out, "\n");
      std::fprintf(out, "%*s land divisions:", 68, "");
      for (int d : y.divisions) std::fprintf(out, " %3d", d);
      std::fprintf(out, "\n");
    }
  }

 private:
  using Key = std::pair<uint16_t, uint32_t>;
  // By value: the id's fields are packed.
  static Key KeyOf(const TypedId& id) {
    const uint16_t type = id.type;
    const uint32_t number = id.id;
    return {type, number};
  }

  // Every battle begun: each province's running battles by id, once an hour (the shortest
  // battle lasts a phase, one hour).
  void ObserveBattles() {
    // No battle made since the last walk: every battle listed now was seen then.
    if (battlesObserved_ && Province::GetBattlesStarted() == battlesStartedSeen_) return;
    battlesObserved_ = true;
    battlesStartedSeen_ = Province::GetBattlesStarted();
    for (uint32_t id = 0; id < kProvinceCount; ++id) {
      const Province* p = GetProvince(id);
      if (!p || !p->HasCombat()) continue;
      for (auto it = p->combats->Begin(); it.IsValid(); it.Next())
        if (const Combat* c = it.Get(); c && seenBattles_.insert(KeyOf(c->GetId())).second) {
          ++battles_[c->kind];
          AiGameSummary::Year& y = years_[timer_->date.year];
          if (c->kind == kLandCombat) ++y.landBattles;
          if (c->kind == kNavalCombat) ++y.seaBattles;
          if (c->kind == kAirCombat) ++y.airBattles;
        }
    }
  }

  // The diplomatic records by id, once a day: what is new since the start was made in the game.
  void Sample() {
    if (!TheGlobals) return;
    const int year = timer_->date.year;
    AiGameSummary::Year& y = years_[year];
    for (auto it = TheGlobals->wars.Begin(); it.IsValid(); it.Next())
      if (const War* w = it.Get(); w && wars_.insert(KeyOf(*w->GetTypedId())).second && sampled_) ++y.wars;
    for (auto it = TheGlobals->treaties.Begin(); it.IsValid(); it.Next())
      if (const Treaty* t = it.Get(); t && treaties_.emplace(KeyOf(*t->GetTypedId()), t->type).second && sampled_) {
        if (t->type == Treaty::kPeace) ++y.peaceTreaties;
        if (t->type == Treaty::kTrade) ++y.tradeAgreements;
      }
    SampleCountriesAndProvinces(y);
    SampleWarPairs();
    for (auto it = TheGlobals->alliances.Begin(); it.IsValid(); it.Next())
      if (const CountryGroup* g = it.Get(); g && g->IsActive())
        for (auto m = g->GetMembers().Begin(); m.IsValid(); m.Next())
          memberships_.emplace(KeyOf(*g->GetTypedId()), m.Get());
    if (!sampled_) {
      sampled_ = true;
      startWars_ = static_cast<int>(wars_.size());
      startMemberships_ = static_cast<int>(memberships_.size());
      for (const auto& [id, type] : treaties_) startTreaties_.insert(id);
    }
  }

  // Who controls each province, which countries are in play and under whom, and the great
  // powers' capitals, compared with the day before.
  void SampleCountriesAndProvinces(AiGameSummary::Year& y) {
    for (uint32_t id = 0; id < kProvinceCount; ++id) {
      const Province* p = GetProvince(id);
      const int32_t now = p && p->controller ? static_cast<int32_t>(p->controller->GetIndex()) : -1;
      if (sampled_ && now != controllers_[id] && now >= 0 && controllers_[id] >= 0) ++y.controlChanges;
      controllers_[id] = now;
    }
    for (uint32_t index = 0; index < static_cast<uint32_t>(kCountryCount); ++index) {
      const Country* c = CountryTable[index];
      const bool inPlay = c != nullptr, underMaster = c && c->GetMasterIndex() != 0;
      if (sampled_ && ((countryTags_[index].size() && !inPlay) || (inPlay && underMaster && !masters_[index]))) {
        ++y.fallen;
        y.fallenTags.push_back(countryTags_[index].size() ? countryTags_[index] : std::string(c->tag));
      }
      countryTags_[index] = inPlay ? std::string(c->tag) : std::string();
      masters_[index] = underMaster;
    }
    y.capitalHolders.clear();
    y.divisions.clear();
    for (const char* tag : kGreatPowers) {
      const uint32_t index = FindCountryByTag(tag);
      const Country* c = index ? CountryTable[index] : nullptr;
      if (c) capitals_[index] = c->GetCapital();
      const Province* p = capitals_.count(index) ? GetProvince(capitals_[index]) : nullptr;
      y.capitalHolders.push_back(p && p->controller ? std::string(p->controller->tag) : std::string("-"));
      int divisions = 0;
      if (c)
        for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next)
          if (!n->deleted && n->value && n->value->IsLand()) divisions += static_cast<int>(n->value->divisions.GetCount());
      y.divisions.push_back(divisions);
    }
  }

  // Every attacker and defender of each war, as a pair of tags.
  void SampleWarPairs() {
    for (auto it = TheGlobals->wars.Begin(); it.IsValid(); it.Next()) {
      const War* w = it.Get();
      if (!w || !w->GetAttackers() || !w->GetDefenders()) continue;
      for (auto a = w->GetAttackers()->GetMembers().Begin(); a.IsValid(); a.Next())
        for (auto d = w->GetDefenders()->GetMembers().Begin(); d.IsValid(); d.Next()) {
          const Country* x = a.Get() < static_cast<uint32_t>(kCountryCount) ? CountryTable[a.Get()] : nullptr;
          const Country* y = d.Get() < static_cast<uint32_t>(kCountryCount) ? CountryTable[d.Get()] : nullptr;
          if (!x || !y) continue;
          std::string p = x->tag, q = y->tag;
          if (q < p) std::swap(p, q);
          auto [entry, fresh] = warsBetween_.try_emplace({p, q}, timer_->date, timer_->date);
          if (!fresh) entry->second.second = timer_->date;
        }
    }
  }

  // An army put ashore from a fleet in a province its country is at war with the holder of, as
  // the day's sample saw it: a landing from the sea.
  void ObserveLandings() {
    if (!CountryList) return;
    for (uint32_t index = 0; index < static_cast<uint32_t>(kCountryCount); ++index) {
      const Country* c = CountryTable[index];
      if (!c) continue;
      for (const ListNode<Unit*>* n = c->units.GetHead(); n; n = n->next) {
        const Unit* u = n->deleted ? nullptr : n->value;
        if (!u || !u->IsLand()) continue;
        const Key key = KeyOf(*u->GetTypedId());
        if (u->GetCarrier()) {
          aboard_.insert(key);
          continue;
        }
        if (aboard_.erase(key) == 0 || u->location == 0 || u->location >= kProvinceCount) continue;
        const int32_t holder = controllers_[u->location];
        if (holder < 0 || c->IsAtWarWith(static_cast<uint32_t>(holder))) {
          ++landings_;
          ++years_[timer_->date.year].landings;
        }
      }
    }
  }

  const bool computer_;
  UserSettings settings_;
  Scheduler scheduler_;
  Scheduler* previousScheduler_ = nullptr;
  DifficultyTable previousDifficulty_;
  platform::ManualTickSource ticks_;
  GameTimer* timer_ = nullptr;
  Globals globals_;
  Map map_;
  GameSession* session_ = nullptr;
  bool started_ = false, stalled_ = false, sampled_ = false;
  bool battlesObserved_ = false;
  uint32_t battlesStartedSeen_ = 0;
  int64_t hours_ = 0;
  std::vector<std::string> prompts_;
  std::map<uint32_t, int> battles_;
  std::set<Key> seenBattles_, wars_, startTreaties_;
  std::map<Key, uint32_t> treaties_;
  std::set<std::pair<Key, uint32_t>> memberships_;
  int startWars_ = 0, startMemberships_ = 0;
  std::map<int, AiGameSummary::Year> years_;
  std::vector<int32_t> controllers_ = std::vector<int32_t>(kProvinceCount, -1);
  std::vector<std::string> countryTags_ = std::vector<std::string>(kCountryCount);
  std::vector<bool> masters_ = std::vector<bool>(kCountryCount, false);
  std::map<uint32_t, uint32_t> capitals_;
  std::set<Key> aboard_;
  std::map<std::pair<std::string, std::string>, std::pair<GameDate, GameDate>> warsBetween_;
  int landings_ = 0;
};

}  // namespace qortest
