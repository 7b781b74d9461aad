// The 1936 sample played by the computer alone: Italy's corps in Eritrea, beyond the sea from
// Italy, draws its supplies from home while its supply convoy runs, and goes without once the
// convoy is gone from a data copy. A computer air group at war raids the enemy's convoys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "country/Country.h"
#include "country/CountryTag.h"
#include "military/CombatValue.h"
#include "military/Division.h"
#include "military/Mission.h"
#include "military/Unit.h"
#include "rules/Convoy.h"
#include "support/AiGame.h"
#include "support/DataFolder.h"
#include "support/TestDir.h"
#include "support/WarScenario.h"
#include "world/Area.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

bool HasSampleGame() { return fs::exists(fs::path(QOR_TEST_DATA_DIR) / "scenarios" / "1936.kqg"); }

Country* Tagged(const char* tag) { return GetCountryByIndex(static_cast<int32_t>(FindCountryByTag(tag))); }

// Italy's land units that stand on another continent than Rome.
std::vector<Unit*> OverseasArmies(Country& italy) {
  std::vector<Unit*> out;
  const Province* rome = GetProvince(italy.capital);
  for (ListNode<Unit*>* n = italy.units.GetHead(); n; n = n->next) {
    Unit* u = n->deleted ? nullptr : n->value;
    const Province* at = u && u->IsLand() ? u->GetProvince() : nullptr;
    if (at && rome && at->continent != rome->continent && !u->divisions.IsEmpty()) out.push_back(u);
  }
  return out;
}

// A supply convoy of the country joins home with the area the unit stands in.
bool ConvoyJoinsHome(const Country& c, const Unit& u) {
  const Province* at = u.GetProvince();
  const Area* home = c.GetCapitalArea();
  for (const ListNode<const void*>* n = c.tracked_objects2.GetHead(); n; n = n->next)
    if (!n->deleted && at && TrackedConvoy(n->value)->JoinsAreas(home, at->area_object, at->area_object)) return true;
  return false;
}

// Every division of the units drew its supplies this hour, and each unit counts as in supply.
bool AllInSupply(const std::vector<Unit*>& units) {
  for (const Unit* u : units) {
    if (!u->IsInSupply()) return false;
    for (const ListNode<Division*>* d = u->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value && d->value->outOfSupply) return false;
  }
  return true;
}

float MeanOrganisation(const std::vector<Unit*>& units) {
  float sum = 0.0f;
  int count = 0;
  for (const Unit* u : units)
    for (const ListNode<Division*>* d = u->divisions.GetHead(); d; d = d->next)
      if (!d->deleted && d->value) {
        sum += d->value->organisation;
        ++count;
      }
  return count ? sum / static_cast<float>(count) : 0.0f;
}

// What the hours showed of the corps overseas.
struct Watch {
  int hours = 0;          // hours watched
  int joined = 0;         // hours the convoy joined home and the corps' area before and after
  int outWhileJoined = 0;  // of those, hours some division went without
  int out = 0;            // hours some division went without
  float organisationAtStart = 0.0f, organisationAtEnd = 0.0f;
};

Watch WatchCorps(qortest::AiGame& game, int days) {
  Watch w;
  Country* italy = Tagged("ITA");
  if (!italy) return w;
  std::vector<Unit*> corps = OverseasArmies(*italy);
  w.organisationAtStart = MeanOrganisation(corps);
  bool joinedBefore = !corps.empty() && ConvoyJoinsHome(*italy, *corps.front());
  GameDate until = game.Date();
  until.AddHours(days * 24);
  int idle = 0;
  while (!game.Ended() && until.IsAfter(game.Date()) && idle < qortest::AiGame::kStallFrames) {
    if (!game.Frame()) {
      ++idle;
      continue;
    }
    idle = 0;
    corps = OverseasArmies(*italy);
    if (corps.empty()) break;
    ++w.hours;
    const bool joinedNow = ConvoyJoinsHome(*italy, *corps.front());
    const bool supplied = AllInSupply(corps);
    if (!supplied) ++w.out;
    if (joinedBefore && joinedNow) {
      ++w.joined;
      if (!supplied) ++w.outWhileJoined;
    }
    joinedBefore = joinedNow;
  }
  w.organisationAtEnd = MeanOrganisation(corps);
  return w;
}

void Print(const char* what, const Watch& w) {
  std::printf("%s: %d hours, %d with the convoy, %d of those out of supply, %d out of supply in all; "
              "organisation %.2f -> %.2f\n",
              what, w.hours, w.joined, w.outWhileJoined, w.out, w.organisationAtStart, w.organisationAtEnd);
}

TEST(OverseasSupply1936, TheCorpsInEritreaStaysInSupplyWhileItsConvoyRuns) {
  if (!HasSampleGame()) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("overseas-supply");
  qortest::MakeDataFolder(root);
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    Country* italy = Tagged("ITA");
    ASSERT_NE(italy, nullptr);
    const std::vector<Unit*> corps = OverseasArmies(*italy);
    ASSERT_FALSE(corps.empty()) << "the sample has an Italian corps overseas";
    ASSERT_NE(corps.front()->GetProvince()->area_object, italy->GetCapitalArea());
    ASSERT_TRUE(ConvoyJoinsHome(*italy, *corps.front())) << "the sample's supply convoy joins it with home";
    const Watch w = WatchCorps(game, 90);
    Print("with the convoy", w);
    EXPECT_EQ(w.hours, 90 * 24);
    EXPECT_GT(w.joined, 0);
    EXPECT_EQ(w.outWhileJoined, 0) << "out of supply while the convoy ran";
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  if (!HasFailure()) fs::remove_all(root);
}

// What the supply of every province leans on: its area's hub and its supply link, by province id.
struct SupplyFrame {
  std::vector<int32_t> hubs, links;
  std::vector<std::vector<float>> reach;  // per country index: its reach factors
};

SupplyFrame TakeSupplyFrame() {
  SupplyFrame f;
  for (uint32_t id = 0; id < kProvinceCount; ++id) {
    const Province* p = GetProvince(id);
    f.hubs.push_back(p && p->area_object ? p->area_object->hub : -1);
    f.links.push_back(p ? p->supply_link : -1);
  }
  for (int32_t i = 0; i < kCountryCount; ++i) {
    const Country* c = GetCountryByIndex(i);
    f.reach.push_back(c ? std::vector<float>(std::begin(c->per_country_factor), std::end(c->per_country_factor))
                        : std::vector<float>());
  }
  return f;
}

// The first province (or country) whose entry differs, as text; empty when none does.
template <typename T>
std::string FirstChange(const char* what, const std::vector<T>& a, const std::vector<T>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (!(a[i] == b[i])) return std::string(what) + " " + std::to_string(i);
  return a.size() == b.size() ? "" : std::string(what) + " count";
}

// Supplies reach the corps overseas by way of the hubs, which the ports' pools and convoys
// steer: the game read back from its save must lean on the same hubs, links and reach as the
// game that wrote it, and the running game on the same hubs and links as a fresh pick.
TEST(OverseasSupply1936, ASavedGameLoadsWithTheHubsLinksAndReachOfTheRunningGame) {
  if (!HasSampleGame()) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("overseas-hubs");
  qortest::MakeDataFolder(root);
  SupplyFrame saved;
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.RunDays(20));
    saved = TakeSupplyFrame();
    // A fresh pick in the running game: every area's hub, then every link, as a load makes them.
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (Province* p = GetProvince(id); p && p->area_object) p->area_object->UpdateHub();
    for (uint32_t id = 0; id < kProvinceCount; ++id)
      if (Province* p = GetProvince(id); p && !p->IsSea()) p->UpdateSupplyLink();
    const SupplyFrame fresh = TakeSupplyFrame();
    EXPECT_EQ(FirstChange("hub of province", saved.hubs, fresh.hubs), "") << "a fresh pick moves a hub";
    EXPECT_EQ(FirstChange("link of province", saved.links, fresh.links), "") << "a fresh pick moves a link";
    ASSERT_TRUE(game.Save("scenarios\\save games\\hubs.kqg"));
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  {
    qortest::AiGame loaded((root / "").string(), true, qortest::AiGame::kSeed, 4, "scenarios\\save games\\hubs.kqg");
    ASSERT_TRUE(loaded.Started());
    const SupplyFrame back = TakeSupplyFrame();
    EXPECT_EQ(FirstChange("hub of province", saved.hubs, back.hubs), "");
    EXPECT_EQ(FirstChange("link of province", saved.links, back.links), "");
    EXPECT_EQ(FirstChange("reach of country", saved.reach, back.reach), "");
    for (const std::string& prompt : loaded.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  if (!HasFailure()) fs::remove_all(root);
}

// Italy's scenario file without its supply convoy.
std::string ItalyWithoutSupplyConvoy() {
  std::string text = qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "ITA.inc");
  for (size_t at = text.find("\n  convoy ="); at != std::string::npos; at = text.find("\n  convoy =", at + 1)) {
    const size_t end = text.find("\n  }", at);
    if (end == std::string::npos) break;
    const size_t stop = text.find('\n', end + 1);
    if (text.substr(at, end - at).find("supplies       = yes") == std::string::npos) continue;
    text.erase(at, stop - at);
    break;
  }
  return text;
}

// A data copy in which Italy has no supply convoy; with `convoys` off, the scenario's rules let
// no country run one, so the computer makes none either.
fs::path FolderWithoutSupplyConvoy(const char* name, bool convoys) {
  const fs::path root = qortest::FreshDir(name);
  qortest::MakeDataFolder(root);
  const std::string italy = ItalyWithoutSupplyConvoy();
  if (italy == qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "ITA.inc")) return {};
  std::ofstream(qortest::PrivateDataFile(root, fs::path("scenarios") / "1936" / "ITA.inc"), std::ios::binary) << italy;
  if (!convoys) {
    std::string scenario = qortest::ReadSampleFile(fs::path("scenarios") / "1936.kqg");
    const size_t at = scenario.find("convoy = yes");
    if (at == std::string::npos) return {};
    scenario.replace(at, 12, "convoy = no ");
    std::ofstream(qortest::PrivateDataFile(root, fs::path("scenarios") / "1936.kqg"), std::ios::binary) << scenario;
  }
  return root;
}

// The computer keeps its areas overseas supplied: a convoy of its own takes the sample's place.
TEST(OverseasSupply1936, WithoutTheSamplesConvoyItalySendsOneOfItsOwn) {
  if (!HasSampleGame()) GTEST_SKIP() << "no sample data";
  const fs::path root = FolderWithoutSupplyConvoy("overseas-own-convoy", true);
  ASSERT_FALSE(root.empty()) << "no supply convoy to take";
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    ASSERT_FALSE(OverseasArmies(*Tagged("ITA")).empty());
    const Watch w = WatchCorps(game, 30);
    Print("the computer's own convoy", w);
    EXPECT_GT(w.joined, 29 * 24) << "the computer's convoy ran";
    EXPECT_EQ(w.outWhileJoined, 0);
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  if (!HasFailure()) fs::remove_all(root);
}

TEST(OverseasSupply1936, WithoutConvoysTheCorpsInEritreaGoesOutOfSupplyOnceItsDepotIsEmpty) {
  if (!HasSampleGame()) GTEST_SKIP() << "no sample data";
  const fs::path root = FolderWithoutSupplyConvoy("overseas-no-convoy", false);
  ASSERT_FALSE(root.empty()) << "no supply convoy or convoy rule to take";
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    Country* italy = Tagged("ITA");
    ASSERT_NE(italy, nullptr);
    const std::vector<Unit*> corps = OverseasArmies(*italy);
    ASSERT_FALSE(corps.empty());
    const Watch w = WatchCorps(game, 90);
    Print("without convoys", w);
    EXPECT_EQ(w.joined, 0);
    EXPECT_GT(w.out, 0) << "the corps never went without";
    EXPECT_LT(w.organisationAtEnd, w.organisationAtStart) << "it keeps its organisation without supplies";
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  if (!HasFailure()) fs::remove_all(root);
}

// France at war with Britain from the first day, its air group of naval bombers: Britain's
// convoy home runs up the Channel, within the group's reach.
std::string FranceWithNavalBombers() {
  std::string text = qortest::ReadSampleFile(fs::path("scenarios") / "1936" / "FRA.inc");
  const size_t group = text.find("\n  airunit =");
  const size_t end = group == std::string::npos ? group : text.find("\n  }", group);
  for (size_t at = text.find("= multi_role", group); at != std::string::npos && at < end;
       at = text.find("= multi_role", at + 1))
    text.replace(at, 12, "= naval_bomber");
  return text;
}

TEST(ConvoyAirRaid1936, AComputerAirGroupAtWarRaidsTheEnemysConvoys) {
  if (!HasSampleGame()) GTEST_SKIP() << "no sample data";
  const fs::path root = qortest::FreshDir("convoy-air-raid");
  qortest::MakeDataFolder(root);
  ASSERT_TRUE(qortest::WriteScenarioWithWar(root, "FRA", "ENG"));
  const std::string france = FranceWithNavalBombers();
  ASSERT_NE(france.find("= naval_bomber"), std::string::npos);
  std::ofstream(qortest::PrivateDataFile(root, fs::path("scenarios") / "1936" / "FRA.inc"), std::ios::binary) << france;
  {
    qortest::AiGame game((root / "").string());
    ASSERT_TRUE(game.Started());
    Country* french = Tagged("FRA");
    Country* british = Tagged("ENG");
    ASSERT_TRUE(french && british);
    ASSERT_TRUE(french->IsAtWarWith(british->GetIndex()));
    AirUnit* raider = nullptr;
    for (int hour = 0; hour < 60 * 24 && !raider && !game.Ended(); ++hour) {
      if (!game.Frame()) continue;
      for (ListNode<Unit*>* n = french->units.GetHead(); n && !raider; n = n->next)
        if (AirUnit* air = !n->deleted && n->value ? n->value->AsAirUnit() : nullptr)
          if (air->mission.type == MISSION_CONVOY_AIR_RAIDING) raider = air;
    }
    ASSERT_NE(raider, nullptr) << "no French air group went raiding in two months";
    const uint32_t target = raider->mission.target;
    std::printf("raiding over %u from %u on %d-%02d-%02d\n", target, raider->base, game.Date().year,
                game.Date().month + 1, game.Date().day + 1);
    CombatValue own = raider->GetCombatStats(), enemy;
    EXPECT_GT(french->GetConvoyRaidValue(own, enemy, target), 0.0f) << "over " << target;
    // A sea province no convoy passes is worth nothing.
    uint32_t empty = 0;
    for (uint32_t id = 1; id < kProvinceCount && !empty; ++id) {
      const Province* p = GetProvince(id);
      bool passed = false;
      for (const Country* c : CountryTable)
        for (const ListNode<RegisteredObject*>* k = c ? c->convoys.GetHead() : nullptr; k && !passed; k = k->next)
          if (const Convoy* convoy = k->deleted ? nullptr : AsConvoy(k->value)) passed = convoy->RouteContains(id);
      if (p && p->IsSea() && !passed) empty = id;
    }
    ASSERT_NE(empty, 0u);
    EXPECT_EQ(french->GetConvoyRaidValue(own, enemy, empty), 0.0f) << "over " << empty;
    for (const std::string& prompt : game.Prompts()) ADD_FAILURE() << "prompt: " << prompt;
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
