#include "core/UserSettings.h"

#include <cstdio>

#include "core/KeywordIds.h"
#include "core/ScriptFile.h"
#include "core/ScriptReader.h"
#include "core/TextHelpers.h"

UserSettings* TheUserSettings = nullptr;

namespace {
// Longer texts are cut to the field.
void CopyCut(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text); }
}  // namespace

int32_t ScenarioOption::Read(ScriptReader& reader) {
  for (;;) {
    const int32_t r = reader.ReadAssignment();
    if (r != 1) {
      if (reader.EndOfBlock(r) != 1) return 0;
      continue;
    }
    switch (reader.key.id) {
      case KW_name: CopyCut(name, sizeof name, reader.value.text); break;
      case KW_tag: CopyCut(tag, sizeof tag, reader.value.text); break;
      case KW_status: status = reader.value.id == KW_yes ? 1 : 0; break;
      default:
        // A nested block would otherwise end this one early.
        if (reader.value.id == TOK_OPEN_BRACE && reader.file) {
          for (int depth = 1; depth > 0;) {
            if (!reader.file->Next() || reader.file->current.id == TOK_END) return 0;
            if (reader.file->current.id == TOK_OPEN_BRACE) ++depth;
            if (reader.file->current.id == TOK_CLOSE_BRACE) --depth;
          }
        }
        break;
    }
  }
}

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
