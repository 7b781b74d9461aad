/*
 * Returns fixed key and text pairs; EMPTYLINE holds one space, not an empty string.
 */
#include "NationTexts.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> NationTexts() {
  return {
      {"SPY_FOUND", "Our agent was discovered."},
      {"SPY_FOUND3", "An agent working in %s for %s was caught."},
      {"EMPTYLINE", " "},
  };
}

}  // namespace sample
