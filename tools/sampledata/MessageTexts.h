#pragma once
#include <string>
#include <utility>
#include <vector>

#include "DataFolder.h"

namespace sample {

// The texts of the 199 message types, built from the game's type table and argument layouts
// so that every placeholder has its argument: K_HEADER (the header argument), K_1..K_6 (the
// rows; the unused ones empty), K_LOG, K_BTN1, K_BTN2 and K_SETUP; the forms of address
// MESS_MASTERCALL1..6; the question dialogs' texts.
std::vector<std::pair<std::string, std::string>> MessageTexts();

// The message log band's two buttons.
void WriteMessagePictures(DataFolder& out);

}  // namespace sample
