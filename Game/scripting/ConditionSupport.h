#pragma once
// What the trigger conditions share: the lookups that turn operands into game objects
// (never reading a table outside its bounds), the counts several of them compare, and the
// lines they write.
#include <cstdint>

#include "scripting/TriggerConditions.h"

class CountryGroup;
class Province;
struct GameDate;

namespace conditions {

inline TriggerLine Line() { return TriggerLine{0, {0, 0, 0}}; }
inline TriggerLine Line(FormatArg a) { return TriggerLine{1, {a, 0, 0}}; }
inline TriggerLine Line(FormatArg a, FormatArg b) { return TriggerLine{2, {a, b, 0}}; }
inline TriggerLine Line(FormatArg a, FormatArg b, FormatArg c) { return TriggerLine{3, {a, b, c}}; }
// Nothing is written: an object the line names is missing.
inline TriggerLine NoLine() { return TriggerLine{}; }

// The country in play at an index; none outside 0..283 or for an empty entry.
Country* InPlay(int32_t index);
// The evaluated country for an operand of 0 or less, else the one in play at the index.
Country* Tested(Country* evaluated, int32_t operand);
// The province of an id 1..2607; none otherwise.
Province* ProvinceOf(int32_t id);
// The game date; undated without a game timer.
GameDate CurrentDate();

// The tag text of an index ("---" for 0) and its display name.
const char* TagOf(int32_t index);
const char* DisplayName(int32_t index);
// The object's own name, or "" for none.
const char* NameOf(const Country* country);
const char* NameOf(const Province* province);

// The victory points of the provinces the country controls plus its event points, cut.
int32_t VictoryPoints(const Country& country);
// The summed points of the countries in play whose alliance is this very group.
int32_t AllianceVictoryPoints(const CountryGroup* group);

// Divisions of the country's units of a kind plus those of its force pool.
enum class ForceKind : uint8_t { Land, Naval, Air };
int32_t CountDivisions(const Country& country, ForceKind kind);

// The game-wide flag dictionary's or the country's local one's flag is above 0. A missing
// flag is added with 0, so that a saved game lists the flags the events test; not while a
// trigger is being described.
bool IsGlobalFlagSet(const char* name);
bool IsLocalFlagSet(Country* country, const char* name);

// While one lives, the conditions are evaluated for a description: they add nothing.
class DescribingScope {
 public:
  DescribingScope();
  ~DescribingScope();
  DescribingScope(const DescribingScope&) = delete;
  DescribingScope& operator=(const DescribingScope&) = delete;
};

// The country index is one of the seven major powers.
bool IsMajorPower(uint32_t index);

}  // namespace conditions
