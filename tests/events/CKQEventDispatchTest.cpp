// An event reaches the handler of whichever identity base its receiver has, through any
// event class.
#include <gtest/gtest.h>

#include <memory>

#include "core/Identity.h"
#include "events/EventCatalogue.h"
#include "events/EventClasses.h"

namespace {

// Each records which event reached it and answers with its own code.
class Unit : public RegisteredObject {
 public:
  int HandleEvent(CKQEvent* e) override {
    seen = e;
    return 3;
  }
  CKQEvent* seen = nullptr;
};

class Country : public FixedIdObject {
 public:
  int HandleEvent(CKQEvent* e) override {
    seen = e;
    return 2;
  }
  CKQEvent* seen = nullptr;
};

class Province : public IdentifiedObject {
 public:
  int HandleEvent(CKQEvent* e) override {
    seen = e;
    return 1;
  }
  CKQEvent* seen = nullptr;
};

TEST(EventDispatch, EachBaseGetsItsOwnHandler) {
  for (uint16_t type : {1, 0, 28, 51, 137, 193, 305, 309, 456}) {
    SCOPED_TRACE(type);
    std::unique_ptr<CKQEvent> e(GetEventTypeInfo(type)->create(type, {4712, 1}));
    Unit unit;
    Country country;
    Province province;
    EXPECT_EQ(e->DispatchA(&unit), 3);
    EXPECT_EQ(e->DispatchB(&country), 2);
    EXPECT_EQ(e->DispatchC(&province), 1);
    EXPECT_EQ(unit.seen, e.get());
    EXPECT_EQ(country.seen, e.get());
    EXPECT_EQ(province.seen, e.get());
  }
}

TEST(EventDispatch, BaseHandlersDecline) {
  SimpleEvent e(77, kBroadcastId);
  RegisteredObject unit;
  FixedIdObject country;
  IdentifiedObject province;
  EXPECT_EQ(e.DispatchA(&unit), 0);
  EXPECT_EQ(e.DispatchB(&country), 0);
  EXPECT_EQ(e.DispatchC(&province), 0);
}

}  // namespace
