#include "DiplomacyPanelData.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// An open frame: a border around a see-through middle.
Canvas OpenFrame(int w, int h, Rgb border) {
  Canvas c(w, h, kKey);
  c.FrameRect(0, 0, w, h, border);
  c.FrameRect(1, 1, w - 2, h - 2, Scale(border, 0.7));
  return c;
}

}  // namespace

void WriteDiplomacyPanelPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  // The panel covers the map from (96, 96).
  Canvas background(896, 600, kDiplomacyBackgroundColour);
  background.FrameRect(8, 8, 256, 560, Scale(kDiplomacyBackgroundColour, 1.4));
  Save(out, in + "bg_diplomacy.bmp", background);
  Save(out, in + "frame_diplomacy.bmp", OpenFrame(624, 300, {170, 150, 100}));
  Save(out, in + "frame_politics.bmp", OpenFrame(624, 272, {150, 170, 110}));
  // Four frames of a tab: normal, highlighted, pressed (the filter in force), disabled.
  Canvas tab(64 * 4, 16, kKey);
  const Rgb tabFace{70, 80, 96};
  const double shade[] = {1.0, 1.2, 1.6, 0.6};
  for (int f = 0; f < 4; ++f) {
    tab.FillRect(f * 64, 0, 64, 16, Scale(tabFace, shade[f]));
    tab.FrameRect(f * 64, 0, 64, 16, {30, 34, 40});
  }
  Save(out, in + "tab_diplomacy.bmp", tab);
  Save(out, in + "hl_country.bmp", Canvas(224, 24, {90, 104, 130}));
  // Eight icons: continued, guarantee, access, alliance, war, puppet, unused, claim.
  const Rgb icons[8] = {{60, 60, 60},  {90, 160, 220}, {120, 200, 120}, {230, 200, 60},
                        {220, 60, 50}, {170, 90, 200}, {120, 120, 120}, {240, 140, 40}};
  Canvas iconStrip(20 * 8, 16, kKey);
  for (int f = 1; f < 8; ++f) iconStrip.FillRect(f * 20 + 3, 2, 14, 12, icons[f]);
  Save(out, "gfx\\interface\\small_diplomatic_icons_24_bit.bmp", iconStrip);
  Canvas window(312, 256, kMinisterWindowColour);
  window.FrameRect(0, 0, 312, 256, Scale(kMinisterWindowColour, 1.5));
  Save(out, in + "bg_leader.bmp", window);
}

std::vector<std::pair<std::string, std::string>> DiplomacyPanelTexts() {
  return {
      {"CIF_ALL", "All"},
      {"CIF_AXIS", "Axis"},
      {"CIF_ALLIES", "Allies"},
      {"CIF_COMMIES", "Comintern"},
      {"CIF_AFRICA", "Africa"},
      {"CIF_AMERICA", "America"},
      {"CIF_ASIA", "Asia"},
      {"CIF_EUROPE", "Europe"},
      {"HP_ATWARWITHUS", "At war with us"},
      {"HP_ALLYTWITHUS", "Allied with us"},
      {"OURLEATION", "Relation with us: %.0f"},
      {"BELILIGINFO", "Belligerence: %.1f"},
      {"DIP_PUPPET_SHORT", "Puppet of %s"},
      {"EYR_T_IC", "IC"},
      {"DIMIL", "In an alliance with "},
      {"DIMIL_LONE", "stands alone in the"},
      {"DIWAR", "At war together with "},
      {"DIWARALONE", "At war alone"},
      {"DIAGAINST", " against "},
      {"DIACCESS", "Grants military access to "},
      {"DIACCESS2", "Has military access in "},
      {"DIGUAR", "Guarantees the independence of "},
      {"DIGUAR2", "Its independence is guaranteed by "},
      {"DIAND", " and "},
      {"DIPEACETREATY", "Peace treaty with %s until %s"},
      {"DIP_NON_AGGRESSION", "%s and %s have a non-aggression pact"},
      {"DIP_PUPPET", "%s is a puppet of %s"},
      {"DIP_PURPUPPET", "%s holds %s as a puppet"},
      {"WECLAIMSON", "Claims territory held by "},
      {"CONTROLSBY", "Controlled by "},
      {"WECONTROLS", "Controls "},
      {"EYR_AXIS", "Axis"},
      {"EYR_COM", "Comintern"},
      {"EYR_ALLIES", "Allies"},
      {"POLICYDESC_0", "How far the people have a say in the government."},
      {"POLICYDESC_1", "Where the political weight lies."},
      {"POLICYDESC_2", "How open the society is."},
      {"POLICYDESC_3", "How free the markets are."},
      {"POLICYDESC_4", "How the army is filled."},
      {"POLICYDESC_5", "Whether the forces prepare to defend or to attack."},
      {"POLICYDESC_6", "How far the country meddles in the world."},
      {"DOMW_CAP", "The ideology allows no further step."},
      {"NO_REPLACEMENTS", "No replacements"},
  };
}

}  // namespace sample
