#pragma once
// What a production order of a country costs, as the country's own tables give it: the days of
// the whole series, the IC per day and the manpower of each part. The production screen, the
// province panel and the map's menu fill their orders with it, and the machine with authority
// holds another machine's order against it: no order is placed at terms the country does not
// have, nor of a model it lacks, nor in a province that is not its own.
#include <cstdint>
#include <span>

class Country;
struct StartDevelopmentPayload;

struct OrderTerms {
  int32_t days = 0;
  float cost = 0.0f;
  float manpower = 0.0f;
};

// `count` divisions of the type and model with the brigade types (0 for none) attached, each
// brigade of the country's best model of its type.
OrderTerms UnitOrderTerms(const Country& country, int32_t type, int32_t model,
                          std::span<const int32_t> brigades, int32_t count);
// `count` brigades of the type and model.
OrderTerms BrigadeOrderTerms(const Country& country, int32_t type, int32_t model, int32_t count);
// `count` levels of the building kind (1..10).
OrderTerms BuildingOrderTerms(const Country& country, int32_t kind, int32_t count);
// `count` parts of the convoy kind (0 transports, 1 escorts).
OrderTerms ConvoyOrderTerms(const Country& country, int32_t kind, int32_t count);

// The IC per day a brigade adds to a division order: its cost spread over the division's
// build days; nothing when the division takes no days.
float ExtraBrigadeCost(float brigadeCost, int32_t brigadeDays, int32_t divisionDays);
// The brigades a division of the type may take.
int32_t BrigadeTickLimit(int32_t divisionType);

// May the country order the building kind in the province (0: a building placed later)? A
// province it owns or controls, where its rules let it build the kind.
bool MayOrderBuildingIn(const Country& country, int32_t kind, uint32_t province);

// Why the country may not place the order the request describes, at the terms it names; null
// when it may.
const char* OrderRefusal(const Country& country, const StartDevelopmentPayload& order);
