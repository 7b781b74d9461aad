/*
 * Supplies the wording and artwork that scripted events show: a table of key and text pairs, and
 * small bitmaps painted in code. EventTexts builds its table anew on each call and hands it, with
 * the caller's own texts, to FreshTexts, whose result it returns. WriteEventPictures draws each
 * image on a Canvas from back to front, then Save encodes it and writes it to the data folder. The
 * two entry points share no changing state, so neither depends on the other having run. Picture
 * names tie the bitmaps to the event scripts, which refer to them without folder or extension.
 */
#include "EventTexts.h"

#include <cmath>

#include "Bitmap.h"
#include "Texts.h"

namespace sample {

namespace {

// The heights of the paper sheets the pop-up chooses from.
constexpr int kPaperHeights[] = {176, 208, 224, 240, 256, 288, 320, 368, 384, 436, 468, 488, 532, 620};

// The single way out for images here. A 24-bit bitmap has no alpha channel, so whatever a drawing
// leaves unpainted is stored as its plain background colour.
void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// The sheet is always 400 wide and only the height varies. Ruled lines start at row 24 and repeat
// every 16 rows while at least 8 rows stay free beneath them: a height of 176 gives lines at 24,
// 40 and so on to 152, nine in all, because 168 is no longer below 176 - 8.
Canvas Paper(int height) {
  Canvas c(400, height, Rgb{236, 226, 198});
  // Faint ruled lines and a darker edge, like an old report form.
  for (int y = 24; y < height - 8; y += 16) c.FillRect(12, y, 376, 1, Rgb{222, 210, 180});
  c.FrameRect(0, 0, 400, height, Rgb{170, 150, 110});
  // The lighter frame sits one pixel inside the darker one, so both its width and its height are
  // two less: 398 is 400 - 2. Change the sheet width and this number has to follow.
  c.FrameRect(1, 1, 398, height - 2, Rgb{200, 184, 150});
  return c;
}

// Two rings joined by two bars make the clip. The canvas starts filled with kKey, and that colour
// remains both around the wire and inside the loops.
Canvas Clip() {
  Canvas c(24, 56, kKey);
  const Rgb steel{150, 154, 160};
  c.Ring(12, 12, 9, 2.5, steel);
  c.Ring(12, 40, 8, 2.5, steel);
  // The bars run down from row 12, the centre of the upper ring, and line up with its outer edge:
  // 12 - 9 = 3 is where the left bar begins, and 12 + 9 = 21 is where the right one (18 + 3) ends.
  // Moving or resizing the upper ring means moving both bars.
  c.FillRect(3, 12, 3, 28, steel);
  c.FillRect(18, 12, 3, 30, steel);
  return c;
}

// A small scene: sky, ground and a shape that tells the events apart.
Canvas Scene(Rgb sky, Rgb ground, int kind) {
  Canvas c(160, 120, sky);
  // The sky fades downwards to a colour whose channels lie half as far from 200: {150, 170, 200}
  // becomes {175, 185, 200}. The largest possible channel gives 255 / 2 + 100 = 227, so the cast
  // back to eight bits cannot wrap. The arithmetic is done in int, which is why the casts are
  // there inside the braces.
  c.VGradient(0, 0, 160, 70, sky, Rgb{static_cast<uint8_t>(sky.r / 2 + 100), static_cast<uint8_t>(sky.g / 2 + 100),
                                      static_cast<uint8_t>(sky.b / 2 + 100)});
  // The ground begins on row 70, where the gradient stops, and fills the remaining 50 of the 120
  // rows. The shapes below rely on that horizon, so changing it means moving them too.
  c.FillRect(0, 70, 160, 50, ground);
  const Rgb dark{50, 50, 55};
  // Shapes are painted over the finished background. Kind 0 adds nothing and leaves a bare
  // landscape, while a number without a case of its own falls to the flask rather than failing.
  switch (kind) {
    case 0: break;
    case 1:  // a bridge over a river
      // The river is painted first so that the deck and piers stay on top. The piers start right
      // under the deck, at 80 + 6 = 86, and end level with the river's lower edge, at 86 + 12 = 88
      // + 10 = 98.
      c.FillRect(0, 88, 160, 10, Rgb{70, 100, 150});
      c.FillRect(20, 80, 120, 6, dark);
      for (int x = 28; x < 140; x += 22) c.FillRect(x, 86, 4, 12, dark);
      break;
    case 2:  // factory chimneys
      // Chimneys and hall share a foot on the horizon: 30 + 40 and 55 + 15 both give 70. The step
      // of 34 yields four chimneys, at 30, 64, 98 and 132.
      for (int x = 30; x < 140; x += 34) c.FillRect(x, 30, 10, 40, dark);
      c.FillRect(20, 55, 120, 15, dark);
      break;
    case 3:  // a conference table
      c.FillRect(30, 75, 100, 14, Rgb{110, 70, 40});
      // Six heads, from x 38 to 128, are centred on row 68 with radius 5, so they reach down to
      // about row 73 and clear the table top at 75.
      for (int x = 38; x < 130; x += 18) c.FillCircle(x, 68, 5, dark);
      break;
    default:  // a laboratory flask
      c.FillTriangle(60, 105, 100, 105, 80, 60, Rgb{120, 170, 200});
      // The neck covers rows 40 to 61 and so overlaps the tip of the triangle at row 60. The
      // overlap and the shared colour make the two pieces read as one flask.
      c.FillRect(75, 40, 10, 22, Rgb{120, 170, 200});
      break;
  }
  // Drawn last, because the river in kind 1 runs the full width and would otherwise cover the
  // frame at both sides.
  c.FrameRect(0, 0, 160, 120, dark);
  return c;
}

}  // namespace

// The table is assembled here without looking at the given texts; they matter only in the last
// step. A new effect text therefore needs just one more row, and a clash with a given key is left
// to FreshTexts.
std::vector<std::pair<std::string, std::string>> EventTexts(
    const std::vector<std::pair<std::string, std::string>>& given) {
  // Placeholders follow printf, so their number, order and types are a contract with whoever fills
  // them in; rewording is free, reordering them is not. Where %s touches a number, the string
  // becomes its prefix: "+" and 2.5 turn "Ambush %s%.2f." into "Ambush +2.50.". A doubled %%
  // prints one percent sign. Some rows are fragments, and the space that opens EE_DOMESTIC_CURRENT
  // or closes EE_NUKE_DAMAGE is part of the text. Keys stand in byte order, with the underscore
  // after the capitals, so EE_ADDCORE precedes EE_ADD_CORPS.
  std::vector<std::pair<std::string, std::string>> t = {
      {"EE_AA_BATTERIES", "Anti-air batteries"},
      {"EE_ABOMB_ALLOWED", "Abomb allowed allowed."},
      {"EE_ACCESS", "Access: %s."},
      {"EE_ACTIVATE_DIVISION", "%s takes the field in %s."},
      {"EE_ACTIVATE_TECH", "Activate tech: %s."},
      {"EE_ACTIVATE_UNIT_TYPE", "New unit type"},
      {"EE_ADDCORE", "Addcore: %s."},
      {"EE_ADD_CORPS", "Corps %s forms in %s."},
      {"EE_ADD_DIVISION", "A division of %s joins."},
      {"EE_ADD_PROV_RESOURCE", "%s in %s: %.1f more."},
      {"EE_AIRCRAFT_CAPACITY", "Aircraft capacity"},
      {"EE_AIR_ATTACK", "Air attack"},
      {"EE_AIR_DEFENSE", "Air defense"},
      {"EE_AIR_DETECTION", "Air detection"},
      {"EE_ALL", "All: %s."},
      {"EE_ALLOW_BUILDING", "We may build %s."},
      {"EE_ALLOW_CONVOY_ESCORTS", "Allow convoy escorts."},
      {"EE_ALLOW_DIG_IN", "Allow dig in allowed."},
      {"EE_ALLOW_GAS_ATTACK", "Allow gas attack allowed."},
      {"EE_ALLOW_GAS_PROTECTION", "Allow gas protection allowed."},
      {"EE_AMBUSH", "Ambush %s%.2f."},
      {"EE_ARMMIN", "Armmin: %s."},
      {"EE_ARMY_DETECTION", "Army detection"},
      {"EE_ASSAULT", "Assault %s%.2f."},
      {"EE_ATTRITION_MOD", "Attrition mod %s%.2f."},
      {"EE_BELLIGERENCE", "Belligerence of %s %s%.1f."},
      {"EE_BLIZZARD_ATTACK", "Blizzard attack"},
      {"EE_BLIZZARD_DEFENSE", "Blizzard defense"},
      {"EE_BLIZZARD_MOVE", "Blizzard move"},
      {"EE_BREAKTHROUGH", "Breakthrough %s%.2f."},
      {"EE_BUILDING_PROD_MOD", "%s built %.2f times as fast."},
      {"EE_BUILD_COST", "Build cost"},
      {"EE_BUILD_DIVISION", "A new division of %s."},
      {"EE_BUILD_IMPROVEMENT", "%s in %s: %s%d."},
      {"EE_BUILD_TIME", "Build time"},
      {"EE_CAIR", "Cair: %s."},
      {"EE_CAPITAL", "Capital: %s."},
      {"EE_CARMY", "Carmy: %s."},
      {"EE_CARRIER_LEVEL", "Carrier level"},
      {"EE_CB", "A reason for war against %s (%.1f)."},
      {"EE_CHANGE_CAMPAIGN", "The campaign continues in %s."},
      {"EE_CIVIL_WAR", "Civil war."},
      {"EE_CNAVY", "Cnavy: %s."},
      {"EE_COAST_FORT_EFF", "Coastal fort efficiency"},
      {"EE_CONVOY_ATTACK", "Convoy attack"},
      {"EE_CONVOY_DEF_EFF", "Convoy defence"},
      {"EE_CONVOY_POOL", "Convoy pool %d."},
      {"EE_CONVOY_PROD_MOD", "%s built %.2f times as fast."},
      {"EE_COUNTERATTACK", "Counterattack %s%.2f."},
      {"EE_COUP_NATION", "Coup nation: %s."},
      {"EE_DAMAGE_DIVISION", "%s loses strength: %s%d."},
      {"EE_DEACTIVATE_TECH", "Technology deactivated"},
      {"EE_DEACTIVATE_UNIT_TYPE", "Unit type withdrawn"},
      {"EE_DELAY", "Delay %s%.2f."},
      {"EE_DELETE_UNIT", "Unit %s is disbanded."},
      {"EE_DESERT_ATTACK", "Desert attack"},
      {"EE_DESERT_DEFENSE", "Desert defense"},
      {"EE_DESERT_MOVE", "Desert move"},
      {"EE_DETECT_UNITS", "We learn of %d units of %s."},
      {"EE_DISORG_DIVISION", "%s loses organisation: %s%d."},
      {"EE_DISSENT", "Dissent %d."},
      {"EE_DOMESTIC", "%d steps towards %s."},
      {"EE_DOMESTIC_CURRENT", " (now %d)"},
      {"EE_ENABLE_TASK", "New task: %s."},
      {"EE_ENCIRCLEMENT", "Encirclement %s%.2f."},
      {"EE_ENDGAME", "Endgame."},
      {"EE_END_ACCESS", "End access: %s."},
      {"EE_END_GUARANTEE", "End guarantee: %s and %s."},
      {"EE_END_MASTERY", "End mastery: %s."},
      {"EE_END_NON_AGGRESSION", "End non aggression: %s and %s."},
      {"EE_END_PATTERN", "The %s weather over %s ends."},
      {"EE_END_PUPPET", "End puppet."},
      {"EE_END_TRADES", "End trades: %s and %s."},
      {"EE_ENERGY_POOL", "Energy pool %d."},
      {"EE_ENERGY_TO_OIL", "energy to oil"},
      {"EE_ESCORT_POOL", "%s receives %d escorts."},
      {"EE_EXTRA_TC", "Transport capacity %s%d."},
      {"EE_FGNMIN", "Fgnmin: %s."},
      {"EE_FOREST_ATTACK", "Forest attack"},
      {"EE_FOREST_DEFENSE", "Forest defense"},
      {"EE_FOREST_MOVE", "Forest move"},
      {"EE_FORT_ATTACK", "Fort attack"},
      {"EE_FREE_ENERGY", "Free energy %.1f."},
      {"EE_FREE_ESCORT", "Free escort %.1f."},
      {"EE_FREE_IC", "Free ic %.1f."},
      {"EE_FREE_METAL", "Free metal %.1f."},
      {"EE_FREE_MONEY", "Free money %.1f."},
      {"EE_FREE_MP", "Free mp %.1f."},
      {"EE_FREE_OIL", "Free oil %.1f."},
      {"EE_FREE_RAREMAT", "Free raremat %.1f."},
      {"EE_FREE_SUPPLIES", "Free supplies %.1f."},
      {"EE_FREE_TRANSPORT", "Free transport %.1f."},
      {"EE_FROZEN_ATTACK", "Frozen attack"},
      {"EE_FROZEN_DEFENSE", "Frozen defense"},
      {"EE_FROZEN_MOVE", "Frozen move"},
      {"EE_FUEL_CONSUMPTION", "Fuel consumption"},
      {"EE_GAIN_TECH", "Gain tech: %s."},
      {"EE_GROUND_DEFENSE", "Ground defense"},
      {"EE_GROUND_DEF_EFF", "Ground defence"},
      {"EE_GUARANTEE", "Guarantee: %s and %s."},
      {"EE_HARD_ATTACK", "Hard attack"},
      {"EE_HILL_ATTACK", "Hill attack"},
      {"EE_HILL_DEFENSE", "Hill defense"},
      {"EE_HILL_MOVE", "Hill move"},
      {"EE_HOG", "Hog: %s."},
      {"EE_HOS", "Hos: %s."},
      {"EE_HQ_COMBAT_EVENT_CHANCE", "Hq combat event chance %.1f."},
      {"EE_HQ_SUPPLY_EFF", "Hq supply eff %s%.2f."},
      {"EE_INDUSTRIAL_MODIFIER", "Industrial modifier"},
      {"EE_INDUSTRIAL_MULTIPLIER", "Industrial multiplier"},
      {"EE_INDY", "Indy: %s."},
      {"EE_INFO_MAY_CAUSE", "Info may cause: %s."},
      {"EE_INHERIT", "Inherit: %s."},
      {"EE_INTELLIGENCE", "Intelligence"},
      {"EE_INTMIN", "Intmin: %s."},
      {"EE_JUNGLE_ATTACK", "Jungle attack"},
      {"EE_JUNGLE_DEFENSE", "Jungle defense"},
      {"EE_JUNGLE_MOVE", "Jungle move"},
      {"EE_KEYPOINTS", "%s is worth %d victory points."},
      {"EE_LAND_FORT_EFF", "Land fort efficiency"},
      {"EE_LEADER_LOY", "Leader loy: %s."},
      {"EE_LEADER_SKILL", "%s: skill %d."},
      {"EE_LEAVE_ALLIANCE", "Leave alliance."},
      {"EE_LOCK_DIVISION", "Lock division: %s."},
      {"EE_MAKE_PUPPET", "Make puppet: %s."},
      {"EE_MANPOWER", "Manpower %s%d."},
      {"EE_MAX_AMPHIB_MOD", "Max amphib mod %.1f."},
      {"EE_MAX_ORG", "Max org"},
      {"EE_MAX_POSITIONING", "%s: maximum positioning %.0f%%."},
      {"EE_MAX_REACTOR_SIZE", "Reactor size"},
      {"EE_METAL_POOL", "Metal pool %d."},
      {"EE_MINISTER", "Minister: %s."},
      {"EE_MINISTER_LOY", "Minister loy: %s."},
      {"EE_MINISTER_SKILL", "Minister skill."},
      {"EE_MINISUB_BONUS", "Midget submarine bonus"},
      {"EE_MIN_POSITIONING", "%s: minimum positioning %.0f%%."},
      {"EE_MISSILE_CARRIER", "Missile carrier allowed."},
      {"EE_MONEY", "Money %.1f."},
      {"EE_MORALE", "Morale"},
      {"EE_MOUNTAIN_ATTACK", "Mountain attack"},
      {"EE_MOUNTAIN_DEFENSE", "Mountain defense"},
      {"EE_MOUNTAIN_MOVE", "Mountain move"},
      {"EE_MUDDY_ATTACK", "Muddy attack"},
      {"EE_MUDDY_DEFENSE", "Muddy defense"},
      {"EE_MUDDY_MOVE", "Muddy move"},
      {"EE_NAVAL_ATTACK", "Naval attack"},
      {"EE_NAVAL_DEFENSE", "Naval defense"},
      {"EE_NEW_MODEL", "new model"},
      {"EE_NEW_PATTERN", "%s weather begins over %s."},
      {"EE_NIGHT_ATTACK", "Night attack"},
      {"EE_NIGHT_DEFENSE", "Night defense"},
      {"EE_NIGHT_MOVE", "Night move"},
      {"EE_NON_AGGRESSION", "Non aggression: %s and %s."},
      {"EE_NOW", "now"},
      {"EE_NO_EFFECT", "No visible effect."},
      {"EE_NUCLEAR_CARRIER_NEW", "Nuclear carrier: %s."},
      {"EE_NUKE_DAMAGE", "Nuclear damage "},
      {"EE_NUKE_PROD", "Nuke prod allowed."},
      {"EE_N_CONVOY", "A convoy of %s from %s to %s."},
      {"EE_N_REVOLT", "N revolt: %s."},
      {"EE_OIL_POOL", "Oil pool %d."},
      {"EE_OIL_TO_RARE_MATERIALS", "oil to rare materials"},
      {"EE_ON_UPGRADE", "on upgrade"},
      {"EE_PARADROP_ATTACK", "Paradrop attack"},
      {"EE_PATTERN_CHANGE", "%s: the weather turns to %s."},
      {"EE_PEACE", "Peace: %s."},
      {"EE_PEACETIME_IC_MOD", "Peacetime ic mod %s%.2f."},
      {"EE_POP", "Pop in %s: %s%d."},
      {"EE_PRIO_RESEARCH", "Prio research: %s."},
      {"EE_PROTECT", "Protect: %s."},
      {"EE_PURGE", "Purge of %d officers, %d dismissed."},
      {"EE_P_MAN", "P man in %s: %s%d."},
      {"EE_P_MINE", "P mine in %s: %s%d."},
      {"EE_P_RR", "P rr in %s: %s%d."},
      {"EE_RADAR_EFF", "Radar eff %.1f."},
      {"EE_RAIN_ATTACK", "Rain attack"},
      {"EE_RAIN_DEFENSE", "Rain defense"},
      {"EE_RAIN_MOVE", "Rain move"},
      {"EE_RANGE", "Range"},
      {"EE_RARE_MATERIALS_POOL", "Rare materials pool %d."},
      {"EE_REGIME_FALLS", "Regime falls."},
      {"EE_RELATION", "Relations with %s %s%d."},
      {"EE_REMCORE", "Remcore: %s."},
      {"EE_REMOVE_DIVISION", "Remove division: %s."},
      {"EE_REPAIR_MOD", "Repair mod %s%.2f."},
      {"EE_REQ_MANPOWER", "Req manpower"},
      {"EE_RESEARCH_MOD", "Research mod %s%.2f."},
      {"EE_RESEARCH_SABOTAGED", "Research sabotaged."},
      {"EE_RESOURCE", "%s %s%.0f."},
      {"EE_RIVER_ATTACK", "River attack"},
      {"EE_RRISK", "Revolt risk %s%d%% for %d months."},
      {"EE_SCRAP_MODEL", "%s: the %s model is scrapped."},
      {"EE_SECEDE", "%s passes to %s."},
      {"EE_SECMIN", "Secmin: %s."},
      {"EE_SET_DOMESTIC", "%s set to %d."},
      {"EE_SET_LEADER_LOY", "%s: loyalty %d."},
      {"EE_SET_MINISTER_LOY", "%s: loyalty %d."},
      {"EE_SET_RELATION", "Relations with %s set to %d."},
      {"EE_SHORE_ATTACK", "Shore attack"},
      {"EE_SLEADER", "Sleader: %s."},
      {"EE_SLEEP", "Sleep: %s."},
      {"EE_SMINISTER", "Sminister: %s."},
      {"EE_SNOW_ATTACK", "Snow attack"},
      {"EE_SNOW_DEFENSE", "Snow defense"},
      {"EE_SNOW_MOVE", "Snow move"},
      {"EE_SOFT_ATTACK", "Soft attack"},
      {"EE_SPEED", "Speed"},
      {"EE_SPEED_CAP_AA", "Speed cap aa"},
      {"EE_SPEED_CAP_ART", "Speed cap art"},
      {"EE_SPEED_CAP_AT", "Speed cap at"},
      {"EE_SPEED_CAP_ENG", "Speed cap eng"},
      {"EE_STAFF", "Staff: %s."},
      {"EE_START_RESEARCH", "Start research: %s."},
      {"EE_STEAL_TECH", "We learn %s from %s."},
      {"EE_STEAM", "Steam: %s."},
      {"EE_STORM_ATTACK", "Storm attack"},
      {"EE_STORM_DEFENSE", "Storm defense"},
      {"EE_STORM_MOVE", "Storm move"},
      {"EE_STRATEGIC_ATTACK", "Strategic attack"},
      {"EE_SUB_ATTACK", "Sub attack"},
      {"EE_SUB_DETECTION", "Sub detection"},
      {"EE_SUPPLIES", "supplies"},
      {"EE_SUPPLY_CONSUMPTION", "Supply consumption"},
      {"EE_SUPPLY_DIST_MOD", "Supply dist mod %s%.2f."},
      {"EE_SUPPLY_POOL", "Supply pool %d."},
      {"EE_SURFACE_DETECTION", "Surface detection"},
      {"EE_SURPRISE", "Surprise"},
      {"EE_SWAMP_ATTACK", "Swamp attack"},
      {"EE_SWAMP_DEFENSE", "Swamp defense"},
      {"EE_SWAMP_MOVE", "Swamp move"},
      {"EE_SWITCH_ALLEGIANCE", "Unit %s changes sides to %s."},
      {"EE_TACTICAL_WITHDRAWAL", "Tactical withdrawal %s%.2f."},
      {"EE_TAG", "Tag: %s."},
      {"EE_TASK_EFFICIENCY", "%s efficiency %.0f%%."},
      {"EE_TC_MOD", "Tc mod %s%.2f."},
      {"EE_TC_OCCUPIED_MOD", "Tc occupied mod %s%.2f."},
      {"EE_THEM", "their units"},
      {"EE_TOTAL", "in total"},
      {"EE_TRADE", "Trade: %s and %s."},
      {"EE_TRADE_RESOURCE_NEG", "We sell %d %s."},
      {"EE_TRADE_RESOURCE_POS", "We buy %d %s."},
      {"EE_TRANSPORT_CAPACITY", "Transport capacity"},
      {"EE_TRANSPORT_POOL", "%s receives %d transports."},
      {"EE_TRICKLEBACK_MOD", "Trickleback mod %s%.2f."},
      {"EE_TRIGGER", "Trigger: %s."},
      {"EE_UNLOCK_DIVISION", "Unlock division: %s."},
      {"EE_URBAN_ATTACK", "Urban attack"},
      {"EE_URBAN_DEFENSE", "Urban defense"},
      {"EE_URBAN_MOVE", "Urban move"},
      {"EE_US", "our units"},
      {"EE_VISIBILITY", "Visibility"},
      {"EE_VP", "Victory points %s%d."},
      {"EE_WAKE_LEADER", "Wake leader: %s."},
      {"EE_WAR", "War: %s."},
      {"EE_WAR_ENTRY", "%s moves %d towards war."},
      {"EE_WAR_ENTRY_US", "We move %d towards war."},
      {"EE_WEIGHT", "Weight"},
      {"EE_WTEAM", "Wteam: %s."},
      {"EVENTBUTTON_INFO", "Point at an option to see what it does."},
      {"EVENT_SELECTION", "%s: we chose to %s (%s)."},
      {"EVENT_SIMPLE", "%s: %s."},
      {"QORPP_NUCLEAR_REACTOR", "Nuclear reactor"},
      {"RESOURCE_ENERGY", "Energy"},
      {"RESOURCE_METAL", "Metal"},
      {"RESOURCE_MONEY", "Money"},
      {"RESOURCE_OIL", "Oil"},
      {"RESOURCE_RARE_MATERIALS", "Rare materials"},
      {"RESOURCE_SUPPLY", "Supplies"},
      {"TOVV_MANPOWER", "Manpower"},
      {"T_DAYS", "days"},
      {"T_IC", "IC"},
      {"WHICH_TYPE_AIR", "Air units"},
      {"WHICH_TYPE_LAND", "Land units"},
      {"WHICH_TYPE_NAVAL", "Naval units"},  };
  // The local table is not used again, so it can be given away instead of copied.
  return FreshTexts(std::move(t), given);
}

void WriteEventPictures(DataFolder& out) {
  // The file name carries the width and height of the sheet, such as paper_400_176.bmp. The height
  // comes from the list, but the 400 is written out and must agree with the width fixed in Paper.
  for (const int h : kPaperHeights) Save(out, "gfx\\interface\\paper_400_" + std::to_string(h) + ".bmp", Paper(h));
  Save(out, "gfx\\interface\\paperclip.bmp", Clip());
  // Made before the loop below writes its first picture into it.
  out.MakeFolder("gfx\\events_pics");
  // Each row pairs a file name with the two colours and the shape number passed to Scene. The
  // names must match the picture entries of the event scripts: event 1001 asks for
  // "events_rhineland" and event 1008 for "events_invention". Renaming a row here without its
  // script, or the reverse, breaks that link.
  const struct {
    const char* name;
    Rgb sky, ground;
    int kind;
  } pictures[] = {
      {"events_empty", {180, 180, 170}, {140, 130, 110}, 0},
      {"events_rhineland", {150, 170, 200}, {90, 120, 70}, 1},
      {"events_industry", {170, 160, 150}, {100, 95, 90}, 2},
      {"events_diplomacy", {200, 190, 170}, {120, 90, 60}, 3},
      {"events_invention", {190, 200, 210}, {150, 150, 150}, 4},
  };
  for (const auto& p : pictures)
    Save(out, std::string("gfx\\events_pics\\") + p.name + ".bmp", Scene(p.sky, p.ground, p.kind));
}

}  // namespace sample
