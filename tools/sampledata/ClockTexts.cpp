#include "ClockTexts.h"

namespace sample {

std::vector<std::pair<std::string, std::string>> ClockTexts() {
  // The report is text only: the ship list follows the second, one country a line (a text
  // file row holds no line break).
  return {
      {"MESS_NOSUNK", "No ships were sunk."},
      {"MESS_SUNKLIST", "Ships sunk: "},
  };
}

}  // namespace sample
