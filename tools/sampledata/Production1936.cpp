// What three majors have under way in 1936: production orders, divisions waiting in the pool,
// and research projects with their teams in the research slots.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "Scenario1936Internal.h"
#include "core/TypedId.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Research.h"
#include "data/Technology.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "rules/Development.h"
#include "world/Province.h"

namespace sample {

namespace {

// The editor's id blocks: the seventh type of a country's block holds its orders, pool
// divisions and projects.
constexpr uint32_t kOtherSlot = 7;
TypedId OtherId(uint32_t country, uint32_t number) { return TypedId(CountryIdType(country, kOtherSlot), number); }

struct Plan {
  const char* tag;
  uint32_t firstTeam;   // the first id of the country's team table
  uint32_t technology;  // researched by the first team
};

// Team ids as the team tables give them out (block * 100, block 0 from 1).
constexpr Plan kPlans[] = {{"GER", 1, 1020}, {"ENG", 100, 2010}, {"SOV", 200, 1030}};

template <class D>
D* Named(D* order, const char* name) {
  std::snprintf(order->name, sizeof order->name, "%s", name);
  order->SetName(order->name);
  return order;
}

std::vector<std::unique_ptr<TechTeam>>& StandInTeams() {
  static std::vector<std::unique_ptr<TechTeam>> teams;
  return teams;
}
std::vector<std::unique_ptr<TechApplication>>& StandInTechnologies() {
  static std::vector<std::unique_ptr<TechApplication>> technologies;
  return technologies;
}
std::vector<ResearchProject*>& StandInProjects() {
  static std::vector<ResearchProject*> projects;
  return projects;
}

// Germany's queue beside the common orders: a series of infantry divisions under way and a
// single division ordered under a name of its own; and stockpiles in two provinces away
// from the capital.
void AddGermanQueue(Country* c, uint32_t index, const GameDate& start) {
  auto* series = Named(new DivisionDevelopment(), "3 Infantry Division");
  series->SetId(OtherId(index, 3));
  series->type = kInfantry;
  series->model = 0;
  series->size = 3;
  series->done = 1;
  series->days = series->days_for_first = 90;
  series->cost = 1.5f;
  series->manpower = 4.0f;
  series->date = start;
  series->date.AddDays(180);
  auto* guard = Named(new DivisionDevelopment(), "Feldherrnhalle Guard");
  guard->SetId(OtherId(index, 4));
  guard->type = kInfantry;
  guard->model = 0;
  guard->size = 1;
  guard->days = guard->days_for_first = 120;
  guard->cost = 2.0f;
  guard->manpower = 5.0f;
  guard->lastRatio = 0.5f;
  guard->date = start;
  guard->date.AddDays(120);
  for (Development* order : {static_cast<Development*>(series), static_cast<Development*>(guard)}) {
    order->owner = c;
    c->developments.AddTail(order);
  }
}

void AddGermanStockpiles(const World1936& world, uint32_t index) {
  const int capital = world.capital.at(index);
  int placed = 0;
  for (uint32_t id = 1; id < world.owner.size() && id < kProvinceCount && placed < 2; ++id) {
    if (world.owner[id] != index || world.controller[id] != index || static_cast<int>(id) == capital) continue;
    Province* p = GetProvince(id);
    p->supplypool = placed == 0 ? 12345.6f : 9999.0f;
    p->oilpool = placed == 0 ? 500.0f : 10000.0f;
    ++placed;
  }
  if (placed < 2) throw std::runtime_error("no two German provinces for the stockpiles");
}

constexpr uint32_t kGuidedRocket = 6010;

void AddProject(Country* c, const TypedId& id, uint32_t teamId, uint32_t technologyId) {
  auto* project = new ResearchProject(c);
  project->SetId(id);
  project->ongoing = 1;
  c->research_projects.AddTail(project);
  auto& team = StandInTeams().emplace_back(std::make_unique<TechTeam>());
  team->SetId(TypedId(kTechTeamIdType, teamId));
  auto& technology = StandInTechnologies().emplace_back(std::make_unique<TechApplication>());
  technology->SetIdParts(kTechIdType, technologyId);
  project->SetApplication(technology.get());
  project->SetTeam(team.get());
  StandInProjects().push_back(project);
}

}  // namespace

void AddProduction1936(const World1936& world) {
  for (const Plan& plan : kPlans) {
    const uint32_t index = FindCountryByTag(plan.tag);
    Country* c = CountryTable[index];
    if (!c) throw std::runtime_error(std::string("no country for the production of ") + plan.tag);
    const auto capital = static_cast<uint16_t>(world.capital.at(index));
    const GameDate start(0, 0, 0, 1936);

    // Under way since the start: due after its days, with its IC and men booked.
    auto book = [&](Development* order, uint32_t number, uint8_t size, int32_t days, float cost, float men) {
      order->SetId(OtherId(index, number));
      order->size = size;
      order->days = order->days_for_first = days;
      order->cost = cost;
      order->manpower = men;
      order->date = start;
      order->date.AddDays(days);
    };
    auto* transports = Named(new ConvoyDevelopment(), "Transports");
    transports->type = 0;
    transports->kind = 0;
    book(transports, 1, 2, 60, 1.0f, 0.2f);
    auto* factory = Named(new ProvinceDevelopment(), "Industry");
    factory->type = kIndustry;
    factory->kind = kIndustry;
    factory->province = capital;
    book(factory, 2, 1, 300, 2.0f, 2.0f);
    for (Development* order : {static_cast<Development*>(transports), static_cast<Development*>(factory)}) {
      order->owner = c;
      c->developments.AddTail(order);
    }
    GetProvince(capital)->developments.AddTail(factory);

    for (uint32_t n = 0; n < 2; ++n) {
      auto* d = new ArmyDivision(OtherId(index, 10 + n), c);
      d->type = kInfantry;
      d->SetName((std::string(n == 0 ? "1st" : "2nd") + " Reserve Division").c_str());
      d->country = index;
      d->organisation = 15.0f;
      c->division_pool.AddTail(d);
    }

    if (std::string(plan.tag) == "GER") AddGermanQueue(c, index, start);

    // Two teams in the slots; the first works on a project. The stand-ins carry only the ids
    // the country block writes; the game reads the teams and technologies from their tables.
    for (uint32_t slot = 0; slot < 2; ++slot)
      c->SetResearchTeam(static_cast<int32_t>(slot), TypedId(kTechTeamIdType, plan.firstTeam + slot));
    AddProject(c, OtherId(index, 20), plan.firstTeam, plan.technology);
    // Germany's second team works on the guided rocket, whose last part takes twice as long.
    if (std::string(plan.tag) == "GER") AddProject(c, OtherId(index, 21), plan.firstTeam + 1, kGuidedRocket);
  }
  AddGermanStockpiles(world, FindCountryByTag("GER"));
}

void ReleaseProduction1936() {
  for (ResearchProject* project : StandInProjects()) {
    project->SetTeam(nullptr);
    project->SetApplication(nullptr);
  }
  StandInProjects().clear();
  StandInTeams().clear();
  StandInTechnologies().clear();
}

}  // namespace sample
