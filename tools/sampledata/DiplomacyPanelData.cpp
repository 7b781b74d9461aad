#include "DiplomacyPanelData.h"

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// A near-black band across the picture from a little above row y to below a 24-pixel line.
void ChancePlate(Canvas& c, int y) { c.FillRect(12, y - 4, c.Width() - 24, 32, {10, 10, 12}); }

// An open frame: a border around a see-through middle.
Canvas OpenFrame(int w, int h, Rgb border) {
  // Only the border is painted; the middle keeps the key colour, so what lies beneath the frame
  // can show through.
  Canvas c(w, h, kKey);
  c.FrameRect(0, 0, w, h, border);
  // The second outline is inset by one pixel on each side, hence the size smaller by 2. At 0.7 of
  // the border colour it is darker than the outer one and gives the edge some depth.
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
  // The action list's highlight bar, as wide as its rows.
  Save(out, in + "hl_diplomaticaction.bmp", Canvas(148, 24, {96, 84, 40}));
  // The action panels' pictures under the names the game asks for; the trade and peace
  // panels are the tall ones. Drawn at (376, 104), a tall one covers the cabinet and the
  // policy rows down to the politics frame's foot at y 672: the trade panel's last line is at
  // y 638, and the cabinet's last row (y 608) would show under a shorter one.
  const struct {
    const char* name;
    Rgb colour;
    int height;
  } panels[] = {
      {"dip_declare_war.bmp", {96, 48, 44}, 272},
      {"dip_offer_alliance.bmp", {60, 72, 100}, 272},
      {"bg_action_negotiations.bmp", {72, 72, 80}, 272},
      {"dip_leave_alliance.bmp", {84, 64, 92}, 272},
      {"dip_ban_from_alliance.bmp", {92, 60, 70}, 272},
      {"dip_influence_nation.bmp", kInfluencePanelColour, 272},
      {"dip_military_access.bmp", {70, 80, 56}, 272},
      {"dip_military_controll.bmp", {80, 76, 52}, 272},
      {"dip_expeditionary_force.bmp", {76, 66, 48}, 272},
      {"dip_guarantee_independence.bmp", {52, 80, 96}, 272},
      {"bg_action_big_negotiations.bmp", {66, 70, 82}, 568},
      {"dip_offer_non_agression_pact.bmp", {58, 86, 86}, 272},
      {"dip_cancel_nonagression.bmp", {88, 72, 60}, 272},
      {"dip_offer_trade.bmp", {82, 82, 58}, 272},
      {"break_trade_agreement.bmp", {90, 66, 56}, 272},
      {"bg_peace.bmp", {70, 86, 70}, 568},
  };
  for (const auto& panel : panels) {
    // The text panels are as wide as their title and lines (16 + 320 + 16), so that they end
    // before the action list; the trade and peace panels reach over it.
    const bool tall = panel.height > 440;
    const int width = tall ? 544 : 352;
    Canvas picture(width, panel.height, panel.colour);
    picture.FrameRect(0, 0, width, panel.height, Scale(panel.colour, 1.6));
    picture.FrameRect(12, 28, width - 24, 36, Scale(panel.colour, 1.3));
    // The chance line (y 200 of a text panel, screen row 612 of the trade panel) in red,
    // yellow or green stands on a plate dark enough for each of them.
    if (std::string(panel.name) != "bg_peace.bmp") ChancePlate(picture, tall ? 612 - 104 : 200);
    Save(out, in + panel.name, picture);
  }
  Canvas window(312, 256, kMinisterWindowColour);
  window.FrameRect(0, 0, 312, 256, Scale(kMinisterWindowColour, 1.5));
  Save(out, in + "bg_leader.bmp", window);
}

// The list is built anew on each call and returned by value, so a caller may change its copy.
// Placeholders are stored unfilled, and their number, type and order are part of each text:
// DIPROL_WAR1 takes two strings and then an integer, DIPROL_COST a floating-point value. Rewording
// must keep that order, because printf-style formatting matches values by position. In DOMW_MODIFY
// the doubled backslash stores a backslash and the letter n as two characters, not a line break.
// Leading and trailing spaces, as in " against ", are part of the text.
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
      {"DOMW_DELAY", "No change of policy before %s."},
      {"DOMW_MODIFY", "Move toward %s:\\n"},
      // The action panels' titles and lines.
      {"DECLARE_WAR_TITLE", "War on %s"},
      {"NEW_ALLIANCE_TITLE", "An alliance with %s"},
      {"INVITE_ALLIANCE_TITLE", "Invite %s"},
      {"JOIN_ALLIANCE_TITLE", "Join the side of %s"},
      {"LEAVE_ALLIANCE_TITLE", "Part ways with %s"},
      {"BAN_FROM_ALLIANCE_TITLE", "Expel %s"},
      {"INFLUENCE_NATION_TITLE", "Win the government of %s over to our views"},
      {"COUP_NATION_TITLE", "Overthrow the government of %s"},
      {"ASK_MILACC_TITLE", "Ask %s to let our forces pass"},
      {"CANCEL_MILACC_TITLE", "Withdraw our forces from %s"},
      {"REV_MILACC_TITLE", "Close our borders to the forces of %s"},
      {"ASSUME_CONTROL_TITLE", "Take command of the forces of %s"},
      {"CANCEL_CONTROL_TITLE", "Hand the forces of %s back"},
      {"GUARANTEE_INDE_TITLE", "Stand guarantee for %s"},
      {"ANNEX_NATION_TITLE", "Take %s into our nation"},
      {"PUPPET_NATION_TITLE", "Install a friendly government in %s"},
      {"DEMAND_TERRITORY_TITLE", "Demand our land back from %s"},
      {"OFFER_NAP_TITLE", "Offer %s a non-aggression pact"},
      {"CANCEL_NAP_TITLE", "End the non-aggression pact with %s"},
      {"RELEASE_PUPPET_TITLE", "Let %s go its own way"},
      // The peace offer panel.
      {"DIPPEACE", "Peace talks"},
      {"PODEMAND", "Our demands"},
      {"POOFFER", "Our offer"},
      {"PCIW_OFFER_TRIBUTE", "Offer land"},
      {"PCIW_NO_TRIBUTE", "White peace"},
      {"PCIW_DEMAND_TRIBUTE", "Demand land"},
      {"SUE_FOR_PEACE_TITLE", "Peace with %s"},
      {"WARSCORE", "War score:"},
      {"PO_SEPARATE", "A peace of its own"},
      {"PO_ALLIANCE", "For the whole side"},
      {"PO_FORCED_DISARMAMENT", "Disarmament"},
      {"PO_MILITARY_ACCESS", "Military access"},
      {"PO_MAKE_PUPPET", "A friendly government"},
      {"PCSELECTED", "Value of the terms:"},
      {"POROLLDEMPROV", "We ask for %s"},
      {"POROLLOFFPROV", "We give up %s"},
      {"POROLLPROV", "%s %s"},
      {"POROLLDEMAND", "asked"},
      {"POROLLOFFER", "given up"},
      {"PO_DISAR", "They lay down their arms: %d points"},
      {"PO_ACCES", "Our forces may pass: %d points"},
      {"PO_MAKSA", "A government friendly to us: %d points"},
      {"DIPROL_SUEING", "Who asks for peace sets no terms."},
      // The expeditionary force and liberation panels.
      {"SEND_EXP_TITLE", "Forces for %s"},
      {"EXP_SEND", "%s goes to serve abroad."},
      {"LIB_NATION_TITLE", "Set a nation free"},
      {"VASSAL_CURRENT", "%s shall be free again."},
      {"LIBVAS_TITLE", "%s would take over: "},
      // The trade panels.
      {"NEG_PROV", "Land"},
      {"NEG_TECH", "Science"},
      {"SHARE_UNITS", "Forces"},
      {"NEG_RES", "Goods"},
      {"NEG_GIV", "> %s"},
      {"FINAL_DEAL", "The deal as it stands"},
      {"DEAL_TITLE", "A trade with %s"},
      {"OFFER_TA_TITLE", "A trade agreement with %s"},
      {"CANCEL_TA_TITLE", "End a trade agreement with %s"},
      {"WE_DONT_WANT", "Tell %s to send no more forces"},
      {"DO_WE_NEED", "Accept forces from %s again"},
      {"TRADE_SLIDE_LIMIT", "They can spare %.1f a day, we %.1f."},
      {"DW_HAVETREATY", "We are bound by a peace treaty."},
      {"DW_DISSENT", "Dissent at home will rise by %.1f."},
      {"DW_ALLIES", "They will be joined by "},
      {"NEWALL_EXPL", "We found a new alliance and ask them to join it."},
      {"DWCANTINVITE", "They cannot be invited into our alliance now."},
      {"DWCANTJOIN", "We cannot join their alliance now."},
      // Why an action can or cannot be taken.
      {"DIPROL_COST", "We cannot afford it: it costs %.0f."},
      {"DIPROL_NO_INSTANT", "Our diplomats need time before the next step:"},
      {"DIPROL_WAR0", "Declare war."},
      {"DIPROL_WAR1", "%s is not open to us before %s %d."},
      {"DIPROL_WAR2", "%s is our ally."},
      {"DIPROL_WAR3", "Our forces pass through their land: give the access back first."},
      {"DIPROL_WAR4", "Our people will not go to war while the world stays this calm."},
      {"DIPROL_WAR5", "A non-aggression pact binds us to %s."},
      {"DIPROL_WAR6", "%s is our puppet."},
      {"DIPROL_INV0", "Invite %s into our alliance."},
      {"DIPROL_INV1", "%s is allied with %s already."},
      {"DIPROL_INV2", "Offer %s an alliance."},
      {"DIPROL_INV3", "We are at war with %s."},
      {"DIPROL_INV4", "Our people want no foreign ties."},
      {"DIPROL_INV5", "%s wants no foreign ties."},
      {"DIPROL_INV99", "Only the leader of our alliance invites."},
      {"DIPROL_INV77", "Our master decides our alliances."},
      {"DIPROL_JOIN0", "Ask %s to let us join, with %s."},
      {"DIPROL_JOIN1", "We are in an alliance already."},
      {"DIPROL_JOIN5", "Our people want no foreign ties."},
      {"DIPROL_JOIN2", "%s is at war with us."},
      {"DIPROL_JOIN3", "%s will not have us now: %s leads them."},
      {"DIPROL_LA_0", "We are in no alliance."},
      {"DIPROL_LA_1", "We cannot leave our alliance now."},
      {"DIPROL_LA_2", "Leave the alliance with %s."},
      {"DIPROL_BA_0", "Only the leader of an alliance expels."},
      {"DIPROL_BA_1", "%s cannot be expelled now."},
      {"DIPROL_BA_2", "Expel %s from our alliance."},
      {"DIPROL_IN_0", "Win %s over to our views."},
      {"DIPROL_CN_0", "Overthrow the government of %s."},
      {"DIPROL_ASKACC", "Ask %s for military access."},
      {"DIPROL_CANACC", "Withdraw our forces from %s."},
      {"DIPROL_REVACC", "Close our borders to %s."},
      {"DIPROL_AMC_0", "Take command of the forces of %s."},
      {"DIPROL_CMC_0", "Hand the forces of %s back."},
      {"DIPROL_SE_0", "Send forces to fight under %s."},
      {"DIPROL_SE_1", "Only an ally takes our forces."},
      {"DIPROL_GUARANTEE", "Stand guarantee for %s."},
      {"DIPROL_GUARANTEE_NOGO", "Our people want no foreign ties."},
      {"DIPROL_ANNEX0", "Take the beaten nation into ours."},
      {"DIPROL_ANNEX1", "They are not beaten yet."},
      {"DIPROL_PUP_0", "Install a friendly government in %s."},
      {"DIPROL_DEMT_0", "Demand our land back from %s."},
      {"DIPROL_SAT", "%s or we answer to a master in trade."},
      {"DIPROL_NEGOT", "Trade with %s."},
      {"DIPROL_NONAGG", "Offer %s a non-aggression pact."},
      {"DIPROL_TRADE", "Offer %s a trade agreement."},
      {"DIPROL_PEACE0", "Offer peace."},
      {"DIPROL_PEACE1", "No peace talks before %s %d."},
      {"DIPROL_PEACE2", "An offer of peace is waiting for an answer."},
      {"DIPROL_RPUP_0", "Let %s go its own way."},
  };
}

}  // namespace sample
