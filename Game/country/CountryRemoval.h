#pragma once
// An annexed country leaves the table and the country list at once, but its object is
// deleted only when no walk of the country list and no country handler is under way: a
// country may be annexed from inside its own handler or while the list offers an event.
#include <cstddef>
#include <cstdint>

class Country;

// Takes the country out of the table and the list; it is deleted as soon as that is safe.
void RemoveAnnexedCountry(Country* country);
// Deletes the waiting countries unless a walk or a handler is still running.
void DeleteRemovedCountries();
size_t GetRemovedCountryCount();

// The country leaves the side it holds in every war; each enemy of that war makes peace with
// it (and it with each, with peaceBothWays). A war with a side left empty ends.
void LeaveEveryWar(uint32_t country, bool peaceBothWays);

// Held while a country handles an event; the last one to go deletes the waiting countries.
class CountryHandlerScope {
 public:
  CountryHandlerScope();
  ~CountryHandlerScope();
  CountryHandlerScope(const CountryHandlerScope&) = delete;
  CountryHandlerScope& operator=(const CountryHandlerScope&) = delete;
};
