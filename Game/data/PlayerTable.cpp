#include "data/PlayerTable.h"

#include <algorithm>
#include <iterator>

#include "country/CountryTable.h"

void ResetPlayerTable() {
  std::fill(std::begin(CountryControllerTable), std::end(CountryControllerTable), 0u);
  CountryControllerTable[283] = 4;
  CountryControllerTable[163] = 5;
}
