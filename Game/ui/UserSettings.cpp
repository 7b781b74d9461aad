/*
 * Keeps the scenario options in a list searched by tag without regard to case, and answers queries
 * for their status.
 */
#include "ui/UserSettings.h"

#include <cctype>

UserSettings* TheUserSettings = nullptr;

namespace {

// The casts matter: tolower is undefined for negative char values.
bool SameTag(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

}  // namespace

void UserSettings::AddOption(const ScenarioOption& option) {
  // The first option of a tag wins; a later duplicate is dropped.
  for (const auto& o : options_)
    if (SameTag(o.tag, option.tag)) return;
  options_.push_back(option);
  options_.back().tag[sizeof option.tag - 1] = '\0';
  options_.back().name[sizeof option.name - 1] = '\0';
}

void UserSettings::ClearOptions() { options_.clear(); }

// A null or unknown tag gives 0, the same as a stored status of 0.
uint8_t UserSettings::GetOptionStatus(const char* tag) const {
  if (!tag) return 0;
  for (const auto& o : options_)
    if (SameTag(o.tag, tag)) return o.status;
  return 0;
}
