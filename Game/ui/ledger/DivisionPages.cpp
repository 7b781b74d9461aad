#include "ui/ledger/DivisionPages.h"

#include <cstdio>
#include <string>

#include "core/TextDatabase.h"
#include "engine/Font.h"
#include "military/DivisionTypes.h"
#include "military/Mission.h"
#include "ui/LocalPlayer.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/VictoryPointPages.h"
#include "world/Province.h"

namespace {

constexpr int32_t kRowBandHeight = 540;

struct ColumnSpec {
  const char* key;
  bool centred;
  int32_t width;
};

// Columns are appended in list order, so several calls in a row build one table from left to
// right.
void AddColumns(LedgerTablePage& page, std::initializer_list<ColumnSpec> specs) {
  for (const ColumnSpec& c : specs) page.AddColumn(GetText(c.key), c.centred, c.width, nullptr);
}

void AddNumbers(LedgerRow& row, std::initializer_list<float> values) {
  for (float v : values) row.AddCell(new LedgerNumberCell(v));
}

}  // namespace

DivisionListPage::DivisionListPage(const char* titleKey, int32_t index, LedgerArm kind)
    : LedgerTablePage(GetText(titleKey), kRowBandHeight), arm(kind) {
  header.font = GetFont("gfx\\fonts\\eurostilecond14bold.bmp");
  pageNumber = index;
}

void DivisionListPage::FillRows() {
  if (const Country* country = LocalPlayerCountry()) {
    ForEachCountryDivision(*country, [&](const Division& d, const Unit* unit) {
      if (unit ? !IsOfArm(*unit, arm) : (!IsOfArm(d, arm) || d.redeployTarget == 0)) return;
      LedgerRow* row = NewRow();
      row->SetSubject(*d.GetTypedId());
      AddCells(*row, d, unit);
      AppendRow(row);
    });
  }
  LedgerTablePage::FillRows();
}

void DivisionListPage::OnRowClicked(LedgerRow* row) {
  // The panel shown empties this page: the id is copied before.
  if (row) ShowDivisionFromLedger(row->subject);
}

DivisionStatisticsPage::DivisionStatisticsPage(const char* titleKey, int32_t index, LedgerArm kind)
    : DivisionListPage(titleKey, index, kind) {
  // These three columns are common to all arms and match the three cells AddCells adds before it
  // branches. The base constructor has already set arm, so the switch below can rely on it.
  AddColumns(*this, {{"EYRANAME", false, 200}, {"EYRTYPE", false, 50}, {"EYRMODEL", false, 130}});
  switch (arm) {
    case LedgerArm::kArmy:
      // Thirteen columns, filled by the brigade text, the softness, ten numbers and the
      // experience. Hard attack stands before soft attack here, while the air table has them the
      // other way round.
      AddColumns(*this, {{"EYRBRIGADESHORT", false, 50}, {"EYRSOFT", true, 60}, {"EYRHA", true, 40},
                         {"EYRSA", true, 40}, {"EYRAA", true, 40}, {"EYRDEF", true, 40}, {"EYRTOU", true, 40},
                         {"EYRAIRD", true, 40}, {"EYRSUPP", true, 40}, {"EYRSPEED", true, 40},
                         {"EYRSUPPLY", true, 40}, {"EYRFUEL", true, 40}, {"EYREXPS", true, 40}});
      break;
    case LedgerArm::kNavy:
      AddColumns(*this, {{"EYRSEA", true, 0}, {"EYRSHO", true, 0}, {"EYRAA", true, 0}, {"EYRSEAD", true, 0},
                         {"EYRAIRD", true, 0}, {"EYRSPEED", true, 0}, {"EYRSUPPLY", true, 0}, {"EYRFUEL", true, 0},
                         {"EYRRANGE", true, 0}, {"EYRSDC", true, 0}, {"EYRADC", true, 0}, {"EYRSUBDC", true, 0},
                         {"EYRSUBA", true, 0}, {"EYRVIS", true, 0}, {"EYRFD", true, 0}, {"EYREXPS", true, 0}});
      break;
    case LedgerArm::kAirForce:
      AddColumns(*this, {{"EYRSTR", true, 0}, {"EYRSA", true, 0}, {"EYRHA", true, 0}, {"EYRNA", true, 0},
                         {"EYRAA", true, 0}, {"EYRSD", true, 0}, {"EYRAIRD", true, 0}, {"EYRSPEED", true, 0},
                         {"EYRSUPPLY", true, 0}, {"EYRFUEL", true, 0}, {"EYRRANGE", true, 0}, {"EYRSDC", true, 0},
                         {"EYRADC", true, 0}, {"EYREXPS", true, 40}});
      break;
  }
}

void DivisionStatisticsPage::AddCells(LedgerRow& row, const Division& d, const Unit* /*unit*/) {
  const LocalPlayer* country = TheLocalPlayer;
  row.AddCell(new LedgerTextCell(d.GetName()));
  row.AddCell(new LedgerTextCell(GetDivisionTypeShortName(d.type)));
  row.AddCell(new LedgerTextCell(country ? country->GetCountry()->GetModelName(d.type, d.model).c_str() : ""));
  if (const auto* army = dynamic_cast<const ArmyDivision*>(&d); army && arm == LedgerArm::kArmy) {
    std::string brigade;
    if (army->HasBrigade()) {
      char text[256];
      const char* name = GetBrigadeTypeShortName(army->GetBrigadeType());
      std::snprintf(text, sizeof text, "%s - %d", name ? name : "", static_cast<int>(army->GetBrigadeModel() + 1));
      brigade = text;
    }
    row.AddCell(new LedgerTextCell(brigade.c_str()));
    row.AddCell(new LedgerPercentCell(army->GetSoftness()));
    // A land division's speed is capped by its brigade and never below 1.
    AddNumbers(row, {army->GetHardAttack(), army->GetSoftAttack(), army->GetAirAttack(), army->GetDefensiveness(),
                     army->GetToughness(), army->GetAirDefence(), army->GetSuppression(), army->GetMaxSpeed(),
                     army->GetSupplyUse(), army->GetFuelUse()});
  } else if (const auto* ship = dynamic_cast<const Ship*>(&d); ship && arm == LedgerArm::kNavy) {
    AddNumbers(row, {ship->GetSeaAttack(), ship->GetShoreBombardment(), ship->GetAirAttack(), ship->GetSeaDefence(),
                     ship->GetAirDefence(), ship->GetMaxSpeed(), ship->GetSupplyUse(), ship->GetFuelUse(),
                     ship->GetRange(), ship->GetSurfaceDetection(), ship->GetAirDetection(), ship->GetSubDetection(),
                     ship->GetSubAttack(), ship->GetVisibility(), ship->GetDistance() * 100.0f});
  } else if (const auto* wing = dynamic_cast<const AirWing*>(&d); wing && arm == LedgerArm::kAirForce) {
    AddNumbers(row, {wing->GetStrategicAttack(), wing->GetSoftAttack(), wing->GetHardAttack(), wing->GetNavalAttack(),
                     wing->GetAirAttack(), wing->GetSurfaceDefence(), wing->GetAirDefence(), wing->GetMaxSpeed(),
                     wing->GetSupplyUse(), wing->GetFuelUse(), wing->GetEffectiveRange(), wing->GetSurfaceDetection(),
                     wing->GetAirDetection()});
  } else {
    return;  // a division of another class than its arm's has no values to show
  }
  row.AddCell(new LedgerOneDecimalCell(d.experience));
}

ArmyStatisticsPage::ArmyStatisticsPage() : DivisionStatisticsPage("EYRARMIES_ST", 8, LedgerArm::kArmy) {}
FleetStatisticsPage::FleetStatisticsPage() : DivisionStatisticsPage("EYRFLEETS_ST", 9, LedgerArm::kNavy) {}
AirStatisticsPage::AirStatisticsPage() : DivisionStatisticsPage("EYRAIR_ST", 10, LedgerArm::kAirForce) {}

// Army and navy pages get nine columns and the air page eight, as it has nothing between type and
// unit. AddCells tests the same arm to add or skip that third cell.
ForcesPage::ForcesPage(const char* titleKey, int32_t index, LedgerArm kind) : DivisionListPage(titleKey, index, kind) {
  const bool army = arm == LedgerArm::kArmy, navy = arm == LedgerArm::kNavy;
  AddColumns(*this, {{"EYRANAME", false, 180}, {"EYRTYPE", false, army ? 80 : 100}});
  if (army) AddColumns(*this, {{"EYRBRIGADE", true, 80}});
  if (navy) AddColumns(*this, {{"EYRCAG", false, 0}});
  AddColumns(*this, {{"EYRUNIT", false, 120}, {"EYRAPROV", false, 140}, {"EYRASTR", true, 70}, {"EYRAORG", true, 70},
                     {"EYRUPGRADE", true, navy ? 110 : 80}, {"EYRMISSION", false, 140}});
}

void ForcesPage::AddCells(LedgerRow& row, const Division& d, const Unit* unit) {
  row.AddCell(new LedgerTextCell(d.GetName()));
  row.AddCell(new LedgerTextCell(GetDivisionTypeName(d.type)));
  if (arm == LedgerArm::kArmy) row.AddCell(new LedgerTextCell(GetBrigadeTypeName(d.GetBrigadeType())));
  // Only the first brigade slot is looked at; any other brigade there, or none, leaves the cell
  // blank.
  if (arm == LedgerArm::kNavy)
    row.AddCell(new LedgerTextCell(d.GetBrigadeTypeAt(0) == kCagBrigade ? GetText("YES") : ""));
  // Either branch adds exactly two cells, for the unit and province columns. A pool division has
  // no unit, so it shows the redeploying text and its destination, which FillRows has already
  // checked is not 0.
  if (unit) {
    std::string name = unit->GetName() ? unit->GetName() : "";
    // The mark is added to the unit's name but comes from the division, so two divisions of one
    // unit can differ in it.
    if (arm == LedgerArm::kArmy && d.locked) name += " [L]";
    row.AddCell(new LedgerTextCell(name.c_str()));
    const Province* p = unit->GetProvince();
    row.AddCell(new LedgerTextCell(p ? p->GetName() : nullptr));
  } else {
    row.AddCell(new LedgerTextCell(GetText("EYR_REDPLOYING_TO")));
    row.AddCell(new LedgerTextCell(LedgerProvinceName(d.redeployTarget)));
  }
  row.AddCell(new LedgerNumberCell(d.strength));
  row.AddCell(new LedgerNumberCell(d.GetOrganisation()));
  // This cell is given the division's id, not a finished value as its neighbours are.
  row.AddCell(new LedgerUpgradeCell(*d.GetTypedId()));
  // A unit without a mission shows a blank, while a division without a unit shows the undeployed
  // text, so the two cases stay distinct.
  if (unit)
    row.AddCell(new LedgerTextCell(unit->mission.GetKind() == MISSION_NONE ? "" : unit->mission.GetStatusText(unit).c_str()));
  else
    row.AddCell(new LedgerTextCell(GetText("EYRUNDEPLOYED")));
}

ArmiesPage::ArmiesPage() : ForcesPage("EYRARMIES", 14, LedgerArm::kArmy) {}
FleetsPage::FleetsPage() : ForcesPage("EYRFLEETS", 15, LedgerArm::kNavy) {}
AirFleetsPage::AirFleetsPage() : ForcesPage("EYRAIR", 16, LedgerArm::kAirForce) {}
