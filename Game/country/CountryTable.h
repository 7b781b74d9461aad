#pragma once
// The table of countries by index and its bounds, for files that look countries up without
// needing the class itself (country/Country.h).
#include <cstdint>

#include "core/TypedId.h"

class Country;
class Sprite;
template <class T>
class OwningList;

inline constexpr int32_t kCountryCount = 284;
// The rebel country: at war with everyone.
inline constexpr uint32_t kRebelCountry = 283;

// The sizes of a country's tables by minister category, cabinet post, division and brigade
// type, mission, resource, building and unit value.
inline constexpr int32_t kMinisterCategoryCount = 10;
inline constexpr int32_t kCabinetPositions = 10;
inline constexpr int32_t kDivisionTypes = 31;
inline constexpr int32_t kBrigadeTypes = 27;
inline constexpr int32_t kMissionIds = 30;
inline constexpr int32_t kResourceKinds = 6;
inline constexpr int32_t kBuildingKinds = 11;
inline constexpr int32_t kUnitValueCount = 45;

// The id of the country the last annexation removed; null at program start.
extern TypedId RemovedCountryId;

// Who leads each country, by country index: 0 the computer, 1 the local human player, 2 a
// human player on another machine, 4 the rebels' class, 5 the class of index 163.
extern uint32_t CountryControllerTable[kCountryCount];

// The countries in play, indexed by country index; none where no country exists.
extern Country* CountryTable[kCountryCount];

// The country of an index; none where no country exists or the index lies outside the table.
Country* GetCountryByIndex(int32_t index);

// Builds the country of an index by its controller kind, enters it in the table and the
// country list, and gives it its tag, name, identity, palette and flag.
Country* CreateCountry(uint32_t index);
// Before a game is set up.
void ClearCountryTable();

// Every country of the running game in the order created; none before a game is loaded.
// Broadcasts that the game screen did not take are offered from the last to the first.
extern OwningList<Country>* CountryList;

// Shows the shield of the country with the index on the first sprite of a pair: the four
// pictures of its shield file side by side, the first of them, in the shield palette.
void SetShieldBitmap(Sprite* sprites, uint32_t index);
