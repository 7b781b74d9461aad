#include "ui/PlayerCountry.h"

PlayerCountry* LocalPlayerCountry = nullptr;
