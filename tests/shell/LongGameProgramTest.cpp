// The sample 1936 game played for months through the menus as Germany, headless, the clock on
// test ticks: every country produces, researches and meets its scripted events; Germany's
// pop-ups are answered with a click on their first option, other countries' proposals
// declined. Ninety days in and six months in the game is saved, loaded and saved again, and
// the two saves are the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/ComputerLeader.h"
#include "ai/agents/King.h"
#include "ai/agents/Trader.h"
#include "ai/plans/Garrison.h"
#include "core/CountryTagLookup.h"
#include "core/GameDate.h"
#include "core/NamedCounter.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Globals.h"
#include "data/Research.h"
#include "engine/GenericButton.h"
#include "events/GameTimer.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Development.h"
#include "scenario/SaveGameWriter.h"
#include "scripting/EventDatabase.h"
#include "scripting/GameEvent.h"
#include "shell/GameSession.h"
#include "support/DataFolder.h"
#include "support/GameHarness.h"
#include "support/OpenEventPopup.h"
#include "support/OpenProposal.h"
#include "support/SavedGameDiff.h"
#include "support/StartAsGermany.h"
#include "support/TestDir.h"
#include "ui/EventPopup.h"
#include "ui/GameScreen.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;
using qortest::FirstDifference;
using qortest::GameHarness;
using qortest::OpenEventPopup;

constexpr char kSave[] = "scenarios\\save games\\long.kqg";
constexpr char kSaveFile[] = "scenarios/save games/long.kqg";

uint32_t DayNumber(const GameDate& d) { return (static_cast<uint32_t>(d.year) * 12 + d.month) * 31 + d.day; }

// The autosaves the session wrote: every pending save still goes through the game's writer.
int g_autosaves = 0;
int32_t CountingSaveWriter(const char* path) {
  if (std::string(path).find("autosave") != std::string::npos) ++g_autosaves;
  return SaveGameFile(path);
}

// What the run saw of every country at a moment.
struct Census {
  std::map<const void*, int32_t> orders;  // the production orders under way, with what each delivered
  double research = 0.0;      // known technologies (500 each) and the projects' progress
  std::vector<std::string> notFinite;
  // Stocks out of any sane range: goods or manpower below 0, dissent outside 0..100, any stock
  // past a million.
  std::vector<std::string> implausible;
  // The computer's countries, by tag: their IC shares, and what each lacks of an economy of
  // its own (orders, research, trade offers).
  std::map<std::string, std::vector<float>> shares;
  std::vector<std::string> withoutOrders, withoutResearch, withoutOffers;
  // The garrisons' armies: how many stand idle, those that stood off anti-partisan duty where
  // they stood for longer than the garrison's two-day tick since the last load, and those the
  // garrison marches out of their area (moves between areas leave the garrison).
  int garrisonIdle = 0;
  std::vector<std::string> offDuty, leavingArea;
};

// A garrison's armies that stand in a province, neither retreating nor fighting.
template <class Fn>
void ForEachGarrisonArmy(const King& king, Fn&& fn) {
  const Garrison* garrison = king.GetGarrison();
  if (!garrison) return;
  for (const ListNode<LandUnit*>* n = const_cast<Garrison*>(garrison)->GetArmies()->GetHead(); n; n = n->next) {
    const LandUnit* army = n->deleted ? nullptr : n->value;
    const Province* at = army ? army->GetProvince() : nullptr;
    if (at && !army->retreat && !army->IsInCombat()) fn(*army, *at);
  }
}

bool OnAntiPartisanDuty(const LandUnit& army) {
  return army.mission.type == MISSION_ANTI_PARTISAN && army.mission.target == army.location;
}

std::pair<uint16_t, uint32_t> Key(const LandUnit& army) {
  const TypedId id = *army.GetTypedId();  // packed: its fields are read by value
  const uint16_t type = id.type;
  const uint32_t number = id.id;
  return {type, number};
}

// Since which game hour each garrison army has stood idle without its duty, and the armies
// that waited for it past the garrison's tick, the longest wait of each. An army the garrison
// has just been given stands so until the garrison's next tick, one or two days on: only a
// wait past that is a fault, whether the army marched there or was handed over where it stood.
class DutyWatch {
 public:
  void Look() {
    const int32_t now = GetGameDate().ToHours();
    std::map<std::pair<uint16_t, uint32_t>, int32_t> still;
    for (int32_t i = 0; i < kCountryCount; ++i) {
      const ComputerLeader* computer = ComputerLeader::Of(CountryTable[i]);
      if (!computer || CountryControllerTable[i] != 0 || !computer->GetKing()) continue;
      ForEachGarrisonArmy(*computer->GetKing(), [&](const LandUnit& army, const Province&) {
        if (army.IsMoving() || OnAntiPartisanDuty(army)) return;
        const auto before = since_.find(Key(army));
        const int32_t since = still[Key(army)] = before == since_.end() ? now : before->second;
        if (now - since <= kGarrisonTickHours) return;
        auto& [what, hours] = late_[Key(army)];
        what = std::string(computer->GetCountry().tag) + " army in " + std::to_string(army.location);
        hours = std::max(hours, now - since);
      });
    }
    since_ = std::move(still);
  }
  void Forget() {
    since_.clear();
    late_.clear();
  }
  std::vector<std::string> Late() const {
    std::vector<std::string> out;
    for (const auto& [key, late] : late_) out.push_back(late.first + ", " + std::to_string(late.second) + " hours");
    return out;
  }

 private:
  static constexpr int32_t kGarrisonTickHours = 49;
  std::map<std::pair<uint16_t, uint32_t>, int32_t> since_;
  std::map<std::pair<uint16_t, uint32_t>, std::pair<std::string, int32_t>> late_;
};
DutyWatch g_duty;

void CountGarrison(const Country& c, const King& king, Census& out) {
  ForEachGarrisonArmy(king, [&](const LandUnit& army, const Province& at) {
    if (army.IsMoving()) {
      const Province* to = GetProvince(army.GetDestination());
      if (to && to->area_object != at.area_object)
        out.leavingArea.push_back(std::string(c.tag) + " army in " + std::to_string(army.location));
      return;
    }
    ++out.garrisonIdle;
  });
}

// A country's stocks by name, in the order the census looks at them.
struct Stock {
  const char* name;
  float Country::*field;
};
constexpr Stock kStocks[] = {{"oil", &Country::oil},         {"metal", &Country::metal},
                             {"energy", &Country::energy},   {"rare materials", &Country::rare_materials},
                             {"supplies", &Country::supplies}, {"money", &Country::money},
                             {"manpower", &Country::manpower}, {"dissent", &Country::dissent}};

Census TakeCensus() {
  Census out;
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* c = CountryTable[i];
    if (!c) continue;
    for (const ListNode<Development*>* n = c->developments.GetHead(); n; n = n->next)
      if (!n->deleted && n->value) out.orders[n->value] = n->value->done;
    out.research += 500.0 * c->known_techs.GetCount();
    for (const ListNode<RegisteredObject*>* n = c->research_projects.GetHead(); n; n = n->next)
      if (const auto* p = dynamic_cast<const ResearchProject*>(n->deleted ? nullptr : n->value))
        for (float part : p->progress) out.research += part;
    if (const ComputerLeader* computer = ComputerLeader::Of(c); computer && CountryControllerTable[i] == 0) {
      out.shares[c->tag] = {c->consumer, c->production, c->supply, c->reinforcement, c->upgrading};
      if (c->developments.IsEmpty()) out.withoutOrders.push_back(c->tag);
      if (c->research_projects.IsEmpty()) out.withoutResearch.push_back(c->tag);
      const King* king = computer->GetKing();
      if (!king || !king->GetTrader() || king->GetTrader()->offersSent < 1) out.withoutOffers.push_back(c->tag);
      if (king) CountGarrison(*c, *king, out);
    }
    for (const Stock& stock : kStocks) {
      const float v = c->*stock.field;
      const std::string what = std::string(c->tag) + " " + stock.name + " " + std::to_string(v);
      if (!std::isfinite(v)) {
        out.notFinite.push_back(what);
        continue;
      }
      const bool debtAllowed = stock.field == &Country::money;
      const bool percent = stock.field == &Country::dissent;
      if ((!debtAllowed && v < 0.0f) || (percent && v > 100.0f) || std::fabs(v) > 1.0e6f)
        out.implausible.push_back(what);
    }
  }
  out.offDuty = g_duty.Late();
  return out;
}

// A country's value just before an event took effect and on the first look after it.
struct EffectWatch {
  uint32_t event = 0;
  const char* tag = "";
  float Country::*stock = nullptr;  // none: the relation with `other`
  const char* other = "";
  float before = NAN, after = NAN;
  float Now() const {
    const Country* c = CountryTable[CountryIndexOfTag(tag)];
    if (!c) return NAN;
    return stock ? c->*stock : c->relations.Get(CountryIndexOfTag(other)).value;
  }
  float Change() const { return after - before; }
};

// A moment of the run at which it takes a census and saves, loads and saves again.
struct Checkpoint {
  int days = 0;  // game days after the start
  GameDate date;
  Census census;
  std::set<std::string> flags;       // of those asked for, the ones set then
  std::map<uint32_t, bool> happened;  // of those asked for
  std::string saved, resaved;
  int autosaves = 0;  // written from the start until then
};

struct LongRun {
  GameDate start;
  std::vector<EffectWatch> watches;
  Census first;
  std::vector<Checkpoint> checkpoints;
  std::vector<uint32_t> answered;  // the events whose pop-ups Germany answered, in order
  // GER's relation with France as Germany answers the watched event, and once it has happened.
  float relationAtChoice = NAN, relationAfterChoice = NAN;
  bool finished = false;
};

float GermanRelationWithFrance() {
  return CountryTable[CountryIndexOfTag("GER")]->relations.Get(CountryIndexOfTag("FRA")).value;
}

// Plays the game as Germany from one start, answering each pop-up with its first option. At
// each checkpoint (game days after the start) the run takes a census, saves, loads, saves
// again and plays on from the loaded game. `flags` and `events` name what to look up at the
// checkpoints; around the choice of event `watched` the relation with France is taken. The
// run reads the model alone: frames are drawn only while a pop-up is open or a save is under
// way, and the passes do not pause.
LongRun Play(const std::vector<int>& checkpointDays, const std::vector<std::string>& flags,
             const std::vector<uint32_t>& events, uint32_t watched = 0, std::vector<EffectWatch> watches = {}) {
  LongRun run;
  run.watches = std::move(watches);
  for (int days : checkpointDays) run.checkpoints.emplace_back().days = days;
  const fs::path root = qortest::FreshDir();
  GameHarness game(root);
  fs::create_directories(qortest::PrivateDataFile(root, "scenarios/save games"));
  game.manualClock = true;
  qortest::StartAsGermany start;
  enum class Step { Starting, Running, Saved, Loaded, Resaved, Resuming, Done } step = Step::Starting;
  int resumed = 0;  // frames since the loaded game's goal window was answered
  size_t next = 0;  // the checkpoint ahead
  uint32_t lastDay = 0;
  int popupSeen = 0, proposalSeen = 0, messageSeen = 0;
  int stalled = 0;
  game.pausePasses = false;
  game.drawFrame = [&] {
    return step != Step::Running || OpenEventPopup() != nullptr || qortest::OpenProposal() != nullptr ||
           qortest::MessageOverEvent() != nullptr;
  };
  game.everyPass = [&] {
    switch (step) {
      case Step::Starting:
        game.ticks.Tick(2);
        if (!start.Step()) return;
        run.start = TheGameTimer->date;
        g_duty.Forget();
        run.first = TakeCensus();
        lastDay = DayNumber(run.start);
        step = Step::Running;
        return;
      case Step::Running: {
        g_duty.Look();
        if (!std::isnan(run.relationAtChoice) && std::isnan(run.relationAfterChoice) &&
            TheEventDatabase->HasEventHappened(watched))
          run.relationAfterChoice = GermanRelationWithFrance();
        for (EffectWatch& w : run.watches) {
          if (!TheEventDatabase->HasEventHappened(w.event)) w.before = w.Now();
          else if (std::isnan(w.after)) w.after = w.Now();
        }
        // Other countries' offers: the player turns down first those that lie on top, and
        // closes a message that came over an event's sheet.
        if (qortest::ProposalOnTop() && qortest::DeclineOpenProposal(proposalSeen)) return;
        if (qortest::CloseMessageOverEvent(messageSeen)) return;
        if (EventPopup* popup = OpenEventPopup()) {
          // The sheet settles for a few frames, then the player clicks its first option.
          if (++popupSeen < 4 || popup->buttons.empty()) return;
          const GenericButton& first = *popup->buttons.front();
          run.answered.push_back(popup->event ? popup->event->GetId().id : 0);
          if (run.answered.back() == watched) run.relationAtChoice = GermanRelationWithFrance();
          GameHarness::Click(first.x + first.GetWidth() / 2, first.y + first.GetHeight() / 2);
          popupSeen = 0;
          return;
        }
        popupSeen = 0;
        if (qortest::DeclineOpenProposal(proposalSeen)) return;
        // Several game hours a frame.
        game.ticks.Tick(400);
        const GameDate now = TheGameTimer->date;
        stalled = DayNumber(now) == lastDay ? stalled + 1 : 0;
        lastDay = DayNumber(now);
        if (stalled > 2000) {
          ADD_FAILURE() << "checkpoint " << next << ": the clock stands at " << int{now.day} << '/' << int{now.month} << '/' << now.year;
          step = Step::Done;
          GameHarness::PushQuit();
          return;
        }
        Checkpoint& at = run.checkpoints[next];
        GameDate due = run.start;
        due.AddDays(at.days);
        if (DayNumber(now) < DayNumber(due)) return;
        at.date = now;
        at.autosaves = g_autosaves;
        at.census = TakeCensus();
        for (const std::string& flag : flags)
          if (TheGlobals->GetFlags()->IsSet(flag.c_str())) at.flags.insert(flag);
        for (uint32_t id : events) at.happened[id] = TheEventDatabase && TheEventDatabase->HasEventHappened(id);
        TheGameSession->SetName(kSave);
        TheGameSession->SavePending = 1;
        step = Step::Saved;
        return;
      }
      case Step::Saved:
        run.checkpoints[next].saved = game.ReadDataFile(kSaveFile);
        TheGameSession->LoadPending = 1;
        g_duty.Forget();
        step = Step::Loaded;
        return;
      case Step::Loaded:
        TheGameSession->SavePending = 1;
        step = Step::Resaved;
        return;
      case Step::Resaved:
        run.checkpoints[next].resaved = game.ReadDataFile(kSaveFile);
        if (++next < run.checkpoints.size()) {
          // The loaded game opens on its goal window, which holds the clock: Enter answers it.
          GameHarness::CentrePointer();
          GameHarness::PressKey(SDLK_RETURN);
          resumed = 0;
          step = Step::Resuming;
          return;
        }
        run.finished = true;
        step = Step::Done;
        GameHarness::PushQuit();
        return;
      case Step::Resuming:
        if (++resumed >= 20) step = Step::Running;
        return;
      case Step::Done: return;
    }
  };
  g_autosaves = 0;
  SetPendingSaveWriter(CountingSaveWriter);
  EXPECT_EQ(game.Run("", 2000000), 0);
  SetPendingSaveWriter(nullptr);
  EXPECT_FALSE(start.failed()) << "the menus did not lead into the game";
  return run;
}

// The checkpoints come from one start: sixty and ninety days in, then six months in.
TEST(LongGameProgram, SixMonthsAsGermanyProduceResearchFireTheirEventsAndSaveTheSameAfterEachLoad) {
  if (!fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"))
    GTEST_SKIP() << "the sample data has no 1936 scenario";
  // 1003 and 1001 are Germany's own; 1004 is England's, triggered by Germany's plan; 1005
  // is France's.
  // What the events' chosen options add: Germany's four-year plan 300 supplies, the Rhineland
  // 2 points less dissent (none below 0); France's new government either 50 money less or 200 supplies more.
  std::vector<EffectWatch> watches = {{1003, "GER", &Country::supplies},
                                      {1001, "GER", &Country::dissent},
                                      {1005, "FRA", &Country::money},
                                      {1005, "FRA", &Country::supplies}};
  const LongRun run =
      Play({60, 90, 182}, {"four_year_plan", "rhineland"}, {1003, 1001, 1004, 1005}, 1001, std::move(watches));
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.first.notFinite.empty());
  EXPECT_TRUE(run.first.implausible.empty()) << run.first.implausible.front();
  {
    SCOPED_TRACE("sixty days in");
    const Checkpoint& at = run.checkpoints[0];
    // At peace the garrisons hold the armies: idle ones on anti-partisan duty where they stand,
    // none marched out of its area while still the garrison's.
    EXPECT_GT(at.census.garrisonIdle, 0);
    EXPECT_TRUE(at.census.offDuty.empty()) << at.census.offDuty.size() << " of " << at.census.garrisonIdle
                                           << ", first " << at.census.offDuty.front();
    EXPECT_TRUE(at.census.leavingArea.empty()) << at.census.leavingArea.front();
    ASSERT_FALSE(at.saved.empty());
    EXPECT_EQ(FirstDifference(at.resaved, at.saved), "");
  }
  {
    SCOPED_TRACE("ninety days in");
    const Checkpoint& at = run.checkpoints[1];
    EXPECT_TRUE(at.census.notFinite.empty()) << at.census.notFinite.front();
    EXPECT_TRUE(at.census.implausible.empty()) << at.census.implausible.front();
    // Orders under way at the start were delivered, whole or a part of their series.
    size_t delivered = 0;
    for (const auto& [order, done] : run.first.orders) {
      const auto later = at.census.orders.find(order);
      delivered += later == at.census.orders.end() || later->second > done ? 1 : 0;
    }
    EXPECT_GT(delivered, 0u) << run.first.orders.size() << " orders at the start";
    EXPECT_GT(at.census.research, run.first.research);
    // Every country the computer leads has split its IC anew and has orders and research under
    // way; some of them have offered trade.
    EXPECT_FALSE(at.census.shares.empty());
    for (const auto& [tag, shares] : at.census.shares) {
      float sum = 0.0f;
      for (float share : shares) sum += share;
      EXPECT_NEAR(sum, 1.0f, 0.01f) << tag;
      EXPECT_NE(shares, run.first.shares.at(tag)) << tag << " kept its starting shares";
    }
    const auto tags = [](const std::vector<std::string>& list) {
      std::string out;
      for (const std::string& tag : list) out += tag + " ";
      return out;
    };
    EXPECT_TRUE(at.census.withoutOrders.empty()) << "no orders: " << tags(at.census.withoutOrders);
    EXPECT_TRUE(at.census.withoutResearch.empty()) << "no research: " << tags(at.census.withoutResearch);
    // The countries that lack nothing, or whose money cannot pay for an offer, offer nothing.
    EXPECT_LT(at.census.withoutOffers.size(), at.census.shares.size()) << "no trade offer: " << tags(at.census.withoutOffers);
    // The player's autosave option is one month: one save at each month's end, no more.
    const int monthEnds = (at.date.year - run.start.year) * 12 + at.date.month - run.start.month;
    EXPECT_EQ(at.autosaves, monthEnds) << "from " << int(run.start.month) << "/" << run.start.year << " to "
                                       << int(at.date.month) << "/" << at.date.year;
    ASSERT_FALSE(at.saved.empty());
    EXPECT_EQ(FirstDifference(at.resaved, at.saved), "");
  }
  SCOPED_TRACE("six months in");
  const Checkpoint& at = run.checkpoints[2];
  EXPECT_EQ(run.answered, (std::vector<uint32_t>{1003, 1001})) << "Germany's dated events, each once";
  for (const auto& [id, happened] : at.happened) EXPECT_TRUE(happened) << id;
  EXPECT_EQ(at.flags, (std::set<std::string>{"four_year_plan", "rhineland"}));
  // A drift step may fall between the two looks.
  EXPECT_LE(run.relationAfterChoice, run.relationAtChoice - 19.0f)
      << "marching into the Rhineland costs relations with France: " << run.relationAtChoice;
  for (const EffectWatch& w : run.watches)
    ASSERT_TRUE(std::isfinite(w.before) && std::isfinite(w.after))
        << w.tag << " around event " << w.event << ": " << w.before << " -> " << w.after;
  // Between the two looks at most a few game hours of the daily flow pass besides the event.
  EXPECT_NEAR(run.watches[0].Change(), 300.0f, 30.0f) << "the four-year plan's supplies";
  // Dissent goes no lower than 0.
  EXPECT_NEAR(run.watches[1].after, std::max(run.watches[1].before - 2.0f, 0.0f), 0.2f) << "the Rhineland's dissent";
  const bool frenchSaving = std::fabs(run.watches[2].Change() + 50.0f) < 10.0f;
  const bool frenchSupplies = std::fabs(run.watches[3].Change() - 200.0f) < 30.0f;
  EXPECT_NE(frenchSaving, frenchSupplies) << "France's choice shows in one stock: money "
                                          << run.watches[2].Change() << ", supplies " << run.watches[3].Change();
  EXPECT_TRUE(at.census.notFinite.empty()) << at.census.notFinite.front();
  EXPECT_TRUE(at.census.implausible.empty()) << at.census.implausible.front();
  ASSERT_FALSE(at.saved.empty());
  EXPECT_EQ(FirstDifference(at.resaved, at.saved), "");
}

}  // namespace
