// The 1936 scenario's relations, colour table and saved game.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Scenario1936Internal.h"
#include "core/ExcelFile.h"
#include "core/Identity.h"
#include "core/ScriptFile.h"
#include "core/ScriptNode.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/DomesticPolicy.h"
#include "data/Globals.h"
#include "scenario/SaveGameWriter.h"
#include "data/ScenarioHeader.h"
#include "scenario/ScenarioReader.h"
#include "scripting/EventDatabase.h"
#include "data/UnitModelFiles.h"
#include "military/GameLists.h"
#include "platform/ErrorPrompt.h"
#include "rules/CountryGroup.h"
#include "rules/Relation.h"
#include "rules/Treaty.h"
#include "rules/War.h"
#include "world/Geography.h"
#include "world/IdMap.h"
#include "world/Province.h"

namespace sample {

namespace {

uint32_t Index(const char* tag) { return FindCountryByTag(tag); }

// Both sides of a relation alike.
void Relate(const char* a, const char* b, float value, bool war = false) {
  Country* x = CountryTable[Index(a)];
  Country* y = CountryTable[Index(b)];
  if (!x || !y) throw std::runtime_error(std::string("no country for the relation ") + a + " " + b);
  for (auto [one, other] : {std::pair{x, y}, std::pair{y, x}}) {
    Relation& r = one->relations.Get(other->GetIndex());
    r.SetValue(value);
    r.war = war ? 1 : 0;
  }
}

}  // namespace

void AddRelations1936() {
  // Italy's war in Ethiopia; the Chinese civil war, the Ma clique riding with the Nationalists
  // and Sinkiang sheltering the Communists.
  Relate("ITA", "ETH", -200, true);
  Relate("CHI", "CXB", 80);
  Relate("CHC", "SIK", 60);
  for (const char* nationalist : {"CHI", "CXB"})
    for (const char* communist : {"CHC", "SIK"}) Relate(nationalist, communist, -150, true);
  // Manchukuo is Japan's puppet.
  Relate("JAP", "MAN", 200);
  CountryTable[Index("MAN")]->relations.master = Index("JAP");
  // The Little Entente; France's eastern friends; the German-Polish declaration.
  Relate("CZE", "ROM", 120);
  Relate("CZE", "YUG", 120);
  Relate("ROM", "YUG", 120);
  for (const char* friendOfFrance : {"CZE", "ROM", "YUG", "POL"}) Relate("FRA", friendOfFrance, 100);
  // France stands guarantee for Czechoslovakia and Poland.
  for (const char* guaranteed : {"CZE", "POL"})
    CountryTable[Index("FRA")]->relations.Get(Index(guaranteed)).date = GameDate(0, 1, 0, 1935);
  Relate("GER", "POL", 50);
  // Austria lets German forces in, and Germany stands guarantee for it.
  Relate("GER", "AUS", 60);
  CountryTable[Index("GER")]->relations.Get(Index("AUS")).access = 1;
  CountryTable[Index("GER")]->relations.Get(Index("AUS")).date = GameDate(0, 1, 6, 1935);
  // Germany counts a Czechoslovak border province among its own: a claim.
  Country* czechoslovakia = CountryTable[Index("CZE")];
  if (!czechoslovakia || czechoslovakia->owned_provinces.IsEmpty())
    throw std::runtime_error("Czechoslovakia holds no province to claim");
  CountryTable[Index("GER")]->national_provinces.AddTail(czechoslovakia->owned_provinces.GetHead()->value);
  Relate("ENG", "FRA", 120);
  Relate("ENG", "USA", 80);
  // Britain's care for the Low Countries' independence.
  Relate("ENG", "BEL", 80);
  Relate("ENG", "HOL", 60);
  Relate("GER", "ITA", 40);
  Relate("GER", "SOV", -80);
  Relate("JAP", "SOV", -100);
  Relate("JAP", "CHI", -120);
  Relate("ITA", "ENG", -40);
  Relate("ITA", "FRA", -20);
}

void AddPolicies1936() {
  // The governments of 1936, as slider values 0..9 (the files write one more): democratic,
  // political left, freedom, free market, professional army, defence lobby, intervention.
  // The ideology matrix makes them the democracies, dictatorships and autocracies they were;
  // the countries not named keep the middle values, paternal autocracies.
  struct Government {
    const char* tag;
    int32_t sliders[7];
  };
  static const Government kGovernments[] = {
      {"ENG", {8, 4, 7, 7, 6, 4, 6}}, {"FRA", {8, 6, 7, 5, 3, 4, 5}}, {"USA", {9, 4, 8, 8, 5, 3, 2}},
      {"BEL", {7, 4, 7, 6, 4, 4, 4}}, {"HOL", {7, 4, 7, 7, 4, 3, 3}}, {"CZE", {7, 5, 6, 5, 5, 5, 6}},
      {"GER", {0, 1, 1, 3, 4, 8, 7}}, {"ITA", {2, 2, 2, 4, 5, 7, 7}}, {"SOV", {0, 8, 0, 0, 3, 7, 5}},
      {"JAP", {3, 3, 3, 5, 6, 8, 7}}};
  for (const Government& g : kGovernments) {
    Country* c = CountryTable[Index(g.tag)];
    if (!c || !c->policy) throw std::runtime_error(std::string("no policy for ") + g.tag);
    for (int i = 0; i < 7; ++i) c->policy->sliders[i] = g.sliders[i];
  }
}

ScriptBlockNode* GlobalData1936() {
  // The global data's id block is the editor's 99: alliances, wars, pacts, trade.
  constexpr uint32_t kAllianceType = 4951, kWarType = 4952, kPactType = 4953;
  Globals globals;
  Globals* previous = TheGlobals;
  TheGlobals = &globals;
  auto group = [](uint32_t type, uint32_t id, uint8_t kind, const std::vector<const char*>& tags) {
    auto* g = new CountryGroup(TypedId(type, id), kind);
    for (const char* tag : tags) g->GetMembers().AddTail(Index(tag));
    return g;
  };
  // The Little Entente.
  globals.alliances.AddTail(group(kAllianceType, 1, CountryGroup::kAlliance, {"CZE", "ROM", "YUG"}));
  // Japan and its puppet Manchukuo fight as one.
  globals.alliances.AddTail(group(kAllianceType, 2, CountryGroup::kAlliance, {"JAP", "MAN"}));
  // Italy's war in Ethiopia since October 1935; the Chinese civil war.
  uint32_t next = 1;
  using Side = std::vector<const char*>;
  for (auto [attackers, defenders, start] : {std::tuple{Side{"ITA"}, Side{"ETH"}, GameDate(0, 2, 9, 1935)},
                                             std::tuple{Side{"CHI", "CXB"}, Side{"CHC", "SIK"}, GameDate(0, 0, 7, 1927)}}) {
    auto* war = new War(TypedId(kWarType, next++));
    war->SetAttackers(group(kWarType, next++, 1, attackers));
    war->SetDefenders(group(kWarType, next++, 1, defenders));
    war->startDate = start;
    for (const Side* side : {&attackers, &defenders})
      for (const char* tag : *side) war->involved.AddTail(Index(tag));
    globals.wars.AddTail(war);
  }
  // The German-Polish declaration of January 1934, for ten years.
  auto* pact = new Treaty(TypedId(kPactType, 1));
  pact->Init(Treaty::kNonAggression);
  pact->first = Index("GER");
  pact->second = Index("POL");
  pact->startDate = GameDate(0, 25, 0, 1934);
  pact->expiryDate = GameDate(0, 25, 0, 1944);
  globals.treaties.AddTail(pact);
  AddTradeAgreements1936(globals.treaties);
  ScriptBlockNode* block = globals.WriteGlobals();
  TheGlobals = previous;
  return block;
}

void WriteCountryCsv1936(DataFolder& out, const World1936& world) {
  // Tags that touch: owners of runs that follow each other across a boundary line on the
  // id map's rows, every fourth row.
  IdMap map;
  if (!map.Load("map\\id.tbl")) throw std::runtime_error("cannot read map\\id.tbl");
  std::set<std::pair<uint32_t, uint32_t>> touching;
  for (int32_t y = 0; y < 11520; y += 4) {
    uint32_t count = 0;
    const IdMap::Run* runs = map.RowRuns(y, &count);
    uint32_t last = 0;
    for (uint32_t i = 0; runs && i < count; ++i) {
      const int id = runs[i].id;
      if (id == kBoundaryPixelId) continue;
      const uint32_t owner = id > 0 && id < static_cast<int>(world.owner.size()) ? world.owner[id] : 0;
      if (owner && last && owner != last) touching.insert({std::min(owner, last), std::max(owner, last)});
      last = owner;  // the sea parts neighbours too
    }
  }
  // The tags in play and those the other sample tables name, in index order.
  std::set<uint32_t> tags;
  for (uint32_t t : world.owner)
    if (t) tags.insert(t);
  for (const char* t : {"SPA", "SPR", "POL", "FIN", "UKR", "KOR", "JAP", "USA", "CHI", "AST"}) tags.insert(Index(t));
  // The majors keep their colours; the others take the first of the rest that no neighbour
  // has, in an order that keeps like hues apart (black is the sea's; yellow and light yellow
  // look alike).
  const char* const kColours[] = {"Red",       "Blue",  "DarkGray",   "DarkGreen", "DarkRed",  "LightBrown", "Green",
                                  "LightBlue", "Orange", "Gray",      "LightGreen", "Brown",   "DarkBlue",   "Yellow",
                                  "LightRed",  "White",  "DarkBrown", "LightGray",  "DarkYellow", "LightOrange",
                                  "DarkOrange"};
  constexpr size_t kColourCount = sizeof kColours / sizeof kColours[0];
  constexpr size_t kFirstFree = 7;
  const std::pair<const char*, size_t> fixed[] = {{"ENG", 0}, {"FRA", 1}, {"GER", 2}, {"ITA", 3},
                                                  {"SOV", 4}, {"JAP", 5}, {"USA", 6}};
  std::map<uint32_t, size_t> colour;
  for (auto [tag, c] : fixed) colour[Index(tag)] = c;
  size_t start = 0;  // the minors spread over the colours: each search starts after the last
  for (uint32_t t : tags) {
    if (colour.count(t)) continue;
    std::set<size_t> used;
    for (auto [a, b] : touching) {
      if (a == t && colour.count(b)) used.insert(colour[b]);
      if (b == t && colour.count(a)) used.insert(colour[a]);
    }
    size_t c = kFirstFree + start % (kColourCount - kFirstFree);
    for (size_t tries = 0; used.count(c) && tries < kColourCount - kFirstFree; ++tries)
      c = kFirstFree + (c - kFirstFree + 1) % (kColourCount - kFirstFree);
    start = c - kFirstFree + 1;
    colour[t] = c;
  }
  auto major = [](uint32_t t) {
    for (const char* m : {"ENG", "FRA", "GER", "ITA", "SOV", "JAP", "USA"})
      if (Index(m) == t) return true;
    return false;
  };
  // Leaders of the tag's own pool for the majors and the few minors with a name list;
  // sprites of a major of the same part of the world.
  std::string csv = "Tag;Colour;Leaders;Sprites;\r\n";
  for (uint32_t t : tags) {
    const std::string tag = GetCountryTagRecord(t).tag;
    std::string leaders = tag, sprites = tag;
    if (!major(t)) {
      const bool asia = tag == "MAN" || tag == "KOR" || tag == "CHI" || tag == "CHC" || tag == "SIA" || tag == "MON" ||
                        tag == "CSX" || tag == "CGX" || tag == "CYN" || tag == "CXB" || tag == "SIK" ||
                        tag == "TIB" || tag == "NEP" || tag == "PHI";
      const bool americas = tag == "CAN" || tag == "MEX" || tag == "CUB" || tag == "DOM" || tag == "HAI" ||
                            tag == "GUA" || tag == "HON" || tag == "NIC" || tag == "COS" || tag == "PAN" ||
                            tag == "COL" || tag == "VEN" || tag == "ECU" || tag == "PRU" || tag == "BOL" ||
                            tag == "CHL" || tag == "ARG" || tag == "URU" || tag == "PAR" || tag == "BRA";
      const bool dominion = tag == "AST" || tag == "NZL" || tag == "SAF" || tag == "IRE";
      sprites = asia ? "JAP" : americas ? "USA" : dominion ? "ENG" : tag == "UKR" ? "SOV" : "GER";
      const bool ownPool = tag == "POL" || tag == "HOL" || tag == "BEL" || tag == "SPA" || tag == "FIN" ||
                           tag == "CHI";
      leaders = ownPool ? tag : tag == "SPR" ? "SPA" : sprites;
      if (tag == "SPA" || tag == "SPR") sprites = "SPA";
    }
    csv += tag + ";" + kColours[colour[t]] + ";" + leaders + ";" + sprites + ";\r\n";
  }
  csv += "END;;;;\r\n";
  out.WriteText("db\\country.csv", csv);
}

void WriteSavedGame1936(const char* scenario, const char* save) {
  Globals globals;
  Globals* previousGlobals = TheGlobals;
  TheGlobals = &globals;
  std::vector<std::string> prompts;
  platform::SetPromptHandler([&prompts](const std::string&, const std::string& text) {
    prompts.push_back(text);
    return platform::PromptAnswer::Ignore;
  });
  CreateProvinceArray();
  ClearGeographyLists();
  // The countries' model lists are checked against the unit database.
  LoadUnitModelFiles();
  {
    ExcelFile table("db\\province.csv");
    table.SkipLines(1);
    for (uint32_t r = 0; r < kProvinceCount; ++r) {
      GetProvince(r)->Reset();
      GetProvince(r)->ReadTableRow(table, r == 0, r);
    }
  }
  int32_t result = 0;
  {
    // The scenario's events are read by the game's own reader, and the save names their file.
    EventDatabase events;
    EventDatabase* previousEvents = TheEventDatabase;
    TheEventDatabase = &events;
    {
      ScriptFile file(scenario, "r");
      ScenarioReader reader(&file);
      result = ReadWholeScenarioFile(reader);
    }
    if (result == 0) result = SaveGameFile(save);
    TheEventDatabase = previousEvents;
  }
  platform::SetPromptHandler(nullptr);
  delete TheScenarioHeader;
  TheScenarioHeader = nullptr;
  DeleteGame1936();
  Globals::ClearUnitModels();
  TheGlobals = previousGlobals;
  if (result != 0) throw std::runtime_error(std::string("the game could not read and save ") + scenario);
  if (!prompts.empty()) throw std::runtime_error(std::string("reading ") + scenario + ": " + prompts.front());
}

void DeleteGame1936() {
  ReleaseProduction1936();
  // Units are not their countries' to delete yet: they go first.
  DeleteAllUnits();
  for (Country*& c : CountryTable) {
    delete c;
    c = nullptr;
  }
  ClearCountryTable();
  DestroyIdRegistries();
  DestroyProvinceArray();
}

}  // namespace sample
