#include "support/ComputerCountry.h"

#include "ai/ComputerLeader.h"

namespace qortest {

Country* MakeComputerCountry(uint32_t index) {
  auto* country = new Country(index);
  LeadBy<ComputerLeader>(*country);
  return country;
}

King* ComputerKing(const Country* country) {
  const ComputerLeader* leader = ComputerLeader::Of(country);
  return leader ? leader->GetKing() : nullptr;
}

}  // namespace qortest
