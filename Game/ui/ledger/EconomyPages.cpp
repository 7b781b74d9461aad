#include "ui/ledger/EconomyPages.h"

#include <cmath>

#include "core/Identity.h"
#include "core/TextDatabase.h"
#include "country/CountryTable.h"
#include "engine/Font.h"
#include "rules/Convoy.h"
#include "rules/ProvinceImprovement.h"
#include "ui/LocalPlayer.h"
#include "ui/economy/ProductionScreen.h"
#include "ui/ledger/LedgerCells.h"
#include "ui/ledger/LedgerRow.h"
#include "ui/ledger/VictoryPointPages.h"
#include "world/Province.h"

namespace {

constexpr int32_t kRowBandHeight = 520;
// Serves both as the argument to ShowPanel and as the index into the player's panels, so the two
// uses must stay in step.
constexpr int32_t kProductionPanel = 14;
constexpr const char* kTitleFont = "gfx\\fonts\\eurostilecond14bold.bmp";

// A province without the building counts as level 0, so its cell shows a number and not a gap.
float Level(const Province& p, int32_t kind) {
  const ProvinceImprovement* building = p.GetImprovement(kind);
  return building ? building->currentLevel : 0.0f;
}

}  // namespace

ProductionPage::ProductionPage() : LedgerTablePage(GetText("EYRPROVINCE"), kRowBandHeight) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYR_T_PROVINCE"), false, 110, nullptr);
  // These eleven titles pair one by one with the eleven values of the first loop in FillRows;
  // infrastructure and the last three buildings follow in their own steps because their cells or
  // widths differ.
  for (const char* key : {"EYR_T_IC", "EYR_T_ENERGY", "EYR_T_METAL", "EYR_T_RARE_MATERIALS", "EYR_T_OIL",
                          "EYR_T_MANPOWER", "CIWFILTER_AIR", "CIWFILTER_NAVAL", "PRODIW_AA", "PRODIW_LF", "PRODIW_CF"})
    AddColumn(GetText(key), true, 40, nullptr);
  AddColumn(GetText("PRODIW_IN"), true, 60, nullptr);
  for (const char* key : {"PRODIW_RA", "PRODIW_RO", "PRODIW_NU"}) AddColumn(GetText(key), true, 40, nullptr);
  pageNumber = 2;
}

void ProductionPage::FillRows() {
  if (const LocalPlayer* country = TheLocalPlayer) {
    for (const ListNode<uint32_t>* n = country->GetCountry()->owned_provinces.GetHead(); n; n = n->next) {
      const Province* p = n->deleted ? nullptr : GetProvince(n->value);
      if (!p) continue;
      LedgerRow* row = NewRow();
      row->value = n->value;
      row->AddCell(new LedgerTextCell(p->GetName()));
      for (float v : {p->GetIndustry(), p->GetEnergyProduction(), p->GetMetalProduction(),
                      p->GetRareMaterialsProduction(), p->GetOilProduction(), static_cast<float>(p->manpower),
                      Level(*p, kAirBase), Level(*p, kNavalBase), p->GetAntiAirLevel(),
                      std::trunc(p->GetLandFortLevel()), std::trunc(p->GetCoastalFortLevel())})
        row->AddCell(new LedgerNumberCell(v));
      row->AddCell(new LedgerPercentCell(p->GetInfrastructure() * 100.0f));
      for (int32_t kind : {kRadarStation, kRocketTest, kNuclearReactor}) row->AddCell(new LedgerNumberCell(Level(*p, kind)));
      AppendRow(row);
    }
  }
  LedgerTablePage::FillRows();
}

void ProductionPage::OnRowClicked(LedgerRow* row) { ShowProvinceRowFromLedger(*this, row); }

ResourcesPage::ResourcesPage() : LedgerTablePage(GetText("EYRRESOURCE"), kRowBandHeight) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYR_R_CATEGORY"), false, 180, nullptr);
  for (const char* key : {"EYR_T_OIL", "EYR_T_ENERGY", "EYR_T_METAL", "EYR_T_RARE_MATERIALS", "EYR_C_MONEY", "EYR_C_SUP"})
    AddColumn(GetText(key), true, 60, nullptr);
  pageNumber = 3;
}

void ResourcesPage::FillRows() {
  if (const LocalPlayer* c = TheLocalPlayer) {
    using Flow = float[kResourceKinds];
    auto add = [&](const char* key, const Flow& values) {
      LedgerRow* row = NewRow();
      row->AddCell(new LedgerTextCell(GetText(key)));
      for (float v : values) row->AddCell(new LedgerOneDecimalCell(v));
      AppendRow(row);
    };
    // Subtracted from zero: nothing flowing shows 0.0, not -0.0.
    auto minus = [](float v) { return 0.0f - v; };
    auto negated = [&](const float (&in)[kResourceKinds], Flow& out) {
      for (int32_t k = 0; k < kResourceKinds; ++k) out[k] = minus(in[k]);
    };
    Flow tradeOut;
    negated(c->GetCountry()->res_trade_out, tradeOut);
    // Oil 0, energy, metal, rare materials, money, supplies 0.
    const Flow usage = {0.0f, minus(c->GetCountry()->ic_energy_used), minus(c->GetCountry()->ic_metal_used), minus(c->GetCountry()->ic_rare_used),
                        minus(c->GetCountry()->money_on_research), 0.0f};
    const Flow ownUse = {minus(c->GetCountry()->oil_used_own), 0.0f, 0.0f, 0.0f, 0.0f, minus(c->GetCountry()->supplies_used_own)};
    const Flow alliedUse = {minus(c->GetCountry()->oil_used_allied), 0.0f, 0.0f, 0.0f, 0.0f, minus(c->GetCountry()->supplies_used_allied)};
    add("EYR_RES_HP", c->GetCountry()->res_produced);
    add("EYR_RES_CH", c->GetCountry()->res_convoy_in);
    add("EYR_RES_TA", tradeOut);
    add("EYR_RES_TF", c->GetCountry()->res_trade_in);
    add("EYR_RES_CO", c->GetCountry()->res_converted);
    add("EYR_RES_US", usage);
    add("EYR_PUPPET", c->GetCountry()->res_from_puppets);
    add("EYR_OVERLORD", c->GetCountry()->res_to_master);
    add("EYR_RES_UST", ownUse);
    add("EYR_RES_USTA", alliedUse);
  }
  LedgerTablePage::FillRows();
}

ConvoysPage::ConvoysPage() : LedgerTablePage(GetText("EYRCONVOY"), kRowBandHeight) {
  header.font = GetFont(kTitleFont);
  AddColumn(GetText("EYR_C_FROM"), false, 100, nullptr);
  AddColumn(GetText("EYR_C_TO"), false, 100, nullptr);
  AddColumn(GetText("EYR_C_TRA"), true, 0, nullptr);
  AddColumn(GetText("EYR_C_ESC"), true, 0, nullptr);
  for (const char* key : {"EYR_C_ENERGY", "EYR_C_METAL", "EYR_C_RARE_MATERIALS", "EYR_C_OIL"})
    AddColumn(GetText(key), true, 60, nullptr);
  AddColumn(GetText("EYR_C_SUP"), true, 0, nullptr);
  pageNumber = 4;
}

void ConvoysPage::FillRows() {
  if (const LocalPlayer* country = TheLocalPlayer) {
    for (const ListNode<RegisteredObject*>* n = country->GetCountry()->convoys.GetHead(); n; n = n->next) {
      const auto* convoy = n->deleted ? nullptr : dynamic_cast<const Convoy*>(n->value);
      if (!convoy) continue;
      // The day's cargo is kept as oil, rare materials, metal, supplies, energy.
      const float* cargo = convoy->lastCargo;
      LedgerRow* row = NewRow();
      row->SetSubject(*convoy->GetTypedId());
      row->AddCell(new LedgerTextCell(LedgerProvinceName(convoy->GetStartProvince())));
      row->AddCell(new LedgerTextCell(LedgerProvinceName(convoy->GetEndProvince())));
      row->AddCell(new LedgerNumberCell(static_cast<float>(convoy->transports)));
      row->AddCell(new LedgerNumberCell(static_cast<float>(convoy->escorts)));
      for (float v : {cargo[4], cargo[2], cargo[1], cargo[0], cargo[3]}) row->AddCell(new LedgerNumberCell(v));
      AppendRow(row);
    }
  }
  LedgerTablePage::FillRows();
}

void ConvoysPage::OnRowClicked(LedgerRow* row) {
  if (!row || !TheLocalPlayer) return;
  auto* convoy = dynamic_cast<Convoy*>(FindObject(row->subject));
  if (!convoy) return;
  // The production screen's refresh empties this page: nothing of the row is read after it.
  TheLocalPlayer->ShowPanel(kProductionPanel);
  if (auto* screen = dynamic_cast<ProductionScreen*>(TheLocalPlayer->panels[kProductionPanel].get()))
    screen->OpenConvoyDialog(convoy);
}
