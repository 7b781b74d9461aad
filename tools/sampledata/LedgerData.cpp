#include "LedgerData.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Four frames (normal, highlighted, pressed, disabled) of an arrow pointing left or right.
Canvas ArrowButton(int w, int h, bool left) {
  Canvas c(4 * w, h, kKey);
  const Rgb faces[4] = {{150, 120, 80}, {180, 150, 100}, {110, 90, 60}, {150, 150, 146}};
  for (int f = 0; f < 4; ++f) {
    c.Bevel(f * w, 0, w, h, faces[f], f == 2, 1);
    const double x0 = f * w + (left ? w * 0.7 : w * 0.3), x1 = f * w + (left ? w * 0.3 : w * 0.7);
    c.FillTriangle(x0, h * 0.25, x0, h * 0.75, x1, h * 0.5, f == 3 ? Rgb{120, 120, 118} : Rgb{40, 30, 20});
  }
  return c;
}

}  // namespace

void WriteLedgerPictures(DataFolder& out) {
  const std::string eyr = "gfx\\interface\\eyr\\";
  // The book covers the screen below the top bar.
  Canvas book(1024, 768 - 80, kLedgerPaperColour);
  book.FrameRect(0, 0, 1024, 768 - 80, kLedgerFrameColour);
  book.FillRect(400, 8, 232, 28, Scale(kLedgerPaperColour, 0.85));  // under the buttons and the chooser
  Save(out, eyr + "eyr.bmp", book);
  Save(out, eyr + "eyr_btn_back.bmp", ArrowButton(20, 20, true));
  Save(out, eyr + "eyr_btn_forward.bmp", ArrowButton(20, 20, false));
  // The frame: corners and joints 5 by 5, lines of one pixel across five.
  const Canvas joint(5, 5, kLedgerFrameColour);
  for (const char* piece : {"uleft", "ucent", "uright", "lleft", "lcenter", "lright", "mleft", "mright", "center"})
    Save(out, eyr + "eyr_tablet_" + piece + ".bmp", joint);
  Canvas vertical(5, 5, kKey);
  vertical.FillRect(2, 0, 1, 5, kLedgerFrameColour);
  Save(out, eyr + "eyr_tablet_linev.bmp", vertical);
  Canvas horizontal(5, 5, kKey);
  horizontal.FillRect(0, 2, 5, 1, kLedgerFrameColour);
  Save(out, eyr + "eyr_tablet_lineh.bmp", horizontal);
}

std::vector<std::pair<std::string, std::string>> LedgerTexts() {
  return {
      {"EYR_VPCOUNTRY", "Victory points by country"},
      {"EYR_VPPROVS", "Victory point provinces"},
      {"EYRPROVINCE", "Production by province"},
      {"EYRRESOURCE", "Resources"},
      {"EYRCONVOY", "Convoys"},
      {"EYRLANDVAL", "Land unit modifiers"},
      {"EYRNAVYVAL", "Naval unit modifiers"},
      {"EYRAIRVAL", "Air unit modifiers"},
      {"EYRARMIES_ST", "Land unit statistics"},
      {"EYRFLEETS_ST", "Naval unit statistics"},
      {"EYRAIR_ST", "Air unit statistics"},
      {"EYRARMYLEADERS", "Army leaders"},
      {"EYRNAVYLEADERS", "Navy leaders"},
      {"EYRAIRLEADERS", "Air leaders"},
      {"EYRARMIES", "Armies"},
      {"EYRFLEETS", "Fleets"},
      {"EYRAIR", "Air fleets"},
      {"EYRMAINTANCE", "Maintenance overview"},
      {"EYRARMYMAINTANCE", "Army maintenance"},
      {"EYRNAVYMAINTANCE", "Navy maintenance"},
      {"EYRAIRMAINTANCE", "Air maintenance"},
      {"EYRCOMARMIES", "Armies of the world"},
      {"EYRCOMNAVIES", "Navies of the world"},
      {"EYRCOMAIR", "Air forces of the world"},
      {"EYRSUNKPAGE", "Ships sunk"},
      {"EYR_LANDBATTLES", "Land battles"},
      {"EYR_NAVALBATTLES", "Naval battles"},
      {"EYRHISTORY", "History"},
      {"EYRTOTAL", "Total"},
      {"EYRSORTBY", "Sort by"},
      {"EYR_WHO", "Country"},
      {"EYR_VP_HELD", "Held"},
      {"EYR_VP_OFF", "Base"},
      {"EYR_VP_TOTAL", "Total"},
      {"EYR_V_PROV", "Province"},
      {"EYR_V_VALUE", "Value"},
      {"EYR_AXIS", "Axis"},
      {"EYR_ALLIES", "Allies"},
      {"EYR_COM", "Comintern"},
      {"EYR_NEUTRAL", "Neutral"},
      {"EYR_T_PROVINCE", "Province"},
      {"EYR_T_IC", "IC"},
      {"EYR_T_ENERGY", "Energy"},
      {"EYR_T_METAL", "Metal"},
      {"EYR_T_RARE_MATERIALS", "Rare"},
      {"EYR_T_OIL", "Oil"},
      {"EYR_T_MANPOWER", "MP"},
      {"PRODIW_LF", "Land fort"},
      {"PRODIW_CF", "Coast fort"},
      {"PRODIW_IN", "Infra"},
      {"EYR_R_CATEGORY", "Source"},
      {"EYR_C_MONEY", "Money"},
      {"EYR_C_SUP", "Supplies"},
      {"EYR_RES_HP", "Home production"},
      {"EYR_RES_CH", "Convoys home"},
      {"EYR_RES_TA", "Trade agreements out"},
      {"EYR_RES_TF", "Trade agreements in"},
      {"EYR_RES_CO", "Converted"},
      {"EYR_RES_US", "Industry and research"},
      {"EYR_PUPPET", "From puppets"},
      {"EYR_OVERLORD", "To the master"},
      {"EYR_RES_UST", "Own forces"},
      {"EYR_RES_USTA", "Allied forces"},
      {"EYR_C_FROM", "From"},
      {"EYR_C_TO", "To"},
      {"EYR_C_TRA", "Transports"},
      {"EYR_C_ESC", "Escorts"},
      {"EYR_C_ENERGY", "Energy"},
      {"EYR_C_METAL", "Metal"},
      {"EYR_C_RARE_MATERIALS", "Rare"},
      {"EYR_C_OIL", "Oil"},
      {"EYRTYPE", "Type"},
      {"EYRCOUNTRY", "Country"},
      {"EYR_INF", "Infantry"},
      {"EYR_CAV", "Cavalry"},
      {"EYR_MOT", "Motorized"},
      {"EYR_MEC", "Mechanized"},
      {"EYR_LARM", "Light armour"},
      {"EYR_ARM", "Armour"},
      {"EYR_PAR", "Paratroopers"},
      {"EYR_MAR", "Marines"},
      {"EYR_BER", "Mountaineers"},
      {"EYR_GAR", "Garrison"},
      {"EYR_HQ", "HQ"},
      {"EYR_MIL", "Militia"},
      {"EYR_CAR", "Carriers"},
      {"EYR_ECAR", "Escort carriers"},
      {"EYR_BAT", "Battleships"},
      {"EYR_BCRU", "Battlecruisers"},
      {"EYR_HCRU", "Heavy cruisers"},
      {"EYR_LCRU", "Light cruisers"},
      {"EYR_DES", "Destroyers"},
      {"EYR_SUB", "Submarines"},
      {"EYR_NSUB", "Nuclear submarines"},
      {"EYR_TRA", "Transports"},
      {"EYR_MUL", "Multi-role"},
      {"EYR_INT", "Interceptors"},
      {"EYR_CAS", "Close support"},
      {"EYR_STR", "Strategic bombers"},
      {"EYR_TAC", "Tactical bombers"},
      {"EYR_NAV", "Naval bombers"},
      {"EYR_TPL", "Transport planes"},
      {"EYR_FBO", "Flying bombs"},
      {"EYR_ROC", "Rockets"},
      {"EYR_ARMY", "Army"},
      {"EYR_NAVY", "Navy"},
      {"EYR_AIRFORCE", "Air force"},
      {"EYRNUMDIV", "Divisions"},
      {"EYRSUPPLYCOST", "Supplies a day"},
      {"EYROILCOST", "Oil a day"},
      {"EYRREINFCOST", "Manpower"},
      {"EYRANAME", "Name"},
      {"EYRMODEL", "Model"},
      {"EYRBRIGADESHORT", "Brig."},
      {"EYRSOFT", "Soft"},
      {"EYRHA", "HA"},
      {"EYRSA", "SA"},
      {"EYRAA", "AA"},
      {"EYRDEF", "Def"},
      {"EYRTOU", "Tough"},
      {"EYRAIRD", "AirD"},
      {"EYRSUPP", "Supp"},
      {"EYRSPEED", "Speed"},
      {"EYRSUPPLY", "Supply"},
      {"EYRFUEL", "Fuel"},
      {"EYREXPS", "Exp"},
      {"EYRSEA", "Sea"},
      {"EYRSHO", "Shore"},
      {"EYRSEAD", "SeaD"},
      {"EYRRANGE", "Range"},
      {"EYRSDC", "SDet"},
      {"EYRADC", "ADet"},
      {"EYRSUBDC", "SubDet"},
      {"EYRSUBA", "SubA"},
      {"EYRVIS", "Vis"},
      {"EYRFD", "Dist"},
      {"EYRSTR", "Str"},
      {"EYRNA", "NA"},
      {"EYRSD", "SurfD"},
      {"EYRLNAME", "Name"},
      {"EYRLRANK", "Rank"},
      {"EYRLSKILL", "Skill"},
      {"EYRLEXP", "Exp"},
      {"EYRLCOMMISION", "Command"},
      {"EYRLTRAITS", "Traits"},
      {"EYRBRIGADE", "Brigade"},
      {"EYRCAG", "CAG"},
      {"EYRUNIT", "Unit"},
      {"EYRAPROV", "Province"},
      {"EYRASTR", "Strength"},
      {"EYRAORG", "Org"},
      {"EYRUPGRADE", "Upgrade"},
      {"EYRMISSION", "Mission"},
      {"EYR_REDPLOYING_TO", "Redeploying"},
      {"EYRUNDEPLOYED", "Undeployed"},
      {"EYR_RESULT", "Result"},
      {"EYR_ROLE", "Role"},
      {"EYR_PROVINCE", "Province"},
      {"EYR_OURSIZE", "Our size"},
      {"EYR_THEIRSIZE", "Their size"},
      {"EYR_STARTDATE", "Start"},
      {"EYR_ENDDATE", "End"},
      {"EYR_OURLOSSES", "Our losses"},
      {"EYR_THEIRLOSSES", "Their losses"},
      {"EYRSUNKNAME", "Sunk by"},
      {"EYRBOMBERSFROM", "Bombers from"},
  };
}

}  // namespace sample
