/*
 * Turns a list of units into the text one country may read about them, with less detail the less
 * it knows. DescribeUnits groups the visible units by controller, asks GetIntelligenceEstimate
 * about each controller, and picks a form: a full listing, ship counts, divisions by kind, totals,
 * rounded shares, or bare ranges. The result lives in one static string, so the returned pointer
 * shows the new text, or may dangle, after the next call; copy it to keep it.
 */
#include "military/UnitDescription.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "core/FormatArgs.h"
#include "core/TextDatabase.h"
#include "country/Country.h"
#include "country/CountryTag.h"
#include "data/Difficulty.h"
#include "data/Minister.h"
#include "events/ConsoleSwitches.h"
#include "military/Division.h"
#include "military/DivisionTypes.h"
#include "military/Unit.h"

namespace {

constexpr int32_t kDifficultyIntelligence = 9;
constexpr int32_t kIntelligenceMinisterPost = 5;
constexpr int32_t kLogisticsSpecialist = 28;
constexpr int32_t kSliderIndex = 4;

// The order matters: DescribeUnits prints kInf to kArm and kFighter to kBomber as ranges and
// indexes its name table by these values.
enum Category { kInf, kCav, kArm, kFighter, kBomber, kCapital, kSquadron, kCategoryCount, kNotCounted = -1 };

// A type not listed here, such as 9 or 27, adds to no count, so it shows up only in the full
// listing.
int32_t CategoryOf(int32_t type) {
  switch (type) {
    case 0: case 2: case 3: case 6: case 7: case 8: case 11: return kInf;
    case 1: return kCav;
    case 4: case 5: return kArm;
    case 12: case 13: return kFighter;
    case 14: case 15: case 16: case 17: case 18: return kBomber;
    case 21: case 22: case 23: case 24: case 26: return kCapital;
    case 25: case 28: case 30: return kSquadron;
    default: return kNotCounted;
  }
}

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Each call adds at most 511 characters; longer text is cut.
void Append(std::string& out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
}

const char* Text(const char* key) { return GetTextOrKey(key); }

template <typename F>
void ForEachDivision(const Unit& unit, F&& f) {
  for (auto* n = unit.divisions.GetHead(); n; n = n->next)
    if (!n->deleted && n->value) f(*n->value);
}

bool IsVisible(const Unit& unit, const Country* viewer) { return ConsoleSwitches.noFog || unit.IsVisibleTo(viewer); }

// Rounded to the nearest whole number, and at least 1 when there is anything at all.
int32_t Share(int32_t count, float factor) {
  // 7 divisions at a third give 2.33, so 2; 2 at a fifth give 0.4, which rounds to 0 and is raised
  // to 1.
  const float exact = static_cast<float>(count) * factor;
  const int32_t n = static_cast<int32_t>(std::lround(exact));
  return exact > 0.0f && n < 1 ? 1 : n;
}

void DescribeInFull(std::string& out, const std::vector<const Unit*>& units) {
  bool first = true;
  for (const Unit* u : units) {
    if (!first) out += "\n";
    first = false;
    const Leader* leader = u->leader;
    if (leader)
      Append(out, "%s (%s)      (%.f/%.f)", u->GetName(), leader->GetName(), u->GetTotalStrength(),
             u->GetAverageOrganisation());
    else
      Append(out, "%s       (%.f/%.f)", u->GetName(), u->GetTotalStrength(), u->GetAverageOrganisation());
    if (u->IsNaval()) {
      int32_t capital = 0, screens = 0;
      ForEachDivision(*u, [&](const Division& d) {
        if (d.GetNavalRole() == 0 && d.type != kTransport) ++capital;
        if (d.GetNavalRole() == 2) ++screens;
      });
      out += "\n";
      out += FormatCheckedArgs(Text("CORE_SCREENS"), {capital, screens});
    } else if (u->IsLand()) {
      const float digIn = static_cast<const LandUnit*>(u)->digIn;
      if (digIn > 0.0f) {
        out += " ";
        out += FormatCheckedArgs(Text("DIGIN_MSG"), {static_cast<int>(std::lround(digIn))});
      }
    }
    // One pass for each class index lists the divisions from class 8 down to 0, keeping their
    // order in the unit within a class.
    for (int32_t cls = 8; cls >= 0; --cls)
      ForEachDivision(*u, [&](const Division& d) {
        if (d.GetShipClassIndex() != cls) return;
        Append(out, "\n- %s (%.f/%.f)  %s", d.GetName(), d.strength, d.GetOrganisation(),
               GetDivisionTypeShortName(d.type));
        if (d.GetBrigadeType() != 0) Append(out, "-%s", GetBrigadeTypeShortName(d.GetBrigadeType()));
      });
  }
}

void Count(std::string& out, int32_t n, const char* one, const char* many) {
  Append(out, "- %d %s\n", n, Text(n == 1 ? one : many));
}

}  // namespace

// The home country's defence is subtracted from the viewer's intelligence. With intelligence 60,
// enemy_intelligence 70, slider 7 and no difficulty modifiers, that is 60 - 30 * 1.1 = 27, enough
// for totals. A missing country gives 0, which leaves only ranges.
float GetIntelligenceEstimate(const Country* viewer, const Country* home) {
  if (!viewer || !home) return 0.0f;
  const int32_t slider = home->GetDomesticSlider(kSliderIndex);
  const float d = slider <= 5 ? 1.0f : 1.0f + 0.05f * static_cast<float>(slider - 5);
  float e = viewer->intelligence * (1.0f + GetDifficultyModifier(viewer, kDifficultyIntelligence)) -
            (100.0f - home->enemy_intelligence) * d * (1.0f + GetDifficultyModifier(home, kDifficultyIntelligence));
  const uint32_t alliance = viewer->GetAllianceIdValue();
  // Own, allied and subject countries are set to 100, the threshold for the full listing, whatever
  // the sum above gave.
  if (home == viewer || viewer->IsAlliedWith(home->GetIndex()) ||
      (alliance != 0 && alliance == home->GetAllianceIdValue()) || home->GetMasterIndex() == viewer->GetIndex())
    e = 100.0f;
  // Added last, so it also lifts the fixed 100, which changes nothing in the text; a 27 becomes 57
  // and shows divisions by kind.
  if (const Minister* m = viewer->GetMinister(kIntelligenceMinisterPost); m && m->personality == kLogisticsSpecialist)
    e += 30.0f;
  return e;
}

const char* DescribeUnits(const List<Unit*>& units, const Country* viewer) {
  static std::string text;
  text.clear();
  // Controllers in order of first appearance. A null controller is a group of its own, with an
  // empty name and an estimate of 0.
  std::vector<const Country*> homes;
  for (auto* n = units.GetHead(); n; n = n->next) {
    const Unit* u = n->deleted ? nullptr : n->value;
    if (!u || !IsVisible(*u, viewer)) continue;
    const Country* home = u->GetController();
    bool listed = false;
    for (const Country* h : homes) listed = listed || h == home;
    if (!listed) homes.push_back(home);
  }
  // The heading is left out only when all visible units are the viewer's own.
  const bool headings = !(homes.size() == 1 && homes[0] == viewer);
  for (const Country* home : homes) {
    const float e = GetIntelligenceEstimate(viewer, home);
    if (headings) {
      // The full listing ends without a line break, the other forms with one.
      if (!text.empty() && text.back() != '\n') text += "\n";
      Append(text, "%s:\n", home ? GetCountryName(home->GetIndex()) : "");
    }
    std::vector<const Unit*> mine;
    const Leader* landLeader = nullptr;
    const Leader* airLeader = nullptr;
    int32_t counts[kCategoryCount] = {};
    for (auto* n = units.GetHead(); n; n = n->next) {
      const Unit* u = n->deleted ? nullptr : n->value;
      if (!u || u->GetController() != home || !IsVisible(*u, viewer)) continue;
      mine.push_back(u);
      if (const Leader* l = u->leader) {
        // The lowest rank number wins and a tie keeps the earlier leader. Fleet leaders compete
        // with those of armies.
        const Leader*& best = u->IsAir() ? airLeader : landLeader;
        if (!best || l->rank < best->rank) best = l;
      }
      ForEachDivision(*u, [&](const Division& d) {
        if (const int32_t c = CategoryOf(d.type); c != kNotCounted) ++counts[c];
      });
    }
    const int32_t land = counts[kInf] + counts[kCav] + counts[kArm];
    const int32_t air = counts[kFighter] + counts[kBomber];
    auto leaderLine = [&](const Leader* l) {
      if (l) Append(text, "(%s)\n", l->GetName());
    };
    // Order decides here: below 100, a single counted ship selects the ship form however low the
    // estimate is, and land divisions are then not mentioned.
    if (e >= 100.0f || ConsoleSwitches.noFog) {
      DescribeInFull(text, mine);
    } else if (counts[kCapital] + counts[kSquadron] >= 1) {
      leaderLine(landLeader);
      Count(text, counts[kCapital], "T_CAPITAL_SHIP", "T_CAPITAL_SHIPS");
      Count(text, counts[kSquadron], "T_SQUADRON", "T_SQUADRONS");
      if (air > 0) {
        leaderLine(airLeader);
        Count(text, air, "T_AIR_DIVISION", "T_AIR_DIVISIONS");
      }
    } else if (e > 40.0f) {
      static constexpr const char* kNames[kCategoryCount] = {"NAME_INFANTRY", "NAME_CAVALRY", "NAME_ARMOR",
                                                             "NAME_FIGHTER", "T_BOMBER"};
      auto lines = [&](int32_t from, int32_t to) {
        for (int32_t c = from; c <= to; ++c)
          if (counts[c] > 0)
            Append(text, "- %d %s %s\n", counts[c], Text(counts[c] == 1 ? "T_DIVISION" : "T_DIVISIONS"),
                   Text(kNames[c]));
      };
      leaderLine(landLeader);
      lines(kInf, kArm);
      leaderLine(airLeader);
      lines(kFighter, kBomber);
    } else if (e > 20.0f) {
      if (land > 0) {
        leaderLine(landLeader);
        Count(text, land, "T_DIVISION", "T_DIVISIONS");
      }
      if (air > 0) {
        leaderLine(airLeader);
        Count(text, air, "T_AIR_DIVISION", "T_AIR_DIVISIONS");
      }
    } else if (e > 0.0f) {
      // With 7 land divisions, an estimate of 15 shows 2 corps and an estimate of 5 shows 1.
      const float factor = e > 10.0f ? 1.0f / 3.0f : 0.2f;
      const int32_t corps = Share(land, factor), wings = Share(air, factor);
      if (corps > 0) {
        leaderLine(landLeader);
        Append(text, "- %d %s\n", corps, Text("T_ARMY_CORPS"));
      }
      if (wings > 0) {
        leaderLine(airLeader);
        Count(text, wings, "T_AIR_WING", "T_AIR_WINGS");
      }
    } else if (e >= -20.0f) {
      // From -20 to 0 only the size is hinted at: 3 divisions read as 1-3, 4 as > 3. Below -20
      // nothing follows the heading.
      if (land >= 1) Append(text, land <= 3 ? "- 1-3 %s\n" : "- > 3 %s\n", Text("T_DIVISIONS"));
      if (air >= 1) Append(text, air <= 3 ? "- 1-3 %s\n" : "- > 3 %s\n", Text("T_AIR_DIVISIONS"));
    }
  }
  return text.c_str();
}
