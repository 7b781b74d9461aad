#include "core/UserSettings.h"

#include "core/TextHelpers.h"

UserSettings* TheUserSettings = nullptr;

void UserSettings::AddOption(const ScenarioOption& option) {
  for (const auto& o : options_)
    if (CompareNoCase(o.tag, option.tag) == 0) return;
  options_.push_back(option);
  options_.back().tag[sizeof option.tag - 1] = '\0';
  options_.back().name[sizeof option.name - 1] = '\0';
}

void UserSettings::ClearOptions() { options_.clear(); }

uint8_t UserSettings::GetOptionStatus(const char* tag) const {
  if (!tag) return 0;
  for (const auto& o : options_)
    if (CompareNoCase(o.tag, tag) == 0) return o.status;
  return 0;
}
