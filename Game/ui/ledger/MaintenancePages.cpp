#include "ui/ledger/MaintenancePages.h"

#include <cstdio>
#include <utility>

#include "core/TextDatabase.h"
#include "engine/CImage.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/PieChart.h"
#include "engine/Rect.h"
#include "ui/LocalPlayer.h"

namespace {

constexpr size_t kTextLimit = 255;
// Draw's offsets rest on these sizes: titles are centred 100 to the right of a chart's edge, half
// its width, and swatches begin at 210, just past it.
constexpr int32_t kChartSize = 200, kSwatchSize = 16;
// Legend lines are cut here so that a long one never runs off the book.
constexpr int32_t kPageRight = 1016;

// A null text becomes an empty one.
std::string Cut(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kTextLimit) s.resize(kTextLimit);
  return s;
}

// What one arm or type costs to keep.
struct Upkeep {
  int32_t count = 0;
  float supplies = 0.0f, oil = 0.0f, manpower = 0.0f;
  void Add(const Division& d) {
    ++count;
    supplies += d.GetDailySupplyConsumption();
    oil += d.GetDailyFuelConsumption();
    manpower += d.GetModelManpower();
  }
};

// visit(division) for the divisions of the player's units and those of his pool on their way
// somewhere; a new division waiting for its first deployment costs nothing yet.
template <class Visit>
void ForEachKeptDivision(Visit&& visit) {
  if (!TheLocalPlayer) return;
  ForEachCountryDivision(*LocalPlayerCountry(), [&](const Division& d, const Unit* unit) {
    if (unit || d.redeployTarget != 0) visit(d);
  });
}

// The flag must match the format: true for %i, which needs an int, and false for %.0f, which needs
// a double and rounds, so 12.6 reads 13. Text beyond 255 characters is cut by snprintf.
std::string Legend(const char* format, const char* name, double value, bool whole) {
  char text[kTextLimit + 1];
  if (whole)
    std::snprintf(text, sizeof text, format, name ? name : "", static_cast<int>(value));
  else
    std::snprintf(text, sizeof text, format, name ? name : "", value);
  return text;
}

// The four groups of every page, each with a line per entry of the table.
void AddUpkeepGroups(PieChartPage& page, const std::vector<std::pair<const char*, uint16_t>>& names,
                     const std::vector<Upkeep>& upkeep) {
  // Both vectors run in parallel, so upkeep needs an entry for each name. The order of the groups
  // is their place on the page: numbers and supplies above, oil and manpower below.
  const int32_t numbers = page.AddGroup(GetText("EYRNUMDIV"));
  for (size_t i = 0; i < names.size(); ++i)
    page.AddEntry(numbers, Legend("%s %i", names[i].first, upkeep[i].count, true).c_str(),
                  static_cast<float>(upkeep[i].count), names[i].second);
  const std::pair<const char*, float Upkeep::*> sums[] = {
      {"EYRSUPPLYCOST", &Upkeep::supplies}, {"EYROILCOST", &Upkeep::oil}, {"EYRREINFCOST", &Upkeep::manpower}};
  // The legend shows a rounded sum, while the slice gets the exact one.
  for (const auto& [key, field] : sums) {
    const int32_t group = page.AddGroup(GetText(key));
    for (size_t i = 0; i < names.size(); ++i)
      page.AddEntry(group, Legend("%s %.0f", names[i].first, upkeep[i].*field, false).c_str(), upkeep[i].*field,
                    names[i].second);
  }
}

}  // namespace

PieLegendEntry::PieLegendEntry(const char* legend, uint16_t swatchColour)
    : text(Cut(legend)), colour(swatchColour), swatch(std::make_unique<PieChart>(kSwatchSize, kSwatchSize, nullptr)) {
  swatch->segments.AddTail(new PieSegment{colour, 100.0f});
  // Rendered at once, because RenderCharts covers only the groups' large charts.
  swatch->Render();
}

// Defined here, where PieChart is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
PieLegendEntry::~PieLegendEntry() = default;

PieGroup::PieGroup(const char* groupTitle)
    : title(Cut(groupTitle)), chart(std::make_unique<PieChart>(kChartSize, kChartSize, nullptr)) {}

PieGroup::~PieGroup() = default;

PieChartPage::PieChartPage(const char* pageTitle) : LedgerPage(pageTitle) {}

PieChartPage::~PieChartPage() = default;

int32_t PieChartPage::AddGroup(const char* groupTitle) {
  groups.push_back(std::make_unique<PieGroup>(groupTitle));
  // The index stays good until Clear, as groups are only added at the end.
  return static_cast<int32_t>(groups.size()) - 1;
}

// The slice and its legend line share one colour, which is all that links them on screen. The
// chart does not show the new slice until RenderCharts runs.
void PieChartPage::AddEntry(int32_t group, const char* text, float value, uint16_t colour) {
  if (group < 0 || group >= static_cast<int32_t>(groups.size())) return;
  PieGroup& g = *groups[static_cast<size_t>(group)];
  g.chart->segments.AddTail(new PieSegment{colour, value});
  g.entries.push_back(std::make_unique<PieLegendEntry>(text, colour));
}

void PieChartPage::RenderCharts() {
  for (auto& g : groups) g->chart->Render();
}

int PieChartPage::Draw(uint32_t arg) {
  LedgerPage::Draw(arg);
  CImage* target = Display::backBuffer;
  Font* titleFont = GetFont("gfx\\fonts\\eurostilecond20bold.bmp");
  Font* legendFont = GetFont("gfx\\fonts\\eurostilecond14.bmp");
  const uint16_t black = RgbTo16(0, 0, 0);
  for (size_t i = 0; i < groups.size(); ++i) {
    const PieGroup& g = *groups[i];
    // Even groups go left and odd ones right, two to a row: group 3 lands at x = 200 + 400 = 600
    // and y = 120 + 280 = 400.
    const int32_t x = 200 + 400 * static_cast<int32_t>(i % 2), y = 120 + 280 * static_cast<int32_t>(i / 2);
    if (titleFont && target) titleFont->DrawTextCentered(g.title.c_str(), x + 100, y, target, black);
    g.chart->MoveToAndDraw(x, y + 25);
    // The legend starts level with the chart. Twelve lines of 20 take 240 of the 255 pixels left
    // before the next row's title.
    int32_t line = y + 25;
    for (const auto& e : g.entries) {
      e->swatch->MoveToAndDraw(x + 210, line);
      const Rect clip{x + 230, line, kPageRight, line + 20};
      if (legendFont && target) legendFont->DrawText(e->text.c_str(), x + 230, line, target, black, &clip);
      line += 20;
    }
  }
  return 0;
}

// The number 17 is the place of this title key in the book's order; the pages by type follow as 18
// to 20.
MaintenancePage::MaintenancePage() : PieChartPage(GetText("EYRMAINTANCE")) { pageNumber = 17; }

void MaintenancePage::FillRows() {
  std::vector<Upkeep> arms(3);
  ForEachKeptDivision([&](const Division& d) {
    // Whatever is neither an air wing nor a ship counts as army. The enum value is the index into
    // arms, so it must follow the order of the names below: army, navy, air force.
    const LedgerArm arm = d.IsAirWing() ? LedgerArm::kAirForce : d.IsShip() ? LedgerArm::kNavy : LedgerArm::kArmy;
    arms[static_cast<size_t>(arm)].Add(d);
  });
  AddUpkeepGroups(*this,
                  {{GetText("EYR_ARMY"), RgbTo16(200, 100, 100)},
                   {GetText("EYR_NAVY"), RgbTo16(100, 100, 200)},
                   {GetText("EYR_AIRFORCE"), RgbTo16(100, 200, 200)}},
                  arms);
  RenderCharts();
}

// TypeName holds only a pointer to its key, so the keys must outlive the page; the pages below
// pass string literals.
ArmTypeMaintenancePage::ArmTypeMaintenancePage(const char* titleKey, int32_t index, LedgerArm kind,
                                               std::vector<TypeName> typeNames)
    : PieChartPage(GetText(titleKey)), arm(kind), types(std::move(typeNames)) {
  pageNumber = index;
}

void ArmTypeMaintenancePage::FillRows() {
  // The colours go by the type's place on the page.
  static constexpr int32_t kPalette[12][3] = {{100, 100, 200}, {100, 200, 100}, {200, 100, 100}, {100, 200, 200},
                                              {200, 100, 200}, {200, 200, 100}, {150, 100, 50},  {100, 50, 150},
                                              {50, 150, 100},  {150, 150, 100}, {150, 100, 150}, {100, 150, 150}};
  std::vector<Upkeep> byType(types.size());
  ForEachKeptDivision([&](const Division& d) {
    // Divisions of another arm are left out before their type is compared.
    if (!IsOfArm(d, arm)) return;
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i].type == d.type) byType[i].Add(d);
  });
  std::vector<std::pair<const char*, uint16_t>> names;
  std::vector<Upkeep> shown;
  // The palette limits a page to twelve types; a thirteenth would not be shown.
  for (size_t i = 0; i < types.size() && i < std::size(kPalette); ++i) {
    // An empty type is skipped but still uses up its colour. On the navy page type 25, at place 4,
    // is drawn in {200, 100, 200} whether or not types 21 to 24 have divisions.
    if (byType[i].count <= 0) continue;
    names.emplace_back(GetText(types[i].key), RgbTo16(kPalette[i][0], kPalette[i][1], kPalette[i][2]));
    shown.push_back(byType[i]);
  }
  AddUpkeepGroups(*this, names, shown);
  RenderCharts();
}

// The order of the list sets both colour and legend order. These twelve types fill the palette.
ArmyMaintenancePage::ArmyMaintenancePage()
    : ArmTypeMaintenancePage("EYRARMYMAINTANCE", 18, LedgerArm::kArmy,
                             {{0, "EYR_INF"}, {1, "EYR_CAV"}, {2, "EYR_MOT"}, {3, "EYR_MEC"}, {4, "EYR_LARM"},
                              {5, "EYR_ARM"}, {6, "EYR_PAR"}, {7, "EYR_MAR"}, {8, "EYR_BER"}, {9, "EYR_GAR"},
                              {10, "EYR_HQ"}, {11, "EYR_MIL"}}) {}

// The numbers must be those of Division::type, as FillRows matches on them.
NavyMaintenancePage::NavyMaintenancePage()
    : ArmTypeMaintenancePage("EYRNAVYMAINTANCE", 19, LedgerArm::kNavy,
                             {{21, "EYR_BAT"}, {22, "EYR_LCRU"}, {23, "EYR_HCRU"}, {24, "EYR_BCRU"}, {25, "EYR_DES"},
                              {26, "EYR_CAR"}, {27, "EYR_ECAR"}, {28, "EYR_SUB"}, {29, "EYR_NSUB"}, {30, "EYR_TRA"}}) {}

// Type 18 shares its text key with the navy's type 30; the arm keeps them apart.
AirMaintenancePage::AirMaintenancePage()
    : ArmTypeMaintenancePage("EYRAIRMAINTANCE", 20, LedgerArm::kAirForce,
                             {{12, "EYR_MUL"}, {13, "EYR_INT"}, {14, "EYR_STR"}, {15, "EYR_TAC"}, {16, "EYR_NAV"},
                              {17, "EYR_CAS"}, {18, "EYR_TRA"}, {19, "EYR_FBO"}, {20, "EYR_ROC"}}) {}
