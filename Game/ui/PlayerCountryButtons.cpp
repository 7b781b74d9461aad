// The player country's interface-button commands and its right-click command menu.
#include "ui/PlayerCountry.h"

void PlayerCountry::OnInterfaceButton(int32_t /*buttonId*/) {}

// PENDING(context menu): the command menu for what lies under the pointer.
void PlayerCountry::OpenCommandMenu(int32_t /*x*/, int32_t /*y*/) {}
