/*
 * Builds the language file config\text.csv from key and text pairs. LanguageTexts holds the fixed
 * entries, LanguageTable collects rows in one string, and WriteLanguageFiles feeds it the fixed
 * entries first, then the caller's extra ones. The same English text goes into all ten language
 * columns, so every language shows it. Header and end marker are added only when Text is called,
 * so the table can keep growing until then.
 */
#include "Texts.h"

#include "Countries.h"

#include <stdexcept>
#include <string>

namespace sample {

const std::vector<TextEntry>& LanguageTexts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Keys should be unique, since the table does not look for repeats: the short month names
  // have keys of their own, and May, whose short form is the same word, uses MAYS beside MAY.
  // Spaces around a text count, as in " and ", and %% stands for a single percent sign once the
  // text is formatted.
  static const std::vector<TextEntry> texts = {
      // start-up and loading
      {"INIT_SOUND", "Initialising sound"},
      {"INIT_INTERFACE", "Initialising interface"},
      {"INIT_GAMEMAP_SPRITES", "Loading the world map"},
      {"INIT_GLOBALS", "Loading the database"},
      {"INIT_PROVINCES", "Loading provinces"},
      {"INIT_SCENARIO", "Loading scenario"},
      {"INIT_SCRIPT", "Loading events"},
      {"SCENARIOMISS_INFO", "The scenario file could not be found."},
      {"WAITING_FOR_PLAYERS", "Waiting for the other players"},
      {"MP_OK", "Ready"},
      {"MP_WAITING", "Waiting"},
      // dates
      {"DATE", "M D, Y"},
      {"TIME", "H:00 M D, Y"},
      {"JANUARY", "January"},
      {"FEBRUARY", "February"},
      {"MARCH", "March"},
      {"APRIL", "April"},
      {"MAY", "May"},
      {"JUNE", "June"},
      {"JULY", "July"},
      {"AUGUST", "August"},
      {"SEPTEMBER", "September"},
      {"OCTOBER", "October"},
      {"NOVEMBER", "November"},
      {"DECEMBER", "December"},
      {"JAN", "Jan"},
      {"FEB", "Feb"},
      {"MAR", "Mar"},
      {"APR", "Apr"},
      {"MAYS", "May"},
      {"JUN", "Jun"},
      {"JUL", "Jul"},
      {"AUG", "Aug"},
      {"SEP", "Sep"},
      {"OCT", "Oct"},
      {"NOV", "Nov"},
      {"DEC", "Dec"},
      // common words and widgets
      {"NO", "No"},
      {"YES", "Yes"},
      {"OK", "OK"},
      {"CANCEL", "CANCEL"},
      {"INVAND", " and "},
      {"DROPDOWN_NO_SELECTION", "Nothing selected"},
      {"SAVEGAME", "SAVE GAME"},
      {"NOFILE", "That file does not exist."},
      {"ERROR_SOUND_DESC", "No sound device could be opened. The game will run without sound."},
      {"ERROR_SOUND_NAME", "Sound"},
      {"NOTENOUGHROOM", "There is not enough transport room here to carry these troops."},
      // diplomatic actions, by action code
      {"DIP_DECLARE_WAR", "Declare war"},
      {"DIP_OFFER_ALLIANCE", "Offer alliance"},
      {"DIP_BRING_TO_ALLIANCE", "Invite into alliance"},
      {"DIP_JOIN_ALLIANCE", "Ask to join alliance"},
      {"DIP_LEAVE_ALLIANCE", "Leave alliance"},
      {"DIP_BAN_FROM_ALLIANCE", "Expel from alliance"},
      {"DIP_INFLUENCE_NATION", "Influence nation"},
      {"DIP_COUP_NATION", "Stage a coup"},
      {"DIP_ASK_FOR_MILITARY_ACCESS", "Ask for military access"},
      {"DIP_CANCEL_MILITARY_ACCESS", "Cancel military access"},
      {"DIP_REVOKE_MILITARY_ACCESS", "Revoke military access"},
      {"DIP_ASSUME_MILITARY_CONTROL", "Assume military control"},
      {"DIP_CANCEL_MILITARY_CONTROL", "Cancel military control"},
      {"DIP_SEND_EXPEDITIONARY_FORCE", "Send expeditionary force"},
      {"DIP_GUARANTEE_INDEPENDENCE", "Guarantee independence"},
      {"DIP_ANNEX_NATION", "Annex nation"},
      {"DIP_PUPPET_REGIME", "Install puppet regime"},
      {"DIP_DEMAND_TERRITORY", "Demand territory"},
      {"DIP_TRADE", "Trade"},
      {"DIP_OFFER_NON_AGGRESSION", "Offer non-aggression pact"},
      {"DIP_CANCEL_NA", "Cancel non-aggression pact"},
      {"DIP_OFFER_TA", "Offer trade agreement"},
      {"DIP_CANCEL_TA", "Cancel trade agreement"},
      {"DIP_CANCEL_PT", "Cancel treaty"},
      {"DIP_SUE_FOR_PEACE", "Sue for peace"},
      {"DIP_RELEASE_PUPPET", "Release puppet"},
      {"LIBERATE_NATION", "Liberate nation"},
      {"DONTSENDFORCES", "Send no forces"},
      // front end
      {"FEMAINBTN_TUTORIAL", "TUTORIAL"},
      {"FEMAINBTN_SINGLE", "SINGLE PLAYER"},
      {"FEMAINBTN_MULTIPLAYER", "MULTIPLAYER"},
      {"FEMAINBTN_CREDITS", "CREDITS"},
      {"FEMAINBTN_EXIT", "EXIT"},
      {"GL_NO_NAME_SERVER", "The lobby server could not be reached."},
      {"GL_NAME", "Online lobby"},
      // multiplayer session notices
      {"JOINMPGAME", "%s has joined the game."},
      {"LEFTMPGAME", "%s has left the game."},
      {"HOSTLEFT", "The host has left the game."},
      {"CLIENTLEFT", "%s (%s) has left the game."},
      {"PASSWORDBOX", "Enter the password of the game"},
      // province improvements and brigades
      {"QORPP_INDUSTRY", "Industry"},
      {"QORPP_COASTAL", "Coastal fort"},
      {"QORPP_LAND", "Land fort"},
      {"QORPP_AA", "Anti-air guns"},
      {"QORPP_INFRA", "Infrastructure"},
      {"QORPP_AIR_BASE", "Air base"},
      {"QORPP_NAVAL_BASE", "Naval base"},
      {"QORPP_RADAR_STATION", "Radar station"},
      {"QORPP_NUCLEAR_REACTOR", "Nuclear reactor"},
      {"QORPP_ROCKET_TEST", "Rocket test site"},
      {"AA_POWER", " (efficiency %.0f%%)"},
      {"ATTACHTOTHIS", "Brigades that can be attached:"},
      {"NOPOSSBRIGADE", "No brigade can be attached to this division."},
  };
  return texts;
}

void LanguageTable::Add(const std::string& key, const std::string& text) {
  // A semicolon would split the row into extra columns, so it is refused in key and text alike; a
  // key must also be non-empty and free of spaces. An empty text is accepted. The check comes
  // before the first append, so a refused entry leaves the table as it was.
  if (key.empty() || key.find_first_of("; ") != std::string::npos || text.find(';') != std::string::npos)
    throw std::logic_error("bad language entry " + key);
  csv_ += key;
  // One column for each of the ten languages named in the header of Text, so the two must change
  // together. Adding NO with the text "No" gives the key, ten times ";No", and then the closing
  // separator.
  for (int column = 0; column < 10; ++column) csv_ += ";" + text;
  // A closing separator keeps the line end out of the last column.
  csv_ += ";\r\n";
}

std::string LanguageTable::Text() const {
  // Puts the whole file together anew from the rows so far and changes nothing, so it may be
  // called more than once. The header also ends in a separator, which gives it the same number of
  // columns as the rows.
  return "#KEY;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;RUSSIAN;\r\n" + csv_ +
         "#EOF;;;;;;;;;;;\r\n";
}

void WriteLanguageFiles(DataFolder& out, const std::vector<std::pair<std::string, std::string>>& extra) {
  LanguageTable table;
  for (const TextEntry& t : LanguageTexts()) table.Add(t.key, t.english);
  // Extra entries follow the fixed ones and replace none of them: a key found in both lists gives
  // two rows, the fixed one first.
  for (const auto& [key, text] : extra) table.Add(key, text);
  // The file is written last, so an entry refused by Add ends the function by exception before
  // anything reaches the folder.
  out.WriteText("config\\text.csv", table.Text());
}

}  // namespace sample
