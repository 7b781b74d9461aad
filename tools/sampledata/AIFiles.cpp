#include "AIFiles.h"

#include <string>

namespace sample {

namespace {

std::string Prefs(int war, const char* reinforcement, const char* upgrading, const char* desperation, bool ferocity,
                  const char* costFactor = "1.0", const char* manpowerFactor = "0.5", const char* riskThreshold = "40") {
  std::string text = "# Computer opponent preferences\r\n";
  text += "war = " + std::to_string(war) + "\r\n";
  text += std::string("reinforcement = ") + reinforcement + "\r\n";
  text += std::string("upgrading = ") + upgrading + "\r\n";
  text += std::string("desperation = ") + desperation + "\r\n";
  text += std::string("ferocity = ") + (ferocity ? "yes" : "no") + "\r\n";
  text += "switch = yes\r\n";
  text += "flags = { }\r\n";
  // What a division is worth to the air marshal: its cost in days, its men, and the strength
  // below which it counts as lost rather than damaged.
  text += "air_marshal = {\r\n";
  text += std::string("\ticxdayscostfactor = ") + costFactor + "\r\n";
  text += std::string("\tmanpowercostfactor = ") + manpowerFactor + "\r\n";
  text += std::string("\tdestructionriskthreashold = ") + riskThreshold + "\r\n";
  text += "}\r\n";
  return text;
}

}  // namespace

void WriteAIFiles(DataFolder& out) {
  out.WriteText("ai\\default.ai", Prefs(50, "0.1", "0.1", "0.3", false));
  out.WriteText("ai\\minor_default.ai", Prefs(30, "0.15", "0.05", "0.4", false));
  out.WriteText("ai\\GER.ai", Prefs(70, "0.1", "0.15", "0.2", true, "1.2", "0.4", "35"));
  out.WriteText("ai\\GER_1939.ai", Prefs(85, "0.12", "0.12", "0.25", true, "1.2", "0.3", "30"));
}

}  // namespace sample
