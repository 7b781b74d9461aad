/*
 * Turns a script file into the steps that TutorialCountry runs. Load reads the file line by line
 * and hands the fields to ParseLine. That looks the command up by name and fills the step: three
 * general numbers first, then arguments whose layout depends on the command. Names of buttons and
 * country tags become ids here, while texts stay keys and are looked up when shown.
 */
#include "ui/TutorialScript.h"

#include <cstdlib>
#include <iterator>

#include "core/ExcelFile.h"
#include "core/Log.h"
#include "core/TextHelpers.h"
#include "country/CountryTag.h"
#include "ui/InterfaceButton.h"

namespace TutorialScript {

namespace {

struct CommandEntry {
  int32_t id;
  const char* name;
};

// The ids are not contiguous, as 10 is absent, so both lookups search the table instead of
// indexing it.
constexpr CommandEntry kCommands[] = {
    {0, "ShowMessage"},       {1, "CheckNumArmies"},   {2, "CheckNumNavies"},
    {3, "AlwaysSuccess"},     {4, "AddArrows"},        {5, "AddArrowsPos"},
    {6, "AddArrowsPid"},      {7, "RemoveArrows"},     {8, "SetProvinceIW"},
    {9, "CheckMilAlliance"},  {11, "CheckForCities"},  {12, "CheckForArmies"},
    {13, "DeclareWar"},       {14, "CheckIfAnyLoadedUnits"}, {15, "EnableCavalry"},
    {16, "DisableButtons"},   {17, "EnableButtons"},   {18, "IsButtonPress"},
    {19, "WaitForScroll"},    {20, "EndTutorial"},     {21, "BuildArmy"},
    {22, "StopTime"},         {23, "StartTime"},       {24, "ArmySelected"},
    {25, "FleetSelected"},    {26, "AirSelected"},     {27, "ArmyIn"},
    {28, "FleetIn"},          {29, "AirIn"},           {30, "GameSpeed"},
    {31, "SelectArmy"},       {32, "DisableSelections"}, {33, "NoEnemyIn"},
    {34, "WeControl"},        {35, "IsProvinceSelected"}, {36, "LockScroll"},
    {37, "OfferRoyalMarriage"}, {38, "CenterMap"},     {39, "AddMessage"},
    {40, "RemoveMessage"},    {41, "OfferAlliance"},   {42, "IsIW"},
    {43, "CheckWar"},         {44, "TerritorialClaim"}, {45, "FinishBuild"},
    {46, "ShowMessageAtProv"}, {47, "DarkScreen"},     {48, "ScreenBox"},
    {49, "ClearScreen"},      {50, "AddBoxText"},      {51, "WaitForEnter"},
    {52, "AddHotSpot"},       {53, "ClearHotSpots"},   {54, "WaitForHotSpotClick"},
    {55, "PassiveAI"},
};
// Ids 0 to 55 without 10 make 55 entries; a command added to the table must raise this number too.
static_assert(std::size(kCommands) == 55);

// Empty or non-numeric text gives 0, so a missing field and a written 0 look the same to
// ParseLine. Trailing text is ignored: "12abc" gives 12.
int32_t ToInt(const std::string& field) { return static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10)); }

// K_NAME and K_DESC of the key K.
void AddTextKeys(TutorialStep& step, const std::string& key) {
  step.textKeys.push_back(key + "_NAME");
  step.textKeys.push_back(key + "_DESC");
}

enum class Arguments { kNone, kInts, kButtons, kCountries, kPositions };

// Tells how the list from field 5 on is read. Commands under kNone get no values and work from
// flag, count and extra, or from a layout that ParseLine handles itself.
Arguments ArgumentsOf(int32_t command) {
  switch (command) {
    case kTutAlwaysSuccess:
    case kTutAddArrowsPid:
    case kTutSetProvinceIW:
    case kTutCheckForCities:
    case kTutBuildArmy:
      return Arguments::kInts;
    case kTutAddArrows:
    case kTutDisableButtons:
    case kTutEnableButtons:
    case kTutIsButtonPress:
      return Arguments::kButtons;
    case kTutCheckMilAlliance:
    case kTutDeclareWar:
    case kTutOfferRoyalMarriage:
    case kTutOfferAlliance:
    case kTutTerritorialClaim:
      return Arguments::kCountries;
    case kTutAddArrowsPos:
      return Arguments::kPositions;
    default:
      return Arguments::kNone;
  }
}

}  // namespace

// Letter case is ignored. An unknown name gives -1, which ParseLine stores as the command.
int32_t CommandIdByName(const char* name) {
  if (!name) return -1;
  for (const CommandEntry& entry : kCommands)
    if (CompareNoCase(entry.name, name) == 0) return entry.id;
  return -1;
}

const char* CommandName(int32_t id) {
  for (const CommandEntry& entry : kCommands)
    if (entry.id == id) return entry.name;
  return "";
}

int32_t ButtonIdByName(const char* name) { return FindInterfaceButtonId(name); }

TutorialStep ParseLine(const std::vector<std::string>& fields) {
  // Field n of the line, counted from 1; a missing one is empty.
  auto field = [&](int n) -> const std::string& {
    // The lambda returns a reference, so the empty string must outlive the call.
    static const std::string empty;
    return n >= 1 && n <= kFieldCount && static_cast<size_t>(n) <= fields.size() ? fields[static_cast<size_t>(n - 1)]
                                                                                  : empty;
  };
  TutorialStep step;
  step.command = CommandIdByName(field(1).c_str());
  // Any number other than zero sets the flag. These three fields are read for each command, and
  // some layouts below overwrite count.
  step.flag = ToInt(field(2)) != 0 ? 1 : 0;
  step.count = ToInt(field(3));
  step.extra = ToInt(field(4));
  constexpr int kFirst = 5;
  switch (step.command) {
    // Field 5 is the text key, 6 and 7 the window's position. A key INTRO gives INTRO_NAME as the
    // title and INTRO_DESC as the body.
    case kTutShowMessage:
      AddTextKeys(step, field(kFirst));
      step.x1 = ToInt(field(kFirst + 1));
      step.y1 = ToInt(field(kFirst + 2));
      step.count = -1;
      return step;
    case kTutAddMessage:
    case kTutShowMessageAtProv:
      // Here field 5 replaces the count read from field 3, and the text key moves to field 6.
      step.count = ToInt(field(kFirst));
      AddTextKeys(step, field(kFirst + 1));
      return step;
    case kTutAddBoxText:
      AddTextKeys(step, field(kFirst));
      return step;
    case kTutScreenBox:
    case kTutAddHotSpot:
      step.x1 = ToInt(field(kFirst));
      step.y1 = ToInt(field(kFirst + 1));
      step.x2 = ToInt(field(kFirst + 2));
      step.y2 = ToInt(field(kFirst + 3));
      return step;
    default:
      break;
  }
  switch (ArgumentsOf(step.command)) {
    case Arguments::kInts:
      // Zeros are left out, so gaps between the fields close up: 12, empty, 15 gives the values 12
      // and 15.
      for (int n = kFirst; n < kFirst + kArgumentFields; ++n)
        if (const int32_t value = ToInt(field(n)); value != 0) step.values.push_back(value);
      break;
    case Arguments::kButtons:
      // A field that names no known button is dropped and leaves no gap in the list.
      for (int n = kFirst; n < kFirst + kArgumentFields; ++n)
        if (const int32_t id = ButtonIdByName(field(n).c_str()); id != -1) step.values.push_back(id);
      break;
    case Arguments::kCountries:
      // Index 0 means that no country was found for the tag, and the field is dropped.
      for (int n = kFirst; n < kFirst + kArgumentFields; ++n)
        if (const uint32_t index = FindCountryByTag(field(n).c_str()); index != 0)
          step.values.push_back(static_cast<int32_t>(index));
      break;
    case Arguments::kPositions:
      // Pairs until the first one with a zero; at most nine (fields 5 to 22).
      for (int n = 0; n + 2 <= kArgumentFields; n += 2) {
        const int32_t x = ToInt(field(kFirst + n)), y = ToInt(field(kFirst + n + 1));
        // The fields 10, 20, 0, 5, 30, 40 give the pair 10, 20 alone: the zero ends the list, and
        // later pairs are not read.
        if (x == 0 || y == 0) break;
        step.values.push_back(x);
        step.values.push_back(y);
      }
      break;
    case Arguments::kNone:
      break;
  }
  return step;
}

std::vector<TutorialStep> Load(const char* fileName) {
  const char* name = fileName && fileName[0] ? fileName : kDefaultFile;
  std::vector<TutorialStep> steps;
  ExcelFile file(name);
  // A file that cannot be opened gives no steps, and the tutorial then has nothing to run.
  if (!file.IsOpen()) return steps;
  const uint32_t lines = file.CountLines();
  file.SkipLines(1);
  for (uint32_t line = 1; line < lines; ++line) {
    // The whole line, whatever its number of fields: a short or long line never shifts the
    // next one.
    std::vector<std::string> fields;
    char text[kFieldSize];
    do {
      // A failed read ends the line with the fields gathered so far, and ParseLine treats the
      // missing ones as empty.
      if (!file.ReadString(text)) break;
      fields.emplace_back(text);
    } while (!file.AtLineStart());
    TutorialStep step = ParseLine(fields);
    step.line = static_cast<int32_t>(line + 1);
    // An unknown command is logged but still added, so step n stays on line n + 1 and SkipToStep
    // counts the same way. RunCommand then holds at that step.
    if (step.command == -1)
      SaveDebugLog("Tutorial: unknown command '%s' on line %d of %s\n", fields.empty() ? "" : fields[0].c_str(),
                   step.line, name);
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace TutorialScript
