#include "core/TextDatabase.h"

// Until the language files are loaded every key is unknown.
const char* GetText(const char* /*key*/) { return "UNKNOWN STRING WANTED"; }
