#include "ConsoleData.h"

namespace sample {

namespace {

// No date, no trigger, neither random nor an invention: it never fires by itself.
const char kConsoleEvents[] =
    "# Events fired from the console only.\r\n"
    "event = {\r\n"
    "\tid = 1900\r\n"
    "\tname = \"EVT_1900_NAME\"\r\n"
    "\tdesc = \"EVT_1900_DESC\"\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1900_ACTA\"\r\n"
    "\t\tcommand = { type = war which = GER }\r\n"
    "\t}\r\n"
    "}\r\n";

}  // namespace

std::vector<std::pair<std::string, std::string>> ConsoleTexts() {
  return {
      {"LANGUAGE", "English"},
      {"EVT_1900_NAME", "An ultimatum to Berlin"},
      {"EVT_1900_DESC", "Our patience with the Reich is at an end."},
      {"EVT_1900_ACTA", "Declare war"},
  };
}

void WriteConsoleEvents(DataFolder& out) {
  out.MakeFolder("db\\events");
  out.WriteText("db\\events\\1936_console.txt", kConsoleEvents);
}

}  // namespace sample
