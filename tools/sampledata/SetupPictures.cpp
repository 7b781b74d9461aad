// Set-up screen pictures: nation shields and flags, propaganda pictures, the options box,
// the versus mark, the shield border and the radio button.
#include "SetupPictures.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "Bitmap.h"
#include "Countries.h"
#include "Fonts.h"

namespace sample {

namespace {

// The tag is both the text drawn on the pictures and the end of their file names, so changing one
// renames that nation's shield, flag and propaganda files.
struct Nation {
  const char* tag;
  Rgb field;   // the flag's main colour
  Rgb stripe;  // its second colour
};

// The nations the sample 1936 scenario offers, with the minor countries' stand-in.
constexpr Nation kNations[] = {
    {"ENG", {20, 40, 120}, {200, 30, 40}},  {"FRA", {30, 60, 160}, {230, 230, 230}},
    {"GER", {30, 30, 30}, {200, 40, 30}},    {"ITA", {30, 140, 60}, {220, 40, 40}},
    {"SOV", {190, 20, 20}, {230, 200, 40}},  {"JAP", {235, 235, 235}, {200, 20, 40}},
    {"USA", {30, 50, 130}, {200, 40, 50}},   {"MIN", {110, 110, 110}, {180, 180, 180}},
};

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// The size of one shield frame; the sheet has four side by side, and the shield border is sized
// from these same values.
constexpr int kShieldW = 64, kShieldH = 72;

// The heraldic outline: straight top, sides that curve to a point.
bool InShield(double x, double y) {
  // The shield is 60 by 68 inside its 64 by 72 frame, which leaves room around it for the rim.
  const double w = kShieldW - 4, h = kShieldH - 4;
  if (x < 0 || x > w || y < 0 || y > h) return false;
  if (y < h * 0.5) return true;
  // t runs from 0 at half height to 1 at the tip, and the half width follows a quarter ellipse. At
  // y = 51, t is 0.5 and the half width is 30 * sqrt(0.75), about 26; at y = 68 it is 0. The max
  // keeps rounding from handing sqrt a negative number.
  const double t = (y - h * 0.5) / (h * 0.5);
  const double half = (w / 2) * std::sqrt(std::max(0.0, 1 - t * t));
  return std::abs(x - w / 2) <= half;
}

void Shield(DataFolder& out, const Nation& n, const TextPainter& font) {
  // Frame f starts at x = f * 64 on one 256-pixel-wide strip.
  Canvas c(kShieldW * 4, kShieldH, kKey);
  for (int f = 0; f < 4; ++f) {
    const int ox = f * kShieldW;
    Rgb field = n.field, stripe = n.stripe;
    // The comma operator puts both assignments under the one if, so field and stripe change
    // together. Frame 0 matches none of the tests and keeps the nation's own colours.
    if (f == 1) field = Mix(field, {255, 255, 255}, 0.25), stripe = Mix(stripe, {255, 255, 255}, 0.25);
    if (f == 2) field = Scale(field, 0.75), stripe = Scale(stripe, 0.75);
    if (f == 3) field = Mix(field, {128, 128, 128}, 0.75), stripe = Mix(stripe, {128, 128, 128}, 0.75);
    for (int y = 0; y < kShieldH; ++y)
      for (int x = 0; x < kShieldW; ++x) {
        // Moves the outline two pixels in from the frame's left and top edges, matching the 4
        // taken off in InShield.
        const double sx = x - 2, sy = y - 2;
        if (!InShield(sx, sy)) {
          // A pixel outside the shield belongs to the rim if a step of two pixels left, right, up
          // or down lands inside. Anything further out is not painted and stays kKey.
          if (InShield(sx + 2, sy) || InShield(sx - 2, sy) || InShield(sx, sy + 2) || InShield(sx, sy - 2))
            c.Set(ox + x, y, {150, 130, 80});
          continue;
        }
        // The middle band covers sx 23 to 37, 15 pixels centred on the shield's axis at 30.
        c.Set(ox + x, y, std::abs(sx - (kShieldW - 4) / 2.0) < 8 ? stripe : field);
      }
    font.DrawCentred(c, ox + kShieldW / 2, kShieldH - 22, n.tag, f == 3 ? Rgb{160, 160, 160} : Rgb{250, 240, 200});
  }
  Save(out, std::string("gfx\\map\\shields\\shield_") + n.tag + ".bmp", c);
}

constexpr int kFlagW = 32, kFlagH = 20, kFlagFrames = 25;

void Flag(DataFolder& out, const Nation& n) {
  Canvas c(kFlagW * kFlagFrames, kFlagH, kKey);
  for (int f = 0; f < kFlagFrames; ++f) {
    // The 25 phases divide one full turn evenly, so a frame 25 would equal frame 0 and the
    // animation loops without a jump.
    const double phase = 2 * std::numbers::pi * f / kFlagFrames;
    for (int x = 0; x < kFlagW; ++x) {
      // The cloth waves more towards its free end.
      const double wave = std::sin(phase + x * 0.35) * (x / static_cast<double>(kFlagW)) * 2.0;
      const double shade = 0.85 + 0.15 * std::cos(phase + x * 0.35);
      for (int y = 0; y < kFlagH - 4; ++y) {
        // At x = 31 the wave stays below 1.94, so it rounds to at most 2 either way. The 16 cloth
        // rows, set 2 down, therefore stay within rows 0 to 19 of the frame; a stronger wave needs
        // a taller frame.
        const int yy = y + 2 + static_cast<int>(std::lround(wave));
        const Rgb base = (y >= 5 && y < 11) ? n.stripe : n.field;
        c.Set(f * kFlagW + x, yy, Scale(base, shade));
      }
    }
  }
  Save(out, std::string("gfx\\map\\flags\\flag_") + n.tag + ".bmp", c);
}

void Propaganda(DataFolder& out, const Nation& n, const TextPainter& font) {
  Canvas c(264, 240);
  c.VGradient(0, 0, 264, 240, Mix(n.field, {0, 0, 0}, 0.3), Mix(n.field, {0, 0, 0}, 0.8));
  // Rays from a low sun in the nation's second colour.
  for (int k = 0; k < 12; ++k) {
    // Ray centres lie 15 degrees apart, from 7.5 to 172.5, so the fan fills the half circle above
    // the sun evenly.
    const double a = std::numbers::pi * (k + 0.5) / 12;
    // Each ray is 0.1 radian wide. Sine is subtracted because y grows downwards, and the length of
    // 400 exceeds the 240 or so pixels to the farthest corner, so the rays' ends stay out of
    // sight.
    c.FillTriangle(132, 200, 132 + 400 * std::cos(a - 0.05), 200 - 400 * std::sin(a - 0.05),
                   132 + 400 * std::cos(a + 0.05), 200 - 400 * std::sin(a + 0.05), Mix(n.stripe, n.field, 0.6));
  }
  // Painted after the rays so that the disc covers the point where they meet; its radius of 40
  // reaches down to the bottom edge.
  c.FillCircle(132, 200, 40, n.stripe);
  c.FrameRect(0, 0, 264, 240, {150, 130, 80});
  font.DrawCentred(c, 132, 60, n.tag, {250, 240, 200});
  // Only MIN goes into the file name in lower case. The tag is wrapped in a string because == on
  // two char pointers would compare addresses, not letters.
  Save(out, std::string("scenarios\\data\\propaganda_") + (std::string(n.tag) == "MIN" ? "min" : n.tag) + ".bmp", c);
}

// The colours of a few nations a player meets early, by their flags' main colours.
constexpr Nation kOtherColours[] = {
    {"DEN", {200, 20, 40}, {240, 240, 240}},  {"NOR", {190, 20, 40}, {30, 50, 120}},
    {"SWE", {30, 90, 170}, {240, 200, 30}},   {"POL", {235, 235, 235}, {210, 30, 50}},
    {"HOL", {200, 60, 30}, {30, 60, 140}},    {"BEL", {30, 30, 30}, {240, 200, 30}},
    {"SPA", {190, 30, 30}, {240, 190, 30}},   {"FIN", {240, 240, 240}, {30, 70, 150}},
    {"CZE", {30, 60, 150}, {210, 30, 40}},    {"AUS", {200, 30, 40}, {240, 240, 240}},
    {"HUN", {60, 130, 60}, {200, 40, 40}},    {"ROM", {30, 50, 140}, {240, 200, 30}},
    {"CHI", {30, 50, 140}, {200, 30, 40}},    {"TUR", {200, 20, 30}, {240, 240, 240}},
    {"GOD", {200, 170, 60}, {250, 240, 200}}, {"REB", {60, 60, 60}, {160, 40, 40}},
};

// Every other tag gets two colours of its own from its letters, so no two neighbours on the
// country list look alike by chance of a shared default.
Nation ColoursOf(const char* tag) {
  for (const Nation& n : kOtherColours)
    if (std::string(n.tag) == tag) return n;
  std::uint32_t h = 2166136261u;
  for (const char* c = tag; *c; ++c) h = (h ^ static_cast<std::uint8_t>(*c)) * 16777619u;
  const auto channel = [&h](int shift) { return static_cast<std::uint8_t>(40 + ((h >> shift) & 0xFF) * 170 / 255); };
  const Rgb field{channel(0), channel(8), channel(16)};
  const Rgb stripe = (field.r + field.g + field.b) / 3 > 120 ? Rgb{30, 30, 40} : Rgb{235, 230, 210};
  return {tag, field, stripe};
}

bool IsPlayable(const std::string& tag) {
  for (const Nation& n : kNations)
    if (tag == n.tag) return true;
  return false;
}

}  // namespace

void WriteSetupPictures(DataFolder& out) {
  const TextPainter small(DejaVu("DejaVuSansCondensed-Bold.ttf"), 14);
  const TextPainter big(DejaVu("DejaVuSansCondensed-Bold.ttf"), 48);
  for (const Nation& n : kNations) {
    Shield(out, n, small);
    Flag(out, n);
    Propaganda(out, n, big);
  }
  // Every other country's shield and flag under its own tag, as the panels, the pop-ups and
  // the map ask for them; the god-mode shield besides.
  std::vector<std::string> others = {"GOD"};
  for (const TextEntry& t : CountryNameTexts())
    if (std::string(t.key) != "---" && !IsPlayable(t.key) && std::string(t.key) != "GOD") others.push_back(t.key);
  for (const std::string& tag : others) {
    const Nation n = ColoursOf(tag.c_str());
    Shield(out, n, small);
    Flag(out, n);
  }

  // The options box: a dark panel with room for the rows (left) and the radio buttons (right).
  Canvas box(512, 208, kSeeThrough);
  box.Bevel(0, 0, 512, 208, {40, 44, 52}, false, 2);
  box.FillRect(8, 4, 170, 160, {24, 26, 32});
  box.FillRect(282, 4, 222, 160, {24, 26, 32});
  box.FrameRect(0, 0, 512, 208, {150, 130, 80});
  Save(out, "gfx\\interface\\frontend\\box_options.bmp", box);

  // The replacement list's plate: room for eight flag rows.
  Canvas plate(200, 224, kSeeThrough);
  plate.Bevel(0, 0, 200, 224, {40, 44, 52}, false, 2);
  plate.FillRect(6, 6, 188, 212, {24, 26, 32});
  plate.FrameRect(0, 0, 200, 224, {150, 130, 80});
  Save(out, "gfx\\interface\\frontend\\plate.bmp", plate);

  Canvas vs(64, 72, kKey);
  big.DrawEmbossed(vs, 32 - big.Measure("VS") / 2, 54, "VS", {220, 200, 140});
  Save(out, "gfx\\interface\\frontend\\vs.bmp", vs);

  Canvas border(kShieldW + 4, kShieldH + 4, kKey);
  border.FrameRect(0, 0, kShieldW + 4, kShieldH + 4, {250, 220, 120});
  border.FrameRect(1, 1, kShieldW + 2, kShieldH + 2, {250, 220, 120});
  Save(out, "gfx\\interface\\shield_border.bmp", border);

  // Four frames: off, highlighted, chosen, disabled.
  Canvas radio(18 * 4, 18, kKey);
  for (int f = 0; f < 4; ++f) {
    const double cx = f * 18 + 9;
    radio.FillCircle(cx, 9, 8, f == 3 ? Rgb{90, 90, 90} : Rgb{150, 130, 80});
    radio.FillCircle(cx, 9, 6, f == 1 ? Rgb{60, 64, 72} : Rgb{24, 26, 32});
    if (f == 2) radio.FillCircle(cx, 9, 3.5, {250, 220, 120});
  }
  Save(out, "gfx\\settings\\btn_radio.bmp", radio);
}

// The numbers in the keys carry the order: difficulty eases from 1 to 5, aggressiveness rises from
// 1 to 5, and game speeds start at 2. Keep the %s marks and the space that ends FECLI_HOSTSET1
// when rewording.
std::vector<std::pair<std::string, std::string>> SetupTexts() {
  return {
      {"FEOPT_HEADER", "Game options"},
      {"FEOPT_OK", "OK"},
      {"FEOPT_DIFFICULTY", "Difficulty"},
      {"FE_DIFFI1", "Very hard"},
      {"FE_DIFFI2", "Hard"},
      {"FE_DIFFI3", "Normal"},
      {"FE_DIFFI4", "Easy"},
      {"FE_DIFFI5", "Very easy"},
      {"FEOPT_AIAGGRE", "AI aggressiveness"},
      {"FEOPT_AI_LEVEL1", "Timid"},
      {"FEOPT_AI_LEVEL2", "Cautious"},
      {"FEOPT_AI_LEVEL3", "Normal"},
      {"FEOPT_AI_LEVEL4", "Bold"},
      {"FEOPT_AI_LEVEL5", "Reckless"},
      {"FEOPT_GAMESPEED", "Game speed"},
      {"FEOPT_GAMESPEED2", "Slow"},
      {"FEOPT_GAMESPEED3", "Normal"},
      {"FEOPT_GAMESPEED4", "Fast"},
      {"FEOPT_GAMESPEED5", "Very fast"},
      {"FEOPT_GAMESPEED6", "Fastest"},
      {"FEOPT_GAMESPEED7", "Unlimited"},
      {"FEOPT_MULTI", "Shared countries"},
      {"FEOPT_OFF", "Off"},
      {"FEOPT_ON", "On"},
      {"FEOPT_AUTOSAVE", "Autosave"},
      {"FEOPT_AUTOSAVE1", "Never"},
      {"FEOPT_AUTOSAVE2", "Yearly"},
      {"FEOPT_AUTOSAVE3", "Half-yearly"},
      {"FEOPT_AUTOSAVE4", "Quarterly"},
      {"FEOPT_AUTOSAVE5", "Monthly"},
      {"FEOPT_COUNTERS", "Unit counters"},
      {"FEOPT_DEMWAR", "Democracies at war"},
      {"FEOPT_ENDDATE", "End date"},
      {"FEOPT_1940", "1940"},
      {"FEOPT_1946", "1946"},
      {"FEOPT_1952", "1952"},
      {"FEOPT_1958", "1958"},
      {"FEOPT_1964", "1964"},
      {"FEOPT_ICTAKEOVER", "IC takeover"},
      {"FEOPT_TECHTEAMTAKEOVER", "Tech team takeover"},
      {"FECLI_HOSTSET1", "%s is now "},
      {"FECLI_HOSTSET2", "%s."},
      {"FESTR_HISTORICALINFO", "historical information"},
      {"BAN_HEADER", "Banned"},
      {"BAN_TEXT", "The host has banned you from this game."},
  };
}

}  // namespace sample
