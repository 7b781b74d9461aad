// The country clock's handlers of their own: the year change.
#include "country/Country.h"
#include "events/CKQEvent.h"

// PENDING(country clock): the hour handler runs RunAutomation(false) at hour 0 and the day
// handler DailyRevoltPass and UpdateMilitaryStrength; game start runs RunAutomation(true) and
// UpdateMilitaryStrength.

int Country::OnTimerYear(CKQEvent* event) {
  // PENDING(country clock): the map is redrawn and the computer's leaders take the new
  // year's ranks.
  // PENDING(ai preferences): only when the preferences' switch entry asks for a yearly file;
  // until they answer it, every computer-run country looks for the new year's file.
  if (IsComputerControlled()) ChooseAIFile();
  ForwardEventToMember(event);
  return 0;
}
