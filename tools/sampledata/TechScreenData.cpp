#include "TechScreenData.h"

namespace sample {

namespace {

// Normal, highlighted, pressed and disabled, bevelled.
Canvas Button(int w, int h, Rgb face) {
  // The callback draws one frame at its left edge x, with f counting from 0. The shade list has
  // one factor for each of the four frames, and frame 2 alone sets the last argument of Bevel.
  return FrameStrip(w, h, 4, [&](Canvas& c, int x, int f) {
    const double shade[] = {1.0, 1.12, 0.8, 0.55};
    c.Bevel(x, 0, w, h, Scale(face, shade[f]), f == 2);
  });
}

Canvas Panel(int w, int h, Rgb face) {
  Canvas c(w, h, face);
  // The border takes the face colour scaled by 1.6, so it follows whatever colour is passed in.
  c.FrameRect(0, 0, w, h, Scale(face, 1.6));
  return c;
}

}  // namespace

void WriteTechScreenPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  const auto Save = [&out](const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); };
  Save(in + "bg_technology.bmp", Panel(928, 640, kTechScreenColour));
  Save(in + "bg_technology_overlay.bmp", Panel(272, 640, kResearchOffColour));
  Save(in + "bg_teamselect.bmp", Panel(272, 640, kTeamSelectColour));
  // The slot card: a frame around the picture when selected, the empty slot's button.
  Canvas frame(96, 118, kKey);
  frame.FrameRect(0, 0, 96, 118, {255, 189, 0});
  frame.FrameRect(1, 1, 94, 116, {255, 189, 0});
  Save(in + "team_select.bmp", frame);
  Save(in + "tech\\team_noimage.bmp", Panel(96, 118, {90, 90, 96}));
  Save(in + "tech\\team_noteam.bmp", Button(96, 118, {70, 76, 90}));
  Save(in + "dollar.bmp", FrameStrip(16, 16, 2, [](Canvas& c, int x, int f) {
         c.FillRect(x + 2, 2, 12, 12, f == 0 ? Rgb{40, 170, 60} : Rgb{200, 40, 40});
       }));
  // One speciality icon a frame, each its own colour.
  Save(in + "tc_icons.bmp", FrameStrip(20, 20, 34, [](Canvas& c, int x, int f) {
         c.FillRect(x + 1, 1, 18, 18,
                    {static_cast<std::uint8_t>(40 + 6 * f), static_cast<std::uint8_t>(200 - 5 * f),
                     static_cast<std::uint8_t>(f % 2 ? 200 : 90)});
       }));
  Canvas overlay(20, 20, kKey);
  overlay.FrameRect(0, 0, 20, 20, {255, 255, 255});
  Save(in + "tc_icon_overlay.bmp", overlay);
  // The tree: a button per research state, the outline of a prerequisite, the blueprint marks.
  const std::pair<const char*, Rgb> states[] = {{"button_tech_normal.bmp", {200, 200, 190}},
                                                {"button_tech_done.bmp", {110, 190, 110}},
                                                {"button_tech_disabled.bmp", {120, 120, 120}},
                                                {"button_tech_bad.bmp", {200, 110, 100}},
                                                {"button_tech_active.bmp", {230, 200, 90}}};
  for (const auto& [name, colour] : states) Save(in + name, Button(104, 30, colour));
  Save(in + "button_tech_secret.bmp", Button(24, 24, {150, 60, 170}));
  Canvas outline(108, 34, kKey);
  outline.FrameRect(0, 0, 108, 34, {255, 240, 0});
  outline.FrameRect(1, 1, 106, 32, {255, 240, 0});
  Save(in + "techoutline.bmp", outline);
  Save(in + "icon_blueprints.bmp", Panel(14, 14, {50, 90, 200}));
  Save(in + "blueprints.bmp", Panel(40, 20, {50, 90, 200}));
}

std::vector<std::pair<std::string, std::string>> TechScreenTexts() {
  // Marks such as %s, %d and %.2f are stored as they are and filled in by whoever shows the text,
  // so their kind and order must survive a rewording. The vector is built anew on each call.
  return {
      {"STARTPROJECT", "Start"},
      {"CANCELPROJECT", "Cancel project"},
      {"TECHOVERVIEW", "Overview"},
      {"ABONDON_TECH", "Abandon"},
      {"ABONDON_OK", "Abandon"},
      {"ABONDON_CANCEL", "Keep"},
      {"ABONDON_DOCTRINE_Q2", "Abandon the doctrine %s?"},
      {"TWIN_IRO_0", "Start research of this technology with the selected team."},
      {"TWIN_IRO_1", "Your country knows this technology already."},
      {"TWIN_IRO_4", "A technology it requires is still missing."},
      {"TWIN_IRO_5", "A team researches this technology already."},
      {"TWIN_IRO_6", "This technology is not available to your country."},
      {"CANCELPROJ_IRO", "Stop this project, keeping part of its progress."},
      {"OVERVIEWBUTTON_IRO", "What your technologies give your country."},
      {"REPLACETEAM", "Replace"},
      {"NOTEAMSELECTED", "No team"},
      {"NOPROJFORTEAM", "No project"},
      {"CLICK_FOR_NEW_TEAM", "Click to choose a research team for this slot."},
      {"TECHSKILL", "Skill %.0f"},
      {"TT_OK_SALARY", "Salary paid: %.2f a day"},
      {"TT_BAD_SALARY", "Salary not paid: %.2f a day"},
      {"PRIMARYYEAR", "Year %d"},
      {"BLUEPRINTS", "Blueprints: %s"},
      {"NOTECH", "None"},
      {"YESTECH", "Yes"},
      // The overview's headings and rows.
      {"TOVV_MISSIONS", "Missions"},
      {"TOVV_PROD", "Production and supply"},
      {"TOVV_TCMOD", "Transport capacity"},
      {"TOVV_TCOMOD", "Transport capacity, occupied"},
      {"TOVV_TSE", "Supply distance"},
      {"TOVV_REPAIR", "Repair"},
      {"TOVV_ETOCOAL", "Energy to oil"},
      {"TOVV_PRODEFF", "Production efficiency"},
      {"TOVV_SPRODEFF", "Supply production"},
      {"TOVV_MANPOWER", "Manpower"},
      {"TOVV_COMEVE", "Combat events"},
      {"TOVV_HQCOMCHA", "HQ combat events"},
      {"TOVV_POSITIONING", "Positioning"},
      {"TOVV_INTEL", "Intelligence and research"},
      {"TOVV_FRINT", "Own intelligence"},
      {"TOVV_ENINT", "Enemy intelligence"},
      {"TOVV_RADAR", "Radar"},
      {"TOVV_RESMOD", "Research speed"},
      {"TOVV_UNITSB", "Brigades"},
      {"TOVV_UNITS", "Divisions"},
      {"TOVV_MISCMIL", "Special abilities"},
      {"TOVV_DIGIN", "Dig in"},
      {"TOVV_MISNUKE", "Nuclear carriers"},
      {"TOVV_AAEFF", "Anti-air"},
      {"TOVV_ATTR", "Attrition"},
      {"TOVV_HQESE", "HQ supply"},
      {"TOVV_GDEF", "Ground defence"},
      {"TOVV_CDEF", "Convoy defence"},
      {"TOVV_LFEF", "Land forts"},
      {"TOVV_CFEF", "Coastal forts"},
  };
}

}  // namespace sample
