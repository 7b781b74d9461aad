#pragma once
// The weather of the provinces: the seasons of each climate and the drifting patterns of
// rain, snow and storm. The update draws only from the game's generator, reseeded with the
// seed of the hour event, so every machine computes the same weather without sending it.
#include <cstdint>

#include "core/Identity.h"
#include "core/List.h"
#include "core/NamedObject.h"

class CKQEvent;
class Province;
class ScriptBlockNode;
class ScriptReader;

// Weather values of Province::weather.
enum WeatherKind : int32_t {
  kWeatherClear = 0,
  kWeatherFrozen = 1,
  kWeatherRaining = 2,
  kWeatherSnowing = 3,
  kWeatherStorm = 4,
  kWeatherBlizzard = 5,
  kWeatherMuddy = 6,
};
inline constexpr int32_t kWeatherCount = 7;

// Climates of Province::climate.
inline constexpr int32_t kClimateArctic = 1;
inline constexpr int32_t kClimateSubarctic = 2;
inline constexpr int32_t kClimateTemperate = 3;
inline constexpr int32_t kClimateMuddy = 4;
inline constexpr int32_t kClimateMediterranean = 5;
inline constexpr int32_t kClimateSubtropical = 6;
inline constexpr int32_t kClimateTropical = 7;
inline constexpr int32_t kClimateArid = 8;

// Id type a loaded pattern without an id takes.
inline constexpr uint16_t kWeatherPatternIdType = 17;
// A pattern started by a scripted event never moves by age.
inline constexpr int32_t kScriptedPatternSpeed = 1000000;

class WeatherPattern : public NamedObject, public RegisteredObject {
 public:
  // A new id, registered.
  WeatherPattern();
  ~WeatherPattern() override = default;
  using NamedObject::HandleEvent;

  // The pattern block after its opening brace: 0 at the consumed closing brace, -1 when the
  // input ends first (what was read stays). Province ids out of range are dropped; an
  // unknown key ends the program through the parse-error report.
  int Load(ScriptReader& reader) override;
  ScriptBlockNode* ToScriptNode() const;
  void AfterSave(void*) {}

  // Centres the pattern on the first province from r's start that can take it this month;
  // false, and nothing changed, when none can.
  bool Seed(int32_t r, int32_t month);

  List<int32_t> provinces;
  int32_t age = 0;
  int32_t speed = 3;
  int32_t centre = 0;  // 0: dissolving
  int32_t heading = 2;
  uint8_t special = 0;  // made by a scripted event
};

// The patterns of the game in creation order; they own nothing else.
extern List<WeatherPattern*> WeatherPatterns;
// When set, the update changes nothing.
extern bool WeatherStatic;

// The language text of a weather; "" for any other value.
const char* GetWeatherName(int32_t weather);
// 7 for a token that is no weather keyword.
int32_t WeatherFromKeyword(uint32_t token);
// clear for a value outside 1..6.
uint32_t WeatherToKeyword(int32_t weather);

// The six-hourly update.
void UpdateWeather(int32_t seed);
// The natural patterns the world keeps for this many provinces in play.
int32_t NaturalPatternTarget(int32_t inPlay);

// The weather block of the globaldata section after its opening brace: 0 at the consumed
// closing brace, -1 when the input ends first.
int32_t ReadWeatherBlock(ScriptReader& reader);
ScriptBlockNode* WeatherBlockToScriptNode();
// Deletes every pattern; the end of a game session.
void ClearWeatherPatterns();

// The targets of the scripted-event pattern events; a province or weather out of range is
// dropped.
void StartWeatherPattern(const TypedId& id, int32_t province, int32_t weather);
void AddToWeatherPattern(const TypedId& id, int32_t province, int32_t weather);
void EndWeatherPattern();
// Events 430 to 432 addressed to a province: 3 when one was handled, else 0.
int HandleWeatherEvent(CKQEvent* event);

// Heading 0..7 from one province's centre to another's; 2 and 6 never come out.
int32_t GetProvinceDirection(int32_t from, int32_t to);

// The season tests of a province's climate and hemisphere; month 0..11.
bool IsFreezeOnset(int32_t month, const Province& p);
bool IsWinter(int32_t month, const Province& p);
bool IsThawOnset(int32_t month, const Province& p);
bool IsWarmSeason(int32_t month, const Province& p);
bool IsWetSeason(int32_t month, const Province& p);
bool IsDrySeason(int32_t month, const Province& p);
bool IsMudSeason(int32_t month, const Province& p);
