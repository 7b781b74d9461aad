// The player country's keyboard commands and question answers.
#include "ui/PlayerCountry.h"

// PENDING(keyboard commands): Home, the unit steps, the unit groups, F1, F11 and Tab.
int32_t PlayerCountry::HandleKey(CKQEvent* /*event*/) { return 0; }

int32_t PlayerCountry::HandleQuestionAnswer(CKQEvent* /*event*/) { return 3; }
