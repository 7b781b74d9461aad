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
    "}\r\n"
    "\r\n"
    "include = \"db\\events\\1936_world.txt\"\r\n"
    "include = \"db\\events\\1936_console.txt\"\r\n"
    "include = \"db\\events\\1936_war.txt\"\r\n";

// The text of 1936_politics.txt; its events name no country and take ids from 1101, clear of the
// 1001 to 1008 used by the other two texts. Event 1101 asks for dissent of 5 and its action takes
// off 1, so a country at exactly 5 drops to 4 and no longer qualifies. Event 1102 is persistent
// but limits itself in the same way: it wants supplies below 2000 and grants 500, so 1900 becomes
// 2400 and the condition fails until stocks sink again. It is meant for computer players (ai =
// yes) and uses no EVT_ texts.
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

// The text of 1936_world.txt. Events 1003 and 1004 form a chain across two countries: Germany's
// action_a sets four_year_plan with setflag, and the British event triggers on that flag.
// Germany's action_b sets consumer_goods instead, so it does not open the British event. The dates
// keep the same order, 1 February before 1 March 1936. The flags set with local_setflag, here and
// in the main text, are not tested by any trigger in these three texts. Where an event offers
// several actions here, their ai_chance values total 100, as in 50 + 30 + 20 for event 1004.
const char kWorldEvents[] =
    "# Dated, triggered and invention events of the sample countries, 1936 to 1945.\r\n"
    "event = {\r\n"
    "\tid = 1003\r\n"
    "\tcountry = GER\r\n"
    "\tname = \"EVT_1003_NAME\"\r\n"
    "\tdesc = \"EVT_1003_DESC\"\r\n"
    "\tpicture = \"events_industry\"\r\n"
    "\tdate = { day = 1 month = february year = 1936 }\r\n"
    "\toffset = 5\r\n"
    "\tdeathdate = { day = 30 month = december year = 1936 }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1003_ACTA\"\r\n"
    "\t\tai_chance = 70\r\n"
    "\t\tcommand = { type = setflag which = four_year_plan }\r\n"
    "\t\tcommand = { type = supplies value = 300 }\r\n"
    "\t}\r\n"
    "\taction_b = {\r\n"
    "\t\tname = \"EVT_1003_ACTB\"\r\n"
    "\t\tai_chance = 30\r\n"
    "\t\tcommand = { type = setflag which = consumer_goods }\r\n"
    "\t\tcommand = { type = money value = 80 }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1004\r\n"
    "\tcountry = ENG\r\n"
    "\tname = \"EVT_1004_NAME\"\r\n"
    "\tdesc = \"EVT_1004_DESC\"\r\n"
    "\tpicture = \"events_diplomacy\"\r\n"
    "\tdate = { day = 1 month = march year = 1936 }\r\n"
    "\toffset = 14\r\n"
    "\tdeathdate = { day = 30 month = december year = 1937 }\r\n"
    "\ttrigger = { flag = four_year_plan year = 1936 }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1004_ACTA\"\r\n"
    "\t\tai_chance = 50\r\n"
    "\t\tcommand = { type = setflag which = british_rearmament }\r\n"
    "\t\tcommand = { type = relation which = GER value = -10 }\r\n"
    "\t}\r\n"
    "\taction_b = {\r\n"
    "\t\tname = \"EVT_1004_ACTB\"\r\n"
    "\t\tai_chance = 30\r\n"
    "\t\tcommand = { type = money value = 100 }\r\n"
    "\t}\r\n"
    "\taction_c = {\r\n"
    "\t\tname = \"EVT_1004_ACTC\"\r\n"
    "\t\tai_chance = 20\r\n"
    "\t\tcommand = { type = relation which = GER value = 10 }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1005\r\n"
    "\tcountry = FRA\r\n"
    "\tname = \"EVT_1005_NAME\"\r\n"
    "\tdesc = \"EVT_1005_DESC\"\r\n"
    "\tdate = { day = 1 month = june year = 1936 }\r\n"
    "\toffset = 10\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1005_ACTA\"\r\n"
    "\t\tai_chance = 60\r\n"
    "\t\tcommand = { type = dissent value = -1 }\r\n"
    "\t\tcommand = { type = money value = -50 }\r\n"
    "\t}\r\n"
    "\taction_b = {\r\n"
    "\t\tname = \"EVT_1005_ACTB\"\r\n"
    "\t\tai_chance = 40\r\n"
    "\t\tcommand = { type = supplies value = 200 }\r\n"
    "\t\tcommand = { type = relation which = GER value = -5 }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1006\r\n"
    "\tcountry = GER\r\n"
    "\tname = \"EVT_1006_NAME\"\r\n"
    "\tdesc = \"EVT_1006_DESC\"\r\n"
    "\tdate = { day = 1 month = august year = 1936 }\r\n"
    "\toffset = 15\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1006_ACTA\"\r\n"
    "\t\tcommand = { type = relation which = ENG value = 10 }\r\n"
    "\t\tcommand = { type = relation which = FRA value = 5 }\r\n"
    "\t\tcommand = { type = setflag which = games_held }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1007\r\n"
    "\tcountry = ITA\r\n"
    "\tname = \"EVT_1007_NAME\"\r\n"
    "\tdesc = \"EVT_1007_DESC\"\r\n"
    "\tdate = { day = 1 month = january year = 1937 }\r\n"
    "\toffset = 30\r\n"
    "\tdeathdate = { day = 30 month = december year = 1945 }\r\n"
    "\ttrigger = { atwar = yes }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1007_ACTA\"\r\n"
    "\t\tai_chance = 75\r\n"
    "\t\tcommand = { type = local_setflag which = war_economy }\r\n"
    "\t\tcommand = { type = supplies value = 500 }\r\n"
    "\t}\r\n"
    "\taction_b = {\r\n"
    "\t\tname = \"EVT_1007_ACTB\"\r\n"
    "\t\tai_chance = 25\r\n"
    "\t\tcommand = { type = dissent value = 2 }\r\n"
    "\t}\r\n"
    "}\r\n"
    "\r\n"
    "event = {\r\n"
    "\tid = 1008\r\n"
    "\tinvention = yes\r\n"
    "\tname = \"EVT_1008_NAME\"\r\n"
    "\tdesc = \"EVT_1008_DESC\"\r\n"
    "\tpicture = \"events_invention\"\r\n"
    "\ttrigger = { year = 1937 }\r\n"
    "\taction_a = {\r\n"
    "\t\tname = \"EVT_1008_ACTA\"\r\n"
    "\t\tcommand = { type = local_setflag which = radio_ranging }\r\n"
    "\t\tcommand = { type = money value = 20 }\r\n"
    "\t}\r\n"
    "}\r\n";

}  // namespace

void WriteEvents1936(DataFolder& out, const World1936& world) {
  out.MakeFolder("db\\events");
  out.WriteText("db\\events\\1936_war.txt", WarEvents1936(world));
  out.WriteText("db\\events\\1936.txt", kMainEvents);
  out.WriteText("db\\events\\1936_politics.txt", kPoliticsEvents);
  out.WriteText("db\\events\\1936_world.txt", kWorldEvents);
}

// Returns the wording for the scripts above as a new list on each call. Every EVT_ key they
// mention has its row here, built from the event id and then NAME, DESC or the action letter, so a
// new event or action needs matching rows. A key is only a string to the script: changing an
// event's id does not change the keys it quotes.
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
      {"EVT_1003_NAME", "A four-year plan"},
      {"EVT_1003_DESC", "The economic staff proposes a four-year plan to make the Reich ready for a long war."},
      {"EVT_1003_ACTA", "Arm the economy"},
      {"EVT_1003_ACTB", "Keep the shops full"},
      {"EVT_1004_NAME", "Answering German plans"},
      {"EVT_1004_DESC", "Berlin has turned its industry towards war. The Cabinet must decide how to answer."},
      {"EVT_1004_ACTA", "Rearm at once"},
      {"EVT_1004_ACTB", "Strengthen the treasury"},
      {"EVT_1004_ACTC", "Seek an understanding"},
      {"EVT_1005_NAME", "Reforms of the new government"},
      {"EVT_1005_DESC", "The new majority promises shorter hours and paid holidays."},
      {"EVT_1005_ACTA", "Grant the reforms"},
      {"EVT_1005_ACTB", "Put defence first"},
      {"EVT_1006_NAME", "The summer games"},
      {"EVT_1006_DESC", "The world's athletes come to Berlin, and our guests should leave with a good impression."},
      {"EVT_1006_ACTA", "Welcome the world"},
      {"EVT_1007_NAME", "A war economy"},
      {"EVT_1007_DESC", "Our forces are at war and the factories must follow."},
      {"EVT_1007_ACTA", "Convert the factories"},
      {"EVT_1007_ACTB", "Spare the people"},
      {"EVT_1008_NAME", "Radio ranging"},
      {"EVT_1008_DESC", "Our engineers can find ships and aircraft by the echo of radio waves."},
      {"EVT_1008_ACTA", "Fund the work"},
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
