#pragma once
// The hooks through which the engine reaches the interface: the game screen as the
// window host, its cursors after a display rebuild, its hover token, the console's
// toggle, and the local player's war for the music.

// Installs them; RemoveUiEngineSeams takes them out again.
void InstallUiEngineSeams();
void RemoveUiEngineSeams();
