/*
 * Draws the leader panel's card and button pictures, extends the German leader table and supplies
 * the panel's texts. The pictures and texts stand alone, but the table step reads a file that must
 * already be in the data folder, adds its rows to the end in memory and writes the whole text
 * back. It throws if that file cannot be opened.
 */
#include "LeaderPanelData.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sample {

namespace {

void Save(DataFolder& out, const std::string& path, const Canvas& c) { out.Write(path, EncodeBmp24(c)); }

// Four frames side by side: normal, highlighted, pressed, disabled.
Canvas FourStates(int w, int h, Rgb face) {
  Canvas c(w * 4, h, face);
  // Each factor shades one frame, in the order given above. With w = 24 the strip is 96 pixels
  // wide and the pressed frame starts at x = 48.
  const double shade[] = {1.0, 1.12, 0.8, 0.55};
  for (int f = 0; f < 4; ++f) c.FillRect(f * w, 0, w, h, Scale(face, shade[f]));
  return c;
}

std::string Row(const std::vector<std::string>& cells) {
  std::string line;
  // The separator goes before each cell but the first, so there is no trailing semicolon. Cells
  // are not quoted, so a semicolon inside one would shift the columns after it.
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? ";" : "") + cells[i];
  return line + "\r\n";
}

}  // namespace

void WriteLeaderPanelPictures(DataFolder& out) {
  const std::string in = "gfx\\interface\\";
  Save(out, in + "leader_back.bmp", Canvas(160, 44, kLeaderCardColour));
  // gfx\interface\hr.bmp, the rule, is the group panels' divider.
  Save(out, in + "book.bmp", FourStates(24, 24, kLeaderBookColour));
  Save(out, in + "button_sort_rank.bmp", FourStates(24, 24, {150, 120, 70}));
  Save(out, in + "button_sort_skill.bmp", FourStates(24, 24, {70, 140, 130}));
}

// Appended to Germany's own table in its layout, with ids of its block that the table does
// not use: the rows before them stay as they are. The years make each rank hold from 1936.
void WriteGermanFieldLeaders(DataFolder& out) {
  const std::string path = "db\\leaders\\leaders_ger.csv";
  std::ifstream in(std::filesystem::path(out.Root()) / "db" / "leaders" / "leaders_ger.csv", std::ios::binary);
  if (!in) throw std::runtime_error("the German leader table is not written yet");
  // Read in binary so the existing line endings survive unchanged. The text has to end with a line
  // break, or the first new row would join the last old one. A second run would append the same
  // ids again.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int id = 1001;
  for (const SampleLeader& l : kGermanFieldLeaders) {
    std::string years[4];
    // By 1936 the years 1925 and 1930 have passed and 1960 has not, so the lowest index already
    // reached is the leader's rank. Rank 2 gives 1960, 1960, 1930, 1925 for indices 0 to 3.
    for (int r = 0; r < 4; ++r) years[r] = r < l.rank ? "1960" : r == l.rank ? "1930" : "1925";
    // The years go out from index 3 down to 0, so rank 2 reads 1925;1930;1960;1960. Traits are
    // written as a decimal bit mask: 1u << 7 becomes 128.
    text += Row({l.name, std::to_string(id++), "GER", years[3], years[2], years[1], years[0], std::to_string(l.rank),
                 std::to_string(l.skill + 2), std::to_string(l.traits), std::to_string(l.skill), "0", "5", "0", "unknown",
                 "1930", "1960", "x"});
  }
  out.WriteText(path, text);
}

std::vector<std::pair<std::string, std::string>> LeaderPanelTexts() {
  return {
      {"BACK", "Back"},
      {"LEADER_PROMOTE", "Promote"},
      {"LEADER_REMOVE", "Remove"},
      {"AVAIL_REPL", "Available replacements"},
      {"AUTOPROMOT", "Auto promote"},
      {"AUTOASSIGN", "Auto assign"},
      {"LEADER_PROMOTE_IRO1", "Promote the leader one rank"},
      {"LEADER_PROMOTE_IRO2", "The leader holds the highest rank"},
      {"LEADER_PROMOTE_IRO3", "The leader lacks the skill for a promotion"},
      {"LEADER_PROMOTE_IRO4", "The leader cannot be promoted now"},
      {"LEADER_PROMOTE_DRO", "A promotion costs one level of skill."},
      {"LEADER_GIVE_COMMAND", "Give this leader command of the unit"},
      {"LEAD_SORT_SKILL", "Sort by skill"},
      {"LEAD_SORT_RANK", "Sort by rank"},
      {"LEAD_SORT_NAME", "Sort by name"},
  };
}

}  // namespace sample
