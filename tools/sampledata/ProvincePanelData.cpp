#include "ProvincePanelData.h"

#include "ProductionScreenData.h"

namespace sample {

namespace {

// Local to this source; the path must already hold the folder and the extension, since nothing is
// added to it here.
void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// The disc spans 1 to 15 in both directions, so the corners and a thin rim keep the key colour.
Canvas Icon(Rgb colour) {
  Canvas c(16, 16, kKey);
  c.FillCircle(8, 8, 7, colour);
  return c;
}

}  // namespace

void WriteProvincePanelPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  // The province pictures fill the panel's head from (0, 104) to the order buttons. The name on
  // them is black and the neighbours white: none is darker than both can stand out from.
  const std::pair<const char*, Rgb> terrains[] = {
      {"plains", kProvincePictureColour}, {"forest", {80, 129, 68}},   {"mountains", {122, 116, 101}},
      {"desert", {200, 180, 120}},        {"swamp", {104, 123, 104}},  {"hills", {130, 130, 80}},
      {"jungle", {56, 132, 48}},          {"urban", kUrbanPictureColour}, {"sea", kSeaPictureColour}};
  for (const auto& [name, colour] : terrains) {
    Canvas picture(256, 96, colour);
    picture.FillRect(0, 88, 256, 8, Scale(colour, 0.7));
    Save(out, in + "ill_prov_" + name + ".bmp", picture);
  }
  // The overlays frame the picture and leave it seen.
  for (const char* name : {"ill_prov_overlay.bmp", "ill_sea_overlay.bmp"}) {
    Canvas overlay(256, 96, kKey);
    overlay.FillRect(0, 0, 256, 2, {40, 40, 40});
    overlay.FillRect(0, 94, 256, 2, {40, 40, 40});
    Save(out, in + name, overlay);
  }
  // Ten victory-point medals, one colour each.
  Canvas points(10 * 40, 28, kKey);
  for (int f = 0; f < 10; ++f) points.FillCircle(f * 40 + 20, 14, 12, {static_cast<uint8_t>(150 + 10 * f), 130, 60});
  Save(out, in + "points.bmp", points);
  const std::pair<const char*, Rgb> icons[] = {
      {"icon_w_aa.bmp", {150, 70, 60}},          {"icon_w_lf.bmp", {110, 120, 80}},
      {"icon_w_cf.bmp", {90, 110, 120}},         {"icon_w_ic.bmp", {120, 120, 140}},
      {"icon_w_partisans.bmp", {160, 40, 40}},   {"icon_w_infrastructure.bmp", {140, 120, 80}},
      {"icon_resource_depot.bmp", {170, 140, 60}}, {"icon_beach.bmp", {220, 200, 140}}};
  for (const auto& [name, colour] : icons) Save(out, in + name, Icon(colour));
  Save(out, in + "button_prov_upgrade_small.bmp", FlatButton(48, 28, {90, 96, 80}));
  Save(out, in + "button_prov_upgrade_large.bmp", FlatButton(72, 28, {90, 96, 80}));
  // Open and closed.
  Canvas strait(2 * 40, 24, kKey);
  strait.FillCircle(20, 12, 10, {40, 180, 60});
  strait.FillCircle(60, 12, 10, {200, 40, 40});
  Save(out, in + "straits_indicator.bmp", strait);
  // The convoy centre, a convoy's window and the port selector.
  Canvas centre(408, 600, kConvoyCentreColour);
  centre.Bevel(0, 0, 408, 600, kConvoyCentreColour, false, 3);
  Save(out, in + "bg_convoys.bmp", centre);
  Canvas window(408, 352, kConvoyWindowColour);
  window.Bevel(0, 0, 408, 352, kConvoyWindowColour, false, 3);
  Save(out, in + "bg_convoysedit.bmp", window);
  Canvas selector(340, 320, kPortSelectorColour);
  selector.Bevel(0, 0, 340, 320, kPortSelectorColour, false, 3);
  Save(out, in + "bg_provselect.bmp", selector);
  Save(out, in + "escort.bmp", Icon({70, 80, 110}));
  Save(out, in + "transport.bmp", Icon({100, 100, 90}));
}

// None of these keys occurs in ProductionScreenTexts, so the two lists can be joined without one
// entry replacing another.
std::vector<std::pair<std::string, std::string>> ProvincePanelTexts() {
  // Placeholders must keep their order and types: COV_EDIT_RES takes a number, a string, a number
  // and a string. CAPITAL and CONVOY_THROUGH end in a space and PROV_DEPOT in a line break,
  // because a value is meant to follow. STRAIT_NOT_BLOCKED holds the wording for a closed strait
  // and STRAIT_BLOCKED that for an open one; swapping them to suit the key names would put the
  // wrong text on each frame.
  return {
      {"BELILIGINFO", "Belligerence: %.1f"},
      {"HP_ATWARWITHUS", "At war with us"},
      {"HP_ALLYTWITHUS", "Allied with us"},
      {"CAPITAL", "Capital: "},
      {"EYR_T_IC", "IC"},
      {"NOT_IN_SUPPLY_NO_BUILD", "Out of supply: nothing can be built here."},
      {"KPVALUE", "Victory points of the province."},
      {"PROV_ESE", "Supply efficiency %.0f%%"},
      {"BEACH_IRO", "Landing beaches."},
      {"PROV_DEPOT", "Stockpiled here:\\n"},
      {"HPROV_IRO_PARTISAN", "Partisans"},
      {"HPROV_IRO_AAR", "Anti-air"},
      {"HPROV_IRO_FORT", "Land fort"},
      {"HPROV_IRO_CFORT", "Coastal fort"},
      {"HPROV_IRO_IC", "Industry"},
      {"HPROV_IRO_METAL", "Metal"},
      {"HPROV_IRO_OIL", "Oil"},
      {"HPROV_IRO_RARE_MATERIALS", "Rare materials"},
      {"HPROV_IRO_ENERGY", "Energy"},
      {"HPROV_IRO_MANPOWER", "Manpower of the province."},
      {"HRPOV_CONTROLLER_IRO", "Held by %s"},
      {"HRPOV_OWNER_IRO", "Owned by %s"},
      {"HPROV_DRO_PARTISAN", "Garrisons keep the partisans down."},
      {"HPROV_DRO_INFRA", "Roads and rails carry supplies and troops."},
      {"HPROV_DRO_AAR", "Guns against bombers over the province."},
      {"HPROV_DRO_FORT", "Works that hold back an attack by land."},
      {"HPROV_DRO_IC", "Factories: the province's industrial capacity."},
      {"HPROV_DRO_CFORT", "Batteries that guard the coast."},
      {"HPROV_DRO_METAL", "Metal mined here a day."},
      {"HPROV_DRO_OIL", "Oil pumped here a day."},
      {"HPROV_DRO_RARE_MATERIALS", "Rare materials won here a day."},
      {"HPROV_DRO_ENERGY", "Energy won here a day."},
      {"HPROV_DRO_MANPOWER", "Men this province gives a year."},
      // The indicator's closed frame shows the first text.
      {"STRAIT_NOT_BLOCKED", "%s closes the strait to us."},
      {"STRAIT_BLOCKED", "The strait is open to us. %s holds it."},
      {"STRAIT_CONTROLLER", "\\nIt is guarded from %s."},
      {"STRAIT_BOS", "\\nOnly with military access may our ships pass."},
      {"CONVOY_DELETE", "Delete convoy"},
      {"CLOSE", "Close"},
      {"CONVOY_THROUGH", "Through: "},
      {"COV_EDIT_RES", "%.0f %s shipped of %.0f %s"},
      {"CONVOY_DELETE_IRO", "The ships return to the pools."},
      {"CONVOY_CREATE_RES", "New resource convoy"},
      {"CONVOY_CREATE_SUP", "New supply convoy"},
      {"AUTORESCO", "Resource convoys by themselves"},
      {"AUTOSUPCO", "Supply convoys by themselves"},
      {"AUTOMAICO", "Keep the convoys manned"},
      {"CONVOYINFO1", "%d of %d convoys sail"},
      {"CONVOYINFO2", "%d transports and %d escorts in port"},
      {"C_CR_DIS_IRO", "No area left to ship resources from."},
      {"C_CS_DIS_IRO", "No area left to ship supplies to."},
      {"NUM_CONV", "%d ships, %d at sea, %d being built"},
      {"SEL_CONVOY_FR", "Sail from"},
      {"SEL_CONVOY_TO", "Sail to"},
      {"CON_PORT_LIST", "The port serves:"},
  };
}

}  // namespace sample
