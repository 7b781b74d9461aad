// The 1936 scenario's scripted events: a main file that includes a second one.
#include <string>
#include <utility>
#include <vector>

#include "Scenario1936Internal.h"

namespace sample {

namespace {

const char kMainEvents[] =
    "# Scripted events of the 1936 scenario.\r\n"
    "include = \"db\\events\\1936_politics.txt\"\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1001\r\n"
    "\tcountry = GER\r\n"
    "\tname = \"EVT_1001_NAME\"\r\n"
    "\tdesc = \"EVT_1001_DESC\"\r\n"
    "\tpicture = \"events_rhineland\"\r\n"
    "\tdate = { day = 7 month = march year = 1936 }\r\n"
    "\toffset = 10\r\n"
    "\tdeathdate = { day = 30 month = december year = 1936 }\r\n"
    "\ttrigger = {\r\n"
    "\t\tyear = 1936\r\n"
    "\t\tnot = { atwar = yes flag = rhineland }\r\n"
    "\t\texists = FRA\r\n"
    "\t}\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1001_ACTA\"\r\n"
    "\t\tai_chance = 80\r\n"
    "\t\tcommand = { type = setflag which = rhineland }\r\n"
    "\t\tcommand = { type = dissent value = -2 }\r\n"
    "\t\tcommand = { type = relation which = FRA value = -20 }\r\n"
    "\t}\r\n"
    "\taction_b = {\r\n"
    "\t\tname = \"EVT_1001_ACTB\"\r\n"
    "\t\tai_chance = 20\r\n"
    "\t\tcommand = { type = dissent value = 3 }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1002\r\n"
    "\tcountry = ITA\r\n"
    "\tname = \"EVT_1002_NAME\"\r\n"
    "\tdesc = \"EVT_1002_DESC\"\r\n"
    "\tdate = { day = 1 month = october year = 1936 }\r\n"
    "\toffset = 30\r\n"
    "\ttrigger = {\r\n"
    "\t\tor = { alliance = { country = ITA country = GER } relation = { which = GER value = 50 } }\r\n"
    "\t}\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1002_ACTA\"\r\n"
    "\t\tcommand = { type = relation which = GER value = 25 }\r\n"
    "\t\tcommand = { type = local_setflag which = axis_talks }\r\n"
    "\t}\r\n"
    "\taction_b = {\r\n"
    "\t\tname = \"EVT_1002_ACTB\"\r\n"
    "\t\tcommand = { type = relation which = ENG value = 10 }\r\n"
    "\t}\r\n"
    "}\r\n";

const char kPoliticsEvents[] =
    "# Events any country of the 1936 scenario may meet.\r\n"
    "event = {\r\n"
    "\tid = 1101\r\n"
    "\trandom = yes\r\n"
    "\tname = \"EVT_1101_NAME\"\r\n"
    "\tdesc = \"EVT_1101_DESC\"\r\n"
    "\ttrigger = { government = democratic dissent = 5 }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1101_ACTA\"\r\n"
    "\t\tcommand = { type = dissent value = -1 }\r\n"
    "\t\tcommand = { type = money value = -50 }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1102\r\n"
    "\tname = \"AI_EVENT\"\r\n"
    "\tpersistent = yes\r\n"
    "\tdate = { day = 1 month = january year = 1937 }\r\n"
    "\toffset = 90\r\n"
    "\ttrigger = { ai = yes oil = 10 not = { supplies = 2000 } }\r\n"
    "\taction_a = {\r\n"
    "\t\tcommand = { type = supplies value = 500 }\r\n"
    "\t\tcommand = { type = domestic which = free_market value = 1 }\r\n"
    "\t}\r\n"
    "}\r\n";

}  // namespace

void WriteEvents1936(DataFolder& out) {
  out.MakeFolder("db\\events");
  out.WriteText("db\\events\\1936.txt", kMainEvents);
  out.WriteText("db\\events\\1936_politics.txt", kPoliticsEvents);
}

std::vector<std::pair<std::string, std::string>> Events1936Texts() {
  return {
      {"EVT_1001_NAME", "The Rhineland"},
      {"EVT_1001_DESC",
       "Our troops could march into the demilitarised Rhineland. France may answer with force."},
      {"EVT_1001_ACTA", "March in"},
      {"EVT_1001_ACTB", "Wait"},
      {"EVT_1002_NAME", "An axis of Rome and Berlin"},
      {"EVT_1002_DESC", "Berlin proposes that our two countries act together in Europe."},
      {"EVT_1002_ACTA", "Agree"},
      {"EVT_1002_ACTB", "Keep our hands free"},
      {"EVT_1101_NAME", "Strikes"},
      {"EVT_1101_DESC", "Workers in the factories have laid down their tools."},
      {"EVT_1101_ACTA", "Meet their demands"},
      {"TC_AND", "All of these:\\n"},
      {"TC_OR", "One of these:\\n"},
      {"TC_YEAR", "The year is %d or later\\n"},
      {"TCNOT_YEAR", "The year is before %d\\n"},
      {"TC_FLAG", "Flag %s is set\\n"},
      {"TCNOT_FLAG", "Flag %s is not set\\n"},
      {"TC_OIL", "At least %d oil\\n"},
      {"TCNOT_OIL", "Less than %d oil\\n"},
      {"TC_SUPPLIES", "At least %d supplies\\n"},
      {"TCNOT_SUPPLIES", "Less than %d supplies\\n"},
      {"TC_DISSENT", "Dissent is %d or more\\n"},
      {"TCNOT_DISSENT", "Dissent is below %d\\n"},
  };
}

}  // namespace sample
