#include "AIFiles.h"

#include <string>

namespace sample {

namespace {

std::string Prefs(int war, const char* reinforcement, const char* upgrading, const char* desperation, bool ferocity) {
  std::string text = "# Computer opponent preferences\r\n";
  text += "war = " + std::to_string(war) + "\r\n";
  text += std::string("reinforcement = ") + reinforcement + "\r\n";
  text += std::string("upgrading = ") + upgrading + "\r\n";
  text += std::string("desperation = ") + desperation + "\r\n";
  text += std::string("ferocity = ") + (ferocity ? "yes" : "no") + "\r\n";
  text += "switch = yes\r\n";
  text += "flags = { }\r\n";
  return text;
}

}  // namespace

void WriteAIFiles(DataFolder& out) {
  out.WriteText("ai\\default.ai", Prefs(50, "0.1", "0.1", "0.3", false));
  out.WriteText("ai\\minor_default.ai", Prefs(30, "0.15", "0.05", "0.4", false));
  out.WriteText("ai\\GER.ai", Prefs(70, "0.1", "0.15", "0.2", true));
  out.WriteText("ai\\GER_1939.ai", Prefs(85, "0.12", "0.12", "0.25", true));
}

}  // namespace sample
