#pragma once
// Shows the requests the rules refuse before posting as message windows on the game screen.

// Installs the game screen's message window as the rules' request message; Remove takes it
// away again.
void InstallRequestMessageSeam();
void RemoveRequestMessageSeam();
