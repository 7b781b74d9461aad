// Which event reaches which handler, what each answers, and where the rest goes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "country/Country.h"
#include "events/EventClasses.h"
#include "events/EventPayloads.h"
#include "events/EventTypes.h"
#include "military/Unit.h"
#include "support/ScopedService.h"
#include "support/TestControllers.h"

namespace {

// Types 23..456 with a handler of their own.
const std::set<int> kHandled = {23, 24, 25, 26, 27, 53, 54, 58, 65, 77, 85, 86, 88, 98, 99, 102, 103, 104, 105, 106, 107, 108, 109, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 124, 125, 126, 127, 128, 129, 130, 135, 137, 140, 141, 142, 145, 155, 160, 161, 167, 168, 170, 171, 183, 184, 185, 187, 188, 189, 190, 191, 192, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 227, 229, 244, 257, 258, 259, 260, 261, 264, 265, 268, 281, 282, 289, 290, 291, 292, 293, 297, 308, 311, 312, 313, 315, 316, 317, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387, 388, 389, 390, 391, 394, 396, 397, 398, 399, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 421, 422, 423, 424, 425, 426, 427, 434, 435, 436, 437, 438, 439, 440, 443, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 458};
// Their handlers answer 0 so that every country sees the event (171 shares the god-mode handler;
// 340, research sabotage, finds no project in this country).
const std::set<int> kEveryCountry = {23, 24, 25, 26, 27, 53, 77, 145, 160, 170, 171, 244, 324, 340, 394, 439, 440};
// The hour and the frame's tick go on to the units from their own handlers.
const std::set<int> kToUnits = {23, 27};
// The day reaches the relation table alone (its drift); month, year and game start after the units.
const std::set<int> kForwarded = {24, 25, 26, 77};

class CountingUnit : public LandUnit {
 public:
  CountingUnit(uint32_t id, Country* owner, int answer) : LandUnit(TypedId(4800, id), owner), answer(answer) {}
  int HandleEvent(CKQEvent*) override {
    ++seen;
    return answer;
  }
  int answer;
  int seen = 0;
};

struct RawEvent : CKQEvent {
  explicit RawEvent(uint16_t type) : CKQEvent(AllocatePayloadBlock(128), 128) { payload->type = type; }
  ~RawEvent() override { FreePayloadBlock(payload); }
};

TEST(CountryDispatch, EveryTypeReachesItsHandlerOrTheUnitsAndTheRelationTable) {
  Country country(3);
  CountingUnit first(1, &country, 0), second(2, &country, 5);
  country.units.AddTail(&first);
  country.units.AddTail(&second);
  for (int type = 0; type < 459; ++type) {
    first.seen = second.seen = 0;
    const uint32_t offered = country.relations.eventsOffered;
    RawEvent event(static_cast<uint16_t>(type));
    const int result = country.HandleEvent(&event);
    const int toRelations = static_cast<int>(country.relations.eventsOffered - offered);
    const bool handled = type >= 23 && kHandled.count(type);
    if (handled) {
      EXPECT_EQ(result, kEveryCountry.count(type) ? 0 : 3) << type;
      EXPECT_EQ(first.seen + second.seen, kToUnits.count(type) ? 2 : 0) << type;
      EXPECT_EQ(toRelations, kForwarded.count(type) ? 1 : 0) << type;
    } else if (type == 307 || type == 457) {  // ADD_VP and the preferences' text, in line
      EXPECT_EQ(result, 3);
      EXPECT_EQ(first.seen + second.seen + toRelations, 0);
    } else if (type == 75) {  // REFRESHWINDOWS reaches nobody
      EXPECT_EQ(result, 0);
      EXPECT_EQ(first.seen + second.seen + toRelations, 0);
    } else {
      // The units in order until one answers, then always the relation table.
      EXPECT_EQ(result, 0) << type;
      EXPECT_EQ(first.seen, 1) << type;
      EXPECT_EQ(second.seen, 1) << type;
      EXPECT_EQ(toRelations, 1) << type;
    }
  }
  // The second unit hears of an event only when the first did not answer.
  first.answer = 1;
  first.seen = second.seen = 0;
  RawEvent unlisted(55);
  country.HandleEvent(&unlisted);
  EXPECT_EQ(first.seen, 1);
  EXPECT_EQ(second.seen, 0);
  country.units.RemoveAll();
  EXPECT_EQ(kHandled.size() + 3u, 227u);
}

// A controller notes the hour and the redeployment as its country takes them, then leaves
// them to the country's handlers.
class Traced : public CountryController {
 public:
  Traced(Country& country, std::vector<uint32_t>* trace) : CountryController(country), trace(trace) {}
  int Receive(CKQEvent* event) override {
    if (event->GetType() == CKQEVT_TIMER_HOUR || event->GetType() == 54) trace->push_back(GetCountry().GetIndex());
    return GetCountry().Dispatch(event);
  }
  std::vector<uint32_t>* trace;
};

TEST(CountryDispatch, BroadcastsReachTheNewestCountryFirst) {
  std::vector<uint32_t> trace;
  OwningList<Country> countries;
  for (uint32_t index : {1u, 2u, 3u}) {
    auto* country = new Country(index);
    qortest::Lead<Traced>(*country, &trace);
    countries.AddTail(country);
  }
  RawEvent hour(23);
  EXPECT_EQ(countries.HandleEvent(&hour), 0);
  EXPECT_EQ(trace, (std::vector<uint32_t>{3, 2, 1}));
  trace.clear();
  RawEvent redeploy(54);  // used up by the first country that takes it
  EXPECT_EQ(countries.HandleEvent(&redeploy), 3);
  EXPECT_EQ(trace, (std::vector<uint32_t>{3}));
}

TEST(CountryDispatch, TimerMonthReachesTheRelationTableOnce) {
  Country country(4);
  TimerDayEvent month(25, TypedId(3, 4));
  EXPECT_EQ(country.HandleEvent(&month), 0);
  EXPECT_EQ(country.relations.eventsOffered, 1u);
}

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

TEST(CountryDispatch, VictoryPointsOnlyForTheSixCategories) {
  struct Case {
    uint32_t category;
    float total;
  } const cases[] = {{0, 2.5f}, {5, 2.5f}, {6, 0.0f}, {0xFFFFFFFF, 0.0f}};
  for (const Case& c : cases) {
    Country country(6);
    AddVpEvent vp(307, TypedId(3, 6));
    vp.Record().amount = Bits(2.5f);
    vp.Record().category = c.category;
    EXPECT_EQ(country.HandleEvent(&vp), 3);
    EXPECT_FLOAT_EQ(country.victory_points, c.total) << c.category;
  }
  // A block shorter than the record is not read.
  Country country(6);
  SimpleEvent tiny(307, TypedId(3, 6));
  EXPECT_EQ(country.HandleEvent(&tiny), 3);
  EXPECT_FLOAT_EQ(country.victory_points, 0.0f);
}

TEST(CountryDispatch, OffmapProductionByKind) {
  struct Case {
    int32_t kind;
    float ResourceBundle::*field;
  } const cases[] = {{-4, &ResourceBundle::manpower},   {-3, &ResourceBundle::industrialCapacity},
                     {-2, &ResourceBundle::escorts},    {-1, &ResourceBundle::transports},
                     {0, &ResourceBundle::oil},         {1, &ResourceBundle::energy},
                     {2, &ResourceBundle::metal},       {3, &ResourceBundle::rareMaterials},
                     {4, &ResourceBundle::money},       {5, &ResourceBundle::supplies},
                     {6, nullptr},                      {-5, nullptr}};
  for (const Case& c : cases) {
    Country country(6);
    ChangeOffmapProductionEvent e(276, TypedId(3, 6));
    e.Record().resource = static_cast<uint32_t>(c.kind);
    e.Record().amount = Bits(4.0f);
    EXPECT_EQ(country.HandleEvent(&e), 0);
    const ResourceBundle& f = country.free;
    const float sum = f.supplies + f.oil + f.rareMaterials + f.metal + f.energy + f.money + f.transports +
                      f.escorts + f.industrialCapacity + f.manpower;
    EXPECT_FLOAT_EQ(sum, c.field ? 4.0f : 0.0f) << c.kind;
    if (c.field) {
      EXPECT_FLOAT_EQ(f.*(c.field), 4.0f) << c.kind;
    }
    EXPECT_EQ(country.relations.eventsOffered, 1u) << c.kind;
  }
}

}  // namespace
