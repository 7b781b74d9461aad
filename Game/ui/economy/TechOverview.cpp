#include "ui/economy/TechOverview.h"

#include <cstddef>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "engine/Display.h"
#include "engine/Font.h"
#include "engine/Palette.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "rules/CombatEvent.h"
#include "ui/LocalPlayer.h"

class Country;

namespace {

constexpr const char* kPlainFont = "gfx\\fonts\\eurostilecond14.bmp";
constexpr const char* kBoldFont = "gfx\\fonts\\eurostilecond14bold.bmp";
// The font reads a backslash before the percent sign as the sign itself: a bare one would
// open a colour code.
constexpr const char* kPercent = "%.0f\\%%";
// The literal is split because a hex escape takes in every hex digit that follows it: the digits
// of the code would otherwise become part of the character.
constexpr const char* kGreen = "\xA7" "060";
constexpr const char* kRedNone = "\xA7" "007---";

constexpr int32_t kFirstMission = 1, kLastMission = 29;
constexpr int32_t kFirstShip = 21, kLastShip = 30;
// The offsets in Lines are laid out for these ranges: 26 brigades from 326, 12 apart, end at 626,
// and 31 divisions from 14, 11 apart, end at 344, just above the heading at 357. Raising the
// division limit means moving the rows under it.
constexpr int32_t kLastBrigade = 26, kLastDivision = 30;

// A std::string can't be assigned from a null pointer, so a missing name becomes an empty label.
const char* Text(const char* s) { return s ? s : ""; }

std::string Percent(double value) { return FormatCheckedArgs(kPercent, {value}); }

// Keeps a reference to the caller's vector, so it must not outlive it. Heading takes a text key
// and looks it up, while Row takes finished text.
class Column {
 public:
  Column(std::vector<TechOverviewLine>& lines, int32_t x, int32_t edge, int32_t top)
      : lines_(lines), x_(x), edge_(edge), top_(top) {}
  void Heading(int32_t offset, const char* key) {
    TechOverviewLine line;
    line.x = x_;
    line.y = top_ + offset;
    line.heading = true;
    line.label = GetText(key);
    lines_.push_back(std::move(line));
  }
  void Row(int32_t offset, const char* label, std::string value, bool mission = false) {
    TechOverviewLine line;
    line.x = x_;
    line.y = top_ + offset;
    line.label = Text(label);
    line.value = std::move(value);
    line.valueEdge = edge_;
    line.missionValue = mission;
    lines_.push_back(std::move(line));
  }

 private:
  std::vector<TechOverviewLine>& lines_;
  int32_t x_, edge_, top_;
};

const char* YesNo(uint8_t flag) { return GetText(flag ? "YESTECH" : "NOTECH"); }

// A percent row: (the country's field + add) x scale.
struct PercentRow {
  int32_t offset;
  const char* key;
  float Country::*field;
  // The sum comes before the scaling: radar's add of -1 turns a factor of 1.25 into 25, while
  // supply's add of 100 with scale 1 turns 10 into 110.
  double add = 0.0;
  double scale = 100.0;
};

constexpr PercentRow kProductionRows[] = {
    {379, "TOVV_TCMOD", &Country::tc_mod},
    {391, "TOVV_TCOMOD", &Country::tc_occupied_mod},
    {403, "TOVV_TSE", &Country::supply_dist_mod},
    {415, "TOVV_REPAIR", &Country::repair_mod},
    {427, "TOVV_ETOCOAL", &Country::energy_to_oil},
    {439, "TOVV_PRODEFF", &Country::industrial_modifier},
    // Kept in percent points, not as a fraction.
    {451, "TOVV_SPRODEFF", &Country::supply_modifier, 100.0, 1.0},
    {463, "TOVV_MANPOWER", &Country::relative_manpower},
};
constexpr PercentRow kIntelligenceRows[] = {
    {262, "TOVV_FRINT", &Country::intelligence, 0.0, 1.0},
    {274, "TOVV_ENINT", &Country::enemy_intelligence, 0.0, 1.0},
    {286, "TOVV_RADAR", &Country::radar_eff, -1.0},
    {298, "TOVV_RESMOD", &Country::research_mod},
};
// Steps of 11 continue the two yes/no rows that Lines puts at 369 and 380.
constexpr PercentRow kEfficiencyRows[] = {
    {391, "TOVV_AAEFF", &Country::AA_efficiency},   {402, "TOVV_ATTR", &Country::attrition_mod},
    {413, "TOVV_HQESE", &Country::hq_supply_eff},   {424, "TOVV_GDEF", &Country::ground_def_eff},
    {435, "TOVV_CDEF", &Country::convoy_def_eff},   {446, "TOVV_LFEF", &Country::land_fort_eff},
    {457, "TOVV_CFEF", &Country::coast_fort_eff},
};

// The array's length is deduced, so a table can grow without a count to keep in step; its offsets
// still have to fit between the headings.
template <size_t N>
void PercentRows(Column& column, const Country& c, const PercentRow (&rows)[N]) {
  for (const PercentRow& row : rows) column.Row(row.offset, GetText(row.key), Percent((c.*row.field + row.add) * row.scale));
}

}  // namespace

std::vector<TechOverviewLine> TechOverview::Lines(const Country& c, int32_t top) {
  std::vector<TechOverviewLine> lines;
  const int32_t y = top + 4;

  Column first(lines, 366, 516, y);
  first.Heading(0, "TOVV_MISSIONS");
  // Entry 0 is left out, hence m - 1: mission 1 stands at 14 and mission 29 at 350, clear of the
  // heading at 366.
  for (int32_t m = kFirstMission; m <= kLastMission; ++m) {
    const bool enabled = c.enabled_tasks[m] != 0;
    const std::string value = enabled ? kGreen + Percent(c.task_efficiency[m] * 100.0) : GetText("NOTECH");
    first.Row(14 + 12 * (m - 1), GetMissionName(static_cast<uint32_t>(m)), value, true);
  }
  first.Heading(366, "TOVV_PROD");
  PercentRows(first, c, kProductionRows);

  Column second(lines, 534, 714, y);
  second.Heading(0, "TOVV_COMEVE");
  for (int32_t k = 0; k < 7; ++k)
    second.Row(14 + 12 * k, GetCombatEventName(k), Percent(c.combat_event_chances[k] * 100.0));
  // Takes the next step after the seven events, which end at 86.
  second.Row(98, GetText("TOVV_HQCOMCHA"), Percent(c.sce_frequency * 100.0));
  second.Heading(112, "TOVV_POSITIONING");
  for (int32_t t = kFirstShip; t <= kLastShip; ++t) {
    // The escort carrier and the nuclear submarine read the carrier's and the submarine's.
    const double most = c.GetUnitCombatModifierA(t) * 100.0, least = c.GetUnitCombatModifierB(t) * 100.0;
    second.Row(126 + 12 * (t - kFirstShip), GetDivisionTypeName(t), FormatCheckedArgs("%.0f <> %.0f", {most, least}));
  }
  second.Heading(248, "TOVV_INTEL");
  PercentRows(second, c, kIntelligenceRows);
  second.Heading(312, "TOVV_UNITSB");
  for (int32_t b = 1; b <= kLastBrigade; ++b) {
    const std::string value =
        c.brigade_type_active[b] ? kGreen + c.GetBrigadeModelName(b, c.GetBestBrigadeModel(b)) : kRedNone;
    second.Row(326 + 12 * (b - 1), GetBrigadeTypeShortName(b), value);
  }

  Column third(lines, 736, 926, y);
  third.Heading(0, "TOVV_UNITS");
  // Unlike the brigades, index 0 is a row here, so the offset uses d unshifted.
  for (int32_t d = 0; d <= kLastDivision; ++d) {
    const std::string value =
        c.division_type_active[d] ? kGreen + c.GetModelName(d, c.GetBestDivisionModel(d)) : kRedNone;
    third.Row(14 + 11 * d, GetDivisionTypeShortName(d), value);
  }
  third.Heading(357, "TOVV_MISCMIL");
  third.Row(369, GetText("TOVV_DIGIN"), YesNo(c.allow_dig_in));
  third.Row(380, GetText("TOVV_MISNUKE"), YesNo(c.nuclear_carrier));
  PercentRows(third, c, kEfficiencyRows);
  return lines;
}

int TechOverview::Draw(uint32_t /*arg*/) {
  Font* bold = GetFont(kBoldFont);
  Font* plain = GetFont(kPlainFont);
  if (!TheLocalPlayer || !bold || !plain || !Display::backBuffer) return 0;
  const uint16_t heading = RgbTo16(255, 189, 0), label = RgbTo16(255, 255, 255), value = RgbTo16(208, 232, 248);
  // The lowest rows of the second column lie below the screen; the fonts clip them to it.
  for (const TechOverviewLine& line : Lines(*LocalPlayerCountry(), GetPosition().y)) {
    if (line.heading) {
      bold->DrawText(line.label.c_str(), line.x, line.y, Display::backBuffer, heading);
      continue;
    }
    plain->DrawText(line.label.c_str(), line.x, line.y, Display::backBuffer, label);
    plain->DrawTextRight(line.value.c_str(), line.valueEdge, line.y, Display::backBuffer,
                         line.missionValue ? label : value);
  }
  return 0;
}
