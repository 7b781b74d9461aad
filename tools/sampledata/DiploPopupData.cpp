/*
 * Paints the icon and the kind strip of the diplomatic pop-ups and supplies their texts. Both
 * pictures are drawn on a canvas and saved through the same helper as 24-bit bitmaps. The strip
 * and its colour table are tied by position: the frame number is the index into the colours.
 */
#include "DiploPopupData.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

constexpr int kIconW = 46, kIconH = 26;
// The frame count also sizes the colour table, so a new kind needs a larger count and a colour at
// the matching index.
constexpr int kStripW = 12, kStripH = 20, kStripFrames = 10;

}  // namespace

void WriteDiploPopupPictures(DataFolder& out) {
  // Opaque all over: any point of the icon opens its pop-up.
  Canvas icon(kIconW, kIconH, {40, 52, 70});
  // The bevel uses the same colour as the canvas fill, so the icon reads as one raised or sunken
  // plate. Change both together.
  icon.Bevel(0, 0, kIconW, kIconH, {40, 52, 70}, false);
  Save(out, "gfx\\interface\\diplopup.bmp", icon);
  // Frame by kind: alliance and demand 0, join 3, pact 6, peace and annexation 7, trade 8,
  // access 9; the others unused.
  const Rgb kinds[kStripFrames] = {{220, 190, 60}, {150, 150, 150}, {150, 150, 150}, {90, 170, 230},
                                   {150, 150, 150}, {150, 150, 150}, {120, 210, 120}, {235, 235, 235},
                                   {230, 150, 40},  {200, 90, 200}};
  // The callback is given the left edge of its frame as x, so each drawing position must be offset
  // by it. Without the offset all ten kinds would be painted over one another in the first frame.
  Canvas strip = FrameStrip(kStripW, kStripH, kStripFrames, [&](Canvas& c, int x, int frame) {
    // The inset leaves a margin of one pixel on each side: 10 by 18 pixels are painted in a frame
    // of 12 by 20, so neighbouring kinds do not touch.
    c.FillRect(x + 1, 1, kStripW - 2, kStripH - 2, kinds[frame]);
    // The outline is the fill at half strength, for example {110, 95, 30} around {220, 190, 60}.
    c.FrameRect(x + 1, 1, kStripW - 2, kStripH - 2, Scale(kinds[frame], 0.5));
  });
  Save(out, "gfx\\interface\\dipstrip.bmp", strip);
}

// The placeholders are stored unfilled, and their order is part of each text: where both occur, %t
// comes before %s. The doubled percent sign in TA_EFF_EST yields a single one after printf-style
// formatting. Trailing spaces, as in "Members: ", belong to the text.
std::vector<std::pair<std::string, std::string>> DiploPopupTexts() {
  return {
      // the frame of every diplomatic pop-up
      {"POPDIPLO", "A diplomatic proposal from"},
      {"POPRESP", "What is your answer?"},
      {"INVACCEPT", "Accept"},
      {"INVDECLINE", "Decline"},
      // alliance invitation
      {"ANSWERINVITATION", "%t, %s invites us to join its alliance."},
      {"INVMIL", "Our forces would fight side by side."},
      {"INVALONG", "Members: "},
      {"INWARWITH", "At war with: "},
      {"LEAVECURRENT", "We would leave our present alliance."},
      {"INV_M_ROLL", "%s invites us to its alliance"},
      // territorial demand
      {"ANSWERDEMAND1", "%t, %s demands territory of us."},
      {"ANSWERDEMAND2", "It claims provinces it holds as its own."},
      {"ANSWERDEMAND3", "The provinces demanded:"},
      {"INV_DEM", "%s demands territory"},
      // request to join our alliance
      {"ANSWERJOIN1", "%t, %s asks to join our alliance."},
      {"ANSWERJOIN2", "It would fight at our side."},
      {"JOIN_ROLL", "%s asks to join our alliance"},
      // non-aggression pact
      {"ANSWERNAP1", "%t, %s offers us a non-aggression pact."},
      {"ANSWERNAP2", "Neither of us would attack the other."},
      {"NAP_ROLL", "%s offers a non-aggression pact"},
      // annexation
      {"AOW_ANNEX", "%t, %s offers to join our nation."},
      {"AOW_ANNEX2", "Its provinces and forces would become ours."},
      {"AOW_ANNEX3", "The country would cease to exist."},
      {"ANNEX_ROLL", "%s offers to join our nation"},
      // military access
      {"AOW_MILACC1", "%t, %s asks for military access."},
      {"AOW_MILACC2", "Its forces would pass through our provinces."},
      {"AOW_MILACC3", "We may revoke the access later."},
      {"MILACC_ROLL", "%s asks for military access"},
      // peace
      {"ANSWERPEACE1", "%t, %s proposes peace."},
      {"ANSWERPEACE2", "The war between us would end."},
      {"ANSWERPEACEOFF", "They offer these terms:"},
      {"ANSWERPEACEDEM", "They demand these terms:"},
      {"ANSWERPEACEWHI", "A white peace, without terms."},
      {"PEACETERM_PROV2", "%s goes to %s"},
      {"PEACE_ACCESS", "Military access. "},
      {"PEACE_PUPPET", "A puppet government. "},
      {"PEACE_DISARM", "Disarmament. "},
      {"PONATION", "%s for itself alone"},
      {"POLEADER", "%s for its whole side"},
      {"PEACE_ROLL", "%s proposes peace"},
      // trade
      {"AOW_DEAL", "%t, %s proposes a deal. They give:"},
      {"AOW_TA", "%t, %s proposes a trade agreement. They give:"},
      {"AOW_DEAL2", "And ask of us:"},
      {"TA_EFF_EST", "Estimated efficiency: %.0f%%"},
  };
}

}  // namespace sample
