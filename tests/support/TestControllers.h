#pragma once
// The small controllers a test gives a plain Country (country/CountryController.h): one the
// computer leads, and one that keeps every event the country receives. A test that stands in
// for one of the country's handlers derives from these and takes the event in Receive.
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "country/Country.h"
#include "country/CountryController.h"
#include "events/CKQEvent.h"
#include "support/RecordingSink.h"

namespace qortest {

// Gives the country a new controller of the kind (the country owns it) and returns it.
template <class Controller, class... Args>
Controller& Lead(Country& country, Args&&... args) {
  auto made = std::make_unique<Controller>(country, std::forward<Args>(args)...);
  Controller& controller = *made;
  country.SetCountryController(std::move(made));
  return controller;
}

// The country's controller as a test gave it; null when it has none or one of another kind.
template <class Controller>
Controller* ControllerOf(const Country* country) {
  return country ? dynamic_cast<Controller*>(country->GetCountryController()) : nullptr;
}

// The computer leads the country on this machine; nothing more.
class ComputerController : public CountryController {
 public:
  using CountryController::CountryController;
  bool IsComputer() const override { return true; }
};

// Keeps every event the country receives, then hands it to the country's own dispatch. With
// an answer the event stops here with that result: for the tests of who is handed what, where
// the country's rules have no part.
class EventRecorder : public CountryController {
 public:
  explicit EventRecorder(Country& country, std::optional<int> answer = std::nullopt)
      : CountryController(country), answer(answer) {}
  int Receive(CKQEvent* event) override {
    Note(*event);
    return answer ? *answer : GetCountry().Dispatch(event);
  }
  bool IsComputer() const override { return computer; }

  void Note(const CKQEvent& event) {
    seen.push_back(event.GetType());
    events.push_back(RecordedEvent::Of(event));
  }
  size_t Count(uint16_t type) const {
    size_t n = 0;
    for (uint16_t t : seen) n += t == type ? 1 : 0;
    return n;
  }
  void Clear() {
    seen.clear();
    events.clear();
  }

  std::vector<uint16_t> seen;           // the types, in order
  std::vector<RecordedEvent> events;    // the same events with their bytes
  std::optional<int> answer;
  bool computer = false;
};

}  // namespace qortest
